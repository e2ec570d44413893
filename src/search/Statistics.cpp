/*
 * Counts one kind of value over the person list into a frequency table, and finds the persons who
 * have a given value. Both directions go through CountStatistic, which derives the values of one
 * person from the statistic's number: with a table it adds them, without one it compares them with
 * a text. Because the derivation is shared, a text shown for an entry can be handed back to find
 * its persons. ComputeStatistic counts first, then tidies places, then sorts, and
 * StatisticPieSlices relies on that sorted order.
 */
#include "search/Statistics.h"

#include "base/Encoding.h"
#include "base/FileNames.h"
#include "base/StringList.h"
#include "core/AllData.h"
#include "core/CallNames.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonQueries.h"
#include "core/PlaceIndex.h"
#include "dates/DateCompare.h"
#include "dates/LenientDates.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace wzk {

// m_index maps the case-folded text to a position in m_entries. Sorting or rewriting the entries
// through the non-const Entries() leaves those positions and keys behind, so adding has to be
// finished before that.
void TFrequencyTable::Add(const QString& text)
{
    const QString key = text.toCaseFolded();
    auto it = m_index.constFind(key);
    if (it != m_index.constEnd()) {
        ++m_entries[*it].count;
        return;
    }
    // The size before the append is the new entry's position, so this insert must come first.
    m_index.insert(key, int(m_entries.size()));
    m_entries.append({text, 1});
}

namespace {

// The number is what ties a row to its case in CountStatistic; a new statistic needs both, and a
// place in StatisticMenuOrder.
const TStatisticKind kStatisticKinds[] = {
    {1, u"Geschlecht1", u"gender", u"genders", false},
    {2, u"Geburtsnamen1", u"BirthName", u"BirthNames", true},
    {3, u"Vornamen1", u"FirstName", u"FirstNames", true},
    {4, u"Orte1", u"Place", u"Places", true},
    {5, u"Berufe1", u"Occupation", u"Occupations", true},
    {6, u"Konfessionen1", u"RELI", u"Religions", true},
    {7, u"Lebend1", u"Status", u"BigLiving", false},
    {8, u"AnzahlKinder1", u"ChildCount", u"ChildCount", false},
    {9, u"AlterLebende1", u"AgeOfLiving", u"AgeOfLiving", false},
    {10, u"AlterVerstorbene1", u"AgeOfDied", u"AgeOfDied", false},
    {11, u"AlterbeiHeiratweiblich1", u"AgeOfMarriageFemale", u"AgeOfMarriageFemale", false},
    {12, u"AlterbeiHeiratmnnlich1", u"AgeOfMarriageMale", u"AgeOfMarriageMale", false},
    {13, u"AlterbeierstemKindweiblich1", u"AgeFirstChildFemale", u"AgeFirstChildFemale", false},
    {14, u"AlterbeierstemKindmnnlich1", u"AgeFirstChildMale", u"AgeFirstChildMale", false},
    {15, u"Todesursachen1", u"CauseOfDeath", u"CausesOfDeath", true},
};

// Lower bound, " - ", upper bound and the word; no double blank when the
// word is empty or carries blanks of its own.
QString StatAgeClass(int age, int width)
{
    // Integer division rounds down to the class start: age 37 with width 10 gives 30 - 39, age 27
    // with width 5 gives 25 - 29. The callers sort out negative ages beforehand, as division would
    // round those towards zero.
    const int low = age / width * width;
    return QStringLiteral("%1 - %2 %3").arg(low).arg(low + width - 1).arg(TranslateKey(QStringLiteral("Years")).trimmed()).trimmed();
}

// Count mode adds every value; match mode looks for the text.
struct TStatSink {
    TFrequencyTable* table = nullptr;
    const QString& text;
    bool found = false;
    // Returns true even when the text does not match, meaning only that the person had a value.
    // Result then decides: in count mode that is enough, in match mode only found counts, and one
    // match among several values keeps it set.
    bool Put(const QString& value)
    {
        if (table)
            table->Add(value);
        else if (value == text)
            found = true;
        return true;
    }
    bool Result(bool counted) const { return table ? counted : found; }
};

// Youngest age in years at a marriage, or at the birth of a child, and -1 when no usable pair of
// dates exists. All families or children are examined, so their order in the data does not matter.
int StatSmallestAge(TPerson* person, bool toMarriage)
{
    const QString birth = person->GetBirthDate();
    if (birth.isEmpty())
        return -1;
    int d1, m1, y1;
    ParseDate(birth, d1, m1, y1);
    if (y1 <= 0)
        return -1;
    int best = std::numeric_limits<int>::max();
    auto consider = [&](const QString& date) {
        if (date.isEmpty())
            return;
        int d2, m2, y2;
        ParseDate(date, d2, m2, y2);
        const int years = YearsBetween(d1, m1, y1, d2, m2, y2);
        // A span of 0 or less, or a date without a positive year, is passed over; otherwise a
        // marriage dated before the birth would win as the smallest age.
        if (years > 0 && y2 > 0)
            best = std::min(best, years);
    };
    if (toMarriage) {
        for (int i = 0; i < person->FamilyCount(); ++i)
            if (person->IsFamilyMarriage(i))
                consider(person->GetMarriageDate(i));
    } else {
        for (int i = 0; i < person->ChildCount(); ++i)
            if (TPerson* child = person->GetChild(i))
                consider(child->GetBirthDate());
    }
    return best == std::numeric_limits<int>::max() ? -1 : best;
}

}  // namespace

const TStatisticKind* StatisticKind(int number)
{
    for (const TStatisticKind& k : kStatisticKinds)
        if (k.number == number)
            return &k;
    return nullptr;
}

QList<int> StatisticMenuOrder() { return {1, 2, 3, 4, 5, 6, 7, 15, 8, 9, 10, 11, 12, 13, 14}; }

bool CountStatistic(int number, TFrequencyTable* table, TPerson* person, const QString& text, bool withoutCause)
{
    if (!person)
        return false;
    TStatSink sink{table, text};
    switch (number) {
    case 1: {
        const int sex = person->GetSex();
        // Only 1 to 3 are counted, 3 as "unknown"; a person with another value is left out of the
        // counted total.
        if (sex < 1 || sex > 3)
            return false;
        return sink.Result(sink.Put(TranslateKey(sex == 1 ? QStringLiteral("male")
                                                 : sex == 2 ? QStringLiteral("female")
                                                            : QStringLiteral("unknown"))));
    }
    case 2: {
        const QString s = person->GetSurname();
        return !s.isEmpty() && sink.Result(sink.Put(s));
    }
    case 3: {
        // Split at any run of blanks and tabs: double blanks make no empty words.
        static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
        const QStringList words = person->GetGivenNames().split(blanks, Qt::SkipEmptyParts);
        bool any = false;
        // Each word is a value of its own, so "Anna Maria" raises two entries while the person
        // counts once in ComputeStatistic.
        for (qsizetype i = words.size() - 1; i >= 0; --i) {
            const QString w = RemoveCallNameMarks(words[i]);
            if (!w.isEmpty())
                any = sink.Put(w);
        }
        return sink.Result(any);
    }
    case 4: {
        TStringList places;
        CollectPlaces(person, places);
        bool any = false;
        for (int i = 0; i < places.Count(); ++i) {
            const QString p = places[i];
            if (p.isEmpty())
                continue;
            // The match mode has to clean each place because its text comes from entries that
            // ComputeStatistic has already cleaned. Counting adds the raw text and leaves the
            // cleaning to one pass over the distinct entries.
            any = sink.Put(table ? p : CleanPlaceParts(p));
        }
        return sink.Result(any);
    }
    case 5: {
        bool any = false;
        for (int i = 0, n = person->CountTag(u"OCCU"); i < n; ++i) {
            const TMyData* o = person->GetFact(u"OCCU", i);
            const QString v = o ? o->GetValue() : QString();
            if (!v.isEmpty())
                any = sink.Put(v);
        }
        return sink.Result(any);
    }
    case 6: {
        const QString r = person->GetReligion();
        return !r.isEmpty() && sink.Result(sink.Put(r));
    }
    case 7:
        return sink.Result(sink.Put(TranslateKey(person->IsPresumedLiving() ? QStringLiteral("living") : QStringLiteral("dead"))));
    case 8:
        return sink.Result(sink.Put(QString::number(person->ChildCount())));
    case 9:
    case 10: {
        // Statistic 9 takes only persons presumed living, 10 only the others; this one comparison
        // rejects the wrong group for both.
        if (person->IsPresumedLiving() != (number == 9))
            return false;
        const int age = person->GetAge();
        return age >= 0 && sink.Result(sink.Put(StatAgeClass(age, 10)));
    }
    case 11:
    case 12:
    case 13:
    case 14: {
        // 11 and 13 are for women (sex 2), 12 and 14 for men (sex 1); 11 and 12 measure up to a
        // marriage, 13 and 14 up to a child's birth.
        const int sex = (number == 11 || number == 13) ? 2 : 1;
        if (person->GetSex() != sex)
            return false;
        const int age = StatSmallestAge(person, number <= 12);
        return age >= 0 && sink.Result(sink.Put(StatAgeClass(age, 5)));
    }
    case 15: {
        const TMyData* death = person->GetFact(u"DEAT", 0);
        if (!death)
            return false;
        QString cause = death->GetValueByPath(u"CAUS");
        // An empty cause gets the "Without" word when matching, so that this entry's persons can
        // be found. When counting without the flag it stays empty and the person is not counted.
        if (cause.isEmpty() && (withoutCause || !table))
            cause = TranslateKey(QStringLiteral("Without"));
        return !cause.isEmpty() && sink.Result(sink.Put(cause));
    }
    default:
        return false;
    }
}

void SortStatisticEntries(QList<TStatEntry>& entries)
{
    // Only A-Z fold, other characters by code: the same order on every locale.
    auto fold = [](QChar c) { return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c; };
    // A stable sort keeps entries that compare equal in the order they were first met. Where one
    // text begins with the other, the shorter comes first: "Ann" before "Anna".
    std::stable_sort(entries.begin(), entries.end(), [&](const TStatEntry& a, const TStatEntry& b) {
        if (a.count != b.count)
            return a.count > b.count;
        const qsizetype n = std::min(a.text.size(), b.text.size());
        for (qsizetype i = 0; i < n; ++i) {
            const QChar x = fold(a.text[i]), y = fold(b.text[i]);
            if (x != y)
                return x < y;
        }
        return a.text.size() < b.text.size();
    });
}

namespace {

// The progress window over the person list: a step every 1,024 persons.
class TPersonWalkProgress {
public:
    explicit TPersonWalkProgress(const QString& captionKey)
    {
        Ui().ProgressBegin(TranslateKey(captionKey));
        Ui().ProgressSetTotal(AllData ? AllData->PersonCount() : 0);  // kept count: no extra walk
    }
    // Ending the progress in the destructor covers every way out of the walk, exceptions included.
    ~TPersonWalkProgress() { Ui().ProgressEnd(); }
    void Passed(qint64 done)
    {
        if ((done & 1023) == 0)
            Ui().ProgressSetPosition(done);
    }
};

}  // namespace

TStatisticResult ComputeStatistic(int number, bool withoutCause)
{
    TStatisticResult r;
    TPersonWalkProgress progress(QStringLiteral("CreatingStatistics"));
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        progress.Passed(++r.allPersons);
        if (CountStatistic(number, &r.table, p, QString(), withoutCause))
            ++r.counted;
    }
    // Cleaning waits until the walk is over because the table finds its entries by the raw text,
    // and it precedes the sort so that the order follows the cleaned text.
    if (number == 4)
        for (TStatEntry& e : r.table.Entries())
            e.text = CleanPlaceParts(e.text);
    SortStatisticEntries(r.table.Entries());
    return r;
}

// The text must be in displayed form, such as a translated word or a whole age class, since
// CountStatistic builds the same string again in the current language and compares it exactly.
QList<TPerson*> PersonsMatchingStatistic(int number, const QString& text)
{
    QList<TPerson*> found;
    TPersonWalkProgress progress(QStringLiteral("Searching"));
    qint64 done = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        progress.Passed(++done);
        if (CountStatistic(number, nullptr, p, text, true))
            found.append(p);
    }
    return found;
}

QList<TStatEntry> StatisticPieSlices(const QList<TStatEntry>& sorted, int counted)
{
    QList<TStatEntry> slices;
    int sum = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(sorted.size(), 8); ++i) {
        slices.append(sorted[i]);
        sum += sorted[i].count;
    }
    QString restLabel = sorted.size() > 9   ? TranslateKey(QStringLiteral("Rest"))
                        : sorted.size() == 9 ? sorted[8].text
                        : slices.isEmpty()   ? QString()
                                             : slices.last().text;
    // With 100 persons counted and 90 in the eight largest entries, the rest is 10. A person with
    // several names, places or occupations adds to several entries, so sum can exceed counted; the
    // difference is then negative and no slice is added.
    const int rest = counted - sum;
    if (rest > 0)
        slices.append({restLabel, rest});
    return slices;
}

QString StatisticHeaderLine(int counted, int allPersons, const QString& headerTitle, bool titled)
{
    if (!titled)
        return TranslateKeyCount2(QStringLiteral("XofYPersons"), counted, allPersons);
    return FormatIntGrouped(counted) + u' ' + headerTitle + u' ' +
           TranslateKeyCount(QStringLiteral("FromXPersons"), allPersons);
}

bool WriteStatisticCsv(const QString& fileName, const QString& columnText, const QString& countText,
                       const QList<TStatEntry>& entries)
{
    // A text fits the code page when it survives the trip to ANSI and back unchanged. A single
    // entry that does not switches the whole file, separator included, to UTF-16.
    bool ansi = true;
    for (const TStatEntry& e : entries)
        if (FromAnsiBytes(ToAnsiBytes(e.text)) != e.text) {
            ansi = false;
            break;
        }
    const QChar sep = ansi ? u';' : u'\t';
    auto quoted = [](QString s) { return u'"' + s.replace(u'"', QStringLiteral("\"\"")) + u'"'; };
    QString text = quoted(columnText) + sep + quoted(countText) + u'\n';
    for (const TStatEntry& e : entries)
        text += quoted(e.text) + sep + quoted(QString::number(e.count)) + u'\n';
    QByteArray bytes;
    if (ansi) {
        bytes = ToAnsiBytes(text);
    } else {
        bytes = QByteArray("\xFF\xFE", 2);
        // Writing the low byte first by hand gives little-endian output on any machine: U+20AC
        // becomes AC 20.
        for (QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed or
    // short write leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace wzk
