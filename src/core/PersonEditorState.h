#pragma once
// The person editor without its widgets: which person and fact are shown,
// what is remembered from person to person, and the rules that write the
// fact tabs back into the record tree.  The window and all of its pages work
// on one TPersonEditorState; the order of storing and showing a person is
// kept here, in StorePerson and BeginShow, and nowhere else.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// PersonEditorState.h (TPersonEditorState): which person and fact are shown,
// what is remembered from person to person, and the rules that write the fact
// tabs back; the order of storing and showing a person is kept in StorePerson
// and BeginShow and nowhere else. PersonFactModel (the fact list's
// QAbstractItemModel, person or family record), FactEdits (adding, deleting
// and replacing facts: ReplaceFactKind), FactTypeModel (the kinds of the
// catalogue and the favourites for the kind chooser, with counts),
// SpouseFactStore (storing a partnership fact), RelativeLinks
// (TRelativeLinker: parents, partners, children, siblings, removals, orders,
// the candidate search; dialogs reached through IRelativeDialogs, widgets in
// ui/editor/RelativeDialogs, RelativeLists), ParentRelations (StorePedigree,
// the parent pairs, also used by the GESW2 normaliser), EditorMoves (the
// editor's move targets, letter jumps, the history of persons left),
// FactSourceEdits (a fact's citations and media: store, add, remove; its one
// widget set is ui/editor/FactSourceSheets), FactDetailRules (more/less,
// preferred name and occupation, the life course's other person and row
// order), EventLinks (a fact's linked godparents and witnesses with their
// back-references, the source record made from or linked to a citation, the
// address a place record completes).

namespace wzk {

class TMyData;
class TPerson;

// Input modes of the editor (option InputMode).
enum TInputMode : int { imReadOnly = 0, imSimple = 1, imComplete = 2 };

// The language key of a mode's name ("IMreadonly", "IMsimple", "IMcomplete").
QString InputModeKey(int mode);

// One edit box of the fact tabs as the store sees it.
struct TEditField {
    QString text;
    bool visible = false;
    bool modified = false;
    bool Stored() const { return visible && modified; }
};

// What the fact tabs hold when a fact is left.  A tab flag false means the
// tab is hidden for the fact and nothing of it is stored.
struct TFactInput {
    bool factsPage = true;  // the facts page exists (complete mode)

    bool dataTab = false;
    TEditField value, date, place, religion, type, cause;
    bool noKnownDataVisible = false, noKnownData = false;
    bool stillbornVisible = false, stillborn = false;

    bool assoTab = false;
    TEditField relation;
    QString relationPersonId;  // the chosen person of the association

    bool sexTab = false;
    int sexCode = 0;  // the pressed button: 1 male, 2 female, 3 unknown, 0 none

    bool nameTab = false;
    TEditField surname, givenNames, callName, nickname, prefix, suffix, surnamePrefix, marriedName;
    TEditField nameType;  // written whenever visible: its text is a shown type text or a value

    bool privacyVisible = false, privacy = false;

    // The address and contact tabs.  otherAddress: the place, postcode,
    // state and country boxes are shown (the address panel).
    bool addressTab = false, otherAddress = false;
    TEditField street, city, postcode, state, country;
    bool contactTab = false;
    TEditField phone, fax, email, website;

    bool godparentsTab = false;
    TEditField godparents;

    bool notesTab = false;
    TEditField note;
    // The NOTE line the memo edits when the fact has notes (its own text or
    // its note record's); null: the memo writes the fact's first NOTE.
    TMyData* noteLine = nullptr;
};

// Where the user is sent when a store refuses.
enum class TFactField { None, Type, Date, Relation, CallName };

struct TFactStoreResult {
    bool ok = true;
    TFactField focus = TFactField::None;
    bool nameChanged = false;  // a name part was modified: the person list order may change
    bool dateChanged = false;
    bool sexChanged = false;   // the person is now male or female through this store
    bool factDeleted = false;  // an association without relation was deleted on request
};

// The 18 values of a name's TYPE, in the order of the name-type box.
const QStringList& NameTypeValues();
// The shown text of a name type ("GEDCOM.NAME.TYPE." + value translated).
QString NameTypeText(const QString& value);
// The value of a shown name-type text; any other text as typed.
QString NameTypeValue(const QString& shownText);
// The entries of the name-type box for a TYPE value: an empty first entry,
// the 18 shown texts, and a value outside the table as typed at the end;
// selected gets the entry of the value (0 for an empty value).
QStringList NameTypeEntries(const QString& value, int& selected);

// The one rule of every date box (facts, partnership, basics, details
// dialog and its second event): what is stored for the box's text.  The
// text trimmed and brought into the held form (a date typed is kept as a
// date whatever the date-repair option says, as before).  A text that is no date is stored all the
// same (files get it as a date phrase); the user is told so once, not again
// while the same text is stored anew.  Nothing typed is dropped or refused.
QString StoredDateOfBox(const QString& typed);
// The editor starts afresh when it is shown (its details dialogs go on in
// its showing): a text kept before is told again.
void ForgetDatesTold();
// Whether a held date is one the program reads (an empty text is), not
// free text that files keep as a date phrase.
bool IsReadableHeldDate(const QString& held);

// Writes the fact tabs into the fact node of the person (the person's record
// root for the tabs that belong to the person as a whole).  Checks come
// before the writes of their tab; a refusal has told the user why.
TFactStoreResult StoreFactInput(TPerson* person, TMyData* node, const TFactInput& in);

// Which tabs and fields the fact detail tabs show for a node, by the flags of
// its kind in the tag catalogue (no node or no catalogue: nothing).
struct TFactTabs {
    bool value = false, type = false, datePlace = false;
    bool name = false, sex = false, data = false, address = false, contact = false, godparents = false;
    bool notes = false, sources = false, media = false, cause = false, religion = false, privacy = false;
    bool person = false;
    // A partnership's own marks ("Sonstiges"), and the civil and religious
    // boxes of a marriage.
    bool more = false, civilReligious = false;
};
TFactTabs FactTabsOf(const TMyData* node);
// An EVEN or FACT the catalogue knows under its tag, "." and TYPE: a kind of
// the user's own, whose TYPE is its name (no type box for it).
bool IsKnownUserFactKind(const TMyData* node);
// The node is an ADDR line below a fact or record: its address tab shows the
// parent's address and the node's own city, postcode, state and country.
bool IsAddressLine(const TMyData* node);

// After a sex change that made the person male or female: with consent the
// partners and HUSB/WIFE of every own family follow; without it, a
// partnership of two of one sex may be marked "same-sex".  Asks the user.
void ApplySexChangeToFamilies(TPerson* person);

// The one-line value text of a fact node (value column of the fact list and
// the life course).
QString FactValueText(const TMyData* node);

// ---- the editor window's frame, without widgets
// Pages of the editor in index order.
enum TEditorPage : int {
    epBasics, epFacts, epParents, epPartners, epNotes, epSources, epMedia, epTasks, epLifeCourse
};
// Whether the page has its tab in the input mode.
bool EditorPageInMode(int page, int mode);
// The page a showing opens at for an OpenAtPage code (1/10 facts, 2/21/22
// parents, 3 partners, 6 notes, 7 sources, 8 media, 9 tasks, 11 life
// course); -1 for code 0, an unknown code or the read-only mode.  A page
// without its tab in the mode gives the basics page, else the life course.
int OpenAtPageIndex(int code, int mode);
// The line one level below the record root that holds the node (the node
// itself at that level); null for a root or no node.
TMyData* LevelOneLine(TMyData* node);
// The fact detail tab a record opened at chooses by its tag: "SOUR",
// "NOTE", "OBJE" (under a SOUR: "SOUR"), "ADDR", "PHON" (also EMAIL, FAX,
// WWW), "_GODP"; empty for any other.
QString OpenAtFactTab(const TMyData* record);

// Sizes are kept in 96-dpi units: to pixels of a screen and back (halves
// round up).
int ScaledFrom96(int units, int dpi);
int ScaledTo96(int pixels, int dpi);
// One axis of the place the editor opens at: the stored offset from the
// main window, kept on the desktop; and, when the main window's centre lies
// on a monitor, within that monitor's work area.
int EditorWindowStart(int offset, int mainStart, int size, int deskStart, int deskSize, bool onMonitor,
                      int workStart, int workSize);

// Buttons beside a list: enabled and visible by entry count and selection.
struct TListButtonStates {
    bool upEnabled = false, upVisible = false;
    bool downEnabled = false, downVisible = false;
    bool deleteEnabled = false, deleteVisible = false;
    bool copyEnabled = false, copyVisible = false;
};
TListButtonStates ListButtonStates(int count, int selected, bool listVisible);

// The editor's state, shared by the window and all of its pages.
class TPersonEditorState {
public:
    TPerson* CurrentPerson = nullptr;
    TMyData* SelectedFact = nullptr;
    TMyData* SelectedSpouseFact = nullptr;
    QString RememberedFactTag;
    QString RememberedSpouseFactTag;
    QList<TPerson*> PersonHistory;  // newest first
    int InputMode = imComplete;
    int ShowCount = 0;  // calls of BeginShow modulo 256

    // A move or a mode change runs; move handlers return at once meanwhile.
    bool Navigating = false;
    // A store runs (it may be waiting for an answer of the user).
    bool Storing() const { return storing_; }

    // The page stores run by StorePerson, set by the window.  Each returns
    // false to keep the user where he is.
    struct TPageStores {
        std::function<bool()> ActivePage;      // the page being shown (fact tabs, basics, ...)
        std::function<void()> ParentStatus;
        std::function<void()> NotesSourcesMedia;
        std::function<bool()> Task;
        std::function<bool()> AskMissingSex;   // true: the user wants to enter it now
        std::function<bool()> Plausibility;    // false: the user goes to a problem
    } Stores;

    // Shows a person: the empty lines the editor offers (a SEX line, the
    // favourite facts in complete mode) are added without marking anything
    // and remembered, so that a store without typing takes them away again.
    // Returns the number of this showing.
    int BeginShow(TPerson* person);
    // The fact shown after BeginShow: the remembered kind, else the first
    // NAME, else the first line.
    TMyData* RememberedFact() const;

    // Stores the person in the fixed order: the page shown, the sex question,
    // parents, notes, sources and media, the task, the plausibility check,
    // the remembered fact kinds, tidying, the change stamp, the history.
    // False keeps the user on the person.  Refused while a store runs.
    bool StorePerson(bool withChecks, bool tidy);

    // An input-mode change: refused (false) while a store or a move runs, so
    // that it never waits for one that waits for it.  Stores the person under
    // the old mode first; false when that refuses.
    bool ChangeInputMode(int mode);

    // The editor is left: the history emptied, nothing selected.
    void EndShow();

    // The lines BeginShow added that are still there and empty.
    QList<TMyData*> OfferedLines() const { return offered_; }

private:
    void RemoveUntouchedOfferedLines();
    void RemoveEmptyFacts();
    void AddFavourite(TMyData* root, const QString& entry, bool person);

    bool storing_ = false;
    QList<TMyData*> offered_;
};

}  // namespace wzk
