#pragma once
// The details dialog of the basics page: one fact of the person (or the
// marriage of one of its families) with all of its details in tabs that
// copy the editor's fact tabs, a second event tied to it (confirmation for
// a christening, divorce for a marriage) and the partnership's marks.
// Every way of closing stores; a refused store keeps it open.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;

namespace wzk {

class TLookupEdit;
class TMediaSheet;
class TNoteListSheet;
class TMyData;
class TPerson;
class TPersonLinkList;

class TDetailsForm : public QDialog {
    Q_OBJECT
public:
    explicit TDetailsForm(QWidget* parent = nullptr);

    // Prepares the dialog for the person's fact of the tag (for OCCU the
    // primary occupation), made when missing; caption "Details - title".
    void OpenFact(const QString& title, const QString& tag);
    // The same for the marriage of the person's family with that index.
    void OpenFamilyFact(const QString& title, int familyIndex);
    // Fills all tabs from the node.
    void ShowNode(TMyData* node);
    // Writes the tabs into the node; false keeps the user on the field to
    // correct.  A null node stores nothing.
    bool StoreFact(TMyData* node);

    TMyData* ShownNode = nullptr;
    // A person whose entry was chosen in the godparent or witness list: the
    // caller goes there after the dialog.
    TPerson* PersonToOpen = nullptr;
    // The person the dialog works on (the editor's person).
    TPerson* Person = nullptr;

    // Live handlers.
    void FaktChange();
    void Fakt2Change();
    void DatumExit(QLineEdit* box);
    void NoKnownDataClick();
    // The buttons of the sources tab.
    void FactSourceNewClick();
    void FactSourceDelAction(bool ask);
    void FactSourceMove(bool up);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    // The left halves of the name and address tabs take half the tabs' width.
    void resizeEvent(QResizeEvent* event) override;
    // Entering a box puts the caret after its text, nothing selected.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    TMyData* SecondNode(bool create) const;
    bool IsMarriage() const;
    bool TabShown(QWidget* tab) const;
    static TMyData* NodeAtRow(const QListWidget* list, int row, int role);
    static int RowOfNode(const QListWidget* list, const TMyData* node, int role);
    static void UpdateListButtons(const QListWidget* list, QToolButton* up, QToolButton* del, QToolButton* down);
    // The pictures of the godparents tab and its persons tab.
    void UpdateGodparentIcons();
    // The pictures of the tabs: each tells whether its tab holds anything.
    void UpdateTabIcons();
    void UpdateSourceIcons();
    void UpdateFactSourceButtons();
    // The citation shown is stored (typed text with none shown makes one)
    // and dropped when it has become empty.
    void StoreCitation();
    void CitationSelected(TMyData* next);
    void ShowCitation(TMyData* citation);

    bool m_filling = false;
    QTabWidget* m_tabs = nullptr;
    QWidget *m_nameLeft = nullptr, *m_addressLeft = nullptr;
    QWidget *m_nameTab = nullptr, *m_sexTab = nullptr, *m_factTab = nullptr, *m_addressTab = nullptr,
            *m_godTab = nullptr, *m_notesTab = nullptr, *m_sourcesTab = nullptr, *m_picTab = nullptr,
            *m_moreTab = nullptr, *m_fact2Tab = nullptr;
    // name
    QLineEdit *m_surname = nullptr, *m_given = nullptr, *m_marnm = nullptr, *m_npfx = nullptr, *m_nsfx = nullptr,
              *m_spfx = nullptr, *m_nick = nullptr, *m_call = nullptr;
    QRadioButton *m_male = nullptr, *m_female = nullptr, *m_unknown = nullptr;
    // data
    QLabel* m_factLabel = nullptr;
    QLineEdit *m_value = nullptr, *m_type = nullptr, *m_date = nullptr, *m_religion = nullptr, *m_cause = nullptr;
    TLookupEdit* m_place = nullptr;
    QCheckBox *m_noKnownData = nullptr, *m_stillborn = nullptr;
    // address
    QPlainTextEdit* m_street = nullptr;
    bool m_streetTouched = false;
    QLineEdit *m_city = nullptr, *m_zip = nullptr, *m_state = nullptr, *m_country = nullptr;
    QPushButton* m_placeCopy = nullptr;
    // godparents or witnesses
    QTabWidget* m_godTabs = nullptr;
    QWidget *m_godTextTab = nullptr, *m_godPersonsTab = nullptr;
    QLabel *m_godLabel = nullptr, *m_godInfoImage = nullptr, *m_godInfoText = nullptr;
    QPlainTextEdit* m_godMemo = nullptr;
    bool m_godTouched = false;
    QListWidget* m_godList = nullptr;
    TPersonLinkList* m_godPersons = nullptr;
    // notes, sources, media
    QListWidget* m_noteList = nullptr;
    QWidget* m_noteButtons = nullptr;
    QPlainTextEdit* m_noteMemo = nullptr;
    QListWidget *m_sourceList = nullptr, *m_picList = nullptr;
    // The node's own pictures and those of the citation shown.
    TMediaSheet *m_pics = nullptr, *m_sourcePics = nullptr;
    QPlainTextEdit* m_sourceMemo = nullptr;
    QWidget *m_sourceButtons = nullptr, *m_sourceTextTab = nullptr;
    QTabWidget* m_sourcePages = nullptr;
    QSplitter* m_sourceSplit = nullptr;
    TNoteListSheet* m_notes = nullptr;
    QToolButton *m_sourceNew = nullptr, *m_sourceDel = nullptr, *m_sourceUp = nullptr, *m_sourceDown = nullptr;
    // The citation shown and whether its text was typed into.
    TMyData* m_citation = nullptr;
    bool m_citationTouched = false;
    // more and the second event
    QCheckBox *m_sameSex = nullptr, *m_unmarried = nullptr, *m_noChildren = nullptr;
    bool m_marksTouched = false;
    QLineEdit *m_date2 = nullptr, *m_religion2 = nullptr;
    TLookupEdit* m_place2 = nullptr;
    QCheckBox* m_noKnownData2 = nullptr;
    QLabel *m_religionLabel2 = nullptr, *m_dateLabel2 = nullptr, *m_placeLabel2 = nullptr;
};

// The one details dialog of the program.
TDetailsForm& DetailsForm();

}  // namespace wzk
