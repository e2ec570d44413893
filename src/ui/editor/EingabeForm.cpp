/*
 * Shows one person's record in a tabbed dialog and writes the input back. ShowPerson fills the
 * pages from the shared m_state, ShowFactDetails spreads the selected fact over its boxes, and
 * CollectFactInput with StoreFact carries the boxes back into the record. Storing happens before
 * the selection, page, input mode or window changes, and a refusal keeps the user where the input
 * was wrong. The flag m_filling marks changes made by the code itself, so that the tree and page
 * signals do not start a store. One form is kept and reused for all openings.
 */
#include "ui/editor/TreeColumnWidths.h"
#include "ui/editor/EingabeForm.h"
#include "ui/widgets/FairTabWidget.h"
#include "ui/editor/NoteListSheet.h"
#include "ui/editor/PersonMediaPage.h"
#include "ui/editor/TasksPage.h"
#include "ui/editor/FactInputBoxes.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/editor/FactSourceSheets.h"
#include "ui/editor/FactSelectForm.h"

#include "core/Ages.h"
#include "core/CoreGlobals.h"
#include "core/DatePlaceTexts.h"
#include "core/FactLabels.h"
#include "core/Family.h"
#include "core/ListItems.h"
#include "core/MyData.h"
#include "core/NaviCache.h"
#include "core/Names.h"
#include "core/FactEdits.h"
#include "core/PersonFactModel.h"
#include "core/RecordHelpers.h"
#include "core/TagInfo.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/TagInfo.h"
#include "dates/DateDisplay.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "ui/options/NewFactForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/TabsInSight.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"
#include "ui/widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace wzk {

namespace {

// The values are tab indexes in m_pages, so they must follow the order in which Build adds the
// pages. Ctrl+1 to Ctrl+9 count through the same order: Ctrl+2 gives index 1, which is pgFacts. A
// page inserted in the middle shifts the keys as well.
enum Page { pgBasics, pgFacts, pgParents, pgPartners, pgNotes, pgSources, pgMedia, pgTasks, pgLifeCourse };

QLineEdit* MakeEdit(const char* name, bool readOnly = false)
{
    auto* e = Named(new QLineEdit, name);
    e->setReadOnly(readOnly);
    return e;
}

}  // namespace

// Build has to come first, because the translation at the end works on the widgets it creates. The
// person is not set here but comes with ShowPerson, so a freshly constructed form has no person to
// store.
TEingabeForm::TEingabeForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EingabeForm"));
    setWindowTitle(QStringLiteral("Person"));
    setProperty("HelpContext", 320);
    // The title bar's help button (where the window manager offers one).
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    setSizeGripEnabled(true);
    Build();
    // Stores what is being edited, stopping at the first refusal. The fact is stored here only
    // while its page is in front, since leaving that page has already stored it through the
    // currentChanged slot.
    m_state.Stores.ActivePage = [this] {
        return (m_pages->currentIndex() != pgFacts || StoreFact()) && StoreSpouseFact() && StoreBasics();
    };
    InstallStoreHooks();
    InstallDropTargets();
    ApplyFormFont(this);
    Retranslate();
}

// Creates the widgets once, in an order that matters: pages in the order of their indexes, the
// detail tabs before their rows, and the extras for fact details and person commands last, when
// the widgets above exist. Captions are set in German and then pass through TranslateForm in
// Retranslate.
void TEingabeForm::Build()
{
    // Sizes are counted in font heights so that the window grows with the font: a height of 16
    // pixels gives a minimum of 640 by 464.
    const int unit = fontMetrics().height();
    setMinimumSize(unit * 40, unit * 29);

    auto* top = new QHBoxLayout;
    m_colorCoding = Named(new QLabel, "ColorCoding");
    m_colorCoding->setFixedWidth(10);
    m_fullname = Named(new TCutLabel, "_Fullname");
    QFont bold = m_fullname->font();
    bold.setBold(true);
    m_fullname->setFont(bold);
    m_hint = Named(new QLabel, "_Hint");
    m_hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(m_colorCoding);
    top->addWidget(m_fullname, 1);
    top->addWidget(m_hint);

    // Every page stays in sight on a narrow window: the captions give way
    // rather than hiding the last pages behind scroll arrows.
    m_pages = Named(new TFairTabWidget, "PageControlMain");

    // basics (simple mode; its editing belongs to the basics page)
    {
        BuildBasicsPage(AddNamedTab(m_pages, "TSBasics", QStringLiteral("Daten")));
    }
    // facts with their detail tabs
    {
        QWidget* p = AddNamedTab(m_pages, "TSDaten", QStringLiteral("Daten"));
        auto* l = new QVBoxLayout(p);
        auto* split = Named(new QSplitter(Qt::Vertical), "FactSplitter");
        // BuildFactList connects to m_pages, so the page control must already exist at this point.
        split->addWidget(BuildFactList());
        m_factTabs = Named(new QTabWidget, "FactsPageControl");

        m_factTab = AddNamedTab(m_factTabs, "FactTabSheet", QStringLiteral("Daten"));
        auto* ff = new QFormLayout(m_factTab);
        m_factLabel = Named(new QLabel, "_FaktLabel");
        QFont boldLabel = m_factLabel->font();
        boldLabel.setBold(true);
        m_factLabel->setFont(boldLabel);
        ff->addRow(m_factLabel);
        m_value = MakeEdit("_FaktValue");
        m_type = MakeEdit("_FaktType");
        m_date = MakeEdit("_FaktDate");
        m_place = MakeEdit("_FaktPlace");
        m_religion = MakeEdit("_FaktReli");
        m_cause = MakeEdit("_FaktCause");
        m_noKnownData = Named(new QCheckBox(QStringLiteral("Datum und Ort unbekannt")), "NoKnownData");
        ff->addRow(Named(new QLabel(QStringLiteral("Beschreibung")), "ValueLabel"), m_value);
        ff->addRow(Named(new QLabel(QStringLiteral("Art")), "TypeLabel"), m_type);
        ff->addRow(Named(new QLabel(QStringLiteral("Datum")), "DateLabel"), m_date);
        ff->addRow(Named(new QLabel(QStringLiteral("Ort")), "PlaceLabel"), m_place);
        AddPlaceManagerLink(m_place, QStringLiteral("OrtsOv"));
        ff->addRow(Named(new QLabel(QStringLiteral("Religion")), "ReliLabel"), m_religion);
        ff->addRow(Named(new QLabel(QStringLiteral("Ursache")), "CauseLabel"), m_cause);
        ff->addRow(m_noKnownData);
        m_stillborn = Named(new QCheckBox(QStringLiteral("totgeboren")), "cbStillborn");
        ff->addRow(m_stillborn);

        m_nameTab = AddNamedTab(m_factTabs, "NameTabSheet", QStringLiteral("Name"));
        auto* nf = new QFormLayout(m_nameTab);
        m_given = MakeEdit("EditVornamen");
        m_call = MakeEdit("EditRufname");
        m_surname = MakeEdit("EditGeburtsname");
        m_npfx = MakeEdit("EditNPFX");
        m_spfx = MakeEdit("EditSPFX");
        m_nick = MakeEdit("EditNICK");
        m_nsfx = MakeEdit("EditNSFX");
        m_marnm = MakeEdit("EditMARNM");
        m_nameType = Named(new QComboBox, "NameTypeComboBox");
        m_nameType->setEditable(true);
        // Only a change by the user counts as touched. Filling the box in ShowFactDetails also
        // emits this signal, and without the test on m_filling a merely displayed name would get
        // its type written on the next store.
        connect(m_nameType, &QComboBox::currentTextChanged, this, [this] { m_nameTypeTouched = !m_filling; });
        const struct {
            const char* label;
            const char* caption;
            QWidget* w;
        } rows[] = {{"VornamenLabel", "Vornamen:", m_given},   {"LabelRufname", "Rufname:", m_call},
                    {"LabelGN", "Geburtsname:", m_surname},   {"NPFXLabel", "Titel:", m_npfx},
                    {"SPFXLabel", "Namenszusatz:", m_spfx},    {"LabelNICK", "Spitzname:", m_nick},
                    {"NSFXLabel", "Suffix:", m_nsfx},          {"LabelMARNM", "Ehename:", m_marnm},
                    {"NameTypeLabel", "Namensart:", m_nameType}};
        // Each label takes its object name and caption from the table, and the table copies the
        // edit pointers, so the boxes must be created before it.
        for (const auto& r : rows)
            nf->addRow(Named(new QLabel(QString::fromUtf8(r.caption)), r.label), r.w);

        m_sexTab = AddNamedTab(m_factTabs, "SexTabSheet", QStringLiteral("Geschlecht"));
        auto* sl = new QVBoxLayout(m_sexTab);
        m_male = Named(new QRadioButton(QStringLiteral("männlich")), "MaleButton");
        m_female = Named(new QRadioButton(QStringLiteral("weiblich")), "FemaleButton");
        m_unknown = Named(new QRadioButton(QStringLiteral("unbekannt")), "UnknownButton");
        sl->addWidget(m_male);
        sl->addWidget(m_female);
        sl->addWidget(m_unknown);
        sl->addStretch();

        m_assoTab = AddNamedTab(m_factTabs, "AssoTabSheet", QStringLiteral("Person"));
        auto* af = new QFormLayout(m_assoTab);
        m_assoPerson = MakeEdit("FactAssoPersonEdit", true);
        m_assoRela = MakeEdit("FactAssoRelaEdit");
        af->addRow(Named(new QLabel(QStringLiteral("Person")), "AssoPersonLabel"), m_assoPerson);
        af->addRow(Named(new QLabel(QStringLiteral("Beziehung")), "AssoRelaLabel"), m_assoRela);
        BuildAssoChooser();

        m_notesTab = AddNamedTab(m_factTabs, "NotesTabSheet", QStringLiteral("Notizen"));
        m_factNotes = new TNoteListSheet(m_notesTab, QStringLiteral("Fact"));
        m_factNotes->SetAddAlwaysShown(true);
        // The sheet asks for the person each time through this function instead of keeping a
        // pointer, so it follows when ShowPerson moves to someone else.
        m_factNotes->Person = [this] { return m_state.CurrentPerson; };
        m_factNotes->Changed = [this] { UpdateFactTabIcons(m_state.SelectedFact); };
        m_factNote = m_factNotes->Memo;
        BuildMoreFactTabs();

        split->addWidget(m_factTabs);
        l->addWidget(split);
    }
    // the pages of relatives, texts, media, tasks and life course (read-only here)
    // One after the other: the order of the pages is their index.
    QWidget* parentsPage = AddNamedTab(m_pages, "TSEltern", QStringLiteral("Eltern/Geschwister"));
    QWidget* partnersPage = AddNamedTab(m_pages, "TSPartner", QStringLiteral("Partner/Kinder"));
    BuildRelativePages(parentsPage, partnersPage);
    {
        QWidget* p = AddNamedTab(m_pages, "TSAnmerkungen", QStringLiteral("Notizen"));
        m_noteMemo = Named(new QPlainTextEdit, "NoteMemo");
        QWidget* sources = AddNamedTab(m_pages, "TSQuellen", QStringLiteral("Quellen"));
        m_sourceMemo = Named(new QPlainTextEdit, "SourceMemo");
        BuildNotesSourcesPages(p, sources);
    }
    {
        QWidget* media = AddNamedTab(m_pages, "TSBilder", QStringLiteral("Medien"));
        QWidget* tasks = AddNamedTab(m_pages, "TSTasks", QStringLiteral("Aufgaben"));
        BuildMediaTasksPages(media, tasks);
        // The profile image belongs to the media page but is placed in the header row, so this can
        // only happen after BuildMediaTasksPages has set up m_mediaPage.
        top->addWidget(m_mediaPage->ProfileImage);
    }
    {
        QWidget* p = AddNamedTab(m_pages, "TSLebenslauf", QStringLiteral("Lebenslauf"));
        m_lifeCourse = Named(new QTreeWidget, "CVDataTree");
        m_lifeCourse->setHeaderLabels({QStringLiteral("Ereignis"), QStringLiteral("Datum"),
                                       QStringLiteral("Ort/Beschreibung")});
        // The table, and right of it the choice of events and the refresh.
        auto* row = new QHBoxLayout(p);
        row->addWidget(m_lifeCourse, 1);
        auto* panel = new QVBoxLayout;
        m_cvFilterButton = Named(new QToolButton, "CVFilterButton");
        m_cvFilterButton->setToolTip(QStringLiteral("Auswahl angezeigter Ereignisse"));
        m_cvFilterButton->setText(QStringLiteral("☰"));
        m_cvUpdate = Named(new QToolButton, "UpdateCV");
        m_cvUpdate->setToolTip(QStringLiteral("aktualisieren"));
        m_cvUpdate->setText(QStringLiteral("⟳"));
        panel->addWidget(m_cvFilterButton);
        panel->addWidget(m_cvUpdate);
        panel->addStretch();
        row->addLayout(panel);
    }
    // Leaving the facts page stores the fact shown; a refusal stays there.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        // Marks the switch back to the facts page as this slot's own doing, so the nested
        // currentChanged returns at once. StoreFact also turns to the facts page when it refuses;
        // that nested call arrives with pgFacts and stores nothing.
        static bool back = false;
        if (back || m_filling)
            return;
        if (index != pgFacts && !StoreFact()) {
            back = true;
            m_pages->setCurrentIndex(pgFacts);
            back = false;
        }
    });

    auto* bottom = new QHBoxLayout;
    const struct {
        const char* name;
        const char* hint;
    } buttons[] = {{"SBtnDelete", "Person löschen"},   {"SBtnOptions", "Optionen"},
                   {"SBtnTask", "Aufgabe erstellen"},  {"SBtnWatchlist", "Person zur Merkliste hinzufügen"},
                   {"SBtnClipboard", "Personendaten als Text in Zwischenablage kopieren"},
                   {"SBtnInet", "Internetsuche"},      {"SBtnZZZurueck", "zur ersten Person"},
                   {"SBtnZurueck", "eine Person zurück"}, {"SBtnPersonUndo", "letzte Personen"},
                   {"SBtnVor", "eine Person vor"},     {"SBtnVVVor", "zur letzten Person"}};
    for (const auto& b : buttons) {
        auto* tb = Named(new QToolButton, b.name);
        tb->setToolTip(QString::fromUtf8(b.hint));
        // The buttons start disabled, and only the tooltip and a short text are set in this loop.
        tb->setEnabled(false);  // the person commands come with their own work
        // Takes two letters after the prefix of four as the button's text: "SBtnDelete" shows
        // "De", "SBtnVVVor" shows "VV". A name without that four-letter prefix would give a wrong
        // text.
        tb->setText(QString::fromLatin1(b.name).mid(4, 2));
        bottom->addWidget(tb);
    }
    bottom->addStretch();
    m_statusChange = Named(new QLabel, "_StatusChange");
    m_statusMode = Named(new QLabel, "_StatusMode");
    bottom->addWidget(m_statusChange);
    bottom->addWidget(m_statusMode);
    auto* ok = Named(new QToolButton, "SBtnOK");
    ok->setText(QStringLiteral("Schließen"));
    ok->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Accept ends in done(), which stores the person and may refuse to close, so the button needs
    // no store of its own.
    connect(ok, &QToolButton::clicked, this, &QDialog::accept);
    bottom->addWidget(ok);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(BuildFrame(m_pages), 1);
    main->addLayout(bottom);
    BuildFactDetailExtras();
    BuildPersonCommands();
}

// ---- relatives pages ----------------------------------------------------------------------

void TEingabeForm::BuildRelativePages(QWidget* parentsPage, QWidget* partnersPage)
{
    // The relatives pages reach the form only through these functions. StoreFully and StoreTidy
    // differ in what they run first: StoreTidy goes through StorePerson without checks but with
    // tidying, which also refills the fact list and the partners page.
    m_relatives.StoreFully = [this] { return StorePersonFully(); };
    m_relatives.StoreTidy = [this] { return StorePerson(false, true); };
    m_relatives.Switch = [this](TPerson* person) { ShowPerson(person); };
    // A link changes the header and what the other relatives page shows.
    m_relatives.Changed = [this] {
        // Both pages are refilled, whichever of them made the link. The pointers are read through
        // this only when the function runs, so it may be set before the pages are created below.
        UpdateHeader();
        m_parentsPage->Fill();
        m_partnersPage->Fill();
        FillSpouseFactTree();
        FillRelativesTree();
    };
    m_parentsPage = new TParentsPage(m_relatives);
    m_partnersPage = new TPartnersPage(m_relatives);
    // Lets the store in m_state write the parent status shown on the parents page without knowing
    // that page.
    m_state.Stores.ParentStatus = [this] { m_parentsPage->StoreParentStatus(); };
    (new QVBoxLayout(parentsPage))->addWidget(m_parentsPage);
    // The partners and children above, the partnership's facts below.
    auto* split = Named(new QSplitter(Qt::Vertical), "LittleSpousesSplitter");
    split->addWidget(m_partnersPage);
    split->addWidget(BuildSpouseFacts());
    // Extra height goes to the partnership's facts below, while the partners above keep a stretch
    // of zero.
    split->setStretchFactor(1, 1);
    (new QVBoxLayout(partnersPage))->addWidget(split);
}

// Runs once from the constructor and again at each opening in Edit, so a language chosen in
// between takes effect. The object name of the life course must be put back before its header is
// translated and the page hints are taken last, from the translated captions.
void TEingabeForm::Retranslate()
{
    // A tree of items reads "name.i" as its items: the life course's column
    // captions are translated on their own.
    m_lifeCourse->setObjectName(QString());
    TranslateForm(this);
    m_lifeCourse->setObjectName(QStringLiteral("CVDataTree"));
    TranslateLifeCourseHeader();
    m_tasksPage->Retranslate();
    UpdatePageHints();
}

// Copies the captions as they stand now, so it has to run again after each translation. Hidden
// pages get their hint too and need nothing when they appear later.
void TEingabeForm::UpdatePageHints()
{
    // A caption cut short on a narrow window is read in full as the hint.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->setTabToolTip(i, m_pages->tabText(i));
}

// Change events can arrive while the form is still being built. The tests on m_relativesTree and
// m_statusMode stand for "Build has got this far" and keep the handler away from widgets that do
// not exist yet.
void TEingabeForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_relativesTree) {
        ApplySystemColours();
        return;
    }
    if (event->type() != QEvent::LanguageChange || !m_statusMode)
        return;
    ShowInputModeText(false);
    UpdatePageHints();
    // The texts made for the person (age, relatives' groups) in the new language.
    if (m_state.CurrentPerson) {
        UpdateHeader();
        FillRelativesTree();
    }
    // Longer texts of the new language widen the window rather than being cut.
    if (layout()) {
        // The layout has to be activated first so that its minimum size reflects the new texts.
        // The window's minimum only grows: 640 by 464 with a layout needing 700 by 400 becomes 700
        // by 464, and a shorter language later does not reduce it.
        layout()->activate();
        setMinimumSize(minimumSize().expandedTo(layout()->minimumSize()));
    }
    if (isVisible())
        ShowAllTabs(this, m_pages);
}

// Chooses the visible pages from the mode in m_state. Simple input has the basics page, complete
// input has facts, parents, partners and tasks, both have notes, sources and media, and read-only
// is left with the life course, which is not hidden in any mode. ShowPerson calls this with
// m_filling set, so the page changes made here do not store.
void TEingabeForm::ApplyInputMode()
{
    const int mode = m_state.InputMode;
    m_pages->setTabVisible(pgBasics, mode == imSimple);
    for (int p : {pgFacts, pgParents, pgPartners, pgTasks})
        m_pages->setTabVisible(p, mode == imComplete);
    for (int p : {pgNotes, pgSources, pgMedia})
        m_pages->setTabVisible(p, mode != imReadOnly);
    // The test comes after all visibilities are set. Each mode falls back to a page that it has
    // just made visible, so the current page is never a hidden one.
    if (!m_pages->isTabVisible(m_pages->currentIndex()))
        m_pages->setCurrentIndex(mode == imSimple ? pgBasics : mode == imComplete ? pgFacts : pgLifeCourse);
    // Outside complete input the fact list is out of use; emptying it leaves no rows pointing at
    // lines of the record that other code may change or delete.
    if (mode != imComplete)
        m_factModel->Clear();
    // The create-task button goes with the tasks page.
    findChild<QToolButton*>(QStringLiteral("SBtnTask"))->setVisible(m_pages->isTabVisible(pgTasks));
    ShowInputModeText(m_statusMode->underMouse());
}

// Fills the whole form for one person, or for none when person is null. It does not call
// StorePerson for the one shown before, so a caller with unsaved input has to store first, as
// ChangeInputMode does through m_state. The mode is set before the pages are filled, because it
// decides which of them are shown and how.
void TEingabeForm::ShowPerson(TPerson* person)
{
    m_filling = true;
    // The mode is read from the options at each showing, so a change made there takes effect with
    // the next person.
    m_state.InputMode = Options().InputMode;
    m_state.BeginShow(person);
    // Done once in the life of the form. Later openings keep the order still set in the tree, and
    // done() writes it to the options for the next program start.
    if (!m_factSortApplied) {
        // The order the user left the list in last time.
        m_factSortApplied = true;
        m_factTree->header()->setSortIndicator(
            Options().InputSortColumn, Options().InputSortDirection ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    ApplyInputMode();
    if (m_state.InputMode == imComplete)
        FillFactTree();
    FillReadOnlyPages();
    FillRelativesTree();
    UpdateHeader();
    UpdateColorCoding();
    // The header's picture leads to the media page where there is one.
    m_mediaPage->ProfileImage->setCursor(m_state.InputMode == imReadOnly ? Qt::ArrowCursor : Qt::PointingHandCursor);
    UpdatePageIcons();
    UpdatePersonCommands();
    // The flag is lowered before the details are shown, because ShowFactDetails raises it for
    // itself and always leaves it lowered.
    m_filling = false;
    ShowFactDetails(m_state.SelectedFact);
    if (m_pages->currentIndex() == pgMedia && isVisible())
        m_media->setFocus();
}

// Renews title, name, age and date of change from the record. It changes no boxes and can
// therefore be called in the middle of editing, as StoreFact does after a changed name or sex.
void TEingabeForm::UpdateHeader()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || p->IsBlank()) {
        setWindowTitle(TranslateKey(QStringLiteral("NewPerson")));
        m_fullname->clear();
        m_hint->clear();
        m_statusChange->clear();
        return;
    }
    // The place in the closed group walked, else in the name-ordered list:
    // one walk, as long as the list.
    int position = 0, count = 0;
    QString group;
    if (const TSelectionNode* node = PersonSelection) {
        // PersonSelection points at the place reached in the group, not at its start, so the walk
        // goes back to the first node before counting.
        const TSelectionNode* first = node;
        while (first->Prev)
            first = first->Prev;
        for (const TSelectionNode* n = first; n; n = n->Next) {
            ++count;
            // A person may stand in the group more than once. The first occurrence counts unless
            // the walk's own node is a later one: in A, B, A with the selection on the last node,
            // position becomes 1, then 3, and the title says 3 of 3. If the person is not in the
            // group, position stays 0.
            if (n->Person == p && (position == 0 || n == node))
                position = count;
        }
        group = QStringLiteral(" (") + TranslateKey(QStringLiteral("ClosedGroup")) + u')';
    } else {
        for (TPerson* q = FirstPerson(PersonListAnchor); q; q = q->GetNext()) {
            ++count;
            if (q == p)
                position = count;
        }
    }
    setWindowTitle(GetPersonListNameOpt(p, true) + u' ' + TranslateKeyInt2(QStringLiteral("XOfY"), position, count) +
                   group);
    // A record without a NAME line leaves the name empty, while the title is made separately by
    // GetPersonListNameOpt.
    const TMyData* name = p->Data->FindChild(u"NAME");
    m_fullname->setText(name ? GetNameText(name, false) : QString());
    m_hint->setText(GetAgeText(p));
    const QString change = p->GetChangeDateText();
    m_statusChange->setText(change.isEmpty() ? QString() : TranslateKey(QStringLiteral("LastChange")) + u' ' + change);
}

// Rebuilds the rows from the record and puts the selection back on m_state.SelectedFact. The boxes
// below are not refilled; a caller that changes the selected fact has to call ShowFactDetails as
// well.
void TEingabeForm::FillFactTree()
{
    // The former value is restored instead of false, because ShowPerson calls this in the middle
    // of its own filling and still needs the flag afterwards.
    const bool wasFilling = m_filling;
    m_filling = true;
    TPerson* p = m_state.CurrentPerson;
    m_factModel->Fill(p, p ? p->Data : nullptr);
    SelectFactRow(m_state.SelectedFact);
    m_filling = wasFilling;
    UpdateFactButtons();
}

// Sets up tabs, rows and boxes for one fact; with null the boxes are emptied. It ends with
// m_filling lowered whatever it was before, so callers finish their own filling first. It can also
// change the record, when a value has to be moved to where it can be seen.
void TEingabeForm::ShowFactDetails(TMyData* node)
{
    m_filling = true;
    const QString tag = node ? node->GetTag() : QString();
    // Remembered before any tab is hidden, since hiding the current tab makes the tab widget
    // choose another one.
    QWidget* activeTab = m_factTabs->currentWidget();
    // The kind's flags in the tag catalogue choose the tabs and fields.
    const TFactTabs tabs = FactTabsOf(node);
    // Further down node is used without a null test wherever sex or asso is set, so FactTabsOf may
    // report these tabs only for an existing line.
    const bool name = tabs.name, sex = tabs.sex, asso = tabs.person;
    m_factTabs->setTabVisible(m_factTabs->indexOf(m_factTab), tabs.data);
    m_factTabs->setTabVisible(m_factTabs->indexOf(m_nameTab), name);
    m_factTabs->setTabVisible(m_factTabs->indexOf(m_sexTab), sex);
    m_factTabs->setTabVisible(m_factTabs->indexOf(m_assoTab), asso);
    m_factTabs->setTabVisible(m_factTabs->indexOf(m_notesTab), tabs.notes);
    {
        auto* rows = static_cast<QFormLayout*>(m_factTab->layout());
        // A value the kind has no box for would be out of sight and out of
        // reach: it goes into the type (a fact with lines below it and no
        // type yet) or into a note of its own.
        if (node && tabs.data && !tabs.value) {
            // Runs before the boxes are filled, so a value moved to TYPE already appears in the
            // type box. The value "Y" stays in place because the check box for unknown date and
            // place reads it below. Once moved, the line's value is empty, and showing the fact
            // again moves nothing more. SetModified makes the change count as one to the person.
            const QString own = node->GetValue();
            if (!own.isEmpty() && own.compare(u"Y", Qt::CaseInsensitive) != 0) {
                if (node->GetValueByPath(u"TYPE").isEmpty() && node->ChildCount() > 0)
                    node->SetValueByPath(u"TYPE", own);
                else
                    node->AddChildByPath(u"NOTE", own);
                node->SetValue(QString());
                if (m_state.CurrentPerson)
                    m_state.CurrentPerson->SetModified(true);
            }
        }
        // A fact kind of the user's own has its TYPE as its name: no type box.
        const bool userKind = IsKnownUserFactKind(node);
        rows->setRowVisible(m_value, tabs.value);
        // A TYPE already in the record brings up the box even for a kind that normally has none,
        // so that existing text can be seen and edited.
        rows->setRowVisible(m_type, (tabs.type || (node && node->FindChild(u"TYPE"))) && !userKind);
        rows->setRowVisible(m_date, tabs.datePlace);
        rows->setRowVisible(m_place, tabs.datePlace);
        rows->setRowVisible(m_religion, tabs.religion);
        rows->setRowVisible(m_cause, tabs.cause);
        // The check box is offered only for a kind with date and place but no value box, as it is
        // the line's own value that holds "Y". Address lines, EVEN and RESI are left out.
        const bool unknownShown = node && !IsAddressLine(node) && tag != u"EVEN" && tag != u"RESI" && !tabs.value &&
                                  tabs.datePlace;
        rows->setRowVisible(m_noKnownData, unknownShown);
        rows->setRowVisible(m_stillborn, tag == u"DEAT" && tabs.datePlace);
        m_stillborn->setChecked(tag == u"DEAT" &&
                                ContainsExactTagValue(node, QStringLiteral("AGE"), QStringLiteral("STILLBORN")));
        // The kind above the boxes: an own kind by its label, any other by its tag.
        m_factLabel->setText(!tabs.data ? QString()
                             : tag.compare(u"EVEN", Qt::CaseInsensitive) == 0 ||
                                     tag.compare(u"FACT", Qt::CaseInsensitive) == 0
                                 ? GetFactLabel(node, false) + u':'
                                 : TranslateKey(tag) + u':');
    }
    auto value = [&](const char16_t* path) { return node ? node->GetValueByPath(QStringView(path)) : QString(); };
    // Names and sex have tabs of their own, so their line value is not repeated in the description
    // box.
    SetText(m_value, node && !name && !sex ? node->GetValue() : QString());
    SetText(m_type, value(u"TYPE"));
    SetText(m_date, value(u"DATE"));
    SetText(m_place, node ? GetPlaceText(node) : QString());
    SetText(m_religion, value(u"RELI"));
    SetText(m_cause, value(u"CAUS"));
    // Date and place unknown: only for a fact without date and place.
    m_noKnownData->setEnabled(m_date->text().isEmpty() && m_place->text().isEmpty());
    m_noKnownData->setChecked(m_noKnownData->isEnabled() && node &&
                              (node->GetValue().compare(u"Y", Qt::CaseInsensitive) == 0 || !LacksDateAndPlace(node)));
    SetText(m_surname, value(u"SURN"));
    SetText(m_given, value(u"GIVN"));
    SetText(m_npfx, value(u"NPFX"));
    SetText(m_spfx, value(u"SPFX"));
    SetText(m_nick, value(u"NICK"));
    SetText(m_nsfx, value(u"NSFX"));
    SetText(m_call, name ? GetCallName(node) : QString());
    SetText(m_marnm, name ? GetMarriedName(node) : QString());
    // The name type: shown when the name has one or the person has more
    // than one name.
    int typeEntry = 0;
    m_nameType->clear();
    m_nameType->addItems(NameTypeEntries(name ? value(u"TYPE") : QString(), typeEntry));
    m_nameType->setCurrentIndex(typeEntry);
    static_cast<QFormLayout*>(m_nameTab->layout())
        ->setRowVisible(m_nameType, name && (typeEntry > 0 || (m_state.CurrentPerson && m_state.CurrentPerson->CountTag(u"NAME") > 1)));
    // Filling the list above changed the current text; from here on only the user's changes count
    // as touched.
    m_nameTypeTouched = false;
    const int code = sex ? SexCodeFromGedcom(node->GetValue()) : 0;
    // A checked radio button in an exclusive group cannot simply be unchecked, so exclusiveness is
    // switched off for the moment. Without this the sex of the fact shown before would remain when
    // the new one has code 0.
    for (QRadioButton* b : {m_male, m_female, m_unknown})
        b->setAutoExclusive(false), b->setChecked(false), b->setAutoExclusive(true);
    if (code == 1)
        m_male->setChecked(true);
    else if (code == 2)
        m_female->setChecked(true);
    else if (code == 3)
        m_unknown->setChecked(true);
    SetText(m_assoPerson, asso ? FactValueText(node) : QString());
    SetText(m_assoRela, asso ? node->GetValueByPath(u"RELA") : QString());
    ShowMoreFactTabs(node, tabs);
    ShowFactDetailExtras(node, tabs);
    // The tab that was active stays when it is still there.
    const int active = m_factTabs->indexOf(activeTab);
    if (active >= 0 && m_factTabs->isTabVisible(active))
        m_factTabs->setCurrentIndex(active);
    else
        for (int i = 0; i < m_factTabs->count(); ++i)
            if (m_factTabs->isTabVisible(i)) {
                m_factTabs->setCurrentIndex(i);
                break;
            }
    m_filling = false;
}

// Gathers the boxes into a plain structure without changing record or form. The tab flags tell
// StoreFactInput which groups of fields belong to the fact, since hidden tabs still hold boxes.
TFactInput TEingabeForm::CollectFactInput() const
{
    TFactInput in;
    in.factsPage = m_pages->isTabVisible(pgFacts);
    auto tab = [&](QWidget* w) { return m_factTabs->isTabVisible(m_factTabs->indexOf(w)); };
    in.dataTab = tab(m_factTab);
    in.nameTab = tab(m_nameTab);
    TFactInputBoxes boxes;
    boxes.value = m_value;
    boxes.type = m_type;
    boxes.date = m_date;
    boxes.place = m_place;
    boxes.religion = m_religion;
    boxes.cause = m_cause;
    boxes.noKnownData = m_noKnownData;
    boxes.stillborn = m_stillborn;
    boxes.surname = m_surname;
    boxes.givenNames = m_given;
    boxes.callName = m_call;
    boxes.nickname = m_nick;
    boxes.prefix = m_npfx;
    boxes.suffix = m_nsfx;
    boxes.surnamePrefix = m_spfx;
    boxes.marriedName = m_marnm;
    GatherFactFields(in, boxes);
    // The type is written only once touched: an untouched box leaves the
    // record as it was.
    in.nameType = TEditField{m_nameType->currentText(), in.nameTab && m_nameTypeTouched, m_nameTypeTouched};
    in.sexTab = tab(m_sexTab);
    // Uses the same codes as ShowFactDetails: 1 male, 2 female, 3 unknown, and 0 when no button is
    // checked, so an unset sex remains distinct from an unknown one.
    in.sexCode = m_male->isChecked() ? 1 : m_female->isChecked() ? 2 : m_unknown->isChecked() ? 3 : 0;
    in.assoTab = tab(m_assoTab);
    in.relation = EditField(m_assoRela, in.assoTab);
    // The person box is read-only and shows a readable text, so the person's id is taken from the
    // fact's own value instead.
    in.relationPersonId = m_state.SelectedFact && in.assoTab ? m_state.SelectedFact->GetValue() : QString();
    in.notesTab = tab(m_notesTab);
    in.note = TEditField{m_factNote->toPlainText(), in.notesTab, m_factNotes->Touched()};
    in.noteLine = m_factNotes->ShownLine();
    CollectMoreFactInput(in);
    return in;
}

// Returns false only when the input was refused; having nothing to store counts as success, so
// callers can go on without testing for a person or fact. After a refusal the page, tab and box in
// question are brought to the front. After success SelectedFact may be null, because the store can
// delete an empty fact.
bool TEingabeForm::StoreFact()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || !m_state.SelectedFact || !m_pages->isTabVisible(pgFacts))
        return true;
    // The citation and the medium shown first: a store may delete an empty fact.
    m_details.sourceSheets->Store();
    // If factDeleted comes back, the pointer in SelectedFact must not be used again. Nothing
    // between here and the branch below reads it.
    const TFactStoreResult r = StoreFactInput(p, m_state.SelectedFact, CollectFactInput());
    if (!r.ok) {
        m_pages->setCurrentIndex(pgFacts);
        QWidget* focus = r.focus == TFactField::Type       ? static_cast<QWidget*>(m_type)
                         : r.focus == TFactField::Date     ? m_date
                         : r.focus == TFactField::Relation ? m_assoRela
                         : r.focus == TFactField::CallName ? m_call
                                                           : nullptr;
        if (focus) {
            // Relies on each of these boxes being a direct child of its tab sheet, so that its
            // parent is the page to turn to.
            m_factTabs->setCurrentWidget(focus->parentWidget());
            focus->setFocus();
        }
        return false;
    }
    if (r.factDeleted) {
        m_factModel->Clear();  // the line is gone: no row may point at it
        // Must be cleared before FillFactTree, which would otherwise look for the row of the
        // deleted line.
        m_state.SelectedFact = nullptr;
        FillFactTree();
    }
    // Reached only after an accepted store. A refusal returns earlier and leaves the marks of
    // changed boxes as they are, so the corrected input is still stored on the next try.
    for (QLineEdit* e : {m_value, m_type, m_date, m_place, m_religion, m_cause, m_surname, m_given, m_npfx, m_spfx,
                         m_call, m_nick, m_nsfx, m_marnm, m_assoRela})
        e->setModified(false);
    m_nameTypeTouched = false;
    m_factNotes->Stored();
    ClearMoreModified();
    if (r.nameChanged || r.sexChanged)
        UpdateHeader();
    // Without pictures of its own the person shows the silhouette of its sex.
    if (r.sexChanged && CountImageMedia(p->Data) == 0) {
        m_mediaPage->ReloadProfileImage();
        ForgetNaviPicture(p);
    }
    return true;
}

// Moves from one fact to another: store the old one, then show the new one. Selections made by the
// code return at once through m_filling, as does a selection of the fact already shown.
void TEingabeForm::FactTreeSelectionChanged()
{
    if (m_filling)
        return;
    // The line is fetched before the store, because StoreFact may rebuild the rows and the current
    // row would then belong to another line.
    TMyData* node = m_factModel->NodeAt(m_factTree->currentIndex().row());
    if (node == m_state.SelectedFact)
        return;
    if (!StoreFact()) {
        // Back to the fact that refused.
        m_filling = true;
        SelectFactRow(m_state.SelectedFact);
        m_filling = false;
        return;
    }
    // Read again after the store: it is null when an empty fact was deleted. Only birth and death
    // lead to a new age text in the header.
    const TMyData* left = m_state.SelectedFact;
    if (left && (left->GetTag() == u"BIRT" || left->GetTag() == u"DEAT"))
        m_hint->setText(GetAgeText(m_state.CurrentPerson));
    m_state.SelectedFact = node;
    // A changed date or kind moves the row to its place; the selection follows.
    m_filling = true;
    // The refresh can move the current row, and the flag keeps that from being taken for another
    // choice by the user.
    m_factModel->Refresh();
    m_filling = false;
    ShowFactDetails(node);
    UpdateFactButtons();
}

// Fills the pages other than the facts page. The linker gets its person and mode before the two
// relatives pages are filled, so they do not show links for the person seen before.
void TEingabeForm::FillReadOnlyPages()
{
    TPerson* p = m_state.CurrentPerson;
    m_mediaPage->Show();
    m_tasksPage->Show();
    FillLifeCourse();
    m_relatives.Linker.Current = p;
    m_relatives.Linker.CompleteInput = m_state.InputMode == imComplete;
    m_parentsPage->Fill();
    m_partnersPage->Fill();
    FillSpouseFactTree();
    ShowNoteTab();
    ShowSourceTab();
    ShowBasics();
}

// Passes the store to m_state and rebuilds the lists even after a refusal, since part of the input
// may have been stored and lines may be gone by then. The fact boxes are not refilled here.
bool TEingabeForm::StorePerson(bool withChecks, bool tidy)
{
    const bool stored = m_state.StorePerson(withChecks, tidy);
    // Tidying deletes empty lines: the list shows what is left.
    if (m_state.CurrentPerson && m_state.InputMode == imComplete)
        FillFactTree();
    else
        m_factModel->Clear();
    m_partnersPage->Fill();
    FillSpouseFactTree();
    return stored;
}

// Returns true when the form is in the wanted mode afterwards, false when m_state refused the
// change; then nothing on the form has been altered here. ShowPerson takes the mode from the
// options, so m_state.ChangeInputMode has to have put it there.
bool TEingabeForm::ChangeInputMode(int mode)
{
    if (mode == m_state.InputMode)
        return true;
    if (!m_state.ChangeInputMode(mode))
        return false;
    // The page is turned with the flag raised, as otherwise leaving the facts page would store
    // once more in the middle of the change.
    m_filling = true;
    m_pages->setCurrentIndex(mode == imSimple ? pgBasics : mode == imComplete ? pgFacts : pgLifeCourse);
    m_filling = false;
    ShowPerson(m_state.CurrentPerson);
    if (m_pages->currentIndex() == pgFacts)
        FocusFirstEditControl(m_factTabs);
    return true;
}

// Both accept and reject end here. Returning without calling QDialog::done is what keeps the
// window open.
void TEingabeForm::done(int result)
{
    // Every way out stores like a move; a refusal keeps the window open.
    if (m_state.CurrentPerson && !StorePerson(true, true))
        return;
    Options().InputSortColumn = m_factModel->SortColumn();
    Options().InputSortDirection = m_factModel->SortOrder() == Qt::AscendingOrder;
    // Order matters from here: the lists let go of the record's lines, then the global
    // CurrentPerson takes over the person last shown, and only then is the form's own pointer
    // cleared. The form outlives this call and must not hold on to a person.
    m_factModel->Clear();
    ForgetSpouseFacts();
    m_state.EndShow();
    CurrentPerson = m_state.CurrentPerson;
    m_state.CurrentPerson = nullptr;
    ClosePicturePreview();
    RememberPlacement();
    QDialog::done(result);
}

void TEingabeForm::keyPressEvent(QKeyEvent* event)
{
    // Handled here because QDialog would reject. With accept, Edit sees an accepted result and
    // keeps the person last shown as the current one.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    // Ctrl+I: the input-mode dialog.
    if (event->modifiers() & Qt::ControlModifier && event->key() == Qt::Key_I) {
        InputModeClick();
        return;
    }
    // Page keys move through the persons, with Shift letter by letter.
    if ((event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) &&
        !(event->modifiers() & Qt::ControlModifier)) {
        const bool up = event->key() == Qt::Key_PageUp;
        // At the end of the person list the key does nothing (and is used up).
        TPerson* p = m_state.CurrentPerson;
        // Looks at the neighbour in the person list, for the letter moves too. Returning without
        // passing the event on keeps the key from reaching QDialog.
        if (!p || !(up ? p->GetPrev() : p->GetNext()))
            return;
        if (event->modifiers() & Qt::ShiftModifier)
            MovePerson(up ? TMove::LetterBack : TMove::LetterForward);
        else
            MovePerson(up ? TMove::Previous : TMove::Next);
        return;
    }
    if (event->modifiers() & Qt::ControlModifier && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_9) {
        // Turns the digit into a tab index: Ctrl+9 gives 8, the life course. A digit whose page is
        // hidden in the current mode is used up without effect, such as Ctrl+1 in complete input.
        const int page = event->key() - Qt::Key_1;
        if (m_pages->isTabVisible(page))
            m_pages->setCurrentIndex(page);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Opens the shared form modally and returns once it has closed. Afterwards CurrentPerson is the
// person last shown if the form was accepted; otherwise it is chosen anew from the navigator or
// the start person.
void TEingabeForm::Edit(TPerson* person)
{
    TEingabeForm& form = EingabeForm();
    form.Retranslate();
    // Every opening starts without remembered fact kinds.
    form.m_state.RememberedFactTag.clear();
    form.m_state.RememberedSpouseFactTag.clear();
    form.m_state.Navigating = false;
    // The very first opening lets the user choose the input mode.
    TOptions& o = Options();
    // A negative answer keeps the mode as it was, but the question still counts as asked and does
    // not come again. Without an AskInputMode function the mark stays unset, so the question can
    // follow later.
    if (!o.InputmodeQuestion && AskInputMode) {
        const int mode = AskInputMode(o.InputMode, true);
        if (mode >= 0)
            o.InputMode = mode;
        o.InputmodeQuestion = true;
    }
    form.PreselectRecord = nullptr;
    form.ShowPerson(person);
    const int result = form.exec();
    // Closed through the title bar: the main window goes back to the
    // navigator's centre person, or to the start person when it shows none.
    if (result != QDialog::Accepted && PersonListAnchor) {
        TPerson* centre = NavigatorCentre ? NavigatorCentre() : nullptr;
        CurrentPerson = centre ? centre : FindStartPerson(PersonListAnchor);
        // Shown here only when the general refresh below is switched off, so the navigator is not
        // drawn twice. If it already has a centre person and the refresh is off, it is left alone.
        if (!centre && !form.RefreshNavigatorOnClose && ShowInNavigator)
            ShowInNavigator(CurrentPerson);
    }
    if (form.RefreshNavigatorOnClose && CurrentPerson && ShowInNavigator)
        ShowInNavigator(CurrentPerson);
    // Switching the refresh off holds for one opening only; the next one starts with it on again.
    form.RefreshNavigatorOnClose = true;
}

// ---- the fact list ----------------------------------------------------------------------------

QString ChooseFactKindFromList(QWidget* parent, bool family, const QString& caption, const TMyData* record)
{
    TFactSelectForm dialog(parent, family);
    dialog.Setup(record);
    // An empty caption leaves the title the dialog gave itself, as when a fact is added and not
    // replaced.
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    // Cancelling gives an empty key. The callers pass it on like a choice, and AddFactOfKind or
    // ReplaceFactKind then reports that nothing was done.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.SelectedTag;
}

// Builds the tree of facts with its buttons. It needs m_pages, which it connects to, but not yet
// the detail tabs, which Build creates right after it.
QWidget* TEingabeForm::BuildFactList()
{
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    m_factModel = new TPersonFactModel(this);
    m_factModel->SetRowColours(!IsHighContrast());
    // Captions and the widths further down are matched to the columns by position and have nine
    // entries each, so a new column needs an entry in both at the same place.
    const char* captions[] = {"Ereignis/Fakt", "Datum", "Ort/Beschreibung", "Alter", "Adr", "N", "Q", "M", "V"};
    for (int i = 0; i < fcCount; ++i)
        m_factModel->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(captions[i]));
    m_factTree = Named(new TFactTreeView, "IndiBasicDataTree");
    m_factTree->setModel(m_factModel);
    m_factTree->setRootIsDecorated(false);
    m_factTree->setUniformRowHeights(true);
    m_factTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_factTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_factTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_factTree->setSortingEnabled(true);
    // A selected row looks the same with or without the focus.
    QPalette palette = m_factTree->palette();
    // Qt draws a tree without focus in the inactive colours; copying the active ones over them
    // keeps the selected fact clearly visible while the user types in the boxes below.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    m_factTree->setPalette(palette);
    QHeaderView* header = m_factTree->header();
    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(true);
    const int widths[] = {150, 100, 200, 40, 28, 28, 28, 28, 28};
    for (int i = 0; i < fcCount; ++i)
        header->resizeSection(i, widths[i]);
    header->setMinimumSectionSize(16);
    header->setSectionResizeMode(fcDate, QHeaderView::Stretch);
    // The order by date is only the starting point, as the first ShowPerson replaces it with the
    // saved order. It is set before the connection below, so it does not yet resize columns.
    header->setSortIndicator(fcDate, Qt::AscendingOrder);
    // A picture column sorted by is wider by its glyph.
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this] { AutoSizeTreeColumns(m_factTree, FactListPictureColumns()); });
    // The selection model comes into being with setModel, so this connection must stay after it.
    // Setting another model later would lose the connection.
    connect(m_factTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { FactTreeSelectionChanged(); });
    // Back from another page (which stored the fact shown): rows as stored.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == pgFacts && !m_filling)
            m_factModel->Refresh();
    });
    l->addWidget(m_factTree, 1);

    auto* buttons = new QHBoxLayout;
    m_factAdd = Named(new QToolButton, "FactAdd");
    m_factAdd->setText(QStringLiteral("Hinzufügen..."));
    m_factDel = Named(new QToolButton, "FactDel");
    m_factDel->setText(QStringLiteral("Löschen"));
    connect(m_factAdd, &QToolButton::clicked, this, [this] { FactAddClick(); });
    connect(m_factDel, &QToolButton::clicked, this, [this] { FactDelClick(true); });
    m_factReplace = Named(new QToolButton, "FactReplace");
    m_factReplace->setText(QStringLiteral("Ersetzen..."));
    m_factReplace->setToolTip(QStringLiteral("ausgewähltes Ereignis/Fakt ersetzen"));
    connect(m_factReplace, &QToolButton::clicked, this, [this] { FactReplaceClick(); });
    buttons->addWidget(m_factAdd);
    buttons->addWidget(m_factDel);
    buttons->addWidget(m_factReplace);
    BuildGodparentAtButtons(buttons);
    buttons->addStretch();
    l->addLayout(buttons);
    // A replaceable function, so the choice of a kind need not come from the dialog. This one
    // ignores its argument, takes the record from m_state, and puts a title on the dialog only
    // while ReplaceFactByChoice is running.
    ChooseFactKind = [this](TPerson*) {
        return ChooseFactKindFromList(this, false,
                                      m_choosingReplacement ? TranslateKey(QStringLiteral("ReplaceFact")) : QString(),
                                      m_state.CurrentPerson ? m_state.CurrentPerson->Data : nullptr);
    };
    return box;
}

// Moves the current row, which runs FactTreeSelectionChanged. Callers therefore hold m_filling
// raised around it. A line without a row, or null, clears the current row.
void TEingabeForm::SelectFactRow(const TMyData* node)
{
    const QModelIndex at = m_factModel->IndexOf(node);
    if (at.isValid())
        m_factTree->setCurrentIndex(at);
    else
        m_factTree->selectionModel()->clearCurrentIndex();
}

void TEingabeForm::UpdateFactButtons()
{
    const bool editable = m_state.CurrentPerson && m_state.InputMode == imComplete;
    m_factAdd->setEnabled(editable);
    // Only a line that hangs below another can be taken out, hence the test for a parent.
    m_factDel->setEnabled(editable && m_state.SelectedFact && m_state.SelectedFact->GetParent());
    // Because the delete button's state comes first, IsEmptyEx is reached only with a selected
    // fact. An empty fact cannot be replaced.
    m_factReplace->setEnabled(m_factDel->isEnabled() && !IsEmptyEx(m_state.SelectedFact, false));
    UpdateGodparentAtButtons();
}

// Stores the fact shown, lets the user choose a kind, and adds and shows the new line. A refused
// store or a choice that yields no line leaves list and selection as they were after the store.
void TEingabeForm::FactAddClick()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || !StoreFact())
        return;
    const QString key = ChooseFactKind ? ChooseFactKind(p) : QString();
    TMyData* line = AddFactOfKind(p, key);
    if (!line)
        return;
    m_filling = true;
    m_factModel->AddRow(line);
    // SelectedFact is set before the row is selected, and the flag is up, so the tree does not try
    // to store the old fact a second time.
    m_state.SelectedFact = line;
    SelectFactRow(line);
    m_filling = false;
    ShowFactDetails(line);
    UpdateFactButtons();
    ShowFirstTabs();
    // An association chooses its person at once; none chosen, no line.
    if (line->GetTag() == u"ASSO") {
        FactAssoPersonEditClick();
        // Choosing the person can change the selection, so the line is read only while it is still
        // the selected one. Deleting with false asks no question, as the user has entered nothing
        // yet.
        if (m_state.SelectedFact == line && line->GetValue().isEmpty()) {
            FactDelClick(false);
            return;
        }
    }
    // A kind of its own with a type: the date is what comes next.
    QWidget* focus = line->GetTag() == u"EVEN" && !line->GetValueByPath(u"TYPE").isEmpty() ? m_date : nullptr;
    // Otherwise the first box on the current tab that can be typed in gets the focus. Read-only
    // boxes are passed over, such as the person of an association.
    if (!focus)
        for (QLineEdit* e : m_factTabs->currentWidget()->findChildren<QLineEdit*>())
            if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
                focus = e;
                break;
            }
    if (focus)
        focus->setFocus();
}

// Deletes the selected fact and moves on to a neighbour. The boxes are not stored first, since
// their content goes with the fact. With ask false the question is left out.
void TEingabeForm::FactDelClick(bool ask)
{
    TPerson* p = m_state.CurrentPerson;
    TMyData* fact = m_state.SelectedFact;
    if (!p || !fact || !fact->GetParent())
        return;
    // The row after the deleted one is shown next, else the one before.
    const int row = m_factModel->RowOf(fact);
    // The function handed over takes out the row and forgets the selection. The raised flag
    // matters here: the tree moves to another row, and without it the fact being deleted would be
    // stored.
    const TFactDeletion done = DeleteFact(p, fact, ask, [&] {
        m_filling = true;
        m_factModel->RemoveRow(fact);
        m_state.SelectedFact = nullptr;
        m_filling = false;
    });
    if (done != TFactDeletion::Deleted) {
        // Whatever the answer, the user goes on in the fact's boxes.
        FocusFirstEditControl(m_factTabs);
        return;
    }
    const int count = m_factModel->RowCount();
    // After the removal the following row has moved up to the same number. Of five rows, deleting
    // row 2 shows the new row 2; deleting row 4 leaves a count of 4, so row 3 is shown. An empty
    // list gives null and empty boxes.
    TMyData* next = count == 0 ? nullptr : m_factModel->NodeAt(row < count ? row : count - 1);
    m_filling = true;
    m_state.SelectedFact = next;
    SelectFactRow(next);
    m_filling = false;
    ShowFactDetails(next);
    UpdateFactButtons();
    FocusFirstEditControl(m_factTabs);
}

// ShowFactDetails keeps the tab that was active; a fact just added or given a new kind should
// start at the front instead, so its callers follow up with this.
void TEingabeForm::ShowFirstTabs()
{
    for (QTabWidget* tabs : {m_factTabs, m_details.sourceSheets->SourcePages, m_godparentsTabs})
        ShowFirstVisibleTab(tabs);
}

// Asks first and only then lets the user choose, with the function passed in. True means the kind
// was really replaced; a no, an empty choice or a refusal give false. List and boxes are left to
// the caller.
bool TEingabeForm::ReplaceFactByChoice(TMyData* fact, const std::function<QString()>& choose)
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || !fact || !fact->GetParent())
        return false;
    const QString label = AppendFactDatePlace(fact, GetFactLabel(fact, false));
    if (ShowMessageBox(TranslateKeyText(QStringLiteral("ChangeEventNow"), label), MB_YESNO | MB_ICONQUESTION,
                       QStringLiteral("ChangeEventNow")) != IDYES)
        return false;
    // Raised only around the choice, so that ChooseFactKind gives its dialog the title for
    // replacing.
    m_choosingReplacement = true;
    const QString key = choose ? choose() : QString();
    m_choosingReplacement = false;
    return ReplaceFactKind(p, fact, key, true) == TFactReplacement::Replaced;
}

void TEingabeForm::FactReplaceClick()
{
    TPerson* p = m_state.CurrentPerson;
    TMyData* fact = m_state.SelectedFact;
    if (!p || !StoreFact() || !fact || !fact->GetParent())
        return;
    if (!ReplaceFactByChoice(fact, [&] { return ChooseFactKind ? ChooseFactKind(p) : QString(); }))
        return;
    m_filling = true;
    // The line stays the same object with a new kind, so the rows are built anew from the record
    // and the same pointer is selected again.
    m_factModel->Fill(p, p->Data);
    m_state.SelectedFact = fact;
    SelectFactRow(fact);
    m_filling = false;
    ShowFactDetails(fact);
    UpdateFactButtons();
    ShowFirstTabs();
    if (fact->GetTag() == u"ASSO")
        FactAssoPersonEditClick();
    if (fact->GetTag() == u"EVEN" && !fact->GetValueByPath(u"TYPE").isEmpty())
        m_date->setFocus();
    else
        FocusFirstEditControl(m_factTabs);
}

// Created at the first call and not deleted here, so sort order, column widths and other state of
// the form last from one opening to the next. The QApplication must exist before the first call,
// as for any widget.
TEingabeForm& EingabeForm()
{
    static TEingabeForm* form = new TEingabeForm;
    return *form;
}

}  // namespace wzk
