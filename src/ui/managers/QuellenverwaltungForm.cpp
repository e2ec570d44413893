/*
 * Manages the sources of the data in a modal window: a filterable list at the left, five tabs for
 * the chosen source at the right. A new current row runs ListCurrentChanged and ShowSource, which
 * stores the source being left before editor_ supplies the next one's fields. editor_.SourceState
 * steers this: below 0 nothing is open for storing, 0 is a new source, 1 one with a record. The
 * bulk commands and merging store pending edits first, then refill the list and choose a row
 * again. filling_ keeps the row handler quiet while code changes the list. Closing passes through
 * done(), which may refuse.
 */
#include "ui/managers/QuellenverwaltungForm.h"

#include "base/FileNames.h"
#include "core/Ages.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Media.h"
#include "core/MediaAttach.h"
#include "core/MediaLocations.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "core/RecordTexts.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"
#include "ui/editor/EditorIcons.h"
#include "ui/places/OrtsverwaltungForm.h"
#include "ui/places/PreviewForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/ManagerWindows.h"
#include "ui/widgets/WindowHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Both roles hold bare pointers as void*: TMyData in the source list, TPerson in the persons tree.
// They must be read back as the type that was stored.
constexpr int kSourceRole = Qt::UserRole + 11;
constexpr int kCitingPersonRole = Qt::UserRole + 12;

QLabel* SourceLabel(const char* name, const char* text, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setObjectName(QString::fromLatin1(name));
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// Takes null, so the result of currentItem() or of topLevelItem() with a row out of range can be
// passed straight in.
TMyData* SourceOfItem(const QTreeWidgetItem* item)
{
    return item ? static_cast<TMyData*>(item->data(0, kSourceRole).value<void*>()) : nullptr;
}


}  // namespace

std::function<bool(const QString&)> TQuellenverwaltungForm::OpenAddress = [](const QString& a) { return OpenUrlOrFile(a); };
std::function<bool(const QString&, const QStringList&)> TQuellenverwaltungForm::ConfirmList =
    [](const QString& caption, const QStringList& names) {
        return AskDeleteList(caption, names, &QuellenverwaltungForm());
    };
// Returns null when the user cancels. The id behind the title tells sources of the same title
// apart: "Kirchenbuch [S1]" and "Kirchenbuch [S7]" are two choices.
std::function<TMyData*(const QList<TMyData*>&)> TQuellenverwaltungForm::ChooseMergeTarget =
    [](const QList<TMyData*>& candidates) -> TMyData* {
    QStringList names;
    for (TMyData* s : candidates)
        names << GetSourceShortTitle(s) + QStringLiteral(" [") + s->GetXrefId() + u']';
    bool ok = false;
    const QString chosen = QInputDialog::getItem(&QuellenverwaltungForm(), TranslateKey(QStringLiteral("MergeSourceInto")),
                                                 TranslateKey(QStringLiteral("MergeSourceInto")), names, 0, false, &ok);
    // The dialog returns a text, not a position. names and candidates run in step, so the index of
    // the text is the index of the source.
    const int index = int(names.indexOf(chosen));
    return ok && index >= 0 ? candidates[index] : nullptr;
};

TQuellenverwaltungForm& QuellenverwaltungForm() { return MainWindowDialog<TQuellenverwaltungForm>(); }

TQuellenverwaltungForm::TQuellenverwaltungForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QuellenverwaltungForm"));
    setProperty("HelpContext", 4221);
    // The sources it names go with the data.
    ForgetPersonsWithData(this, [this] {
        ChosenPerson = nullptr;
        ChosenSource = LastSource = RequestedSource = nullptr;
        editor_.CurrentSource = nullptr;
        // Below 0, so neither ShowSource nor LeaveChangedSource tries to store fields whose record
        // is gone.
        editor_.SourceState = -1;
    });
    setWindowTitle(QStringLiteral("Quellenverwaltung"));
    setMinimumSize(600, 375);
    listPanel_ = BuildListPanel();

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("SourcePageControl"));
    tsSource_ = BuildSourceTab();
    pages_->addTab(tsSource_, QStringLiteral("Quelle"));
    tsCitation_ = new QWidget;
    tsCitation_->setObjectName(QStringLiteral("TSZitat"));
    citation_ = new QPlainTextEdit;
    citation_->setObjectName(QStringLiteral("SourceCitationMemo"));
    (new QVBoxLayout(tsCitation_))->addWidget(citation_);
    pages_->addTab(tsCitation_, QStringLiteral("Zitat"));
    tsNote_ = new QWidget;
    tsNote_->setObjectName(QStringLiteral("TSNotiz"));
    note_ = new QPlainTextEdit;
    note_->setObjectName(QStringLiteral("SourceNoteMemo"));
    (new QVBoxLayout(tsNote_))->addWidget(note_);
    pages_->addTab(tsNote_, QStringLiteral("Notiz"));
    tsMedia_ = BuildMediaTab();
    pages_->addTab(tsMedia_, QStringLiteral("Medien"));
    tsPersons_ = new QWidget;
    tsPersons_->setObjectName(QStringLiteral("TSPersonen"));
    persons_ = new QTreeWidget;
    persons_->setObjectName(QStringLiteral("PersonsTree"));
    persons_->setHeaderLabels({QStringLiteral("Personen")});
    persons_->setRootIsDecorated(false);
    PaintManagerRows(persons_, QColor(224, 255, 255));
    persons_->setSortingEnabled(true);
    persons_->sortByColumn(0, Qt::AscendingOrder);
    (new QVBoxLayout(tsPersons_))->addWidget(persons_);
    pages_->addTab(tsPersons_, QStringLiteral("Personen"));

    ok_ = new QPushButton(QStringLiteral("&OK"));
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Abbrechen"));
    cancel_->setObjectName(QStringLiteral("Abbruch"));
    apply_ = new QPushButton(QStringLiteral("Übernehmen"));
    apply_->setObjectName(QStringLiteral("Uebernahme"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {ok_, cancel_, apply_})
        buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addWidget(pages_, 1);
    right->addLayout(buttons);
    auto* l = new QHBoxLayout(this);
    l->addWidget(listPanel_);
    l->addLayout(right, 1);

    connect(filter_, &QLineEdit::textChanged, this, [this] { FilterEditChange(); });
    // This signal comes for mouse, keyboard and code alike; ListCurrentChanged therefore checks
    // filling_.
    connect(sources_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now) { ListCurrentChanged(now); });
    connect(persons_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { PersonChosen(item); });
    connect(add_, &QToolButton::clicked, this, &TQuellenverwaltungForm::SourceAddClick);
    connect(del_, &QToolButton::clicked, this, &TQuellenverwaltungForm::SourceDelClick);
    connect(unusedDel_, &QToolButton::clicked, this, &TQuellenverwaltungForm::SourceUnusedDelClick);
    connect(emptyTitleDel_, &QToolButton::clicked, this, &TQuellenverwaltungForm::SourceEmptyTitleDelClick);
    connect(citationDel_, &QToolButton::clicked, this, &TQuellenverwaltungForm::SourceCitationDelClick);
    connect(merge_, &QToolButton::clicked, this, &TQuellenverwaltungForm::SourceMergeClick);
    // accept and reject both end in the overridden done(), where the storing and the questions
    // are; neither button closes the window by itself.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &TQuellenverwaltungForm::UebernahmeClick);
    // Puts the caret into the text of the three pages that are for typing; the media and persons
    // pages leave the focus where it is.
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        QWidget* page = pages_->currentWidget();
        if (page == tsCitation_)
            citation_->setFocus();
        else if (page == tsNote_)
            note_->setFocus();
        else if (page == tsSource_)
            shortTitle_->setFocus();
    });
    resize(860, 560);
    ApplyFormFont(this);
    TranslateForm(this);
    CaretToEndOnEntry(this);
}

// Creates the widgets the constructor connects afterwards, so it has to run before the connect
// calls.
QWidget* TQuellenverwaltungForm::BuildListPanel()
{
    auto* group = new QGroupBox(QStringLiteral("Quellen"));
    group->setObjectName(QStringLiteral("SourcesGroupBox"));
    add_ = NewManagerTool("SourceAdd", "Quelle hinzufügen", "list-add", QStyle::SP_FileDialogNewFolder);
    del_ = NewManagerTool("SourceDel", "Quelle löschen", "list-remove", QStyle::SP_TrashIcon);
    unusedDel_ = NewManagerTool("SourceUnusedDel", "unbenutzte Quellen entfernen", "edit-clear-all", QStyle::SP_DialogDiscardButton);
    emptyTitleDel_ = NewManagerTool("SourceEmptyTitleDel", "Quellen mit leerem Titel löschen", "edit-delete", QStyle::SP_DialogResetButton);
    citationDel_ = NewManagerTool("SourceCitationDel", "alle Zitate löschen", "edit-clear", QStyle::SP_LineEditClearButton);
    merge_ = NewManagerTool("SourceMerge", "Quelle mit einer anderen zusammenführen", "merge", QStyle::SP_ArrowRight);
    filter_ = new QLineEdit;
    filter_->setObjectName(QStringLiteral("FilterEdit"));
    filter_->setClearButtonEnabled(true);
    filter_->setToolTip(QStringLiteral("Quellen filtern"));
    sources_ = new QTreeWidget;
    sources_->setObjectName(QStringLiteral("FilterTree"));
    sources_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Personen")});
    sources_->setRootIsDecorated(false);
    PaintManagerRows(sources_);
    // Lets the tree measure one row instead of each one, which counts in a long list.
    sources_->setUniformRowHeights(true);
    // The last column would otherwise take the free width; here the name takes it and the person
    // count keeps just the width of its content.
    sources_->header()->setStretchLastSection(false);
    sources_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    sources_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto* top = new QHBoxLayout;
    for (QToolButton* b : {add_, del_, unusedDel_, emptyTitleDel_, citationDel_, merge_})
        top->addWidget(b);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    countLabel_ = SourceLabel("Treffer", "Quellen:");
    count_ = SourceLabel("_SourcesCount", "0");
    bottom->addWidget(countLabel_);
    bottom->addWidget(count_);
    bottom->addStretch();
    auto* l = new QVBoxLayout(group);
    l->addLayout(top);
    l->addWidget(filter_);
    l->addWidget(sources_, 1);
    l->addLayout(bottom);
    group->setMinimumWidth(260);
    return group;
}

QWidget* TQuellenverwaltungForm::BuildSourceTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TSQuelle"));
    // The fields are created before the form rows, because each label takes its field as buddy.
    shortTitle_ = new QLineEdit;
    shortTitle_->setObjectName(QStringLiteral("QuelleTitelEdit"));
    longTitle_ = new QPlainTextEdit;
    longTitle_->setObjectName(QStringLiteral("QuelleTitelMemo"));
    longTitle_->setMaximumHeight(90);
    author_ = new QLineEdit;
    author_->setObjectName(QStringLiteral("QuelleAutorEdit"));
    publication_ = new QLineEdit;
    publication_->setObjectName(QStringLiteral("QuellePublikationEdit"));
    auto* info = SourceLabel("NameListInfo",
                             "Publikation: bei einem Buch Verlag, Ort und Jahr, bei einer Quelle im Internet die Webadresse.");
    info->setWordWrap(true);
    auto* f = new QFormLayout;
    f->addRow(SourceLabel("KurztitelLabel", "Kurztitel:", shortTitle_), shortTitle_);
    f->addRow(SourceLabel("LangtitelLabel", "Langtitel:", longTitle_), longTitle_);
    f->addRow(SourceLabel("AutorLabel", "Autor:", author_), author_);
    f->addRow(SourceLabel("PublikationLabel", "Publikation:", publication_), publication_);
    auto* l = new QVBoxLayout(page);
    l->addLayout(f);
    l->addWidget(info);
    l->addStretch();
    return page;
}

// The panel knows no source of its own. It asks for one through Owner and EnsureOwner and reports
// back through Attached and Changed, so the same panel serves whichever source is shown.
QWidget* TQuellenverwaltungForm::BuildMediaTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TSMedien"));
    media_ = new TMediaPanel({"SourcePicView", "SourcePicAdd", "Bild hinzufügen", "SourcePicDel", "Bild entfernen",
                              "SourcePicUp", "Bild vor", "SourcePicDown", "Bild zurück", "SourcePicsGroupBox",
                              "SourcePicTitleLabel", "_SourcePicTitle", "SourcePicOpenPic", "Bild öffnen",
                              "SourcePicOpenPath", "Verzeichnis öffnen"});
    auto* category = new QComboBox;
    category->setObjectName(QStringLiteral("SourcePicCategoryCB"));
    category->setToolTip(QStringLiteral("Inhalt kategorisieren"));
    category->addItems({QStringLiteral("Sonstiges"), QStringLiteral("Person"), QStringLiteral("Gruppe"),
                        QStringLiteral("Ort"), QStringLiteral("Unterschrift"), QStringLiteral("Grabstein"),
                        QStringLiteral("Dokument"), QStringLiteral("Familienbesitz"), QStringLiteral("ignorieren")});
    media_->SetCategoryBox(category);
    // May be null while a new source is being typed; EnsureOwner then makes a record.
    media_->Owner = [this] { return editor_.CurrentSource; };
    media_->EnsureOwner = [this] { return EnsureSource(); };
    media_->Preview = [this](const QString& path) {
        // Counted so that done() closes the preview window only if it was opened from here since
        // this window was shown.
        ++previewOpenCount_;
        PreviewForm().ShowPicture(this, path, frameGeometry());
    };
    // Looks OpenAddress up at the time of the call, so a function put in its place later is used
    // as well.
    media_->OpenAddress = [](const QString& address) { return OpenAddress(address); };
    media_->Attached = [this](TMyData* source, int index) { TitleFromMedium(source, index); };
    media_->Changed = [this](TMediaChange change) { MediaChanged(change); };
    (new QVBoxLayout(page))->addWidget(media_);
    return page;
}

// ---- opening and closing ------------------------------------------------------------------------

int TQuellenverwaltungForm::Open()
{
    // showEvent prepares the window and done() stores; both run inside this call.
    return exec();
}

// Sets up each opening from what the caller left in RequestedSource, StartTab and ListPrefilled.
// The choices of the last run are cleared first, then the list is filled, then a source is shown,
// since showing needs the rows.
void TQuellenverwaltungForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    SetOwnerDrawTabs(this);
    const QStringList headers = TranslateKey(QStringLiteral("SourceListHeaders")).split(u';');
    // The tree has two columns; a translation that does not split into exactly two parts is passed
    // over.
    if (headers.size() == 2)
        sources_->setHeaderLabels(headers);
    persons_->setHeaderLabels({TranslateKey(QStringLiteral("PlacePersonsHeader"))});
    previewOpenCount_ = 0;
    ChosenSource = nullptr;
    ChosenPerson = nullptr;
    editor_.CurrentSource = nullptr;
    editor_.SourceState = -1;
    // Filling walks over the data, so it is left out when the list is marked as filled already.
    if (!ListPrefilled)
        FillSourceList();
    // One source alone: a window as wide as its tabs, the list mode's width
    // kept for the next opening with the list.
    if (SingleSourceMode()) {
        // A negative value means that no width is kept. Two single-source openings in a row must
        // not replace a kept 860 by the narrow width of the first.
        if (savedWidth_ < 0)
            savedWidth_ = width();
        setFixedWidth(pages_->width() + 32);
    } else {
        // setFixedWidth has set both the minimum and the maximum; both must be lifted before the
        // old width can come back.
        setMaximumWidth(QWIDGETSIZE_MAX);
        setMinimumWidth(600);
        if (savedWidth_ > 0) {
            resize(savedWidth_, height());
            savedWidth_ = -1;
        }
    }
    listPanel_->setVisible(!SingleSourceMode());
    filling_ = true;
    // The changed text runs FilterEditChange, which brings back the rows hidden at the last
    // opening.
    filter_->clear();
    filling_ = false;
    // The requested source comes before the one used last; without either the first row is taken,
    // and with an empty list the empty form.
    TMyData* first = RequestedSource ? RequestedSource : LastSource;
    if (first) {
        if (ItemOf(first)) {
            SelectSource(first);
        } else {
            // The source has no row: the list is left without a current one, the fields are
            // emptied, and a new source is started below.
            filling_ = true;
            sources_->setCurrentItem(nullptr);
            filling_ = false;
            WriteFields({});
            editor_.CurrentSource = nullptr;
            editor_.SourceState = -1;
            StartNewSource = true;
        }
    } else if (sources_->topLevelItemCount() > 0) {
        SelectSource(SourceOfItem(sources_->topLevelItem(0)));
    } else {
        ShowSource(nullptr);
    }
    // ShowSource(nullptr) sets this flag too, so an empty list also ends in a new source ready for
    // typing.
    if (StartNewSource)
        SourceAddClick();
    UpdateSourceButtons();
    // Held within the tabs there are: with five tabs, 9 opens the last and -1 the first.
    pages_->setCurrentIndex(qBound(0, StartTab, pages_->count() - 1));
    UpdateCount();
    // The two cleaning commands are offered only when Shift is held at opening.
    shiftAtOpen_ = QApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    emptyTitleDel_->setVisible(shiftAtOpen_);
    citationDel_->setVisible(shiftAtOpen_);
    // The list panel with the filter is hidden in this mode, so the focus goes to the title.
    if (SingleSourceMode())
        shortTitle_->setFocus();
    else
        filter_->setFocus();
}

// True means the window may close. Yes closes only if StoreSource succeeds, No drops the edits,
// Cancel stays. Without an open source or a change there is no question.
bool TQuellenverwaltungForm::LeaveChangedSource()
{
    // Only what the user changed is asked about.
    if (editor_.SourceState < 0 || !(editor_.UserChanged(ReadFields()) || media_->IsModified()))
        return true;
    UiMessage m;
    m.key = QStringLiteral("SourceStoreChanges");
    m.text = TranslateKey(m.key);
    m.flags = MB_YESNOCANCEL | MB_ICONQUESTION;
    const int answer = Ui().ShowMessage(m);
    if (answer == IDYES)
        return StoreSource() != nullptr;
    return answer == IDNO;
}

// Both ways of closing come here. Returning before QDialog::done keeps the window open, with the
// caller's requests still in place.
void TQuellenverwaltungForm::done(int result)
{
    if (result == QDialog::Accepted) {
        TMyData* stored = StoreSource();
        if (!stored)
            return;  // nothing to store, or refused: the window stays
        ChosenSource = stored;
        LastSource = stored;
    } else {
        if (!LeaveChangedSource())
            return;
        // "Übernehmen" in single-source mode told the caller that it stored.
        if (result != QDialog::Accepted && SingleSourceMode() && cancel_->property("stored").toBool())
            result = QDialog::Accepted;
        // Accepted can be reached on this path through the stored mark alone; the caller then gets
        // the source although the window was cancelled.
        if (result != QDialog::Accepted)
            ChosenSource = nullptr;
        else
            ChosenSource = editor_.CurrentSource;
    }
    // The current row decides what the next opening shows. The LastSource set above for OK remains
    // when no row is current.
    if (TMyData* focused = FocusedSource())
        LastSource = focused;
    // Requests hold for one opening. They go back to their defaults here, after the last point at
    // which closing can be refused.
    RequestedSource = nullptr;
    JumpToPerson = true;
    StartNewSource = false;
    ListPrefilled = false;
    StartTab = 0;
    cancel_->setProperty("stored", false);
    if (previewOpenCount_ > 0 && PreviewForm().isVisible())
        PreviewForm().close();
    QDialog::done(result);
}

void TQuellenverwaltungForm::keyPressEvent(QKeyEvent* event)
{
    // Compares the modifiers exactly, so Ctrl+Shift+A goes on to QDialog.
    if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(focusWidget())) {
            memo->selectAll();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// ---- the list -----------------------------------------------------------------------------------

int TQuellenverwaltungForm::SourceCount() const { return sources_->topLevelItemCount(); }

bool TQuellenverwaltungForm::IsSourceListEmpty() const { return sources_->topLevelItemCount() == 0; }

// Reads the person count from citations_, which must have been built before. The row and its
// items_ entry are made together, so ItemOf finds the row from then on.
QTreeWidgetItem* TQuellenverwaltungForm::AddListEntry(TMyData* source)
{
    auto* item = new TLocaleSortItem;
    item->setText(0, GetSourceShortTitle(source));
    const int persons = citations_.PersonCount(source->GetXrefId());
    // A source that no person cites gets an empty cell instead of 0.
    item->setText(1, persons > 0 ? FormatIntGrouped(persons) : QString());
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(0, kSourceRole, QVariant::fromValue(static_cast<void*>(source)));
    sources_->addTopLevelItem(item);
    items_.insert(source, item);
    return item;
}

// Gives null for a source without a row and for null itself; callers use this as the test for
// being listed.
QTreeWidgetItem* TQuellenverwaltungForm::ItemOf(const TMyData* source) const { return items_.value(source); }

TMyData* TQuellenverwaltungForm::FocusedSource() const { return SourceOfItem(sources_->currentItem()); }

// Rebuilds the list from the data and keeps the current row if its source is still there. The row
// is set while filling_ is on, so nothing is shown or stored by it; a caller that wants the source
// shown calls SelectSource afterwards.
void TQuellenverwaltungForm::FillSourceList()
{
    // Read before clear() deletes the rows. Afterwards it serves merely as a key into items_, so a
    // source that is no longer listed is not selected.
    TMyData* remembered = FocusedSource();
    if (!remembered)
        remembered = editor_.CurrentSource;
    // The earlier value is put back at the end, so a call made while filling_ is already on does
    // not switch it off.
    const bool was = filling_;
    filling_ = true;
    // One walk over the data gives every source's citing persons.
    citations_.Build();
    sources_->clear();
    items_.clear();
    for (TMyData* s : AllSources())
        AddListEntry(s);
    sources_->sortItems(0, Qt::AscendingOrder);
    if (QTreeWidgetItem* item = ItemOf(remembered))
        sources_->setCurrentItem(item);
    filling_ = was;
    // New rows start out visible, so the typed filter has to be applied again.
    FilterEditChange();
    UpdateSourceButtons();
}

// A source without a row is ignored.
void TQuellenverwaltungForm::SelectSource(TMyData* source)
{
    QTreeWidgetItem* item = ItemOf(source);
    if (!item)
        return;
    // Setting the row that is already current sends no signal. This happens after FillSourceList,
    // which restores the row silently, so the handler is called directly.
    if (sources_->currentItem() == item) {
        ListCurrentChanged(item);
        return;
    }
    sources_->setCurrentItem(item);
}

void TQuellenverwaltungForm::ListCurrentChanged(QTreeWidgetItem* now)
{
    if (filling_)
        return;
    if (TMyData* s = SourceOfItem(now)) {
        // A source already open in state 1 is left alone, so its typed text is not stored and
        // rewritten. After a bulk change the state is -1 and the same source is loaded again.
        if (s != editor_.CurrentSource || editor_.SourceState != 1)
            ShowSource(s);
    }
    UpdateSourceButtons();
}

// Matches a part of the short title without regard to case: "buch" finds "Kirchenbuch". Rows that
// do not match are hidden, not removed, so the count and the bulk commands still take them in.
void TQuellenverwaltungForm::FilterEditChange()
{
    const QString filter = filter_->text().toUpper();
    for (int i = 0; i < sources_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = sources_->topLevelItem(i);
        item->setHidden(!filter.isEmpty() && !item->text(0).toUpper().contains(filter));
    }
    if (QTreeWidgetItem* item = sources_->currentItem())
        sources_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void TQuellenverwaltungForm::UpdateSourceButtons()
{
    del_->setVisible(sources_->currentItem() != nullptr);
    unusedDel_->setVisible(sources_->topLevelItemCount() > 0);
    // Merging needs a second source to merge into.
    merge_->setVisible(sources_->currentItem() != nullptr && sources_->topLevelItemCount() > 1);
}

void TQuellenverwaltungForm::UpdateCount()
{
    const bool list = !SingleSourceMode();
    countLabel_->setVisible(list);
    count_->setVisible(list);
    // Counts the filtered-out rows too.
    count_->setText(FormatIntGrouped(sources_->topLevelItemCount()));
}

// ---- showing and storing ------------------------------------------------------------------------

TSourceFields TQuellenverwaltungForm::ReadFields() const
{
    // Each text goes with Qt's own modified mark, which typing sets: in the line edit itself, for
    // the memos in their document. WriteFields puts both back.
    TSourceFields f;
    f.ShortTitle = {shortTitle_->text(), shortTitle_->isModified()};
    f.LongTitle = {longTitle_->toPlainText(), longTitle_->document()->isModified()};
    f.Author = {author_->text(), author_->isModified()};
    f.Publication = {publication_->text(), publication_->isModified()};
    f.Citation = {citation_->toPlainText(), citation_->document()->isModified()};
    f.Note = {note_->toPlainText(), note_->document()->isModified()};
    return f;
}

void TQuellenverwaltungForm::WriteFields(const TSourceFields& f)
{
    auto line = [](QLineEdit* e, const TFieldText& t) {
        // setText and setPlainText clear the modified mark, so the mark is set after the text; the
        // other way round it would be lost.
        e->setText(t.Text);
        e->setModified(t.Modified);
    };
    auto memo = [](QPlainTextEdit* e, const TFieldText& t) {
        e->setPlainText(t.Text);
        e->document()->setModified(t.Modified);
    };
    line(shortTitle_, f.ShortTitle);
    memo(longTitle_, f.LongTitle);
    line(author_, f.Author);
    line(publication_, f.Publication);
    memo(citation_, f.Citation);
    memo(note_, f.Note);
}

bool TQuellenverwaltungForm::IsModified() const
{
    return ReadFields().AnyModified() || media_->IsModified();
}

// Null shows an empty form and notes that a new source is wanted.
void TQuellenverwaltungForm::ShowSource(TMyData* source)
{
    // Must come first: StoreSource reads the widgets, which still hold the source being left.
    if (editor_.SourceState >= 0)
        StoreSource();
    StartNewSource = source == nullptr;
    WriteFields(editor_.Show(source));
    media_->Fill();
    // Reads editor_.CurrentSource, and the icons read the filled widgets, so both follow the call
    // to Show.
    FillPersons();
    UpdateTabIcons();
}

void TQuellenverwaltungForm::FillPersons()
{
    persons_->clear();
    TMyData* s = editor_.CurrentSource;
    if (!s)
        return;
    for (TPerson* p : citations_.Persons(s->GetXrefId())) {
        // citations_ stands as it was at its last Build; a person gone from the data since then is
        // passed over before being used.
        if (!IsPersonInData(p))
            continue;
        QString text = GetPersonListName(p);
        // Keeps a person without a name visible and clickable.
        if (text.isEmpty())
            text = QStringLiteral("...");
        const QString span = GetLifeSpanTextOpt(p, false, true);
        if (!span.isEmpty())
            text += QStringLiteral(" [") + span + u']';
        auto* item = new TLocaleSortItem(persons_, {text});
        item->setData(0, kCitingPersonRole, QVariant::fromValue(static_cast<void*>(p)));
        item->setToolTip(0, JoinNonEmpty(GetPersonDisplayNameOpt(p, false), GetLifeSpanText(p), QStringLiteral("\n")));
    }
    persons_->sortItems(0, Qt::AscendingOrder);
}

// Judges by what the widgets hold at the moment, so it is called again after showing, storing and
// media changes.
void TQuellenverwaltungForm::UpdateTabIcons()
{
    SetEditorTabIcon(pages_, tsSource_,
                     !shortTitle_->text().isEmpty() || !author_->text().isEmpty() || !publication_->text().isEmpty()
                         ? QStringLiteral("book") : QStringLiteral("empty"));
    SetEditorTabIcon(pages_, tsCitation_, citation_->toPlainText().isEmpty() ? QStringLiteral("empty") : QStringLiteral("comment"));
    SetEditorTabIcon(pages_, tsNote_, note_->toPlainText().isEmpty() ? QStringLiteral("empty") : QStringLiteral("page_white_text"));
    SetEditorTabIcon(pages_, tsMedia_, media_->List()->count() > 0 ? QStringLiteral("picture-zq") : QStringLiteral("empty"));
    SetEditorTabIcon(pages_, tsPersons_, persons_->topLevelItemCount() > 0 ? QStringLiteral("user") : QStringLiteral("empty"));
}

// Stores fields and media of the open source. Null means that nothing was stored or that the title
// is missing; callers that are about to leave or delete something stop on it.
TMyData* TQuellenverwaltungForm::StoreSource()
{
    media_->StoreEdits();
    TSourceFields f = ReadFields();
    TSourceEditor::Outcome outcome = TSourceEditor::Outcome::Nothing;
    bool titles = false;
    // Read before Store, which may move the state on.
    const bool wasNew = editor_.SourceState == 0;
    TMyData* s = editor_.Store(f, &outcome, &titles);
    if (outcome == TSourceEditor::Outcome::MissingTitle) {
        // A new source has no record yet, so its id is empty.
        const QString id = editor_.CurrentSource ? editor_.CurrentSource->GetXrefId() : QString();
        ShowMessageBox(TranslateKey(QStringLiteral("MissingSourceTitle")) + QStringLiteral(" [") + id + u']',
                       MB_OK | MB_ICONWARNING, QStringLiteral("MissingSourceTitle"));
        // Brings the user to the field that has to be filled in, whichever tab was open.
        pages_->setCurrentWidget(tsSource_);
        shortTitle_->setFocus();
        return nullptr;
    }
    if (outcome == TSourceEditor::Outcome::Stored) {
        // The fields show what was stored; they keep their marks, so a
        // second store writes the same again.
        shortTitle_->setText(f.ShortTitle.Text);
        longTitle_->setPlainText(f.LongTitle.Text);
        longTitle_->document()->setModified(f.LongTitle.Modified);
        // Other fields do not appear in the list, so the refill with its walk over the data is
        // kept for changed titles and new sources.
        if (titles || wasNew) {
            FillSourceList();
            // A new source had no row before the refill; choosing it joins the list to what is on
            // display.
            if (wasNew && s)
                SelectSource(s);
            UpdateCount();
        }
        UpdateTabIcons();
    }
    return s;
}

void TQuellenverwaltungForm::UebernahmeClick()
{
    if (editor_.SourceState < 0)
        return;
    // The mark is kept as a property of the cancel button. done() reads it, so that a later cancel
    // in single-source mode still reports the source as accepted, and then clears it.
    if (StoreSource() && SingleSourceMode())
        cancel_->setProperty("stored", true);
}

void TQuellenverwaltungForm::SourceAddClick()
{
    // Typed edits are stored first; if that is refused, the command ends and the fields stay as
    // they are.
    if (editor_.SourceState >= 0 && IsModified() && !StoreSource())
        return;
    // Keeps ShowSource from storing the same source a second time.
    editor_.SourceState = -1;
    ShowSource(nullptr);
    editor_.StartNew();
    pages_->setCurrentWidget(tsSource_);
    filling_ = true;
    // The new source has no row until it is stored, so no other row may look chosen meanwhile.
    sources_->setCurrentItem(nullptr);
    sources_->clearSelection();
    filling_ = false;
    UpdateCount();
    UpdateSourceButtons();
    shortTitle_->setFocus();
}

void TQuellenverwaltungForm::PersonChosen(QTreeWidgetItem* item)
{
    // A caller that sets JumpToPerson to false makes clicks on persons do nothing.
    if (!JumpToPerson || !item)
        return;
    // Set before accept(), since closing ends exec() and the caller reads it then.
    ChosenPerson = static_cast<TPerson*>(item->data(0, kCitingPersonRole).value<void*>());
    accept();
    if (isVisible())
        ChosenPerson = nullptr;  // the source could not be stored: stay
}

// ---- deleting and cleaning ----------------------------------------------------------------------

void TQuellenverwaltungForm::SourceDelClick()
{
    TMyData* s = editor_.CurrentSource;
    if (!sources_->currentItem() || !s)
        return;
    QString name = shortTitle_->text();
    // Without a short title the question names the first line of the long one.
    if (name.isEmpty())
        name = longTitle_->toPlainText().section(u'\n', 0, 0);
    if (ShowMessageBox(TranslateKeyText(QStringLiteral("DeleteThisPerson"), name), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                       QStringLiteral("DeleteThisPerson")) != IDYES)
        return;
    const QString id = s->GetXrefId();
    // Persons and other records count together: 3 persons and 1 other record make 4 in the second
    // question.
    const int citing = citations_.PersonCount(id) + citations_.OtherRecordCount(id);
    if (citing > 0) {
        QWidget* before = pages_->currentWidget();
        // The citing persons are in view while the question is asked. After No this tab stays
        // open, after Yes the earlier one comes back.
        pages_->setCurrentWidget(tsPersons_);
        if (ShowMessageBox(TranslateKeyCount(QStringLiteral("SourceInUseDeleteAnyway"), citing),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QStringLiteral("SourceInUseDeleteAnyway")) != IDYES)
            return;
        pages_->setCurrentWidget(before);
    }
    // The entry after the deleted one is shown next.
    QTreeWidgetItem* item = ItemOf(s);
    // Worked out while the row still exists. Of five rows, deleting row 1 leads to row 2 and
    // deleting row 4 to row 3; for a single row the index is -1 and next is null.
    const int row = sources_->indexOfTopLevelItem(item);
    TMyData* next = SourceOfItem(sources_->topLevelItem(row + 1 < sources_->topLevelItemCount() ? row + 1 : row - 1));
    // Typed edits of this source are dropped: with the state at -1 nothing is written into the
    // record after it is deleted.
    editor_.CurrentSource = nullptr;
    editor_.SourceState = -1;
    if (LastSource == s)
        LastSource = nullptr;
    DeleteSourceWithCitations(s);
    filling_ = true;
    // FillSourceList keeps the source of the current row, which would be the deleted one.
    sources_->setCurrentItem(nullptr);
    filling_ = false;
    FillSourceList();
    if (IsSourceListEmpty()) {
        ShowSource(nullptr);
        // Set again after ShowSource, so that LeaveChangedSource, reached through reject(), asks
        // nothing and the window closes.
        editor_.SourceState = -1;
        reject();
        return;
    }
    SelectSource(next);
    UpdateCount();
}

// Takes the hidden rows too, so the bulk commands work on the whole list whatever the filter says.
// The copy stays complete while ForgetSource removes rows.
QList<TMyData*> TQuellenverwaltungForm::ListedSources() const
{
    QList<TMyData*> listed;
    for (int i = 0; i < sources_->topLevelItemCount(); ++i)
        listed.append(SourceOfItem(sources_->topLevelItem(i)));
    return listed;
}

// Takes a source out of the window before its record is deleted: the editor, the remembered
// source, the row and the map entry.
void TQuellenverwaltungForm::ForgetSource(const TMyData* source)
{
    if (editor_.CurrentSource == source)
        editor_.CurrentSource = nullptr;
    if (LastSource == source)
        LastSource = nullptr;
    // The row goes before the entry, because ItemOf finds it through items_. Deleting the item
    // also takes it out of the tree.
    delete ItemOf(source);
    items_.remove(source);
}

// True when the command may go on: nothing open, nothing changed, or the edits stored. Unlike
// LeaveChangedSource it does not ask.
bool TQuellenverwaltungForm::StorePendingEdits()
{
    return editor_.SourceState < 0 || !IsModified() || StoreSource() != nullptr;
}

// Brings the window back in line after records were deleted or changed behind its fields.
void TQuellenverwaltungForm::AfterBulkChange()
{
    // The fields may be out of date, so they must not be stored; the state of -1 also makes
    // ListCurrentChanged load the same source again.
    editor_.SourceState = -1;
    if (editor_.CurrentSource && !ItemOf(editor_.CurrentSource))
        editor_.CurrentSource = nullptr;
    FillSourceList();
    UpdateCount();
    TMyData* focused = FocusedSource();
    // The current row may have been among the deleted ones; the first row takes its place.
    if (!focused && sources_->topLevelItemCount() > 0)
        focused = SourceOfItem(sources_->topLevelItem(0));
    if (focused)
        SelectSource(focused);
    else
        ShowSource(nullptr);
    // In an empty list nothing is open for storing, whatever ShowSource left behind.
    if (!focused)
        editor_.SourceState = -1;
    UpdateSourceButtons();
}

void TQuellenverwaltungForm::SourceUnusedDelClick()
{
    if (!StorePendingEdits())
        return;
    // Counts citations anew, since the data may have changed after the list was filled and a
    // source cited since then must be kept.
    citations_.Build();
    const QList<TMyData*> listed = ListedSources();
    const QList<TMyData*> unused = UnusedSources(listed, citations_);
    if (unused.isEmpty()) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoDelEntries")), QStringLiteral("NoDelEntries"));
        return;
    }
    QStringList names;
    for (TMyData* s : unused)
        names << GetSourceShortTitle(s);
    // Sorts the names for the question alone; the deletion goes by unused.
    names.sort(Qt::CaseInsensitive);
    if (!ConfirmList(TranslateKey(QStringLiteral("RemoveUnusedSourcesTitle")), names))
        return;
    // Rows and pointers go first, so nothing here still refers to a record when it is deleted.
    for (TMyData* s : unused)
        ForgetSource(s);
    const int deleted = DeleteSources(unused);
    AfterBulkChange();
    ShowInfoMessage(TranslateKeyCount(QStringLiteral("XDeletedEntries"), deleted), QStringLiteral("XDeletedEntries"));
}

void TQuellenverwaltungForm::SourceEmptyTitleDelClick()
{
    if (ShowMessageBox(TranslateKey(QStringLiteral("RemoveEmptyTitleSources")), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                       QStringLiteral("RemoveEmptyTitleSources")) != IDYES)
        return;
    if (!StorePendingEdits())
        return;
    // Taken before the loop, because ForgetSource removes rows. The pointers still hold, since
    // records are deleted only after the loop.
    const QList<TMyData*> listed = ListedSources();
    for (TMyData* s : listed)
        if (s->GetValueByPath(u"TITL").isEmpty())
            ForgetSource(s);
    const int deleted = DeleteSourcesWithoutTitle(listed);
    AfterBulkChange();
    ShowInfoMessage(TranslateKeyCount(QStringLiteral("XDeletedEntries"), deleted), QStringLiteral("XDeletedEntries"));
}

void TQuellenverwaltungForm::SourceCitationDelClick()
{
    if (ShowMessageBox(TranslateKey(QStringLiteral("RemoveAllCitations")), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                       QStringLiteral("RemoveAllCitations")) != IDYES)
        return;
    if (!StorePendingEdits())
        return;
    const QList<TMyData*> listed = ListedSources();
    // Changes the records directly, past the open fields; AfterBulkChange then loads the shown
    // source again.
    EmptyCitationTexts(listed);
    citation_->clear();
    AfterBulkChange();
}

void TQuellenverwaltungForm::SourceMergeClick()
{
    // The source on display is the one given up; the one chosen in the dialog stays.
    TMyData* drop = editor_.CurrentSource;
    if (!drop || !sources_->currentItem() || !StorePendingEdits())
        return;
    QList<TMyData*> candidates;
    for (int i = 0; i < sources_->topLevelItemCount(); ++i)
        if (TMyData* s = SourceOfItem(sources_->topLevelItem(i)); s != drop)
            candidates.append(s);
    TMyData* keep = ChooseMergeTarget(candidates);
    if (!keep)
        return;
    if (ShowMessageBox(TranslateKeyText2(QStringLiteral("MergeSourceQuestion"), GetSourceShortTitle(drop), GetSourceShortTitle(keep)),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QStringLiteral("MergeSourceQuestion")) != IDYES)
        return;
    // Detaches the editor from the dropped source, so that selecting keep does not store fields
    // into it.
    editor_.CurrentSource = nullptr;
    editor_.SourceState = -1;
    // The next opening then starts on the source that took over.
    if (LastSource == drop)
        LastSource = keep;
    delete ItemOf(drop);
    items_.remove(drop);
    MergeSources(keep, drop);
    // Builds the citations again, so the counts in the list are those after the merge.
    FillSourceList();
    SelectSource(keep);
    UpdateCount();
}

// ---- media --------------------------------------------------------------------------------------

TMyData* TQuellenverwaltungForm::EnsureSource()
{
    if (editor_.CurrentSource)
        return editor_.CurrentSource;
    // Tells MediaChanged to bring the source into the list once its medium has been added.
    sourceMadeForMedia_ = true;
    TMyData* s = StoreSource();
    // With nothing to store there is still a medium that needs an owner, so a bare record is made;
    // TitleFromMedium can fill in its title afterwards.
    if (!s) {
        s = AllData->CreateRecord(QStringLiteral("SOUR"));
        editor_.CurrentSource = s;
        SetDataModified(true);
    }
    // From here on the source has a record and is stored as an existing one.
    editor_.SourceState = 1;
    return s;
}

void TQuellenverwaltungForm::TitleFromMedium(TMyData* source, int index)
{
    // A title the user has typed is kept.
    if (!shortTitle_->text().isEmpty())
        return;
    QString title = GetMediaTitleAt(source, index);
    // The name without its last extension: "taufe.1890.jpg" gives "taufe.1890".
    if (title.isEmpty())
        title = QFileInfo(GetMediaFileNameAt(source, index)).completeBaseName();
    shortTitle_->setText(title);
    // setText has just cleared the mark, and without it ReadFields would report the title as
    // unchanged.
    shortTitle_->setModified(true);
    // Written to the record at once instead of waiting for the next store.
    source->SetValueByPath(u"TITL", title);
}

void TQuellenverwaltungForm::MediaChanged(TMediaChange change)
{
    // A source made for its first medium joins the list.
    if (change == TMediaChange::Added && std::exchange(sourceMadeForMedia_, false)) {
        FillSourceList();
        SelectSource(editor_.CurrentSource);
        UpdateCount();
    }
    UpdateTabIcons();
}

// The media commands are passed on to the panel, which works on the source it gets from the
// callbacks set in BuildMediaTab.
void TQuellenverwaltungForm::SourcePicAddClick() { media_->AddClick(); }
void TQuellenverwaltungForm::SourcePicDelClick() { media_->DelClick(); }
void TQuellenverwaltungForm::SourcePicMove(int step) { media_->Move(step); }
void TQuellenverwaltungForm::SourcePicOpenPicClick() { media_->OpenClick(); }
void TQuellenverwaltungForm::SourcePicOpenPathClick() { media_->OpenPathClick(); }
void TQuellenverwaltungForm::AddMediaFilesToSource(const QStringList& paths) { media_->AddFiles(paths); }


}  // namespace wzk
