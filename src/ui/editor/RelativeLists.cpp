/*
 * Shows the current person's relatives on two editor pages, one for parents, siblings and further
 * parent pairs, one for partners and their children. Both pages take the person from a shared
 * TRelativeHost and leave linking and unlinking to its Linker; the host's callbacks store the
 * editor, switch persons and pass changes on. The add, move and delete handlers change the data
 * first, then bring the lists up to date, then call Changed, and offer a switch to a new relative
 * last. List rows double as indexes into the data: a partner row is the family index, a child row
 * the child's place in that family. The selected partner row decides which children are listed.
 */
#include "ui/editor/RelativeLists.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/EditorWidgets.h"

#include "core/Ages.h"
#include "core/CallNames.h"
#include "core/Family.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "services/Language.h"
#include "core/ParentRelations.h"
#include "ui/editor/ParentPairsPage.h"
#include "ui/widgets/ExtendedListBox.h"
#include "settings/Optionen.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

QToolButton* Tool(const char* name, const QString& text, const char* hint)
{
    // The hint is a plain char string with umlauts, so it has to be read as UTF-8.
    auto* b = Named(new QToolButton, name);
    b->setText(text);
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

// A partner or parent in the navigator's name form.
QString ListName(const TPerson* p)
{
    // No person gives an empty text, which is how Fill empties the box of a missing parent.
    return p ? GetPersonNameText(p, Options().VornamenZuerstImNavigator, Options().RufnameOnly) : QString();
}

// A sibling or child: the family's short form (given names alone under
// NoSurname3).
QString FamilyName(const TPerson* p)
{
    return GetPersonNameTextAlt(p, Options().VornamenZuerstImNavigator, Options().RufnameOnly);
}

// Inside a closed group of persons no relative is opened from the lists.
void ShowJumpButtons(QListWidget* list)
{
    // The cast is unchecked: only lists made by JumpList may be passed in.
    static_cast<TExtendedListBox*>(list)->SetButtonOrientation(PersonSelection ? TButtonOrientation::None
                                                                               : TButtonOrientation::Right);
}

// Stands in brackets for a missing partner, child or parent, so that the entry keeps its row or
// line.
QString Unknown() { return u'[' + TranslateKey(QStringLiteral("unknown")) + u']'; }

// Gives null both for no item and for an entry without a person, so callers test only once. The
// void* type must match what AddEntry stores, or the variant yields null.
TPerson* RelativeOf(const QListWidgetItem* item)
{
    return item ? static_cast<TPerson*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// The item is appended to the list and owned by it. The person is only pointed to, so the entry
// must not be used once that person is gone; a null person is allowed and marks an unknown
// relative.
QListWidgetItem* AddEntry(QListWidget* list, const QString& text, TPerson* p)
{
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(p)));
    return item;
}

// Display name and life data, each only when not empty.
QString NameAndLife(TPerson* p)
{
    QStringList parts;
    const QString name = GetPersonDisplayNameOpt(p, false);
    const QString life = GetLifeSpanTextAge(p, false);
    if (!name.isEmpty())
        parts << name;
    if (!life.isEmpty())
        parts << life;
    // Joining puts the line break only between two parts: with an empty life text the hint is the
    // name alone, without a blank second line.
    return parts.join(u'\n');
}

// Begins with a line break because it is appended to a hint that already has text. A key
// translated as "vater" gives a new line "Vater: " and the name, or the bracketed unknown text
// when there is no parent.
QString ParentLine(const char* key, TPerson* parent)
{
    QString caption = TranslateKey(QString::fromLatin1(key));
    if (!caption.isEmpty())
        caption[0] = caption[0].toUpper();
    return u'\n' + caption + QStringLiteral(": ") + (parent ? GetPersonDisplayNameOpt(parent, false) : Unknown());
}

// The sex menu under a button: male, female, unknown.
QMenu* SexMenu(QWidget* owner, const std::function<void(int)>& chosen)
{
    // The menu belongs to the owner widget, which also bounds the life of the connections. The
    // callback gets 1, 2 or 3 as in the table below.
    auto* menu = Named(new QMenu(owner), "PopupMenuGeschlecht");
    const struct {
        const char* name;
        const char* text;
        int sex;
    } entries[] = {{"GeschlechtMaennlich", "männlich", 1}, {"GeschlechtWeiblich", "weiblich", 2},
                   {"GeschlechtUnbekannt", "unbekannt", 3}};
    for (const auto& e : entries) {
        QAction* a = menu->addAction(QString::fromUtf8(e.text));
        a->setObjectName(QString::fromLatin1(e.name));
        // Copied by value because the table is gone when the function returns, while the menu
        // entries are triggered much later.
        const int sex = e.sex;
        QObject::connect(a, &QAction::triggered, owner, [chosen, sex] { chosen(sex); });
    }
    return menu;
}

// A list of relatives whose entries carry the "..." button that goes to the
// entry's person.
TExtendedListBox* JumpList(const char* name)
{
    auto* list = Named(new TExtendedListBox, name);
    list->SetButtonOrientation(TButtonOrientation::Right);
    list->SetButtonWidth(28);
    list->SetButtonMargin(3);
    list->SetButtonText(QStringLiteral("..."));
    list->ButtonHint = TranslateKey(QStringLiteral("SmallGoto"));
    // The entries' own hints are shown as tool tips.
    list->OnListGetHintText = [](TExtendedListBox*, int, const QVariant&) { return QString(); };
    // Starts from the list's own font and takes over only the point size of the application's
    // default font.
    QFont f = list->font();
    f.setPointSize(QFont().pointSize());
    list->setFont(f);
    return list;
}

// Opens the menu 3 pixels below the button and returns at once; the choice arrives later through
// the entry's triggered signal.
void PopUnder(QMenu* menu, QWidget* button)
{
    menu->popup(button->mapToGlobal(QPoint(0, button->height() + 3)));
}

}  // namespace

// ---- the host ------------------------------------------------------------------------------------

void TRelativeHost::OfferSwitch(TPerson* relative)
{
    // The question is the last condition, so nobody is asked about a null relative or the person
    // already shown.
    if (relative && relative != Current() && Linker.AskOpenNewRelative())
        JumpTo(relative);
}

// Stores before it switches, and a StoreFully that returns false keeps the editor on the present
// person. A callback that is not set counts as success, and without Switch nothing is opened.
void TRelativeHost::JumpTo(TPerson* relative)
{
    if (relative && (!StoreFully || StoreFully()) && Switch)
        Switch(relative);
}

// Differs from JumpTo in two ways: it stores through StoreTidy, and it does nothing inside a
// closed group of persons.
void TRelativeHost::JumpTidy(TPerson* relative)
{
    if (relative && !PersonSelection && (!StoreTidy || StoreTidy()) && Switch)
        Switch(relative);
}

// ---- parents and siblings ------------------------------------------------------------------------

TParentsPage::TParentsPage(TRelativeHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("ParentsPanel"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Builds one parent's line; the flag picks names, captions and the members to set. The click
    // handlers take the flag by value, since this lambda's parameters no longer exist when a
    // button is pressed.
    auto row = [&](int r, bool father) {
        auto* label = Named(new QPushButton(father ? QStringLiteral("Vater:") : QStringLiteral("Mutter:")),
                            father ? "VaterButton" : "MutterButton");
        label->setFlat(true);
        auto* edit = Named(new QLineEdit, father ? "Vater" : "Mutter");
        edit->setReadOnly(true);
        // A line edit has no clicked signal, so eventFilter below catches the mouse release.
        edit->installEventFilter(this);
        auto* del = Tool(father ? "VaterLoeschen" : "MutterLoeschen", QStringLiteral("✕"), "Verknüpfung entfernen");
        auto* status = MakePedigreeBox(father ? "VaterStatus" : "MutterStatus");
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(del, r, 2);
        grid->addWidget(status, r, 3);
        (father ? m_fatherStatus : m_motherStatus) = status;
        connect(label, &QPushButton::clicked, this, [this, father] { ParentClick(father, false); });
        connect(del, &QToolButton::clicked, this, [this, father] { ParentDeleteClick(father); });
        (father ? m_father : m_mother) = edit;
        (father ? m_fatherDel : m_motherDel) = del;
    };
    row(0, true);
    row(1, false);
    m_swap = Named(new QPushButton(QStringLiteral("Vater und Mutter tauschen")), "ParentSwap");
    connect(m_swap, &QPushButton::clicked, this, [this] {
        TPerson* p = m_host.Current();
        TMyData* family = p ? p->GetParentFamily() : nullptr;
        TPerson* f = p ? p->GetFather() : nullptr;
        TPerson* m = p ? p->GetMother() : nullptr;
        // A swap needs both parents and the family record; both were fetched above, before the
        // record is written.
        if (!family || !f || !m)
            return;
        // With father I1 and mother I2, HUSB becomes I2 and WIFE becomes I1.
        family->FindChildN(u"HUSB", 0)->SetValue(m->XrefId);
        family->FindChildN(u"WIFE", 0)->SetValue(f->XrefId);
        // The cached parents still hold the pair from before the swap and must be dropped, or the
        // page would go on showing it.
        p->FatherCache = p->MotherCache = nullptr;
        p->SetModified(true);
        // Switching to the same person loads the editor anew with the swapped parents, provided
        // that storing succeeds.
        if (!m_host.StoreFully || m_host.StoreFully())
            m_host.Switch(p);
    });
    grid->addWidget(m_swap, 2, 1);
    layout->addLayout(grid);

    // The siblings and the further parent pairs, one tab each.
    m_tabs = Named(new QTabWidget, "ParentsPageControl");
    auto* box = Named(new QWidget, "TSGeschwister");
    m_tabs->addTab(box, QStringLiteral("Geschwister"));
    m_pairs = new TParentPairsTab(m_host);
    m_tabs->addTab(m_pairs, QStringLiteral("weitere Elternpaare"));
    connect(m_pairs, &TParentPairsTab::PairsChanged, this, [this] {
        // With a Changed handler the refresh is left to the host; only without one does the page
        // refill itself.
        if (m_host.Changed)
            m_host.Changed();
        else
            Fill();
    });
    auto* boxLayout = new QHBoxLayout(box);
    auto* siblings = JumpList("IndiSiblingList");
    siblings->SetAlternatingColor(QColor(0xF0, 0xF0, 0xF0));
    m_siblings = siblings;
    boxLayout->addWidget(m_siblings, 1);
    auto* buttons = new QVBoxLayout;
    m_siblingAdd = Named(new QPushButton(QStringLiteral("Person hinzufügen")), "SiblingAdd");
    m_siblingDel = Named(new QPushButton(QStringLiteral("Verknüpfung entfernen")), "SiblingDel");
    buttons->addWidget(m_siblingAdd);
    buttons->addWidget(m_siblingDel);
    buttons->addStretch();
    boxLayout->addLayout(buttons);
    layout->addWidget(m_tabs, 1);
    m_sexMenu = SexMenu(this, [this](int sex) { SiblingAdd(sex); });
    // Adding a sibling takes two steps: this button only opens the sex menu, and the entry picked
    // there calls SiblingAdd.
    connect(m_siblingAdd, &QPushButton::clicked, this, [this] { PopUnder(m_sexMenu, m_siblingAdd); });
    connect(m_siblingDel, &QPushButton::clicked, this, [this] { SiblingDelete(); });
    connect(m_siblings, &QListWidget::currentRowChanged, this, [this] { UpdateSiblingButtons(); });
    // The "..." button of an entry goes to the sibling.
    connect(siblings, &TExtendedListBox::ButtonClicked, this,
            [this](int row) { m_host.JumpTidy(RelativeOf(m_siblings->item(row))); });
}

bool TParentsPage::eventFilter(QObject* watched, QEvent* event)
{
    // A click into the father's or mother's box works as its label.
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_father || watched == m_mother)) {
        // The second argument marks the click as coming from the box, after which a newly added
        // parent is offered for opening. Returning true keeps the release from the line edit.
        ParentClick(watched == m_father, true);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Brings the whole page up to date for the current person, who may be null. The order matters for
// the pedigree boxes: pending choices are stored first, then the boxes are set, and only then is
// m_statusPerson moved on.
void TParentsPage::Fill()
{
    TPerson* p = m_host.Current();
    TPerson* f = p ? p->GetFather() : nullptr;
    TPerson* m = p ? p->GetMother() : nullptr;
    // The navigator's name form, as the further pairs show theirs; inside
    // a closed group the boxes lead nowhere.
    for (auto [box, parent] : {std::pair{m_father, f}, std::pair{m_mother, m}}) {
        box->setText(ListName(parent));
        box->setToolTip(GetPersonNameAndLifeSpan(parent));
        box->setEnabled(!PersonSelection);
    }
    m_fatherDel->setVisible(f != nullptr);
    m_motherDel->setVisible(m != nullptr);
    // The label buttons are kept in no member and are found by object name, so these names must
    // stay equal to those given in the constructor. The hint follows what ParentClick will do: go
    // to the parent or add one.
    for (auto [button, exists] : {std::pair{"VaterButton", f != nullptr}, std::pair{"MutterButton", m != nullptr}})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(button)))
            b->setToolTip(TranslateKey(exists ? QStringLiteral("SmallGoto") : QStringLiteral("SmallNewPerson")));
    // The swap is offered only when the father is recorded as female (2) and the mother as male
    // (1).
    m_swap->setVisible(f && m && f->GetSex() == 2 && m->GetSex() == 1);
    // The primary pair's labels and pedigree boxes; boxes changed for this
    // person are stored before they show it again.
    if (m_statusPerson && m_statusPerson == p)
        StoreParentStatus();
    QString fatherLabel = findChild<QPushButton*>(QStringLiteral("VaterButton"))->text();
    QString motherLabel = findChild<QPushButton*>(QStringLiteral("MutterButton"))->text();
    ParentPairLabels(p ? p->GetParentFamily() : nullptr, fatherLabel, motherLabel);
    findChild<QPushButton*>(QStringLiteral("VaterButton"))->setText(fatherLabel);
    findChild<QPushButton*>(QStringLiteral("MutterButton"))->setText(motherLabel);
    m_fatherStatus->setEnabled(f != nullptr);
    m_motherStatus->setEnabled(m != nullptr);
    // An index of -1 is passed for a missing parent, whose box is disabled as well.
    ShowPedigreeIndex(m_fatherStatus, f ? GetPedigreeIndex(p, 0, QStringLiteral("_FREL")) : -1);
    ShowPedigreeIndex(m_motherStatus, m ? GetPedigreeIndex(p, 0, QStringLiteral("_MREL")) : -1);
    // Records whose values the boxes now show. StoreParentStatus compares it with the current
    // person, so that one person's boxes are never written to another.
    m_statusPerson = p;
    m_pairs->Fill();
    m_tabs->setTabVisible(1, m_pairs->HasParentLinks());
    m_siblings->clear();
    ShowJumpButtons(m_siblings);
    if (p)
        for (int i = 0, n = p->SiblingCount(); i < n; ++i) {
            // Every sibling gets a row, in the order of the data, because SiblingDelete hands the
            // row number to the linker.
            TPerson* s = p->GetSibling(i);
            AddEntry(m_siblings, FamilyName(s), s)->setToolTip(SiblingHint(p, s));
        }
    // The last sibling is selected: with three entries that is row 2.
    if (m_siblings->count() > 0)
        m_siblings->setCurrentRow(m_siblings->count() - 1);
    UpdateSiblingButtons();
    // The tab that has something to show comes to the front.
    const bool siblings = m_siblings->count() > 0, pairs = m_tabs->isTabVisible(1) && m_pairs->HasPairs();
    SetEditorTabIcon(m_tabs, m_tabs->widget(0), siblings ? QStringLiteral("user") : QStringLiteral("empty"));
    SetEditorTabIcon(m_tabs, m_pairs, pairs ? QStringLiteral("users_men_women") : QStringLiteral("empty"));
    // Changes the tab only if exactly one side has content. With siblings and no pairs tab 0 comes
    // up, with pairs alone tab 1; if both or neither have content, the tab in use stays.
    if (siblings != pairs)
        m_tabs->setCurrentIndex(pairs ? 1 : 0);
}

void TParentsPage::StoreParentStatus()
{
    // The primary pair is written only while the boxes still belong to the current person. The
    // further pairs are told to store in either case.
    TPerson* p = m_host.Current();
    if (p && p == m_statusPerson)
        StorePedigreeBoxPair(p, 0, m_fatherStatus, m_motherStatus);
    m_pairs->StoreShownBoxes();
}

void TParentsPage::UpdateSiblingButtons()
{
    TPerson* p = m_host.Current();
    const bool parent = p && (p->GetFather() || p->GetMother());
    // Unlinking is offered only for a person without parents, and only when the selected entry
    // holds a person.
    m_siblingDel->setVisible(!parent && RelativeOf(m_siblings->currentItem()) != nullptr);
    m_siblingAdd->setEnabled(p != nullptr);
    // The list shows no selection while the person has a parent.
    m_siblings->setSelectionMode(parent ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
}

// Names a parent of the sibling only where it differs from the current person's. A half-sibling
// with the same father and another mother gets just the mother line; without a current person both
// lines are added.
QString TParentsPage::SiblingHint(TPerson* current, TPerson* s)
{
    if (!s)
        return QString();
    QString hint = NameAndLife(s);
    TPerson* f = s->GetFather();
    TPerson* m = s->GetMother();
    if (!current || f != current->GetFather())
        hint += ParentLine("Father", f);
    if (!current || m != current->GetMother())
        hint += ParentLine("Mother", m);
    return hint;
}

// An existing parent is opened; a missing one is added through the linker. Null or the person
// itself as result means that nothing was linked, and the page stays as it is.
void TParentsPage::ParentClick(bool father, bool fromBox)
{
    TPerson* p = m_host.Current();
    if (!p)
        return;
    if (TPerson* parent = father ? p->GetFather() : p->GetMother()) {
        m_host.JumpTo(parent);
        return;
    }
    TPerson* n = m_host.Linker.AddParent(p, father ? npmFather : npmMother);
    if (!n || n == p)
        return;
    // The page and the host are updated before the switch is offered, because afterwards another
    // person may be current.
    Fill();
    if (m_host.Changed)
        m_host.Changed();
    // Only the box asks whether to go to the new parent; the label stays.
    if (fromBox)
        m_host.OfferSwitch(n);
}

void TParentsPage::ParentDeleteClick(bool father)
{
    // False from the linker means no link was removed, so neither the page nor the host needs a
    // refresh.
    if (!m_host.Linker.RemoveParentLink(father))
        return;
    Fill();
    if (m_host.Changed)
        m_host.Changed();
}

void TParentsPage::SiblingAdd(int sex)
{
    TPerson* p = m_host.Current();
    if (!p)
        return;
    TPerson* s = m_host.Linker.AddSibling(p, sex);
    if (!s || s == p)
        return;
    p->SetModified(true);
    // The sex picked in the menu only fills a gap: a sibling returned with sex 1 keeps it even if
    // 2 was picked.
    if (s->GetSex() == 0)
        s->SetSex(sex);
    Fill();
    if (m_host.Changed)
        m_host.Changed();
    m_host.OfferSwitch(s);
}

void TParentsPage::SiblingDelete()
{
    // The row is read before Fill, which clears the list and selects the last entry.
    const int s = m_siblings->currentRow();
    if (s < 0 || !m_host.Linker.RemoveSiblingLink(s))
        return;
    Fill();
    // Keeps the selection near the removed entry. Of four siblings, removing row 3 leaves three
    // and selects row 2; removing row 1 selects row 1 again, now the next sibling.
    if (m_siblings->count() > 0)
        m_siblings->setCurrentRow(qMin(s, m_siblings->count() - 1));
    if (m_host.Changed)
        m_host.Changed();
}

// ---- partners and children -------------------------------------------------------------------------

TPartnersPage::TPartnersPage(TRelativeHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("PartnersPanel"));
    auto* layout = new QHBoxLayout(this);
    // Builds one group box with list and buttons and sets the page's members through the reference
    // parameters. Both lists come from JumpList, on which the casts to TExtendedListBox further
    // down rely.
    auto column = [&](const char* boxName, const QString& caption, QListWidget*& list, const char* listName,
                      QPushButton*& add, const char* addName, QToolButton*& up, const char* upName,
                      QToolButton*& down, const char* downName, QToolButton*& del, const char* delName) {
        auto* box = Named(new QGroupBox(caption), boxName);
        auto* v = new QVBoxLayout(box);
        list = JumpList(listName);
        v->addWidget(list, 1);
        auto* h = new QHBoxLayout;
        add = Named(new QPushButton(QStringLiteral("Person hinzufügen")), addName);
        up = Tool(upName, QStringLiteral("▲"), "nach oben");
        down = Tool(downName, QStringLiteral("▼"), "nach unten");
        del = Tool(delName, QStringLiteral("✕"), "Verknüpfung entfernen");
        h->addWidget(add);
        h->addStretch();
        h->addWidget(up);
        h->addWidget(down);
        h->addWidget(del);
        v->addLayout(h);
        layout->addWidget(box, 1);
    };
    column("PartnerBox", QStringLiteral("Partner"), m_partners, "IndiSpouseList", m_spouseAdd, "SpouseAdd",
           m_spouseUp, "SpouseUp", m_spouseDown, "SpouseDown", m_spouseDel, "SpouseDel");
    column("ChildBox", QStringLiteral("Kinder"), m_children, "KinderChildList", m_childAdd, "ChildAdd", m_childUp,
           "KinderChildUp", m_childDown, "KinderChildDown", m_childDel, "ChildDel");
    m_sexMenu = SexMenu(this, [this](int sex) { ChildAdd(sex); });
    connect(m_spouseAdd, &QPushButton::clicked, this, [this] { PartnerAdd(); });
    connect(m_spouseUp, &QToolButton::clicked, this, [this] { PartnerMove(-1); });
    connect(m_spouseDown, &QToolButton::clicked, this, [this] { PartnerMove(+1); });
    connect(m_spouseDel, &QToolButton::clicked, this, [this] { PartnerDelete(); });
    connect(m_childAdd, &QPushButton::clicked, this, [this] { PopUnder(m_sexMenu, m_childAdd); });
    connect(m_childUp, &QToolButton::clicked, this, [this] { ChildMove(-1); });
    connect(m_childDown, &QToolButton::clicked, this, [this] { ChildMove(+1); });
    connect(m_childDel, &QToolButton::clicked, this, [this] { ChildDelete(); });
    // Children belong to the selected partnership, so they are refilled first; UpdateButtons then
    // counts them. Code that blocks this signal has to make both calls itself.
    connect(m_partners, &QListWidget::currentRowChanged, this, [this] {
        FillChildren();
        UpdateButtons();
    });
    connect(m_children, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // The "..." button of an entry goes to its person; a partnership
    // without partner gets one first.
    static_cast<TExtendedListBox*>(m_partners)->SetAlternatingRowColors(false);
    connect(static_cast<TExtendedListBox*>(m_partners), &TExtendedListBox::ButtonClicked, this,
            [this](int row) { PartnerJump(row); });
    connect(static_cast<TExtendedListBox*>(m_children), &TExtendedListBox::ButtonClicked, this,
            [this](int row) { m_host.JumpTo(RelativeOf(m_children->item(row))); });
}

void TPartnersPage::PartnerJump(int row)
{
    TPerson* p = m_host.Current();
    if (!p || row < 0 || row >= m_partners->count())
        return;
    // The row is also the family index, so the linker is told which partnership to complete;
    // PartnerAdd passes -1 instead. If no partner comes back, nothing is opened.
    TPerson* partner = RelativeOf(m_partners->item(row));
    if (!partner) {
        partner = m_host.Linker.LinkPartnership(p, row);
        if (!partner || partner == p)
            return;
    }
    m_host.JumpTidy(partner);
}

void TPartnersPage::Fill()
{
    // The selected row is remembered before the list is cleared. Signals are blocked meanwhile, or
    // each change of the current row would refill the children from a half-built list; they are
    // filled once at the end.
    const int keep = m_partners->currentRow();
    m_partners->blockSignals(true);
    m_partners->clear();
    ShowJumpButtons(m_partners);
    ShowJumpButtons(m_children);
    TPerson* p = m_host.Current();
    if (p)
        for (int i = 0, n = p->FamilyCount(); i < n; ++i) {
            // A family without a partner still gets an entry. Leaving it out would shift the rows
            // after it, and SelectedFamily would return the wrong family.
            TPerson* s = p->GetSpouse(i);
            AddEntry(m_partners, s ? ListName(s) : Unknown(), s)->setToolTip(RelativeHint(p, s));
        }
    // A remembered row that no longer exists falls back to the first: row 2 is kept among three
    // partners, but becomes row 0 when two are left.
    if (m_partners->count() > 0)
        m_partners->setCurrentRow(keep >= 0 && keep < m_partners->count() ? keep : 0);
    m_partners->blockSignals(false);
    FillChildren();
    UpdateButtons();
}

// Null when there is no person or no row is selected; otherwise the row is used directly as family
// index.
TMyData* TPartnersPage::SelectedFamily() const
{
    TPerson* p = m_host.Current();
    const int s = m_partners->currentRow();
    return p && s >= 0 ? p->GetFamily(s) : nullptr;
}

// Lists the children of the selected partnership and keeps the row number if the new list is long
// enough. Its signals are blocked, so callers must run UpdateButtons afterwards.
void TPartnersPage::FillChildren()
{
    const int keep = m_children->currentRow();
    m_children->blockSignals(true);
    m_children->clear();
    TMyData* family = SelectedFamily();
    for (int i = 0, n = FamilyChildCount(family); i < n; ++i) {
        TPerson* c = GetFamilyChild(family, i);
        AddEntry(m_children, c ? FamilyName(c) : Unknown(), c)->setToolTip(RelativeHint(m_host.Current(), c));
    }
    if (m_children->count() > 0)
        m_children->setCurrentRow(keep >= 0 && keep < m_children->count() ? keep : 0);
    m_children->blockSignals(false);
}

// Must run after the children are filled, because the visibility of the partner's delete button
// depends on their number.
void TPartnersPage::UpdateButtons()
{
    const int s = m_partners->currentRow();
    const int n = m_partners->count();
    // The first entry cannot go up and the last cannot go down: of three partners, row 0 allows
    // only down, row 1 both and row 2 only up. With no selection (-1) both are off.
    m_spouseUp->setEnabled(s >= 1);
    m_spouseDown->setEnabled(s >= 0 && s < n - 1);
    m_spouseDel->setEnabled(s >= 0);
    // A partnership without partner but with children is removed with its
    // children, not here.
    m_spouseDel->setVisible(!(s >= 0 && !RelativeOf(m_partners->item(s)) && m_children->count() > 0));
    const int c = m_children->currentRow();
    const int k = m_children->count();
    m_childUp->setEnabled(c >= 1);
    m_childDown->setEnabled(c >= 0 && c < k - 1);
    m_childDel->setEnabled(c >= 0);
    m_spouseAdd->setEnabled(m_host.Current() != nullptr);
    m_childAdd->setEnabled(m_host.Current() != nullptr);
}

// Adds the other parent only when the current person is one parent of the relative and the other
// is known. For a child of the current father this is the mother line, which tells children of
// different partners apart.
QString TPartnersPage::RelativeHint(TPerson* current, TPerson* r)
{
    if (!r)
        return QString();
    QString hint = NameAndLife(r);
    TPerson* f = r->GetFather();
    TPerson* m = r->GetMother();
    if (current && f == current && m)
        hint += ParentLine("Mother", m);
    else if (current && m == current && f)
        hint += ParentLine("Father", f);
    return hint;
}

void TPartnersPage::PartnerAdd()
{
    TPerson* p = m_host.Current();
    if (!p)
        return;
    // An index of -1 asks for a new partnership instead of completing an existing one.
    TPerson* n = m_host.Linker.LinkPartnership(p, -1);
    if (!n || n == p)
        return;
    p->SetModified(true);
    m_partners->blockSignals(true);
    // Drops the old selection without a signal, so that Fill does not return to the former
    // partner's row.
    m_partners->setCurrentRow(-1);
    m_partners->blockSignals(false);
    Fill();
    if (m_partners->count() > 0) {
        // The new family is taken to be the last one. Selecting its row shows its children through
        // the signal, and its record receives the favourite facts.
        m_partners->setCurrentRow(m_partners->count() - 1);
        TRelativeLinker::AddFavouriteFamilyFacts(p->GetFamily(m_partners->count() - 1));
    }
    if (m_host.Changed)
        m_host.Changed();
    m_host.OfferSwitch(n);
}

void TPartnersPage::PartnerMove(int by)
{
    TPerson* p = m_host.Current();
    const int s = m_partners->currentRow();
    // The data is moved first; if the linker refuses, the list is left alone and both stay in the
    // same order.
    if (!m_host.Linker.MovePartner(p, s, by))
        return;
    m_partners->blockSignals(true);
    // Taking the item out passes it to this code, and inserting it gives it back to the list. The
    // target holds in both directions: moving row 1 down takes it out, the former row 2 slides to
    // 1, and the item goes in at 2.
    QListWidgetItem* item = m_partners->takeItem(s);
    m_partners->insertItem(s + by, item);
    m_partners->setCurrentRow(s + by);
    m_partners->blockSignals(false);
    FillChildren();
    UpdateButtons();
    if (m_host.Changed)
        m_host.Changed();
}

void TPartnersPage::PartnerDelete()
{
    const int s = m_partners->currentRow();
    if (s < 0 || !m_host.Linker.RemovePartnerLink(s))
        return;
    // Fill selects by the old row or falls back to the first, so the selection is set again: after
    // removing the last of three partners, row 1 is selected.
    Fill();
    if (m_partners->count() > 0)
        m_partners->setCurrentRow(qMin(s, m_partners->count() - 1));
    if (m_host.Changed)
        m_host.Changed();
}

void TPartnersPage::ChildAdd(int sex)
{
    TPerson* p = m_host.Current();
    if (!p)
        return;
    // Counted before linking, since comparing the count afterwards is the only sign here that a
    // family was made for the child.
    const int families = p->FamilyCount();
    TPerson* partner = RelativeOf(m_partners->currentItem());
    TPerson* c = m_host.Linker.AddChild(p, partner, sex);
    if (!c || c == p)
        return;
    p->SetModified(true);
    // A family was made: its favourite facts, and it is selected.
    const bool made = p->FamilyCount() != families;
    // The index of the child's family serves as partner row after Fill.
    const int family = p->IndexOfChildFamily(c);
    Fill();
    if (made && m_partners->count() > 0)
        TRelativeLinker::AddFavouriteFamilyFacts(p->GetFamily(m_partners->count() - 1));
    // Selecting the family refills the child list through the signal, so the search for the new
    // child must come after it.
    if (family >= 0)
        m_partners->setCurrentRow(family);
    for (int i = 0; i < m_children->count(); ++i)
        if (RelativeOf(m_children->item(i)) == c)
            m_children->setCurrentRow(i);
    UpdateButtons();
    if (m_host.Changed)
        m_host.Changed();
    m_host.OfferSwitch(c);
}

void TPartnersPage::ChildMove(int by)
{
    const int c = m_children->currentRow();
    if (!m_host.Linker.MoveChild(SelectedFamily(), c, by))
        return;
    // Mirrors the move in the list as PartnerMove does. The partnership stays the same, so the
    // children are not refilled and only the buttons follow.
    m_children->blockSignals(true);
    QListWidgetItem* item = m_children->takeItem(c);
    m_children->insertItem(c + by, item);
    m_children->setCurrentRow(c + by);
    m_children->blockSignals(false);
    UpdateButtons();
    if (m_host.Changed)
        m_host.Changed();
}

void TPartnersPage::ChildDelete()
{
    // Both rows are read before Fill rebuilds the lists; the linker needs the family index and the
    // child's index within that family.
    const int f = m_partners->currentRow();
    const int c = m_children->currentRow();
    if (c < 0 || !m_host.Linker.RemoveChildLink(f, c))
        return;
    Fill();
    // Selects the child that moved into the gap, or the new last one when the last was removed.
    if (m_children->count() > 0)
        m_children->setCurrentRow(qMin(c, m_children->count() - 1));
    if (m_host.Changed)
        m_host.Changed();
}

}  // namespace wzk
