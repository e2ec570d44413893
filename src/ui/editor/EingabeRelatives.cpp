// The relatives overview beside the editor's pages: fathers, mothers,
// siblings, partners and children as a two-level tree; a click goes to the
// relative, the add menu links a new or existing relative, the unlink menu
// takes one off.

#include "ui/editor/EingabeForm.h"

#include "base/Numbers.h"
#include "core/Ages.h"
#include "core/CallNames.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"
#include "ui/editor/EditorIcons.h"
#include "ui/editor/ParentPairsPage.h"
#include "ui/widgets/WindowHelpers.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace wzk {

namespace {

// The row kinds of the tree (its spare data role).
enum TRowKind : int {
    rowPerson = 0,  // a father, a mother or a partner
    rowFather = 1,
    rowFathers = 2,
    rowMother = 3,
    rowMothers = 4,
    rowSiblings = 5,
    rowPartners = 6,
    rowChildren = 7,
    rowRelative = 255,  // a sibling or a child
};
// Qt::UserRole itself holds the person pointer, so the row kind takes the next role.
constexpr int kRowKindRole = Qt::UserRole + 1;

// Null for no item, for a header row, which never sets the role, and for a partnership without
// partner. The void pointer type must match the one stored when the row is filled, or the value
// comes back null.
TPerson* TreePersonOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<TPerson*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

QString HeaderText(const char* key)
{
    return CapitalizeFirst(TranslateKey(QString::fromLatin1(key))) + QStringLiteral(" ...");
}

// Gives a visible caption in every case: dots for a row without a person, a question mark for a
// person whose name text is empty.
QString RowText(TPerson* p, int kind)
{
    const TOptions& o = Options();
    if (!p)
        return QStringLiteral("... ...");
    // Siblings and children in the family's short form (given names alone
    // under NoSurname3).
    const QString text = kind == rowRelative ? GetPersonNameTextAlt(p, o.VornamenZuerstImNavigator, o.RufnameOnly)
                                             : GetPersonNameText(p, o.VornamenZuerstImNavigator, o.RufnameOnly);
    return text.isEmpty() ? QStringLiteral("?") : text;
}

// Sex 1 gives the male figure and 2 the female one; any other value, or no person, gives the
// neutral silhouette.
QString SexIcon(const TPerson* p)
{
    const int sex = p ? p->GetSex() : 0;
    return sex == 1 ? QStringLiteral("user") : sex == 2 ? QStringLiteral("user_female") : QStringLiteral("user_silhouette");
}

}  // namespace

// Rebuilds the tree and the unlink menu together. The unlink items hold positions in the person's
// lists, so this has to run again after a relative is added or removed, or an item would point at
// the wrong one. A missing or blank person gets no rows and no unlink items.
void TEingabeForm::FillRelativesTree()
{
    TPerson* p = m_state.CurrentPerson;
    const TOptions& o = Options();
    // The title item stays; every other item goes.
    const QList<QAction*> old = m_delRelativeMenu->actions();
    // Starts at 1 to pass over the title. The list is a copy, so deleting an action, which also
    // takes it out of its menu, does not disturb the loop.
    for (int i = 1; i < old.size(); ++i)
        delete old[i];
    if (!old.isEmpty())
        old[0]->setText(TranslateKey(QStringLiteral("VerwandteDelTitle")));
    m_relativesTree->clear();
    m_relativesTree->headerItem()->setText(0, TranslateKey(QStringLiteral("Verwandte")));

    const QColor headerColour = IsHighContrast() ? palette().color(QPalette::Highlight) : QColor(0, 90, 152);
    auto header = [&](int kind, const char* key) {
        auto* item = new QTreeWidgetItem(m_relativesTree, {HeaderText(key)});
        item->setData(0, kRowKindRole, kind);
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        item->setBackground(0, headerColour);
        item->setForeground(0, palette().color(QPalette::HighlightedText));
        // Enabled but not selectable, so a header can never become the selected row.
        item->setFlags(Qt::ItemIsEnabled);
        return item;
    };
    auto row = [&](QTreeWidgetItem* head, TPerson* r, int kind) {
        auto* item = new QTreeWidgetItem(head, {RowText(r, kind)});
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(r)));
        item->setData(0, kRowKindRole, kind);
        if (r)
            item->setToolTip(0, JoinNonEmpty(GetPersonDisplayNameOpt(r, false), GetLifeSpanText(r), QStringLiteral("\n")));
    };
    // Kind and index are kept apart: any number of relatives of a kind.
    int unlinkItems = 0;
    auto unlink = [&](const char* key, int kind, int index, TPerson* r) {
        const QString label = CapitalizeFirst(RemovePlusSigns(TranslateKey(QString::fromLatin1(key))));
        QAction* a = m_delRelativeMenu->addAction(
            EditorTabIcon(SexIcon(r)),
            label + QStringLiteral(": ") + (r ? GetPersonNameText(r, o.VornamenZuerstImNavigator, o.RufnameOnly)
                                               : QStringLiteral("...")));
        a->setObjectName(QStringLiteral("DelVerwandte%1_%2").arg(kind).arg(index));
        // Kind and index are captured, not the person: a partnership without partner has no person
        // to name, yet is still found by its index.
        connect(a, &QAction::triggered, this, [this, kind, index] { UnlinkRelative(kind, index); });
        ++unlinkItems;
    };

    if (p && !p->IsBlank()) {
        // Fathers and mothers of every parent pair; the unlink item knows the pair.
        QList<QPair<TPerson*, int>> fathers, mothers;
        // The pair number is kept beside each parent because positions in the two lists can
        // differ. With a father in pairs 0 and 1 and a mother only in pair 1, the mothers list
        // holds a single entry, at position 0 but with pair 1.
        for (int k = 0, n = p->ParentFamilyCount(); k < n; ++k)
            if (const TMyData* family = p->GetParentFamilyN(k)) {
                if (TPerson* h = GetHusband(family))
                    fathers << qMakePair(h, k);
                if (TPerson* w = GetWife(family))
                    mothers << qMakePair(w, k);
            }
        const struct {
            const QList<QPair<TPerson*, int>>& parents;
            int one, several;
            const char *key, *keys;
            int kind;
        } parentGroups[] = {{fathers, rowFather, rowFathers, "Father", "Fathers", rkFather},
                            {mothers, rowMother, rowMothers, "Mother", "Mothers", rkMother}};
        for (const auto& g : parentGroups) {
            if (g.parents.isEmpty())
                continue;
            // One entry gets the singular heading, more get the plural; the unlink items use the
            // singular key in both cases.
            const bool one = g.parents.size() == 1;
            QTreeWidgetItem* head = header(one ? g.one : g.several, one ? g.key : g.keys);
            for (const auto& [parent, pair] : g.parents) {
                row(head, parent, rowPerson);
                unlink(g.key, g.kind, pair, parent);
            }
        }
        if (p->SiblingCount() > 0) {
            QTreeWidgetItem* head = header(rowSiblings, "Siblings");
            // Siblings can be unlinked here only when no father or mother was listed above. The
            // test is made once before the loop, since every unlink call raises unlinkItems and a
            // test inside would offer the first sibling only.
            const bool offer = unlinkItems == 0;
            for (int i = 0; i < p->SiblingCount(); ++i) {
                row(head, p->GetSibling(i), rowRelative);
                if (offer)
                    unlink("SiblingSingular", rkSibling, i, p->GetSibling(i));
            }
        }
        if (p->FamilyCount() > 0) {
            QTreeWidgetItem* head = header(rowPartners, "Partner");
            for (int i = 0; i < p->FamilyCount(); ++i) {
                TPerson* s = p->GetSpouse(i);
                row(head, s, rowPerson);
                // A family without partner but with children gets no unlink item; one with neither
                // can still be removed.
                if (s || p->FamilyChildCount(i) == 0)
                    unlink("PartnerSingular", rkPartner, i, s);
            }
        }
        if (p->ChildCount() > 0) {
            QTreeWidgetItem* head = header(rowChildren, "Children");
            for (int i = 0; i < p->ChildCount(); ++i) {
                row(head, p->GetChild(i), rowRelative);
                unlink("Child", rkChild, i, p->GetChild(i));
            }
        }
    }
    m_relativesTree->expandAll();
    m_relativesTree->setEnabled(PersonSelection == nullptr);
    // Read-only input hides both buttons, while a blank person leaves the add button in sight but
    // disabled.
    const bool editable = p && !p->IsBlank() && m_state.InputMode != imReadOnly;
    m_addRelativeButton->setVisible(m_state.InputMode != imReadOnly);
    m_addRelativeButton->setEnabled(editable);
    m_delRelativeButton->setVisible(m_state.InputMode != imReadOnly && unlinkItems > 0);
}

void TEingabeForm::RelativeClicked(QTreeWidgetItem* item)
{
    // Header rows and a partnership without partner lead nowhere.
    TPerson* r = TreePersonOf(item);
    if (!r || !item->parent() || PersonSelection || m_state.Navigating)
        return;
    // Set for the whole move, so that a click arriving meanwhile is turned away by the check
    // above. It is cleared after a refused store too, or the tree would stay dead.
    m_state.Navigating = true;
    // The current person changes only after everything shown has been stored; a refusal leaves the
    // editor where it is.
    if (StorePersonFully()) {
        CurrentPerson = r;
        ShowPerson(r);
    }
    m_state.Navigating = false;
}

// Has to run before the first FillRelativesTree, which adds to m_delRelativeMenu and expects the
// title as its first action.
void TEingabeForm::BuildRelativeMenus()
{
    connect(m_relativesTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { RelativeClicked(item); });
    // Without mouse tracking, itemEntered comes only while a button is held down, and the cursor
    // would not change on hovering.
    m_relativesTree->setMouseTracking(true);
    connect(m_relativesTree, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item) {
        m_relativesTree->viewport()->setCursor(TreePersonOf(item) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });

    m_addRelativeMenu = new QMenu(this);
    m_addRelativeMenu->setObjectName(QStringLiteral("PopupMenuVerwandte"));
    const struct {
        const char* name;
        const char* caption;
        const char* icon;
    } items[] = {{"PMVaterNeu", "Vater", "user"},         {"PMMutterNeu", "Mutter", "user_female"},
                 {"PMBruderNeu", "Bruder", "user"},       {"PMSchwesterNeu", "Schwester", "user_female"},
                 {"PMPartnerNeu", "Partner", "user"},     {"PMSohnNeu", "Sohn", "user"},
                 {"PMTochterNeu", "Tochter", "user_female"}};
    for (const auto& item : items) {
        QAction* a = m_addRelativeMenu->addAction(EditorTabIcon(QString::fromLatin1(item.icon)),
                                                  QString::fromUtf8(item.caption));
        a->setObjectName(QString::fromLatin1(item.name));
        // AddRelative tells the cases apart by this object name, as does the aboutToShow handler
        // below, so the strings in the table must match those compared there.
        const QString name = a->objectName();
        connect(a, &QAction::triggered, this, [this, name] { AddRelative(name); });
    }
    connect(m_addRelativeMenu, &QMenu::aboutToShow, this, [this] {
        TPerson* p = m_state.CurrentPerson;
        // Father and mother are offered only while they are missing. The other items always stay,
        // since a person can have several siblings, partners and children.
        for (QAction* a : m_addRelativeMenu->actions()) {
            if (a->objectName() == u"PMVaterNeu")
                a->setVisible(p && !p->GetFather());
            else if (a->objectName() == u"PMMutterNeu")
                a->setVisible(p && !p->GetMother());
            else if (a->objectName() == u"PMPartnerNeu")
                // The figure of the person shown: a woman's for a woman.
                a->setIcon(EditorTabIcon(p && p->GetSex() == 2 ? QStringLiteral("user_female") : QStringLiteral("user")));
        }
    });
    m_delRelativeMenu = new QMenu(this);
    m_delRelativeMenu->setObjectName(QStringLiteral("PopupMenuDelVerwandte"));
    // The title is a section of the menu: a caption, no command.
    QAction* title = m_delRelativeMenu->addSection(QStringLiteral("Welche Person entfernen?"));
    title->setObjectName(QStringLiteral("VerwandteDelTitle"));
    connect(m_addRelativeButton, &QToolButton::clicked, this, [this] {
        m_addRelativeMenu->aboutToShow();
        m_addRelativeMenu->popup(m_addRelativeButton->mapToGlobal(QPoint(0, m_addRelativeButton->height() + 3)));
    });
    connect(m_delRelativeButton, &QToolButton::clicked, this,
            [this] { m_delRelativeMenu->popup(m_delRelativeButton->mapToGlobal(QPoint(0, m_delRelativeButton->height() + 3))); });
}

// Works in two ways: complete input hands the job to the relationship pages, while simple input
// calls the linker directly and refreshes the form itself.
void TEingabeForm::AddRelative(const QString& item)
{
    TPerson* p = m_state.CurrentPerson;
    if (!p)
        return;
    const int sex = item == u"PMVaterNeu" || item == u"PMBruderNeu" || item == u"PMSohnNeu" ? 1 : 2;
    const bool parent = item == u"PMVaterNeu" || item == u"PMMutterNeu";
    const bool sibling = item == u"PMBruderNeu" || item == u"PMSchwesterNeu";
    const bool partner = item == u"PMPartnerNeu";
    if (m_state.InputMode == imComplete) {
        // The relationship pages do it; a name typed on the facts page first.
        if (!partner && m_pages->currentIndex() == epFacts && m_state.SelectedFact &&
            m_state.SelectedFact->GetTag() == u"NAME" && !StoreFact())
            return;
        const int page = parent || sibling ? epParents : epPartners;
        // The page change runs the handlers that store the page being left. One of them may switch
        // back, which is why the index is read again afterwards.
        m_pages->setCurrentIndex(page);
        if (m_pages->currentIndex() != page)
            return;  // the page shown refused to be left
        if (parent)
            m_parentsPage->ParentClick(sex == 1, true);
        else if (sibling)
            m_parentsPage->SiblingAdd(sex);
        else if (partner)
            m_partnersPage->PartnerAdd();
        else
            m_partnersPage->ChildAdd(sex);
        FillRelativesTree();
        return;
    }
    // Simple input: the linking operations themselves.
    if (partner || m_pages->currentIndex() == epBasics)
        StoreBasics();
    TRelativeLinker& linker = m_relatives.Linker;
    linker.Current = p;
    // The child case is what remains: PMSohnNeu and PMTochterNeu set none of the three flags. The
    // child is added with the first partner, GetSpouse(0).
    TPerson* linked = parent    ? linker.AddParent(p, sex == 1 ? npmFather : npmMother)
                      : sibling ? linker.AddSibling(p, sex)
                      : partner ? linker.LinkPartnership(p, -1)
                                : linker.AddChild(p, p->GetSpouse(0), sex);
    // Null or the person itself counts as no new relative, so nothing is marked modified and there
    // is nobody to go to.
    if (!linked || linked == p)
        return;
    p->SetModified(true);
    FillRelativesTree();
    ShowBasics();
    UpdateHeader();
    // The current person is stored only if the user wants to move on. If that store is refused,
    // the editor stays here and the new link remains.
    if (linker.AskOpenNewRelative() && StorePersonFully()) {
        CurrentPerson = linked;
        ShowPerson(linked);
    }
}

// The meaning of index depends on kind: the parent pair for a father or mother, otherwise the
// position in the partner, sibling or child list, as FillRelativesTree handed it out.
void TEingabeForm::UnlinkRelative(int kind, int index)
{
    TRelativeLinker& linker = m_relatives.Linker;
    bool changed = false;
    switch (kind) {
    case rkFather:
    case rkMother:
        changed = TParentPairsTab::MoreElternLoeschenDoit(m_relatives, index, kind == rkFather ? 1 : 2);
        break;
    case rkPartner:
        changed = linker.RemovePartnerLink(index);
        break;
    case rkSibling:
        changed = linker.RemoveSiblingLink(index);
        break;
    case rkChild:
        changed = linker.RemoveChildLink(-1, index);
        break;
    default:
        break;
    }
    // Without a change the menu and tree still fit the data, so nothing is refreshed.
    if (!changed)
        return;
    if (m_relatives.Changed)
        m_relatives.Changed();
    ShowBasics();
}

}  // namespace wzk
