/*
 * Turns the change date and time of each person into a sortable text key and keeps the persons
 * sorted by it. BuildChangeList has to run before GetListLimit or Newest, which only look at the
 * list as last built. An observer on the person data marks the list as outdated or empties it, and
 * the data stamp catches other changes.
 */
#include "quality/ChangeHistory.h"

#include "base/ParallelJobs.h"
#include "core/ListedPersons.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "services/UiService.h"

#include <algorithm>

namespace wzk {

QString ChangeDateKey(const QString& date)
{
    static const char16_t* const months[] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                             u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
    QString key;
    int month = 0;
    qsizetype p = -1;
    for (int m = 0; m < 12 && month == 0; ++m) {
        p = date.indexOf(QStringView(months[m]));
        if (p >= 0)
            month = m + 1;
    }
    if (month > 0) {
        // p is 0-based here: the day stands before the blank ahead of the month.
        const QString day = date.left(qMax<qsizetype>(0, p - 1));
        // For "5 JAN 2020" p is 2: the day is "5", the year starts at 6 and the key is "20200105".
        // "MAR 1998" has p 0 and no day and gives "199803".
        const QString year = date.mid(p + 4);
        key = year + (month < 10 ? QStringLiteral("0") : QString()) + QString::number(month) +
              (p == 2 ? QStringLiteral("0") : QString()) + day;
    } else {
        QString text = date;
        text.replace(u'.', u' ').replace(u'/', u' ').replace(u'-', u' ');
        const qsizetype b = text.indexOf(u' ');
        if (b >= 0) {
            // 1-based position b + 1: a day of one or two characters first.
            if (b + 1 <= 3) {
                const QString day = (QStringLiteral("00") + text.left(b)).right(2);
                text = day + text.mid(b + 1);
            }
            // A month of one digit: "5.3.2020" has become "053 2020" by now, turns into "0503
            // 2020" here, and ends as "20200305" once the blank is gone and the parts are swapped.
            if (text.indexOf(u' ') == 3)
                text.insert(2, u'0');
            text.remove(u' ');
        }
        key = text;
        if (key.size() == 8)
            key = key.mid(4, 4) + key.mid(2, 2) + key.left(2);
    }
    return (QStringLiteral("00000000") + key).right(8);
}

TChangeHistory::TChangeHistory()
{
    TPersonObserver observer;
    // Only marks the list: its entries are plain pointers and may name a removed person until
    // BuildChangeList runs again. The captured this is why the destructor must take the observer
    // out.
    observer.PersonRemovedOrReplaced = [this](TPerson*, TPerson*) { m_needsRefresh = true; };
    observer.DataCleared = [this] { Clear(); };
    m_observer = AddPersonObserver(std::move(observer));
}

TChangeHistory::~TChangeHistory() { RemovePersonObserver(m_observer); }

void TChangeHistory::Clear()
{
    m_list.clear();
    m_needsRefresh = true;
}

bool TChangeHistory::BuildChangeList()
{
    // An empty list is never reused, so data without change dates is scanned on every call.
    if (!m_needsRefresh && m_stamp == DataChangeStamp && !m_list.isEmpty())
        return false;
    const BusyScope busy;
    m_list.clear();
    // The keys are read on the job threads; the position in the list (counted
    // back from its end) orders the persons of one moment.
    const std::vector<TPerson*> persons = ListedPersons();
    const size_t count = persons.size();
    // Sized beforehand so that each job writes only its own slots and needs no lock.
    std::vector<QString> keys(count);
    ForRanges(
        count,
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                const TPerson* p = persons[i];
                const QString date = p->GetValueByPath(u"CHAN.DATE");
                if (date.isEmpty())
                    continue;
                const QString time = (QStringLiteral("00000000") + p->GetValueByPath(u"CHAN.DATE.TIME")).right(8);
                // Fixed widths (8, 8 and 7) let a plain text comparison order the parts. Of three
                // persons the first gets "0000003" and the last "0000001".
                keys[i] = ChangeDateKey(date) + time + QStringLiteral("%1").arg(count - i, 7, 10, QLatin1Char('0'));
            }
        },
        2048);
    std::vector<size_t> order;
    order.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (!keys[i].isEmpty())
            order.push_back(i);
    // Equal keys keep the list order, as a stable sort would.
    ParallelSort(order.begin(), order.end(), [&keys](size_t a, size_t b) {
        const int c = QStringView(keys[a]).compare(QStringView(keys[b]));
        return c < 0 || (c == 0 && a < b);
    });
    m_list.reserve(qsizetype(order.size()));
    for (size_t i : order)
        m_list.append({std::move(keys[i]), persons[i]});
    m_stamp = DataChangeStamp;
    m_needsRefresh = false;
    return true;
}

int TChangeHistory::GetListLimit(int comboIndex) const
{
    switch (comboIndex) {
    case 0:
        return 10;
    case 1:
        return 100;
    case 2:
        return 500;
    case 3:
        return 1000;
    default:
        return int(m_list.size());
    }
}

QList<TPerson*> TChangeHistory::Newest(int limit) const
{
    QList<TPerson*> persons;
    // With 250 entries and a limit of 100 the loop runs from 249 down to 150; an empty list gives
    // no pass.
    const qsizetype stop = qMax<qsizetype>(m_list.size() - limit, 0);
    for (qsizetype i = m_list.size() - 1; i >= stop; --i)
        persons.append(m_list[i].Person);
    return persons;
}

TChangeHistory& ChangeHistory()
{
    static TChangeHistory history;
    return history;
}

}  // namespace wzk
