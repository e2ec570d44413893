/*
 * Turns the facts of one record into a flat, sorted table for a Qt view. Fill collects the
 * record's nodes and orders them with CompareFactRows, while data() asks FactCellText for the text
 * of each cell. The rows are plain pointers into the record tree, so AddRow and RemoveRow must be
 * called as nodes come and go, and Refresh when their contents change. Sort column and direction
 * are kept between fills, and Fill, AddRow and sort work by the same comparison.
 */
#include "core/PersonFactModel.h"

#include "core/Family.h"
#include "core/FactLabels.h"
#include "core/FactOrder.h"
#include "core/FactTree.h"
#include "core/MyData.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonEditorState.h"
#include "dates/DateDisplay.h"
#include "dates/DateSortKey.h"
#include "services/Language.h"
#include "settings/TextLines.h"

#include <QColor>
#include <QHash>
#include <QFont>

#include <algorithm>

namespace wzk {

namespace {

// Must equal what the age functions of the person return for an age they cannot tell, since AgeOf
// compares against it. It lies below any real age, so such rows sort first in ascending order.
constexpr int UnknownAge = -99999;

// A count as a cell mark: 0 gives a blank cell, 1 gives "X", 3 gives "3".
QString MarkText(int n) { return n <= 0 ? QString() : n == 1 ? QStringLiteral("X") : QString::number(n); }

int AddressCount(const TMyData* node)
{
    // An ADDR line is itself the address, so it counts as one without looking at its children.
    return node->GetTag() == u"ADDR" ? 1 : CountChildren(node, u"ADDR");
}

int PrivacyCount(const TMyData* node) { return CountChildren(node, u"RESN") + CountChildren(node, u"_PRIV"); }

// The age at the line's date, else from the christening; UnknownAge when
// neither can be told.  fromChristening tells which one it is.
int AgeOf(TPerson* person, const TMyData* node, bool* fromChristening = nullptr)
{
    // Reset before the early return, so that the caller's flag is defined even when there is no
    // person or no date.
    if (fromChristening)
        *fromChristening = false;
    const QString date = node->GetValueByPath(u"DATE");
    if (!person || date.isEmpty())
        return UnknownAge;
    int age = person->AgeAtDate(date);
    if (age == UnknownAge) {
        age = person->AgeAtDateFromChristening(date);
        if (fromChristening)
            *fromChristening = age != UnknownAge;
    }
    return age;
}

// Builds the description cell in steps: the value text or the marker for an empty fact, then the
// stillborn addition, then the word for a bare "Y".
QString Description(const TMyData* node)
{
    const QString& tag = node->GetTag();
    QString text;
    if (IsEmpty(node)) {
        // Free-text godparents or witnesses on the record are the event's content.
        const TMyData* root = const_cast<TMyData*>(node)->GetRoot();
        // The godparents and witnesses are looked up at the record root, not below the event. With
        // them an otherwise empty CHR or MARR skips the marker and goes on with an empty text.
        const bool kept = root && ((tag == u"CHR" && root->HasChild(u"_GODP")) ||
                                   (tag == u"MARR" && root->HasChild(u"_WITN")));
        if (!kept)
            return TranslateKey(QStringLiteral("smallnot"));
    } else {
        text = FactValueText(node);
    }
    if (tag == u"DEAT" && ContainsExactTagValue(node, QStringLiteral("AGE"), QStringLiteral("STILLBORN")))
        text = JoinNonEmpty(text, TranslateKey(QStringLiteral("STILLBORN")), QStringLiteral("; "));
    // A fact that holds just "Y", in either case, states that the event took place but not when or
    // where. It reads as unknown, and only when nothing above has supplied a text.
    if (text.isEmpty() && LacksDateAndPlace(node) && node->GetValue().compare(u"Y", Qt::CaseInsensitive) == 0)
        text = TranslateKey(QStringLiteral("unknown"));
    return text;
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// The keys begin with the calendar; a Julian birth would follow every
// Gregorian death.  Era, year, month, day and qualifier decide first.
int DateKeyOrder(const QString& a, const QString& b)
{
    const QString keyA = GetDateSortKey(a), keyB = GetDateSortKey(b);
    // Skips the leading calendar character. The whole keys are compared only when the rest is
    // equal, which gives the same date in two calendars a fixed order.
    const int r = QStringView(keyA).mid(1).compare(QStringView(keyB).mid(1));
    return Sign(r != 0 ? r : keyA.compare(keyB));
}

QString FactCellText(TPerson* person, const TMyData* node, int column)
{
    if (!node)
        return {};
    switch (column) {
    case fcFact:
        // A node without a parent is the record root, whose row stands for the record as a whole
        // and so has no fact label.
        return node->GetParent() ? GetFactLabelOrTag(node, false) : TranslateKey(QStringLiteral("General"));
    case fcDate:
        // As every list shows dates: a calendar escape becomes its name.
        return ShownDateText(node->GetValueByPath(u"DATE"));
    case fcDescription:
        return Description(node);
    case fcAge: {
        bool fromChristening = false;
        const int age = AgeOf(person, node, &fromChristening);
        if (age == UnknownAge)
            return {};
        // An age counted from the christening is put in brackets: "(34)" against "34" from the
        // birth.
        return fromChristening ? u'(' + QString::number(age) + u')' : QString::number(age);
    }
    case fcAddress:
        return AddressCount(node) > 0 ? QStringLiteral("X") : QString();
    case fcNotes:
        return MarkText(CountChildren(node, u"NOTE"));
    case fcSources:
        return MarkText(CountChildren(node, u"SOUR"));
    case fcMedia:
        return node->GetTag() == u"INDI" ? QString() : MarkText(CountChildren(node, u"OBJE"));
    case fcPrivacy:
        return PrivacyCount(node) > 0 ? QStringLiteral("X") : QString();
    default:
        return {};
    }
}

// Gives the ascending order; callers turn it round for a descending one. Only the sign of the
// result counts, as the count columns return plain differences: 3 notes against 1 gives 2.
int CompareFactRows(TPerson* person, const TMyData* a, const TMyData* b, int column)
{
    if (!a || !b)
        return 0;
    const QString dateA = a->GetValueByPath(u"DATE"), dateB = b->GetValueByPath(u"DATE");
    auto kinds = [&] { return CompareFactOrder(a->GetTag(), b->GetTag()); };
    // An empty date before a filled one; two empty dates by the tie-break.
    auto emptyFirst = [&](int bothEmpty) {
        // Returns -1 or 1 when just one date is empty. The 2 tells the caller to compare the dates
        // itself, so the value passed as bothEmpty must never be 2.
        if (dateA.isEmpty() != dateB.isEmpty())
            return dateA.isEmpty() ? -1 : 1;
        return dateA.isEmpty() ? bothEmpty : 2;  // 2: both filled
    };
    switch (column) {
    case fcFact: {
        // Kind first, then the tag, then the date, so that several facts of one kind stand
        // together in time order with the undated ones in front.
        int r = CompareFactOrder(GetEventFactKey(a), GetEventFactKey(b));
        if (r == 0)
            r = Sign(a->GetTag().compare(b->GetTag()));
        if (r == 0) {
            r = emptyFirst(0);
            if (r == 2)
                r = DateKeyOrder(dateA, dateB);
        }
        return r;
    }
    case fcDate: {
        int r = emptyFirst(kinds());
        if (r == 2) {
            r = DateKeyOrder(dateA, dateB);
            if (r == 0)
                r = kinds();
        }
        return r;
    }
    case fcDescription:
        return Sign(QString::localeAwareCompare(FactValueText(a).toLower(), FactValueText(b).toLower()));
    case fcAge: {
        int r = emptyFirst(kinds());
        if (r == 2) {
            // A dated row whose age is unknown counts as -99999, so ascending order gives undated
            // rows, then unknown ages, then known ones. Without a person all ages are unknown and
            // the kind decides.
            const int ageA = AgeOf(person, a), ageB = AgeOf(person, b);
            r = Sign(ageA - ageB);
            if (r == 0)
                r = kinds();
        }
        return r;
    }
    case fcAddress:
        return AddressCount(a) - AddressCount(b);
    case fcNotes:
        return CountChildren(a, u"NOTE") - CountChildren(b, u"NOTE");
    case fcSources:
        return CountChildren(a, u"SOUR") - CountChildren(b, u"SOUR");
    case fcMedia:
        return CountChildren(a, u"OBJE") - CountChildren(b, u"OBJE");
    case fcPrivacy:
        return PrivacyCount(a) - PrivacyCount(b);
    default:
        return 0;
    }
}

// ---- the model ------------------------------------------------------------------------

TPersonFactModel::TPersonFactModel(QObject* parent) : QAbstractItemModel(parent) {}

// The person serves only to work out ages and may be null, which leaves the age column blank. A
// null record empties the list.
void TPersonFactModel::Fill(TPerson* person, TMyData* record)
{
    beginResetModel();
    m_person = person;
    m_record = record;
    m_rows.clear();
    if (record) {
        TFactTree tree;
        AddFactsToTree(record, tree, nullptr);
        m_rows.reserve(tree.Count());
        for (int i = 0; i < tree.Count(); ++i)
            m_rows << tree.Node(i).Data;
        // Sorting inside the reset needs no layout signals, because the views read everything anew
        // afterwards.
        SortRows(m_rows);
    }
    endResetModel();
}

void TPersonFactModel::Clear() { Fill(nullptr, nullptr); }

TMyData* TPersonFactModel::NodeAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row] : nullptr;
}

int TPersonFactModel::RowOf(const TMyData* node) const
{
    return node ? int(m_rows.indexOf(const_cast<TMyData*>(node))) : -1;
}

QModelIndex TPersonFactModel::IndexOf(const TMyData* node) const
{
    const int row = RowOf(node);
    return row < 0 ? QModelIndex() : index(row, 0);
}

// Returns the row of the node, whether new or already listed, so adding a node twice makes no
// second row; null gives -1. The search for the place relies on the rows being in the current sort
// order.
int TPersonFactModel::AddRow(TMyData* node)
{
    if (!node)
        return -1;
    const int have = RowOf(node);
    if (have >= 0)
        return have;
    // The sorted place: after every row that does not come after it.
    int at = int(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        int r = CompareFactRows(m_person, node, m_rows[i], m_sortColumn);
        if (m_sortOrder == Qt::DescendingOrder)
            r = -r;
        // Stops at the first row that must follow the node. Rows that compare equal are passed
        // over, so the new one lands behind them.
        if (r < 0) {
            at = i;
            break;
        }
    }
    beginInsertRows(QModelIndex(), at, at);
    m_rows.insert(at, node);
    endInsertRows();
    return at;
}

// Takes out the row only and leaves the node itself alone. A node that is null or not listed gives
// false and sends no signal.
bool TPersonFactModel::RemoveRow(const TMyData* node)
{
    const int row = RowOf(node);
    if (row < 0)
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    return true;
}

void TPersonFactModel::Refresh()
{
    // The whole table is reported because one edit can reach several cells: a new date changes
    // both the date and the age. An empty list has no last row to name.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, fcCount - 1));
    Resort();
}

void TPersonFactModel::SetSortOrder(int column, Qt::SortOrder order)
{
    // A column out of range, such as the -1 Qt uses for no sorting, falls back to the date.
    // Nothing is reordered here.
    m_sortColumn = column >= 0 && column < fcCount ? column : int(fcDate);
    m_sortOrder = order;
}

void TPersonFactModel::SortRows(QList<TMyData*>& rows) const
{
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    std::stable_sort(rows.begin(), rows.end(), [&](const TMyData* a, const TMyData* b) {
        const int r = CompareFactRows(m_person, a, b, m_sortColumn);
        // Descending order turns the comparison round instead of reversing the list, so that equal
        // rows keep their order in both directions.
        return descending ? r > 0 : r < 0;
    });
}

void TPersonFactModel::sort(int column, Qt::SortOrder order)
{
    SetSortOrder(column, order);
    // Sorts a copy first, so that views are not disturbed when the order stays as it is.
    QList<TMyData*> sorted = m_rows;
    SortRows(sorted);
    if (sorted == m_rows)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal above, because views may create persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    QHash<const TMyData*, int> rowOf;
    rowOf.reserve(sorted.size());
    for (int i = 0; i < sorted.size(); ++i)
        rowOf.insert(sorted[i], i);
    const QList<TMyData*> old = m_rows;
    m_rows = sorted;
    for (const QModelIndex& i : before) {
        // Carries each persistent index from its old row through the node to the new row. If a
        // fact moves from row 4 to row 1, its index follows with the column unchanged, and so do
        // selection and current item.
        const int row = rowOf.value(old.value(i.row()), -1);
        after << (row < 0 ? QModelIndex() : index(row, i.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QModelIndex TPersonFactModel::index(int row, int column, const QModelIndex& parent) const
{
    // The list is flat: a valid parent has no children, here as in rowCount and columnCount.
    if (parent.isValid() || row < 0 || row >= m_rows.size() || column < 0 || column >= fcCount)
        return {};
    return createIndex(row, column);
}

QModelIndex TPersonFactModel::parent(const QModelIndex&) const { return {}; }

int TPersonFactModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TPersonFactModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fcCount; }

QVariant TPersonFactModel::data(const QModelIndex& index, int role) const
{
    const TMyData* node = index.isValid() ? NodeAt(index.row()) : nullptr;
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return FactCellText(m_person, node, index.column());
    case NodeRole:
        // The node travels as void*, so a reader must take it out as void* and cast it back to
        // TMyData*.
        return QVariant::fromValue(static_cast<void*>(const_cast<TMyData*>(node)));
    case Qt::FontRole:
        if (IsEmpty(node)) {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        return {};
    case Qt::TextAlignmentRole:
        // Relies on the column order: age and all columns after it hold short marks and are
        // centred, those before it hold text.
        return index.column() >= fcAge ? QVariant(int(Qt::AlignCenter)) : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::BackgroundRole:
        if (m_rowColours)
            return index.row() % 2 == 0 ? QColor(0xE4, 0xF4, 0xFF) : QColor(Qt::white);
        return {};
    default:
        return {};
    }
}

QVariant TPersonFactModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= fcCount)
        return {};
    if (role == Qt::DisplayRole)
        return m_captions[section];
    // An empty hint falls through to an invalid value, so no tooltip is offered.
    if (role == Qt::ToolTipRole && !m_hints[section].isEmpty())
        return m_hints[section];
    if (role == Qt::TextAlignmentRole && section >= fcAge)
        return int(Qt::AlignCenter);
    // A click on another column keeps the direction.
    if (role == Qt::InitialSortOrderRole)
        return int(m_sortOrder);
    return {};
}

bool TPersonFactModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= fcCount)
        return false;
    // Both roles write the one caption that headerData returns for display. Any role other than
    // these and the tooltip is refused without a signal.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        m_captions[section] = value.toString();
    else if (role == Qt::ToolTipRole)
        m_hints[section] = value.toString();
    else
        return false;
    emit headerDataChanged(orientation, section, section);
    return true;
}

}  // namespace wzk
