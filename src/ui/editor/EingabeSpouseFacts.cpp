// The partner page's partnership fact list: the facts of the family with the
// partner chosen in the partner list, on the same model as the person's fact
// list, and the partnership fact tabs below it.  The fact shown is stored
// when the user leaves its row, chooses another partner, leaves the page,
// links or unlinks a relative, or closes the editor.

#include "ui/editor/TreeColumnWidths.h"
#include "ui/editor/EingabeForm.h"
#include "ui/editor/NoteListSheet.h"
#include "ui/editor/PersonLinkList.h"
#include "ui/editor/FactInputBoxes.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/editor/FactSourceSheets.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/MediaSheet.h"

#include "core/FactDetailRules.h"
#include "core/FactEdits.h"
#include "core/FactLabels.h"
#include "core/Family.h"
#include "core/Godparents.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonFactModel.h"
#include "core/TagInfo.h"
#include "services/Language.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Keeps the list of the chosen partnership's facts in step with the tabs that edit one of them.
// The work runs in a cycle: FillSpouseFactTree loads the family and picks a fact,
// ShowSpouseFactDetails spreads it over the boxes, CollectSpouseFactInput gathers them and
// StoreSpouseFact writes them back. Handlers that move to another fact, partner or page store
// first and stay put when that returns false. m_state.SelectedSpouseFact names the fact the boxes
// belong to, and m_filling marks changes made by code, which the handlers ignore.
constexpr int kPartnersPage = 3;  // index of "TSPartner" among the pages

QLineEdit* LineEdit(const char* name)
{
    return Named(new QLineEdit, name);
}

QWidget* SpouseSheet(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* w = Named(new QWidget, name);
    tabs->addTab(w, caption);
    return w;
}

// The TYPE texts of a religious marriage.
bool IsReligiousMarriageType(const QString& type)
{
    // The whole text must match apart from case: "religious" counts, "Religious ceremony" does not
    // and is then shown as text in the value box.
    for (const char* t : {"RELI", "Religious", "Religious marriage"})
        if (type.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

// Returns the panel without a parent, so the caller has to place it. m_pages and m_partnersPage
// must exist, because their signals are connected here; m_factTree may be null, and then the two
// lists do not share their sort order.
QWidget* TEingabeForm::BuildSpouseFacts()
{
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    m_spouseFactModel = new TPersonFactModel(this);
    m_spouseFactModel->SetRowColours(!IsHighContrast());
    const char* captions[] = {"Ereignis/Fakt", "Datum", "Ort/Beschreibung", "Alter", "Adr", "N", "Q", "M", "V"};
    // The loop reads fcCount entries, so a new column needs a caption here and a width in the
    // array below.
    for (int i = 0; i < fcCount; ++i)
        m_spouseFactModel->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(captions[i]));
    m_spouseFactTree = Named(new TFactTreeView, "IndiSpouseDataTree");
    m_spouseFactTree->setModel(m_spouseFactModel);
    m_spouseFactTree->setRootIsDecorated(false);
    m_spouseFactTree->setUniformRowHeights(true);
    m_spouseFactTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_spouseFactTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_spouseFactTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_spouseFactTree->setSortingEnabled(true);
    QHeaderView* header = m_spouseFactTree->header();
    header->setSectionsMovable(true);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(true);
    const int widths[] = {100, 170, 160, 40, 28, 28, 28, 28, 28};
    for (int i = 0; i < fcCount; ++i)
        header->resizeSection(i, widths[i]);
    header->setMinimumSectionSize(16);
    // This column takes whatever width the others leave; stretching the last section is switched
    // off above so that the two do not compete.
    header->setSectionResizeMode(fcFact, QHeaderView::Stretch);
    // Set before the handlers below are connected, so this first order neither resizes columns nor
    // reaches the other list.
    header->setSortIndicator(fcDate, Qt::AscendingOrder);
    // A picture column sorted by is wider by its glyph.
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this] { AutoSizeTreeColumns(m_spouseFactTree, FactListPictureColumns()); });
    connect(m_spouseFactTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { SpouseFactSelectionChanged(); });
    // Both fact lists share one order: a header click on either sorts the
    // other the same way (a header that has it already does nothing).
    if (m_factTree)
        for (auto [from, to] : {std::pair{m_factTree, m_spouseFactTree}, std::pair{m_spouseFactTree, m_factTree}})
            connect(from->header(), &QHeaderView::sortIndicatorChanged, this,
                    [to](int column, Qt::SortOrder order) { to->header()->setSortIndicator(column, order); });

    auto* split = Named(new QSplitter(Qt::Vertical), "SpousesSplitter");
    {
        // The list with its add and delete buttons below it.
        auto* listBox = new QWidget;
        auto* ll = new QVBoxLayout(listBox);
        ll->setContentsMargins(0, 0, 0, 0);
        ll->addWidget(m_spouseFactTree, 1);
        auto* buttons = new QHBoxLayout;
        m_spouseFactAdd = Named(new QToolButton, "SpouseFactAdd");
        m_spouseFactAdd->setText(QStringLiteral("Hinzufügen..."));
        m_spouseFactAdd->setToolTip(QStringLiteral("Ereignis/Fakt hinzufügen"));
        m_spouseFactDel = Named(new QToolButton, "SpouseFactDel");
        m_spouseFactDel->setText(QStringLiteral("Löschen"));
        m_spouseFactDel->setToolTip(QStringLiteral("ausgewähltes Ereignis/Fakt löschen"));
        connect(m_spouseFactAdd, &QToolButton::clicked, this, [this] { SpouseFactAddClick(); });
        connect(m_spouseFactDel, &QToolButton::clicked, this, [this] { SpouseFactDelClick(true); });
        m_spouseFactReplace = Named(new QToolButton, "SpouseFactReplace");
        m_spouseFactReplace->setText(QStringLiteral("Ersetzen..."));
        m_spouseFactReplace->setToolTip(QStringLiteral("ausgewähltes Ereignis/Fakt ersetzen"));
        connect(m_spouseFactReplace, &QToolButton::clicked, this, [this] { SpouseFactReplaceClick(); });
        buttons->addWidget(m_spouseFactAdd);
        buttons->addWidget(m_spouseFactDel);
        buttons->addWidget(m_spouseFactReplace);
        buttons->addStretch();
        ll->addLayout(buttons);
        split->addWidget(listBox);
    }
    // One chooser serves both adding and replacing; m_choosingReplacement only changes its title.
    // Callers check that it is set and use an empty key when it is not.
    ChooseFamilyFactKind = [this](TPerson* p, int s) {
        return ChooseFactKindFromList(this, true,
                                      m_choosingReplacement ? TranslateKey(QStringLiteral("ReplaceFact")) : QString(),
                                      p && s >= 0 ? p->FindFamily(s) : nullptr);
    };
    m_spouseTabs = Named(new QTabWidget, "SpousePageControl");
    m_spouseFactTab = SpouseSheet(m_spouseTabs, "SpouseFactTabSheet", QStringLiteral("Daten"));
    {
        auto* f = new QFormLayout(m_spouseFactTab);
        m_spFactLabel = Named(new QLabel, "_SpouseFaktLabel");
        QFont bold = m_spFactLabel->font();
        bold.setBold(true);
        m_spFactLabel->setFont(bold);
        f->addRow(m_spFactLabel);
        m_spValue = LineEdit("_SpouseFaktValue");
        m_spType = LineEdit("_SpouseFaktType");
        m_spDate = LineEdit("_SpouseFaktDate");
        m_spPlace = LineEdit("_SpouseFaktPlace");
        m_spReligion = LineEdit("_SpouseFaktReli");
        m_spCause = LineEdit("_SpouseFaktCause");
        m_spNoKnownData = Named(new QCheckBox(QStringLiteral("Datum und Ort unbekannt")), "SpouseNoKnownData");
        m_spCivil = Named(new QCheckBox(QStringLiteral("(standes)amtlich")), "SpouseCivilCheckBox");
        m_spReligious = Named(new QCheckBox(QStringLiteral("kirchlich/religiös")), "SpouseReliCheckBox");
        f->addRow(Named(new QLabel(QStringLiteral("Beschreibung")), "SpouseValueLabel"), m_spValue);
        f->addRow(Named(new QLabel(QStringLiteral("Art")), "SpouseTypeLabel"), m_spType);
        f->addRow(Named(new QLabel(QStringLiteral("Datum")), "SpouseDateLabel"), m_spDate);
        f->addRow(Named(new QLabel(QStringLiteral("Ort")), "SpousePlaceLabel"), m_spPlace);
        AddPlaceManagerLink(m_spPlace, QStringLiteral("SpouseOrtsOv"));
        f->addRow(Named(new QLabel(QStringLiteral("Religion")), "SpouseReliLabel"), m_spReligion);
        f->addRow(Named(new QLabel(QStringLiteral("Grund:")), "SpouseCauseLabel"), m_spCause);
        f->addRow(m_spNoKnownData);
        f->addRow(m_spCivil);
        f->addRow(m_spReligious);
    }
    m_spouseNotesTab = SpouseSheet(m_spouseTabs, "SpouseNotesTabSheet", QStringLiteral("Notizen"));
    // The partnership fact's notes: one memo with the add button, from two
    // notes on with their list.
    m_spNotes = new TNoteListSheet(m_spouseNotesTab, QStringLiteral("Spouse"));
    m_spNotes->SetAddAlwaysShown(true);
    // The callbacks read m_state at the moment they are called, so the sheet follows a change of
    // person without being told.
    m_spNotes->Person = [this] { return m_state.CurrentPerson; };
    m_spNotes->Changed = [this] { UpdateSpouseTabIcons(); };
    m_spNote = m_spNotes->Memo;
    m_spouseWitnessesTab = SpouseSheet(m_spouseTabs, "SpouseWitnessesTabSheet", QStringLiteral("Trauzeugen"));
    {
        // The witnesses as text on one page, as linked persons on the other.
        m_spWitnessTabs = Named(new QTabWidget, "SpouseWitnessesPageControl");
        m_spWitnessText = SpouseSheet(m_spWitnessTabs, "TextZeugenTabSheet", QStringLiteral("Text"));
        auto* text = new QVBoxLayout(m_spWitnessText);
        auto* caption = new QHBoxLayout;
        caption->addWidget(Named(new QLabel(QStringLiteral("Trauzeugen:")), "LabelZeugen"));
        caption->addStretch();
        auto* info = Named(new QToolButton, "TzInfoButton");
        info->setIcon(EditorTabIcon(QStringLiteral("information")));
        info->setAutoRaise(true);
        info->setToolTip(QStringLiteral("Die Trauzeugen entweder\nals Text oder als\nPersonen eingeben."));
        caption->addWidget(info);
        text->addLayout(caption);
        m_spWitnesses = Named(new QPlainTextEdit, "Trauzeugen");
        text->addWidget(m_spWitnesses, 1);
        m_spWitnessPersons = SpouseSheet(m_spWitnessTabs, "PersonenZeugenTabSheet", QStringLiteral("Personen"));
        m_witnesses = new TPersonLinkList(m_spWitnessPersons, "Trauzeuge");
        (new QVBoxLayout(m_spWitnessPersons))->addWidget(m_witnesses->Widget);
        m_witnesses->Person = [this] { return m_state.CurrentPerson; };
        m_witnesses->TypedDate = [this] { return m_spDate->text(); };
        m_witnesses->JumpTo = [this](TPerson* other) {
            // Going to a witness leaves the current person, so the person is stored first; a
            // refusal keeps the editor where it is.
            if (StorePerson(false, true))
                ShowPerson(other);
        };
        m_witnesses->Changed = [this] { UpdateWitnessIcons(); };
        (new QVBoxLayout(m_spouseWitnessesTab))->addWidget(m_spWitnessTabs);
    }
    // Address, contact, sources and media as on the person's fact tabs.
    BuildAddressSheets(m_spouseDetails, m_spouseTabs, QStringLiteral("Spouse"), m_spPlace);
    BuildSourceSheets(m_spouseDetails, QStringLiteral("Spouse"));
    m_spouseDetails.sourceSheets->Media->ListChanged = [this] { UpdateSpouseTabIcons(); };
    {
        // "mehr" opens the tabs up far enough to show the citation's
        // internet address; "weniger" closes them again.
        AddMoreLessButtons(m_spouseDetails.sources, QStringLiteral("Spouse"), m_spMoreSource, m_spMoreSourcePlus,
                           m_spLessSource);
        connect(m_spMoreSource, &QToolButton::clicked, this, [this] { SpouseMoreSourceInfosClick(); });
        connect(m_spMoreSourcePlus, &QToolButton::clicked, this, [this] { SpouseMoreSourceInfosClick(); });
        connect(m_spLessSource, &QToolButton::clicked, this, [this] { SpouseLessSourceInfosClick(); });
        connect(m_spouseDetails.sourceSheets->SourceWeb, &QLineEdit::textChanged, this,
                [this] { SpousePageControlResize(); });
        // Dragging the splitter changes the height without any click, so the buttons are worked
        // out again at every resize.
        m_spouseTabs->installEventFilter(
            new TEventWatch(m_spouseTabs, QEvent::Resize, [this] { SpousePageControlResize(); }));
    }
    m_spousePrivacyTab = SpouseSheet(m_spouseTabs, "SpousePrivacyTabSheet", QStringLiteral("Vertraulich"));
    m_spPrivacy = Named(new QCheckBox(QStringLiteral("Vertrauliche Daten")), "SpousePrivacyCheckBox");
    {
        auto* pl = new QVBoxLayout(m_spousePrivacyTab);
        pl->addWidget(m_spPrivacy);
        pl->addStretch();
    }
    m_spouseMoreTab = SpouseSheet(m_spouseTabs, "SpouseMoreTabSheet", QStringLiteral("Sonstiges"));
    {
        auto* ml = new QVBoxLayout(m_spouseMoreTab);
        m_spUnmarried = Named(new QCheckBox(QStringLiteral("unverheiratet")), "SpouseUnmarriedCheckBox");
        m_spSameSex = Named(new QCheckBox(QStringLiteral("gleichgeschlechtlich")), "SpouseSameSexCheckBox");
        m_spNoChildren = Named(new QCheckBox(QStringLiteral("kinderlos")), "SpouseNoChildrenCheckBox");
        ml->addWidget(m_spUnmarried);
        ml->addWidget(m_spSameSex);
        ml->addWidget(m_spNoChildren);
        ml->addStretch();
    }
    // Only what the user typed or clicked is written back.
    connect(m_spWitnesses, &QPlainTextEdit::textChanged, this,
            [this] { m_spWitnessesTouched = m_spWitnessesTouched || !m_filling; });
    // A check box sends clicked for the user's own clicks but not for setChecked, so showing a
    // fact leaves the touched flag alone.
    for (QCheckBox* c : {m_spNoKnownData, m_spCivil, m_spReligious, m_spPrivacy})
        connect(c, &QCheckBox::clicked, this, [this] { m_spChecksTouched = true; });
    for (QCheckBox* c : {m_spCivil, m_spReligious})
        connect(c, &QCheckBox::clicked, this, [this, c] { SpouseMarriageKindClick(c); });
    for (QLineEdit* e : {m_spDate, m_spPlace})
        connect(e, &QLineEdit::textChanged, this, [this, e] { SpouseFaktChange(e); });
    connect(m_spouseTabs, &QTabWidget::currentChanged, this, [this] { DetailTabChanged(m_spouseTabs, m_spouseDetails); });
    connect(m_spouseFactTree, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        MarkerColumnClicked(m_spouseTabs, m_spouseDetails, m_spouseNotesTab, m_spousePrivacyTab, index.column());
    });
    split->addWidget(m_spouseTabs);
    l->addWidget(split);

    connect(m_partnersPage->Partners(), &QListWidget::currentRowChanged, this, [this] { PartnerChanged(); });
    // Leaving the partner page stores the partnership fact; a refusal stays.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        // Switching back to the partner page sends this signal again and ends here at once. The
        // signal does not tell which page was left, so a change between two other pages runs the
        // store as well.
        if (m_spouseBack || m_filling || index == kPartnersPage)
            return;
        if (!StoreSpouseFact()) {
            m_spouseBack = true;
            m_pages->setCurrentIndex(kPartnersPage);
            m_spouseBack = false;
        }
    });
    // A link or an unlink may delete the family shown: its fact is stored
    // first and the list lets go of its rows until it is filled again.
    // The partners, children and partnership facts name persons and lines
    // of the data just freed when another file is opened.
    ForgetPersonsWithData(this, [this] {
        // Drops the fact without storing it, since the data it belongs to is gone; the two pages
        // are filled only after that.
        ForgetSpouseFacts();
        m_relatives.Linker.Current = nullptr;
        m_partnersPage->Fill();
        m_parentsPage->Fill();
    });
    // False tells the linker that the fact shown could not be stored. True means that it is stored
    // and that the list, the selection and the citation sheet have let go of it.
    m_relatives.Linker.StoreShownFacts = [this] {
        if (!StoreSpouseFact())
            return false;
        // The kind is kept as text because the line itself may not outlive the change. The
        // family's own entry has no parent and is noted as FAM, which FillSpouseFactTree turns
        // back into the family.
        if (m_state.SelectedSpouseFact)
            m_spouseKindLetGo = m_state.SelectedSpouseFact->GetParent() ? m_state.SelectedSpouseFact->GetTag()
                                                                        : QStringLiteral("FAM");
        ForgetSpouseFacts();
        // Runs from the event loop and not inside this call, so the linker can go on before the
        // family is read again. With the form as context, the call is dropped if the form is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { FillSpouseFactTree(); });
        return true;
    };
    return box;
}

// Does not store, so input worth keeping must be stored beforehand. Afterwards the boxes may still
// show their old text, but with no selected fact StoreSpouseFact returns true without writing it
// anywhere.
void TEingabeForm::ForgetSpouseFacts()
{
    m_filling = true;
    m_spouseFactModel->Clear();
    m_state.SelectedSpouseFact = nullptr;
    m_spouseFamily = nullptr;
    m_spouseDetails.sourceSheets->Show(nullptr, false, false);  // its lines may go
    m_filling = false;
}

// Does not store either: callers have to store the fact shown before they refill, because its
// boxes are overwritten at the end.
void TEingabeForm::FillSpouseFactTree()
{
    const bool wasFilling = m_filling;
    m_filling = true;
    TPerson* p = m_state.CurrentPerson;
    const int s = m_partnersPage->Partners()->currentRow();
    // Only complete input with a partner row chosen has a family here; otherwise it stays null and
    // no fact is looked up by kind.
    TMyData* family = p && m_state.InputMode == imComplete && s >= 0 ? p->FindFamily(s) : nullptr;
    // The same family again keeps its fact shown; another shows the kind
    // shown last, else its first row.
    TMyData* keep = family && family == m_spouseFamily ? m_state.SelectedSpouseFact : nullptr;
    // Tried in this order: the fact selected until now, the kind noted by StoreShownFacts, and the
    // kind remembered in m_state. The noted kind serves a single refill and is cleared right
    // after.
    QString kind = m_state.SelectedSpouseFact ? m_state.SelectedSpouseFact->GetTag()
                   : !m_spouseKindLetGo.isEmpty() ? m_spouseKindLetGo
                                                  : m_state.RememberedSpouseFactTag;
    m_spouseKindLetGo.clear();
    // The order comes from the person's fact list and is given to the model and the header alike,
    // so both lists and the sort arrow agree.
    m_spouseFactModel->SetSortOrder(m_factModel->SortColumn(), m_factModel->SortOrder());
    m_spouseFactModel->Fill(p, family);
    m_spouseFactTree->header()->setSortIndicator(m_factModel->SortColumn(), m_factModel->SortOrder());
    m_spouseFamily = family;
    // A kept fact counts only while it still has a row; otherwise the search by kind takes over.
    // With DIV shown last and a family holding ENGA and MARR, no DIV is found and MARR is shown;
    // if the family has ENGA but no MARR, the first row is taken.
    TMyData* shown = keep && m_spouseFactModel->RowOf(keep) >= 0 ? keep : nullptr;
    if (!shown && family && kind == u"FAM")
        shown = family;
    else if (!shown && family && !kind.isEmpty())
        shown = family->FindChild(kind);
    // Nothing of the kind shown last: the marriage, else the first row.
    if (!shown && family)
        shown = family->FindChild(u"MARR");
    if (!shown && m_spouseFactModel->RowCount() > 0)
        shown = m_spouseFactModel->NodeAt(0);
    m_state.SelectedSpouseFact = shown;
    SelectSpouseFactRow(shown);
    // Restored before the details are shown; ShowSpouseFactDetails sets and restores the guard for
    // itself.
    m_filling = wasFilling;
    ShowSpouseFactDetails(shown);
}

// Moving the current row sends currentChanged. Callers set m_filling first, or
// SpouseFactSelectionChanged would take this for a choice made by the user. Null, or a line
// without a row, leaves no current row.
void TEingabeForm::SelectSpouseFactRow(const TMyData* node)
{
    const QModelIndex at = m_spouseFactModel->IndexOf(node);
    if (at.isValid())
        m_spouseFactTree->setCurrentIndex(at);
    else
        m_spouseFactTree->selectionModel()->clearCurrentIndex();
}

void TEingabeForm::UpdateSpouseFactButtons()
{
    TPerson* p = m_state.CurrentPerson;
    const int s = m_partnersPage->Partners()->currentRow();
    m_spouseFactAdd->setEnabled(p && s >= 0 && p->FindFamily(s));
    const TMyData* fact = m_state.SelectedSpouseFact;
    // A fact without a parent is the family's own entry, which can be neither deleted nor replaced
    // here. A fact that IsEmptyEx reports as empty can be deleted but not replaced.
    m_spouseFactDel->setEnabled(fact && fact->GetParent());
    m_spouseFactReplace->setEnabled(fact && fact->GetParent() && !IsEmptyEx(fact, false));
}

void TEingabeForm::SpouseFactAddClick()
{
    TPerson* p = m_state.CurrentPerson;
    // The boxes still belong to the fact selected so far, and the refill below overwrites them, so
    // a refused store ends the action before anything is added.
    if (!p || !StoreSpouseFact())
        return;
    const int s = m_partnersPage->Partners()->currentRow();
    TMyData* family = s >= 0 ? p->FindFamily(s) : nullptr;
    if (!family)
        return;
    const QString key = ChooseFamilyFactKind ? ChooseFamilyFactKind(p, s) : QString();
    // The key may be empty; the null check that follows covers a choice that adds no line.
    TMyData* line = AddFactOfKind(family, key);
    if (!line)
        return;
    // Refilled from the family: the new line has its row, shown at once.
    m_state.SelectedSpouseFact = line;
    // While the family is still the one in m_spouseFamily, the refill keeps the selected fact,
    // here the new line, and does not search by kind.
    FillSpouseFactTree();
    ShowFirstVisibleTab(m_spouseTabs);
    ShowFirstVisibleTab(m_spouseDetails.sourceSheets->SourcePages);
    // A kind of its own with a type: the date is what comes next.
    if (line->GetTag() == u"EVEN" && !line->GetValueByPath(u"TYPE").isEmpty())
        m_spDate->setFocus();
    else
        FocusFirstEditControl(m_spouseTabs);
}

void TEingabeForm::SpouseFactReplaceClick()
{
    TPerson* p = m_state.CurrentPerson;
    TMyData* fact = m_state.SelectedSpouseFact;
    // Storing comes before the kind changes, because the visible boxes were chosen for the old
    // kind.
    if (!p || !StoreSpouseFact() || !fact || !fact->GetParent())
        return;
    const int s = m_partnersPage->Partners()->currentRow();
    if (!ReplaceFactByChoice(fact, [&] { return ChooseFamilyFactKind ? ChooseFamilyFactKind(p, s) : QString(); }))
        return;
    // Refilled from the family: the fact keeps its row under its new kind.
    m_state.SelectedSpouseFact = fact;
    FillSpouseFactTree();
    ShowFirstVisibleTab(m_spouseTabs);
    ShowFirstVisibleTab(m_spouseDetails.sourceSheets->SourcePages);
    if (fact->GetTag() == u"EVEN" && !fact->GetValueByPath(u"TYPE").isEmpty())
        m_spDate->setFocus();
    else
        FocusFirstEditControl(m_spouseTabs);
}

// Unlike adding and replacing, this does not store first: the boxes belong to the line that is
// about to go.
void TEingabeForm::SpouseFactDelClick(bool ask)
{
    TPerson* p = m_state.CurrentPerson;
    TMyData* fact = m_state.SelectedSpouseFact;
    if (!p || !fact || !fact->GetParent())
        return;
    // The row after the deleted one is shown next, else the one before.
    const int row = m_spouseFactModel->RowOf(fact);
    // The callback takes the row out and clears the selection. Removing a row can move the tree's
    // current row, and m_filling keeps SpouseFactSelectionChanged from storing the boxes into the
    // fact being deleted.
    const TFactDeletion done = DeleteFact(p, fact, ask, [&] {
        m_filling = true;
        m_spouseFactModel->RemoveRow(fact);
        m_state.SelectedSpouseFact = nullptr;
        m_filling = false;
    });
    // Covers a deletion that did not go through as well; the fact then stays selected and the user
    // returns to its boxes.
    if (done != TFactDeletion::Deleted) {
        FocusFirstEditControl(m_spouseTabs);
        return;
    }
    const int count = m_spouseFactModel->RowCount();
    // With the row gone, the same number already names the one that followed. Of four rows,
    // deleting row 1 shows row 1 again, formerly row 2; deleting row 3 leaves a count of 3, so row
    // 2 is shown. An emptied list shows nothing.
    TMyData* next = count == 0 ? nullptr : m_spouseFactModel->NodeAt(row < count ? row : count - 1);
    m_filling = true;
    m_state.SelectedSpouseFact = next;
    SelectSpouseFactRow(next);
    m_filling = false;
    ShowSpouseFactDetails(next);
    FocusFirstEditControl(m_spouseTabs);
}

void TEingabeForm::PartnerChanged()
{
    if (m_filling)
        return;
    // The partner list has already moved when this runs, but m_spouseFamily and the selected fact
    // still name the partnership left, so the store writes to the right family.
    if (!StoreSpouseFact()) {
        // Back to the partnership whose fact refused.
        TPerson* p = m_state.CurrentPerson;
        // Stays -1 when the person no longer has the family; the row chosen is then left as it is.
        int back = -1;
        for (int i = 0; p && i < p->FamilyCount(); ++i)
            if (p->FindFamily(i) == m_spouseFamily)
                back = i;
        QListWidget* partners = m_partnersPage->Partners();
        if (back >= 0) {
            // Without the block, going back would send currentRowChanged and run this method a
            // second time.
            const QSignalBlocker block(partners);
            partners->setCurrentRow(back);
        }
        m_partnersPage->Fill();
        return;
    }
    FillSpouseFactTree();
}

void TEingabeForm::SpouseFactSelectionChanged()
{
    if (m_filling)
        return;
    TMyData* node = m_spouseFactModel->NodeAt(m_spouseFactTree->currentIndex().row());
    // The signal also comes when only the column changes within a row; the fact is then the same
    // and needs no store.
    if (node == m_state.SelectedSpouseFact)
        return;
    // SelectedSpouseFact is still the fact being left, and StoreSpouseFact writes to it, so it may
    // be changed only after this has succeeded.
    if (!StoreSpouseFact()) {
        // The tree has already moved on; its way back must not count as a new choice.
        m_filling = true;
        m_spouseFactTree->setCurrentIndex(m_spouseFactModel->IndexOf(m_state.SelectedSpouseFact));
        m_filling = false;
        return;
    }
    m_state.SelectedSpouseFact = node;
    m_filling = true;
    m_spouseFactModel->Refresh();
    m_filling = false;
    ShowSpouseFactDetails(node);
}

// Fits the tabs and boxes to the fact's kind, fills them and resets the touched flags. Boxes the
// kind does not use are emptied as well as hidden, so nothing of the fact shown before stays
// behind. A null node leaves the tabs empty and disabled.
void TEingabeForm::ShowSpouseFactDetails(TMyData* node)
{
    const bool wasFilling = m_filling;
    m_filling = true;
    // Hiding tabs can move the current page, so the active one is noted first and chosen again at
    // the end if the new kind still has it.
    QWidget* activeTab = m_spouseTabs->currentWidget();
    // The kind's flags in the family table choose the tabs and boxes (no
    // node: none).
    const TFactTabs tabs = FactTabsOf(node);
    const QString tag = node ? node->GetTag() : QString();
    auto show = [&](QWidget* tab, bool on) { m_spouseTabs->setTabVisible(m_spouseTabs->indexOf(tab), on); };
    show(m_spouseFactTab, tabs.data);
    show(m_spouseNotesTab, tabs.notes);
    show(m_spouseWitnessesTab, tabs.godparents);
    show(m_spousePrivacyTab, tabs.privacy);
    show(m_spouseMoreTab, tabs.more);
    auto value = [&](const char16_t* path) { return node ? node->GetValueByPath(QStringView(path)) : QString(); };
    // Relies on BuildSpouseFacts having given this tab a QFormLayout; with another layout the cast
    // would be invalid.
    auto* rows = static_cast<QFormLayout*>(m_spouseFactTab->layout());
    {
        // The value box; a value the kind has no box for stays in sight
        // (a marriage's own "Y" or text is never shown).
        const QString own = node ? node->GetValue() : QString();
        // For a kind without a value box, "Y" keeps the box hidden while a text such as "by court"
        // brings it up. The text of a MARR does not, as the box may have to hold the marriage's
        // type further down.
        const bool ownText = !own.isEmpty() && own.compare(u"Y", Qt::CaseInsensitive) != 0 && tag != u"MARR";
        const bool valueBox = tabs.data && (tabs.value || ownText);
        rows->setRowVisible(m_spValue, valueBox);
        SetText(m_spValue, valueBox ? own : QString());
        rows->setRowVisible(m_spDate, tabs.datePlace);
        rows->setRowVisible(m_spPlace, tabs.datePlace);
        SetText(m_spDate, tabs.datePlace ? value(u"DATE") : QString());
        SetText(m_spPlace, tabs.datePlace && node ? GetPlaceText(node) : QString());
        m_spFactLabel->setText(!tabs.data ? QString()
                               : tag.compare(u"EVEN", Qt::CaseInsensitive) == 0 ||
                                       tag.compare(u"FACT", Qt::CaseInsensitive) == 0
                                   ? GetFactLabel(node, false) + u':'
                                   : TranslateKey(tag) + u':');
        rows->setRowVisible(m_spCause, tabs.cause);
        SetText(m_spCause, tabs.cause ? value(u"CAUS") : QString());
        // Civil or religious: a type of neither kind is shown as the value.
        const QString type = value(u"TYPE");
        const bool kinds = tabs.data && tabs.civilReligious;
        const bool civil = kinds && type.compare(u"CIVIL", Qt::CaseInsensitive) == 0;
        const bool religious = kinds && IsReligiousMarriageType(type);
        m_spCivil->setChecked(civil);
        m_spReligious->setChecked(religious);
        // At most one of civil, religious and otherKind is true. A type "Common law" is neither
        // civil nor religious, so both check boxes are hidden and the value box shows "Common
        // law". An empty type leaves both boxes in sight and unchecked.
        const bool otherKind = kinds && !type.isEmpty() && !civil && !religious;
        rows->setRowVisible(m_spCivil, kinds && !otherKind);
        rows->setRowVisible(m_spReligious, kinds && !otherKind);
        if (otherKind) {
            rows->setRowVisible(m_spValue, true);
            SetText(m_spValue, type);
        }
        // The religion with a religious marriage (or for a kind without the boxes).
        const bool religion = tabs.religion && (!kinds || otherKind ? !kinds : religious);
        // Worked out, the condition shows the row for a kind that has a religion but no civil and
        // religious boxes, and for a religious marriage. A civil marriage, one without a type and
        // one of another type do not show it.
        rows->setRowVisible(m_spReligion, tabs.data && religion);
        SetText(m_spReligion, tabs.data && religion ? value(u"RELI") : QString());
        // Date and place unknown: for a kind with date and place but no value box.
        const bool unknown = node && tabs.data && !IsAddressLine(node) && tag != u"EVEN" && tag != u"RESI" &&
                             !tabs.value && tabs.datePlace;
        rows->setRowVisible(m_spNoKnownData, unknown);
        // Once a date or place is given the mark makes no sense, so the box is disabled and,
        // through the test below, also unchecked.
        m_spNoKnownData->setEnabled(m_spDate->text().isEmpty() && m_spPlace->text().isEmpty());
        m_spNoKnownData->setChecked(unknown && m_spNoKnownData->isEnabled() &&
                                    (own.compare(u"Y", Qt::CaseInsensitive) == 0 || !LacksDateAndPlace(node)));
        // The type in its own box (a user's own kind has its type as its
        // name; a marriage's boxes or value box carry its type already).
        // It is not moved into the value box: that box writes the fact's
        // own value, and the type would land there.
        const bool typeBox = node && tabs.data && !kinds && (tabs.type || node->FindChild(u"TYPE")) &&
                             !IsKnownUserFactKind(node);
        rows->setRowVisible(m_spType, typeBox);
        SetText(m_spType, typeBox ? type : QString());
    }
    // Null makes the sheet let go of the fact shown before when the new kind has no notes.
    m_spNotes->Show(tabs.notes ? node : nullptr);
    // Witnesses: the text page, or the persons page when there are linked
    // persons (they win when both hold something).
    m_spWitnesses->setPlainText(tabs.godparents ? GetWitnessesText(node) : QString());
    m_witnesses->Show(tabs.godparents ? node : nullptr, true);
    m_spWitnessTabs->setCurrentWidget(m_witnesses->Count() > 0 ? m_spWitnessPersons : m_spWitnessText);
    m_spPrivacy->setChecked(tabs.privacy && IsPrivate(node));
    ShowDetailSheets(m_spouseDetails, node, tabs);
    // The partnership's marks on its own entry.
    TMyData* family = tabs.more ? node : nullptr;
    // Cleared first, so that the marks of a family entry do not remain when another fact is shown;
    // UpdateSpouseTabIcons reads these boxes whatever the kind.
    for (QCheckBox* b : {m_spUnmarried, m_spSameSex, m_spNoChildren})
        b->setChecked(false);
    if (family) {
        m_spUnmarried->setChecked(IsUnmarriedFamily(family));
        m_spSameSex->setChecked(IsSameSexFamilyRecord(family));
        // A family with a CHIL line cannot be marked as childless: the box is disabled and
        // unchecked whatever IsChildlessFamily says.
        const bool children = family->HasChild(u"CHIL");
        m_spNoChildren->setEnabled(!children);
        m_spNoChildren->setChecked(!children && IsChildlessFamily(family));
    }
    // Must follow the filling of the boxes, which can set the flags itself if it leaves m_filling
    // out; from here on a set flag means input by the user.
    m_spWitnessesTouched = m_spChecksTouched = false;
    const int active = m_spouseTabs->indexOf(activeTab);
    if (active >= 0 && m_spouseTabs->isTabVisible(active))
        m_spouseTabs->setCurrentIndex(active);
    else
        ShowFirstVisibleTab(m_spouseTabs);
    m_spouseTabs->setEnabled(node != nullptr);
    UpdateSpouseTabIcons();
    UpdateSpouseFactButtons();
    m_filling = wasFilling;
}

// Reads the boxes and not the stored fact, so the icons can follow input that has not been stored
// yet.
void TEingabeForm::UpdateSpouseTabIcons()
{
    auto set = [this](QWidget* page, bool content, const char* icon) {
        SetEditorTabIcon(m_spouseTabs, page, content ? QString::fromLatin1(icon) : QStringLiteral("empty"));
    };
    // isHidden asks for the box's own state. isVisible would be false whenever another tab is in
    // front, and the icon would be lost just by changing tabs.
    auto shownText = [](const QLineEdit* e) { return !e->isHidden() && !e->text().isEmpty(); };
    auto filled = [](std::initializer_list<const QLineEdit*> edits) {
        for (const QLineEdit* e : edits)
            if (!e->text().isEmpty())
                return true;
        return false;
    };
    // A date or place goes before text: a fact with both a date and a value gets the calendar.
    const bool dated = shownText(m_spDate) || shownText(m_spPlace);
    SetEditorTabIcon(m_spouseTabs, m_spouseFactTab,
                     dated                                             ? QStringLiteral("calendar")
                     : shownText(m_spValue) || shownText(m_spType) ? QStringLiteral("textfield")
                                                                       : QStringLiteral("empty"));
    const TDetailSheets& d = m_spouseDetails;
    set(d.address, !d.street->toPlainText().isEmpty() || filled({d.city, d.zip, d.state, d.country}),
        "book_addresses");
    set(d.contact, filled({d.phone, d.fax, d.email, d.website}), "book_addresses");
    UpdateWitnessIcons();
    set(m_spouseNotesTab, !m_spNote->toPlainText().isEmpty(), "page_white_text");
    {
        // Any citation page with a picture, or citations at all.
        const QTabWidget* pages = d.sourceSheets->SourcePages;
        // The list is asked first; only when it is empty are the pages searched, up to the first
        // one whose icon is set and is not "empty".
        bool cited = d.sourceList->count() > 0;
        for (int i = 0; i < pages->count() && !cited; ++i) {
            const QString icon = EditorTabIconName(pages->widget(i));
            cited = !icon.isEmpty() && icon != u"empty";
        }
        set(d.sources, cited, "book");
    }
    set(d.media, d.mediaList->count() > 0, "picture-zq");
    set(m_spousePrivacyTab, m_spPrivacy->isChecked(), "lock");
    set(m_spouseMoreTab, m_spUnmarried->isChecked() || m_spSameSex->isChecked() || m_spNoChildren->isChecked(),
        "information");
}

// The outer tab is marked when either form of witnesses has content, while each inner page is
// marked for its own content only.
void TEingabeForm::UpdateWitnessIcons()
{
    const bool text = !m_spWitnesses->toPlainText().isEmpty();
    const bool persons = m_witnesses->Count() > 0;
    auto set = [](QTabWidget* tabs, QWidget* page, bool content) {
        SetEditorTabIcon(tabs, page, content ? QStringLiteral("users_men_women") : QStringLiteral("empty"));
    };
    set(m_spouseTabs, m_spouseWitnessesTab, text || persons);
    set(m_spWitnessTabs, m_spWitnessText, text);
    set(m_spWitnessTabs, m_spWitnessPersons, persons);
}

void TEingabeForm::SpouseFaktChange(QObject* sender)
{
    // SetText in ShowSpouseFactDetails also sends textChanged, but that method works out the
    // unknown box itself, so changes made while filling are left alone.
    if (m_filling || !m_state.CurrentPerson || !isVisible())
        return;
    const bool place = !m_spPlace->text().isEmpty();
    if (sender == m_spPlace && m_spouseTabs->isTabVisible(m_spouseTabs->indexOf(m_spouseDetails.address)))
        m_spouseDetails.placeCopy->setEnabled(place);
    if (m_spNoKnownData->isHidden())
        return;
    if (!m_spDate->text().isEmpty() || place) {
        m_spNoKnownData->setEnabled(false);
        m_spNoKnownData->setChecked(false);
    } else {
        // A marriage known to have happened, or one of a known kind.
        m_spNoKnownData->setEnabled(true);
        const TMyData* fact = m_state.SelectedSpouseFact;
        // When both boxes are empty again, the mark comes back from the stored value or from a
        // ticked kind. Ticking the civil box of an undated marriage therefore ticks this one too,
        // by way of SpouseMarriageKindClick.
        m_spNoKnownData->setChecked((fact && fact->GetValue().compare(u"Y", Qt::CaseInsensitive) == 0) ||
                                    m_spCivil->isChecked() || m_spReligious->isChecked());
    }
    UpdateSpouseTabIcons();
}

void TEingabeForm::SpouseMarriageKindClick(QCheckBox* box)
{
    // The two boxes exclude each other but may both be off: ticking one clears the other, and
    // unticking it ticks nothing. setChecked sends no clicked signal, so the other box does not
    // call this method in turn.
    if (box->isChecked())
        (box == m_spCivil ? m_spReligious : m_spCivil)->setChecked(false);
    UpdateSpouseReligionRow();
    SpouseFaktChange(box);
}

// Hiding the row also empties its box. When the religious box is ticked again, the box is filled
// from the stored RELI, unless it already holds text.
void TEingabeForm::UpdateSpouseReligionRow()
{
    const TFactTabs tabs = FactTabsOf(m_state.SelectedSpouseFact);
    const bool religion = tabs.data && tabs.religion && m_spReligious->isChecked();
    static_cast<QFormLayout*>(m_spouseFactTab->layout())->setRowVisible(m_spReligion, religion);
    if (!religion)
        SetText(m_spReligion, QString());
    else if (m_spReligion->text().isEmpty() && m_state.SelectedSpouseFact)
        SetText(m_spReligion, m_state.SelectedSpouseFact->GetValueByPath(u"RELI"));
}

// ---- "mehr" and "weniger" of the partnership's citation ---------------------------------

int TEingabeForm::SpouseTabsMinHeight() const
{
    // The height 132 is meant for 96 dpi and is scaled to the screen; the tabs' own minimum wins
    // when it is larger.
    return std::max(ScaledFrom96(132, GetScreenDpi()), m_spouseTabs->minimumSizeHint().height());
}

void TEingabeForm::SpouseMoreSourceInfosClick()
{
    // The same sum decides in SpousePageControlResize whether the tabs count as open, so the two
    // must be changed together.
    const int wanted = SpouseTabsMinHeight() + ScaledFrom96(MoreLessThreshold96, GetScreenDpi());
    if (auto* split = qobject_cast<QSplitter*>(m_spouseTabs->parentWidget()); split && m_spouseTabs->height() < wanted) {
        const QList<int> sizes = split->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // The tabs take their height from the fact list and the total stays the same. Sizes of 300
        // and 150 with 250 wanted become 200 and 250; if more is wanted than there is, the list
        // gets 0, not a negative size.
        split->setSizes({std::max(0, total - wanted), wanted});
    }
    m_spMoreSource->setVisible(false);
    m_spMoreSourcePlus->setVisible(false);
    m_spLessSource->setVisible(true);
}

void TEingabeForm::SpouseLessSourceInfosClick()
{
    const int least = SpouseTabsMinHeight();
    if (auto* split = qobject_cast<QSplitter*>(m_spouseTabs->parentWidget())) {
        const QList<int> sizes = split->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // The opposite of the "mehr" click: the tabs go to their least height and the rest of the
        // total returns to the fact list.
        split->setSizes({std::max(0, total - least), least});
    }
    m_spLessSource->setVisible(false);
    const bool web = !m_spouseDetails.sourceSheets->SourceWeb->text().isEmpty();
    // Exactly one of the two buttons comes back: the plus form when the citation has an internet
    // address, which is out of sight while the tabs are low.
    m_spMoreSource->setVisible(!web);
    m_spMoreSourcePlus->setVisible(web);
}

void TEingabeForm::SpousePageControlResize()
{
    // The state is read from the height itself and not remembered from the last click, so the
    // buttons are also right after the user has dragged the splitter.
    const bool open =
        m_spouseTabs->height() >= SpouseTabsMinHeight() + ScaledFrom96(MoreLessThreshold96, GetScreenDpi());
    const TMoreLessButtons b = MoreLessButtons(open, !m_spouseDetails.sourceSheets->SourceWeb->text().isEmpty());
    m_spMoreSource->setVisible(b.more);
    m_spMoreSourcePlus->setVisible(b.morePlus);
    m_spLessSource->setVisible(b.less);
}

// Takes a snapshot of the boxes and changes neither widgets nor data. Beside the contents it
// records which tabs and boxes are shown and which the user touched, so that a box left alone can
// be told from one that was emptied on purpose.
TSpouseFactInput TEingabeForm::CollectSpouseFactInput() const
{
    TSpouseFactInput in;
    in.partnerPage = m_pages->isTabVisible(kPartnersPage);
    auto tab = [&](QWidget* w) { return m_spouseTabs->isTabVisible(m_spouseTabs->indexOf(w)); };
    TFactInput& f = in.fact;
    f.dataTab = tab(m_spouseFactTab);
    TFactInputBoxes boxes;
    boxes.value = m_spValue;
    boxes.type = m_spType;
    boxes.date = m_spDate;
    boxes.place = m_spPlace;
    boxes.religion = m_spReligion;
    boxes.cause = m_spCause;
    GatherFactFields(f, boxes);
    // The unknown box counts once clicked: showing a fact never changes it.
    f.noKnownDataVisible = f.dataTab && !m_spNoKnownData->isHidden() &&
                           (m_spChecksTouched || m_spDate->isModified() || m_spPlace->isModified());
    // An edited date or place counts like a click in the condition above, because SpouseFaktChange
    // ticks or unticks this box as they change.
    f.noKnownData = m_spNoKnownData->isChecked();
    f.notesTab = tab(m_spouseNotesTab);
    // Holds the text, whether its tab is shown and whether the user touched it; the witnesses
    // below follow the same pattern.
    f.note = TEditField{m_spNote->toPlainText(), f.notesTab, m_spNotes->Touched()};
    f.noteLine = m_spNotes->ShownLine();
    f.privacyVisible = tab(m_spousePrivacyTab) && m_spChecksTouched;
    f.privacy = m_spPrivacy->isChecked();
    // The value box counts too, because it holds the type of a marriage that is neither civil nor
    // religious.
    in.marriageTypeTouched = m_spChecksTouched || m_spValue->isModified();
    in.civilVisible = f.dataTab && !m_spCivil->isHidden();
    in.civil = m_spCivil->isChecked();
    in.religiousVisible = f.dataTab && !m_spReligious->isHidden();
    in.religious = m_spReligious->isChecked();
    CollectDetailSheets(m_spouseDetails, f);
    const TFactSourceSheets& sheets = *m_spouseDetails.sourceSheets;
    in.mediaTab = tab(m_spouseDetails.media);
    in.mediaIndex = sheets.ShownMedium();
    in.media = sheets.MediaInput();
    in.sourcesTab = tab(m_spouseDetails.sources);
    in.citationPending = sheets.CitationPending();
    in.citation = sheets.ShownCitation();
    in.citationInput = sheets.CitationInput();
    in.witnessesTab = tab(m_spouseWitnessesTab);
    in.witnesses = TEditField{m_spWitnesses->toPlainText(), in.witnessesTab, m_spWitnessesTouched};
    in.moreTab = tab(m_spouseMoreTab);
    in.unmarriedEnabled = in.moreTab && m_spUnmarried->isEnabled();
    in.unmarried = m_spUnmarried->isChecked();
    in.sameSex = m_spSameSex->isChecked();
    in.noChildren = m_spNoChildren->isChecked();
    in.noChildrenEnabled = m_spNoChildren->isEnabled();
    return in;
}

// True also when there is nothing to store: no person, no selected fact or a hidden partner page.
// Callers can then go on just as after a successful store. False means that the fact was refused
// and that the partner page has been brought to the front.
bool TEingabeForm::StoreSpouseFact()
{
    TPerson* p = m_state.CurrentPerson;
    TMyData* node = m_state.SelectedSpouseFact;
    if (!p || !node || !m_pages->isTabVisible(kPartnersPage))
        return true;
    const TSpouseFactStoreResult r = StoreSpouseFactInput(p, node, CollectSpouseFactInput());
    if (!r.ok) {
        m_pages->setCurrentIndex(kPartnersPage);
        // Only a refused type or date has a box to go to; any other refusal brings up the page
        // alone.
        QLineEdit* focus = r.focus == TFactField::Type ? m_spType : r.focus == TFactField::Date ? m_spDate : nullptr;
        if (focus) {
            m_spouseTabs->setCurrentWidget(m_spouseFactTab);
            focus->setFocus();
        }
        return false;
    }
    // The modified and touched marks are cleared only after success. After a refusal they stay
    // set, so the next attempt still sees what the user typed.
    for (QLineEdit* e : {m_spValue, m_spType, m_spDate, m_spPlace, m_spReligion, m_spCause})
        e->setModified(false);
    ClearDetailModified(m_spouseDetails);
    m_spouseDetails.sourceSheets->Stored(r.citation);
    m_spNotes->Stored();
    m_spWitnessesTouched = m_spChecksTouched = false;
    if (r.unmarriedDeclined) {
        const bool wasFilling = m_filling;
        m_filling = true;
        // The mark was not accepted, so the box goes back to what the family says. The family is
        // the fact's parent, or the node itself when the family's own entry is shown.
        m_spUnmarried->setChecked(IsUnmarriedFamily(node->GetParent() ? node->GetParent() : node));
        m_filling = wasFilling;
    }
    m_spouseFactModel->Refresh();
    return true;
}

}  // namespace wzk
