#pragma once
// The internet search window: starts and stops the background record
// matching (research/InternetSearch.h), shows its progress and lists every
// person with matches at the service, with the number of matches and a mark
// for finds since the data was loaded.  From the list a person opens in the
// person editor, or the service's result page for the person in the browser
// (the single-person search, also the person editor's internet button).

#include <QDate>
#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TPerson;
class TMatchingClient;

class TInternetSearchForm : public QDialog {
    Q_OBJECT
public:
    explicit TInternetSearchForm(QWidget* parent = nullptr);
    ~TInternetSearchForm() override;

    void ClearHits();
    void RemovePerson(TPerson* person);
    // Fills the list (from the data the first time) and the buttons, as when shown.
    void Refresh();
    void StartClick();
    void StopClick();
    void ShowResultClick();
    void ShowPersonClick();
    void ShowOptionsClick();
    void ProgressTimerTimer();
    void SearchEnded();
    void SetLinkColors();
    TPerson* SelectedPerson() const;

    // The day the data was loaded: later finds are marked new.
    static QDate DataLoadDate;

    QLabel *Treffer = nullptr, *PersonCount = nullptr, *MHTreffer = nullptr, *MHMatchesCount = nullptr;
    QLabel *MyHeritagePrivacyPolicy = nullptr, *DatatransmissionToInternet = nullptr;
    QPushButton *Start = nullptr, *Stop = nullptr, *ShowResult = nullptr, *ShowPerson = nullptr, *ShowOptions = nullptr,
                *Close = nullptr;
    QProgressBar* Progress = nullptr;
    QTimer* ProgressTimer = nullptr;
    QTreeWidget* HitDataTree = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddNodes();
    void UpdateProgressAndButtons();
    void UpdateSelectionButtons();
    void UpdateCounts();
    void FitColumns();
    void StretchColumn();
    bool m_filled = false;
    qint64 m_total = 0;
    int m_observer = -1;
};
TInternetSearchForm& InternetSearchForm();
// The window when it was made, else null (the search's end handler).
TInternetSearchForm* ExistingInternetSearchForm();

// The single-person search: consent (unless given already), one request, the
// result page in the browser or a notice; done runs after the answer was
// stored.  Also the person editor's internet button.  A presumed living
// person is not sent while the options keep living persons back.
void SearchPersonOnline(TPerson* person, bool consentGiven = false, std::function<void()> done = {});
// The exchange of the single-person search (tests wait on it).
TMatchingClient& SinglePersonClient();

}  // namespace wzk
