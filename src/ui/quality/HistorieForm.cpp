/*
 * Fills a two-column tree with persons and their change moments, and leaves the user's choice in
 * SelectedPerson or PrintRequested for the caller to read after the dialog closes. Showing the
 * window restores the saved limit, refills the tree if needed and clears both results.
 * PersonenzahlChange takes the rows from ChangeHistory, and HeaderClick sorts them through
 * THistoryItem. m_filling marks changes made by the code itself, so that the signal handlers do
 * not take them for user input. Closing through done stores the limit again.
 */
#include "ui/quality/HistorieForm.h"

#include "base/FileNames.h"
#include "core/Ages.h"
#include "core/CoreGlobals.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "quality/ChangeHistory.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The row's person is kept as a void pointer under this role on column 0 and is not owned by the
// row; HistoryPersonOf casts it back.
constexpr int kHistoryPersonRole = Qt::UserRole + 1;

TPerson* HistoryPersonOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<TPerson*>(item->data(0, kHistoryPersonRole).value<void*>()) : nullptr;
}

// Rows compare by change moment (column 0) or by name (column 1), letter
// case ignored.
class THistoryItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        TPerson* a = HistoryPersonOf(this);
        TPerson* b = HistoryPersonOf(&other);
        if (!a || !b)
            return false;
        // sortColumn follows the header's indicator, which HeaderClick sets before it sorts.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 1)
            return coretext::CompareTextLocale(GetPersonListName(a), GetPersonListName(b)) < 0;
        // Builds a sortable text from the date key followed by the time text. A person without a
        // change date gives an empty text and so comes before dated persons in ascending order and
        // after them in descending order.
        auto moment = [](const TPerson* p) {
            const QString date = p->GetValueByPath(u"CHAN.DATE");
            return date.isEmpty() ? QString() : ChangeDateKey(date) + p->GetValueByPath(u"CHAN.DATE.TIME");
        };
        return coretext::CompareTextLocale(moment(a), moment(b)) < 0;
    }
};

}  // namespace

THistorieForm::THistorieForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HistorieForm"));
    // Its rows name persons: they go with the data.
    ForgetPersonsWithData(this, [this] {
        SelectedPerson = nullptr;
        // An empty tree also makes the next BuildChangeList refill it, even if the history reports
        // no change.
        m_tree->clear();
        m_found->setText(QStringLiteral("0"));
    });
    setWindowTitle(QStringLiteral("Änderungshistorie"));
    setSizeGripEnabled(true);

    auto* group = new QGroupBox(QStringLiteral("Personen"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* limitLabel = new QLabel(QStringLiteral("Maximale Anzahl an Personen:"), group);
    limitLabel->setObjectName(QStringLiteral("Label1"));
    m_count = new QComboBox(group);
    m_count->setObjectName(QStringLiteral("Personenzahl"));
    m_count->addItems({QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1000"),
                       QStringLiteral("alle")});
    // Set before the signal is connected: the handler would fill m_tree, which does not exist yet
    // here.
    m_count->setCurrentIndex(1);
    connect(m_count, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            PersonenzahlChange();
    });
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(limitLabel);
    groupLayout->addWidget(m_count);
    groupLayout->addStretch(1);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("PersonsTree"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("Zeitpunkt"), QStringLiteral("Name")});
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setSectionsClickable(true);
    m_tree->header()->setSortIndicatorShown(true);
    m_tree->setColumnWidth(0, 150);
    // The header's own flip would sort another column ascending: the
    // direction is kept then, and only a click on the sort column turns it.
    connect(m_tree->header(), &QHeaderView::sectionClicked, this, [this](int column) { HeaderClick(column); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { RowChosen(item); });
    // Moving the current row with the keyboard chooses at once, like a click. Without focus, or
    // while filling, a change of the current row is not taken as a choice.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_filling && m_tree->hasFocus())
            RowChosen(item);
    });

    auto* treffer = new QLabel(QStringLiteral("Personen:"), this);
    treffer->setObjectName(QStringLiteral("Treffer"));
    m_found = new QLabel(QStringLiteral("0"), this);
    m_found->setObjectName(QStringLiteral("_PersCount"));
    m_print = new QPushButton(QStringLiteral("Liste erstellen..."), this);
    m_print->setObjectName(QStringLiteral("PrintThisList"));
    m_print->setToolTip(QStringLiteral("Liste erstellen..."));
    connect(m_print, &QPushButton::clicked, this, [this] {
        // The result is IDCANCEL here as for closing; PrintRequested tells the two apart.
        PrintRequested = true;
        done(IDCANCEL);
    });
    m_close = new QPushButton(QStringLiteral("Schließen"), this);
    m_close->setObjectName(QStringLiteral("Abbruch"));
    connect(m_close, &QPushButton::clicked, this, [this] { done(IDCANCEL); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_tree, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(treffer);
    bottom->addWidget(m_found);
    bottom->addStretch(1);
    bottom->addWidget(m_print);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);

    resize(520, 460);
    ApplyFormFont(this);
    TranslateForm(this);
}

void THistorieForm::BuildChangeList()
{
    // The tree stays as it is when the history is unchanged and rows are there, which also keeps
    // the user's sort order.
    if (ChangeHistory().BuildChangeList() || m_tree->topLevelItemCount() == 0)
        PersonenzahlChange();
}

void THistorieForm::PersonenzahlChange()
{
    const BusyScope busy;
    m_filling = true;
    // Rows stay in the order the history delivers, which the indicator set below describes, so no
    // sort is needed. With sorting on, setting the indicator would sort the tree again.
    m_tree->setSortingEnabled(false);
    m_tree->clear();
    const QList<TPerson*> persons = ChangeHistory().Newest(ChangeHistory().GetListLimit(m_count->currentIndex()));
    const bool plain = IsHighContrast();
    QList<QTreeWidgetItem*> items;
    items.reserve(persons.size());
    for (TPerson* p : persons) {
        QString name = GetPersonListName(p);
        if (name.isEmpty())
            name = QStringLiteral("...");
        const QString span = GetLifeSpanTextOpt(p, false, true);
        if (!span.isEmpty())
            name += QStringLiteral(" [") + span + u']';
        auto* item = new THistoryItem(QStringList{p->GetChangeDateText(), name});
        item->setData(0, kHistoryPersonRole, QVariant::fromValue(static_cast<void*>(p)));
        const QString hint = GetPersonDisplayNameOpt(p, false) + u'\n' + GetLifeSpanText(p);
        item->setToolTip(0, hint);
        item->setToolTip(1, hint);
        if (!plain) {
            // items.size() is this row's index, as the row is appended later: row 0 is light blue,
            // row 1 white. In high contrast the rows keep the tree's own colours.
            const QBrush brush(items.size() % 2 == 0 ? QColor(228, 244, 255) : QColor(Qt::white));
            item->setBackground(0, brush);
            item->setBackground(1, brush);
        }
        items.append(item);
    }
    m_tree->addTopLevelItems(items);
    m_sortColumn = 0;
    m_sortOrder = Qt::DescendingOrder;
    m_tree->header()->setSortIndicator(m_sortColumn, m_sortOrder);
    m_tree->setCurrentItem(nullptr);
    m_found->setText(FormatIntGrouped(int(items.size())));
    m_filling = false;
}

void THistorieForm::HeaderClick(int column)
{
    // Example: the list starts on column 0 descending; a click on column 1 sorts the names
    // descending, a second click there ascending.
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortColumn = column;
    const BusyScope busy;
    // The header has already moved its own indicator at the click, so it is set back from the
    // members before sorting.
    m_tree->header()->setSortIndicator(m_sortColumn, m_sortOrder);
    m_tree->sortItems(m_sortColumn, m_sortOrder);
}

void THistorieForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The header is no node: its captions are message texts.
    m_tree->setHeaderLabels({TranslateKey(QStringLiteral("HistoryTime")), TranslateKey(QStringLiteral("HistoryName"))});
    // MaxHistorie holds the index in the combo box, not a number of persons: 1 means 100, and a
    // stored 9 is cut to 4, the entry "alle".
    const int limit = qBound(0, Options().MaxHistorie, m_count->count() - 1);
    if (m_count->currentIndex() != limit) {
        m_filling = true;
        m_count->setCurrentIndex(limit);
        m_filling = false;
        PersonenzahlChange();
    }
    BuildChangeList();
    setMaximumWidth(qMax(300, GetMonitorWidth(this)));
    move(GetCenteredLeft(frameGeometry().width()), GetCenteredTop(frameGeometry().height()));
    // Clears what the previous showing left, as the one instance is reused.
    SelectedPerson = nullptr;
    PrintRequested = false;
    m_close->setFocus();
}

void THistorieForm::RowChosen(QTreeWidgetItem* item)
{
    TPerson* person = HistoryPersonOf(item);
    if (!person)
        return;
    SelectedPerson = person;
    done(IDOK);
}

void THistorieForm::done(int result)
{
    // Both buttons and the row choice end in done, so the limit is kept whichever of them closes
    // the window.
    Options().MaxHistorie = m_count->currentIndex();
    QDialog::done(result);
}

THistorieForm& HistorieForm() { return MainWindowDialog<THistorieForm>(); }

}  // namespace wzk
