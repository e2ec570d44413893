#include "lists/EventList.h"

#include "core/AllData.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/FactLabels.h"
#include "core/FactTitles.h"
#include "core/ListedPersons.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PlaceIndex.h"
#include "base/Markup.h"
#include "base/ParallelJobs.h"
#include "lists/DataListSupport.h"
#include "lists/ListChoices.h"
#include "lists/ListEngine.h"
#include "render/PagePrinter.h"
#include "services/Language.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"


#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <memory>
#include <unordered_map>

namespace wzk {

namespace {

// Every line of the list is a date: a person whose dates the privacy
// options hide is left out, unless the list asks for the living (their
// birthdays are what it is for).  Runs on the job threads.
bool PersonInGroup(TPerson* p, int group, bool privacy)
{
    if (privacy && ListPrivacyLevelOnThread(p) < 3)
        return false;
    return group == 0 || (group == 1) == p->IsPresumedLiving();
}

// The collected facts, sorted by date; each knows its record by its
// position in Records, whose titles Owners holds (made for every record
// with a listed fact).
struct TEventFacts {
    std::vector<std::vector<TDatedFact>> Facts;  // in blocks of kSortedFactBlock
    std::vector<const TMyData*> Records;
    std::unique_ptr<TRecordTitles> Owners;
};

void CollectEvents(const TListRunChoices& c, const TOptions& o, TEventFacts& events)
{
    // Every person and family is a record here; the group test, the
    // reading of the facts and the persons' titles (while their lines are
    // at hand) are made on the job threads.  Names for output carry record
    // numbers only when the outputs show them, as the list writes them.
    const bool privacy = c.PersonGroup != 1 || c.AllEvents;
    std::vector<const TMyData*>& records = events.Records;
    const std::vector<TPerson*> listed = ListedPersons();
    records.reserve(listed.size());
    for (TPerson* p : listed)
        records.push_back(p->Data);
    const size_t persons = records.size();
    if (c.AllEvents || o.GlHochzeitstage) {
        if (TRecordList* list = AllData ? AllData->GetRecordList(QStringLiteral("FAM")) : nullptr) {
            for (int i = 0; i < list->Count(); ++i)
                if (const TMyData* family = list->RecordAt(i))
                    records.push_back(family);
        }
    }
    events.Owners = std::make_unique<TRecordTitles>(records, o.GLKurznamen);
    TRecordTitles& owners = *events.Owners;
    const QString birth = QStringLiteral("BIRT"), death = QStringLiteral("DEAT"), marriage = QStringLiteral("MARR");
    // The persons first: whether each is in the group is worked out with
    // its facts (the same lines give its dates) and kept for the families.
    std::vector<char> inGroup(persons);
    // By months only whole dates are listed: their owners' titles are made
    // once those are known.
    const bool byYears = c.EventGrouping == 0;
    struct NoState {};
    std::vector<std::vector<TDatedFact>> parts = CollectInParts<TDatedFact, NoState>(
        persons, [&](size_t begin, size_t end, std::vector<TDatedFact>& out, NoState&) {
            for (size_t i = begin; i < end; ++i) {
                inGroup[i] = PersonInGroup(listed[i], c.PersonGroup, privacy);
                if (!inGroup[i])
                    continue;
                const size_t first = out.size();
                if (c.AllEvents) {
                    AppendFactsWithDate(records[i], QString(), out);
                } else {
                    if (o.GlGeburtstage)
                        AppendFactsWithDate(records[i], birth, out);
                    if (o.GlTodestage)
                        AppendFactsWithDate(records[i], death, out);
                }
                for (size_t k = first; k < out.size(); ++k)
                    out[k].Record = int(i);
                if (byYears && out.size() > first)
                    owners.MakePersonTitle(i);
            }
        });
    // A family is left out when an existing partner falls outside the
    // group; the partners are found among the persons by a table sorted by
    // person.
    TPersonPositions byPerson;
    for (size_t i = 0; i < persons; ++i)
        byPerson.Add(listed[i], i);
    byPerson.Sort();
    const auto partnerInGroup = [&](TPerson* p) {
        const std::ptrdiff_t i = byPerson.Find(p);
        return i >= 0 ? inGroup[size_t(i)] != 0 : PersonInGroup(p, c.PersonGroup, privacy);
    };
    std::vector<std::vector<TDatedFact>> familyParts = CollectInParts<TDatedFact, NoState>(
        records.size() - persons, [&](size_t begin, size_t end, std::vector<TDatedFact>& out, NoState&) {
            for (size_t i = persons + begin; i < persons + end; ++i) {
                const TMyData* family = records[i];
                TPerson* husband = GetHusband(family);
                TPerson* wife = GetWife(family);
                if ((husband && !partnerInGroup(husband)) || (wife && !partnerInGroup(wife)))
                    continue;
                const size_t first = out.size();
                AppendFactsWithDate(family, c.AllEvents ? QString() : marriage, out);
                for (size_t k = first; k < out.size(); ++k)
                    out[k].Record = int(i);
            }
        });
    std::move(familyParts.begin(), familyParts.end(), std::back_inserter(parts));
    KeyDatedFacts(parts);
    std::vector<int> dated;
    events.Facts = SortDatedFactParts(
        parts, [](const TDatedFact& f) { return !f.Key.isEmpty(); }, PackShortDateKey,
        [](const QString& key) { return key; }, byYears ? &dated : nullptr);
    std::vector<std::vector<TDatedFact>>().swap(parts);
    if (byYears)
        owners.MakeForRecords(dated);
}

QString EventListTitle(const TListRunChoices& c, const TOptions& o)
{
    QString title;
    if (c.AllEvents) {
        title = TranslateKey(QStringLiteral("EventList"));
    } else {
        if (o.GlGeburtstage)
            title = TranslateKey(QStringLiteral("Birthdays"));
        if (o.GlHochzeitstage)
            title = JoinNonEmpty(title, TranslateKey(QStringLiteral("Weddingdays")), QStringLiteral(" / "));
        if (o.GlTodestage)
            title = JoinNonEmpty(title, TranslateKey(QStringLiteral("Deathdays")), QStringLiteral(" / "));
    }
    return JoinWithSpace(title, GetListCreatorLine());
}

// The place of a fact as the list shows it, cleaned as the date and place
// clause writes it; made once per place for the run (known by the
// record's string, which stays put while the list is written).  The texts
// stay where they are while this lives: the lines point to them.
class TFactPlaces {
public:
    explicit TFactPlaces(const TListRunChoices& c) : m_show(c.EventPlaces), m_shorten(c.ShortenPlaces) {}
    const QString& Of(const TDatedFact& fact)
    {
        static const QString none;
        if (!m_show || fact.Place->isEmpty())
            return none;
        auto [it, fresh] = m_clean.try_emplace(fact.Place);
        if (fresh)
            it->second =
                CleanPlaceParts(RemoveInlineControls(m_shorten ? GetShortPlaceName(*fact.Place) : *fact.Place));
        return it->second;
    }

private:
    bool m_show, m_shorten;
    std::unordered_map<const QString*, QString> m_clean;
};

// A year or month heading; on the printer at the left edge.
void WriteGroupHeading(const QString& text, int target, TListFile* file)
{
    TListEngineState& e = ListEngine();
    TPagePrinter* pp = target == ltPrinter ? ListPagePrinter : nullptr;
    e.ContinuationLine = false;
    if (pp)
        pp->SetIndent(0);
    WriteListHeading(text, target, file);
    if (pp)
        pp->SetIndent(pp->Canvas().TextWidth(QStringLiteral("    ")));
    EndListLine(1, target, file);
    e.ContinuationLine = true;
}

int MonthOfKeyChar(QChar c)
{
    if (c >= u'1' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'C')
        return 10 + c.unicode() - u'A';
    return 0;
}

// The pieces of one entry line and the line made of them: its HTML row
// (the bytes [RowBegin, RowEnd) of its chunk's rows) when the file takes
// ready lines, else its text.
struct TEventLine {
    const QString* Owner = nullptr;
    const QString* Place = nullptr;
    QString Label;  // when the tag alone does not decide it
    QString Text;
    qsizetype RowBegin = 0, RowEnd = 0;
};

// The lines of a block, and the rows of each chunk of its lines in one
// piece of UTF-8.
struct TLineBlock {
    std::vector<TEventLine> Lines;
    std::vector<QByteArray> Rows;
};

// The texts a job thread reuses from line to line, and its labels.
struct TLineScratch {
    QString Text, Html;
    TFactLabels Labels;
};

// The UTF-8 of rows made one after another in html, each line's row ending
// at its RowEnd there; the lines then get their rows' byte positions.
// Encoded at once, unless a surrogate (whose bytes depend on its
// neighbour) makes each row be encoded by itself.
QByteArray RowsAsUtf8(const QString& html, TEventLine* lines, size_t count)
{
    const char16_t* text = reinterpret_cast<const char16_t*>(html.constData());
    const bool plain =
        std::none_of(text, text + html.size(), [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
    QByteArray bytes = plain ? html.toUtf8() : QByteArray();
    qsizetype from = 0, at = 0;
    for (size_t i = 0; i < count; ++i) {
        const qsizetype end = lines[i].RowEnd;
        lines[i].RowBegin = at;
        if (plain) {
            for (qsizetype j = from; j < end; ++j)
                at += text[j] < 0x80 ? 1 : text[j] < 0x800 ? 2 : 3;
        } else {
            bytes += QStringView(html).mid(from, end - from).toUtf8();
            at = bytes.size();
        }
        lines[i].RowEnd = at;
        from = end;
    }
    return bytes;
}

// Writes the facts (in the blocks they were sorted into): prepare(fact,
// line) takes the pieces that come from the run's memories and the data
// (on the calling thread), join makes the line's text of them in the
// scratch's Text on the job threads (plain text work and labels that only
// the tag decides) and, for an HTML file, the rows of a chunk of lines as
// continuation lines (rightAlign as the write passes it on);
// write(fact, line, row, text) writes a line and may end the list by
// returning false: row is its ready row, text gives its text where the row
// does not fit.  Three blocks are under way at once: while the job threads
// join one, the calling thread writes the one before and prepares the one
// after, in the order of the facts.
template <typename Prepare, typename Join, typename Write>
void WriteLinesInBlocks(const std::vector<std::vector<TDatedFact>>& facts, bool ready, bool rightAlign, Prepare prepare,
                        Join join, Write write)
{
    constexpr size_t kChunk = 512;
    const size_t blocks = facts.size();
    std::array<TLineBlock, 3> lines;
    const auto blockSize = [&](size_t k) { return k < blocks ? facts[k].size() : 0; };
    const auto prepareBlock = [&](size_t k) {
        TLineBlock& block = lines[k % 3];
        block.Lines.resize(blockSize(k));
        block.Rows.assign(ready ? (block.Lines.size() + kChunk - 1) / kChunk : 0, QByteArray());
        for (size_t i = 0; i < block.Lines.size(); ++i)
            prepare(facts[k][i], block.Lines[i]);
    };
    const auto joinChunk = [&](size_t k, size_t chunk) {
        TLineScratch scratch;
        TLineBlock& block = lines[k % 3];
        const size_t begin = chunk * kChunk;
        const size_t end = std::min(block.Lines.size(), begin + kChunk);
        for (size_t i = begin; i < end; ++i) {
            TEventLine& line = block.Lines[i];
            join(facts[k][i], line, scratch);
            if (!ready) {
                line.Text = scratch.Text;
                continue;
            }
            AppendReadyListLine(scratch.Html, scratch.Text, true, rightAlign);
            line.RowEnd = scratch.Html.size();
        }
        if (ready)
            block.Rows[chunk] = RowsAsUtf8(scratch.Html, block.Lines.data() + begin, end - begin);
    };
    // Each thread takes the next chunk of the block.
    const auto joinBlock = [&](size_t k, std::atomic<size_t>& next, const std::atomic<bool>& going) {
        const size_t chunks = (blockSize(k) + kChunk - 1) / kChunk;
        for (size_t c; going && (c = next.fetch_add(1, std::memory_order_relaxed)) < chunks;)
            joinChunk(k, c);
    };
    TLineScratch own;  // the calling thread's, for lines whose row does not fit
    std::atomic<bool> writing{true};
    const auto writeBlock = [&](size_t k) {
        const TLineBlock& block = lines[k % 3];
        for (size_t i = 0; i < block.Lines.size(); ++i) {
            const TDatedFact& f = facts[k][i];
            const TEventLine& line = block.Lines[i];
            const QByteArray row = ready ? QByteArray::fromRawData(block.Rows[i / kChunk].constData() + line.RowBegin,
                                                                   line.RowEnd - line.RowBegin)
                                         : QByteArray();
            const auto text = [&]() -> const QString& {
                if (!ready)
                    return line.Text;
                join(f, line, own);
                return own.Text;
            };
            if (!write(f, row, text)) {
                writing = false;
                return;
            }
        }
    };
    if (blocks == 0)
        return;
    prepareBlock(0);
    {
        std::atomic<size_t> next{0};
        RunOnThreads(ThreadsFor(blockSize(0), 1024), [&](int) { joinBlock(0, next, writing); });
    }
    if (blocks > 1)
        prepareBlock(1);
    for (size_t k = 0; k < blocks && writing; ++k) {
        const size_t n = blockSize(k + 1);
        std::atomic<size_t> next{0};
        RunOnThreads(n > 0 ? std::max(2, ThreadsFor(n, 1024)) : 1, [&](int t) {
            if (t == 0) {
                writeBlock(k);
                if (writing && k + 2 < blocks)
                    prepareBlock(k + 2);
            }
            joinBlock(k + 1, next, writing);
        });
    }
}

// Writes the line: its ready row when the engine is in the state it was
// made for, else its text.
template <typename Text>
void WriteEventLine(const QByteArray& row, const Text& text, bool rightAlign, int target, TListFile* file)
{
    if (WriteReadyListLineIfFit(row, true, target, file))
        return;
    AppendListText(text(), target, file);
    FlushListLine(1, target, file, rightAlign);
}

void WriteByYears(const TEventFacts& events, const TListRunChoices& c, TListRun& run)
{
    const int target = run.Target();
    TListFile* file = run.File();
    TRecordTitles& owners = *events.Owners;
    TFactPlaces places(c);
    TFactLabels labels;
    QString year;
    bool first = true;
    WriteLinesInBlocks(
        events.Facts, ListTakesReadyLines(target, file), true,
        [&](const TDatedFact& f, TEventLine& line) {
            // A label that only the tag decides reads nothing but the
            // language texts: the job threads make it.
            if (!f.LabelByTag)
                line.Label = labels.Of(f);
            line.Owner = &owners.Ref(f);
            line.Place = &places.Of(f);
        },
        [](const TDatedFact& f, const TEventLine& line, TLineScratch& s) {
            const QString clause = AppendCleanDatePlace(*line.Owner, QString(), *line.Place, *f.Date);
            s.Text.resize(0);
            s.Text.append(f.LabelByTag ? s.Labels.Of(f) : line.Label).append(u": ").append(clause);
        },
        [&](const TDatedFact& f, const QByteArray& row, const auto& text) {
            if (run.PageLimitReached())
                return false;
            const QStringView y = QStringView(f.Key).mid(2, 4);
            if (first || y != year) {
                if (target == ltPrinter && !first && ListPagePrinter) {
                    ListPagePrinter->SetLineSpacing(lsHalfSpace);
                    EndListLine(1, target, file);
                    ListPagePrinter->SetLineSpacing(lsSingleAndAnEights);
                }
                year = y.toString();
                WriteGroupHeading(year, target, file);
                first = false;
            }
            WriteEventLine(row, text, true, target, file);
            return true;
        });
}

// The key a calendar sorts by (of a date key of ten characters or more):
// the month and day, then the year.
QString MonthDayYear(const QString& key) { return key.mid(6, 3) + key.mid(2, 4); }
bool PackMonthDayYear(const QString& key, quint64& code)
{
    char16_t chars[7];
    for (int i = 0; i < 3; ++i)
        chars[i] = key.at(6 + i).unicode();
    for (int i = 0; i < 4; ++i)
        chars[3 + i] = key.at(2 + i).unicode();
    return PackShortDateKey(QStringView(chars, 7), code);
}

void WriteByMonths(TEventFacts& events, const TListRunChoices& c, TListRun& run)
{
    // Only whole plain dates, by month, day and year.
    std::vector<int> records;
    const std::vector<std::vector<TDatedFact>> days = SortDatedFactParts(
        events.Facts,
        [](const TDatedFact& f) {
            const QString& k = f.Key;
            return k.size() >= 10 && k.at(6) != u'0' && QStringView(k).mid(7, 2) != u"00" && k.at(9) == u'3';
        },
        PackMonthDayYear, MonthDayYear, &records);
    events.Facts = {};
    const int target = run.Target();
    TListFile* file = run.File();
    TRecordTitles& owners = *events.Owners;
    owners.MakeForRecords(records);
    TFactPlaces places(c);
    TFactLabels labels;
    int month = 0;
    WriteLinesInBlocks(
        days, ListTakesReadyLines(target, file), false,
        [&](const TDatedFact& f, TEventLine& line) {
            // The signs of a marriage are made in the order of the lines.
            line.Label = c.AllEvents ? labels.Of(f) + u':' : GetFactLabelEx(f.Fact, true, true);
            line.Owner = &owners.Ref(f);
            line.Place = &places.Of(f);
        },
        [](const TDatedFact& f, const TEventLine& line, TLineScratch& s) {
            const QStringView key(f.Key);
            const QString clause =
                AppendCleanDatePlace(QString(), line.Label, *line.Place, key.mid(2, 4).toString());
            s.Text.resize(0);
            s.Text.append(key.mid(7, 2)).append(u". ").append(*line.Owner).append(u" [").append(clause).append(u']');
        },
        [&](const TDatedFact& f, const QByteArray& row, const auto& text) {
            if (run.PageLimitReached())
                return false;
            const int m = MonthOfKeyChar(f.Key.at(6));
            if (m != month) {
                if (month != 0)
                    EndListLine(1, target, file);
                static const char* const kMonths[] = {"January", "February", "March",     "April",
                                                      "May",     "June",     "July",      "August",
                                                      "September", "October", "November", "December"};
                WriteGroupHeading(m >= 1 && m <= 12 ? TranslateKey(QString::fromLatin1(kMonths[m - 1])) : QString(),
                                  target, file);
                month = m;
            }
            WriteEventLine(row, text, false, target, file);
            return true;
        });
}

}  // namespace

bool WriteEventList(int target)
{
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    TOptions& o = Options();
    const TListRunChoices& c = ListRunChoices();
    TListEngineState& e = ListEngine();
    e.Title = EventListTitle(c, o);
    e.HtmlTitle = e.Title;

    TEventFacts events;
    CollectEvents(c, o, events);

    TListRun::Spec spec;
    spec.TextByteOrderMark = true;
    TListRun run(target, spec);
    if (!run.Begin())
        return false;
    ClearPersonSelection();
    WriteListTitleHeading(run);
    if (!events.Facts.empty()) {
        const TListNumbersScope numbers;
        if (c.EventGrouping == 0)
            WriteByYears(events, c, run);
        else
            WriteByMonths(events, c, run);
    }
    ClearPersonSelection();
    return run.End();
}

}  // namespace wzk
