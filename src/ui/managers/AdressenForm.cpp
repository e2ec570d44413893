/*
 * An address manager window: a sortable table of addresses above tabbed pages that edit the fact
 * behind the selected row. Selecting another row stores the fact being left and then reads the new
 * one into shown_, the baseline against which later edits are read, compared and stored. While the
 * code itself changes the table or the note list, filling_ is raised so that the selection
 * handlers stay quiet. Prepare loads the rows and has to run before the window opens; Execute does
 * both. What the user asked for on closing is left in PersonToOpen and ListWanted, which the next
 * Fill resets.
 */
#include "ui/managers/AdressenForm.h"

#include "base/FileNames.h"
#include "core/AllData.h"
#include "core/MyData.h"
#include "core/PlaceIndex.h"
#include "core/Person.h"
#include "core/RecordHelpers.h"
#include "platform/Desktop.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/editor/EditorIcons.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/LookupEdit.h"
#include "ui/widgets/ManagerWindows.h"
#include "ui/widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// A table row that sorts by the address book's own comparison.
class TAddressTableItem : public QTreeWidgetItem {
public:
    explicit TAddressTableItem(const TAddressRow& row) : Row(row) { Show(); }
    void Show()
    {
        setText(0, Row.Name);
        setText(1, Row.Date);
        setText(2, Row.Place);
        setText(3, Row.Address);
    }
    // Called by the tree while sorting. An item outside a tree compares by column 0. The cast is
    // unchecked, so the table may hold only TAddressTableItem rows.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CompareAddressRows(Row, static_cast<const TAddressTableItem&>(other).Row, column) < 0;
    }
    // The cell texts are copies made by Show, so a change of Row appears only after Show runs
    // again.
    TAddressRow Row;
};

// An unchecked cast, valid because AddRow is the one place that puts items into the table. Null
// stays null.
TAddressTableItem* AddressItem(QTreeWidgetItem* item) { return static_cast<TAddressTableItem*>(item); }

QLineEdit* AddressEdit(const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLabel* AddressLabel(const char* name, const char* text, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setObjectName(QString::fromLatin1(name));
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QPushButton* AddressButton(const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The order matters: setText clears the modified flag of a QLineEdit, so the flag from the field
// has to be set afterwards.
void SetAddressField(QLineEdit* e, const TFieldText& f)
{
    e->setText(f.Text);
    e->setModified(f.Modified);
}

TFieldText AddressFieldOf(const QLineEdit* e) { return {e->text(), e->isModified()}; }

}  // namespace

// These three commands are replaceable function objects, so a caller can put its own behaviour in
// place of the browser and the choice dialogs.
std::function<bool(const QString&)> TAdressenForm::OpenAddress = [](const QString& a) { return OpenUrlOrFile(a); };
std::function<TPerson*(const QString&)> TAdressenForm::ChoosePerson = [](const QString& caption) {
    return wzk::ChoosePerson(cpSelection, caption, QString());
};
// Returns null when the dialog is cancelled; AddressAddClick takes that as giving up.
std::function<TPerson*(TPerson*)> TAdressenForm::ChoosePartner = [](TPerson* person) -> TPerson* {
    TPersSuche3Form& form = PersSuche3Form();
    form.Prepare(cpSelection);
    form.setWindowTitle(TranslateKey(QStringLiteral("ChoosePartner")));
    form.FillWithPartners(person);
    return form.exec() == QDialog::Accepted ? form.ChosenPerson : nullptr;
};

TAdressenForm& AdressenForm() { return MainWindowDialog<TAdressenForm>(); }

TAdressenForm::TAdressenForm(QWidget* parent) : QDialog(parent)
{
    ForgetPersonsWithData(this, [this] { PersonToOpen = nullptr; });
    setObjectName(QStringLiteral("AdressenForm"));
    setProperty("HelpContext", 4223);
    setWindowTitle(QStringLiteral("Adressverwaltung"));
    table_ = new QTreeWidget;
    table_->setObjectName(QStringLiteral("AddressDataTree"));
    table_->setHeaderLabels({QStringLiteral("Person"), QStringLiteral("Datum"), QStringLiteral("Ort"), QStringLiteral("Adresse")});
    table_->setRootIsDecorated(false);
    PaintManagerRows(table_);
    table_->setUniformRowHeights(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->header()->setSectionsMovable(true);
    table_->header()->setSortIndicatorShown(true);
    table_->header()->setSectionsClickable(true);
    table_->header()->setMinimumSectionSize(40);
    for (int i = 0; i < 4; ++i)
        table_->setColumnWidth(i, QList<int>{150, 80, 120, 300}[i]);

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl"));
    // The pages have to be built before the connections below, which use their widgets (mailLink_,
    // email_, date_, notes_ and others).
    tsData_ = BuildDataPage();
    tsAddress_ = BuildAddressPage();
    tsContact_ = BuildContactPage();
    tsNotes_ = BuildNotesPage();
    pages_->addTab(tsData_, QStringLiteral("Daten"));
    pages_->addTab(tsAddress_, QStringLiteral("Adresse"));
    pages_->addTab(tsContact_, QStringLiteral("Kontakt"));
    pages_->addTab(tsNotes_, QStringLiteral("Notizen"));

    add_ = AddressButton("AddressAdd", "Adresse hinzufügen");
    del_ = AddressButton("AddressDel", "ausgewählte Adresse löschen");
    gotoPerson_ = AddressButton("GotoPerson", "Person aufrufen");
    printList_ = AddressButton("PrintThisList", "Liste erstellen...");
    ok_ = AddressButton("OK", "OK");
    ok_->setDefault(true);
    cancel_ = AddressButton("Abbruch", "Abbrechen");
    apply_ = AddressButton("Uebernahme", "Übernehmen");
    count_ = AddressLabel("_AddressCount", "0");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddressLabel("AddressCountLabel", "Adressen:"));
    buttons->addWidget(count_);
    buttons->addStretch();
    for (QPushButton* b : {add_, del_, gotoPerson_, printList_, ok_, cancel_, apply_})
        buttons->addWidget(b);
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("Splitter"));
    split->addWidget(table_);
    split->addWidget(pages_);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(split, 1);
    l->addLayout(buttons);

    connect(table_, &QTreeWidget::currentItemChanged, this, &TAdressenForm::CurrentRowChanged);
    // The signal's item and column are ignored; GotoPersonClick works on CurrentFact.
    connect(table_, &QTreeWidget::itemDoubleClicked, this, [this] { GotoPersonClick(); });
    connect(table_->header(), &QHeaderView::sectionClicked, this, &TAdressenForm::SortBy);
    connect(add_, &QPushButton::clicked, this, &TAdressenForm::AddressAddClick);
    connect(del_, &QPushButton::clicked, this, &TAdressenForm::AddressDelClick);
    connect(gotoPerson_, &QPushButton::clicked, this, &TAdressenForm::GotoPersonClick);
    connect(printList_, &QPushButton::clicked, this, &TAdressenForm::PrintThisListClick);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &TAdressenForm::UebernahmeClick);
    connect(mailLink_, &QPushButton::clicked, this, &TAdressenForm::MailLinkClick);
    connect(webLink_, &QPushButton::clicked, this, &TAdressenForm::WebLinkClick);
    // textChanged also fires when ShowFact fills the fields, so the link buttons follow the shown
    // fact as well as the typing.
    connect(email_, &QLineEdit::textChanged, this, &TAdressenForm::UpdateLinks);
    connect(web_, &QLineEdit::textChanged, this, &TAdressenForm::UpdateLinks);
    // textEdited fires for typing only. Filling the fields from ShowFact therefore does not
    // recompute the box for unknown data.
    connect(date_, &QLineEdit::textEdited, this, &TAdressenForm::FaktChange);
    connect(place_, &QLineEdit::textEdited, this, &TAdressenForm::FaktChange);
    // This signal also fires when code changes the list, which is why ShowFact raises filling_
    // around its changes.
    connect(notes_, &QListWidget::currentRowChanged, this, &TAdressenForm::FactNoteListClick);
    resize(800, 600);
    ApplyFormFont(this);
    TranslateForm(this);
    CaretToEndOnEntry(this);
}

QWidget* TAdressenForm::BuildDataPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TSDaten"));
    factLabel_ = AddressLabel("_FactLabel", "");
    date_ = AddressEdit("_FaktDate");
    place_ = new TLookupEdit;
    place_->setObjectName(QStringLiteral("_FaktPlace"));
    dateLabel_ = AddressLabel("DateLabel", "Datum/Zeitraum:", date_);
    placeLabel_ = AddressLabel("PlaceLabel", "Ort:", place_);
    unknown_ = new QCheckBox(QStringLiteral("Datum und Ort unbekannt"));
    unknown_->setObjectName(QStringLiteral("NoKnownData"));
    auto* f = new QFormLayout;
    f->addRow(factLabel_);
    f->addRow(dateLabel_, date_);
    f->addRow(placeLabel_, place_);
    f->addRow(unknown_);
    auto* l = new QVBoxLayout(page);
    l->addLayout(f);
    l->addStretch();
    return page;
}

QWidget* TAdressenForm::BuildAddressPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TSAdresse"));
    street_ = new QPlainTextEdit;
    street_->setObjectName(QStringLiteral("StrassenMemo"));
    city_ = AddressEdit("_AddrPlaceEdit");
    zip_ = AddressEdit("_AddrZipEdit");
    state_ = AddressEdit("_AddrStateEdit");
    country_ = AddressEdit("_AddrCountryEdit");
    // City to country sit in a panel of their own so that ShowFact can hide them together and
    // leave the street memo alone on the page.
    addressPanel_ = new QWidget;
    addressPanel_->setObjectName(QStringLiteral("AddressPanel"));
    auto* f = new QFormLayout(addressPanel_);
    f->setContentsMargins(0, 0, 0, 0);
    f->addRow(AddressLabel("AddrPlaceLabel", "Ort:", city_), city_);
    f->addRow(AddressLabel("AddrZipLabel", "Postleitzahl:", zip_), zip_);
    f->addRow(AddressLabel("AddrStateLabel", "Bundesland/Region:", state_), state_);
    f->addRow(AddressLabel("AddrCountryLabel", "Land:", country_), country_);
    auto* left = new QVBoxLayout;
    left->addWidget(AddressLabel("StrassenLabel", "Adresse:", street_));
    left->addWidget(street_, 1);
    auto* l = new QHBoxLayout(page);
    l->addLayout(left, 1);
    l->addWidget(addressPanel_, 1);
    return page;
}

QWidget* TAdressenForm::BuildContactPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TSKontakt"));
    phone_ = AddressEdit("_TelefonEdit");
    fax_ = AddressEdit("_FaxEdit");
    email_ = AddressEdit("_EmailEdit");
    web_ = AddressEdit("_WebsiteEdit");
    mailLink_ = AddressButton("MailLink", "E-Mail senden");
    webLink_ = AddressButton("WebLink", "Internet aufrufen");
    auto* g = new QGridLayout(page);
    g->addWidget(AddressLabel("TelefonLabel", "Telefon:", phone_), 0, 0);
    g->addWidget(phone_, 0, 1);
    g->addWidget(AddressLabel("FaxLabel", "Fax:", fax_), 1, 0);
    g->addWidget(fax_, 1, 1);
    g->addWidget(AddressLabel("EmailLabel", "E-Mail:", email_), 2, 0);
    g->addWidget(email_, 2, 1);
    g->addWidget(mailLink_, 2, 2);
    g->addWidget(AddressLabel("WebsiteLabel", "Internet:", web_), 3, 0);
    g->addWidget(web_, 3, 1);
    g->addWidget(webLink_, 3, 2);
    // The empty row below the fields takes the spare height and keeps the fields together at the
    // top.
    g->setRowStretch(4, 1);
    return page;
}

QWidget* TAdressenForm::BuildNotesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TSNotizen"));
    notes_ = new QListWidget;
    notes_->setObjectName(QStringLiteral("FactNoteList"));
    note_ = new QPlainTextEdit;
    note_->setObjectName(QStringLiteral("FactNoteMemo"));
    noteAdd_ = AddressButton("FactNoteAdd", "weitere Notiz hinzufügen");
    noteDel_ = AddressButton("FactNoteDel", "Notiz löschen");
    noteUp_ = AddressButton("FactNoteUp", "Notiz hoch");
    noteDown_ = AddressButton("FactNoteDown", "Notiz runter");
    // These carry no action in this window; they follow the list's state.
    for (QPushButton* b : {noteAdd_, noteDel_, noteUp_, noteDown_})
        b->setEnabled(false);
    auto* side = new QVBoxLayout;
    side->addWidget(notes_, 1);
    for (QPushButton* b : {noteUp_, noteDown_, noteDel_})
        side->addWidget(b);
    auto* l = new QHBoxLayout(page);
    l->addLayout(side);
    l->addWidget(note_, 2);
    return page;
}

// ---- filling and sorting ------------------------------------------------------------------------

int TAdressenForm::Execute()
{
    // Declining to add a first address counts as Rejected, and the window is not opened.
    return Prepare() ? exec() : int(QDialog::Rejected);
}

// Returns false only when the table is empty and the user does not want to add an address. Giving
// up later, in the person choice, still returns true and leaves an empty table.
bool TAdressenForm::Prepare()
{
    Fill();
    if (table_->topLevelItemCount() == 0) {
        const QString question = TranslateKey(QStringLiteral("NoAddresses")) + QStringLiteral("\n\n") +
                                 TranslateKey(QStringLiteral("AddNewAddress"));
        if (ShowMessageBox(question, MB_YESNO | MB_ICONQUESTION, QStringLiteral("NoAddresses")) != IDYES)
            return false;
        AddressAddClick();
    }
    UpdateCount();
    pages_->setCurrentIndex(0);
    return true;
}

// Starts afresh: CurrentFact is cleared without storing, so edits still in the fields are not
// written. No row is selected here; showEvent does that.
void TAdressenForm::Fill()
{
    const BusyScope busy;
    filling_ = true;
    table_->clear();
    PersonToOpen = nullptr;
    ListWanted = false;
    CurrentFact = nullptr;
    for (const TAddressRow& row : CollectAddressRows())
        AddRow(row);
    // The place field completes from the place index when the option asks.
    place_->SetStringList(Options().UseLookupLists ? &PlaceLookupList : static_cast<const TStringList*>(nullptr));
    filling_ = false;
    Sort();
}

// Both callers raise filling_ around this, so that a row inserted in the middle of their work does
// not trigger storing or showing.
QTreeWidgetItem* TAdressenForm::AddRow(const TAddressRow& row)
{
    auto* item = new TAddressTableItem(row);
    table_->addTopLevelItem(item);
    return item;
}

// Rebuilds the row from its fact and redraws the texts. The row keeps its place in the table; the
// caller sorts if the sort column is affected.
void TAdressenForm::RefreshRow(QTreeWidgetItem* item)
{
    if (!item)
        return;
    TAddressTableItem* row = AddressItem(item);
    row->Row = MakeAddressRow(row->Row.Fact);
    row->Show();
}

// Restores the earlier value of filling_ rather than false, so it can also be called from a
// section that is already muted.
void TAdressenForm::Sort()
{
    const bool was = filling_;
    filling_ = true;
    table_->sortItems(sortColumn_, sortOrder_);
    table_->header()->setSortIndicator(sortColumn_, sortOrder_);
    filling_ = was;
}

// A second click on the same column turns the order round, while another column keeps the current
// direction. Sorted descending by column 0, a click on column 2 sorts descending by column 2, and
// one more click there makes it ascending.
void TAdressenForm::SortBy(int column)
{
    if (column == sortColumn_)
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        sortColumn_ = column;
    Sort();
    if (QTreeWidgetItem* item = table_->currentItem())
        table_->scrollToItem(item);
    AdjustLayout();
}

int TAdressenForm::RowCount() const { return table_->topLevelItemCount(); }

void TAdressenForm::UpdateCount() { count_->setText(FormatIntGrouped(table_->topLevelItemCount())); }

// Selecting a row normally fills the pages through CurrentRowChanged. Qt sends no signal for a row
// that is already current, so a caller needing a refresh in that case has to show the fact itself.
void TAdressenForm::SelectRow(QTreeWidgetItem* item)
{
    table_->setCurrentItem(item);
    if (item)
        table_->scrollToItem(item);
    else
        ShowFact(nullptr);
}

void TAdressenForm::CurrentRowChanged(QTreeWidgetItem* now, QTreeWidgetItem* before)
{
    if (filling_)
        return;
    // Leaving a row stores its fact.
    if (before && CurrentFact && before != now) {
        // CurrentFact still names the fact of the row being left, so storing must come before it
        // is set to the new row's fact. A true result means the stored values affect the sort
        // order, and the sort may move the new row out of sight.
        if (StoreFact()) {
            Sort();
            table_->scrollToItem(now);
        }
    }
    CurrentFact = now ? AddressItem(now)->Row.Fact : nullptr;
    ShowFact(CurrentFact);
}

// ---- showing and storing ------------------------------------------------------------------------

void TAdressenForm::ShowFact(TMyData* fact)
{
    // Painting is held back until the end, since the many visibility and text changes would
    // otherwise flicker.
    setUpdatesEnabled(false);
    // Taken before any tab is hidden, because hiding the current tab makes Qt move to another one.
    QWidget* active = pages_->currentWidget();
    shown_ = ReadAddressFields(fact);
    // A reference to shown_, not a copy: anything that changes shown_ during this method also
    // changes the values still to be shown.
    const TAddressFields& f = shown_;
    for (QWidget* w : {static_cast<QWidget*>(date_), static_cast<QWidget*>(place_), static_cast<QWidget*>(dateLabel_),
                       static_cast<QWidget*>(placeLabel_)})
        w->setVisible(f.DateAndPlace);
    SetAddressField(date_, f.Date);
    SetAddressField(place_, f.Place);
    pages_->setTabVisible(pages_->indexOf(tsData_), f.DataPage);
    factLabel_->setText(fact ? TranslateKey(fact->GetTag()) + u':' : QString());
    SetEditorTabIcon(pages_, tsData_, f.Date.Text.isEmpty() && f.Place.Text.isEmpty() ? QStringLiteral("empty") : QStringLiteral("calendar"));
    pages_->setTabVisible(pages_->indexOf(tsAddress_), f.AddressPage);
    street_->setPlainText(f.Address.Text);
    // Memos keep their modified flag on the document. It is cleared here so that only typing from
    // now on counts as an edit in IsModified.
    street_->document()->setModified(false);
    addressPanel_->setVisible(f.ContactPage);
    SetAddressField(city_, f.City);
    SetAddressField(zip_, f.Zip);
    SetAddressField(state_, f.State);
    SetAddressField(country_, f.Country);
    const bool addressFilled = !f.Address.Text.isEmpty() || !f.City.Text.isEmpty() || !f.Zip.Text.isEmpty() ||
                               !f.State.Text.isEmpty() || !f.Country.Text.isEmpty();
    SetEditorTabIcon(pages_, tsAddress_, addressFilled ? QStringLiteral("book_addresses") : QStringLiteral("empty"));
    pages_->setTabVisible(pages_->indexOf(tsContact_), f.ContactPage);
    SetAddressField(phone_, f.Phone);
    SetAddressField(fax_, f.Fax);
    SetAddressField(email_, f.Email);
    SetAddressField(web_, f.Web);
    const bool contactFilled = !f.Phone.Text.isEmpty() || !f.Fax.Text.isEmpty() || !f.Email.Text.isEmpty() || !f.Web.Text.isEmpty();
    SetEditorTabIcon(pages_, tsContact_, contactFilled ? QStringLiteral("book_addresses") : QStringLiteral("empty"));
    pages_->setTabVisible(pages_->indexOf(tsNotes_), f.NotesPage);
    // Without the mute, clearing and refilling the list would run FactNoteListClick, which
    // rewrites the note index and text in shown_.
    filling_ = true;
    notes_->clear();
    notes_->addItems(f.Notes);
    filling_ = false;
    // One note needs no list: it is shown in the memo alone. From two notes on, the list and its
    // buttons appear.
    const bool several = f.Notes.size() >= 2;
    for (QWidget* w : {static_cast<QWidget*>(notes_), static_cast<QWidget*>(noteUp_), static_cast<QWidget*>(noteDown_),
                       static_cast<QWidget*>(noteDel_)})
        w->setVisible(several);
    note_->setPlainText(f.Note.Text);
    note_->document()->setModified(false);
    if (!f.Notes.isEmpty()) {
        // Only the highlight is set here; the memo already has its text from f.Note.
        filling_ = true;
        notes_->setCurrentRow(0);
        filling_ = false;
    }
    // value(0) gives an empty text for an empty list, so no notes and an empty first note both get
    // the empty icon.
    SetEditorTabIcon(pages_, tsNotes_, f.Notes.value(0).isEmpty() ? QStringLiteral("empty") : QStringLiteral("page_white_text"));
    unknown_->setVisible(f.BoxVisible);
    unknown_->setEnabled(f.BoxEnabled);
    unknown_->setChecked(f.BoxChecked);
    // The user's page is kept from fact to fact. If this fact has no such page, for example no
    // contact page while that one was open, the first visible page is chosen.
    if (!active || !pages_->isTabVisible(pages_->indexOf(active))) {
        for (int i = 0; i < pages_->count(); ++i)
            if (pages_->isTabVisible(i)) {
                pages_->setCurrentIndex(i);
                break;
            }
    }
    del_->setVisible(fact != nullptr);
    gotoPerson_->setVisible(fact != nullptr);
    UpdateLinks();
    setUpdatesEnabled(true);
}

void TAdressenForm::UpdateLinks()
{
    mailLink_->setVisible(!email_->text().isEmpty());
    webLink_->setVisible(!web_->text().isEmpty());
}

void TAdressenForm::FaktChange()
{
    if (!unknown_->isVisible() && !isVisible())
        return;
    // Works on a copy, so shown_ keeps the state as read and IsModified can still notice that the
    // box has changed.
    TAddressFields f = shown_;
    f.Date.Text = date_->text();
    f.Place.Text = place_->text();
    UpdateUnknownBox(f, CurrentFact);
    unknown_->setEnabled(f.BoxEnabled);
    unknown_->setChecked(f.BoxChecked);
}

void TAdressenForm::FactNoteListClick()
{
    if (filling_)
        return;
    // The memo's text goes into the note it belongs to before another is shown.
    if (shown_.NoteIndex >= 0 && note_->document()->isModified() && CurrentFact) {
        // Only the note: the other fields are stored with the fact.
        TAddressFields noteOnly;
        // The remaining fields stay at their defaults in this set. The sort column is given as -1
        // because the result is not used and the table is not sorted here.
        noteOnly.NotesPage = true;
        noteOnly.Notes = shown_.Notes;
        noteOnly.NoteIndex = shown_.NoteIndex;
        noteOnly.Note = {note_->toPlainText(), true};
        StoreAddressFields(CurrentFact, noteOnly, -1);
        shown_.Notes = noteOnly.Notes;
        // shown_.NoteIndex is still the old note, although the list already stands on the new one.
        // Going from note 0 to note 1, the memo text is stored in note 0 and the list entry 0 is
        // updated; only then does the index become 1 and the memo show note 1.
        if (QListWidgetItem* item = notes_->item(shown_.NoteIndex))
            item->setText(noteOnly.Note.Text);
    }
    const int k = notes_->currentRow();
    shown_.NoteIndex = k;
    // With no row selected k is -1, and value then gives an empty text.
    shown_.Note.Set(shown_.Notes.value(k));
    note_->setPlainText(shown_.Note.Text);
    note_->document()->setModified(false);
    const int n = notes_->count();
    noteUp_->setEnabled(false);
    noteDown_->setEnabled(false);
    noteDel_->setEnabled(false);
    noteUp_->setVisible(n >= 2);
    noteDown_->setVisible(n >= 2);
    noteDel_->setVisible(notes_->isVisible() && n > 0);
}

// Starts from shown_ so that values without an editable widget, such as the note list, the note
// index and the page flags, are carried along unchanged.
TAddressFields TAdressenForm::ReadFields() const
{
    TAddressFields f = shown_;
    f.Date = AddressFieldOf(date_);
    f.Place = AddressFieldOf(place_);
    f.Address = {street_->toPlainText(), street_->document()->isModified()};
    f.City = AddressFieldOf(city_);
    f.Zip = AddressFieldOf(zip_);
    f.State = AddressFieldOf(state_);
    f.Country = AddressFieldOf(country_);
    f.Phone = AddressFieldOf(phone_);
    f.Fax = AddressFieldOf(fax_);
    f.Email = AddressFieldOf(email_);
    f.Web = AddressFieldOf(web_);
    f.Note = {note_->toPlainText(), note_->document()->isModified()};
    f.BoxChecked = unknown_->isChecked();
    return f;
}

bool TAdressenForm::IsModified() const
{
    if (!CurrentFact)
        return false;
    const TAddressFields f = ReadFields();
    // A check box has no modified flag, so its state is compared with the one last read or stored,
    // and only when the box is shown for this fact.
    return f.AnyModified(f.BoxVisible && f.BoxChecked != shown_.BoxChecked);
}

// Writes the fields into CurrentFact and returns true when the table should be sorted again;
// sorting is left to the caller. Without a current fact it does nothing and returns false.
bool TAdressenForm::StoreFact()
{
    if (!CurrentFact)
        return false;
    TAddressFields f = ReadFields();
    const bool resort = StoreAddressFields(CurrentFact, f, sortColumn_);
    // What was stored becomes the new baseline. Together with the flags cleared below, this makes
    // IsModified false until the user edits again.
    shown_ = f;
    // The fields now show what is stored.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{date_, place_, city_, zip_, state_, country_, phone_, fax_, email_, web_})
        e->setModified(false);
    // Written back from f, so the field shows the place as it stands in the fields after storing.
    place_->setText(f.Place.Text);
    street_->document()->setModified(false);
    note_->document()->setModified(false);
    // The row is looked up by its fact rather than taken from currentItem, because on a row change
    // the table already stands on the new row while the old fact is being stored.
    for (int i = 0; i < table_->topLevelItemCount(); ++i)
        if (AddressItem(table_->topLevelItem(i))->Row.Fact == CurrentFact)
            RefreshRow(table_->topLevelItem(i));
    return resort;
}

// ---- commands -----------------------------------------------------------------------------------

void TAdressenForm::UebernahmeClick()
{
    if (StoreFact())
        Sort();
    // Reads the fact again, so that tab icons, visible pages and the box match what has been
    // stored. The window stays open.
    ShowFact(CurrentFact);
    table_->viewport()->update();
}

// OK and Abbrechen both end here. OK stores without asking; any other way out asks only if
// something was edited. Yes stores, No closes without storing, and Cancel keeps the window open.
void TAdressenForm::done(int result)
{
    if (result == QDialog::Accepted && !PersonToOpen) {
        StoreFact();
    } else if (result != QDialog::Accepted && IsModified()) {
        // Typed edits are stored or dropped only by the user's word.
        UiMessage m;
        m.key = QStringLiteral("AddressStoreChanges");
        m.text = TranslateKey(m.key);
        m.flags = MB_YESNOCANCEL | MB_ICONQUESTION;
        const int answer = Ui().ShowMessage(m);
        if (answer == IDCANCEL) {
            // The window stays open, so a list requested by PrintThisListClick must not remain
            // pending and take effect at a later, unrelated close.
            ListWanted = false;
            return;
        }
        if (answer == IDYES)
            StoreFact();
    }
    QDialog::done(result);
}

void TAdressenForm::GotoPersonClick()
{
    if (!CurrentFact)
        return;
    StoreFact();
    PersonToOpen = AddressPersonToOpen(CurrentFact);
    // Calls the base class directly and so passes over this window's own done: the fact is already
    // stored and no question is due.
    QDialog::done(QDialog::Accepted);
}

void TAdressenForm::PrintThisListClick()
{
    // Set before reject, since done may clear it again when the user cancels. The dialog result is
    // Rejected here, so a caller has to look at ListWanted to tell this from a plain cancel.
    ListWanted = true;
    reject();
}

void TAdressenForm::MailLinkClick()
{
    // The button is visible for any text, blanks included, so the trimmed text is tested before it
    // is used.
    if (!email_->text().trimmed().isEmpty())
        OpenAddress(QStringLiteral("mailto:") + email_->text().trimmed());
}

void TAdressenForm::WebLinkClick()
{
    if (!web_->text().trimmed().isEmpty())
        OpenAddress(web_->text().trimmed());
}

void TAdressenForm::AddressAddClick()
{
    // The pages are about to show the new address, so the edits of the present one are stored
    // first, even if the user then gives up the choice.
    StoreFact();
    TPerson* person = ChoosePerson(TranslateKey(QStringLiteral("ChoosePerson")));
    if (!person)
        return;
    // Null means an address of the person alone; otherwise the fact is added for that family. With
    // one family it is taken directly. With several, the chosen partner's index selects it: a
    // partner at index 1 leads to GetFamily(1). No partner chosen or none matching ends the
    // command with nothing added.
    TMyData* family = nullptr;
    if (person->FamilyCount() > 0) {
        const int answer = ShowMessageBox(TranslateKey(QStringLiteral("PartnerOrIndividualAddress")),
                                          MB_YESNOCANCEL | MB_ICONQUESTION, QStringLiteral("PartnerOrIndividualAddress"));
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            if (person->FamilyCount() == 1) {
                family = person->GetFamily(0);
            } else {
                TPerson* partner = ChoosePartner(person);
                const int index = partner ? person->IndexOfSpouse(partner) : -1;
                family = index >= 0 ? person->GetFamily(index) : nullptr;
            }
            if (!family)
                return;
        }
    }
    TMyData* fact = AddAddressFact(person, family);
    if (!fact)
        return;
    filling_ = true;
    QTreeWidgetItem* item = AddRow(MakeAddressRow(fact));
    filling_ = false;
    // Sorted before selecting, so that SelectRow scrolls to the row's final position.
    Sort();
    // With CurrentFact null, the row change caused by SelectRow stores nothing; the previous fact
    // was already stored at the start. The fact is then set and shown directly, which also covers
    // the case that the new row was current already and no signal came.
    CurrentFact = nullptr;
    SelectRow(item);
    CurrentFact = fact;
    ShowFact(fact);
    // Has to follow ShowFact, which decides on the visible tabs and may change the current page.
    pages_->setCurrentWidget(tsAddress_);
    UpdateCount();
}

void TAdressenForm::AddressDelClick()
{
    QTreeWidgetItem* item = table_->currentItem();
    if (!CurrentFact || !item)
        return;
    const QString address = AddressItem(item)->Row.Address;
    // The second button, No, is the default, so pressing Enter does not delete.
    if (ShowMessageBox(TranslateKeyText(QStringLiteral("DeleteThisAddress"), address), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                       QStringLiteral("DeleteThisAddress")) == IDYES) {
        const int row = table_->indexOfTopLevelItem(item);
        // The neighbour has to be found while the row still exists. Of five rows, deleting row 2
        // moves on to row 3, and deleting the last, row 4, goes back to row 3. For a single row
        // the index is -1 and next is null.
        QTreeWidgetItem* next = table_->topLevelItem(row + 1 < table_->topLevelItemCount() ? row + 1 : row - 1);
        TMyData* fact = CurrentFact;
        // Muted because deleting the row changes the current item, and CurrentRowChanged would
        // then store the fields into the fact that is about to be deleted.
        filling_ = true;
        delete item;
        table_->setCurrentItem(next);
        filling_ = false;
        // The row goes first and the fact after it, so no table row is left pointing at a deleted
        // fact. The saved pointer is used because CurrentFact moves on to the next row.
        DeleteAddressFact(fact);
        CurrentFact = next ? AddressItem(next)->Row.Fact : nullptr;
        ShowFact(CurrentFact);
        UpdateCount();
    }
    // Runs after a No as well, so the focus returns from the question to the open page.
    if (QWidget* page = pages_->currentWidget())
        FocusFirstEditControl(page);
}

// ---- window -------------------------------------------------------------------------------------

void TAdressenForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // Position and selected row are then left alone.
    if (event->spontaneous())
        return;
    SetOwnerDrawTabs(this);
    const QStringList headers = TranslateKey(QStringLiteral("AddressListHeaders")).split(u';');
    // The translated text must give exactly four headings, one for each column; otherwise the
    // labels from the constructor stay.
    if (headers.size() == 4)
        table_->setHeaderLabels(headers);
    // The width is limited to 800 only on the first show. Later shows keep the user's size and
    // merely centre the window again.
    if (!firstShown_) {
        firstShown_ = true;
        resize(qMin(width(), 800), height());
    }
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    AdjustLayout();
    // After a Fill no row is current, so the first is selected and the signal fills the pages. If
    // a row is current already, selecting it would send no signal; the handler is called directly,
    // with no previous row, so that it reloads the fact without storing.
    if (!table_->currentItem() && table_->topLevelItemCount() > 0)
        SelectRow(table_->topLevelItem(0));
    else if (QTreeWidgetItem* item = table_->currentItem())
        CurrentRowChanged(item, nullptr);
}

void TAdressenForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    AdjustLayout();
}

void TAdressenForm::AdjustLayout()
{
    // The address column takes what the other three leave. With widths 150, 80 and 120 and a
    // viewport of 780 it gets 780 - 4 - 350 = 426; at 300 the result would be negative, so the
    // minimum of 40 applies.
    const int others = table_->columnWidth(0) + table_->columnWidth(1) + table_->columnWidth(2);
    const int width = table_->viewport()->width() - 4 - others;
    table_->setColumnWidth(3, qMax(40, width));
}

}  // namespace wzk
