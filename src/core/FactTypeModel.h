#pragma once
// The kinds of facts a person or a partnership may be given, as the
// catalogue lists them: every selectable kind ("all") or the user's
// favourites in their order, each with its text, how often the record has
// it and whether it is a favourite.

#include <QAbstractTableModel>
#include <QStringList>

namespace wzk {

class TMyData;

// The text a kind is listed under: an own kind's name (its type text when
// it has none), else the language file's text of the tag; empty when the
// kind is not selectable (EVEN, FACT, ADDR, SEX, no event, no text).
QString SelectableFactTypeText(bool personTable, const QString& key);
// The name of a kind: an own kind's name (its type text when it has none),
// else the language file's text of the tag (empty when it has none).
QString FactKindName(bool personTable, const QString& key);
// How many top-level lines of the record are of the kind.
int CountFactsOfKey(const TMyData* record, const QString& key);
// The description shown below the lists (an own kind's, else "KEY.Hint").
QString FactTypeDescription(bool personTable, const QString& key);

class TFactTypeModel : public QAbstractTableModel {
public:
    enum Column { ftText, ftCount, ftFavourite, ftColumnCount };
    explicit TFactTypeModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Every selectable kind of the table, by text (letter case ignored),
    // equal texts by key; the counts are the record's.
    void FillAll(bool personTable, const TMyData* record);
    // The selectable favourites, in the given order.
    void FillFavourites(bool personTable, const TMyData* record, const QStringList& favourites);
    // Row colours unless high contrast is on.
    void SetRowColours(bool on) { m_rowColours = on; }
    // The favourites the star column follows (the catalogue's list).
    void SetFavourites(const QStringList& favourites);

    QString KeyAt(int row) const { return row >= 0 && row < int(m_keys.size()) ? m_keys[row] : QString(); }
    int RowOfKey(const QString& key) const;
    QStringList Keys() const { return m_keys; }
    // Exchanges the rows row and row + 1.
    bool SwapRows(int row);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_keys.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ftColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

private:
    void Fill(bool personTable, const TMyData* record, const QStringList& keys);
    bool m_person = true;
    bool m_rowColours = true;
    QStringList m_keys, m_texts, m_favourites;
    QList<int> m_counts;
    QString m_captions[ftColumnCount] = {QStringLiteral("Ereignis/Fakt"), QStringLiteral("#"), QString()};
    QString m_hints[ftColumnCount] = {QString(), QStringLiteral("wie oft verwendet"), QStringLiteral("Favorit")};
};

}  // namespace wzk
