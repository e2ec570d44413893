#pragma once
// The change history: the persons in the order of their last change
// (CHAN.DATE and CHAN.DATE.TIME), newest last in the list, as the change
// history window and the printable change-history list show them.

#include <QList>
#include <QString>

namespace wzk {

class TPerson;

// The 8-character key (YYYYMMDD) of a change date: GEDCOM form with a
// month word, or numeric with ".", "/" or "-" (DD MM YYYY); left-padded
// with "0" (a date of month and year only sorts before every full date).
QString ChangeDateKey(const QString& date);

struct TChangeEntry {
    QString Key;
    TPerson* Person = nullptr;
};

// Built once per change of the data: sorted ascending by key (date, time,
// then reversed list position, so that of two persons changed at one
// moment the one earlier in the list comes last and is shown first).
// Persons without a change date have no entry.
class TChangeHistory {
public:
    TChangeHistory();
    ~TChangeHistory();
    TChangeHistory(const TChangeHistory&) = delete;
    TChangeHistory& operator=(const TChangeHistory&) = delete;

    // Rebuilds when the data changed since the last build (or it is
    // empty); true when it did.
    bool BuildChangeList();
    const QList<TChangeEntry>& ChangeList() const { return m_list; }
    void Clear();
    // 0 gives 10, 1 100, 2 500, 3 1000, any other index every entry.
    int GetListLimit(int comboIndex) const;
    // The newest entries up to the limit, newest first.
    QList<TPerson*> Newest(int limit) const;

private:
    QList<TChangeEntry> m_list;
    quint64 m_stamp = 0;
    bool m_needsRefresh = true;
    int m_observer = -1;
};

TChangeHistory& ChangeHistory();

}  // namespace wzk
