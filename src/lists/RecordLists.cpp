/*
 * Builds four lists over the loaded persons: addresses, recent changes, causes of death and
 * religions. Each one gathers small entries with a sort key, sorts them where its order needs it,
 * then walks them once and writes a heading whenever the person, place, change or text differs
 * from the entry before. Gathering and text making run partly on job threads, so the privacy
 * levels are prepared on the calling thread first; output is written on the calling thread alone.
 * The writers steer the layout through the flags of the shared list engine, which they reset after
 * ending the run.
 */
#include "lists/RecordLists.h"

#include "base/Markup.h"
#include "base/ParallelJobs.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/ListedPersons.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonFacts.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "dates/DateSortKey.h"
#include "lists/DataListSupport.h"
#include "lists/ListEngine.h"
#include "quality/ChangeHistory.h"
#include "render/PagePrinter.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <algorithm>

namespace wzk {

namespace {

// Works for any entry type with a Key member. The keys are copied out so that the order can be
// computed on them alone, and the entries are then moved into place instead of being swapped about
// during the sort.
template <typename Entry>
void SortByKeys(std::vector<Entry>& entries)
{
    QStringList keys;
    keys.reserve(qsizetype(entries.size()));
    for (const Entry& e : entries)
        keys << e.Key;
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    // The order must name each index exactly once: an entry is moved from here, so a repeated
    // index would deliver an emptied one and a missing index would lose an entry.
    for (int i : LocaleOrder(keys))
        sorted.push_back(std::move(entries[size_t(i)]));
    entries.swap(sorted);
}

// A list run with the entry indent these lists share.
TListRun::Spec RecordListSpec()
{
    TListRun::Spec spec;
    spec.IndentWidth = 5;
    spec.PrinterIndentSpaces = 0;
    return spec;
}

void WriteLine(const QString& text, int target, TListFile* file)
{
    AppendListText(text, target, file);
    FlushListLine(1, target, file, true);
}

// A new group: back to the left edge, the next line the first of an entry.
void StartGroup(int target)
{
    // The column counts for the printer; the engine flags below matter only when a file is
    // written, so other targets keep the flags they had.
    SetListPrinterColumn(target, 0);
    if (target == ltFile) {
        TListEngineState& e = ListEngine();
        e.ContinuationLine = e.OutputFormat == lfHtml;
        e.FlatEntries = true;
    }
}

// Both sides are lowered first, so "Bonn" and "BONN" count as the same text and share one heading.
bool SameTextNoCase(const QString& a, const QString& b)
{
    return QString::localeAwareCompare(a.toLower(), b.toLower()) == 0;
}

// An empty result means either no date or a date that may not be shown; callers put dots in its
// place, so the two look alike in the list.
QString ShownDate(TPerson* p, const TMyData* fact)
{
    return ListShowsDates(p) ? ListValueAt(fact, u"DATE") : QString();
}

// ---- addresses -------------------------------------------------------------------

struct AddressEntry {
    // Left empty while collecting; CreateAddressList fills it before sorting, since its make-up
    // depends on the grouping.
    QString Key;
    TPerson* Person = nullptr;
    // Points to a residence of the person or of one of the person's families; the entry does not
    // own it.
    TMyData* Residence = nullptr;
    // What the line shows, made with the key on the job threads.
    QString Place{}, Address{}, Date{}, Name{};
};

// Serves both as the shown text and as the test for whether a residence is listed at all, so an
// address that consists of nothing but inline controls counts as empty.
QString AddressText(const TMyData* residence)
{
    return RemoveInlineControls(GetFactAddressText(residence));
}

// The place of a residence: its PLAC, else the town of its address, else
// its own value unless that is the plain "Y".
QString ResidencePlace(const TMyData* residence)
{
    return RemoveInlineControls(GetPlaceText(residence));
}

// Yields either one entry per person, the latest residence among the person's own and those of the
// families, or one entry for every residence with an address. In the second case the family
// residences are added afterwards from the family records. Keys and texts are still empty on
// return, and the privacy levels must have been prepared before the call.
std::vector<AddressEntry> CollectAddresses()
{
    const TOptions& o = Options();
    std::vector<AddressEntry> entries;
    const auto takes = [&](TPerson* p) {
        // Accepts a null person and refuses it, so callers may pass a missing partner. Level 2 is
        // enough for the address; its date needs level 3, which is checked when the texts are
        // made.
        return p && (!o.AdrLivingPersons || p->IsPresumedLiving()) && ListPrivacyLevelOnThread(p) >= 2;
    };
    // The persons' residences are read on the job threads, joined in the
    // order of the persons.
    const std::vector<TPerson*> persons = ListedPersons();
    struct NoState {};
    entries = CollectInBlocks<AddressEntry, NoState>(
        persons.size(), [&](size_t begin, size_t end, std::vector<AddressEntry>& out, NoState&) {
            for (size_t k = begin; k < end; ++k) {
                TPerson* p = persons[k];
                if (!takes(p))
                    continue;
                // Starts anew for each person, so the latest residence is never compared across
                // persons.
                TMyData* candidate = nullptr;
                QString candidateKey;
                const auto offer = [&](TMyData* r) {
                    if (!r || AddressText(r).isEmpty())
                        return;
                    // Without the restriction to last addresses, each residence becomes an entry
                    // at once and no dates are compared.
                    if (!o.AdrLastAddresses) {
                        out.push_back({QString(), p, r});
                        return;
                    }
                    const QString key = GetDateSortKey(r->GetValueByPath(u"DATE"));
                    // Only a strictly greater key replaces the candidate, so of two residences
                    // with the same date the one offered first stays. The person's own residences
                    // are offered before those of the families and therefore win a tie.
                    if (!candidate || QString::compare(key, candidateKey, Qt::CaseInsensitive) > 0) {
                        candidate = r;
                        candidateKey = key;
                    }
                };
                for (int i = 0, n = p->CountTag(u"RESI"); i < n; ++i)
                    offer(p->FindChildN(u"RESI", i));
                // Families are visited here only when the latest address is sought. In the other
                // case the loop over the family records below adds their residences, and doing
                // both would list them twice.
                if (o.AdrLastAddresses) {
                    // Found, never made: a line naming a missing family has no residence.
                    for (int f = 0; f < p->FamilyCount(); ++f)
                        if (TMyData* fam = p->FindFamily(f))
                            for (int i = 0, n = CountChildren(fam, u"RESI"); i < n; ++i)
                                offer(fam->FindChildN(u"RESI", i));
                    if (candidate)
                        out.push_back({QString(), p, candidate});
                }
            }
        });
    // Runs on the calling thread after the persons' entries have been joined. The family entries
    // landing at the end does no harm, as the caller sorts the whole list.
    if (!o.AdrLastAddresses && AllData) {
        if (TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM"))) {
            for (int i = 0; i < families->Count(); ++i) {
                TMyData* fam = families->RecordAt(i);
                if (!fam)
                    continue;
                TPerson* husband = nullptr;
                TPerson* wife = nullptr;
                GetPartners(fam, husband, wife);
                for (int k = 0, n = CountChildren(fam, u"RESI"); k < n; ++k) {
                    TMyData* r = fam->FindChildN(u"RESI", k);
                    if (!r || AddressText(r).isEmpty())
                        continue;
                    // One family residence gives up to two entries, one for each partner who
                    // passes the test, both pointing to the same residence.
                    for (TPerson* partner : {husband, wife})
                        if (takes(partner))
                            entries.push_back({QString(), partner, r});
                }
            }
        }
    }
    return entries;
}

// ---- causes of death and religions -----------------------------------------------------

struct GroupEntry {
    QString Key;
    TPerson* Person = nullptr;
    TMyData* Line = nullptr;  // the death line, or the religion line
    QString Text;             // the cause or the religion
    // Kept apart from the text so that RegroupByFrequency can put the run length in front and
    // still order the entries inside a run.
    QString Rest;             // the key after the text
    // Number of entries with the same text; stays 0 unless the list is sorted by frequency.
    int RunLength = 0;
};

// Runs of equal texts (letter case counts) of the sorted list come first
// by their size, then by text.
void RegroupByFrequency(std::vector<GroupEntry>& entries)
{
    // Needs entries already sorted by text, because only neighbours are counted as one run.
    for (size_t i = 0; i < entries.size();) {
        size_t j = i;
        while (j < entries.size() && entries[j].Text == entries[i].Text)
            ++j;
        const int n = int(j - i);
        for (size_t k = i; k < j; ++k) {
            entries[k].RunLength = n;
            // The count is turned round so that an ascending sort puts large runs first: a run of
            // 12 gets "999987" and a run of 3 gets "999996". The padding to six digits keeps the
            // prefixes comparable as text, and the text after it keeps runs of equal size apart.
            entries[k].Key = QStringLiteral("%1").arg(999999 - n, 6, 10, QLatin1Char('0')) + entries[k].Text +
                             entries[k].Rest;
        }
        i = j;
    }
    SortByKeys(entries);
}

// Sorts the entries of a grouped list, by frequency when asked; false, after
// telling the user with the key's text, when there are none.
bool SortGroupsOrTellNone(std::vector<GroupEntry>& entries, const QString& noneKey, bool byFrequency)
{
    // Returning false here lets the caller stop before a run is begun, so no empty list is
    // produced.
    if (entries.empty()) {
        ShowMessageBox(TranslateKey(noneKey), MB_OK, noneKey);
        return false;
    }
    // This first sort is needed for the frequency order too: it brings equal texts together, which
    // the counting relies on.
    SortByKeys(entries);
    if (byFrequency)
        RegroupByFrequency(entries);
    return true;
}

// One person per entry in list order, so a person with several entries appears several times.
std::vector<TPerson*> EntryPersons(const std::vector<GroupEntry>& entries)
{
    std::vector<TPerson*> persons;
    persons.reserve(entries.size());
    for (const GroupEntry& en : entries)
        persons.push_back(en.Person);
    return persons;
}

// Below level 3 everybody gets the key of an empty date, so a hidden birth date has no influence
// on the order. Otherwise the christening date stands in for a missing birth date.
QString BirthKey(TPerson* p, int privacyLevel)
{
    if (privacyLevel < 3)
        return GetDateSortKey(QString());
    const QString birth = p->GetBirthDate();
    return GetDateSortKey(birth.isEmpty() ? p->GetChristeningDate() : birth);
}

}  // namespace

// Grouping 1 puts the places first, with addresses below them and the residents below those; any
// other value puts the persons first with their addresses. Returns false when there are no persons
// or no addresses or the run cannot begin, else what ending the run reports.
bool CreateAddressList(int target, int grouping)
{
    const TListPrivacyScope privacy;
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    std::vector<AddressEntry> entries;
    {
        // The inner block ends the busy state before a message about an empty result can appear.
        BusyScope busy;
        // Must come before the collecting, whose job threads ask for these levels.
        PrepareListPrivacyLevels();
        entries = CollectAddresses();
    }
    if (entries.empty()) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoAddressesFound")), MB_OK, QStringLiteral("NoAddressesFound"));
        return false;
    }
    const bool byAddress = grouping == 1;
    // Each job writes only to the entries of its own range, so the threads need no lock.
    ForRanges(
        entries.size(),
        [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                AddressEntry& en = entries[i];
                en.Place = ResidencePlace(en.Residence);
                en.Address = AddressText(en.Residence);
                // The sort key below is made from this already filtered date, so a hidden date
                // affects neither the line nor its position.
                en.Date = ListPrivacyLevelOnThread(en.Person) >= 3 ? ListValueAt(en.Residence, u"DATE") : QString();
                const QString dateKey = GetDateSortKey(en.Date);
                const QString name = GetPersonListNameForPrint(en.Person, false);
                // By address the key runs from place over address and date to name, which keeps
                // residents of one address together in order of time. By person the name leads,
                // and the date orders that person's residences.
                en.Key = byAddress ? en.Place + en.Address + dateKey + name : name + dateKey;
                en.Name = RemoveInlineControls(name);
            }
        },
        1024);
    SortByKeys(entries);

    SetListTitleWithCreator(QStringLiteral("Addresses"));
    TListRun run(target, RecordListSpec());
    if (!run.Begin())
        return false;
    TListFile* file = run.File();
    TListEngineState& e = ListEngine();
    WriteListTitleHeading(run);
    const bool html = target == ltFile && e.OutputFormat == lfHtml;
    const int w4 = ListTextWidth(target, QStringLiteral("    "));
    int widest = 0;
    // Only the printer aligns the texts after the longest date; for other targets the width stays
    // 0 and the column comes from the separators alone.
    if (target == ltPrinter)
        for (const AddressEntry& en : entries)
            widest = std::max(widest, ListTextWidth(target, en.Date));
    // Column where the text after the date begins. With a widest date of 80, a separator of 6 and
    // a step of 12 it is 110 by address, where the date stands two steps in, and 98 by person,
    // where it stands one step in.
    const int u = widest + ListTextWidth(target, QStringLiteral(": ")) + (byAddress ? 2 * w4 : w4);
    // Blanks inside an HTML date keep the date in the line's first cell.
    const auto htmlDate = [](QString date) { return date.replace(u' ', QChar(0x2063)); };

    QString previousPlace, previousAddress;
    TPerson* previousPerson = nullptr;
    bool first = true;
    for (const AddressEntry& en : entries) {
        const QString& place = en.Place;
        const QString& address = en.Address;
        const QString& date = en.Date;
        const QString& name = en.Name;
        // The test for the first entry is needed because an empty place would otherwise equal the
        // still empty previous one and get no heading.
        const bool newPlace = first || !SameTextNoCase(place, previousPlace);
        if (byAddress && newPlace && !first)
            FlushListLine(1, target, file, true);
        // Persons are told apart by their record, not by name, so two people with the same name do
        // not share a heading.
        if ((byAddress && newPlace) || (!byAddress && (first || en.Person != previousPerson))) {
            StartGroup(target);
            AppendListText(QString(markup::BoldOn) + (byAddress ? place : name) + markup::BoldOff, target, file);
            FlushListLine(2, target, file, true);
            if (byAddress) {
                previousPlace = place;
                // Forgetting the address makes the next one print again even if the same address
                // text also occurred under the place before.
                previousAddress.clear();
            } else {
                previousPerson = en.Person;
            }
        }
        SetListPrinterColumn(target, w4);
        if (byAddress) {
            if (!SameTextNoCase(address, previousAddress)) {
                // Empty only right after a place heading, so the extra line end separates
                // addresses within a place but does not follow the heading.
                if (!previousAddress.isEmpty())
                    FlushListLine(1, target, file, true);
                e.ContinuationLine = true;
                e.FlatEntries = false;
                AppendListText(address, target, file);
                FlushListLine(2, target, file, true);
                previousAddress = address;
            }
            SetListPrinterColumn(target, 2 * w4);
            // Without a date the line has no first part of its own, so it is marked as a
            // continuation and only the name is written.
            if (date.isEmpty()) {
                e.ContinuationLine = true;
            } else {
                e.ContinuationLine = false;
                AppendListText((html ? htmlDate(date) : date) + QStringLiteral(": "), target, file);
            }
            e.FlatEntries = false;
            SetListPrinterColumn(target, u);
            AppendListText(name, target, file);
            FlushListLine(1, target, file, true);
        } else {
            if (!date.isEmpty()) {
                // For HTML the colon joins the date before its blanks are replaced, and the plain
                // blank added afterwards is the first one in the line.
                AppendListText(html ? htmlDate(DotsIfEmpty(date) + u':') + u' ' : DotsIfEmpty(date) + QStringLiteral(": "),
                               target, file);
                e.ContinuationLine = false;
            } else {
                e.ContinuationLine = true;
            }
            e.FlatEntries = false;
            SetListPrinterColumn(target, u);
            AppendListText(DotsIfEmpty(address), target, file);
            FlushListLine(1, target, file, true);
            FlushListLine(1, target, file, true);
        }
        first = false;
    }
    // The result is kept so that the layout can be reset after the run has ended and before
    // returning.
    const bool made = run.End();
    ResetListLayout();
    return made;
}

// The two lines of a change history entry (by moment the change and the
// name, by persons the name and the change) and, for an HTML file, their
// bytes; made on the job threads.
namespace {
struct ChangeEntryLines {
    // The ready bytes are filled only when the target takes finished lines, and the head's only
    // for entries that get a heading.
    QString Head, Body;
    QByteArray ReadyHead, ReadyBody;
};
}  // namespace

// Order 1 sorts by name; otherwise the entries keep the order in which the history hands them out.
// Head and body swap roles between the two, so order 0 can gather several persons under one change
// text while order 1 gives each entry its own heading.
bool CreateChangeHistoryList(int target, int order)
{
    const TListPrivacyScope privacy;
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    struct ChangeEntry {
        QString Key;
        TPerson* Person = nullptr;
    };
    std::vector<ChangeEntry> entries;
    {
        BusyScope busy;
        TChangeHistory& history = ChangeHistory();
        history.BuildChangeList();
        if (history.ChangeList().isEmpty()) {
            ShowMessageBox(TranslateKey(QStringLiteral("NoChangeDatesFound")), MB_OK, QStringLiteral("NoChangeDatesFound"));
            return false;
        }
        PrepareListPrivacyLevels();
        // The limit is applied before the sort by name, so the list by name holds the most recent
        // changes in name order and not the first names of the alphabet.
        for (TPerson* p : history.Newest(history.GetListLimit(Options().MaxHistorie)))
            if (p)
                entries.push_back({QString(), p});
        if (order == 1) {
            ForRanges(
                entries.size(),
                [&](size_t begin, size_t end) {
                    for (size_t i = begin; i < end; ++i)
                        entries[i].Key = GetPersonListNameForPrint(entries[i].Person, false);
                },
                1024);
            SortByKeys(entries);
        }
    }
    SetListTitleWithCreator(QStringLiteral("ChangeHistory"));
    TListRun run(target, RecordListSpec());
    if (!run.Begin())
        return false;
    TListFile* file = run.File();
    WriteListTitleHeading(run);
    const int indent = ListTextWidth(target, QStringLiteral("XX.XX.XXXX"));
    const bool ready = ListTakesReadyLines(target, file);
    const QString lastChange = TranslateKey(QStringLiteral("LastChange"));
    // The persons' texts on the job threads, the persons taken in the order
    // of their addresses: in the order of the list each would be a jump
    // through memory.
    std::vector<QString> changes(entries.size()), names(entries.size());
    {
        std::vector<size_t> byAddress(entries.size());
        for (size_t i = 0; i < byAddress.size(); ++i)
            byAddress[i] = i;
        // std::less gives a total order even for pointers to unrelated objects, which a plain
        // comparison does not promise.
        std::sort(byAddress.begin(), byAddress.end(), [&entries](size_t a, size_t b) {
            return std::less<const TPerson*>()(entries[a].Person, entries[b].Person);
        });
        ForRanges(
            byAddress.size(),
            [&](size_t begin, size_t end) {
                for (size_t k = begin; k < end; ++k) {
                    // The results are stored under the position in the list, so the changed
                    // visiting order does not show in the output.
                    const size_t i = byAddress[k];
                    changes[i] = RemoveInlineControls(entries[i].Person->GetChangeDateText());
                    names[i] = ListNameWithLifeSpanOnThread(entries[i].Person);
                }
            },
            1024);
    }
    // In blocks: the lines of a block on the job threads, then written in
    // order; a new moment is known by the change text of the entry before.
    constexpr size_t kBlock = 16384;
    std::vector<ChangeEntryLines> lines;
    QString previousChange;
    for (size_t b = 0; b < entries.size(); b += kBlock) {
        // The last block may be shorter: 40000 entries give two blocks of 16384 and one of 7232.
        const size_t n = std::min(kBlock, entries.size() - b);
        // Gives every block fresh lines; otherwise an entry without a heading could keep the ready
        // head of the block before.
        lines.assign(n, ChangeEntryLines());
        ForRanges(
            n,
            [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i) {
                    QString& change = changes[b + i];
                    QString& name = names[b + i];
                    ChangeEntryLines& l = lines[i];
                    // The texts are moved out of the arrays, which works because each position is
                    // visited once. With names first, the change text is only read to build the
                    // body.
                    l.Head = order == 0 ? std::move(change) : std::move(name);
                    l.Body = order == 0 ? std::move(name) : JoinWithSpace(lastChange, change);
                }
            },
            1024);
        // Has to be a second pass: it compares a head with that of its neighbour, which may belong
        // to another thread's range and is certain to be filled only after the first pass has
        // finished.
        if (ready)
            ForRanges(
                n,
                [&](size_t begin, size_t end) {
                    for (size_t i = begin; i < end; ++i) {
                        ChangeEntryLines& l = lines[i];
                        // The first line of a block has no neighbour in it and is compared with
                        // the last heading written for the block before. Heads A, A, B thus give
                        // ready heads for the first and third line.
                        const bool newMoment =
                            b + i == 0 || l.Head != (i > 0 ? lines[i - 1].Head : std::as_const(previousChange));
                        // Follows the same condition as the writing loop below; the two must
                        // change together, or a heading would be written without its ready bytes.
                        if (order == 1 || newMoment)
                            l.ReadyHead = MakeReadyListLine(l.Head, true, true);
                        l.ReadyBody = MakeReadyListLine(l.Body, true, true);
                    }
                },
                1024);
        // Writing stays on the calling thread, as the order of the lines and the previous heading
        // depend on going through them one by one.
        for (size_t k = 0; k < n; ++k) {
            const size_t i = b + k;
            const ChangeEntryLines& l = lines[k];
            SetListPrinterColumn(target, 0);
            if (order == 1 || i == 0 || l.Head != previousChange) {
                if (i > 0)
                    FlushListLine(1, target, file, true);
                WriteReadyListLine(l.Head, l.ReadyHead, true, true, target, file);
                previousChange = l.Head;
            }
            SetListPrinterColumn(target, indent);
            WriteReadyListLine(l.Body, l.ReadyBody, true, true, target, file);
        }
    }
    const bool made = run.End();
    ResetListLayout();
    return made;
}

// Sort 0 orders by date of death, 1 by person, 2 by cause and then date, and 3 by how often a
// cause occurs. The heading of an entry shows what the list is sorted by, and the labelled lines
// below it give the other two of death, person and cause.
bool WriteCausesOfDeathList(int target, int sort)
{
    const TListPrivacyScope privacy;
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    std::vector<GroupEntry> entries;
    {
        BusyScope busy;
        // Comes before the persons are fetched, so that they are read from the sorted list.
        if (sort == 1)
            SortPersonListSilently();
        ResetPersonNumbers();
        PrepareListPrivacyLevels();
        // Read on the job threads, joined in the order of the persons.
        const std::vector<TPerson*> persons = ListedPersons();
        struct NoState {};
        entries = CollectInBlocks<GroupEntry, NoState>(
            persons.size(), [&](size_t begin, size_t end, std::vector<GroupEntry>& out, NoState&) {
                QList<TMyData*> deaths;
                for (size_t i = begin; i < end; ++i) {
                    TPerson* p = persons[i];
                    const int level = ListPrivacyLevelOnThread(p);
                    if (level < 2)
                        continue;
                    // The list is reused for all persons of a block and must be emptied, or the
                    // causes of one person would be carried over to the next.
                    deaths.clear();
                    CollectDeathCauses(p, &deaths);
                    // A person with several recorded causes gets one entry for each.
                    for (TMyData* d : std::as_const(deaths)) {
                        GroupEntry en;
                        en.Person = p;
                        en.Line = d;
                        en.Text = ListValueAt(d, u"CAUS");
                        // A date hidden by the privacy level is sorted like a missing one, so the
                        // position does not give it away.
                        const QString dateKey = GetDateSortKey(level >= 3 ? ListValueAt(d, u"DATE") : QString());
                        switch (sort) {
                        case 0: en.Key = dateKey; break;
                        case 1: en.Key = GetPersonListNameForPrint(p, false); break;
                        default:
                            // By frequency the date is left out here, because RegroupByFrequency
                            // appends it from Rest: a cause found three times ends up as "999996",
                            // the cause and the date key.
                            en.Key = en.Text + (sort == 2 ? dateKey : QString());
                            en.Rest = dateKey;
                            break;
                        }
                        out.push_back(std::move(en));
                    }
                }
            });
    }
    if (!SortGroupsOrTellNone(entries, QStringLiteral("NoDeathCausesFound"), sort == 3))
        return false;
    // Done once the entries are known, so only the persons that appear in the list are prepared,
    // and before the writing loop asks for their names.
    PrepareListNamesOf(EntryPersons(entries));

    SetListTitleWithCreator(QStringLiteral("CausesOfDeath"));
    TListRun run(target, RecordListSpec());
    if (!run.Begin())
        return false;
    TListFile* file = run.File();
    WriteListTitleHeading(run);
    const QString death = TranslateKey(QStringLiteral("Death"));
    const QString person = TranslateKey(QStringLiteral("INDI"));
    const QString cause = TranslateKey(QStringLiteral("CauseOfDeath"));
    // Picks the two labels this sort will use, so that the columns are measured for the labels
    // that really appear.
    const QString& labelA = sort == 0 ? person : death;
    const QString& labelB = sort == 1 ? cause : sort == 0 ? cause : person;
    const int wide = std::max(ListTextWidth(target, labelA), ListTextWidth(target, labelB));
    // Aligns the values behind the wider label. With a label of 60, 18 for the blanks with colon
    // and 6 for the colon with blank, values start at 78 and labels at 12.
    const int valueColumn = wide + ListTextWidth(target, QStringLiteral("    : "));
    const int labelColumn = valueColumn - wide - ListTextWidth(target, QStringLiteral(": "));
    const auto labelled = [&](const QString& label, const QString& value) {
        if (TPagePrinter* pp = target == ltPrinter ? ListPagePrinter : nullptr)
            pp->SetCurrentX(labelColumn);
        AppendListText(label + QStringLiteral(": "), target, file);
        SetListPrinterColumn(target, valueColumn);
        AppendListText(value, target, file);
        FlushListLine(1, target, file, true);
        SetListPrinterColumn(target, 0);
    };

    TPerson* previousPerson = nullptr;
    QString previousCause;
    bool first = true;
    for (const GroupEntry& en : entries) {
        const QString nameLine = DotsIfEmpty(ListNameWithLifeSpan(en.Person));
        const QString deathText =
            JoinWithSpace(DotsIfEmpty(ShownDate(en.Person, en.Line)), DotsIfEmpty(ListValueAt(en.Line, u"PLAC")));
        // Consecutive entries of one person form a group, so by person the name is written once
        // above all of that person's causes.
        if (first || en.Person != previousPerson) {
            StartGroup(target);
            if (sort == 1)
                WriteLine(nameLine, target, file);
            previousPerson = en.Person;
        }
        if (sort == 0)
            WriteLine(deathText, target, file);
        // Compares with letter case, just as RegroupByFrequency does, so the number in the heading
        // is that of the entries below it.
        if ((sort == 2 || sort == 3) && (first || en.Text != previousCause)) {
            previousCause = en.Text;
            WriteLine(sort == 2 ? en.Text : en.Text + QStringLiteral(" (") + QString::number(en.RunLength) + u')',
                      target, file);
        }
        if (sort >= 1)
            labelled(death, deathText);
        if (sort != 1)
            labelled(person, nameLine);
        if (sort <= 1)
            labelled(cause, en.Text);
        FlushListLine(1, target, file, true);
        first = false;
    }
    const bool made = run.End();
    ResetListLayout();
    return made;
}

// Sort 1 puts the most frequent religions first; any other value orders by the religion's text.
// Within a religion the persons follow by surname and then by birth.
bool WriteReligionsList(int target, int sort)
{
    const TListPrivacyScope privacy;
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return false;
    }
    std::vector<GroupEntry> entries;
    {
        BusyScope busy;
        ResetPersonNumbers();
        PrepareListPrivacyLevels();
        // Read on the job threads, joined in the order of the persons.
        const std::vector<TPerson*> persons = ListedPersons();
        struct NoState {};
        entries = CollectInBlocks<GroupEntry, NoState>(
            persons.size(), [&](size_t begin, size_t end, std::vector<GroupEntry>& out, NoState&) {
                for (size_t i = begin; i < end; ++i) {
                    TPerson* p = persons[i];
                    // Only the first religion line counts, so a person appears at most once in
                    // this list.
                    TMyData* line = p->FindChildN(u"RELI", 0);
                    if (!line)
                        continue;
                    const int level = ListPrivacyLevelOnThread(p);
                    // Level 1 is enough to be listed here; the birth date still affects the order
                    // only from level 3 on, which BirthKey sees to.
                    if (level < 1)
                        continue;
                    GroupEntry en;
                    en.Person = p;
                    en.Line = line;
                    en.Text = RemoveInlineControls(line->GetValue());
                    // Checked after the inline controls are removed, so a value made up only of
                    // these gives no group without a name.
                    if (en.Text.isEmpty())
                        continue;
                    en.Rest = QStringLiteral("||") + p->GetSurname() + QStringLiteral("||") + BirthKey(p, level);
                    en.Key = en.Text + en.Rest;
                    out.push_back(std::move(en));
                }
            });
    }
    if (!SortGroupsOrTellNone(entries, QStringLiteral("NoReligionsFound"), sort == 1))
        return false;
    PrepareListNamesOf(EntryPersons(entries));

    SetListTitleWithCreator(QStringLiteral("Religions"));
    TListRun run(target, RecordListSpec());
    if (!run.Begin())
        return false;
    TListFile* file = run.File();
    TListEngineState& e = ListEngine();
    // Only a file gets its title here; HTML uses its own title text and the opposite pair of line
    // flags from the other formats.
    if (target == ltFile) {
        const bool html = e.OutputFormat == lfHtml;
        e.ContinuationLine = html;
        e.FlatEntries = !html;
        WriteListHeading(html ? e.HtmlTitleText : e.Title, target, file);
        EndListLine(2, target, file);
    }
    const int personIndent = ListTextWidth(target, QStringLiteral("    "));
    QString previousReligion;
    bool first = true;
    for (const GroupEntry& en : entries) {
        StartGroup(target);
        // The first entry is tested apart from the comparison, so the first heading does not
        // depend on what the empty previous text compares equal to.
        if (first || !SameTextNoCase(en.Text, previousReligion)) {
            if (!first)
                FlushListLine(1, target, file, true);
            previousReligion = en.Text;
            const QString heading =
                sort == 1 ? en.Text + QStringLiteral(" (") + QString::number(en.RunLength) + u')' : en.Text;
            // The entry before left this flag on, and StartGroup changes it only for files, so it
            // has to be set again for the other targets.
            e.ContinuationLine = target == ltFile && e.OutputFormat == lfHtml;
            WriteListHeading(heading, target, file);
            FlushListLine(1, target, file, true);
        }
        SetListPrinterColumn(target, personIndent);
        // Set for every person because StartGroup has just cleared it for file formats other than
        // HTML.
        e.ContinuationLine = true;
        WriteLine(DotsIfEmpty(ListNameWithLifeSpan(en.Person)), target, file);
        first = false;
    }
    const bool made = run.End();
    ResetListLayout();
    return made;
}

}  // namespace wzk
