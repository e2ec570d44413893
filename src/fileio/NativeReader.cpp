#include "fileio/NativeReader.h"

#include "settings/AppServices.h"
#include "base/ByteFile.h"
#include "dates/DateFormat.h"
#include "base/Encoding.h"
#include "base/FileNames.h"
#include "base/Numbers.h"
#include "base/SharedTexts.h"
#include "platform/LargePages.h"
#include "platform/Paths.h"
#include "core/RecordHelpers.h"
#include "settings/TextLines.h"
#include "core/CoreMessages.h"
#include "core/LinkCheck.h"
#include "core/ListedPersons.h"
#include "fileio/NativeExport.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/Places.h"
#include "core/RecordWalks.h"
#include "fileio/GedcomReader.h"
#include "importers/ImportReport.h"
#include "core/MediaFiles.h"
#include "fileio/NativeFormat.h"
#include "fileio/NativeOldLayout.h"
#include "fileio/NativeOrigins.h"
#include "fileio/NativeSections.h"
#include "core/RecordRepairs.h"
#include "importers/Normalizers.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QFile>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <future>
#include <optional>

namespace wzk {

QString NativeWritingProgram;
TNativeReaderHooks NativeReaderHooks;

namespace {

// From this size on a read makes node pages ready ahead of need.
constexpr qint64 kNodeBlocksFrom = qint64(1) << 20;

// The copyright sentence that older versions wrote into every file; it is
// dropped when read.
const QString kObsoleteCopyright = QStringLiteral("Erstellt mit Wurzelkorb - (c) by the author of Wurzelkorb");

// While a file is read into a store of its own, that store is the open data.
class StoreSwap {
public:
    explicit StoreSwap(TAllData* store) : m_saved(AllData) { AllData = store; }
    ~StoreSwap() { AllData = m_saved; }
    StoreSwap(const StoreSwap&) = delete;
    StoreSwap& operator=(const StoreSwap&) = delete;

private:
    TAllData* m_saved = nullptr;
};

int RecogniseForeignFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kNativeOpenError;
    const QByteArray head = file.read(19);
    if (head.startsWith("WZK"))
        return kNativeWinAhnen;
    if (head.startsWith(QByteArray("\x01\x00\x00\x00", 4)))
        return kNativeFamilienChronik;
    if (head.size() >= 19 && head.mid(4, 15) == "Standard Jet DB")
        return kNativeJetDatabase;
    return kNativeNotNative;
}

// Appends an origin text: " + " between two non-empty texts; a text that
// grows to 201 characters keeps "... " and its last 194.
void AppendOrigin(QString& list, const QString& text)
{
    QString joined = (list.isEmpty() || text.isEmpty()) ? list + text : list + QStringLiteral(" + ") + text;
    if (joined.size() >= 201)
        joined = QStringLiteral("... ") + joined.right(194);
    list = joined;
}

// The items of a record never stand in the header: a section code changed
// to the header's would lose the record.
bool IsHeaderItem(quint8 tag, QByteArrayView data)
{
    using namespace native;
    return IsItemTag(tag) && !(tag >= kLevel && tag <= kWatchList && tag != kContinuation) && !HoldsSectionStart(data);
}

// A header item the writer writes once, met a second time in one header:
// a damaged tag byte made another item of it (the later one would win).
// Texts that are joined (submitter, note) and the pieces of long byte texts
// may come in several items.
bool IsRepeatedHeaderItem(quint8 tag, std::bitset<256>& seen)
{
    using namespace native;
    switch (tag) {
    case kCopyright:
    case kPersonCount:
    case kChecksum:
    case kStartMode:
    case kStartPerson:
    case kDateSeparator:
    case kCodePage:
    case kWriteProtect:
    case kColourPerson:
    case kPhone:
    case kEmail:
    case kSurnameMode:
        if (seen.test(tag))
            return true;
        seen.set(tag);
        return false;
    default:
        return false;
    }
}

void ReadHeaderItem(TNativeRead& r, quint8 tag, const QByteArray& data, quint8& lastTag)
{
    using namespace native;
    if (tag != kContinuation)
        lastTag = tag;
    switch (tag) {
    case kCopyright: r.Copyright = DecodeNativePlainText(data); break;
    case kSubmitter: r.Submitter = JoinNonEmpty(r.Submitter, DecodeNativePlainText(data), QStringLiteral("\n")); break;
    case kHeaderNote: r.Note = JoinNonEmpty(r.Note, DecodeNativePlainText(data), QStringLiteral("\n")); break;
    case kPhone: r.Phone = DecodeNativePlainText(data); break;
    case kEmail: r.Email = DecodeNativePlainText(data); break;
    case kContinuation:
        break;
    case kProgram: r.WritingProgram = DecodeNativeAnsiText(data); break;
    case kPersonCount: {
        // Only a number: persons are made as their sections come.
        r.PersonCount = NativeNumber(data);
        r.AnnouncedPersons = r.PersonCount;
        if (r.PersonCount != 0)
            r.LargeFile = r.PersonCount > 65535;
        break;
    }
    case kStartMode: r.StartMode = NativeWord(data); break;
    case kStartPerson: r.StartIndex = NativeNumber(data); break;
    case kColourPerson: r.SecondIndex = NativeNumber(data); break;
    case kDateSeparator: r.DateSeparator = QChar(NativeByte(data)); break;
    case kDateFormat: r.DateFormat = DecodeNativeText(data, r.FileCodePage); break;
    case kCodePage: r.FileCodePage = NativeWord(data); break;
    case kWriteProtect: r.WriteProtected = NativeByte(data) != 0; break;
    case kOriginIds:
    case kOriginNames:
    case kOriginVersions: {
        const QString text = FromAnsiBytes(ToAnsiBytes(DecodeNativeText(data, r.FileCodePage)));
        AppendOrigin(tag == kOriginIds ? r.OriginIds : tag == kOriginNames ? r.OriginNames : r.OriginVersions, text);
        break;
    }
    case kSurnameMode: r.SurnameMode = NativeByte(data); break;
    default: break;
    }
    if (tag == kContinuation) {
        const QString part = DecodeNativePlainText(data);
        if (lastTag == kSubmitter)
            r.Submitter += part;
        else if (lastTag == kHeaderNote)
            r.Note += part;
    }
}

// A header text goes to the first line of its tag in the header record
// read from the file: into the empty line that keeps its place there, not
// at all when that line holds the text itself (the writer kept it whole).
// A file without such a line (written before the header record travelled
// along) gets the text as the first line of the tag, wherever that stands.
void PlaceHeaderText(quint8 item, QStringView tag, const QString& text, void (TAllData::*set)(const QString&))
{
    TMyData* head = AllData->GetRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"));
    TMyData* line = head ? head->FindChild(tag) : nullptr;
    if (!line) {
        if (!text.isEmpty() && !(item == native::kCopyright && text == kObsoleteCopyright))
            (AllData->*set)(text);
        return;
    }
    if (NativeHeaderItemAsRead(item, line->GetValue()) == text)
        return;
    if (line->GetValue().isEmpty() && line->ChildCount() == 0) {
        line->SetValueRaw(text);
        return;
    }
    // An older file: its first line of the tag went in the item only.
    const int at = head->IndexOfChild(line);
    head->NewChild(tag)->SetValueRaw(text);
    const int last = head->ChildCount() - 1;
    const QString entry = head->ChildTag(last);
    head->AdoptChild(entry, head->ReleaseChildAt(last), at);
}

// The header items after the records were read; false when they tell of
// damage.  The submitter record came whole in its own section: its lines
// are the data (the items are copies, decoded in the reading system's code
// page, not the file's) and the items only stand in where it did not come.
// A header record that names a submitter the file lacks, while the items
// carry one, lost it to a damaged byte (the writer's items come from that
// record).
bool ApplyHeaderTexts(const TNativeRead& r)
{
    PlaceHeaderText(native::kCopyright, u"COPR", r.Copyright, &TAllData::SetCopyright);
    PlaceHeaderText(native::kHeaderNote, u"NOTE", TrimTrailingLineBreaks(r.Note), &TAllData::SetHeaderNote);
    const QString submitter = TrimTrailingLineBreaks(r.Submitter);
    const TMyData* head = AllData->GetRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"));
    const QString named = head ? head->GetValueByPath(u"SUBM") : QString();
    if (!named.isEmpty() && !AllData->GetRecord(QStringLiteral("SUBM"), named) &&
        !(submitter.isEmpty() && r.Email.isEmpty() && r.Phone.isEmpty()))
        return false;
    if (AllData->GetSubmitterRecord(false))
        return true;
    AllData->SetSubmitter(submitter);
    AllData->SetSubmitterEmail(r.Email);
    AllData->SetSubmitterPhone(r.Phone);
    return true;
}

// Moves every person and record of one store into another.  With a padding,
// ids and links get the prefix of added data on the way.
// A record without id joins the store as a new record of its type (the
// store keeps such records side by side; none replaces another).  The
// given root is emptied into it and freed.
TMyData* AddRecordWithoutId(TAllData& to, const QString& type, TMyData* root)
{
    std::unique_ptr<TMyData> owned(root);
    TMyData* record = to.NewRecord(type, QString());
    if (!record)
        return nullptr;
    record->SetValueRaw(root->GetValue());
    while (root->ChildCount() > 0) {
        const QString entry = root->ChildTag(0);
        record->AdoptChild(entry, root->ReleaseChildAt(0));
    }
    return record;
}

void TransferStore(TAllData& from, TAllData& to, int padding)
{
    struct Item {
        QString Id;
        TPerson* Person = nullptr;
        TMyData* Record = nullptr;
    };
    const auto savedFamilyHook = CoreHooks.FamilyLeaving;
    CoreHooks.FamilyLeaving = nullptr;  // the members go along
    std::vector<TMyData*> roots;
    // The natural order costs no collation, neither to walk nor to remove.
    from.SortRecordListsNaturally();
    for (int t = 0; t < from.RecordTypeCount(); ++t) {
        const QString type = from.RecordTypeAt(t);
        TRecordList* list = from.RecordListAt(t);
        std::vector<Item> items;
        items.reserve(size_t(list->Count()));
        for (int i = 0; i < list->Count(); ++i) {
            TPerson* p = list->PersonAt(i);
            items.push_back({list->IdAt(i), p, p ? nullptr : list->RecordAt(i)});
        }
        for (size_t i = items.size(); i-- > 0;) {
            if (items[i].Person)
                from.RemovePerson(items[i].Person);
            else if (items[i].Record)
                from.UnregisterRecord(items[i].Record);
        }
        std::vector<TMyData*> withoutId;  // in file order
        for (Item& item : items) {
            const QString id = padding > 0 ? PrefixXref(item.Id, padding) : item.Id;
            if (item.Person) {
                QString newId = id;
                if (newId != item.Person->XrefId)
                    item.Person->SetXrefId(newId);
                if (!to.AddPerson(newId, item.Person)) {
                    newId = to.NewFreeRecordId(QStringLiteral("INDI"));
                    item.Person->SetXrefId(newId);
                    to.AddPerson(newId, item.Person);
                }
                roots.push_back(item.Person->Data);
            } else if (item.Record) {
                if (item.Id.isEmpty()) {
                    withoutId.push_back(item.Record);
                    continue;
                }
                if (padding > 0 && !item.Record->GetXrefId().isEmpty())
                    item.Record->SetXrefId(id);
                to.AddRecord(type, id, item.Record);
                roots.push_back(item.Record);
            }
        }
        // Among equal ids the newest comes first in a walk: entered from the
        // last, they keep the file's order for the next save.
        for (auto it = withoutId.rbegin(); it != withoutId.rend(); ++it)
            if (TMyData* record = AddRecordWithoutId(to, type, *it))
                roots.push_back(record);
    }
    CoreHooks.FamilyLeaving = savedFamilyHook;
    if (padding <= 0)
        return;
    std::vector<TMyData*> stack;
    for (TMyData* root : roots) {
        stack.push_back(root);
        while (!stack.empty()) {
            TMyData* n = stack.back();
            stack.pop_back();
            if (coretext::IsXref(n->GetValue()))
                n->SetValueRaw(PrefixXref(n->GetValue(), padding));
            for (int i = 0; i < n->ChildCount(); ++i)
                if (TMyData* c = n->GetChild(i))
                    stack.push_back(c);
        }
    }
}

// Enters the family unless one is held under its id (looked up trimmed, as
// GetRecord does); false, nothing entered, when one is.
bool AddFamilyUnique(const QString& id, TMyData* family)
{
    // The usual id, without spaces or controls at its ends, costs one lookup.
    if (id.front().unicode() >= 33 && id.back().unicode() >= 33)
        return AllData->AddRecordUnique(QStringLiteral("FAM"), id, family);
    if (AllData->GetRecord(QStringLiteral("FAM"), id))
        return false;
    AllData->AddRecord(QStringLiteral("FAM"), id, family);
    return true;
}

// Enters a record read from the file into the store: a header only when
// opening, a record without id beside the others, a second family under
// an id under a provisional one.
void AddReadRecord(TMyData* root, TNativeNodeReader& nodes)
{
    const QString id = root->GetXrefId();
    if (root->GetTag().isEmpty())
        delete root;
    else if (root->GetTag() == u"HEAD" && nodes.Merging)
        delete root;  // added data keeps the open header
    else if (root->GetTag() == u"HEAD")
        AllData->AddRecord(QStringLiteral("HEAD"), QStringLiteral("HEAD"), root);
    else if (id.isEmpty())
        AddRecordWithoutId(*AllData, root->GetTag(), root);
    else if (root->GetTag() != u"FAM")
        AllData->AddRecord(root->GetTag(), id, root);
    else if (!AddFamilyUnique(id, root)) {
        // Not in place of the family read first.
        const QString provisional = nodes.ProvisionalId(id);
        nodes.RepeatedFamilies.push_back({root, id});
        root->SetXrefId(provisional);
        AllData->AddRecord(QStringLiteral("FAM"), provisional, root);
    }
}

// The persons and families read under an id held before get free ids, and
// the links naming the id both had are settled (LinkCheck.h), as the GEDCOM
// import does.
void RenumberRepeatedRecords(TNativeNodeReader& nodes)
{
    // The new ids of each type in one go, the list entries moved in one walk.
    const QStringList familyIds =
        AllData->NewFreeRecordIds(QStringLiteral("FAM"), qsizetype(nodes.RepeatedFamilies.size()));
    TIdChanges familyChanges;
    qsizetype next = 0;
    for (const auto& [family, id] : nodes.RepeatedFamilies) {
        familyChanges.Add(family->GetXrefId(), familyIds[next]);
        family->SetXrefId(familyIds[next++]);
    }
    AllData->RenameRecordEntries(QStringLiteral("FAM"), familyChanges);
    const QStringList personIds =
        AllData->NewFreeRecordIds(QStringLiteral("INDI"), qsizetype(nodes.RepeatedPersons.size()));
    TIdChanges personChanges;
    next = 0;
    for (const auto& [person, id] : nodes.RepeatedPersons) {
        personChanges.Add(person->XrefId, personIds[next]);
        person->SetXrefId(personIds[next++]);
    }
    AllData->RenameRecordEntries(QStringLiteral("INDI"), personChanges);
    for (const auto& [family, id] : nodes.RepeatedFamilies)
        SettleRenumberedFamilyLinks(family, id);
    for (const auto& [person, id] : nodes.RepeatedPersons)
        SettleRenumberedPersonLinks(person, id);
}

void ShowReadFailure(int result, const QString& path)
{
    const QString key = NativeReadMessageKey(result);
    if (result == kNativeDeclinedNewer)
        return;
    if (key.isEmpty()) {
        ShowMessageBox(TranslateKeyInt(QStringLiteral("UnknownError"), result), MB_OK | MB_ICONWARNING,
                       QStringLiteral("UnknownError"));
        return;
    }
    ShowMessageBox(TranslateKey(key), MB_OK | MB_ICONWARNING, key);
    if (result == kNativeCorrupt) {
        const int answer = ShowMessageBox(TranslateKey(QStringLiteral("OpenBackupFileInstead")),
                                          MB_YESNO | MB_ICONQUESTION, QStringLiteral("OpenBackupFileInstead"));
        if (answer == IDYES && NativeReaderHooks.OpenBackupFileIn)
            NativeReaderHooks.OpenBackupFileIn(ExtractFolderAny(path));
    }
}

}  // namespace

TNativeRead::TNativeRead() = default;
TNativeRead::~TNativeRead() = default;

QString NativeReadMessageKey(int result)
{
    switch (result) {
    case kNativeOpenError: return QStringLiteral("WzkFileOpenError");
    case kNativeNotNative: return QStringLiteral("NoWurzelkorbFile");
    case kNativeCorrupt: return QStringLiteral("CorruptWzkFile");
    case kNativeWinAhnen: return QStringLiteral("NoWurzelkorbFileWinAhnen");
    case kNativeFamilienChronik: return QStringLiteral("NoWurzelkorbFileFamilienChronik");
    case kNativeJetDatabase: return QStringLiteral("NoWurzelkorbFileAhnenCo");
    default: return {};
    }
}

QString TrimTrailingLineBreaks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && (text.at(n - 1) == QLatin1Char('\r') || text.at(n - 1) == QLatin1Char('\n')))
        --n;
    return text.left(n);
}

QString NativeHeaderItemAsRead(quint8 tag, const QString& text)
{
    const QList<QByteArray> parts = SplitNativeText(text);
    if (parts.isEmpty())
        return {};
    if (tag != native::kSubmitter && tag != native::kHeaderNote)
        return DecodeNativePlainText(parts.front());
    // As ReadHeaderItem joins the item and its continuation parts.
    QString read = JoinNonEmpty(QString(), DecodeNativePlainText(parts.front()), QStringLiteral("\n"));
    for (qsizetype i = 1; i < parts.size(); ++i)
        read += DecodeNativePlainText(parts[i]);
    return TrimTrailingLineBreaks(read);
}

// ---------------------------------------------------------------- one record tree

namespace {

// The folder and the name of a media file as one value.  A folder that ends
// in a separator, as the writer takes it from a path, goes in front of the
// name as it stands, so that the path reads back as it was written.
QString JoinMediaFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    const QChar last = folder.back();
    const bool separated = last == u'/' || last == u'\\' || last == u':';
    if (separated && !name.startsWith(u'/') && !name.startsWith(u'\\'))
        return folder + name;
    return JoinPath(folder, name);
}

}  // namespace

void TNativeNodeReader::ForgetTexts()
{
    Shared.clear();
    RecentValues.clear();
    for (RecentTag& slot : RecentTags)
        slot = RecentTag();
}

const TInternedTag& TNativeNodeReader::Tag(QByteArrayView bytes)
{
    constexpr qsizetype kShortText = 40;
    constexpr qsizetype kMaxShared = 1 << 20;
    const qsizetype n = bytes.size();
    if (n > kShortText)
        return SharedTag(DecodeNativeText(bytes, CodePage));
    const char* p = bytes.data();
    // Every byte counts: tags differ in any letter, and end in the same zero.
    quint64 head = 0, tail = 0;
    std::memcpy(&head, p, size_t(std::min<qsizetype>(n, 8)));
    if (n > 8)
        std::memcpy(&tail, p + n - 8, 8);
    const quint64 mixed = FoldHighBits((head ^ (tail * 31) ^ quint64(n)) * 0x9E3779B97F4A7C15ULL);
    // Two slots a tag may take: two tags of a file rarely need the same pair.
    const std::size_t at = std::size_t(mixed) & (kTagSlots - 2);
    // Up to 16 bytes the two words hold them all.
    auto holds = [&](const RecentTag& slot) {
        return slot.Filled && slot.Head == head && slot.Tail == tail && slot.Bytes.size() == n &&
               (n <= 16 || std::memcmp(slot.Bytes.constData(), p, size_t(n)) == 0);
    };
    if (holds(RecentTags[at]))
        return *RecentTags[at].Tag;
    if (holds(RecentTags[at + 1]))
        return *RecentTags[at + 1].Tag;
    // The slot filled longer ago gives way.
    const bool second = RecentTags[at].Filled && (!RecentTags[at + 1].Filled || RecentTags[at].Newer);
    RecentTag& slot = RecentTags[at + (second ? 1 : 0)];
    RecentTags[at].Newer = &slot == &RecentTags[at];
    auto it = Shared.constFind(QByteArray::fromRawData(p, n));
    if (it == Shared.constEnd()) {
        const TInternedTag& tag = SharedTag(DecodeNativeText(bytes, CodePage));
        if (Shared.size() >= kMaxShared)
            return tag;
        // A copy of its own: the item buffer is reused and may be far larger.
        it = Shared.insert(QByteArray(bytes.constData(), n), &tag);
    }
    slot.Filled = true;
    slot.Head = head;
    slot.Tail = tail;
    slot.Bytes = it.key();
    slot.Tag = it.value();
    return *slot.Tag;
}

namespace {

// The slot of a value in a reader's own table, from the value's hash in the
// shared store: bits apart from those the store picks its part and slot by.
std::size_t ValueSlot(size_t hash, std::size_t mask) { return (hash >> 24) & mask; }

}  // namespace

const QString* TNativeNodeReader::Value(QByteArrayView bytes, const QString& tag, QString* own)
{
    constexpr qsizetype kSharedValue = 48;
    static_assert(kShortValue <= kHeldBytes);
    qsizetype n = bytes.size();
    const char* p = bytes.data();
    if (n > 0 && p[n - 1] == '\0')
        --n;
    if (n <= 0 || n > kSharedValue) {
        *own = DecodeNativeText(bytes, CodePage);
        return nullptr;
    }
    if (RecentValues.empty())
        RecentValues.resize(ValueSlotCount);
    const std::size_t mask = RecentValues.size() - 1;
    if (n <= kShortValue && !HasHighByte(p, n)) {
        // 7-bit bytes read as Latin-1 whatever the code page; looked up
        // without making a string first.
        char16_t units[kShortValue];
        for (qsizetype i = 0; i < n; ++i)
            units[i] = char16_t(quint8(p[i]));
        const QStringView view(units, n);
        // Family pointers and times: a string of their own each would cost
        // the end of the program a free of a block another thread made, for
        // every person.  A family pointer repeats far apart; a day has few
        // times, which a slot below keeps at hand.
        const bool farApart = IsRepeatingFarApart(tag, view);
        if (!farApart && !IsRepeatingValue(tag, view)) {
            *own = view.toString();
            return nullptr;
        }
        // One hash for the slot here and the shared store.
        const size_t hash = SharedValueHashOfBytes(p, n);
        if (farApart && !IsText(tag, u"TIME"))
            return SharedValueHashed(view, hash);
        // The shared copy met a moment ago is taken again without asking
        // the store the threads share (and waiting for its lock: sexes,
        // names and occupations come in nearly every record).
        RecentValue& slot = RecentValues[ValueSlot(hash, mask)];
        if (slot.Size != n || std::memcmp(slot.Bytes, p, size_t(n)) != 0) {
            slot.Text = SharedValueHashed(view, hash);
            slot.Tag = nullptr;
            slot.Size = qint32(n);
            std::memcpy(slot.Bytes, p, size_t(n));
        }
        return slot.Text;
    }
    // Other bytes: a value met a moment ago under the same tag is known
    // without decoding it again.
    RecentValue* slot = nullptr;
    if (n <= kShortValue) {
        slot = &RecentValues[ValueSlot(SharedValueHashOfBytes(p, n), mask)];
        if (slot->Tag == &tag && slot->Size == n && std::memcmp(slot->Bytes, p, size_t(n)) == 0)
            return slot->Text;
    }
    *own = DecodeNativeText(bytes, CodePage);
    if (!IsRepeatingValue(tag, *own) && !IsRepeatingFarApart(tag, *own))
        return nullptr;
    const QString* shared = SharedValue(*own, own);
    if (slot) {
        slot->Text = shared;
        slot->Tag = &tag;
        slot->Size = qint32(n);
        std::memcpy(slot->Bytes, p, size_t(n));
    }
    return shared;
}

void TNativeNodeReader::PrefetchValues(TNativeInput& in) const
{
    using namespace native;
    if (RecentValues.empty())
        return;
    const char* p = nullptr;
    const qint64 n = in.Buffered(p);
    // Ids and continuations are never kept in a slot; family pointers are
    // looked for in the shared store straight away, and most dates are found
    // there too (a file has many).
    enum class Ahead { Slot, None, Store, SlotAndStore };
    auto aheadOf = [](const char* tag, qint64 size) {
        const qint64 m = size > 0 && tag[size - 1] == '\0' ? size - 1 : size;
        if (m == 3)
            return std::memcmp(tag, "RIN", 3) == 0 ? Ahead::None : Ahead::Slot;
        if (m != 4)
            return Ahead::Slot;
        if (std::memcmp(tag, "DATE", 4) == 0)
            return Ahead::SlotAndStore;
        if (std::memcmp(tag, "FAMS", 4) == 0 || std::memcmp(tag, "FAMC", 4) == 0)
            return Ahead::Store;
        for (const char* other : {"_UID", "CONT", "CONC"})
            if (std::memcmp(tag, other, 4) == 0)
                return Ahead::None;
        return Ahead::Slot;
    };
    Ahead ahead = Ahead::Slot;
    quint8 field = 0;  // a field item names the tag of the value item after it
    for (qint64 i = 0; i + 3 <= n;) {
        const quint8 tag = quint8(p[i]);
        if (tag == kSectionEnd)
            break;
        const qint64 length = quint8(p[i + 1]) | (qint64(quint8(p[i + 2])) << 8);
        const char* data = p + i + 3;
        if (i + 3 + length > n)
            break;
        if (tag == kTag) {
            ahead = aheadOf(data, length);
        } else if ((tag == kValue || (field != 0 && tag == field)) && ahead != Ahead::None) {
            qsizetype m = qsizetype(length);
            if (m > 0 && data[m - 1] == '\0')
                --m;
            if (m > 0 && m <= kShortValue) {
                // The hash Value takes for 7-bit bytes, for both places.
                const size_t hash = SharedValueHashOfBytes(data, m);
                if (ahead != Ahead::Store)
                    __builtin_prefetch(&RecentValues[ValueSlot(hash, RecentValues.size() - 1)]);
                if (ahead != Ahead::Slot && !HasHighByte(data, m))
                    PrefetchSharedValue(hash);
            }
        }
        field = tag == kField && length > 0 ? quint8(data[0]) : 0;
        i += 3 + length;
    }
}

void ReadNativeNode(TMyData* root, TNativeInput& in, TNativeNodeReader& reader)
{
    using namespace native;
    TMyData* current = root;
    TMyData* autoRin = nullptr;  // the RIN a person gets from its id; the file's own RIN takes its place
    // What a new person was given before its lines are read (an id, a
    // creation date) gives way to the file's line; the file is the data, so
    // a person whose lines hold none keeps none.
    TMyData* presetUid = root->FindChild(u"_UID");
    TMyData* presetCrea = root->FindChild(u"_CREA");
    int level = root->Level;
    bool rootRead = false;  // the record's own line was read
    quint8 tag = 0;
    QByteArrayView data;
    QByteArray& spare = reader.ItemBytes;
    // The RIN a person gets from its id is given its value only when the
    // record is read and the file's own RIN line brought none: nearly every
    // person has that line, and the value made from the id would be thrown
    // away at once.
    struct RinFromId {
        TMyData* Node = nullptr;
        QString Id;
        void Give()
        {
            if (Node)
                Node->SetValueRaw(QStringLiteral("ZQ:") + StripXrefAts(Id));
            Node = nullptr;
        }
        ~RinFromId()
        {
            try {
                Give();
            } catch (...) {
                // Out of memory: the read fails anyway.
            }
        }
    } rinFromId;
    auto text = [&](QByteArrayView bytes) { return DecodeNativeText(bytes, reader.CodePage); };
    auto prefixed = [&](const QString& value) {
        return reader.Merging ? PrefixXref(value, reader.Padding) : value;
    };
    // A repeating value is pointed at in the shared value store.
    auto setValue = [&](QByteArrayView bytes) {
        if (current == rinFromId.Node)
            rinFromId.Node = nullptr;  // the file's value takes its place
        QString own;
        const QString* shared = reader.Value(bytes, current->GetTag(), &own);
        if (shared && !(reader.Merging && coretext::IsXref(*shared)))
            current->SetSharedValue(shared);
        else
            current->SetValueRaw(prefixed(shared ? *shared : own));
    };
    // A continuation part continues the text item right before it: the
    // node's tag, its id, its value, a part of a media file's value, or a
    // summary for older readers that is not read.
    enum class Continues { Nothing, Tag, Xref, Value, MediaName, MediaFolder };
    Continues continues = Continues::Nothing;
    QString idRead;  // the record's id as read, before its blanks are trimmed
    // A media file's own form: the item after 196 names the file, the one
    // after that its folder, each perhaps continued; the value is made when
    // both are read.
    struct MediaForm {
        int Stage = 0;  // 0 none; 1 the name's item comes next; 2 the folder's; 3 both read
        quint8 NameTag = 0, FolderTag = 0;
        bool HasName = false, HasFolder = false;
        QString Name, Folder;
    } media;
    auto finishMedia = [&] {
        if (media.Stage == 3 && (media.HasName || media.HasFolder)) {
            // A name item of another tag leaves the value the node has.
            const QString name = media.HasName ? media.Name : current->GetValue();
            const QString value = !media.HasFolder            ? name
                                  : media.NameTag == kMediaFile ? JoinMediaFolder(media.Folder, name)
                                                              : media.Folder + name;
            current->SetValueRaw(prefixed(value));
        }
        media = MediaForm();
    };
    // A node's items stand in the order the writer puts them: its level, its
    // tag, its id, one value form.  Any other order, an item tag no file
    // holds, or data that does not fit its item's type is a damaged byte
    // (most often a length, which shifts every item after it or swallows
    // them into a text): read on, the record's lines or the records after
    // it would be lost without a word.
    auto damaged = [&] { reader.Damaged = true; };
    quint8 previous = 0;  // the item before (continuation parts aside), 0 at the start
    while (in.ReadItem(tag, data, spare)) {
        if (!IsItemTag(tag) || HoldsSectionStart(data) || !IsWellFormedItem(tag, data, false))
            return damaged();
        if (tag == kContinuation) {
            switch (continues) {
            case Continues::Nothing:
                if (previous == 0 || previous == kLevel)
                    return damaged();  // continues no text
                break;
            case Continues::Tag: current->SetTag(current->GetTag() + text(data)); break;
            case Continues::Xref:
                idRead += text(data);
                current->SetXrefId(coretext::TrimControl(idRead));
                if (rinFromId.Node)
                    rinFromId.Id = current->GetXrefId();
                break;
            case Continues::Value: current->AppendValueRaw(prefixed(text(data))); break;
            case Continues::MediaName: media.Name += text(data); break;
            case Continues::MediaFolder: media.Folder += text(data); break;
            }
            continue;
        }
        if (media.Stage == 1 || media.Stage == 2) {
            // The file's name, then its folder: the items after 196 whatever
            // their tags, each taken when its tag is the one 196 named.
            const bool name = media.Stage == 1;
            const bool match = tag == (name ? media.NameTag : media.FolderTag);
            if (match)
                (name ? media.Name : media.Folder) = text(data);
            (name ? media.HasName : media.HasFolder) = match;
            continues = !match ? Continues::Nothing : name ? Continues::MediaName : Continues::MediaFolder;
            ++media.Stage;
            previous = tag;
            continue;
        }
        if (media.Stage != 0)
            finishMedia();
        const quint8 before = previous;
        previous = tag;
        continues = Continues::Nothing;
        const bool afterTag = before == kTag || before == kXref;
        if ((before == 0 && tag != kLevel) || ((before == kLevel) != (tag == kTag)))
            return damaged();
        switch (tag) {
        case kLevel:
            level = NativeByte(data);
            while (level < current->Level && current->GetParent())
                current = current->GetParent();
            break;
        case kTag: {
            continues = Continues::Tag;
            const TInternedTag& interned = reader.Tag(data);
            const QString& name = interned.Text;
            if (presetUid && level == root->Level + 1 && name.compare(QLatin1String("_UID"), Qt::CaseInsensitive) == 0) {
                delete presetUid;
                presetUid = nullptr;
            }
            TMyData* parent;
            if ((level <= root->Level && rootRead) || level > native::kMaxLevel + 1) {
                // A level that falls back to the record's own inside the
                // record is a damaged byte: taken as it stands it would
                // rename the record and lose it on the next save.  One
                // deeper than a GEDCOM line holds (and a media file's
                // alternative folder below it) would be lost there.
                reader.Damaged = true;
                return;
            }
            if (level <= current->Level) {
                parent = current->GetParent();
                if (!parent || current == root) {
                    root->SetTag(name);
                    rootRead = true;
                    current = root;
                    break;
                }
            } else {
                parent = current;
            }
            if (presetCrea && parent == root && name == u"_CREA") {
                delete presetCrea;
                presetCrea = nullptr;
            }
            if (name == u"RIN") {
                TMyData* rin = parent->FindChild(u"RIN");
                if (rin && (parent == current || rin == autoRin)) {
                    if (rin == autoRin) {
                        // The file's RIN takes the place where it stands.
                        autoRin = nullptr;
                        const int at = parent->IndexOfChild(rin);
                        if (at >= 0 && at + 1 < parent->ChildCount()) {
                            const QString entry = parent->ChildTag(at);
                            parent->AdoptChild(entry, parent->ReleaseChildAt(at));
                        }
                    }
                    current = rin;
                    break;
                }
            }
            current = parent->NewChild(interned);
            break;
        }
        case kXref: {
            if (current != root)
                return damaged();
            continues = Continues::Xref;
            idRead = text(data);
            const QString id = coretext::TrimControl(idRead);
            current->SetXrefId(id);
            if (current->GetTag() == u"INDI" && !current->HasChild(u"RIN")) {
                rinFromId.Give();
                autoRin = current->NewChild(u"RIN");
                rinFromId.Node = autoRin;
                rinFromId.Id = id;
            }
            break;
        }
        case kValue:
            if (!afterTag)
                return damaged();
            setValue(data);
            continues = Continues::Value;
            break;
        case kField: {
            if (!afterTag)
                return damaged();
            const quint8 field = NativeByte(data);
            // The field's item follows, under the field's number: another
            // item, or the section's end, is a damaged byte.
            if (!in.ReadItem(tag, data, spare) || tag != field || !IsItemTag(tag) || HoldsSectionStart(data) ||
                !IsWellFormedItem(tag, data, false))
                return damaged();
            previous = tag;
            setValue(data);
            continues = Continues::Value;
            break;
        }
        case kMediaValue:
            if (!afterTag)
                return damaged();
            if (current == rinFromId.Node)
                rinFromId.Give();  // the value is read below
            media.Stage = 1;
            media.FolderTag = quint8(data.at(0));
            media.NameTag = quint8(data.at(1));
            break;
        case kWatchList:
            if (NativeByte(data) != 0 && root->GetOwner() && reader.Watched)
                reader.Watched->append(root->GetOwner());
            break;
        default:
            break;
        }
    }
    // A media file's form that the section ends in is cut short.
    if (media.Stage == 1 || media.Stage == 2)
        return damaged();
    if (media.Stage != 0)
        finishMedia();
    delete presetUid;
    delete presetCrea;
    // A person's section holds a person, a record's section any record but
    // a person: a changed section code would turn the one into the other.
    const QString& type = root->GetTag();
    if (root->GetOwner() ? type != u"INDI" : (type.isEmpty() || type == u"INDI"))
        return damaged();
    // The record is whole: its lists keep no room grown ahead.
    root->FitChildLists();
}

// ---------------------------------------------------------------- the file


int ReadNativeFile(const QString& path, TNativeRead& r)
{
    using namespace native;
    r.FileCodePage = AnsiCodePage();
    r.PersonCount = r.AnnouncedPersons = 0;
    r.StartMode = 0;
    r.StartIndex = r.SecondIndex = -1;
    r.SurnameMode = 0;
    r.SawEnd = false;
    if (r.DateSeparator.isNull())
        r.DateSeparator = DateSeparator();
    if (r.DateFormat.isEmpty())
        r.DateFormat = ShortDateFormat();

    ByteFile file;
    if (!file.Open(path))
        return kNativeOpenError;
    TNativeInput in(file);
    Ui().ProgressSetTotal(in.Size());
    const int b0 = in.ReadByte();
    const int b1 = in.ReadByte();
    if (b0 != kMagic[0] || b1 != kMagic[1]) {
        file.Close();
        return RecogniseForeignFile(path);
    }
    quint16 version = 0;
    if (!in.ReadWord(version))
        return kNativeCorrupt;
    r.Version = version;
    if (version > kFormatVersion) {
        const int answer = ShowMessageBox(TranslateKey(QStringLiteral("MadeWithNewerProgramVersion")),
                                          MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2,
                                          QStringLiteral("MadeWithNewerProgramVersion"));
        if (answer != IDYES)
            return kNativeDeclinedNewer;
    }
    const bool oldLayout = version < kFirstTreeLayoutVersion;
    if (oldLayout)
        r.Old = std::make_unique<TOldLayoutState>();
    TNativeNodeReader nodes;
    nodes.SizeValueSlotsFor(in.Size());
    nodes.Merging = r.Merging && !oldLayout;
    nodes.Padding = nodes.Merging ? r.IdPadding : 0;
    nodes.Watched = &r.Watched;

    quint8 tag = 0;
    QByteArray data;
    quint8 lastHeaderTag = 0;
    std::future<std::optional<quint32>> checksum;
    // Person and record sections of the current layout are decoded on
    // worker threads while the loop passes over them, and registered in file
    // order after it.  Adding a file reads one section after the other: its
    // ids get a prefix and its media are looked up as they come.
    // Fresh pages for the nodes are made ready ahead of need, also for the
    // workers; a small file would only pay for making them.
    std::optional<TNodeBlockHelper> nodeBlocks;
    if (in.Size() >= kNodeBlocksFrom)
        nodeBlocks.emplace();
    const bool parallel = !oldLayout && !nodes.Merging && !r.OtherFolder;
    std::unique_ptr<TPlacePassNotes> placeNotes;
    if (parallel)
        placeNotes = std::make_unique<TPlacePassNotes>();
    TNativeSections sections(path, nodeBlocks ? &*nodeBlocks : nullptr, parallel ? in.Size() : 0);
    sections.NotePlaceLines(placeNotes.get());
    // The heap grows on large pages while a big file is read, as in the
    // GEDCOM import: fewer faults now, fewer address-cache misses in every
    // walk after, down to the freeing at the end.
    // A small file makes little memory: large pages would only cost their
    // clearing.
    std::optional<TLargePageHeap> largePages;
    if (parallel && in.Size() >= (qint64(1) << 22))
        largePages.emplace();
    unsigned passed = 0;
    auto readSections = [&] {
        for (;;) {
            const int code = nodes.Damaged ? -1 : in.ReadByte();
            if (code < 0)
                break;
            if (code == kEndOfData) {
                r.SawEnd = true;
                // Bytes after the end: a damaged section code ended the
                // file early, and the sections after it would be lost.
                if (!oldLayout && !in.AtEnd())
                    nodes.Damaged = true;
                break;
            }
            Ui().ProgressSetPosition(in.Position());
            if (nodes.CodePage != r.FileCodePage) {
                nodes.CodePage = r.FileCodePage;
                nodes.ForgetTexts();
            }
            if (code == kSectionHeader) {
                std::bitset<256> headerItemsSeen;
                while (in.ReadItem(tag, data)) {
                    if (!oldLayout && (!IsHeaderItem(tag, data) || !IsWellFormedItem(tag, data, true) ||
                                       IsRepeatedHeaderItem(tag, headerItemsSeen))) {
                        nodes.Damaged = true;
                        break;
                    }
                    if (tag == kChecksum && data.size() == 4 && !checksum.valid()) {
                        // Worked out beside the read, from the file itself.
                        const qint64 at = in.Position() - 4;
                        r.Checksum = NativeNumber(data);
                        checksum = std::async(std::launch::async, [path, at] { return NativeFileChecksum(path, at); });
                    }
                    ReadHeaderItem(r, tag, data, lastHeaderTag);
                    Ui().ProgressSetPosition(in.Position());
                }
            } else if (code == kSectionPerson) {
                const qint64 index = qint64(r.Persons.size());
                if (index >= r.PersonCount)
                    r.PersonCount = index + 1;
                if (oldLayout) {
                    auto* person = new TPerson(true);
                    r.Persons.push_back(person);
                    BeginOldPerson(*r.Old, index, person);
                    while (in.ReadItem(tag, data)) {
                        // The items of a record's lines have no place in the
                        // old layout: a newer file whose version was damaged.
                        if (tag >= kLevel && tag <= kContinuation) {
                            nodes.Damaged = true;
                            break;
                        }
                        ReadOldPersonItem(*r.Old, tag, data, r.FileCodePage, r.LargeFile, r.PersonCount);
                        Ui().ProgressSetPosition(in.Position());
                    }
                } else if (parallel) {
                    if (index == 0)
                        sections.ExpectPersons(r.PersonCount);
                    r.Persons.push_back(nullptr);  // made by a worker
                    sections.Take(in, true, r.FileCodePage);
                    if ((++passed & 255) == 0 && largePages)
                        largePages->Advise();
                } else {
                    auto* person = new TPerson(TPerson::Unfilled{});
                    r.Persons.push_back(person);
                    ReadPersonNative(in, person, nodes);
                    if (r.OtherFolder)
                        LocateMediaFiles(person->Data, path);
                }
            } else if (code == kSectionRecord) {
                if (parallel) {
                    sections.Take(in, false, r.FileCodePage);
                    continue;
                }
                auto* root = new TMyData();
                ReadNativeNode(root, in, nodes);
                if (nodes.Merging && !root->GetXrefId().isEmpty())
                    root->SetXrefId(PrefixXref(root->GetXrefId(), nodes.Padding));
                if (r.OtherFolder)
                    LocateMediaFiles(root, path);
                AddReadRecord(root, nodes);
            } else if (!oldLayout && version <= kFormatVersion) {
                // No file of this format holds another section: a section
                // code was changed, and what it held would be passed over.
                nodes.Damaged = true;
            } else {
                while (in.ReadItem(tag, data)) {
                }
            }
        }
    };
    const std::function<void(TMyData*)> addRecord = [&nodes](TMyData* root) { AddReadRecord(root, nodes); };
    if (parallel)
        sections.Run(readSections, nodes, r.Persons, addRecord);
    else
        readSections();
    file.Close();
    if (parallel && !sections.Finish())
        return kNativeOpenError;
    // A file whose bytes are not those it was written with is damaged,
    // whatever its items look like.
    if (checksum.valid()) {
        const std::optional<quint32> crc = checksum.get();
        if (!crc)
            return kNativeOpenError;
        if (*crc != r.Checksum)
            return kNativeCorrupt;
    }
    if (nodes.Damaged)
        return kNativeCorrupt;
    // Renumbering changes lines of records already noted.
    if (nodes.RepeatedFamilies.empty() && nodes.RepeatedPersons.empty())
        r.PlaceNotes = std::move(placeNotes);
    r.RepeatedIds = qint64(nodes.RepeatedFamilies.size() + nodes.RepeatedPersons.size());
    RenumberRepeatedRecords(nodes);

    // The chain of persons in file order.
    for (size_t i = 0; i < r.Persons.size(); ++i) {
        r.Persons[i]->Prev = i > 0 ? r.Persons[i - 1] : nullptr;
        r.Persons[i]->Next = i + 1 < r.Persons.size() ? r.Persons[i + 1] : nullptr;
    }
    auto personAt = [&](qint64 index) -> TPerson* {
        return index >= 0 && index < r.PersonCount && index < qint64(r.Persons.size()) ? r.Persons[size_t(index)]
                                                                                        : nullptr;
    };
    r.StartPersonRead = personAt(r.StartIndex);
    if (!r.StartPersonRead)
        r.StartMode = 0;
    r.SecondPersonRead = personAt(r.SecondIndex);

    if (oldLayout)
        ConvertOldLayout(*r.Old);

    if (!r.Merging && !ApplyHeaderTexts(r))
        return kNativeCorrupt;
    if (!r.SawEnd || r.Persons.empty())
        return kNativeCorrupt;
    return int(r.Persons.size());
}

bool LoadNativeFile(const QString& path, int mode, bool quiet)
{
    if (!AllData)
        AllData = new TAllData();
    TAllData* open = AllData;
    const bool adding = mode == 1;
    const bool hadPersons = PersonListAnchor != nullptr;
    TNativeRead r;
    r.Merging = adding;
    r.DateSeparator = DateSeparator();
    r.DateFormat = ShortDateFormat();
    const int savedKind = StartPersonKind;
    QString submitterId, openNote, openCopyright;
    if (adding) {
        submitterId = open->GetSubmitterId();
        openNote = open->GetHeaderNote();
        openCopyright = open->GetCopyright();
        open->ComputeIdPadding();
        r.IdPadding = open->IdPadding;
        const QString openFolder = ExtractFolderAny(Options().LastFileName);
        r.OtherFolder = QString::compare(openFolder, ExtractFolderAny(path), Qt::CaseInsensitive) != 0;
        r.OriginIds = OriginSourceIds;
        r.OriginNames = OriginNames;
        r.OriginVersions = OriginVersions;
    }

    UsePlacePassNotes(false);
    int result;
    {
        BusyScope busy;
        Ui().ProgressBegin(TranslateKey(QStringLiteral("LoadFile")));
        auto store = std::make_unique<TAllData>();
        {
            StoreSwap swap(store.get());
            result = ReadNativeFile(path, r);
        }
        if (result > 0) {
            // Only now does the open data change.
            if (!adding) {
                ClearAllData();
                DeletedSinceSave = 0;
            }
            // An open that replaces the data takes the read store whole.
            if (adding || !open->TakeAllFrom(*store))
                TransferStore(*store, *open, adding && r.Version < native::kFirstTreeLayoutVersion ? r.IdPadding : 0);
            if (!adding)
                KeepPlacePassNotes(std::move(r.PlaceNotes));
        }
        store.reset();
        Ui().ProgressEnd();
    }
    if (result <= 0) {
        if (!quiet)
            ShowReadFailure(result == 0 ? int(kNativeCorrupt) : result, path);
        return false;
    }

    if (adding) {
        open->MergeSubmitterRecords(submitterId);
        const QString fileNote = TrimTrailingLineBreaks(r.Note);
        if (openNote.isEmpty() || fileNote.contains(openNote))
            open->SetHeaderNote(fileNote);
        else if (!openNote.contains(fileNote))
            open->SetHeaderNote(JoinNonEmpty(openNote, fileNote, QStringLiteral("\r\n\r\n")));
        if (openCopyright != r.Copyright)
            open->SetCopyright(JoinNonEmpty(openCopyright, r.Copyright, QStringLiteral(" ; ")));
    }
    if (r.WriteProtected)
        open->WriteProtected = true;
    OriginSourceIds = r.OriginIds;
    OriginNames = r.OriginNames;
    OriginVersions = r.OriginVersions;
    NativeWritingProgram = r.WritingProgram;
    if (!adding || !hadPersons) {
        Options().LastFileName = path;
        CurrentFileName = path;
    }

    for (size_t i = 0; i < r.Persons.size(); ++i)
        r.Persons[i]->Index = int(i);
    // Persons of the old layout may lack the sex their family roles show; in
    // a newer file a person's own lines are the data and stay as saved.
    if (r.Version < native::kFirstTreeLayoutVersion) {
        for (TPerson* p : r.Persons) {
            if (p->GetSex() != 0)
                continue;
            const int role = p->SexFromFamilyRole();
            if (role == 0 || role == 1) {
                p->SetSex(role == 0 ? 1 : 2);
                SetDataModified(true);
            }
        }
    }
    TPerson* first = r.Persons.front();
    if (PersonListAnchor) {
        TPerson* last = LastPerson(PersonListAnchor);
        last->Next = first;
        first->Prev = last;
    } else {
        PersonListAnchor = first;
        // The first walk over the list then only confirms this order, and
        // the first insertion need not gather it.
        TakeListedOrder(r.Persons);
    }
    for (TPerson* p : std::as_const(r.Watched))
        if (!WatchList.contains(p))
            WatchList.append(p);
    if (adding) {
        StartPersonKind = savedKind;
    } else {
        StartPerson = r.StartPersonRead;
        StartPersonKind = r.StartMode;
        CurrentPerson = StartPerson;
        ColorRootPerson = r.SecondPersonRead;
    }

    if (!r.DateFormat.isEmpty()) {
        const QChar separator = r.DateSeparator.isNull() ? DateSeparator() : r.DateSeparator;
        SetProgramDateFormat(NormalizeDateFormatPattern(LowerCaseReplaceSlash(r.DateFormat, separator), separator),
                             separator);
    }
    if (adding || r.SurnameMode != Options().FamilyNameMode)
        SortPersonListSilently();
    // Fewer persons than the header counts: sections were lost.  What was
    // read stays; the user learns it before the file can be saved over.
    if (!quiet && r.Version >= native::kFirstTreeLayoutVersion && r.AnnouncedPersons > result) {
        const QString key = QStringLiteral("WzkFilePersonsMissing");
        ShowMessageBox(TranslateKeyInt2(key, result, r.AnnouncedPersons), MB_OK | MB_ICONWARNING, key);
    }
    // Two persons or families under one id: the file of this program holds
    // none, a damaged byte of an id or a foreign writer made them.  Both
    // were kept; the user learns it.
    if (!quiet && r.RepeatedIds > 0) {
        const QString key = QStringLiteral("WzkFileRepeatedIds");
        ShowMessageBox(TranslateKeyInt(key, r.RepeatedIds), MB_OK | MB_ICONWARNING, key);
    }
    if (Options().Info) {
        UiMessage msg;
        msg.key = QStringLiteral("xPersonsLoaded");
        msg.text = TranslateKeyCount(msg.key, result);
        msg.flags = MB_OK | MB_ICONINFORMATION;
        msg.dontShowAgainKey = QStringLiteral("Info");
        bool dontShowAgain = false;
        Ui().ShowMessage(msg, &dontShowAgain);
        if (dontShowAgain) {
            Options().Info = false;
            WriteOptionNow(&TOptions::Info);
        }
    }
    return true;
}

qint64 PeekNativePersonCount(const QString& path)
{
    ByteFile file;
    if (!file.Open(path))
        return -1;
    TNativeInput in(file);
    if (in.ReadByte() != native::kMagic[0] || in.ReadByte() != native::kMagic[1])
        return -1;
    quint16 version = 0;
    if (!in.ReadWord(version) || in.ReadByte() != native::kSectionHeader)
        return -1;
    quint8 tag = 0;
    QByteArray data;
    while (in.ReadItem(tag, data))
        if (tag == native::kPersonCount)
            return NativeNumber(data);
    return -1;
}

}  // namespace wzk
