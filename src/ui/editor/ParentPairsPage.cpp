/*
 * Shows and edits a person's parent pairs after the first, one list entry per family. Selecting an
 * entry runs IndiParentsListClick, which fills the names and pedigree boxes and records in
 * m_shownPerson and m_shownFamily whose boxes these are. StoreShownBoxes relies on those two
 * fields, so it has to run before the boxes are refilled or the pairs are reordered. Commands that
 * replace or remove a pair clear m_shownFamily, so that outdated boxes are not stored afterwards,
 * and then emit PairsChanged. An entry with a null family is a new pair that has no record yet.
 */
#include "ui/editor/ParentPairsPage.h"
#include "ui/editor/EditorWidgets.h"

#include "core/CallNames.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RecordHelpers.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/editor/RelativeLists.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Follows the navigator's options for name order and call name; null gives an empty text, which
// blanks the box of an absent parent.
QString NavigatorName(const TPerson* p)
{
    return p ? GetPersonNameText(p, Options().VornamenZuerstImNavigator, Options().RufnameOnly) : QString();
}

// A click into a parent's box does what its label does.
class TBoxClick : public QObject {
public:
    // Owned by the parent object passed in, so the filter goes together with the edit it watches.
    TBoxClick(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees events before the widget does, also those of a disabled one, so it has
        // to test isEnabled itself. The cast requires that it is installed on widgets alone.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QWidget*>(watched)->isEnabled()) {
            m_action();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

}  // namespace

// The order of the captions is the meaning of the index: "leiblich" is 0, "adoptiert" 1 and
// "unbekannt" 7. Inserting or sorting entries would change what stored indexes show.
QComboBox* MakePedigreeBox(const char* name)
{
    auto* box = Named(new QComboBox, name);
    // Translated with the form (name.0 ... name.7).
    for (const char* caption :
         {"leiblich", "adoptiert", "Stiefkind", "Pflegekind", "verwandt", "Vormund", "gesiegelt", "unbekannt"})
        box->addItem(QString::fromUtf8(caption));
    // A combo box selects its first item when it is filled; without this, a box with no relation
    // set would read "leiblich".
    box->setCurrentIndex(-1);
    return box;
}

void ShowPedigreeIndex(QComboBox* box, int index)
{
    // An index outside the list clears the box: with eight items, 8 gives -1 just as -1 does.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    // Remembers what the program showed, so that a later store can tell a choice of the user from
    // a value that was merely displayed.
    box->setProperty("shownIndex", box->currentIndex());
}

int ShownPedigreeIndex(const QComboBox* box)
{
    // A box that has not been through ShowPedigreeIndex has no such property and counts as showing
    // nothing.
    const QVariant v = box->property("shownIndex");
    return v.isValid() ? v.toInt() : -1;
}

// Hands over the chosen index, the shown index and the enabled state of both boxes. If the
// father's box showed 0 and the user picked 1, father is 1 and fatherShown is 0.
void StorePedigreeBoxPair(TPerson* person, int pair, QComboBox* fatherBox, QComboBox* motherBox)
{
    TPedigreeBoxes boxes;
    boxes.father = fatherBox->currentIndex();
    boxes.fatherShown = ShownPedigreeIndex(fatherBox);
    boxes.fatherEnabled = fatherBox->isEnabled();
    boxes.mother = motherBox->currentIndex();
    boxes.motherShown = ShownPedigreeIndex(motherBox);
    boxes.motherEnabled = motherBox->isEnabled();
    StorePedigreeBoxes(person, pair, boxes);
    // Showing the values again also renews the remembered index, so that a second store does not
    // take the same choice for a new one.
    ShowPedigreeIndex(fatherBox, boxes.father);
    ShowPedigreeIndex(motherBox, boxes.mother);
}

// The host is kept by reference and has to outlive the tab.
TParentPairsTab::TParentPairsTab(TRelativeHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("ParentsTabSheet"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_list = Named(new QListWidget, "IndiParentsList");
    left->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    m_add = Named(new QToolButton, "ParentsAdd");
    m_add->setText(QStringLiteral("+"));
    m_add->setToolTip(QStringLiteral("Elternpaar hinzufügen"));
    m_del = Named(new QToolButton, "ParentsDel");
    m_del->setText(QStringLiteral("−"));
    m_del->setToolTip(QStringLiteral("ausgewähltes Elternpaar löschen"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_del);
    buttons->addStretch();
    left->addLayout(buttons);
    layout->addLayout(left, 1);

    m_group = Named(new QGroupBox(QStringLiteral("Elternpaar")), "ParentsGroupBox");
    auto* grid = new QGridLayout(m_group);
    // Builds one parent's row and puts its widgets into the father's fields for role 1, otherwise
    // into the mother's. The role is captured by value, since the handlers run long after this
    // call.
    auto row = [&](int r, int role) {
        const bool father = role == 1;
        auto* label = Named(new QPushButton(father ? QStringLiteral("Vater:") : QStringLiteral("Mutter:")),
                            father ? "MoreVaterButton" : "MoreMutterButton");
        label->setFlat(true);
        auto* edit = Named(new QLineEdit, father ? "MoreVater" : "MoreMutter");
        edit->setReadOnly(true);
        // Room for a whole name (the pair list gives way).
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 24);
        edit->installEventFilter(new TBoxClick(edit, [this, role] { MoreElternButtonClick(role); }));
        auto* del = Named(new QToolButton, father ? "MoreVaterLoeschen" : "MoreMutterLoeschen");
        del->setText(QStringLiteral("✕"));
        del->setToolTip(QStringLiteral("Eintrag löschen"));
        auto* status = MakePedigreeBox(father ? "MoreVaterStatus" : "MoreMutterStatus");
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(del, r, 2);
        grid->addWidget(status, r, 3);
        connect(label, &QPushButton::clicked, this, [this, role] { MoreElternButtonClick(role); });
        connect(del, &QToolButton::clicked, this, [this, role] { MoreElternLoeschenClick(role); });
        (father ? m_fatherLabel : m_motherLabel) = label;
        (father ? m_father : m_mother) = edit;
        (father ? m_fatherDel : m_motherDel) = del;
        (father ? m_fatherStatus : m_motherStatus) = status;
    };
    row(0, 1);
    row(1, 2);
    m_setPrimary = Named(new QPushButton(QStringLiteral("zum primären Elternpaar machen")), "SetPrimParents");
    grid->addWidget(m_setPrimary, 2, 1, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(m_group, 2);

    // Rebuilding the list moves the current row; the handler is muted then, and the code doing the
    // rebuild calls it once at the end.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            IndiParentsListClick();
    });
    connect(m_add, &QToolButton::clicked, this, [this] { ParentsAddClick(); });
    connect(m_del, &QToolButton::clicked, this, [this] { ParentsDelClick(); });
    connect(m_setPrimary, &QPushButton::clicked, this, [this] { SetPrimParentsClick(); });
    m_group->hide();
}

// Null has two meanings: there is no such row, or the row is a new pair without a family. Callers
// that must tell them apart test the row first.
TMyData* TParentPairsTab::FamilyAt(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    return item ? static_cast<TMyData*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// Counts the first FAMC line too, unlike HasPairs: a person with a single FAMC line has parent
// links but no further pairs.
bool TParentPairsTab::HasParentLinks() const
{
    TPerson* p = m_host.Current();
    return p && p->Data->HasChild(u"FAMC");
}

bool TParentPairsTab::HasPairs() const { return m_list->count() > 0; }

void TParentPairsTab::StoreShownBoxes()
{
    TPerson* p = m_host.Current();
    // Never into another person's pair, nor into a pair that has gone.
    if (!p || p != m_shownPerson || !m_shownFamily)
        return;
    // The index is looked up at each store, since adding, removing or reordering pairs shifts it
    // while the family pointer still names the same pair.
    const int pair = ParentPairIndex(p, m_shownFamily);
    if (pair < 0)
        return;
    StorePedigreeBoxPair(p, pair, m_fatherStatus, m_motherStatus);
}

// Reads the pairs anew from the person. A new pair that was not given a parent has no FAMC line
// and is gone after this.
void TParentPairsTab::Fill()
{
    // Comes first because the boxes belong to the old selection, which the lines below forget.
    StoreShownBoxes();
    // The pair shown stays selected when the person is the same.
    TMyData* keep = m_shownPerson == m_host.Current() ? m_shownFamily : nullptr;
    // Reset after the store, so that the StoreShownBoxes inside IndiParentsListClick does nothing
    // during this refill.
    m_shownPerson = nullptr;
    m_shownFamily = nullptr;
    m_filling = true;
    m_list->clear();
    TPerson* p = m_host.Current();
    const int n = p ? int(p->CountTag(u"FAMC")) : 0;
    // Index 0 is the first pair, which is not listed here: three FAMC lines give k = 1 and 2.
    // Because links to missing families are skipped, a row number cannot be turned into a pair
    // index by adding one; ParentPairIndex does that lookup.
    for (int k = 1; k < n; ++k) {
        TMyData* family = p->GetParentFamilyN(k);
        if (!family)
            continue;  // a link to a missing family gets no entry
        auto* item = new QListWidgetItem(GetCoupleNamesText(family), m_list);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(family)));
    }
    int row = m_list->count() > 0 ? 0 : -1;
    // The former family is merely compared here, not read, so its pointer may belong to a pair
    // that has gone; row 0 then stays selected.
    for (int i = 0; keep && i < m_list->count(); ++i)
        if (FamilyAt(i) == keep)
            row = i;
    m_list->setCurrentRow(row);
    m_filling = false;
    // The signal was muted above, so the details are filled by this direct call, also for an empty
    // list, where it hides the group.
    IndiParentsListClick();
}

// Fills the group for the current row. Other methods call it directly when the pair behind the row
// changed but the row number did not, as no signal comes then.
void TParentPairsTab::IndiParentsListClick()
{
    const int i = m_list->currentRow();
    if (i < 0) {
        m_group->hide();
        m_shownPerson = nullptr;
        m_shownFamily = nullptr;
        UpdateParentPairButtons();
        return;
    }
    // Saves the choices made for the previous pair before show() overwrites the boxes.
    StoreShownBoxes();
    m_group->show();
    TPerson* p = m_host.Current();
    TMyData* f = FamilyAt(i);
    TPerson *h = nullptr, *w = nullptr;
    // A new pair without a family leaves both partners null, which gives empty names and disabled
    // boxes.
    if (f)
        GetPartners(f, h, w);
    QString fatherLabel = m_fatherLabel->text(), motherLabel = m_motherLabel->text();
    ParentPairLabels(f, fatherLabel, motherLabel);
    m_fatherLabel->setText(fatherLabel);
    m_motherLabel->setText(motherLabel);
    const int pair = ParentPairIndex(p, f);
    auto show = [&](TPerson* parent, QLineEdit* edit, QToolButton* del, QComboBox* status, const char* tag) {
        edit->setText(NavigatorName(parent));
        // During a person selection the box is disabled, and its click filter then ignores clicks.
        edit->setEnabled(!PersonSelection);
        edit->setToolTip(parent ? GetPersonNameAndLifeSpan(parent) : QString());
        del->setVisible(parent != nullptr);
        status->setEnabled(parent != nullptr);
        // A relation is read just for a parent who is present in a further pair; pair 0, or -1 for
        // a family not found, leaves the box empty.
        ShowPedigreeIndex(status, parent && pair > 0 ? GetPedigreeIndex(p, pair, QString::fromLatin1(tag)) : -1);
    };
    show(h, m_father, m_fatherDel, m_fatherStatus, "_FREL");
    show(w, m_mother, m_motherDel, m_motherStatus, "_MREL");
    m_setPrimary->setVisible(m_list->count() > 0 && f);
    // Set after the boxes are filled: from here on StoreShownBoxes may write them into this pair.
    // For a new pair the family is null and nothing is stored.
    m_shownPerson = p;
    m_shownFamily = f;
    UpdateParentPairButtons();
}

void TParentPairsTab::UpdateParentPairButtons()
{
    const bool items = m_list->count() > 0;
    m_del->setEnabled(items && m_list->currentRow() >= 0);
    m_del->setVisible(items);
}

// Jumps to the parent if there is one, otherwise lets the user choose a person for the empty
// place.
void TParentPairsTab::MoreElternButtonClick(int role)
{
    TPerson* p = m_host.Current();
    const int i = m_list->currentRow();
    if (!p || i < 0 || PersonSelection)
        return;
    TMyData* f = FamilyAt(i);
    TPerson* x = f ? (role == 1 ? GetHusband(f) : GetWife(f)) : nullptr;
    if (x) {
        m_host.JumpTo(x);
        return;
    }
    // Must come before the change, since m_shownFamily is cleared below and choices not yet stored
    // would be lost.
    StoreShownBoxes();
    TPerson* chosen = ChooseParentForPair(m_host.Linker, role);
    if (!chosen)
        return;
    TMyData* g = SetParentOfPair(p, f, role, chosen);
    if (!g)
        return;
    m_filling = true;
    QListWidgetItem* item = m_list->item(i);
    // For a new pair f was null, so the entry has to take the returned family; otherwise FamilyAt
    // would go on reporting a pair without a record.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(g)));
    item->setText(GetCoupleNamesText(g));
    m_filling = false;
    // The boxes still show the state before the parent was set; clearing this keeps the next call
    // from storing them.
    m_shownFamily = nullptr;
    IndiParentsListClick();
    emit PairsChanged();
}

// Changes the list alone; the record follows when a parent is chosen. An entry still without a
// family is reused, so there is one such entry at most.
void TParentPairsTab::ParentsAddClick()
{
    int row = -1;
    for (int i = 0; i < m_list->count() && row < 0; ++i)
        if (!FamilyAt(i))
            row = i;
    if (row < 0) {
        auto* item = new QListWidgetItem(GetCoupleNamesText(nullptr), m_list);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(nullptr)));
        row = m_list->count() - 1;
    }
    m_list->setCurrentRow(row);
    // Needed when the entry was already current, because setCurrentRow emits nothing then.
    IndiParentsListClick();
}

void TParentPairsTab::ParentsDelClick()
{
    const int i = m_list->currentRow();
    TPerson* p = m_host.Current();
    if (i < 0 || !p)
        return;
    TMyData* f = FamilyAt(i);
    // A new pair holds nothing in the record, so it goes without a question.
    if (f) {
        const QString text = m_list->item(i)->text();
        if (ShowMessageBox(TranslateKeyText(QStringLiteral("RemoveLink2"), text),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QStringLiteral("RemoveLink2")) != IDYES)
            return;
    }
    m_shownFamily = nullptr;  // the pair goes: its boxes are not stored
    m_filling = true;
    delete m_list->takeItem(i);
    // Keeps the position where possible: after removing row 2 of three, qMin(2, 1) selects row 1.
    if (m_list->count() > 0)
        m_list->setCurrentRow(qMin(i, m_list->count() - 1));
    m_filling = false;
    if (f)
        DeleteParentPair(p, f);
    // Refills the group for the entry now current, or hides it when the list has become empty.
    IndiParentsListClick();
    emit PairsChanged();
}

void TParentPairsTab::SetPrimParentsClick()
{
    TPerson* p = m_host.Current();
    const int i = m_list->currentRow();
    TMyData* f = FamilyAt(i);
    if (!p || !f)
        return;
    // Stored while the pair still has its old index; making it primary changes the order.
    StoreShownBoxes();
    const int pair = ParentPairIndex(p, f);
    if (pair < 0 || !MakePairPrimary(p, pair))
        return;
    // The pair is now the first one and its boxes here are outdated. The list itself keeps its old
    // entries until Fill runs.
    m_shownFamily = nullptr;
    emit PairsChanged();
}

// Works from the host and a pair index alone, without any state of the tab, so it also serves pair
// 0, which the list does not show. A missing parent, a declined question and a failed removal all
// give false.
bool TParentPairsTab::MoreElternLoeschenDoit(TRelativeHost& host, int pair, int role)
{
    TPerson* p = host.Current();
    TMyData* f = p ? p->GetParentFamilyN(pair) : nullptr;
    TPerson* x = f ? (role == 1 ? GetHusband(f) : GetWife(f)) : nullptr;
    if (!x)
        return false;
    if (ShowMessageBox(TranslateKeyText(QStringLiteral("RemoveLink2"), NavigatorName(x)),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QStringLiteral("RemoveLink2")) != IDYES)
        return false;
    return RemoveParentFromPair(p, pair, role);
}

void TParentPairsTab::MoreElternLoeschenClick(int role)
{
    TPerson* p = m_host.Current();
    TMyData* f = FamilyAt(m_list->currentRow());
    if (!p || !f)
        return;
    // Saves the other parent's box as well, before the removal makes the shown pair outdated.
    StoreShownBoxes();
    const int pair = ParentPairIndex(p, f);
    if (pair < 0 || !MoreElternLoeschenDoit(m_host, pair, role))
        return;
    m_shownFamily = nullptr;
    emit PairsChanged();
}

}  // namespace wzk
