/*
 * Lists names or places with their use counts and narrows the list as a filter is typed. Each fill
 * runs Begin, AddItem per entry and then Finish, which applies the filter text already in the edit
 * field and sorts by count. Typing, changing the match mode and picking an entry all end in
 * FilterEditChange, which hides what does not match, sorts and recounts. Entries are only hidden,
 * not removed, so a wider filter brings them back without a new fill.
 */
#include "ui/lists/FilterSelectForm.h"

#include "base/FileNames.h"
#include "base/TextCompare.h"
#include "core/NameIndex.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PlaceIndex.h"
#include "services/Language.h"
#include "ui/lists/DialogButtons.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace wzk {

namespace {

// Keeps the count as a number beside its text in column 1, for sorting.
constexpr int kCountRole = Qt::UserRole;

// Names by the user's locale without case, counts as signed numbers.
class FilterItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The tree's sort column decides what is compared. Counts are read from the role, since as
    // texts "10" would come before "9"; an item outside a tree is compared by name.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 1)
            return data(1, kCountRole).toLongLong() < other.data(1, kCountRole).toLongLong();
        return CompareLocaleNoCase(text(0), other.text(0)) < 0;
    }
};

}  // namespace

TFilterSelectForm::TFilterSelectForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FilterSelectForm"));
    setWindowTitle(QStringLiteral("Auswahl Filter"));
    setProperty("HelpContext", 4651);
    FilterGroupBox = new QGroupBox(this);
    FilterGroupBox->setObjectName(QStringLiteral("_FilterGroupBox"));
    FilterEdit = new QLineEdit(FilterGroupBox);
    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FilterClear = new QToolButton(FilterGroupBox);
    FilterClear->setObjectName(QStringLiteral("FilterClear"));
    FilterClear->setToolTip(QStringLiteral("Filter löschen"));
    FilterClear->setText(QStringLiteral("\u2715"));
    rbOpt1 = new QRadioButton(QStringLiteral("komplett"), FilterGroupBox);
    rbOpt1->setObjectName(QStringLiteral("rbOpt1"));
    rbOpt2 = new QRadioButton(QStringLiteral("Wortanfang"), FilterGroupBox);
    rbOpt2->setObjectName(QStringLiteral("rbOpt2"));
    rbOpt3 = new QRadioButton(QStringLiteral("Wortteil"), FilterGroupBox);
    rbOpt3->setObjectName(QStringLiteral("rbOpt3"));
    rbOpt1->setChecked(true);
    FilterTree = new QTreeWidget(FilterGroupBox);
    FilterTree->setObjectName(QStringLiteral("FilterTree"));
    FilterTree->setColumnCount(2);
    FilterTree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Anzahl")});
    FilterTree->setRootIsDecorated(false);
    FilterTree->setUniformRowHeights(true);
    FilterTree->header()->setSectionsClickable(true);
    FilterTree->header()->setSortIndicatorShown(true);
    FilterTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FilterTree->header()->setStretchLastSection(false);
    Treffer = new QLabel(this);
    Treffer->setObjectName(QStringLiteral("_Treffer"));
    Count = new QLabel(QStringLiteral("0"), this);
    Count->setObjectName(QStringLiteral("_Count"));

    auto* editRow = new QHBoxLayout;
    editRow->addWidget(FilterEdit, 1);
    editRow->addWidget(FilterClear);
    auto* modes = new QHBoxLayout;
    modes->addWidget(rbOpt1);
    modes->addWidget(rbOpt2);
    modes->addWidget(rbOpt3);
    modes->addStretch();
    auto* groupLayout = new QVBoxLayout(FilterGroupBox);
    groupLayout->addLayout(editRow);
    groupLayout->addLayout(modes);
    groupLayout->addWidget(FilterTree, 1);
    // The row begins with a stretch, so the caption and count inserted at 0 and 1 stay at the left
    // edge while the buttons stay at the right.
    QHBoxLayout* buttons = NewOkCancelRow(this, [this] { accept(); });
    buttons->insertWidget(0, Treffer);
    buttons->insertWidget(1, Count);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FilterGroupBox, 1);
    layout->addLayout(buttons);

    // Fires for text set by code as well, so a caller that sets the filter text needs no extra
    // call.
    connect(FilterEdit, &QLineEdit::textChanged, this, [this] { FilterEditChange(); });
    connect(FilterClear, &QToolButton::clicked, this, [this] { FilterClearClick(); });
    // The clicked signal comes from the user only. Code that calls setChecked has to run
    // FilterEditChange itself, as FilterTreeFocusChanged does.
    for (QRadioButton* b : {rbOpt1, rbOpt2, rbOpt3})
        connect(b, &QRadioButton::clicked, this, [this] { FilterEditChange(); });
    connect(FilterTree->header(), &QHeaderView::sectionClicked, this, [this](int c) { FilterTreeHeaderClick(c); });
    // The user's choice of an item (not the focus the view gives itself).
    connect(FilterTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { FilterTreeFocusChanged(item); });
    connect(FilterTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { FilterTreeFocusChanged(item); });
    ApplyFormFont(this);
    ApplyFormTexts(this);
    setMinimumSize(440, 260);
    resize(604, 421);
    if (const int w = GetMonitorWidth(this); w > 0 && width() > w)
        resize(w, height());
}

// Empties the list but leaves filter text and match mode alone, so Finish can apply them to the
// new entries.
void TFilterSelectForm::Begin(const QString& key)
{
    const QString caption = TranslateKey(key);
    FilterGroupBox->setTitle(caption);
    Treffer->setText(caption + u':');
    FilterTree->clear();
}

void TFilterSelectForm::AddItem(const QString& text, qint64 count)
{
    // Constructing the item with the tree as parent appends it and gives the tree ownership.
    auto* item = new FilterItem(FilterTree);
    item->setText(0, text);
    item->setText(1, QString::number(count));
    item->setData(1, kCountRole, count);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

// The filter goes first and sorts by whatever order was left over; the second sort then sets the
// starting order, highest count on top.
void TFilterSelectForm::Finish()
{
    FilterEditChange();
    m_sortColumn = 1;
    m_sortOrder = Qt::DescendingOrder;
    SortTree();
}

void TFilterSelectForm::FillSurnames()
{
    Begin(QStringLiteral("Surnames"));
    // One entry per surname ignoring case, in the form met first; runs of
    // equal names (the list is sorted) are counted before they are looked up.
    QStringList texts;
    // Runs parallel to texts: the index maps a case-folded name to the position of both its text
    // and its count.
    std::vector<qint64> counts;
    QHash<QString, int> index;
    // Merges a finished run into the entry for its name. The runs "Meier" with 2 and "meier" with
    // 1 share the key "meier", so they become one entry "Meier" with 3. The empty name is dropped,
    // which covers the start, when no run has been collected yet.
    const auto add = [&](const QString& name, qint64 n) {
        if (name.isEmpty())
            return;
        const QString key = name.toCaseFolded();
        const auto it = index.constFind(key);
        if (it != index.constEnd()) {
            counts[size_t(it.value())] += n;
            return;
        }
        index.insert(key, int(texts.size()));
        texts << name;
        counts.push_back(n);
    };
    QString run;
    qint64 length = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        const QString s = GetSortSurname(p, QString());
        // Persons without a surname are passed over and do not end the current run.
        if (s.isEmpty())
            continue;
        // This comparison is case-sensitive, so "Meier" and "meier" form separate runs that only
        // the add step joins.
        if (s != run) {
            add(run, length);
            run = s;
            length = 0;
        }
        ++length;
    }
    // The loop adds a run only when a different name follows, so the last one has to be added
    // here.
    add(run, length);
    FilterTree->setUpdatesEnabled(false);
    for (qsizetype i = 0; i < texts.size(); ++i)
        AddItem(texts[i], counts[size_t(i)]);
    FilterTree->setUpdatesEnabled(true);
    Finish();
}

void TFilterSelectForm::FillPlaces()
{
    Begin(QStringLiteral("Places"));
    FilterTree->setUpdatesEnabled(false);
    for (int i = 0; i < PlaceLookupList.Count(); ++i) {
        const TOrteBackList* users = PlaceLookupList.ObjectAs<TOrteBackList>(i);
        // A place without a user list is still shown, with a count of 0.
        AddItem(PlaceLookupList.Get(i), users ? users->Count() : 0);
    }
    FilterTree->setUpdatesEnabled(true);
    Finish();
}

// An empty filter shows every entry in any mode. With "mei", the first mode shows only an entry
// spelled exactly so, the second also "Meier", the third "Obermeier" as well. Only the first mode
// minds letter case.
void TFilterSelectForm::FilterEditChange()
{
    const QString f = FilterEdit->text();
    m_visible = 0;
    FilterTree->setUpdatesEnabled(false);
    for (int i = 0; i < FilterTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FilterTree->topLevelItem(i);
        const QString text = item->text(0);
        bool show = f.isEmpty();
        if (!show) {
            if (rbOpt1->isChecked())
                show = text == f;
            else if (rbOpt2->isChecked())
                show = text.startsWith(f, Qt::CaseInsensitive);
            else if (rbOpt3->isChecked())
                show = text.contains(f, Qt::CaseInsensitive);
        }
        item->setHidden(!show);
        if (show)
            ++m_visible;
    }
    FilterTree->setUpdatesEnabled(true);
    SortTree();
    // Has to follow the sort, as only then is the first entry not hidden also the topmost one
    // seen.
    for (int i = 0; i < FilterTree->topLevelItemCount(); ++i) {
        if (!FilterTree->topLevelItem(i)->isHidden()) {
            FilterTree->scrollToItem(FilterTree->topLevelItem(i), QAbstractItemView::PositionAtCenter);
            break;
        }
    }
    Count->setText(FormatIntGrouped(m_visible));
}

// Clearing emits textChanged, which brings all entries back through FilterEditChange; an already
// empty field emits nothing.
void TFilterSelectForm::FilterClearClick() { FilterEdit->clear(); }

// A new column keeps the current direction. Right after a fill that is descending, so the first
// click on the name column sorts from Z to A.
void TFilterSelectForm::FilterTreeHeaderClick(int column)
{
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortColumn = column;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SortTree();
    QApplication::restoreOverrideCursor();
}

// Turns the picked entry into the filter and switches to the exact mode, so that only entries with
// this very text stay visible.
void TFilterSelectForm::FilterTreeFocusChanged(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString text = item->text(0);
    rbOpt1->setChecked(true);
    // Setting the same text again emits no textChanged. If "Meier" was typed in the third mode and
    // then picked from the list, only the mode changes, so the filter must be run directly.
    if (FilterEdit->text() == text)
        FilterEditChange();
    else
        FilterEdit->setText(text);
}

// Colours are given after sorting because they belong to the items and would otherwise move along
// with them.
void TFilterSelectForm::SortTree()
{
    FilterTree->sortItems(m_sortColumn, m_sortOrder);
    FilterTree->header()->setSortIndicator(m_sortColumn, m_sortOrder);
    // Alternate row colours over the rows as they stand.
    const QBrush light(QColor(228, 244, 255));
    const QBrush white(Qt::white);
    for (int i = 0; i < FilterTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FilterTree->topLevelItem(i);
        for (int c = 0; c < 2; ++c)
            item->setBackground(c, i % 2 ? white : light);
    }
}

void TFilterSelectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred at each showing, so a position the user dragged the dialog to is not kept.
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    FilterEdit->setFocus();
}

void TFilterSelectForm::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels at once; other keys keep the dialog's usual handling, such as Enter for the
    // default button.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

TFilterSelectForm& FilterSelectForm()
{
    return MainWindowDialog<TFilterSelectForm>();
}

}  // namespace wzk
