#pragma once
// The person editor window: one person of the open data, its facts with the
// detail tabs, and the pages of relatives, notes, sources, media, tasks and
// life course.  Its state (person, selected fact, remembered kinds) is a
// TPersonEditorState; the window collects what the tabs hold and leaves the
// storing to it.

#include "core/EditorMoves.h"
#include "core/PersonEditorState.h"
#include "core/SpouseFactStore.h"
#include "ui/editor/RelativeLists.h"

#include <QDialog>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QUrl;
class QScrollArea;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSplitter;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TFactSourceSheets;
class TPersonMediaPage;
class TTasksPage;
class TCopyDataForm;
class TNoteListSheet;
class TLookupEdit;
class TPerson;
class TPersonFactModel;
class TPersonLinkList;

class TEingabeForm : public QDialog {
    Q_OBJECT
public:
    explicit TEingabeForm(QWidget* parent = nullptr);

    TPersonEditorState& State() { return m_state; }

    // Fills every page from the person (null: an empty window).
    void ShowPerson(TPerson* person);
    // Stores the fact shown and the person; false keeps the user on it.
    bool StorePerson(bool withChecks, bool tidy);
    // Opens the window modally on the person; afterwards the person shown
    // last is the program's current person.
    static void Edit(TPerson* person);
    // Stores the person under the old mode and shows it under the new one;
    // false (nothing changed) when the store refuses or one already runs.
    bool ChangeInputMode(int mode);

    void Retranslate();

    void done(int result) override;

    // ---- the bottom bar's person commands (EingabeCommands.cpp)
    void SBtnDeleteClick();
    void SBtnWatchlistClick();
    void SBtnClipboardClick();
    // The lookup edits complete from the lookup lists while UseLookupLists is on.
    void ApplyLookupLists();

    // ---- the basics page (EingabeBasics.cpp)
    void ShowBasics();
    // Writes the page into the person; true (it refuses nothing).
    bool StoreBasics();
    // Builds run-time partnership box i (1 or more).
    void AddMarriageBox(int i);
    int MarriageBoxCount() const { return int(MarriageBoxes.size()); }
    // Selects the person's fact of the tag on the facts page.
    void BasicsMoreClick(const QString& tag);
    void ShowIndiData(TMyData* fact);
    void ShowFamData(TMyData* fact);
    // The exit of every date box: the typed date in its stored form.
    void DatumExit(QLineEdit* box);
    void BasicNameChange();

    // ---- moving between persons, the history, the online query (EingabeMoves.cpp)
    // Stores the person fully and shows the target of the move; nothing
    // when the store refuses or a move runs already.
    void MovePerson(TMove move);
    // The menu of the persons left last, above its button.
    void SBtnPersonUndoClick();
    QMenu* LastPersonsMenu() const { return m_lastPersonsMenu; }
    // Goes to history entry k (1..5) after storing the person shown.
    void LastPersonClick(int k);
    // Opens the editor modally on a person at a record (the page and fact
    // chosen by the record's kind and the input mode).
    static void ShowPersonAtRecord(TPerson* person, TMyData* node);
    // The place manager at the place; returns the person chosen there, or
    // null (installed when the place manager exists).
    static std::function<TPerson*(const QString& place)> PlaceManagerAt;
    // Stores the person with checks, opens the place manager and shows the
    // person chosen there (not inside a person selection).
    void OpenPlaceManager(const QString& place);
    // The online record search for the person: after consent, its result
    // page (installed by the online search; tests put their own).
    static std::function<void(TPerson* person)> QueryOnlineMatches;
    void SBtnInternetClick();
    void UpdateMoveButtons();
    void UpdateInternetButton();
    void UpdateInternetIcon(int count);
    // The person the move buttons left when storing refused (tests).
    bool StorePersonFully() { return StorePerson(true, true); }

    // ---- the fact list ----
    // The fact kind chooser: a tag or "EVEN"/"FACT" "." type; empty when
    // cancelled.  A small list of the catalogue's kinds until set otherwise.
    std::function<QString(TPerson*)> ChooseFactKind;
    // Stores the fact shown, lets the user choose a kind and shows its line
    // (an empty one of the kind is reused).
    void FactAddClick();
    // Deletes the selected fact; without ask no question is asked.
    void FactDelClick(bool ask = true);
    // Gives the selected fact another kind (the chooser of ChooseFactKind
    // under the caption "ReplaceFact"); every line of the fact stays.
    void FactReplaceClick();
    TPersonFactModel* FactModel() const { return m_factModel; }
    // ---- the window frame: opening place, size memory, relatives, options
    // Where the next showing opens (codes of OpenAtPageCode) and at which
    // record; both are used up by the showing.
    int OpenAtPage = 0;
    TMyData* OpenAtRecord = nullptr;
    // On closing, the main window centres the person shown last.
    bool RefreshNavigatorOnClose = true;
    // The question that lets the user choose the input mode (the editor's
    // dialog); tests put an answer of their own here.  Returns the mode
    // chosen or -1 for cancel.
    static std::function<int(int current, bool forced)> AskInputMode;
    // The plausibility check of one person while typing: true when the user
    // wants to go to a problem (installed by the plausibility check).
    static std::function<bool(TPerson* person)> CheckPersonWhileTyping;
    // Centres the person in the main window's navigator after closing.
    static std::function<void(TPerson* person)> ShowInNavigator;
    // The input-mode change of Ctrl+I, the status bar and the options menu:
    // asked while a store runs it waits until the store has ended.
    void InputModeClick();
    QMenu* OptionsMenu() const { return m_optionsMenu; }
    void UpdateOptionsMenu();
    // Rebuilds the relatives overview and its unlink menu from the person.
    void FillRelativesTree();
    QTreeWidget* RelativesTree() const { return m_relativesTree; }
    QMenu* AddRelativeMenu() const { return m_addRelativeMenu; }
    QMenu* DelRelativeMenu() const { return m_delRelativeMenu; }

    // ---- parent relations of the program's current person
    // Pedigree ("PEDI") or one parent's relation ("_FREL", "_MREL") of the
    // parent pair, as StorePedigree in core/ParentRelations.h.
    static bool StorePedigree(int pair, const QString& tag, int index);

    // ---- fact tab details: more/less, preferred name and occupation, notes,
    // the life course's other persons, closing through the title bar
    // A level-1 NOTE or SOUR line of the person: the fact's note or citation
    // list selects it when the fact is shown next (used up then).
    TMyData* PreselectRecord = nullptr;
    // The navigator's centre person, null when it shows nobody (installed by
    // the main window); closing through the title bar returns to it.
    static std::function<TPerson*()> NavigatorCentre;
    // The medium of the centre person the navigator's picture shows, -1
    // for none (installed by the main window).
    static std::function<int()> NavigatorPictureMedium;
    // "more": the name tab's prefix and suffix boxes and the citation's
    // internet box are shown, the detail tabs grow to hold them; "less"
    // hides them and the tabs return to their minimum height.
    void MoreNameClick();
    void LessNameClick();
    bool DetailsOpenedUp() const { return m_detailsOpen; }
    // Jumps from a life-course row: the Person column to the other person;
    // any other column to the other person's event.
    void LifeCourseRowClicked(QTreeWidgetItem* item, int column);

    // ---- the media and tasks pages, dropped files, copying (EingabeMedia.cpp)
    TPersonMediaPage* MediaPage() const { return m_mediaPage; }
    TTasksPage* TasksPage() const { return m_tasksPage; }
    // "Aufgabe erstellen": on the tasks page a new task; elsewhere the dialog
    // "Neue Aufgabe" with a note naming where the user is and the selected text.
    void SBtnTaskClick();
    // The dialog's answer (tests put their own): false for cancel.
    static std::function<bool(QString& name, QString& note, int& priority)> AskNewTask;
    // The note SBtnTaskClick proposes.
    QString ProposedTaskNote() const;
    // Files dropped on a media list: the person's media page, the media of
    // the fact or partnership fact shown, or of its citation shown (made
    // when there is none).  A missing file is reported and skipped.
    void DropFiles(QWidget* target, const QStringList& files);
    // The copy dialog for the medium shown on the media page, a fact's
    // media tab or a citation; the item goes to every target ticked there.
    void PicCopyClick();
    void FactPicCopyClick(bool spouse);
    void FactSourceCopyClick(bool spouse);
    // "Adresse kopieren": the address of the fact shown goes to relatives and
    // other facts chosen in the copy dialog.
    void FactAddrCopyClick(bool spouse);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMoveCommands();
    QMenu* m_lastPersonsMenu = nullptr;
    void BuildPersonCommands();
    void UpdatePersonCommands();
    void UpdateWatchlistButton(bool listed);
    void Build();
    void FillFactTree();
    void ShowFactDetails(TMyData* node);
    TFactInput CollectFactInput() const;
    bool StoreFact();
    void FactTreeSelectionChanged();
    void UpdateHeader();
    void UpdatePageHints();
    void FillReadOnlyPages();
    void ApplyInputMode();

    // ---- the window frame (EingabeFrame.cpp)
    QWidget* BuildFrame(QWidget* pages);
    void InstallStoreHooks();
    bool AskMissingSex();
    void PlaceWindow();
    void OpenAtPageOnShow();
    // Opening at a family's record: its partner, fact and tab.
    void OpenAtPartnershipRecord(TMyData* record);
    void SelectFact(TMyData* node);
    void RememberPlacement();
    void BuildOptionsMenu();
    void OptionClicked(int item);
    bool InternetButtonShown() const;
    // The input mode's name in the status line, or over it what a click does.
    void ShowInputModeText(bool overLabel);
    // The colours of the relatives' lists (also after a change of the system's).
    void ApplySystemColours();
    // The person's colour mark beside the name (hidden without one).
    void UpdateColorCoding();
    bool SizeInitialised = false;
    QPoint m_shownAt;
    bool m_modeChangeWaiting = false;
    QSplitter* m_basicSplitter = nullptr;
    QTreeWidget* m_relativesTree = nullptr;
    QMenu* m_optionsMenu = nullptr;
    // adding and unlinking relatives from the panel (EingabeRelatives.cpp)
    enum TRelativeKind { rkFather, rkMother, rkPartner, rkSibling, rkChild };
    void BuildRelativeMenus();
    void UnlinkRelative(int kind, int index);
    void AddRelative(const QString& item);
    void RelativeClicked(QTreeWidgetItem* item);
    QToolButton *m_addRelativeButton = nullptr, *m_delRelativeButton = nullptr;
    QMenu *m_addRelativeMenu = nullptr, *m_delRelativeMenu = nullptr;

    // ---- the detail tabs of address, contact, godparents, sources, media and
    // privacy (EingabeFactTabs.cpp)
    // The address, contact, sources and media sheets; the person's fact tabs
    // and the partner page's partnership tabs each hold one set.
    struct TDetailSheets {
        QTabWidget* tabs = nullptr;
        QLineEdit* place = nullptr;  // the fact's place, copied into the address
        QWidget *address = nullptr, *contact = nullptr, *sources = nullptr, *media = nullptr;
        QPlainTextEdit* street = nullptr;
        bool streetTouched = false;
        QWidget* otherAddress = nullptr;
        QLineEdit *city = nullptr, *zip = nullptr, *state = nullptr, *country = nullptr;
        QLineEdit *phone = nullptr, *fax = nullptr, *email = nullptr, *website = nullptr;
        QToolButton* placeCopy = nullptr;
        QToolButton* addrCopy = nullptr;
        QToolButton *mailLink = nullptr, *webLink = nullptr;
        QListWidget *sourceList = nullptr, *mediaList = nullptr;
        QPlainTextEdit* sourceMemo = nullptr;
        // The citations and media with their commands.
        TFactSourceSheets* sourceSheets = nullptr;
    };
    // Names carry the prefix ("Spouse": "_SpouseAddrPlaceEdit", "SpouseSourceList").
    void BuildAddressSheets(TDetailSheets& s, QTabWidget* tabs, const QString& prefix, QLineEdit* place);
    void BuildSourceSheets(TDetailSheets& s, const QString& prefix);
    // A click in a marker column of a fact list opens that tab of the fact
    // (when the fact has it); the first box of the tab shown takes the focus.
    void MarkerColumnClicked(QTabWidget* tabs, const TDetailSheets& s, QWidget* notes, QWidget* privacy, int column);
    // "mehr", its marked twin and "weniger" of a sources tab (names with the prefix).
    static void AddMoreLessButtons(QWidget* sources, const QString& prefix, QToolButton*& more, QToolButton*& morePlus,
                                   QToolButton*& less);
    // A detail tab came to the front: the sources open on the source of a
    // linked citation; the first box takes the focus.
    void DetailTabChanged(QTabWidget* tabs, const TDetailSheets& s);
    void ShowDetailSheets(TDetailSheets& s, TMyData* node, const TFactTabs& tabs);
    void CollectDetailSheets(const TDetailSheets& s, TFactInput& in) const;
    static void ClearDetailModified(TDetailSheets& s);
    // "Ort hierher kopieren": the fact's place into the address, completed
    // from the place's record (EingabeLinks.cpp).
    static void CopyPlaceIntoAddress(TDetailSheets& s);
    // Where the user works, for the create-task note.
    QString DetailTabPlace(const QTabWidget* tabs, const TDetailSheets& s, bool mediumDate) const;
    QString LifeCoursePlace(const QTreeWidgetItem* item) const;
    TCopyDataForm& PreparedCopyDialog();

    // ---- the notes and sources pages (EingabeNotesPages.cpp)
public:
    // The person's first NOTE and first SOUR line on their pages.
    void ShowNoteTab();
    void StoreNoteTab();
    void ShowSourceTab();
    void StoreSourceTab();
    // "Details": the person's notes (citations) on the facts page.
    void NoteDetailsClick();
    void SourceDetailsClick();
    // The linked source record of the first SOUR line in the source manager.
    void SourceEditClick();

private:
    void BuildNotesSourcesPages(QWidget* notes, QWidget* sources);
    QToolButton *m_noteDetails = nullptr, *m_sourceDetails = nullptr, *m_sourceEdit = nullptr;
    bool m_noteMemoTouched = false, m_sourceMemoTouched = false;
    int m_pageShown = -1;

    // ---- godparent and witness roles, contact links (EingabeLinks.cpp)
public:
    // Opens a checked web or mail address (tests put their own).
    static std::function<void(const QUrl& url)> OpenLink;
    // The mail icon: a plain e-mail address as a mailto link; the web icon:
    // an http or https address ("www." gets https).  Anything else opens nothing.
    static void MailLinkClick(const QString& address);
    static void WebLinkClick(const QString& address);
    // The menus of the events at which the person is godparent (tag 1) or
    // witness (tag 2), and going to one of them.
    QMenu* PateZeugeMenu() const { return m_pateZeugeMenu; }
    void FillPateZeugeMenu(int tag);
    void PateZeugeClick(int tag, int index);
    void UpdateGodparentAtButtons();

private:
    void BuildGodparentAtButtons(QHBoxLayout* row);
    QToolButton *m_godparentAt = nullptr, *m_witnessAt = nullptr;
    QMenu* m_pateZeugeMenu = nullptr;

    void BuildMoreFactTabs();
    void ShowMoreFactTabs(TMyData* node, const TFactTabs& tabs);
    void CollectMoreFactInput(TFactInput& in) const;
    void ClearMoreModified();
    TDetailSheets m_details;
    QWidget *m_godparentsTab = nullptr, *m_privacyTab = nullptr;
    QPlainTextEdit* m_godparentsMemo = nullptr;
    bool m_godparentsTouched = false;
    QListWidget* m_godparentsList = nullptr;
    TPersonLinkList* m_godparents = nullptr;
    QTabWidget* m_godparentsTabs = nullptr;
    QCheckBox *m_privacy = nullptr, *m_privacyPerson = nullptr, *m_stillborn = nullptr;

    // ---- fact tab details (EingabeFactDetails.cpp)
    void BuildFactDetailExtras();
    void ShowFactDetailExtras(TMyData* node, const TFactTabs& tabs);
    void UpdateMoreLessButtons();
    void SetDetailsOpen(bool open);
    void CollapseDetails();  // the detail tabs at their minimum height
    void NameTypeComboBoxChange();
    QWidget* m_surnameLabelGN = nullptr;
    QLabel* m_surnameLabelFN = nullptr;
    int CollapsedDetailsHeight() const;
    void UpdateFactTabIcons(TMyData* node);
    void UpdatePageIcons();
public:
    void FillLifeCourse();
    // The life course's choice of events: family events, godparent and
    // witness roles (items "CVFamEvents", "CVPaten", "CVTrauzeugen").
    QMenu* LifeCourseFilterMenu() const { return m_cvFilter; }
    QTreeWidget* LifeCourseTree() const { return m_lifeCourse; }
    // A click on a column header: the sort column, or the other direction.
    void LifeCourseHeaderClick(int column);

private:
    void BuildLifeCourseCommands();
    void UpdateLifeCourseFilterChecks();
    QToolButton *m_cvFilterButton = nullptr, *m_cvUpdate = nullptr;
    QMenu* m_cvFilter = nullptr;
    QAction *m_cvFamEvents = nullptr, *m_cvPaten = nullptr, *m_cvTrauzeugen = nullptr;
    int m_cvSortColumn = 1;
    Qt::SortOrder m_cvSortOrder = Qt::AscendingOrder;
    void TranslateLifeCourseHeader();
    void InstallCaretPlacement();
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool m_detailsOpen = false;
    int m_collapsedHeight = 0;  // the detail tabs' minimum height before opening up
    QCheckBox *m_primName = nullptr, *m_primJob = nullptr;
    QToolButton *m_moreName = nullptr, *m_moreNamePlus = nullptr, *m_lessName = nullptr;
    QToolButton *m_moreSource = nullptr, *m_moreSourcePlus = nullptr, *m_lessSource = nullptr;
    QLineEdit* m_sourceInternet = nullptr;
    TNoteListSheet* m_factNotes = nullptr;  // the fact's notes; its memo is m_factNote

    TPersonEditorState m_state;
    bool m_filling = false;

    QLabel* m_fullname = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_colorCoding = nullptr;
    QTabWidget* m_pages = nullptr;
    // the fact list
    QTreeView* m_factTree = nullptr;
    TPersonFactModel* m_factModel = nullptr;
    QToolButton *m_factAdd = nullptr, *m_factDel = nullptr, *m_factReplace = nullptr;
    // The kind chooser serves a replacement (its caption is "ReplaceFact").
    bool m_choosingReplacement = false;
    // "ChangeEventNow", the chooser and the change; true when replaced.
    bool ReplaceFactByChoice(TMyData* fact, const std::function<QString()>& choose);
    bool m_factSortApplied = false;
    QWidget* BuildFactList();
    void SelectFactRow(const TMyData* node);
    void UpdateFactButtons();
    // The detail tabs, the citation's pages and the godparents' pages on
    // their first page shown (a fact added or given another kind).
    void ShowFirstTabs();
    QTabWidget* m_factTabs = nullptr;
    QWidget* m_factTab = nullptr;
    QWidget* m_nameTab = nullptr;
    QWidget* m_sexTab = nullptr;
    QWidget* m_assoTab = nullptr;
    QWidget* m_notesTab = nullptr;
    QLineEdit *m_value = nullptr, *m_type = nullptr, *m_date = nullptr, *m_place = nullptr, *m_religion = nullptr,
              *m_cause = nullptr;
    QCheckBox* m_noKnownData = nullptr;
    QLabel* m_factLabel = nullptr;
    QLineEdit *m_surname = nullptr, *m_given = nullptr, *m_npfx = nullptr, *m_spfx = nullptr, *m_call = nullptr,
              *m_nick = nullptr, *m_nsfx = nullptr, *m_marnm = nullptr;
    QComboBox* m_nameType = nullptr;
    bool m_nameTypeTouched = false;
    QRadioButton *m_male = nullptr, *m_female = nullptr, *m_unknown = nullptr;
    QLineEdit *m_assoRela = nullptr, *m_assoPerson = nullptr;
    QPlainTextEdit* m_factNote = nullptr;
    QLabel* m_statusChange = nullptr;
    QLabel* m_statusMode = nullptr;
    // read-only pages
    QListWidget* m_media = nullptr;  // the media page's list
    TPersonMediaPage* m_mediaPage = nullptr;
    TTasksPage* m_tasksPage = nullptr;
    void BuildMediaTasksPages(QWidget* media, QWidget* tasks);
    // A picture file in the preview over the editor (open false: only
    // while the preview is up); closing the editor closes the preview.
    void PreviewPicture(const QString& path, bool open);
    static void ClosePicturePreview();
    void InstallDropTargets();
    bool DropEvent(QObject* watched, QEvent* event);
    void CopyItem(TMyData* fact, TMyData* item, int kind, const std::function<void()>& removeHere);
    QPlainTextEdit *m_noteMemo = nullptr, *m_sourceMemo = nullptr;
    QTreeWidget* m_lifeCourse = nullptr;
    // the basics page of simple input (EingabeBasics.cpp)
    void BuildBasicsPage(QWidget* page);
    QWidget* BasicGroup(const char* key, const char* caption, bool twoBoxes);
    void BasicsSingleMoreClick(const QString& group, const QString& tag);
    void BasicsMarriageMoreClick(int index);
    void OpenDetailsAndFollow(const std::function<void()>& open);
    void ShowMarriageBox(int index, TMyData* family);
    void UpdatePlaceLink(QLineEdit* place, QWidget* link);
    // The place manager's link at the end of a place box, shown while the box holds a place.
    QAction* AddPlaceManagerLink(QLineEdit* place, const QString& name);
    QScrollArea* m_basicScroll = nullptr;
    QGroupBox* m_basicMarriageBox = nullptr;
    QLineEdit *m_basicGiven = nullptr, *m_basicBirthDate = nullptr, *m_basicDeathDate = nullptr,
              *m_basicChrDate = nullptr, *m_basicBurialDate = nullptr, *m_basicMarriageDate = nullptr;
    TLookupEdit *m_basicSurname = nullptr, *m_basicBirthPlace = nullptr, *m_basicDeathPlace = nullptr,
                *m_basicChrPlace = nullptr, *m_basicBurialPlace = nullptr, *m_basicMarriagePlace = nullptr,
                *m_basicReligion = nullptr, *m_basicJob = nullptr;
    // The run-time partnership boxes 1, 2, ...: entry i-1 of each list.
    QList<QGroupBox*> MarriageBoxes;
    QList<QLineEdit*> MarriageDateEdits;
    QList<TLookupEdit*> MarriagePlaceEdits;
    QList<QToolButton*> MarriagePlaceIcons;
    // relatives: parents and siblings, partners and children
    TRelativeHost m_relatives;
    TParentsPage* m_parentsPage = nullptr;
    TPartnersPage* m_partnersPage = nullptr;
    void BuildRelativePages(QWidget* parentsPage, QWidget* partnersPage);

    // ---- the person of an association (EingabeAssociation.cpp)
public:
    // Goes to the person the shown association names, or lets the user
    // choose one.
    void FactAssoPersonEditClick();
    // Enters the association the other way round at the person named.
    void FactPersonAddAssoClick();

private:
    void BuildAssoChooser();
    void UpdateAssoButtons();
    QToolButton *m_goToAsso = nullptr, *m_addReverseAsso = nullptr;

    // ---- the partnership fact list of the partner page (EingabeSpouseFacts.cpp)
public:
    TPersonFactModel* SpouseFactModel() const { return m_spouseFactModel; }
    // Stores the partnership fact shown; false keeps the user on it.
    bool StoreSpouseFact();
    // The kind key for a new fact of the person's partnership s (the fact
    // chooser; tests answer it themselves).  Empty: nothing is added.
    std::function<QString(TPerson*, int)> ChooseFamilyFactKind;
    // Stores the fact shown, lets the user choose a kind and shows its line
    // in the chosen partnership.
    void SpouseFactAddClick();
    // Deletes the partnership fact shown, after the question when ask.
    void SpouseFactDelClick(bool ask = true);
    // Gives the partnership fact shown another kind (ChooseFamilyFactKind).
    void SpouseFactReplaceClick();

private:
    QWidget* BuildSpouseFacts();
    // The facts of the family of the partner chosen in the partner list.
    void FillSpouseFactTree();
    void ShowSpouseFactDetails(TMyData* node);
    TSpouseFactInput CollectSpouseFactInput() const;
    void SpouseFactSelectionChanged();
    void PartnerChanged();
    void ForgetSpouseFacts();
    void UpdateSpouseFactButtons();
    void SelectSpouseFactRow(const TMyData* node);
    TMyData* m_spouseFamily = nullptr;
    // The kind shown when a link let go of the rows: shown again after it.
    QString m_spouseKindLetGo;
    QToolButton *m_spouseFactAdd = nullptr, *m_spouseFactDel = nullptr, *m_spouseFactReplace = nullptr;
    bool m_spouseBack = false;
    QTreeView* m_spouseFactTree = nullptr;
    TPersonFactModel* m_spouseFactModel = nullptr;
    QTabWidget* m_spouseTabs = nullptr;
    QWidget *m_spouseFactTab = nullptr, *m_spouseNotesTab = nullptr, *m_spouseWitnessesTab = nullptr,
            *m_spousePrivacyTab = nullptr, *m_spouseMoreTab = nullptr;
    TDetailSheets m_spouseDetails;
    QLineEdit *m_spValue = nullptr, *m_spType = nullptr, *m_spDate = nullptr, *m_spPlace = nullptr,
              *m_spReligion = nullptr, *m_spCause = nullptr;
    QCheckBox *m_spNoKnownData = nullptr, *m_spCivil = nullptr, *m_spReligious = nullptr, *m_spPrivacy = nullptr;
    QCheckBox *m_spUnmarried = nullptr, *m_spSameSex = nullptr, *m_spNoChildren = nullptr;
    QPlainTextEdit *m_spNote = nullptr, *m_spWitnesses = nullptr;
    TPersonLinkList* m_witnesses = nullptr;
    TNoteListSheet* m_spNotes = nullptr;
    bool m_spWitnessesTouched = false, m_spChecksTouched = false;
    // The label of the fact kind, the witnesses' text and persons pages.
    QLabel* m_spFactLabel = nullptr;
    QTabWidget* m_spWitnessTabs = nullptr;
    QWidget *m_spWitnessText = nullptr, *m_spWitnessPersons = nullptr;
    // Typing a date or place: the unknown mark and the place links follow.
    void SpouseFaktChange(QObject* sender);
    // Civil and religious exclude each other; the religion shows with "religious".
    void SpouseMarriageKindClick(QCheckBox* box);
    void UpdateSpouseReligionRow();
    void UpdateSpouseTabIcons();
    void UpdateWitnessIcons();
    // "mehr"/"weniger" of the partnership's citation: the tabs grow to show
    // its internet address, or return to their minimum height.
    int SpouseTabsMinHeight() const;
    void SpouseMoreSourceInfosClick();
    void SpouseLessSourceInfosClick();
    void SpousePageControlResize();
    QToolButton *m_spMoreSource = nullptr, *m_spMoreSourcePlus = nullptr, *m_spLessSource = nullptr;
};

// The fact kind key the user chooses among the person's (or with family
// the partnership's) kinds; empty when cancelled.
// With a caption the dialog shows it instead of its own.
// The counts are the record's lines.
QString ChooseFactKindFromList(QWidget* parent, bool family, const QString& caption = QString(),
                               const TMyData* record = nullptr);
// Its dialog, filled and translated (also for the translation template).
QDialog* MakeFactSelectForm(QWidget* parent, bool family);

// The one editor window of the program.
TEingabeForm& EingabeForm();

}  // namespace wzk
