#pragma once
// The place manager: every place name on the left, the place shown on the
// right with its persons, details, note, sources, media and coordinates
// (with web links, a map and the coordinate search).  What it edits and the
// storing rules are managers/PlaceEditor.h; this window maps its controls
// onto those fields.  Leaving a changed place (another place, a person,
// cancel, closing) stores it or asks: nothing typed is lost unnoticed.

#include "managers/PlaceEditor.h"
#include "services/UiService.h"
#include "ui/widgets/MediaPanel.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>

class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace wzk {

class TPerson;
class TPlaceMapView;

class TOrtsverwaltungForm : public QDialog {
    Q_OBJECT
public:
    explicit TOrtsverwaltungForm(QWidget* parent = nullptr);

    // Set by a caller before showing.
    QString RequestedPlace;
    int StartTab = 1;  // 0 persons ... 5 coordinates
    // The result.
    TPerson* ChosenPerson = nullptr;
    QString ChosenPlace;
    QString LastPlace;

    // Shows the window modally (RequestedPlace and StartTab consumed).
    int Open(const QString& requestedPlace = {}, int startTab = 1);

    // The place operations, for the window's buttons and for tests.
    void ShowPlace(const QString& name);
    bool StorePlace();
    bool IsModified() const;
    void PlaceAddClick();
    void PlaceDelClick();
    void PlaceUnusedDelClick();
    void UebernahmeClick();
    void OKImageClick();
    void SearchCoordClick();
    void GetCoordFromClipboardClick();
    void DeleteCoordClick();
    void RefreshMapClick();
    void PicAddClick();
    void PicDelClick();
    void PicMove(int step);  // -1 to the front, +1 to the back
    void PicOpenPicClick();
    void PicOpenPathClick();
    void OpenMapLink(const QString& key);
    void OpenGovLink(const QString& key);
    // Files dropped on the media list.
    void AddDroppedFiles(const QStringList& paths);

    TPlaceEditor& Editor() { return editor_; }
    int PlaceCount() const;
    // Where addresses go (the checked opener); tests record them.
    static std::function<bool(const QString&)> OpenAddress;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildListPanel();
    QWidget* BuildDataTab();
    QWidget* BuildMediaTab();
    QWidget* BuildCoordinatesTab();
    void FillPlaceList();
    void AddListNode(TOrteBackList* entry);
    void SelectEntry(TOrteBackList* entry);
    void FilterEditChange();
    // Focuses the editor of the tab shown.
    void PageControlMainChange();
    void ScrollToFocusedPlace();
    void UpdatePlaceButtons();
    void UpdateCount();
    void ListCurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before);
    void PersonChosen(QTreeWidgetItem* item);
    // Leaving a changed place: stores it, asks, or refuses; false to stay.
    bool LeaveChangedPlace();

    TPlaceFields ReadFields() const;
    void WriteFields(const TPlaceFields& f);
    void UpdateTabIcons();
    void CoordLatiChange(QObject* sender);
    void CoordLongChange(QObject* sender);
    void CoordFromDec();
    void UpdateCoordControls(bool present);
    void ShowMapNotice(bool show);
    bool CoordinatesPresent() const;
    void MediaChanged(TMediaChange change);

    TPlaceEditor editor_;
    bool filling_ = false;
    bool mapRuntime_ = false;
    int savedClientWidth_ = -1;
    QHash<TOrteBackList*, QTreeWidgetItem*> nodes_;
    QList<const TOrteBackList*> removedByStore_;

    QWidget* listPanel_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QTreeWidget* places_ = nullptr;
    QToolButton *placeAdd_ = nullptr, *placeDel_ = nullptr, *placeUnusedDel_ = nullptr;
    QLabel* count_ = nullptr;
    QGroupBox* nameGroup_ = nullptr;
    QLineEdit* name_ = nullptr;
    QToolButton* nameOk_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget *tsPersons_ = nullptr, *tsData_ = nullptr, *tsNote_ = nullptr, *tsSources_ = nullptr, *tsMedia_ = nullptr,
            *tsCoords_ = nullptr;
    QTreeWidget* persons_ = nullptr;
    QLineEdit *short_ = nullptr, *zip_ = nullptr, *state_ = nullptr, *country_ = nullptr, *gov_ = nullptr;
    QPushButton *govDetails_ = nullptr, *govSearch_ = nullptr;
    QPlainTextEdit *note_ = nullptr, *sources_ = nullptr;
    TMediaPanel* media_ = nullptr;
    QTabWidget* coordPages_ = nullptr;
    QLineEdit *latDeg_ = nullptr, *latMin_ = nullptr, *latSec_ = nullptr, *lonDeg_ = nullptr, *lonMin_ = nullptr,
              *lonSec_ = nullptr, *latDec_ = nullptr, *lonDec_ = nullptr;
    QComboBox *northSouth_ = nullptr, *eastWest_ = nullptr;
    QToolButton *fromClipboard_ = nullptr, *deleteCoord_ = nullptr, *refreshMap_ = nullptr, *searchCoord_ = nullptr;
    QPushButton *osmLink_ = nullptr, *bingLink_ = nullptr, *googleLink_ = nullptr;
    TPlaceMapView* map_ = nullptr;
    QTextBrowser* edgeInfo_ = nullptr;
    QPushButton *apply_ = nullptr, *cancel_ = nullptr, *ok_ = nullptr;
};

TOrtsverwaltungForm& OrtsverwaltungForm();

// The deletion list of the data quality tools: names under a question,
// answered Yes or No.
bool AskDeleteList(const QString& caption, const QStringList& names, QWidget* parent);
// The question's window itself, translated, not yet shown (also for the
// translation template).
QDialog* MakeDelListForm(const QString& caption, const QStringList& names, QWidget* parent);

}  // namespace wzk
