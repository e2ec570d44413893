#pragma once
// The statistics: one kind of value counted per person into a frequency
// table (sexes, names, places, ages ...), the same rule tested for one
// person against one value (the word cloud's click), the display order,
// the pie's slices and the CSV file.

#include <QHash>
#include <QList>
#include <QString>

namespace wzk {

class TPerson;

struct TStatEntry {
    QString text;
    int count = 0;
};

// Entries found by their text ignoring letter case; the spelling met first
// stays.  Adding is constant time, so a million persons count in one pass.
class TFrequencyTable {
public:
    void Add(const QString& text);
    const QList<TStatEntry>& Entries() const { return m_entries; }
    QList<TStatEntry>& Entries() { return m_entries; }
    int Count() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.isEmpty(); }

private:
    QList<TStatEntry> m_entries;
    QHash<QString, int> m_index;
};

// The fifteen statistics, numbered as their menu items' tags.
struct TStatisticKind {
    int number;
    const char16_t* item = nullptr;      // menu item object name
    const char16_t* columnKey = nullptr; // language key of the value column
    const char16_t* titleKey = nullptr;  // language key of the title
    bool titled;               // header names the title
};
const TStatisticKind* StatisticKind(int number);
// The menu's order: 1 to 7, 15, then 8 to 14.
QList<int> StatisticMenuOrder();

// Count mode (table given): adds the person's values, true when one was
// counted.  Match mode (no table): true when a value equals the text
// exactly.  withoutCause counts deaths without cause (statistic 15; the
// match mode always includes them).
bool CountStatistic(int number, TFrequencyTable* table, TPerson* person, const QString& text,
                    bool withoutCause = false);

struct TStatisticResult {
    TFrequencyTable table;
    int counted = 0;   // persons with at least one value
    int allPersons = 0;
};
// Counts every person of the person list; places are tidied after
// counting; the entries are sorted for display.
TStatisticResult ComputeStatistic(int number, bool withoutCause = false);
// Higher count first, equal counts by text (A-Z ignoring case).
void SortStatisticEntries(QList<TStatEntry>& entries);
// The persons whose value equals the text, in person-list order.
QList<TPerson*> PersonsMatchingStatistic(int number, const QString& text);

// The pie: the eight largest entries and, when above 0, the rest of the
// counted persons under "Rest" (more than nine entries), the ninth entry's
// text (exactly nine) or the last slice's label.
QList<TStatEntry> StatisticPieSlices(const QList<TStatEntry>& sorted, int counted);

// The header line below the window's pages.
QString StatisticHeaderLine(int counted, int allPersons, const QString& headerTitle, bool titled);

// The CSV file: header row and one row per entry, both fields quoted
// (inner quotes doubled), LF line ends; ANSI with ";" when every value fits
// the code page, else UTF-16LE with BOM and tab.  False when it cannot be
// written.
bool WriteStatisticCsv(const QString& fileName, const QString& columnText, const QString& countText,
                       const QList<TStatEntry>& entries);

}  // namespace wzk
