// The partner page's partnership fact list: the facts of the family with the
// partner chosen in the partner list, on the same model as the person's fact
// list, and the partnership fact tabs below it.  The fact shown is stored
// when the user leaves its row, chooses another partner, leaves the page,
// links or unlinks a relative, or closes the editor.

#include "ui/editor/EingabeForm.h"
#include "ui/editor/NoteListSheet.h"
#include "ui/editor/PersonLinkList.h"
#include "ui/editor/FactInputBoxes.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/editor/FactSourceSheets.h"

#include "core/FactEdits.h"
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

// The kinds the family table marks as civil or religious marriages.
bool CivilOrReligiousKind(const TMyData* node)
{
    return node && TagInfo && TagInfo->FamTagProperty(GetTagWithType(node), 21);
}

}  // namespace

QWidget* TEingabeForm::BuildSpouseFacts()
{
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    m_spouseFactModel = new TPersonFactModel(this);
    m_spouseFactModel->SetRowColours(!IsHighContrast());
    const char* captions[] = {"Ereignis/Fakt", "Datum", "Ort/Beschreibung", "Alter", "Adr", "N", "Q", "M", "V"};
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
    header->setSectionResizeMode(fcFact, QHeaderView::Stretch);
    header->setSortIndicator(fcDate, Qt::AscendingOrder);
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
    ChooseFamilyFactKind = [this](TPerson* p, int s) {
        return ChooseFactKindFromList(this, true,
                                      m_choosingReplacement ? TranslateKey(QStringLiteral("ReplaceFact")) : QString(),
                                      p && s >= 0 ? p->FindFamily(s) : nullptr);
    };
    m_spouseTabs = Named(new QTabWidget, "SpousePageControl");
    m_spouseFactTab = SpouseSheet(m_spouseTabs, "SpouseFactTabSheet", QStringLiteral("Daten"));
    {
        auto* f = new QFormLayout(m_spouseFactTab);
        m_spValue = LineEdit("_SpouseFaktValue");
        m_spType = LineEdit("_SpouseFaktType");
        m_spDate = LineEdit("_SpouseFaktDate");
        m_spPlace = LineEdit("_SpouseFaktPlace");
        m_spReligion = LineEdit("_SpouseFaktReli");
        m_spCause = LineEdit("_SpouseFaktCause");
        m_spNoKnownData = Named(new QCheckBox(QStringLiteral("Datum und Ort unbekannt")), "SpouseNoKnownData");
        m_spCivil = Named(new QCheckBox(QStringLiteral("standesamtlich")), "SpouseCivilCheckBox");
        m_spReligious = Named(new QCheckBox(QStringLiteral("kirchlich")), "SpouseReliCheckBox");
        f->addRow(Named(new QLabel(QStringLiteral("Beschreibung")), "SpouseValueLabel"), m_spValue);
        f->addRow(Named(new QLabel(QStringLiteral("Art")), "SpouseTypeLabel"), m_spType);
        f->addRow(Named(new QLabel(QStringLiteral("Datum")), "SpouseDateLabel"), m_spDate);
        f->addRow(Named(new QLabel(QStringLiteral("Ort")), "SpousePlaceLabel"), m_spPlace);
        AddPlaceManagerLink(m_spPlace, QStringLiteral("SpouseOrtsOv"));
        f->addRow(Named(new QLabel(QStringLiteral("Religion")), "SpouseReliLabel"), m_spReligion);
        f->addRow(Named(new QLabel(QStringLiteral("Ursache")), "SpouseCauseLabel"), m_spCause);
        f->addRow(m_spNoKnownData);
        f->addRow(m_spCivil);
        f->addRow(m_spReligious);
    }
    m_spouseNotesTab = SpouseSheet(m_spouseTabs, "SpouseNotesTabSheet", QStringLiteral("Notizen"));
    // The partnership fact's notes: one memo with the add button, from two
    // notes on with their list.
    m_spNotes = new TNoteListSheet(m_spouseNotesTab, QStringLiteral("Spouse"));
    m_spNotes->SetAddAlwaysShown(true);
    m_spNotes->Person = [this] { return m_state.CurrentPerson; };
    m_spNote = m_spNotes->Memo;
    m_spouseWitnessesTab = SpouseSheet(m_spouseTabs, "SpouseWitnessesTabSheet", QStringLiteral("Trauzeugen"));
    m_spWitnesses = Named(new QPlainTextEdit, "Trauzeugen");
    {
        // The witnesses as text beside the linked persons.
        auto* row = new QHBoxLayout(m_spouseWitnessesTab);
        row->addWidget(m_spWitnesses, 1);
        m_witnesses = new TPersonLinkList(m_spouseWitnessesTab, "Trauzeuge");
        row->addWidget(m_witnesses->Widget, 1);
        m_witnesses->Person = [this] { return m_state.CurrentPerson; };
        m_witnesses->TypedDate = [this] { return m_spDate->text(); };
        m_witnesses->JumpTo = [this](TPerson* other) {
            if (StorePerson(false, true))
                ShowPerson(other);
        };
    }
    // Address, contact, sources and media as on the person's fact tabs.
    BuildAddressSheets(m_spouseDetails, m_spouseTabs, QStringLiteral("Spouse"), m_spPlace);
    BuildSourceSheets(m_spouseDetails, QStringLiteral("Spouse"));
    connect(m_spPlace, &QLineEdit::textChanged, this,
            [this] { m_spouseDetails.placeCopy->setEnabled(!m_spPlace->text().isEmpty()); });
    m_spousePrivacyTab = SpouseSheet(m_spouseTabs, "SpousePrivacyTabSheet", QStringLiteral("Vertraulich"));
    m_spPrivacy = Named(new QCheckBox(QStringLiteral("Vertrauliche Daten")), "SpousePrivacyCheckBox");
    {
        auto* pl = new QVBoxLayout(m_spousePrivacyTab);
        pl->addWidget(m_spPrivacy);
        pl->addStretch();
    }
    m_spouseMoreTab = SpouseSheet(m_spouseTabs, "SpouseMoreTabSheet", QStringLiteral("Mehr"));
    {
        auto* ml = new QVBoxLayout(m_spouseMoreTab);
        m_spUnmarried = Named(new QCheckBox(QStringLiteral("unverheiratet")), "SpouseUnmarriedCheckBox");
        m_spSameSex = Named(new QCheckBox(QStringLiteral("gleichgeschlechtlich")), "SpouseSameSexCheckBox");
        m_spNoChildren = Named(new QCheckBox(QStringLiteral("keine Kinder")), "SpouseNoChildrenCheckBox");
        ml->addWidget(m_spUnmarried);
        ml->addWidget(m_spSameSex);
        ml->addWidget(m_spNoChildren);
        ml->addStretch();
    }
    // Only what the user typed or clicked is written back.
    connect(m_spWitnesses, &QPlainTextEdit::textChanged, this,
            [this] { m_spWitnessesTouched = m_spWitnessesTouched || !m_filling; });
    for (QCheckBox* c : {m_spNoKnownData, m_spCivil, m_spReligious, m_spPrivacy})
        connect(c, &QCheckBox::clicked, this, [this] { m_spChecksTouched = true; });
    // Civil and religious exclude each other.
    // The religion belongs to a religious ceremony only.
    auto religionFollows = [this] {
        static_cast<QFormLayout*>(m_spouseFactTab->layout())->setRowVisible(m_spReligion, m_spReligious->isChecked());
    };
    connect(m_spCivil, &QCheckBox::clicked, this, [this, religionFollows](bool on) {
        if (on)
            m_spReligious->setChecked(false);
        religionFollows();
    });
    connect(m_spReligious, &QCheckBox::clicked, this, [this, religionFollows](bool on) {
        if (on)
            m_spCivil->setChecked(false);
        religionFollows();
    });
    split->addWidget(m_spouseTabs);
    l->addWidget(split);

    connect(m_partnersPage->Partners(), &QListWidget::currentRowChanged, this, [this] { PartnerChanged(); });
    // Leaving the partner page stores the partnership fact; a refusal stays.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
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
    m_relatives.Linker.StoreShownFacts = [this] {
        if (!StoreSpouseFact())
            return false;
        if (m_state.SelectedSpouseFact)
            m_spouseKindLetGo = m_state.SelectedSpouseFact->GetParent() ? m_state.SelectedSpouseFact->GetTag()
                                                                        : QStringLiteral("FAM");
        ForgetSpouseFacts();
        QTimer::singleShot(0, this, [this] { FillSpouseFactTree(); });
        return true;
    };
    return box;
}

void TEingabeForm::ForgetSpouseFacts()
{
    m_filling = true;
    m_spouseFactModel->Clear();
    m_state.SelectedSpouseFact = nullptr;
    m_spouseFamily = nullptr;
    m_spouseDetails.sourceSheets->Show(nullptr, false, false);  // its lines may go
    m_filling = false;
}

void TEingabeForm::FillSpouseFactTree()
{
    const bool wasFilling = m_filling;
    m_filling = true;
    TPerson* p = m_state.CurrentPerson;
    const int s = m_partnersPage->Partners()->currentRow();
    TMyData* family = p && m_state.InputMode == imComplete && s >= 0 ? p->FindFamily(s) : nullptr;
    // The same family again keeps its fact shown; another shows the kind
    // shown last, else its first row.
    TMyData* keep = family && family == m_spouseFamily ? m_state.SelectedSpouseFact : nullptr;
    QString kind = m_state.SelectedSpouseFact ? m_state.SelectedSpouseFact->GetTag()
                   : !m_spouseKindLetGo.isEmpty() ? m_spouseKindLetGo
                                                  : m_state.RememberedSpouseFactTag;
    m_spouseKindLetGo.clear();
    m_spouseFactModel->SetSortOrder(m_factModel->SortColumn(), m_factModel->SortOrder());
    m_spouseFactModel->Fill(p, family);
    m_spouseFactTree->header()->setSortIndicator(m_factModel->SortColumn(), m_factModel->SortOrder());
    m_spouseFamily = family;
    TMyData* shown = keep && m_spouseFactModel->RowOf(keep) >= 0 ? keep : nullptr;
    if (!shown && family && kind == u"FAM")
        shown = family;
    else if (!shown && family && !kind.isEmpty())
        shown = family->FindChild(kind);
    if (!shown && m_spouseFactModel->RowCount() > 0)
        shown = m_spouseFactModel->NodeAt(0);
    m_state.SelectedSpouseFact = shown;
    SelectSpouseFactRow(shown);
    m_filling = wasFilling;
    ShowSpouseFactDetails(shown);
}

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
    m_spouseFactDel->setEnabled(fact && fact->GetParent());
    m_spouseFactReplace->setEnabled(fact && fact->GetParent() && !IsEmptyEx(fact, false));
}

void TEingabeForm::SpouseFactAddClick()
{
    TPerson* p = m_state.CurrentPerson;
    if (!p || !StoreSpouseFact())
        return;
    const int s = m_partnersPage->Partners()->currentRow();
    TMyData* family = s >= 0 ? p->FindFamily(s) : nullptr;
    if (!family)
        return;
    const QString key = ChooseFamilyFactKind ? ChooseFamilyFactKind(p, s) : QString();
    TMyData* line = AddFactOfKind(family, key);
    if (!line)
        return;
    // Refilled from the family: the new line has its row, shown at once.
    m_state.SelectedSpouseFact = line;
    FillSpouseFactTree();
    ShowFirstVisibleTab(m_spouseTabs);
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
    if (!p || !StoreSpouseFact() || !fact || !fact->GetParent())
        return;
    const int s = m_partnersPage->Partners()->currentRow();
    if (!ReplaceFactByChoice(fact, [&] { return ChooseFamilyFactKind ? ChooseFamilyFactKind(p, s) : QString(); }))
        return;
    // Refilled from the family: the fact keeps its row under its new kind.
    m_state.SelectedSpouseFact = fact;
    FillSpouseFactTree();
    ShowFirstVisibleTab(m_spouseTabs);
    if (fact->GetTag() == u"EVEN" && !fact->GetValueByPath(u"TYPE").isEmpty())
        m_spDate->setFocus();
    else
        FocusFirstEditControl(m_spouseTabs);
}

void TEingabeForm::SpouseFactDelClick(bool ask)
{
    TPerson* p = m_state.CurrentPerson;
    TMyData* fact = m_state.SelectedSpouseFact;
    if (!p || !fact || !fact->GetParent())
        return;
    // The row after the deleted one is shown next, else the one before.
    const int row = m_spouseFactModel->RowOf(fact);
    const TFactDeletion done = DeleteFact(p, fact, ask, [&] {
        m_filling = true;
        m_spouseFactModel->RemoveRow(fact);
        m_state.SelectedSpouseFact = nullptr;
        m_filling = false;
    });
    if (done != TFactDeletion::Deleted)
        return;
    const int count = m_spouseFactModel->RowCount();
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
    if (!StoreSpouseFact()) {
        // Back to the partnership whose fact refused.
        TPerson* p = m_state.CurrentPerson;
        int back = -1;
        for (int i = 0; p && i < p->FamilyCount(); ++i)
            if (p->FindFamily(i) == m_spouseFamily)
                back = i;
        QListWidget* partners = m_partnersPage->Partners();
        if (back >= 0) {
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
    if (node == m_state.SelectedSpouseFact)
        return;
    if (!StoreSpouseFact()) {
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

void TEingabeForm::ShowSpouseFactDetails(TMyData* node)
{
    const bool wasFilling = m_filling;
    m_filling = true;
    QWidget* activeTab = m_spouseTabs->currentWidget();
    const bool record = node && !node->GetParent();
    const TFactTabs tabs = FactTabsOf(node);
    const bool data = node && !record;
    auto show = [&](QWidget* tab, bool on) { m_spouseTabs->setTabVisible(m_spouseTabs->indexOf(tab), on); };
    show(m_spouseFactTab, data);
    show(m_spouseNotesTab, node != nullptr);
    // The kinds the family table gives witnesses (a marriage, an engagement...).
    const bool witnesses = data && TagInfo && TagInfo->FamTagProperty(GetTagWithType(node), 10);
    show(m_spouseWitnessesTab, witnesses);
    show(m_spousePrivacyTab, node != nullptr);
    show(m_spouseMoreTab, record);
    const bool civilKind = data && CivilOrReligiousKind(node);
    const QString type = node ? node->GetValueByPath(u"TYPE") : QString();
    const bool civil = civilKind && type.compare(u"CIVIL", Qt::CaseInsensitive) == 0;
    const bool religious = civilKind && type.compare(u"RELI", Qt::CaseInsensitive) == 0;
    {
        auto* rows = static_cast<QFormLayout*>(m_spouseFactTab->layout());
        const QString own = node ? node->GetValue() : QString();
        const bool ownText = !own.isEmpty() && own.compare(u"Y", Qt::CaseInsensitive) != 0;
        // A civil or religious kind keeps any other type in the value box.
        rows->setRowVisible(m_spValue, data && (tabs.value || ownText || civilKind));
        rows->setRowVisible(m_spType, data && !civilKind && (tabs.type || node->FindChild(u"TYPE")));
        rows->setRowVisible(m_spDate, data && tabs.datePlace);
        rows->setRowVisible(m_spPlace, data && tabs.datePlace);
        // A civil or religious kind shows the religion with the religious
        // box; a religion already written stays in sight (a store would
        // drop a hidden one).
        const bool written = data && node->FindChild(u"RELI");
        rows->setRowVisible(m_spReligion, data && (civilKind ? religious || written : tabs.religion || written));
        rows->setRowVisible(m_spCause, data && tabs.cause);
        rows->setRowVisible(m_spNoKnownData, data && tabs.datePlace && node->GetTag() != u"EVEN");
        rows->setRowVisible(m_spCivil, civilKind);
        rows->setRowVisible(m_spReligious, civilKind);
    }
    auto value = [&](const char16_t* path) { return node ? node->GetValueByPath(QStringView(path)) : QString(); };
    SetText(m_spValue, civilKind ? (civil || religious ? QString() : type)
                                 : (node && node->GetTag() != u"MARR" ? node->GetValue() : QString()));
    SetText(m_spType, value(u"TYPE"));
    SetText(m_spDate, value(u"DATE"));
    SetText(m_spPlace, node ? GetPlaceText(node) : QString());
    SetText(m_spReligion, value(u"RELI"));
    SetText(m_spCause, value(u"CAUS"));
    m_spNoKnownData->setEnabled(m_spDate->text().isEmpty() && m_spPlace->text().isEmpty());
    m_spNoKnownData->setChecked(m_spNoKnownData->isEnabled() && node &&
                                node->GetValue().compare(u"Y", Qt::CaseInsensitive) == 0);
    m_spCivil->setChecked(civil);
    m_spReligious->setChecked(religious);
    m_spNotes->Show(node);
    m_spWitnesses->setPlainText(data ? GetWitnessesText(node) : QString());
    m_witnesses->Show(witnesses ? node : nullptr, true);
    m_spPrivacy->setChecked(node && IsPrivate(node));
    // The family's own entry has sources and media (with their date) too.
    TFactTabs sheets = data ? tabs : TFactTabs{};
    if (record)
        sheets.sources = sheets.media = true;
    ShowDetailSheets(m_spouseDetails, node, sheets);
    TMyData* family = record ? node : nullptr;
    m_spUnmarried->setChecked(IsUnmarriedFamily(family));
    m_spSameSex->setChecked(IsSameSexFamilyRecord(family));
    m_spNoChildren->setChecked(IsChildlessFamily(family));
    m_spWitnessesTouched = m_spChecksTouched = false;
    const int active = m_spouseTabs->indexOf(activeTab);
    if (active >= 0 && m_spouseTabs->isTabVisible(active))
        m_spouseTabs->setCurrentIndex(active);
    else
        for (int i = 0; i < m_spouseTabs->count(); ++i)
            if (m_spouseTabs->isTabVisible(i)) {
                m_spouseTabs->setCurrentIndex(i);
                break;
            }
    m_spouseTabs->setEnabled(node != nullptr);
    UpdateSpouseFactButtons();
    m_filling = wasFilling;
}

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
    f.noKnownDataVisible = f.dataTab && !m_spNoKnownData->isHidden() && m_spChecksTouched;
    f.noKnownData = m_spNoKnownData->isChecked();
    f.notesTab = tab(m_spouseNotesTab);
    f.note = TEditField{m_spNote->toPlainText(), f.notesTab, m_spNotes->Touched()};
    f.noteLine = m_spNotes->ShownLine();
    f.privacyVisible = tab(m_spousePrivacyTab) && m_spChecksTouched;
    f.privacy = m_spPrivacy->isChecked();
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
    return in;
}

bool TEingabeForm::StoreSpouseFact()
{
    TPerson* p = m_state.CurrentPerson;
    TMyData* node = m_state.SelectedSpouseFact;
    if (!p || !node || !m_pages->isTabVisible(kPartnersPage))
        return true;
    const TSpouseFactStoreResult r = StoreSpouseFactInput(p, node, CollectSpouseFactInput());
    if (!r.ok) {
        m_pages->setCurrentIndex(kPartnersPage);
        QLineEdit* focus = r.focus == TFactField::Type ? m_spType : r.focus == TFactField::Date ? m_spDate : nullptr;
        if (focus) {
            m_spouseTabs->setCurrentWidget(m_spouseFactTab);
            focus->setFocus();
        }
        return false;
    }
    for (QLineEdit* e : {m_spValue, m_spType, m_spDate, m_spPlace, m_spReligion, m_spCause})
        e->setModified(false);
    ClearDetailModified(m_spouseDetails);
    m_spouseDetails.sourceSheets->Stored(r.citation);
    m_spNotes->Stored();
    m_spWitnessesTouched = m_spChecksTouched = false;
    if (r.unmarriedDeclined) {
        const bool wasFilling = m_filling;
        m_filling = true;
        m_spUnmarried->setChecked(IsUnmarriedFamily(node->GetParent() ? node->GetParent() : node));
        m_filling = wasFilling;
    }
    m_spouseFactModel->Refresh();
    return true;
}

}  // namespace wzk
