#pragma once
// The fact list of the person editor as an item model: one flat row per
// record node (the record itself first, shown as "General", then its
// event-like lines), nine columns (fact, date, description, age, and the
// address, note, source, media and privacy marks).  The rows point into the
// record tree and own nothing; whoever adds or deletes a line tells the model
// (AddRow before or after, RemoveRow before the node is destroyed), and
// Refresh after a store redraws every row, since one birth date changes
// every age.  The same model serves a partnership's facts, with the ages of
// the person shown.

#include <QAbstractItemModel>
#include <QList>
#include <QString>

namespace wzk {

class TMyData;
class TPerson;

// The columns of both fact lists.
enum TFactColumn : int {
    fcFact = 0,
    fcDate,
    fcDescription,
    fcAge,
    fcAddress,
    fcNotes,
    fcSources,
    fcMedia,
    fcPrivacy,
    fcCount
};

// The order of two held dates by their sort keys, calendars mixed: -1, 0, 1.
int DateKeyOrder(const QString& a, const QString& b);
// The text of one cell (empty for an unknown column); the age is that of
// the person (none: no age).
QString FactCellText(TPerson* person, const TMyData* node, int column);
// Ascending order of two rows by a column: negative when a comes first, 0
// when the column cannot tell them apart.
int CompareFactRows(TPerson* person, const TMyData* a, const TMyData* b, int column);

// No Q_OBJECT: the model layers are built without the meta-object compiler,
// and the model has no signals or slots of its own.
class TPersonFactModel : public QAbstractItemModel {
public:
    // The record node behind a row (a TMyData*).
    static constexpr int NodeRole = Qt::UserRole + 1;

    explicit TPersonFactModel(QObject* parent = nullptr);

    // The rows of the record (a person's root or a family record) in record
    // order, then sorted by the current column and direction; ages are the
    // person's.  A null record empties the list.
    void Fill(TPerson* person, TMyData* record);
    void Clear();

    int RowCount() const { return int(m_rows.size()); }
    TMyData* NodeAt(int row) const;
    // -1 when the node has no row.
    int RowOf(const TMyData* node) const;
    QModelIndex IndexOf(const TMyData* node) const;

    // A line added to the record gets a row at its sorted place; a line
    // that has one already keeps it.  Returns the row.
    int AddRow(TMyData* node);
    // The row of a line about to be destroyed goes first; false when it had none.
    bool RemoveRow(const TMyData* node);
    // Every cell may have changed (a store): texts again, then the order.
    void Refresh();

    // The rows in the order of the column, direction kept while the person
    // changes; equal rows keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void Resort() { sort(m_sortColumn, m_sortOrder); }
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }
    // The order to use from now on, without sorting (before a fill).
    void SetSortOrder(int column, Qt::SortOrder order);

    // Alternating row colours; off under high contrast, where the system's
    // colours stay.
    void SetRowColours(bool on) { m_rowColours = on; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    void SortRows(QList<TMyData*>& rows) const;

    TPerson* m_person = nullptr;
    TMyData* m_record = nullptr;
    QList<TMyData*> m_rows;
    int m_sortColumn = fcDate;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_rowColours = true;
    QString m_captions[fcCount];
    QString m_hints[fcCount];
};

}  // namespace wzk
