/*
 * Shows families as table rows with a check box each and hands back the checked ones. The fill
 * methods empty the table and send each family that has a HUSB or WIFE line through AddFamily,
 * which keeps the family's pointer in the check box item. Sorting is done by hand: a header click
 * sets column and direction, SortTree moves the rows and PaintRows colours them anew. OK closes
 * the dialog only when at least one row is checked, after which CheckedFamilies reads the rows
 * from top to bottom.
 */
#include "ui/lists/FamAuswahlForm.h"

#include "base/FileNames.h"
#include "base/TextCompare.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/LifeDates.h"
#include "core/MyData.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/TextLines.h"
#include "ui/lists/DialogButtons.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace wzk {

namespace {

// Holds the family as a plain pointer in the column 0 item. The table does not own it, so the
// family must still exist when CheckedFamilies is read.
constexpr int kFamilyRole = Qt::UserRole;

QString PartnerName(TPerson* p)
{
    return p ? DotsIfEmpty(GetPersonListName(p)) : QStringLiteral("...");
}

// Rows compare by the table's rules: names by locale without case (the
// other partner next), life dates as texts, children as numbers.
class FamilyItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Looks up other cells of the two rows, not just the two items, so that equal names can be
    // decided by the partner. Two rows with the same husband in column 1 are ordered by the wife
    // in column 3, and the other way round. Column 0 reports no row as smaller, so the check boxes
    // give no order of their own.
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QTableWidget* t = tableWidget();
        if (!t)
            return false;
        const auto cell = [t](const QTableWidgetItem& item, int c) {
            const QTableWidgetItem* i = t->item(item.row(), c);
            return i ? i->text() : QString();
        };
        const auto cmp = [&](int c) { return CompareLocaleNoCase(cell(*this, c), cell(other, c)); };
        switch (column()) {
        case 1: { const int r = cmp(1); return r != 0 ? r < 0 : cmp(3) < 0; }
        case 3: { const int r = cmp(3); return r != 0 ? r < 0 : cmp(1) < 0; }
        case 2:
        case 4: return cmp(column()) < 0;
        // Compared as texts, "10" would come before "9".
        case 5: return text().toInt() < other.text().toInt();
        default: return false;
        }
    }
};

}  // namespace

// The order of the list must match table columns 1 to 5, since AddFamily places the texts by
// position. The family must not be null. A missing husband or wife gives "..." as the name and an
// empty life dates text; children are the direct CHIL lines, so a family with three of them yields
// "3".
QStringList FamilyRowTexts(TMyData* family)
{
    TPerson* husband = GetHusband(family);
    TPerson* wife = GetWife(family);
    int children = 0;
    for (int i = 0; i < family->ChildCount(); ++i)
        if (TMyData* c = family->GetChild(i); c && c->GetTag() == u"CHIL")
            ++children;
    return {PartnerName(husband), husband ? GetLifeDatesText(husband, true) : QString(), PartnerName(wife),
            wife ? GetLifeDatesText(wife, true) : QString(), QString::number(children)};
}

TFamAuswahlForm::TFamAuswahlForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FamAuswahlForm"));
    setWindowTitle(QStringLiteral("Auswahl Familien"));
    auto* group = new QGroupBox(QStringLiteral("Partnerschaften"), this);
    group->setObjectName(QStringLiteral("gbFamilies"));
    m_tree = new QTableWidget(0, 6, group);
    m_tree->setObjectName(QStringLiteral("FamiliesTree"));
    m_tree->setHorizontalHeaderLabels({QString(), QStringLiteral("Mann"), QStringLiteral("Daten"),
                                       QStringLiteral("Frau"), QStringLiteral("Daten"), QStringLiteral("Kinder")});
    m_tree->verticalHeader()->hide();
    m_tree->setShowGrid(true);
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->horizontalHeader()->setSectionsMovable(true);
    // The table's own sorting stays off, so the indicator and the clickable header are switched on
    // here and the clicks are led to TreeHeaderClick.
    m_tree->horizontalHeader()->setSortIndicatorShown(true);
    m_tree->horizontalHeader()->setSectionsClickable(true);
    // The names share the room; dates and children take what they show, so
    // that every column, the last too, is read whole in the window.
    QHeaderView* header = m_tree->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    m_tree->setColumnWidth(0, 30);
    for (int c : {1, 3})
        header->setSectionResizeMode(c, QHeaderView::Stretch);
    for (int c : {2, 4, 5})
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    connect(m_tree->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFamAuswahlForm::TreeHeaderClick);
    m_all = new QToolButton(group);
    m_all->setObjectName(QStringLiteral("FamiliesAllButton"));
    m_all->setToolTip(QStringLiteral("alle markieren"));
    m_all->setText(QStringLiteral("\u2611"));
    m_none = new QToolButton(group);
    m_none->setObjectName(QStringLiteral("FamiliesNoneButton"));
    m_none->setToolTip(QStringLiteral("keine markieren"));
    m_none->setText(QStringLiteral("\u2610"));
    connect(m_all, &QToolButton::clicked, this, [this] { SetAllChecks(true); });
    connect(m_none, &QToolButton::clicked, this, [this] { SetAllChecks(false); });
    m_label = new QLabel(group);
    m_label->setObjectName(QStringLiteral("_FamiliesLabel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_all);
    buttons->addWidget(m_none);
    buttons->addStretch();
    buttons->addWidget(m_label);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_tree, 1);
    groupLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(NewOkCancelRow(this, [this] { OKClick(); }));
    ApplyFormFont(this);
    ApplyFormTexts(this);
    setProperty("HelpContext", 442);
    resize(720, 460);
    if (const int w = GetMonitorWidth(this); w > 0 && width() > w)
        resize(w, height());
    // Needs the label and both buttons to exist. With no rows yet it shows 0 and disables the two
    // check buttons.
    UpdateFamiliesLabel();
}

// Appends one checked row. Neither sorts nor paints, so the caller has to do that once all rows
// are in.
void TFamAuswahlForm::AddFamily(TMyData* family)
{
    const int row = m_tree->rowCount();
    m_tree->insertRow(row);
    auto* check = new FamilyItem;
    check->setData(kFamilyRole, QVariant::fromValue<void*>(family));
    // Without the selectable and editable flags the row can only be ticked.
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    check->setCheckState(Qt::Checked);
    m_tree->setItem(row, 0, check);
    const QStringList texts = FamilyRowTexts(family);
    // Text 0 goes to column 1 and text 4 to column 5, as column 0 belongs to the check box.
    for (int c = 0; c < texts.size(); ++c) {
        auto* item = new FamilyItem(texts[c]);
        item->setFlags(Qt::ItemIsEnabled);
        m_tree->setItem(row, c + 1, item);
    }
}

bool TFamAuswahlForm::FillAllFamilies()
{
    BusyScope busy;
    m_tree->setRowCount(0);
    // With sorting on, a row could move as soon as a cell is set, and the remaining cells would
    // land in another row.
    m_tree->setSortingEnabled(false);
    m_tree->setUpdatesEnabled(false);
    // Without loaded data or a FAM list the table just stays empty and the result is false.
    if (TRecordList* families = AllData ? AllData->GetRecordList(QStringLiteral("FAM")) : nullptr)
        for (int i = families->Count() - 1; i >= 0; --i)
            if (TMyData* f = families->RecordAt(i); f && (f->HasChild(u"HUSB") || f->HasChild(u"WIFE")))
                AddFamily(f);
    m_tree->setUpdatesEnabled(true);
    UpdateFamiliesLabel();
    // Uses the column and direction of the last header click, which outlast a refill, and paints
    // the rows too.
    SortTree();
    return m_tree->rowCount() > 0;
}

// Goes through FillFamilies, so label and row colours are renewed as well. A null family or one
// without a partner line leaves an empty table and gives false.
bool TFamAuswahlForm::FillOneFamily(TMyData* family)
{
    return FillFamilies({family});
}

// Keeps the order given instead of calling SortTree, which is why it has to paint the rows itself.
// Null entries are skipped; a family listed twice gets two rows.
bool TFamAuswahlForm::FillFamilies(const QList<TMyData*>& families)
{
    m_tree->setSortingEnabled(false);
    m_tree->setRowCount(0);
    for (TMyData* family : families)
        if (family && (family->HasChild(u"HUSB") || family->HasChild(u"WIFE")))
            AddFamily(family);
    PaintRows();
    UpdateFamiliesLabel();
    return m_tree->rowCount() > 0;
}

void TFamAuswahlForm::UpdateFamiliesLabel()
{
    const int n = m_tree->rowCount();
    // Only exactly 1 takes the singular; 0 and 2 both take the plural.
    m_label->setText(FormatIntGrouped(n) + u' ' +
                     TranslateKey(n == 1 ? QStringLiteral("Partnership") : QStringLiteral("Partnerships")));
    m_all->setEnabled(n > 0);
    m_none->setEnabled(n > 0);
}

void TFamAuswahlForm::SetAllChecks(bool checked)
{
    for (int i = 0; i < m_tree->rowCount(); ++i)
        if (QTableWidgetItem* item = m_tree->item(i, 0))
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<TMyData*> TFamAuswahlForm::CheckedFamilies() const
{
    QList<TMyData*> families;
    for (int i = 0; i < m_tree->rowCount(); ++i)
        if (const QTableWidgetItem* item = m_tree->item(i, 0); item && item->checkState() == Qt::Checked)
            families << static_cast<TMyData*>(item->data(kFamilyRole).value<void*>());
    return families;
}

// Painting must come after sorting, because the items take their background with them when their
// rows move.
void TFamAuswahlForm::SortTree()
{
    m_tree->sortItems(m_sortColumn, m_sortOrder);
    m_tree->horizontalHeader()->setSortIndicator(m_sortColumn, m_sortOrder);
    PaintRows();
}

// Alternating white and light blue rows; the system colours in high contrast.
void TFamAuswahlForm::PaintRows()
{
    // An empty brush removes the item's own background, so the view's colours show through.
    // Otherwise row 0 is light blue, row 1 white, row 2 light blue again.
    const bool contrast = IsHighContrast();
    for (int i = 0; i < m_tree->rowCount(); ++i) {
        for (int c = 0; c < m_tree->columnCount(); ++c)
            if (QTableWidgetItem* item = m_tree->item(i, c))
                item->setBackground(contrast ? QBrush() : QBrush(i % 2 ? QColor(Qt::white) : QColor(228, 244, 255)));
    }
}

// A click on the current column turns the direction round; a click on another column keeps it.
// After a descending sort by column 1, a click on column 3 sorts that one descending too.
void TFamAuswahlForm::TreeHeaderClick(int column)
{
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortColumn = column;
    SortTree();
}

void TFamAuswahlForm::OKClick()
{
    // The dialog stays open with nothing checked, so after an accepted dialog the caller finds at
    // least one family in CheckedFamilies.
    if (CheckedFamilies().isEmpty()) {
        ShowInfoMessage(TranslateKey(QStringLiteral("MinOneMustChoosen")), QStringLiteral("MinOneMustChoosen"));
        return;
    }
    accept();
}

TFamAuswahlForm& FamAuswahlForm()
{
    return MainWindowDialog<TFamAuswahlForm>();
}

}  // namespace wzk
