/*
 * Collects the items of one old-layout person section after another in a TOldLayoutState and, once
 * the sections are read, turns the person numbers found there into linked family records.
 * BeginOldPerson must come before the items of its section, since it sets the entry and the
 * counters that ReadOldPersonItem works on. References stay plain numbers during the read because
 * a number may name a person whose section comes later; ConvertOldLayout resolves them with
 * PersonAt. Its passes build on each other: siblings, partners, parents and call names, order of
 * the CHIL lines, child lists.
 */
#include "fileio/NativeOldLayout.h"

#include "core/ParentLinker.h"

#include "core/CallNames.h"
#include "platform/Paths.h"
#include "core/Family.h"
#include "fileio/NativeExport.h"
#include "core/Person.h"
#include "fileio/NativeFormat.h"

#include <QHash>

#include <algorithm>
#include <climits>

namespace wzk {

namespace {

// Gives -1 both for the none marker and for a number out of range, so callers need one test. With
// a person count of 10 the numbers 0 to 9 pass and 10 becomes -1. In a large file 0xFFFF is an
// ordinary number.
qint64 ReadRef(const QByteArray& data, bool largeFile, qint64 personCount)
{
    qint64 n;
    if (largeFile) {
        n = NativeNumber(data.left(4));
        if (n == 0xFFFFFFFFLL)
            return -1;
    } else {
        n = NativeWord(data);
        if (n == 0xFFFF)
            return -1;
    }
    return n < personCount ? n : -1;
}

TPerson* PersonAt(const TOldLayoutState& state, qint64 index)
{
    if (index < 0 || index >= qint64(state.Entries.size()))
        return nullptr;
    return state.Entries[size_t(index)].Person;
}

// Fills skipped places with -1: storing 7 at place 2 of an empty list gives -1, -1, 7. An index
// therefore keeps its meaning as partner or child number.
void Store(std::vector<qint64>& list, int i, qint64 value)
{
    if (qint64(list.size()) <= i)
        list.resize(size_t(i) + 1, -1);
    list[size_t(i)] = value;
}

// Appends the text to a field of the person (getter, setter).
template <typename Get, typename Set>
void Append(TPerson* p, Get get, Set set, const QString& text)
{
    (p->*set)((p->*get)() + text);
}

// What a folder item means depends on the state, not on its tag. The first folder after a local
// file name completes the OBJE.FILE value; a folder met when no name is waiting becomes an
// alternative path.
void ApplyMediaFolder(TOldLayoutState& state, TPerson* p, const QString& text)
{
    if (state.MediaComplete) {
        if (text.isEmpty())
            return;
        QString folder = text;
        // The text may be a whole path: with the name a.jpg, D:\pics\a.jpg leaves D:\pics\,
        // separator included.
        if (!state.MediaFileName.isEmpty() && folder.endsWith(state.MediaFileName, Qt::CaseInsensitive))
            folder.chop(state.MediaFileName.size());
        if (!folder.isEmpty())
            p->AddChildByPath(u"OBJE.FILE._ALTPATH", folder);
        return;
    }
    p->AddChildByPath(u"OBJE.FILE", JoinPath(text, state.MediaFileName));
    const qsizetype dot = state.MediaFileName.lastIndexOf(QLatin1Char('.'));
    p->AddChildByPath(u"OBJE.FILE.FORM", dot >= 0 ? state.MediaFileName.mid(dot + 1).toLower() : QString());
    state.MediaComplete = true;
}

// Two siblings read without parents share a family: the person's parent
// family, else the sibling's, else a new one.
void LinkSiblings(TPerson* a, TPerson* b)
{
    // A chain of pairs grows one family: after 1 and 2 are joined, the pair 2 and 3 finds the
    // family of 2 and adds only 3.
    TMyData* family = a->GetParentFamily();
    if (!family)
        family = b->GetParentFamily();
    if (!family)
        family = AllData->GetRecord(QStringLiteral("FAM"), AllData->CreateRecordId(QStringLiteral("FAM")));
    if (!family)
        return;
    const QString id = family->GetXrefId();
    // Each line is looked for first, so a pair given from both sides, as 1 with 2 and 2 with 1,
    // adds no second CHIL or FAMC line.
    for (TPerson* p : {a, b}) {
        if (!family->FindChildWithValue(u"CHIL", p->XrefId))
            family->AddChildByPath(u"CHIL", p->XrefId);
        if (!p->FindChildWithValue(u"FAMC", id))
            p->AddChildByPath(u"FAMC", id);
    }
}

// The CHIL lines put in the order of the old child list, as the exchange of
// lines did (for each line, every later line whose child stands earlier in
// the list is exchanged with it).  With distinct ranks that exchange yields
// the sorted order, so a sort gives the same lines.  Equal ranks (children
// the list does not name, a child twice) leave an order only the exchange
// itself tells; it runs on the ranks alone, and only up to a size no real
// family reaches, beyond which equal ranks keep their line order.
void OrderChildren(TMyData* family, const QList<TPerson*>& order)
{
    QHash<const TPerson*, int> rank;
    for (int i = 0; i < order.size(); ++i)
        if (order[i] && !rank.contains(order[i]))
            rank.insert(order[i], i);
    std::vector<int> places;
    std::vector<int> ranks;
    const TMyData::ChildList& children = family->Children();
    for (size_t i = 0; i < children.size(); ++i) {
        TMyData* line = children[i].Node.get();
        if (line && line->GetTag() == QLatin1String("CHIL")) {
            places.push_back(int(i));
            ranks.push_back(rank.value(GetLinkedPerson(line), INT_MAX));
        }
    }
    const size_t n = places.size();
    // from[k] is the line that goes to the k-th CHIL place, counted among the CHIL lines until the
    // end of the function.
    std::vector<int> from(n);
    for (size_t k = 0; k < n; ++k)
        from[k] = int(k);
    std::vector<int> sortedRanks = ranks;
    std::sort(sortedRanks.begin(), sortedRanks.end());
    const bool distinct = std::adjacent_find(sortedRanks.begin(), sortedRanks.end()) == sortedRanks.end();
    constexpr size_t kExactExchangeLimit = 4096;
    // Example with equal ranks: lines A and B are not in the list, C is first in it. The exchange
    // swaps A with C and gives C, B, A, where a stable sort would give C, A, B. The loop is
    // quadratic, hence the size limit.
    if (!distinct && n <= kExactExchangeLimit) {
        for (size_t i = 0; i < n; ++i) {
            if (ranks[from[i]] == sortedRanks[i])
                continue;  // already the smallest left: nothing to exchange
            for (size_t j = i + 1; j < n; ++j)
                if (ranks[from[j]] < ranks[from[i]])
                    std::swap(from[i], from[j]);
        }
    } else {
        std::stable_sort(from.begin(), from.end(), [&](int a, int b) { return ranks[a] < ranks[b]; });
    }
    // Turns counts among the CHIL lines into positions among all lines of the family: with places
    // 1, 4, 5 the order 2, 1, 0 becomes 5, 4, 1. Only positions of CHIL lines occur, so the move
    // names no other line.
    for (int& f : from)
        f = places[size_t(f)];
    family->MoveChildrenToPlaces(places, from);
}

}  // namespace

// Opens the entry for index, which must not be negative, and makes it current. The counters
// restart at 0 because partners, children and marriages are numbered per person.
void BeginOldPerson(TOldLayoutState& state, qint64 index, TPerson* person)
{
    if (qint64(state.Entries.size()) <= index)
        state.Entries.resize(size_t(index) + 1);
    state.Entries[size_t(index)].Person = person;
    state.ReadOrder.push_back(index);
    state.Current = index;
    state.DateCount = state.PlaceCount = state.PartnerCount = state.ChildCount = 0;
    state.MediaFileName.clear();
    // No name is waiting for a folder yet, so a folder item without a file before it is not joined
    // to an empty name.
    state.MediaComplete = true;
}

// Text fields are appended to, so a text spread over several items comes together in file order;
// _UID and the change date and time are set instead. Relations only go into the state as numbers.
// Items before the first BeginOldPerson are ignored.
void ReadOldPersonItem(TOldLayoutState& state, quint8 tag, const QByteArray& data, int codePage, bool largeFile,
                       qint64 personCount)
{
    if (state.Current < 0)
        return;
    TOldLayoutState::Entry& entry = state.Entries[size_t(state.Current)];
    TPerson* p = entry.Person;
    if (!p)
        return;
    auto text = [&] { return DecodeNativeText(data, codePage); };
    using namespace native;
    switch (tag) {
    case kSurname: Append(p, &TPerson::GetSurname, &TPerson::SetSurname, text()); break;
    case kGivenNames: Append(p, &TPerson::GetGivenNames, &TPerson::SetGivenNames, text()); break;
    case kBirthDate: Append(p, &TPerson::GetBirthDate, &TPerson::SetBirthDate, text()); break;
    case kBirthPlace: Append(p, &TPerson::GetBirthPlace, &TPerson::SetBirthPlace, text()); break;
    case kOccupation: Append(p, &TPerson::GetOccupation, &TPerson::SetOccupation, text()); break;
    case kDeathDate: Append(p, &TPerson::GetDeathDate, &TPerson::SetDeathDate, text()); break;
    case kDeathPlace: Append(p, &TPerson::GetDeathPlace, &TPerson::SetDeathPlace, text()); break;
    case kReligion: Append(p, &TPerson::GetReligion, &TPerson::SetReligion, text()); break;
    case kChristeningDate: Append(p, &TPerson::GetChristeningDate, &TPerson::SetChristeningDate, text()); break;
    case kChristeningAddress:
        Append(p, &TPerson::GetChristeningAddress, &TPerson::SetChristeningAddress, text());
        break;
    case kChristeningPlace: Append(p, &TPerson::GetChristeningPlace, &TPerson::SetChristeningPlace, text()); break;
    case kGodparents: Append(p, &TPerson::GetGodparents, &TPerson::SetGodparents, text()); break;
    case kConfirmationDate: Append(p, &TPerson::GetConfirmationDate, &TPerson::SetConfirmationDate, text()); break;
    case kConfirmationAddress:
        Append(p, &TPerson::GetConfirmationAddress, &TPerson::SetConfirmationAddress, text());
        break;
    case kConfirmationPlace:
        Append(p, &TPerson::GetConfirmationPlace, &TPerson::SetConfirmationPlace, text());
        break;
    case kBurialDate: Append(p, &TPerson::GetBurialDate, &TPerson::SetBurialDate, text()); break;
    case kBurialPlace: Append(p, &TPerson::GetBurialPlace, &TPerson::SetBurialPlace, text()); break;
    case kNote: Append(p, &TPerson::GetNote, &TPerson::SetNoteText, text()); break;
    case kSource: Append(p, &TPerson::GetSource, &TPerson::SetSourceText, text()); break;
    case kUid: p->SetValueByPath(QStringLiteral("_UID"), text()); break;
    case kChangeDate: p->SetValueByPath(QStringLiteral("CHAN.DATE"), text()); break;
    case kChangeTime: p->SetValueByPath(QStringLiteral("CHAN.DATE.TIME"), text()); break;
    case kSex: {
        const quint32 code = NativeNumber(data);
        p->SetSex(code == 0 ? 3 : int(code));
        break;
    }
    // Dates, places and partners are counted apart, so the second date is stored under number 1
    // whether or not the second partner has been read.
    case kMarriageDate: SetOldMarriageDate(p, state.DateCount++, text()); break;
    case kMarriagePlace: SetOldMarriagePlace(p, state.PlaceCount++, text()); break;
    // The counter advances even when the reference is -1; otherwise later partners would slip out
    // of step with the dates and places of their marriages.
    case kPartner: Store(entry.Partners, state.PartnerCount++, ReadRef(data, largeFile, personCount)); break;
    case kChild: Store(entry.Children, state.ChildCount++, ReadRef(data, largeFile, personCount)); break;
    case kFather: entry.Father = ReadRef(data, largeFile, personCount); break;
    case kMother: entry.Mother = ReadRef(data, largeFile, personCount); break;
    case kSibling: {
        const qint64 sibling = ReadRef(data, largeFile, personCount);
        if (sibling < 0 || sibling == state.Current)
            break;
        // Siblings are joined only when neither has parents of its own so far.
        const bool siblingHasParents = sibling < qint64(state.Entries.size())
                                       && (state.Entries[size_t(sibling)].Father >= 0
                                           || state.Entries[size_t(sibling)].Mother >= 0);
        if (entry.Father < 0 && entry.Mother < 0 && !siblingHasParents)
            state.Siblings.push_back({state.Current, sibling});
        break;
    }
    case kMediaFile: {
        const QString name = text();
        state.MediaFileName = name;
        p->AddChildByPath(u"OBJE", QString());
        if (IsWebAddress(name)) {
            p->AddChildByPath(u"OBJE.FILE", name);
            p->AddChildByPath(u"OBJE.FILE.FORM", QStringLiteral("URL"));
            state.MediaComplete = true;
        } else {
            state.MediaComplete = false;
        }
        break;
    }
    case kMediaTitle: p->AddChildByPath(u"OBJE.TITL", text()); break;
    case kMediaFolder:
    case kMediaAltFolder: ApplyMediaFolder(state, p, text()); break;
    default: break;  // 106, 107, 108, 111, 112 and unknown items
    }
}

void ConvertOldLayout(TOldLayoutState& state)
{
    for (const TOldLayoutState::SiblingPair& pair : state.Siblings) {
        TPerson* a = PersonAt(state, pair.Person);
        TPerson* b = PersonAt(state, pair.Sibling);
        if (a && b && a != b)
            LinkSiblings(a, b);
    }
    // The old lists are filled for everyone before ConvertOldPartners sees the first person, so a
    // partner read later already has its own. An unresolved number is passed on as null, which
    // keeps the numbering.
    for (qint64 index : state.ReadOrder) {
        const TOldLayoutState::Entry& e = state.Entries[size_t(index)];
        for (size_t i = 0; i < e.Partners.size(); ++i)
            SetOldPartner(e.Person, int(i), PersonAt(state, e.Partners[i]));
        for (size_t i = 0; i < e.Children.size(); ++i)
            SetOldChild(e.Person, int(i), PersonAt(state, e.Children[i]));
    }
    for (qint64 index : state.ReadOrder)
        ConvertOldPartners(state.Entries[size_t(index)].Person);
    // Linked in read order; a family's lines are not scanned again for each
    // of its children (thousands in a hostile file).
    TParentLinker linker;
    for (qint64 index : state.ReadOrder) {
        TOldLayoutState::Entry& e = state.Entries[size_t(index)];
        TPerson* p = e.Person;
        TPerson* father = PersonAt(state, e.Father);
        TPerson* mother = PersonAt(state, e.Mother);
        e.Father = e.Mother = -1;
        if (father || mother) {
            TMyData* family = linker.SetParents(father, mother, p);
            // Nothing adds a MARR line or changes these two meanwhile.
            if (family && linker.IsFirstLinkOf(family) && !family->HasPathThroughLinks(u"MARR")) {
                // Done at a family's first link only, so a family without a MARR line is marked
                // once and not again for each further child. Partners are converted before this
                // loop so that their marriages can show here.
                family->SetValueByPath(u"_STAT", QStringLiteral("NOT MARRIED"));
                family->SetValueByPath(u"_MARR", QStringLiteral("N"));
            }
        }
        const QString given = p->GetGivenNames();
        const QString call = GetMarkedCallName(given);
        if (!call.isEmpty()) {
            // The call name is taken from the marked text, so the marks may be removed only
            // afterwards.
            p->SetValueByPath(QStringLiteral("NAME._RUFNAME"), call);
            p->SetGivenNames(RemoveCallNameMarks(given));
        }
    }
    if (const TRecordList* families = AllData->GetRecordList(QStringLiteral("FAM"))) {
        for (int i = 0; i < families->Count(); ++i) {
            TMyData* family = families->RecordAt(i);
            if (!family)
                continue;
            // The husband's list decides; the wife's is used only when there is no husband. The
            // parent loop has to be finished, as it links the children being ordered.
            TPerson* parent = GetHusband(family);
            if (!parent)
                parent = GetWife(family);
            if (parent && !parent->OldPersonList.isEmpty())
                OrderChildren(family, parent->OldPersonList);
        }
    }
    for (qint64 index : state.ReadOrder)
        state.Entries[size_t(index)].Person->RebuildChildList();
}

}  // namespace wzk
