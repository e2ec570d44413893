/*
 * Supplies a table model with one row per kind of fact, and the functions that find a kind's name,
 * description and number of uses in a record. FillAll and FillFavourites choose and order the
 * keys, then both go through Fill, which derives texts and counts in one model reset. Keys, texts
 * and counts are parallel lists, so whatever changes the rows must change all three. The counts
 * are taken at filling time and do not follow later edits of the record.
 */
#include "core/FactTypeModel.h"

#include "base/Encoding.h"
#include "core/MyData.h"
#include "core/NodeUtils.h"
#include "core/TagInfo.h"
#include "services/Language.h"

#include <QCollator>
#include <QColor>

#include <algorithm>
#include <numeric>

namespace wzk {

namespace {

// The base tag of an own kind ("EVEN"/"FACT"), empty for a built-in one.
QString OwnKindBase(const QString& key)
{
    // "EVEN.Hobby" and plain "EVEN" both give "EVEN"; a built-in key such as "BIRT" gives an empty
    // text.
    const int dot = int(key.indexOf(u'.'));
    const QStringView base = dot < 0 ? QStringView(key) : QStringView(key).left(dot);
    return base == u"EVEN" || base == u"FACT" ? base.toString() : QString();
}

QString OwnKindText(bool personTable, const QString& key)
{
    // TagInfo is used unchecked, so callers test it first. The result holds name and description
    // separated by a tab, which is searched for only after the escapes are resolved.
    const TTagList& texts = personTable ? TagInfo->IndiFactTexts : TagInfo->FamFactTexts;
    return texts.IndexOfName(key) >= 0 ? UnescapeLanguageText(texts.ValueOf(key)) : QString();
}

}  // namespace

QString SelectableFactTypeText(bool personTable, const QString& key)
{
    if (!TagInfo || key == u"EVEN" || key == u"FACT" || key == u"ADDR" || key == u"SEX")
        return {};
    // Position 1 is the same flag that IsEvent reads, so a kind offered here is one whose lines
    // count as events.
    if (!(personTable ? TagInfo->IndiTagProperty(key, 1) : TagInfo->FamTagProperty(key, 1)))
        return {};
    return FactKindName(personTable, key);
}

QString FactKindName(bool personTable, const QString& key)
{
    if (OwnKindBase(key).isEmpty() || !TagInfo)
        return LookupTranslation(key, false);
    const QString text = OwnKindText(personTable, key);
    const int tab = int(text.indexOf(u'\t'));
    // Without a tab the name comes from the key: "EVEN.Hobby" gives "Hobby". Only the first dot
    // separates, so further dots stay in the type text.
    return tab >= 0 ? text.left(tab) : RepairUtf8Text(key.mid(key.indexOf(u'.') + 1));
}

int CountFactsOfKey(const TMyData* record, const QString& key)
{
    if (!record)
        return 0;
    const QString base = OwnKindBase(key);
    if (base.isEmpty())
        return CountChildren(record, key);
    // Own kinds share one tag, so the type text has to tell them apart; it is repaired in the same
    // way as in FactKindName.
    return CountChildrenOfKind(record, base, RepairUtf8Text(key.mid(key.indexOf(u'.') + 1)));
}

QString FactTypeDescription(bool personTable, const QString& key)
{
    if (!TagInfo)
        return {};
    const TTagList& texts = personTable ? TagInfo->IndiFactTexts : TagInfo->FamFactTexts;
    if (texts.IndexOfName(key) < 0)
        return LookupTranslation(key + QStringLiteral(".Hint"), false);
    const QString text = OwnKindText(personTable, key);
    const int tab = int(text.indexOf(u'\t'));
    // A text without a tab is all description, which is why FactKindName does not use it as the
    // name.
    return tab >= 0 ? text.mid(tab + 1) : text;
}

void TFactTypeModel::FillAll(bool personTable, const TMyData* record)
{
    QStringList keys;
    QStringList texts;
    if (TagInfo) {
        const TTagList& tags = personTable ? TagInfo->IndiTags : TagInfo->FamTags;
        for (int i = 0; i < tags.Count(); ++i) {
            const QString key = tags.Name(i);
            const QString text = SelectableFactTypeText(personTable, key);
            if (!text.isEmpty() && !keys.contains(key)) {
                keys << key;
                texts << text;
            }
        }
    }
    // Positions are sorted instead of the lists, so keys and texts stay paired during comparison.
    // With the texts "Taufe", "Beruf" the order becomes 1, 0 and the second key comes first.
    QList<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = collator.compare(texts[a], texts[b]);
        return c != 0 ? c < 0 : collator.compare(keys[a], keys[b]) < 0;
    });
    QStringList sorted;
    sorted.reserve(keys.size());
    for (int i : order)
        sorted << keys[i];
    Fill(personTable, record, sorted);
}

void TFactTypeModel::FillFavourites(bool personTable, const TMyData* record, const QStringList& favourites)
{
    QStringList keys;
    // Kinds that are no longer selectable drop out, and a key repeated in other letter case keeps
    // its first place only.
    for (const QString& key : favourites)
        if (!SelectableFactTypeText(personTable, key).isEmpty() && !keys.contains(key, Qt::CaseInsensitive))
            keys << key;
    Fill(personTable, record, keys);
}

void TFactTypeModel::Fill(bool personTable, const TMyData* record, const QStringList& keys)
{
    beginResetModel();
    m_person = personTable;
    m_keys = keys;
    // Between the begin and end of the reset the lists may differ in length; views read them again
    // only afterwards. A null record gives zero counts.
    m_texts.clear();
    m_counts.clear();
    for (const QString& key : keys) {
        m_texts << SelectableFactTypeText(personTable, key);
        m_counts << CountFactsOfKey(record, key);
    }
    endResetModel();
}

void TFactTypeModel::SetFavourites(const QStringList& favourites)
{
    m_favourites = favourites;
    // An empty model has no last row to name in the signal. Only the star column is announced, so
    // views keep selection and scroll position.
    if (!m_keys.isEmpty())
        emit dataChanged(index(0, ftFavourite), index(rowCount() - 1, ftFavourite));
}

int TFactTypeModel::RowOfKey(const QString& key) const { return int(m_keys.indexOf(key)); }

bool TFactTypeModel::SwapRows(int row)
{
    if (row < 0 || row + 1 >= rowCount())
        return false;
    // The lower row is announced as moving up in front of the upper one: for row 2, row 3 moves
    // before 2. Qt refuses a move to the position directly behind the moved row, so row + 1 would
    // not work as target for the upper row.
    beginMoveRows({}, row + 1, row + 1, {}, row);
    m_keys.swapItemsAt(row, row + 1);
    m_texts.swapItemsAt(row, row + 1);
    m_counts.swapItemsAt(row, row + 1);
    endMoveRows();
    return true;
}

QVariant TFactTypeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == ftText)
            return m_texts[row];
        if (index.column() == ftCount) {
            const int n = m_counts[row];
            // No use shows nothing, a single use "X", and from two uses on the number itself.
            return n == 0 ? QString() : n == 1 ? QStringLiteral("X") : QString::number(n);
        }
        return m_favourites.contains(m_keys[row], Qt::CaseInsensitive) ? QStringLiteral("\u2605") : QString();
    case Qt::TextAlignmentRole:
        return index.column() == ftText ? QVariant() : QVariant(int(Qt::AlignCenter));
    case Qt::UserRole:
        // The key is returned for every column, so a view can identify the kind from whichever
        // cell was clicked.
        return m_keys[row];
    case Qt::BackgroundRole:
        if (m_rowColours)
            return row % 2 == 0 ? QColor(0xE4, 0xF4, 0xFF) : QColor(Qt::white);
        return {};
    default:
        return {};
    }
}

QVariant TFactTypeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ftColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return m_captions[section];
    if (role == Qt::ToolTipRole)
        return m_hints[section];
    return {};
}

bool TFactTypeModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Qt's default role for this call is EditRole, which is refused here, so callers must name the
    // display or tool tip role.
    if (orientation != Qt::Horizontal || section < 0 || section >= ftColumnCount
        || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return false;
    (role == Qt::DisplayRole ? m_captions : m_hints)[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

}  // namespace wzk
