/*
 * Shows couples in two trees, married and unmarried, and moves ticked couples between them.
 * FillLists collects the families and builds the rows; Move gives ticked families to the marking
 * functions and makes new rows in the other tree. A click on a partner opens the editor, after
 * which both trees are rebuilt and the ticks restored. Rows keep record ids instead of pointers,
 * and FamilyById looks the record up at each use, so a family that has gone in between is noticed
 * as null.
 */
#include "ui/quality/PartnerstatusForm.h"

#include "base/FileNames.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/LifeDates.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "quality/PartnerStatus.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/editor/EingabeForm.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/main/MainForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QCollator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Column numbers shared by the row texts, sorting and clicks; the labels and widths in MakeTree
// follow the same order, so a new column must be added in all of them.
enum { kColCheck, kColHusband, kColHusbandDates, kColWife, kColWifeDates, kColChildren };

TMyData* FamilyById(const QString& id) { return AllData ? AllData->GetRecord(QStringLiteral("FAM"), id) : nullptr; }

class TCoupleItem : public QTreeWidgetItem {
public:
    // Reads the family once: later changes to the record show after a new row is built. A missing
    // partner or an empty name appears as "...".
    explicit TCoupleItem(TMyData* family)
        : Id(family->GetXrefId())
    {
        setFlags(flags() | Qt::ItemIsUserCheckable);
        setCheckState(kColCheck, Qt::Unchecked);
        TPerson* husband = nullptr;
        TPerson* wife = nullptr;
        GetPartners(family, husband, wife);
        auto name = [](TPerson* p) {
            const QString n = p ? GetPersonListName(p) : QString();
            return n.isEmpty() ? QStringLiteral("...") : n;
        };
        setText(kColHusband, name(husband));
        setText(kColHusbandDates, husband ? GetLifeDatesText(husband, true) : QString());
        setText(kColWife, name(wife));
        setText(kColWifeDates, wife ? GetLifeDatesText(wife, true) : QString());
        int children = 0;
        // Counts the CHIL sub-records, so a family with HUSB, WIFE and three CHIL entries shows 3.
        for (int i = 0; i < family->ChildCount(); ++i)
            if (family->GetChild(i) && family->GetChild(i)->GetTag() == u"CHIL")
                ++children;
        setText(kColChildren, QString::number(children));
        setTextAlignment(kColChildren, Qt::AlignRight | Qt::AlignVCenter);
    }

    bool operator<(const QTreeWidgetItem& other) const override
    {
        // One collator per thread, built at first use, since creating one for each comparison
        // would slow a sort of many rows.
        static thread_local QCollator collator = [] {
            QCollator c;
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        const int column = treeWidget() ? treeWidget()->sortColumn() : kColHusband;
        auto cmp = [&](int col) { return collator.compare(text(col), other.text(col)); };
        switch (column) {
        case kColHusband: {
            // Equal husbands are ordered by wife, and the wife column does the reverse, so rows
            // with the same name in the sort column still have a defined order.
            const int r = cmp(kColHusband);
            return (r != 0 ? r : cmp(kColWife)) < 0;
        }
        case kColWife: {
            const int r = cmp(kColWife);
            return (r != 0 ? r : cmp(kColHusband)) < 0;
        }
        case kColHusbandDates:
        case kColWifeDates:
            return cmp(column) < 0;
        case kColChildren:
            // Compared as numbers: 9 comes before 10, while as text "10" would come first.
            return text(column).toInt() < other.text(column).toInt();
        default:
            return false;
        }
    }

    QString Id;
};

QTreeWidget* MakeTree(QWidget* parent, const char* name)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setColumnCount(6);
    tree->setHeaderLabels({QString(), QStringLiteral("Mann"), QStringLiteral("Daten"), QStringLiteral("Frau"),
                           QStringLiteral("Daten"), QStringLiteral("Kinder")});
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    // Rows alternate light blue and white, the first light blue.
    QPalette pal = tree->palette();
    pal.setColor(QPalette::Base, QColor(228, 244, 255));
    pal.setColor(QPalette::AlternateBase, Qt::white);
    tree->setPalette(pal);
    tree->setAlternatingRowColors(true);
    const int widths[] = {25, 175, 75, 175, 75, 50};
    for (int i = 0; i < 6; ++i)
        tree->setColumnWidth(i, widths[i]);
    // Dragging changes just the visual order; items and signals keep the logical numbers, so the
    // kCol values still fit.
    tree->header()->setSectionsMovable(true);
    tree->setSortingEnabled(true);
    tree->sortByColumn(kColHusband, Qt::AscendingOrder);
    KeepSortDirectionOnNewColumn(tree);
    return tree;
}

QToolButton* Button(QWidget* parent, const char* name, const char* hint, const char* icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    return b;
}

// Sorts by the column and direction the header's indicator shows, so a refill keeps the user's
// choice.
void SortTree(QTreeWidget* tree) { tree->sortItems(tree->header()->sortIndicatorSection(), tree->header()->sortIndicatorOrder()); }

}  // namespace

TPartnerstatusForm::TPartnerstatusForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PartnerstatusForm"));
    setWindowTitle(QStringLiteral("Partnerstatus"));
    setProperty("HelpContext", 4652);
    auto* layout = new QVBoxLayout(this);

    // Builds one group box and stores its widgets in the members passed by reference, so both
    // halves of the window are made alike. Both calls must come before the connections below,
    // which use those members.
    auto makeBox = [this, layout](const char* boxName, const char* title, QTreeWidget*& tree, const char* treeName,
                                  QLabel*& label, const char* labelName, QToolButton*& all, const char* allName,
                                  QToolButton*& none, const char* noneName) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        box->setObjectName(QString::fromLatin1(boxName));
        auto* boxLayout = new QVBoxLayout(box);
        tree = MakeTree(box, treeName);
        boxLayout->addWidget(tree, 1);
        auto* row = new QHBoxLayout;
        label = new QLabel(box);
        label->setObjectName(QString::fromLatin1(labelName));
        row->addWidget(label, 1);
        all = Button(box, allName, "alle markieren", "edit-select-all");
        none = Button(box, noneName, "keine markieren", "edit-clear");
        row->addWidget(all);
        row->addWidget(none);
        boxLayout->addLayout(row);
        layout->addWidget(box, 1);
    };
    makeBox("gbMarried", "Verheiratete Paare (ohne Daten)", m_married, "MarriedTree", m_marriedLabel, "_MarriedLabel",
            m_marriedAll, "MarriedAllButton", m_marriedNone, "MarriedNoneButton");
    auto* moves = new QHBoxLayout;
    moves->addStretch();
    auto* up = Button(this, "MoveUp", "ausgewählte Paare\nsind verheiratet", "go-up");
    auto* down = Button(this, "MoveDown", "ausgewählte Paare\nsind unverheiratet", "go-down");
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch();
    layout->addLayout(moves);
    makeBox("gbUnmarried", "Unverheiratete Paare", m_unmarried, "UnmarriedTree", m_unmarriedLabel, "_UnmarriedLabel",
            m_unmarriedAll, "UnmarriedAllButton", m_unmarriedNone, "UnmarriedNoneButton");
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(up, &QToolButton::clicked, this, &TPartnerstatusForm::MoveUpClick);
    connect(down, &QToolButton::clicked, this, &TPartnerstatusForm::MoveDownClick);
    connect(m_marriedAll, &QToolButton::clicked, this, [this] { SetAllChecks(m_married, true); });
    connect(m_marriedNone, &QToolButton::clicked, this, [this] { SetAllChecks(m_married, false); });
    connect(m_unmarriedAll, &QToolButton::clicked, this, [this] { SetAllChecks(m_unmarried, true); });
    connect(m_unmarriedNone, &QToolButton::clicked, this, [this] { SetAllChecks(m_unmarried, false); });
    for (QTreeWidget* tree : {m_married, m_unmarried}) {
        // The lambda captures its tree, so OpenPartner knows which list was clicked and can select
        // the row there again.
        connect(tree, &QTreeWidget::itemClicked, this,
                [this, tree](QTreeWidgetItem* item, int column) { OpenPartner(tree, item, column); });
    }
    ApplyFormFont(this);
    TranslateForm(this);
    resize(640, 560);
}

int TPartnerstatusForm::exec()
{
    // The window lives on between openings, so texts and position are set anew each time.
    TranslateForm(this);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    return QDialog::exec();
}

// Rebuilds both trees from the data, which drops the ticks and the current row; a caller that
// needs them saves the ids first. The result is false when there is no couple in either list.
bool TPartnerstatusForm::FillLists()
{
    BusyScope busy;
    m_married->clear();
    m_unmarried->clear();
    QList<TMyData*> married, unmarried;
    CollectPartnerStatusFamilies(married, unmarried);
    auto fill = [](QTreeWidget* tree, const QList<TMyData*>& families) {
        QList<QTreeWidgetItem*> items;
        items.reserve(families.size());
        for (TMyData* family : families)
            items << new TCoupleItem(family);
        tree->addTopLevelItems(items);
        SortTree(tree);
    };
    fill(m_married, married);
    fill(m_unmarried, unmarried);
    UpdateCountLabels();
    return !married.isEmpty() || !unmarried.isEmpty();
}

void TPartnerstatusForm::UpdateCountLabels()
{
    auto update = [](QTreeWidget* tree, QLabel* label, QToolButton* all, QToolButton* none) {
        // 1 takes the singular text, 0 and larger counts the plural. The tick buttons are off for
        // an empty tree.
        const int n = tree->topLevelItemCount();
        label->setText(FormatIntGrouped(n) + u' '
                       + TranslateKey(n == 1 ? QStringLiteral("Partnership") : QStringLiteral("Partnerships")));
        all->setEnabled(n > 0);
        none->setEnabled(n > 0);
    };
    update(m_married, m_marriedLabel, m_marriedAll, m_marriedNone);
    update(m_unmarried, m_unmarriedLabel, m_unmarriedAll, m_unmarriedNone);
}

void TPartnerstatusForm::SetAllChecks(QTreeWidget* tree, bool checked)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setCheckState(kColCheck, checked ? Qt::Checked : Qt::Unchecked);
}

QStringList TPartnerstatusForm::CheckedIds(QTreeWidget* tree) const
{
    QStringList ids;
    // The cast holds because both trees get their rows as TCoupleItem objects, in FillLists and in
    // Move.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->checkState(kColCheck) == Qt::Checked)
            ids << static_cast<TCoupleItem*>(tree->topLevelItem(i))->Id;
    return ids;
}

// Ids without a row in this tree are skipped, and rows not listed keep their state, which after a
// refill is unticked.
void TPartnerstatusForm::RestoreChecked(QTreeWidget* tree, const QStringList& ids)
{
    // A set: many ticked couples must not make the refill quadratic.
    const QSet<QString> checked(ids.begin(), ids.end());
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        auto* item = static_cast<TCoupleItem*>(tree->topLevelItem(i));
        if (checked.contains(item->Id))
            item->setCheckState(kColCheck, Qt::Checked);
    }
}

void TPartnerstatusForm::Move(QTreeWidget* from, QTreeWidget* to, bool married)
{
    const QStringList ids = CheckedIds(from);
    if (ids.isEmpty())
        return;
    BusyScope busy;
    // Backwards, because deleting a row shifts those after it. With rows 0 and 2 of three ticked,
    // row 2 goes first and row 0 keeps its index.
    for (int i = from->topLevelItemCount() - 1; i >= 0; --i) {
        auto* item = static_cast<TCoupleItem*>(from->topLevelItem(i));
        if (item->checkState(kColCheck) != Qt::Checked)
            continue;
        // Looked up before the delete, since the id lives in the row. If the record has gone, the
        // row just disappears.
        TMyData* family = FamilyById(item->Id);
        delete item;
        if (!family)
            continue;
        if (married)
            MarkFamilyMarried(family);
        else
            MarkFamilyUnmarried(family);
        // Built after the marking, from the current record; it starts unticked, so an immediate
        // click on the opposite button does not move it back.
        to->addTopLevelItem(new TCoupleItem(family));
    }
    UpdateCountLabels();
    SortTree(m_married);
    SortTree(m_unmarried);
}

void TPartnerstatusForm::MoveUpClick() { Move(m_unmarried, m_married, true); }
void TPartnerstatusForm::MoveDownClick() { Move(m_married, m_unmarried, false); }

void TPartnerstatusForm::OpenPartner(QTreeWidget* tree, QTreeWidgetItem* item, int column)
{
    // A click in column 0 belongs to the tick box and opens nothing.
    if (!item || column <= kColCheck)
        return;
    // A copy, because FillLists deletes the row while the id is still needed to select the couple
    // again.
    const QString id = static_cast<TCoupleItem*>(item)->Id;
    TMyData* family = FamilyById(id);
    if (!family)
        return;
    TPerson* husband = nullptr;
    TPerson* wife = nullptr;
    GetPartners(family, husband, wife);
    const bool wifeColumn = column == kColWife || column == kColWifeDates;
    // The clicked side decides, with the other partner as fallback: a click under "Frau" in a
    // couple without a wife opens the husband. The children column counts as the husband's side.
    TPerson* person = wifeColumn ? (wife ? wife : husband) : (husband ? husband : wife);
    if (!person || !OtherCommandWindows().OpenEditorAtRecord)
        return;
    // Ticks are taken before the editor opens and restored per tree, so a couple that changes
    // lists through editing comes back unticked.
    const QStringList married = CheckedIds(m_married);
    const QStringList unmarried = CheckedIds(m_unmarried);
    CurrentPerson = person;
    // The main window stays where it was while the editor closes.
    TEingabeForm& editor = EingabeForm();
    // The old value is put back after the call, so the setting holds for this opening alone.
    const bool jump = editor.RefreshNavigatorOnClose;
    editor.RefreshNavigatorOnClose = false;
    OtherCommandWindows().OpenEditorAtRecord(person, family, 3);
    editor.RefreshNavigatorOnClose = jump;
    FillLists();
    RestoreChecked(m_married, married);
    RestoreChecked(m_unmarried, unmarried);
    // Selects the couple again in the clicked tree; if it is now in the other one or gone, no row
    // is selected here.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (static_cast<TCoupleItem*>(tree->topLevelItem(i))->Id == id)
            tree->setCurrentItem(tree->topLevelItem(i));
}

TPartnerstatusForm& PartnerstatusForm()
{
    // The QPointer turns null if the main window destroys the form as its child, and a new one is
    // made at the next call.
    static QPointer<TPartnerstatusForm> form;
    if (!form)
        form = new TPartnerstatusForm(MainForm());
    return *form;
}

}  // namespace wzk
