/*
 * Shows one fact of a person, or one marriage, on a set of tab pages and writes it back when the
 * dialog closes. OpenFact and OpenFamilyFact need Person set; they find or create the node, keep
 * it as ShownNode and let ShowNode fill the controls and hide the pages its tag has no use for.
 * StoreFact, called from done(), takes tab visibility as the sign that a page applies and modified
 * or touched marks as the sign of a user's edit. Citations are also written in between, when
 * another is selected, added or moved. While m_filling is set, the change handlers ignore what
 * code puts into the controls.
 */
#include "ui/editor/DetailsForm.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/FactInputBoxes.h"
#include "ui/editor/PersonLinkList.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/editor/MediaSheet.h"
#include "ui/editor/MediaThumbs.h"
#include "ui/editor/NoteListSheet.h"

#include "core/CallNames.h"
#include "core/CoreGlobals.h"
#include "core/FactSourceEdits.h"
#include "core/Family.h"
#include "core/Godparents.h"
#include "core/ListItems.h"
#include "core/Media.h"
#include "core/MyData.h"
#include "core/NaviCache.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonEditorState.h"
#include "ui/widgets/TabsInSight.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "core/RecordHelpers.h"
#include "core/SpouseFactStore.h"
#include "core/TagInfo.h"
#include "dates/DateInput.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/LookupEdit.h"
#include "ui/widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Asks TagInfo for one numbered property of a tag; false without TagInfo. As used below: 2 value
// box, 3 type, 4 date and place, 5 name, 7 data page, 8 address, 10 godparents, 12 notes, 13
// sources, 14 media, 15 cause, 16 religion.
bool Flag(const QString& tag, int position)
{
    return TagInfo && TagInfo->IndiTagProperty(tag, position);
}

// Enabled when date and place are empty; checked when enabled and the node
// says "Y" or still has a date or place.
void ShowUnknownMark(QCheckBox* box, const TMyData* node, const QLineEdit* date, const QLineEdit* place)
{
    // Enabling comes first because the check below reads it. A node "Y" with both boxes empty
    // gives an enabled, ticked mark; with a date in the box the mark is disabled and unticked.
    box->setEnabled(date->text().isEmpty() && place->text().isEmpty());
    box->setChecked(box->isEnabled() && node &&
                    (node->GetValue().compare(u"Y", Qt::CaseInsensitive) == 0 || !LacksDateAndPlace(node)));
}

}  // namespace

TDetailsForm::TDetailsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DetailsForm"));
    // Both members are plain pointers into the person data while the dialog lives on between
    // openings, so the callback sets them to null.
    ForgetPersonsWithData(this, [this] { PersonToOpen = Person = nullptr; });
    setWindowTitle(QStringLiteral("Details"));
    setProperty("HelpContext", 609);
    Build();
    ApplyFormFont(this);
    TranslateForm(this);
}

// Builds all pages once; later only their visibility and content change. The order of the
// AddNamedTab calls matters, as ShowNode opens the first page that is visible.
void TDetailsForm::Build()
{
    m_tabs = Named(new QTabWidget, "FactsPageControl");

    m_nameTab = AddNamedTab(m_tabs, "NameTabSheet", QStringLiteral("Name"));
    {
        // Two halves: the names on the left, titles and additions on the right.
        auto* halves = new QHBoxLayout(m_nameTab);
        m_nameLeft = Named(new QWidget, "NamePanelLeft");
        auto* right = Named(new QWidget, "NamePanelRight");
        auto* leftRows = new QFormLayout(m_nameLeft);
        auto* rightRows = new QFormLayout(right);
        leftRows->setContentsMargins(0, 0, 0, 0);
        rightRows->setContentsMargins(0, 0, 0, 0);
        halves->addWidget(m_nameLeft, 0, Qt::AlignTop);
        halves->addWidget(right, 1, Qt::AlignTop);
        // Each row holds the address of the member pointer, so the loop can create the box and
        // store it in its member in one go. The row order is also the order within each column.
        const struct {
            const char* label;
            const char* caption;
            const char* edit;
            QLineEdit** field;
        } rows[] = {{"VornamenLabel", "Vornamen", "EditVornamen", &m_given},
                    {"RufnameLabel", "Rufname", "EditRufname", &m_call},
                    {"GeburtsnameLabel", "Geburtsname", "EditGeburtsname", &m_surname},
                    {"NPFXLabel", "Titel", "EditNPFX", &m_npfx},
                    {"SPFXLabel", "Namenszusatz", "EditSPFX", &m_spfx},
                    {"NICKLabel", "Spitzname", "EditNICK", &m_nick},
                    {"NSFXLabel", "Suffix", "EditNSFX", &m_nsfx},
                    {"MARNMLabel", "Ehename", "EditMARNM", &m_marnm}};
        for (const auto& r : rows) {
            // The birth name completes from the surnames.
            *r.field = r.field == &m_surname ? new TLookupEdit : new QLineEdit;
            (*r.field)->setObjectName(QString::fromLatin1(r.edit));
            // Given names, call name, birth name and married name go to the left half, the other
            // four to the right.
            const bool left = r.field == &m_given || r.field == &m_call || r.field == &m_surname || r.field == &m_marnm;
            (left ? leftRows : rightRows)->addRow(Named(new QLabel(QString::fromUtf8(r.caption)), r.label), *r.field);
        }
    }
    m_sexTab = AddNamedTab(m_tabs, "SexTabSheet", QStringLiteral("Geschlecht"));
    {
        auto* l = new QVBoxLayout(m_sexTab);
        m_male = Named(new QRadioButton(QStringLiteral("männlich")), "MaleButton");
        m_female = Named(new QRadioButton(QStringLiteral("weiblich")), "FemaleButton");
        m_unknown = Named(new QRadioButton(QStringLiteral("unbekannt")), "UnknownButton");
        for (QRadioButton* b : {m_male, m_female, m_unknown})
            l->addWidget(b);
        l->addStretch();
    }
    m_factTab = AddNamedTab(m_tabs, "FactTabSheet", QStringLiteral("Daten"));
    {
        // ShowNode casts this page's layout, and that of the second event, to QFormLayout without
        // a check in order to hide whole rows; both must stay form layouts.
        auto* f = new QFormLayout(m_factTab);
        m_factLabel = Named(new QLabel, "_FaktLabel");
        QFont bold = m_factLabel->font();
        bold.setBold(true);
        m_factLabel->setFont(bold);
        f->addRow(m_factLabel);
        m_value = Named(new QLineEdit, "_FaktValue");
        m_type = Named(new QLineEdit, "_FaktType");
        m_date = Named(new QLineEdit, "_FaktDate");
        m_place = Named(new TLookupEdit, "_FaktPlace");
        m_religion = Named(new QLineEdit, "_FaktReli");
        m_cause = Named(new QLineEdit, "_FaktCause");
        f->addRow(Named(new QLabel(QStringLiteral("Beschreibung")), "ValueLabel"), m_value);
        f->addRow(Named(new QLabel(QStringLiteral("Art")), "TypeLabel"), m_type);
        f->addRow(Named(new QLabel(QStringLiteral("Datum")), "DateLabel"), m_date);
        f->addRow(Named(new QLabel(QStringLiteral("Ort")), "PlaceLabel"), m_place);
        f->addRow(Named(new QLabel(QStringLiteral("Religion")), "ReliLabel"), m_religion);
        f->addRow(Named(new QLabel(QStringLiteral("Ursache")), "CauseLabel"), m_cause);
        m_noKnownData = Named(new QCheckBox(QStringLiteral("Datum und Ort unbekannt")), "NoKnownData");
        m_stillborn = Named(new QCheckBox(QStringLiteral("totgeboren")), "cbStillborn");
        f->addRow(m_noKnownData);
        f->addRow(m_stillborn);
        // textChanged also fires when ShowNode sets the text, which is why FaktChange returns at
        // once while m_filling is set.
        connect(m_date, &QLineEdit::textChanged, this, [this] { FaktChange(); });
        connect(m_place, &QLineEdit::textChanged, this, [this] { FaktChange(); });
        connect(m_date, &QLineEdit::editingFinished, this, [this] { DatumExit(m_date); });
        // clicked, unlike toggled, fires for the user alone. FaktChange can therefore set this box
        // without starting NoKnownDataClick.
        connect(m_noKnownData, &QCheckBox::clicked, this, [this] { NoKnownDataClick(); });
    }
    m_addressTab = AddNamedTab(m_tabs, "AddressTabSheet", QStringLiteral("Adresse"));
    {
        auto* l = new QHBoxLayout(m_addressTab);
        m_addressLeft = Named(new QWidget, "AddressPanel");
        auto* left = new QVBoxLayout(m_addressLeft);
        left->setContentsMargins(0, 0, 0, 0);
        left->addWidget(Named(new QLabel(QStringLiteral("Straße:")), "StrasseLabel"));
        m_street = Named(new QPlainTextEdit, "StrassenMemo");
        // A fill leaves the mark false, typing makes it true. A plain text edit has no user-edit
        // flag of the kind QLineEdit offers through isModified() and survives setText, so the
        // dialog keeps its own.
        connect(m_street, &QPlainTextEdit::textChanged, this, [this] { m_streetTouched = !m_filling; });
        left->addWidget(m_street);
        l->addWidget(m_addressLeft);
        auto* f = new QFormLayout;
        m_city = Named(new QLineEdit, "_AddrPlaceEdit");
        m_zip = Named(new QLineEdit, "_AddrZipEdit");
        m_state = Named(new QLineEdit, "_AddrStateEdit");
        m_country = Named(new QLineEdit, "_AddrCountryEdit");
        f->addRow(Named(new QLabel(QStringLiteral("Ort:")), "AddrPlaceLabel"), m_city);
        f->addRow(Named(new QLabel(QStringLiteral("PLZ:")), "AddrZipLabel"), m_zip);
        f->addRow(Named(new QLabel(QStringLiteral("Bundesland:")), "AddrStateLabel"), m_state);
        f->addRow(Named(new QLabel(QStringLiteral("Land:")), "AddrCountryLabel"), m_country);
        m_placeCopy = Named(new QPushButton(QStringLiteral("Ort hierher kopieren")), "AddrPlaceCopy");
        connect(m_placeCopy, &QPushButton::clicked, this, [this] {
            m_city->setText(m_place->text());
            // setText clears the modified mark, so it is set by hand; otherwise the copied place
            // would count as not edited.
            m_city->setModified(true);
        });
        f->addRow(m_placeCopy);
        l->addLayout(f, 1);
    }
    m_godTab = AddNamedTab(m_tabs, "GodParentsTabSheet", QStringLiteral("Taufpaten"));
    {
        auto* l = new QVBoxLayout(m_godTab);
        m_godTabs = Named(new QTabWidget, "GodParentsPageControl");
        m_godTextTab = AddNamedTab(m_godTabs, "TextPatenTabSheet", QStringLiteral("Text"));
        auto* tl = new QVBoxLayout(m_godTextTab);
        m_godLabel = Named(new QLabel(QStringLiteral("Taufpaten:")), "LabelPaten");
        m_godMemo = Named(new QPlainTextEdit, "Taufpaten");
        connect(m_godMemo, &QPlainTextEdit::textChanged, this, [this] { m_godTouched = !m_filling; });
        auto* info = new QHBoxLayout;
        m_godInfoImage = Named(new QLabel, "TaufpatenInfoImage");
        m_godInfoImage->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-information")).pixmap(16, 16));
        m_godInfoText = Named(new QLabel, "TaufpatenInfoText");
        m_godInfoText->setWordWrap(true);
        info->addWidget(m_godInfoImage);
        info->addWidget(m_godInfoText, 1);
        tl->addWidget(m_godLabel);
        tl->addWidget(m_godMemo, 1);
        tl->addLayout(info);
        m_godPersonsTab = AddNamedTab(m_godTabs, "PersonenPatenTabSheet", QStringLiteral("Personen"));
        m_godPersons = new TPersonLinkList(m_godPersonsTab, "Taufpate");
        m_godList = m_godPersons->List;
        (new QVBoxLayout(m_godPersonsTab))->addWidget(m_godPersons->Widget);
        // A callback instead of the pointer itself, since Person changes with each opening while
        // this list is built once.
        m_godPersons->Person = [this] { return Person; };
        m_godPersons->TypedDate = [this] { return m_date->text(); };
        // An entry's person is where the editor goes after the dialog.
        m_godPersons->Changed = [this] { UpdateGodparentIcons(); };
        // The target is set before accept(), which runs through done() and so stores the fact
        // before the editor moves on.
        m_godPersons->JumpTo = [this](TPerson* other) {
            PersonToOpen = other;
            accept();
        };
        l->addWidget(m_godTabs);
    }
    m_notesTab = AddNamedTab(m_tabs, "NotesTabSheet", QStringLiteral("Notizen"));
    // The sheet owns the note handling. List, Memo and Panel are kept as members so that the tab
    // icons and StoreFact can read them directly.
    m_notes = new TNoteListSheet(m_notesTab, QStringLiteral("Fact"));
    m_notes->Person = [this] { return Person; };
    m_noteList = m_notes->List;
    m_noteMemo = m_notes->Memo;
    m_noteButtons = m_notes->Panel;
    m_sourcesTab = AddNamedTab(m_tabs, "SourcesTabSheet", QStringLiteral("Quellen"));
    {
        // The citation's pages with the list of citations at their right,
        // the splitter between; the list's buttons below.  List, splitter
        // and buttons show from two citations on.
        auto* l = new QVBoxLayout(m_sourcesTab);
        m_sourceSplit = Named(new QSplitter(Qt::Horizontal), "FactSourceSplitterBox");
        m_sourceSplit->setChildrenCollapsible(false);
        l->addWidget(m_sourceSplit, 1);
        m_sourceList = Named(new QListWidget, "FactSourceList");
        m_sourceButtons = Named(new QWidget, "FactSourceAddDelPanel");
        auto* sourceRow = new QHBoxLayout(m_sourceButtons);
        sourceRow->setContentsMargins(0, 0, 0, 0);
        m_sourceNew = AddToolButton(sourceRow, QStringLiteral("FactSourceNew"), QStringLiteral("+"), QStringLiteral("weitere Quelle hinzufügen"));
        m_sourceDel = AddToolButton(sourceRow, QStringLiteral("FactSourceDel"), QStringLiteral("✕"), QStringLiteral("Quelle löschen"));
        m_sourceUp = AddToolButton(sourceRow, QStringLiteral("FactSourceUp"), QStringLiteral("▲"), QStringLiteral("Quelle hoch"));
        m_sourceDown = AddToolButton(sourceRow, QStringLiteral("FactSourceDown"), QStringLiteral("▼"), QStringLiteral("Quelle runter"));
        sourceRow->addStretch();
        l->addWidget(m_sourceButtons);
        connect(m_sourceNew, &QToolButton::clicked, this, [this] { FactSourceNewClick(); });
        connect(m_sourceDel, &QToolButton::clicked, this, [this] { FactSourceDelAction(true); });
        connect(m_sourceUp, &QToolButton::clicked, this, [this] { FactSourceMove(true); });
        connect(m_sourceDown, &QToolButton::clicked, this, [this] { FactSourceMove(false); });
        m_sourcePages = Named(new QTabWidget, "FactSourcePageControl");
        m_sourceTextTab = AddNamedTab(m_sourcePages, "FactSourcesTextTabSheet", QStringLiteral("Text"));
        m_sourceMemo = Named(new QPlainTextEdit, "FactSourceMemo");
        // Once set, the mark outlasts a fill by code; ShowCitation, StoreCitation and the delete
        // and move actions reset it expressly.
        connect(m_sourceMemo, &QPlainTextEdit::textChanged, this, [this] { m_citationTouched = m_citationTouched || !m_filling; });
        (new QVBoxLayout(m_sourceTextTab))->addWidget(m_sourceMemo);
        QWidget* pics = AddNamedTab(m_sourcePages, "FactSourcesPicsTabSheet", QStringLiteral("Medien"));
        m_sourcePics = new TMediaSheet(
            pics, [](const char* part) { return MediaSheetPartName(QString(), "SourcePic", part); }, false);
        m_sourcePics->Person = [this] { return Person; };
        m_sourcePics->EditorRules = false;
        m_sourcePics->FolderSelectsFile = false;
        m_sourcePics->HideCategory();
        SetThumbnailHints(m_sourcePics->View, false);
        // Pictures added while no citation is shown make one.
        m_sourcePics->MakeNode = [this]() -> TMyData* {
            // Without a fact there is nothing a citation could be added to, so the sheet gets no
            // node.
            if (!ShownNode)
                return nullptr;
            TMyData* c = AddCitation(ShownNode);
            auto* item = new QListWidgetItem(QStringLiteral("..."), m_sourceList);
            item->setData(Qt::UserRole + 1, QVariant::fromValue(static_cast<void*>(c)));
            // Selecting the new row would otherwise run CitationSelected, which stores and reloads
            // this very picture sheet while it is asking for its node.
            const QSignalBlocker quiet(m_sourceList);
            m_sourceList->setCurrentItem(item);
            // Set by hand, as the blocked signal no longer does it. From here on StoreCitation
            // works on the new citation.
            m_citation = c;
            UpdateFactSourceButtons();
            return c;
        };
        // A pasted picture's title names a citation without text.
        m_sourcePics->Pasted = [this](const QString& title) {
            // Text already typed is kept; the title goes in only when the box is empty.
            if (m_sourceMemo->toPlainText().isEmpty()) {
                m_sourceMemo->setPlainText(title);
                m_citationTouched = true;
            }
            // A citation without a value of its own takes the text at once, and its list entry,
            // "..." until then, gets its proper caption.
            if (m_citation && m_citation->GetValue().isEmpty() && !m_sourceMemo->toPlainText().isEmpty()) {
                m_citation->SetValue(m_sourceMemo->toPlainText());
                if (QListWidgetItem* item = m_sourceList->item(RowOfNode(m_sourceList, m_citation, Qt::UserRole + 1)))
                    item->setText(CitationListText(m_citation));
            }
        };
        m_sourcePics->AcceptFileDrops();
        // During a fill the handler stays silent, because ShowNode selects the first row and shows
        // its citation itself.
        connect(m_sourceList, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!m_filling)
                CitationSelected(NodeAtRow(m_sourceList, row, Qt::UserRole + 1));
        });
        m_sourceSplit->addWidget(m_sourcePages);
        m_sourceSplit->addWidget(m_sourceList);
        m_sourceSplit->setStretchFactor(0, 2);
        m_sourceSplit->setStretchFactor(1, 1);
        // Handle 1 is the one between the two widgets and exists only once both have been added,
        // so this must follow the addWidget calls.
        m_sourceSplit->handle(1)->setObjectName(QStringLiteral("FactSourceSplitter"));
    }
    m_picTab = AddNamedTab(m_tabs, "PicTabSheet", QStringLiteral("Medien"));
    m_pics = new TMediaSheet(m_picTab, [](const char* part) { return MediaSheetPartName(QString(), "Pic", part); }, false);
    m_pics->Person = [this] { return Person; };
    m_pics->EditorRules = false;
    m_pics->HideCategory();
    SetThumbnailHints(m_pics->View, false);
    m_pics->AcceptFileDrops();
    m_picList = m_pics->View;
    m_moreTab = AddNamedTab(m_tabs, "MoreTabSheet", QStringLiteral("Sonstiges"));
    {
        auto* l = new QVBoxLayout(m_moreTab);
        m_sameSex = Named(new QCheckBox(QStringLiteral("gleichgeschlechtlich")), "SameSexCheckBox");
        m_unmarried = Named(new QCheckBox(QStringLiteral("unverheiratet")), "UnmarriedCheckBox");
        m_noChildren = Named(new QCheckBox(QStringLiteral("kinderlos")), "NoChildrenCheckBox");
        for (QCheckBox* b : {m_sameSex, m_unmarried, m_noChildren}) {
            l->addWidget(b);
            // toggled also reports changes made by code, such as FaktChange setting the unmarried
            // box. m_filling keeps out those of ShowNode.
            connect(b, &QCheckBox::toggled, this, [this] { m_marksTouched = m_marksTouched || !m_filling; });
        }
        l->addStretch();
    }
    m_fact2Tab = AddNamedTab(m_tabs, "Fact2TabSheet", QStringLiteral("2. Ereignis"));
    {
        auto* f = new QFormLayout(m_fact2Tab);
        m_date2 = Named(new QLineEdit, "_FaktDate2");
        m_place2 = Named(new TLookupEdit, "_FaktPlace2");
        m_religion2 = Named(new QLineEdit, "_FaktReli2");
        m_dateLabel2 = Named(new QLabel(QStringLiteral("Datum")), "DateLabel2");
        m_placeLabel2 = Named(new QLabel(QStringLiteral("Ort")), "PlaceLabel2");
        m_religionLabel2 = Named(new QLabel(QStringLiteral("Religion")), "ReliLabel2");
        f->addRow(m_dateLabel2, m_date2);
        f->addRow(m_placeLabel2, m_place2);
        f->addRow(m_religionLabel2, m_religion2);
        m_noKnownData2 = Named(new QCheckBox(QStringLiteral("Datum und Ort unbekannt")), "NoKnownData2");
        f->addRow(m_noKnownData2);
        connect(m_date2, &QLineEdit::textChanged, this, [this] { Fakt2Change(); });
        connect(m_place2, &QLineEdit::textChanged, this, [this] { Fakt2Change(); });
        connect(m_date2, &QLineEdit::editingFinished, this, [this] { DatumExit(m_date2); });
    }

    auto* close = Named(new QPushButton(QStringLiteral("Schließen")), "CloseButton");
    close->setDefault(true);
    // There is no cancel button; closing goes to done(), which stores.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* main = new QVBoxLayout(this);
    main->addWidget(m_tabs, 1);
    main->addLayout(bottom);
    // Must run after the main layout has taken in m_tabs: only then are the boxes descendants of
    // the dialog and found here.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    m_street->installEventFilter(this);
    // A page chosen gives its first box the focus.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        // Skipped during a fill, where ShowNode picks the page, and while the dialog is hidden,
        // where showEvent sets the focus later.
        if (!m_filling && isVisible())
            FocusFirstEditControl(m_tabs->currentWidget());
    });
    m_pics->ListChanged = [this] { UpdateTabIcons(); };
    m_sourcePics->ListChanged = [this] { UpdateSourceIcons(); };
    // Measured in font heights, so the dialog grows with the font.
    resize(fontMetrics().height() * 36, fontMetrics().height() * 24);
}

bool TDetailsForm::IsMarriage() const { return ShownNode && ShownNode->GetTag() == u"MARR"; }

// Tells whether the page applies to the fact shown, not whether it is in front. Pages are hidden
// and not removed, so indexOf finds them either way.
bool TDetailsForm::TabShown(QWidget* tab) const { return m_tabs->isTabVisible(m_tabs->indexOf(tab)); }

// The event that shares the dialog with the shown one: CONF for a CHR, DIV for a MARR, null for
// other tags. It is looked up in the same record. With create set, a missing node is added to the
// record, although the method is const.
TMyData* TDetailsForm::SecondNode(bool create) const
{
    if (!ShownNode)
        return nullptr;
    const QString tag = ShownNode->GetTag();
    const char16_t* second = tag == u"CHR" ? u"CONF" : tag == u"MARR" ? u"DIV" : nullptr;
    TMyData* record = ShownNode->GetRoot();
    if (!second || !record)
        return nullptr;
    TMyData* node = record->FindChild(QStringView(second));
    return node || !create ? node : record->ForcePath(QStringView(second));
}

// Only the window title changes when no Person is set. An empty tag opens the person's own data
// node.
void TDetailsForm::OpenFact(const QString& title, const QString& tag)
{
    setWindowTitle(JoinNonEmpty(TranslateKey(QStringLiteral("Details")), title, QStringLiteral(" - ")));
    TPerson* p = Person;
    if (!p)
        return;
    // A person can have several occupations, and the primary one is opened. A negative index, when
    // there is none, becomes 0.
    const int index = tag == u"OCCU" ? qMax(0, p->PrimaryOccupationIndex()) : 0;
    TMyData* node = tag.isEmpty() ? p->Data : p->GetFact(tag, index);
    // A fact not yet recorded is created empty, so that the pages have a node to read from and
    // store into.
    if (!node)
        node = p->ForcePath(tag);
    // Must be set before ShowNode, because SecondNode works on ShownNode and not on the node
    // passed along.
    ShownNode = node;
    ShowNode(node);
}

void TDetailsForm::OpenFamilyFact(const QString& title, int familyIndex)
{
    setWindowTitle(JoinNonEmpty(TranslateKey(QStringLiteral("Details")), title, QStringLiteral(" - ")));
    TMyData* family = Person ? Person->GetFamily(familyIndex) : nullptr;
    if (!family)
        return;
    // The MARR node sits directly below the family record; ShowNode and StoreFact reach the family
    // through its parent.
    TMyData* marr = family->FindChild(u"MARR");
    ShownNode = marr ? marr : family->ForcePath(u"MARR");
    ShowNode(ShownNode);
}

// Fills every page from the node and decides by its tag which pages and rows show. Boxes that do
// not apply are emptied as well, so nothing of the fact shown before remains. The order counts:
// several marks are worked out from boxes filled further up.
void TDetailsForm::ShowNode(TMyData* node)
{
    if (!node)
        return;
    // Stays set until all controls are filled. There must be no return in between, or the handlers
    // would go on ignoring the user's input.
    m_filling = true;
    const QString tag = node->GetTag();
    const bool marriage = tag == u"MARR";
    const bool lists = Options().UseLookupLists;
    auto value = [&](const char16_t* path) { return node->GetValueByPath(QStringView(path)); };
    auto setTab = [&](QWidget* tab, bool on) { m_tabs->setTabVisible(m_tabs->indexOf(tab), on); };
    auto* rows = static_cast<QFormLayout*>(m_factTab->layout());

    // Data: value, date and place.
    for (QLineEdit* e : {m_type, m_cause, m_religion, m_value})
        SetText(e, QString());
    // A marriage has no value box, whatever TagInfo says about MARR.
    const bool valueBox = Flag(tag, 2) && !marriage;
    // Hiding the row hides the box itself, and StoreFact and the tab icons later go by isHidden().
    rows->setRowVisible(m_value, valueBox);
    if (valueBox)
        SetText(m_value, node->GetValue());
    const bool datePlace = marriage || Flag(tag, 4);
    rows->setRowVisible(m_date, datePlace);
    rows->setRowVisible(m_place, datePlace);
    SetText(m_date, datePlace ? value(u"DATE") : QString());
    SetText(m_place, datePlace ? value(u"PLAC") : QString());
    // With the lookup lists switched off in the options, the box gets a null list.
    m_place->SetStringList(lists ? &PlaceLookupList : static_cast<const TStringList*>(nullptr));
    rows->setRowVisible(m_stillborn, tag == u"DEAT" && datePlace);
    // Stillbirth is no field of its own but the value STILLBORN in AGE below the DEAT node.
    m_stillborn->setChecked(tag == u"DEAT" && ContainsExactTagValue(node, QStringLiteral("AGE"), QStringLiteral("STILLBORN")));
    rows->setRowVisible(m_type, false);  // the dialog never shows the type box

    // Name and sex.
    const bool name = !marriage && Flag(tag, 5);
    setTab(m_nameTab, name);
    SetText(m_surname, name ? value(u"SURN") : QString());
    SetText(m_given, name ? value(u"GIVN") : QString());
    SetText(m_npfx, name ? value(u"NPFX") : QString());
    SetText(m_nsfx, name ? value(u"NSFX") : QString());
    SetText(m_spfx, name ? value(u"SPFX") : QString());
    SetText(m_nick, name ? value(u"NICK") : QString());
    SetText(m_call, name ? GetCallName(node) : QString());
    SetText(m_marnm, name ? GetMarriedName(node) : QString());
    // The member is declared as a plain QLineEdit; Build puts a TLookupEdit into it, hence the
    // cast.
    if (auto* lookup = qobject_cast<TLookupEdit*>(m_surname))
        lookup->SetStringList(lists ? &SurnameLookupList : static_cast<const TStringList*>(nullptr));
    const bool sex = tag.compare(u"NAME", Qt::CaseInsensitive) == 0;
    setTab(m_sexTab, sex);
    // The sex is read from the person's SEX line and not from the NAME node shown. Codes 1, 2 and
    // 3 tick male, female and unknown; with any other code no button is ticked.
    const int code = Person ? SexCodeFromGedcom(Person->GetValueByPath(QStringLiteral("SEX"))) : 0;
    for (QRadioButton* b : {m_male, m_female, m_unknown}) {
        // An exclusive group does not let its ticked button be unticked, so exclusiveness is
        // switched off for the moment. Otherwise the choice of the person shown before would stay.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    if (code == 1)
        m_male->setChecked(true);
    else if (code == 2)
        m_female->setChecked(true);
    else if (code == 3)
        m_unknown->setChecked(true);

    // Unknown date and place.
    const bool unknown = marriage || (tag != u"EVEN" && !Flag(tag, 2) && Flag(tag, 4));
    // Beside marriages, the mark is for tags that have date and place but no value box; EVEN is
    // left out.
    rows->setRowVisible(m_noKnownData, unknown);
    // Has to follow the filling of date and place, whose boxes it reads.
    ShowUnknownMark(m_noKnownData, node, m_date, m_place);

    // Cause and religion (never for a marriage).
    const bool cause = !marriage && Flag(tag, 15), religion = !marriage && Flag(tag, 16);
    rows->setRowVisible(m_cause, cause);
    rows->setRowVisible(m_religion, religion);
    SetText(m_cause, cause ? value(u"CAUS") : QString());
    SetText(m_religion, religion ? value(u"RELI") : QString());
    // The type in the value box, for kinds that have one but no value box.
    if ((Flag(tag, 3) || node->FindChild(u"TYPE")) && !valueBox && (cause || religion || tag == u"EVEN")) {
        // The row hidden above comes back to show the type. An EVEN without cause or religion
        // shows its own value if it has one, else its TYPE: value "Umzug" shows "Umzug", an empty
        // value with TYPE "Reise" shows "Reise".
        rows->setRowVisible(m_value, true);
        SetText(m_value, cause || religion || node->GetValue().isEmpty() ? value(u"TYPE") : node->GetValue());
    }
    setTab(m_factTab, marriage || Flag(tag, 7));
    m_factLabel->setText(LookupTranslation(tag, false) + u':');

    // Address.
    const bool address = marriage || Flag(tag, 8);
    setTab(m_addressTab, address);
    // The node may itself be the address line. Then the address text is asked of its parent, and
    // the parts are read directly below the node, as CITY instead of ADDR.CITY.
    const bool addressLine = IsAddressLine(node);
    TMyData* addressOwner = addressLine ? node->GetParent() : node;
    m_street->setPlainText(address ? GetAddress(addressOwner) : QString());
    m_streetTouched = false;
    auto addr = [&](const char16_t* own, const char16_t* below) {
        return address ? node->GetValueByPath(QStringView(addressLine ? own : below)) : QString();
    };
    SetText(m_city, addr(u"CITY", u"ADDR.CITY"));
    SetText(m_zip, addr(u"POST", u"ADDR.POST"));
    SetText(m_state, addr(u"STAE", u"ADDR.STAE"));
    SetText(m_country, addr(u"CTRY", u"ADDR.CTRY"));
    // Nothing to copy without a place; FaktChange keeps this up to date while the user types.
    m_placeCopy->setEnabled(!m_place->text().isEmpty());

    // Godparents, or the witnesses of a marriage.
    const bool god = marriage || Flag(tag, 10);
    setTab(m_godTab, god);
    // One page serves both uses. Each branch sets all captions, since the dialog is reused and may
    // have shown the other kind before.
    if (marriage) {
        m_tabs->setTabText(m_tabs->indexOf(m_godTab), TranslateKey(QStringLiteral("WitnessesOfMarriage")));
        m_godLabel->setText(TranslateKey(QStringLiteral("WitnessesOfMarriage")) + u':');
        m_godInfoText->setText(TranslateKey(QStringLiteral("WitnessesInfo")));
        m_godMemo->setPlainText(GetWitnessesText(node));
    } else {
        m_tabs->setTabText(m_tabs->indexOf(m_godTab), TranslateKey(QStringLiteral("Godparents")));
        m_godLabel->setText(TranslateKey(QStringLiteral("Godparents")) + u':');
        m_godInfoText->setText(TranslateKey(QStringLiteral("GodParentsInfo")));
        m_godMemo->setPlainText(god ? GetGodparentsText(node) : QString());
    }
    // The linked persons: witnesses of a marriage, else godparents.
    m_godPersons->Show(god ? node : nullptr, marriage);
    m_godInfoImage->setToolTip(m_godInfoText->text());
    m_godTouched = false;
    // The persons page only with linked persons (they win the page then).
    const bool persons = m_godList->count() > 0;
    // Hiding the page comes before the choice of the current one, which falls to the text page
    // when no person is linked.
    m_godTabs->setTabVisible(m_godTabs->indexOf(m_godPersonsTab), god && persons);
    m_godInfoImage->setVisible(persons);
    m_godInfoText->setVisible(persons);
    m_godTabs->setCurrentWidget(persons ? m_godPersonsTab : m_godTextTab);
    UpdateGodparentIcons();

    // Notes: the list only with more than one note.
    const bool notes = marriage || Flag(tag, 12);
    setTab(m_notesTab, notes);
    m_notes->Show(notes ? node : nullptr);

    // Sources and media, shown as they are.
    const bool sources = marriage || Flag(tag, 13);
    setTab(m_sourcesTab, sources);
    m_sourceList->clear();
    // The old pointer belongs to the fact shown before and must not reach StoreCitation again.
    m_citation = nullptr;
    // Runs over the direct children, so the list has the order of the record; FactSourceMove keeps
    // the two alike.
    for (int i = 0; sources && i < node->ChildCount(); ++i)
        if (TMyData* c = node->GetChild(i); c && c->GetTag() == u"SOUR") {
            auto* item = new QListWidgetItem(CitationListText(c), m_sourceList);
            item->setData(Qt::UserRole + 1, QVariant::fromValue(static_cast<void*>(c)));
        }
    if (m_sourceList->count() > 0)
        m_sourceList->setCurrentRow(0);
    // Called directly, as the row handler does nothing while m_filling is set. Without citations
    // it shows an empty page.
    ShowCitation(m_sourceList->count() > 0 ? NodeAtRow(m_sourceList, 0, Qt::UserRole + 1) : nullptr);
    const bool media = marriage || Flag(tag, 14);
    setTab(m_picTab, media);
    m_pics->Show(media ? node : nullptr);

    // The partnership's marks.
    setTab(m_moreTab, marriage);
    // Back to a known state first: the marriage shown before may have left boxes ticked or
    // disabled.
    for (QCheckBox* b : {m_sameSex, m_unmarried, m_noChildren}) {
        b->setChecked(false);
        b->setEnabled(true);
    }
    if (TMyData* family = marriage ? node->GetParent() : nullptr) {
        const bool married = IsMarriedFamilyEx(family, true);
        m_unmarried->setChecked(!married);
        // For a family that counts as married the box can be used only if its MARR value is "Y".
        // Otherwise it is shown unticked and disabled.
        m_unmarried->setEnabled(!married || ContainsExactTagValue(family, QStringLiteral("MARR"), QStringLiteral("Y")));
        m_sameSex->setChecked(IsSameSexFamilyRecord(family));
        // Children in the record rule out childlessness, so the box is disabled and stays
        // unticked. Without children, a _NONE line or NCHI with 0 ticks it.
        if (FamilyChildCount(family) > 0) {
            m_noChildren->setEnabled(false);
        } else {
            m_noChildren->setChecked(family->HasChild(u"_NONE") ||
                                     ContainsExactTagValue(family, QStringLiteral("NCHI"), QStringLiteral("0")));
        }
    }
    // Setting the boxes above was no edit of the user; StoreFact writes the marks only when this
    // is true.
    m_marksTouched = false;

    // The second event.
    TMyData* second = SecondNode(true);
    auto* rows2 = static_cast<QFormLayout*>(m_fact2Tab->layout());
    const bool datePlace2 = second && (marriage || Flag(tag, 4));
    SetText(m_date2, datePlace2 ? second->GetValueByPath(u"DATE") : QString());
    SetText(m_place2, datePlace2 ? second->GetValueByPath(u"PLAC") : QString());
    m_place2->SetStringList(datePlace2 && lists ? &PlaceLookupList : static_cast<const TStringList*>(nullptr));
    rows2->setRowVisible(m_date2, datePlace2);
    rows2->setRowVisible(m_place2, datePlace2);
    const QString tag2 = second ? second->GetTag() : QString();
    // A divorce always has the mark; a confirmation must meet the same conditions as the first
    // event.
    rows2->setRowVisible(m_noKnownData2, second && (marriage || (tag2 != u"EVEN" && !Flag(tag2, 2) && Flag(tag2, 4))));
    if (second)
        ShowUnknownMark(m_noKnownData2, second, m_date2, m_place2);
    const bool religion2 = second && !marriage && Flag(tag2, 16);
    rows2->setRowVisible(m_religion2, religion2);
    SetText(m_religion2, religion2 ? second->GetValueByPath(u"RELI") : QString());
    setTab(m_fact2Tab, second != nullptr);
    // The page is named after the second event, so its caption changes between christening and
    // marriage.
    if (second)
        m_tabs->setTabText(m_tabs->indexOf(m_fact2Tab), LookupTranslation(tag2, false));

    // The first tab shown becomes the active one.
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->isTabVisible(i)) {
            // Done while m_filling is still set, so the page change does not move the focus.
            m_tabs->setCurrentIndex(i);
            break;
        }
    m_filling = false;
    UpdateTabIcons();
}

// Gives each page its icon if it has content, else the empty one. Runs after a fill and when the
// picture list changes, not at each key typed. The godparents page is left to
// UpdateGodparentIcons.
void TDetailsForm::UpdateTabIcons()
{
    auto set = [this](QWidget* page, bool content, const char* icon) {
        SetEditorTabIcon(m_tabs, page, content ? QString::fromLatin1(icon) : QStringLiteral("empty"));
    };
    // Asks isHidden() and not isVisible(): a box on a page behind the current one is not visible,
    // yet it counts. Only boxes whose row was hidden for this tag are left out.
    auto filled = [](std::initializer_list<const QLineEdit*> edits) {
        for (const QLineEdit* e : edits)
            if (!e->isHidden() && !e->text().isEmpty())
                return true;
        return false;
    };
    set(m_nameTab, filled({m_surname, m_given, m_marnm, m_nick, m_call, m_npfx, m_nsfx, m_spfx}), "vcard");
    SetEditorTabIcon(m_tabs, m_sexTab,
                     m_male->isChecked()     ? QStringLiteral("user")
                     : m_female->isChecked() ? QStringLiteral("user_female")
                     : m_unknown->isChecked() ? QStringLiteral("user_silhouette")
                                              : QStringLiteral("empty"));
    // A date or place wins over other content: a fact with both a date and a value gets the
    // calendar, one with a value alone the text field.
    const bool dated = filled({m_date, m_place});
    const bool text = filled({m_value, m_religion}) || (!m_noKnownData->isHidden() && m_noKnownData->isChecked()) ||
                      (!m_stillborn->isHidden() && m_stillborn->isChecked());
    SetEditorTabIcon(m_tabs, m_factTab,
                     dated  ? QStringLiteral("calendar")
                     : text ? QStringLiteral("textfield")
                            : QStringLiteral("empty"));
    set(m_addressTab, !m_street->toPlainText().isEmpty() || filled({m_city, m_zip, m_state, m_country}),
        "book_addresses");
    set(m_notesTab, !m_noteMemo->toPlainText().isEmpty() || m_noteList->count() > 1, "page_white_text");
    set(m_picTab, m_picList->count() > 0, "picture-zq");
    set(m_moreTab, m_unmarried->isChecked() || m_sameSex->isChecked(), "page_white_text");
    set(m_fact2Tab,
        filled({m_date2, m_place2, m_religion2}) || (!m_noKnownData2->isHidden() && m_noKnownData2->isChecked()),
        "textfield");
    UpdateSourceIcons();
}

// Marks the two inner pages and the outer sources tab, which counts as filled with either text or
// pictures. It judges by the citation shown, not by the whole list.
void TDetailsForm::UpdateSourceIcons()
{
    auto set = [this](QWidget* page, bool content, const char* icon) {
        SetEditorTabIcon(m_sourcePages, page, content ? QString::fromLatin1(icon) : QStringLiteral("empty"));
    };
    const bool text = !m_sourceMemo->toPlainText().isEmpty();
    // The page of the pictures is found as the parent of the view, so the view must stay a direct
    // child of its page.
    const bool pictures = m_sourcePics->View->count() > 0;
    set(m_sourceTextTab, text, "page_white_text");
    set(m_sourcePics->View->parentWidget(), pictures, "picture-zq");
    SetEditorTabIcon(m_tabs, m_sourcesTab, text || pictures ? QStringLiteral("book") : QStringLiteral("empty"));
}

// Row -1, meaning no selection, gives null, so callers may pass currentRow() unchecked. The role
// must be the one under which the pointer was stored.
TMyData* TDetailsForm::NodeAtRow(const QListWidget* list, int row, int role)
{
    const QListWidgetItem* item = list->item(row);
    return item ? static_cast<TMyData*>(item->data(role).value<void*>()) : nullptr;
}

// Gives -1 for a null node or one not in the list.
int TDetailsForm::RowOfNode(const QListWidget* list, const TMyData* node, int role)
{
    for (int i = 0; node && i < list->count(); ++i)
        if (NodeAtRow(list, i, role) == node)
            return i;
    return -1;
}

// The list rule: up and down from two entries on, delete for a selection.
void TDetailsForm::UpdateListButtons(const QListWidget* list, QToolButton* up, QToolButton* del, QToolButton* down)
{
    // With three entries and the first selected, up is off, down and delete are on. Without a
    // selection all three are off.
    const int n = list->count(), i = list->currentRow();
    up->setEnabled(n >= 2 && i >= 1);
    down->setEnabled(n >= 2 && i >= 0 && i < n - 1);
    del->setEnabled(n >= 1 && i >= 0);
}

// ---- citations: edited as their text and pictures only ---------------------------------

void TDetailsForm::UpdateFactSourceButtons()
{
    const bool several = m_sourceList->count() > 1;
    m_sourceButtons->setVisible(several);
    m_sourceList->setVisible(several);
    m_sourceSplit->handle(1)->setVisible(several);
    m_sourceNew->setVisible(m_sourceList->count() > 0);
    UpdateListButtons(m_sourceList, m_sourceUp, m_sourceDel, m_sourceDown);
}

// Writes the text box into the citation shown, makes one for text typed without a citation and
// drops one that is left empty. Afterwards m_citation may be a new node or null. Does nothing for
// a fact without a sources page.
void TDetailsForm::StoreCitation()
{
    if (!ShownNode || !Person || !TabShown(m_sourcesTab))
        return;
    const QString text = m_sourceMemo->toPlainText();
    // Untouched or blank text makes no citation, so opening and closing the dialog leaves no empty
    // one behind.
    if (!m_citation) {
        // Text typed while no citation is shown becomes one.
        if (!m_citationTouched || text.trimmed().isEmpty())
            return;
        m_citation = AddCitation(ShownNode);
        auto* item = new QListWidgetItem(m_sourceList);
        item->setData(Qt::UserRole + 1, QVariant::fromValue(static_cast<void*>(m_citation)));
    }
    // Untouched text must not be written: for a linked citation the box shows the title of its
    // source and not the citation's own value.
    if (m_citationTouched)
        StoreCitationText(Person, m_citation, text);
    m_citationTouched = false;
    // Looked up while the citation still exists; the next step may remove it.
    const int row = RowOfNode(m_sourceList, m_citation, Qt::UserRole + 1);
    // Taking out the item changes the current row, and the signal would lead back here through
    // CitationSelected.
    const QSignalBlocker quiet(m_sourceList);
    if (DropEmptyCitation(m_citation)) {
        // takeItem hands the item over to the caller, so it must be deleted here.
        delete m_sourceList->takeItem(row);
        m_citation = nullptr;
    } else if (QListWidgetItem* item = m_sourceList->item(row)) {
        item->setText(CitationListText(m_citation));
    }
    UpdateFactSourceButtons();
}

void TDetailsForm::CitationSelected(TMyData* next)
{
    // Pictures are stored before the text, so that a citation holding nothing but pictures has
    // them when StoreCitation asks whether it is empty.
    m_sourcePics->Store();
    StoreCitation();
    // Searched only now, because storing may have removed a row: with an empty A in front of B and
    // C, choosing C in row 2 drops A, and C is then in row 1.
    const int row = RowOfNode(m_sourceList, next, Qt::UserRole + 1);
    {
        const QSignalBlocker quiet(m_sourceList);
        m_sourceList->setCurrentRow(row);
    }
    ShowCitation(row >= 0 ? next : nullptr);
}

// Puts a citation, or nothing for null, into the text box and the picture sheet without storing
// the one before; callers have to do that first.
void TDetailsForm::ShowCitation(TMyData* citation)
{
    m_citation = citation;
    const bool linked = IsLinkedCitation(citation);
    // The former value is restored instead of false, as ShowNode calls this in the midst of its
    // own fill.
    const bool wasFilling = m_filling;
    m_filling = true;
    m_sourceMemo->setPlainText(!citation ? QString()
                               : linked  ? ReadCitation(citation).text
                                         : citation->GetValue());
    // A linked citation's text is its source's title: edited in the source manager.
    m_sourceMemo->setReadOnly(linked);
    m_sourceMemo->setEnabled(!linked);
    m_filling = wasFilling;
    // From here on, only what the user types counts as a change.
    m_citationTouched = false;
    m_sourcePics->Show(citation);
    UpdateFactSourceButtons();
    UpdateSourceIcons();
}

void TDetailsForm::FactSourceNewClick()
{
    if (!ShownNode)
        return;
    m_sourcePics->Store();
    if (m_citation)
        StoreCitation();
    // An empty citation already in the list is used again instead of adding a second one, so
    // repeated clicks do not pile up blank entries.
    TMyData* c = nullptr;
    for (int i = 0; i < m_sourceList->count() && !c; ++i)
        if (TMyData* n = NodeAtRow(m_sourceList, i, Qt::UserRole + 1); IsEmpty(n))
            c = n;
    if (!c) {
        c = AddCitation(ShownNode);
        auto* item = new QListWidgetItem(QStringLiteral("..."), m_sourceList);
        // The "..." stands in the list until storing gives the entry its real caption.
        item->setData(Qt::UserRole + 1, QVariant::fromValue(static_cast<void*>(c)));
    }
    {
        const QSignalBlocker quiet(m_sourceList);
        m_sourceList->setCurrentRow(RowOfNode(m_sourceList, c, Qt::UserRole + 1));
    }
    // Called directly, since the blocked signal does not show the new row.
    ShowCitation(c);
    m_sourcePages->setCurrentWidget(m_sourceTextTab);
    m_sourceMemo->setFocus();
}

void TDetailsForm::FactSourceDelAction(bool ask)
{
    const int i = m_sourceList->currentRow();
    TMyData* c = NodeAtRow(m_sourceList, i, Qt::UserRole + 1);
    if (i < 0 || !c)
        return;
    // An empty citation goes without a question. For others the second button, No, is the default,
    // and any answer but Yes keeps the citation.
    if (ask && !IsEmpty(c) &&
        ShowMessageBox(TranslateKey(QStringLiteral("RemoveLink")), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                       QStringLiteral("RemoveLink")) != IDYES)
        return;
    // Cleared before the node is deleted, so that no later store writes into it.
    m_citation = nullptr;
    m_citationTouched = false;
    DeleteCitation(Person, c);
    const QSignalBlocker quiet(m_sourceList);
    delete m_sourceList->takeItem(i);
    // The entry that moves up is selected, or the last one: deleting row 2 of three selects row 1.
    // Deleting the only entry gives -1, and an empty page is shown.
    const int row = qMin(i, m_sourceList->count() - 1);
    m_sourceList->setCurrentRow(row);
    ShowCitation(NodeAtRow(m_sourceList, row, Qt::UserRole + 1));
}

void TDetailsForm::FactSourceMove(bool up)
{
    // The text typed stays with its citation.
    if (m_citation && m_citationTouched) {
        StoreCitationText(Person, m_citation, m_sourceMemo->toPlainText());
        m_citationTouched = false;
        if (QListWidgetItem* item = m_sourceList->item(RowOfNode(m_sourceList, m_citation, Qt::UserRole + 1)))
            item->setText(CitationListText(m_citation));
    }
    // Moving the first entry up or the last one down has no neighbour to swap with and ends below.
    const int i = m_sourceList->currentRow(), j = up ? i - 1 : i + 1;
    if (i < 0 || j < 0 || j >= m_sourceList->count())
        return;
    TMyData* a = NodeAtRow(m_sourceList, i, Qt::UserRole + 1);
    TMyData* b = NodeAtRow(m_sourceList, j, Qt::UserRole + 1);
    // The record is changed first; if the swap fails, the list stays as it was and both keep the
    // same order.
    if (!a || !b || !a->SwapPositionWith(b))
        return;
    if (Person)
        Person->SetModified(true);
    const QSignalBlocker quiet(m_sourceList);
    // The item is taken out before it is inserted, so j counts in the shortened list. Moving row 0
    // down puts it at 1, behind its former neighbour.
    m_sourceList->insertItem(j, m_sourceList->takeItem(i));
    m_sourceList->setCurrentRow(j);
    UpdateFactSourceButtons();
}

// Writes all pages that apply to the fact. False means that a field was refused: the dialog then
// has to stay open, with the focus in that field where one is known. Without a node or a person
// there is nothing to store, and the answer is true.
bool TDetailsForm::StoreFact(TMyData* node)
{
    TPerson* p = Person;
    if (!node || !p)
        return true;
    // The sheets come first, so that pictures are in the record before citations and the fact
    // itself are checked for being empty.
    m_pics->Store();
    m_sourcePics->Store();
    // The citation page belongs to ShownNode; for another node its text would go to the wrong
    // fact.
    if (node == ShownNode)
        StoreCitation();
    const QString tag = node->GetTag();
    const bool marriage = tag == u"MARR";
    const bool dataTab = TabShown(m_factTab);
    // A FACT, IDNO or EVEN with content needs its value (and its type).
    if (dataTab && !IsEmpty(node) && (tag == u"FACT" || tag == u"IDNO" || tag == u"EVEN")) {
        const struct {
            QLineEdit* box;
            QString what;
        } checks[] = {{m_type, TranslateKey(QStringLiteral("TYPE"))}, {m_value, LookupTranslation(tag, false)}};
        // Only boxes in use are checked. ShowNode always hides the type box, so in practice it is
        // the value that must be filled. An empty fact may be closed without one.
        for (const auto& c : checks)
            if (!c.box->isHidden() && c.box->text().trimmed().isEmpty()) {
                m_tabs->setCurrentWidget(m_factTab);
                c.box->setFocus();
                ShowMessageBox(TranslateKeyText(QStringLiteral("FieldMustBeFilled"), c.what), MB_OK | MB_ICONINFORMATION,
                               QStringLiteral("FieldMustBeFilled"));
                return false;
            }
    }
    TFactInput in;
    in.dataTab = dataTab;
    in.nameTab = TabShown(m_nameTab);
    in.addressTab = TabShown(m_addressTab);
    in.otherAddress = in.addressTab;
    // Collects the controls themselves; GatherFactFields takes the input from them, so that the
    // rules for storing need no knowledge of this dialog.
    TFactInputBoxes boxes;
    boxes.value = m_value;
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
    boxes.city = m_city;
    boxes.postcode = m_zip;
    boxes.state = m_state;
    boxes.country = m_country;
    GatherFactFields(in, boxes);
    // An EVEN without type box: the value box edits its type.
    if (tag == u"EVEN" && in.value.Stored()) {
        // Has to be asked before the next line creates the TYPE.
        const bool hadType = node->FindChild(u"TYPE") != nullptr;
        bool changed = node->SetValueByPath(u"TYPE", m_value->text());
        // Without a TYPE, ShowNode may have shown the value of the EVEN. The edited text is now
        // its type, so the old value is emptied: "Umzug" changed to "Reise" leaves TYPE "Reise"
        // and no value.
        if (!hadType && !node->GetValue().isEmpty()) {
            node->SetValue(QString());
            changed = true;
        }
        if (changed)
            p->SetModified(true);
        // The box is done with; otherwise its text would be passed on as the value of the node as
        // well.
        in.value.visible = false;
    }
    in.street = TEditField{m_street->toPlainText(), in.addressTab, m_streetTouched};
    in.notesTab = TabShown(m_notesTab);
    in.note = TEditField{m_noteMemo->toPlainText(), in.notesTab, m_notes->Touched()};
    in.noteLine = m_notes->ShownLine();
    // Text that was not touched is not handed over at all. The one flag serves below as page,
    // visibility and change mark together.
    const bool godText = TabShown(m_godTab) && m_godTouched;

    TFactStoreResult stored;
    if (marriage) {
        TSpouseFactInput spouse;
        spouse.fact = in;
        spouse.witnessesTab = godText;
        spouse.witnesses = TEditField{m_godMemo->toPlainText(), godText, godText};
        const TSpouseFactStoreResult r = StoreSpouseFactInput(p, node, spouse);
        stored.ok = r.ok;
        stored.focus = r.focus;
        // The marks belong to the family and not to its MARR node, hence a second call with the
        // parent. It follows only when the marriage itself was accepted and the user changed a
        // mark.
        if (r.ok && TabShown(m_moreTab) && m_marksTouched && node->GetParent()) {
            TSpouseFactInput marks;
            marks.moreTab = true;
            marks.unmarriedEnabled = m_unmarried->isEnabled();
            marks.unmarried = m_unmarried->isChecked();
            marks.sameSex = m_sameSex->isChecked();
            marks.noChildren = m_noChildren->isChecked();
            marks.noChildrenEnabled = m_noChildren->isEnabled();
            StoreSpouseFactInput(p, node->GetParent(), marks);
        }
    } else {
        in.godparentsTab = godText;
        in.godparents = TEditField{m_godMemo->toPlainText(), godText, godText};
        stored = StoreFactInput(p, node, in);
    }
    if (!stored.ok) {
        QWidget* focus = stored.focus == TFactField::Date       ? static_cast<QWidget*>(m_date)
                         : stored.focus == TFactField::CallName ? m_call
                                                                : nullptr;
        if (focus) {
            // The page is brought to the front first, so that the user sees the box that gets the
            // focus.
            m_tabs->setCurrentWidget(focus == m_call ? m_nameTab : m_factTab);
            focus->setFocus();
        }
        return false;
    }
    bool unknownChanged = false;
    // The second event.
    if (TabShown(m_fact2Tab)) {
        // The second event is stored here field by field, and only boxes the user changed are
        // written.
        if (TMyData* second = SecondNode(true)) {
            // The person counts as modified only when a value in the record really changed.
            auto mark = [&](bool changed) {
                if (changed)
                    p->SetModified(true);
            };
            if (!m_date2->isHidden() && m_date2->isModified())
                mark(second->SetValueByPath(u"DATE", StoredDateOfBox(m_date2->text())));
            if (!m_place2->isHidden() && m_place2->isModified()) {
                // An emptied place removes the PLAC line instead of leaving one without a value.
                if (m_place2->text().trimmed().isEmpty())
                    mark(second->DeleteByPath(u"PLAC"));
                else
                    mark(second->SetValueByPath(u"PLAC", m_place2->text().trimmed()));
            }
            if (!m_religion2->isHidden() && m_religion2->isModified())
                mark(second->SetValueByPath(u"RELI", m_religion2->text()));
            if (!m_noKnownData2->isHidden()) {
                // Example: a CONF with "Y" gets a date. Fakt2Change has then disabled and unticked
                // the mark, so the value here is empty and the "Y" is removed.
                const QString v = m_noKnownData2->isChecked() ? QStringLiteral("Y") : QString();
                if ((m_noKnownData2->isChecked() || second->GetTag() != u"EVEN") && second->GetValue() != v) {
                    second->SetValue(v);
                    mark(true);
                    unknownChanged = true;
                }
            }
        }
    }
    // The sex, compared with the person's own.
    if (TabShown(m_sexTab)) {
        // Code 0, no button ticked, stores nothing and keeps the SEX line of the person.
        const int code = m_male->isChecked() ? 1 : m_female->isChecked() ? 2 : m_unknown->isChecked() ? 3 : 0;
        if (code >= 1 && code <= 3 && SexCodeFromGedcom(p->GetValueByPath(QStringLiteral("SEX"))) != code) {
            p->SetModified(p->SetValueByPath(QStringLiteral("SEX"), SexCodeToGedcom(code)));
            // The families follow a change to male or female; a change to unknown leaves them as
            // they are.
            if ((code == 1 || code == 2) && (p->ChildCount() > 0 || p->FamilyCount() > 0))
                ApplySexChangeToFamilies(p);
        }
    }
    // Now stored, these boxes no longer count as edited, so another store does not write them
    // again.
    for (QLineEdit* e : {m_value, m_date, static_cast<QLineEdit*>(m_place), m_religion, m_cause, m_city, m_zip,
                         m_state, m_country, m_date2, static_cast<QLineEdit*>(m_place2), m_religion2})
        e->setModified(false);
    m_streetTouched = m_godTouched = m_marksTouched = false;
    m_notes->Stored();
    // The texts kept for this person are dropped when a name, a date or the unknown mark of the
    // second event has changed.
    if (stored.nameChanged || unknownChanged || stored.dateChanged)
        ForgetNaviTexts(p);
    return true;
}

// Keeps the dependent controls in step while date or place is typed: the copy button, the unknown
// mark and, for a marriage, the unmarried mark.
void TDetailsForm::FaktChange()
{
    if (m_filling)
        return;
    if (TabShown(m_addressTab))
        m_placeCopy->setEnabled(!m_place->text().isEmpty());
    if (!m_noKnownData->isHidden()) {
        // Any text in one of the two boxes contradicts "unknown", so the mark goes off and cannot
        // be set.
        if (!m_date->text().isEmpty() || !m_place->text().isEmpty()) {
            m_noKnownData->setEnabled(false);
            m_noKnownData->setChecked(false);
        } else {
            m_noKnownData->setEnabled(true);
            // With both boxes empty, the mark comes on again if the node still holds something.
            // This looks at the record and not at the boxes, which are stored later.
            m_noKnownData->setChecked(ShownNode && !IsEmpty(ShownNode));
        }
    }
    if (TabShown(m_moreTab)) {
        // Unmarried means no date, no place and no "unknown" mark. Typing a date disables that
        // mark and so unticks unmarried; with both boxes empty and the mark off, it is ticked.
        m_unmarried->setChecked(m_noKnownData->isEnabled() && !m_noKnownData->isChecked());
        m_marksTouched = true;
    }
}

void TDetailsForm::Fakt2Change()
{
    if (m_filling)
        return;
    TMyData* second = SecondNode(true);
    m_noKnownData2->setVisible(second != nullptr);
    if (!second)
        return;
    m_noKnownData2->setEnabled(m_date2->text().isEmpty() && m_place2->text().isEmpty());
    // Same rule as ShowUnknownMark, applied to the second event: after its boxes are emptied, a
    // date still in the record ticks the mark.
    m_noKnownData2->setChecked(m_noKnownData2->isEnabled() &&
                               (second->GetValue().compare(u"Y", Qt::CaseInsensitive) == 0 || !LacksDateAndPlace(second)));
}

// Brings a typed date into its normal form when the box is left, if the options ask for it. An
// unchanged text returns early and is not marked as edited.
void TDetailsForm::DatumExit(QLineEdit* box)
{
    if (!Options().AutoRepairDates)
        return;
    const QString normalized = NormalizeDateInput(box->text());
    if (normalized == box->text())
        return;
    const bool wasFilling = m_filling;
    // Keeps FaktChange and Fakt2Change quiet, since only the spelling of the date changes here.
    m_filling = true;
    box->setText(normalized);
    // setText has cleared the mark; without this line StoreFact would pass over the date of the
    // second event.
    box->setModified(true);
    m_filling = wasFilling;
}

void TDetailsForm::NoKnownDataClick()
{
    // For a marriage, "date and place unknown" implies that it took place, so ticking it unticks
    // unmarried and the reverse.
    if (TabShown(m_moreTab)) {
        m_unmarried->setChecked(!m_noKnownData->isChecked());
        m_marksTouched = true;
    }
}

void TDetailsForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Fixed at half the width of the tabs, so the columns of the name and the address page meet at
    // the same place.
    for (QWidget* half : {m_nameLeft, m_addressLeft})
        half->setFixedWidth(m_tabs->width() / 2);
}

bool TDetailsForm::eventFilter(QObject* watched, QEvent* event)
{
    // Called for the line edits and the street box, on which Build has installed this filter.
    if (CaretToEndOnEnter(watched, event, m_street))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TDetailsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimized window returns. It
    // must not centre the dialog again or clear PersonToOpen.
    if (event->spontaneous())
        return;
    // Null after closing tells the caller that no linked person was chosen; JumpTo sets it.
    PersonToOpen = nullptr;
    SetOwnerDrawTabs(this);
    m_sourcePages->setCurrentIndex(0);
    ShowAllTabs(this, m_tabs);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    // The first box that can be typed into gets the focus; hidden, disabled and read-only ones are
    // passed over.
    if (QWidget* tab = m_tabs->currentWidget())
        for (QLineEdit* e : tab->findChildren<QLineEdit*>())
            if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
                e->setFocus();
                break;
            }
}

// accept() and reject() both lead here, as does the jump to a linked person. A dialog that is not
// visible closes without storing.
void TDetailsForm::done(int result)
{
    // Every way of closing stores; a refused store keeps the dialog open.
    if (isVisible() && !StoreFact(ShownNode))
        return;
    QDialog::done(result);
}

TDetailsForm& DetailsForm()
{
    // Made at first use and kept for good, which is why each opening has to reset what the last
    // one left.
    static TDetailsForm* form = new TDetailsForm;
    return *form;
}

void TDetailsForm::UpdateGodparentIcons()
{
    // Linked persons mark both tabs; without them the text alone marks the outer one.
    const bool persons = m_godList->count() > 0;
    // Called by ShowNode and whenever the list of linked persons changes.
    const QString people = QStringLiteral("users_men_women"), none = QStringLiteral("empty");
    SetEditorTabIcon(m_godTabs, m_godPersonsTab, persons ? people : none);
    SetEditorTabIcon(m_godTabs, m_godTextTab, !m_godMemo->toPlainText().isEmpty() ? people : none);
    SetEditorTabIcon(m_tabs, m_godTab, persons || !m_godMemo->toPlainText().isEmpty() ? people : none);
}

}  // namespace wzk
