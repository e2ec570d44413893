#include "fileio/NativeWriter.h"

#include "settings/AppServices.h"
#include "dates/DateFormat.h"
#include "base/Encoding.h"
#include "core/MediaFiles.h"
#include "core/MediaLocations.h"
#include "base/Numbers.h"
#include "platform/Paths.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "fileio/NativeExport.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RecordWalks.h"
#include "core/TagInfo.h"
#include "core/PersonNames.h"
#include "fileio/NativeOrigins.h"
#include "fileio/NativeReader.h"
#include "fileio/TagPaths.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "base/OrderedBlocks.h"
#include "base/ParallelJobs.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <vector>

namespace wzk {

TPerson* ExportStartPerson = nullptr;

namespace {

// The go-to dialog's choice must not outlive its person.
const int kExportStartObserver = AddPersonObserver(TPersonObserver{
    [](TPerson* removed, TPerson* replacement) {
        if (ExportStartPerson == removed)
            ExportStartPerson = replacement;
    },
    [] { ExportStartPerson = nullptr; }});

const TWzkTagTexts& FieldTable()
{
    if (TagTexts)
        return *TagTexts;
    static const TWzkTagTexts table;
    return table;
}

bool IsMarked(const TPerson* p) { return p && p->WorkNumber != 0; }

// The node's first child with the tag (exact) moved to the first place.
void MoveChildToFrontOfRecord(TMyData* node, const QString& tag)
{
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TMyData* c = node->GetChild(i);
        if (c && c->GetTag() == tag) {
            if (i > 0) {
                const QString entry = node->ChildTag(i);
                node->AdoptChild(entry, node->ReleaseChildAt(i), 0);
            }
            return;
        }
    }
}

// The first child with the tag (ASCII letter case ignored: tags are ASCII).
const TMyData* ChildOf(const TMyData* node, QStringView tag)
{
    if (!node)
        return nullptr;
    for (const TMyData::Entry& e : node->Children())
        if (e.Node && QStringView(e.Node->GetTag()).compare(tag, Qt::CaseInsensitive) == 0)
            return e.Node.get();
    return nullptr;
}

QString ValueOfChild(const TMyData* node, QStringView tag)
{
    const TMyData* c = ChildOf(node, tag);
    return c ? c->GetValue() : QString();
}

bool IsAbsoluteMediaFolder(const QString& folder)
{
    return (folder.size() > 2 && folder.at(1) == QLatin1Char(':')) || QDir::isAbsolutePath(folder);
}

// Export filter: false when the line must be left out; otherwise the record
// the line links to is remembered for writing after the persons.
bool PassesExportFilter(TNativeWriter& w, const TMyData* node)
{
    const QString& value = node->GetValue();
    if (!coretext::IsXref(value))
        return true;
    const QString& tag = node->GetTag();
    if (tag == u"FAMC") {
        const TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), value);
        if (!family || !(IsMarked(GetHusband(family)) || IsMarked(GetWife(family))))
            return false;
        w.AddReferencedKey(QStringLiteral("FAM") + value);
    } else if (tag == u"FAMS") {
        const TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), value);
        if (!family || family->CountMarkedMembers() < 2)
            return false;
        w.AddReferencedKey(QStringLiteral("FAM") + value);
    } else if (node->ValueKind == vkPersonLink || tag == u"_ASSO") {
        if (!IsMarked(AllData->GetPerson(value)))
            return false;
        w.AddReferencedKey(value);
    } else {
        w.AddReferencedKey(tag + value);
    }
    return true;
}

void WriteFieldForm(TNativeWriter& w, int field, const QString& value)
{
    WriteNativeByteField(w.Out, native::kField, quint8(field));
    WriteNativeTextField(w.Out, quint8(field), value, true);
}

void WriteNode(TNativeWriter& w, TMyData* node, int path, bool useFieldNumbers)
{
    if (w.Out.Failed() || w.TooDeep)
        return;
    if (node->Level > native::kMaxLevel) {
        w.TooDeep = true;
        return;
    }
    // A person is INDI whatever its root was given: a person's section
    // holding another record reads as damaged.
    static const QString kIndi = QStringLiteral("INDI");
    const QString& tag = node->Level == 0 && node->GetOwner() ? kIndi : node->GetTag();
    if (tag == u"_ALTPATH")
        return;
    if (w.MarkedOnly && !PassesExportFilter(w, node))
        return;
    const int field = useFieldNumbers ? w.FieldOfPath(path) : -1;
    if (field != native::kMediaAltFolder) {
        WriteNativeByteField(w.Out, native::kLevel, quint8(node->Level & 0xFF));
        WriteNativeTextField(w.Out, native::kTag, tag, true);
        if (node->Level == 0 && !node->GetXrefId().isEmpty())
            WriteNativeTextField(w.Out, native::kXref, node->GetXrefId(), false);
    }
    const QString& value = node->GetValue();
    switch (field) {
    case -1: {
        const TMyData* parent = node->GetParent();
        if (tag == u"FILE" && parent && parent->GetTag() == u"OBJE")
            WriteNativeMediaFile(w, node, false, true);
        else
            WriteNativeTextField(w.Out, native::kValue, value, true);
        break;
    }
    case native::kSurname:
    case native::kGivenNames: {
        const TMyData* name = node->GetParent();
        if (!name)
            break;
        const QString built = field == native::kSurname ? GetOldSurnameText(name) : GetOldGivenNamesText(name);
        if (value == built) {
            WriteFieldForm(w, field, value);
        } else {
            WriteNativeTextField(w.Out, native::kValue, value, true);
            WriteNativeSummaryField(w.Out, quint8(field), built, true);
        }
        break;
    }
    case native::kNote:
    case native::kSource: {
        const TMyData* record = coretext::IsXref(value)
                                    ? AllData->GetRecord(field == native::kNote ? QStringLiteral("NOTE")
                                                                                : QStringLiteral("SOUR"),
                                                         value)
                                    : nullptr;
        if (record) {
            WriteNativeTextField(w.Out, native::kValue, value, true);
            WriteNativeSummaryField(w.Out, quint8(field),
                                    field == native::kNote ? record->GetValue() : ValueOfChild(record, u"TITL"), false);
        } else {
            WriteFieldForm(w, field, value);
        }
        break;
    }
    case native::kMediaFile:
        WriteNativeMediaFile(w, node, false, false);
        break;
    case native::kMediaAltFolder:
        break;
    case native::kMediaLink:
        if (coretext::IsXref(value)) {
            WriteNativeTextField(w.Out, native::kValue, value, true);
            // The media record keeps the order of its lines: the items name
            // its first file wherever that stands.
            if (TMyData* media = AllData->GetRecord(QStringLiteral("OBJE"), value))
                if (TMyData* file = media->FindChildN(u"FILE", 0))
                    WriteNativeMediaFile(w, file, true, false);
        } else {
            // The file layout writes an embedded link's file first; the data
            // takes the same order, so that it reads back as it was saved.
            MoveChildToFrontOfRecord(node, QStringLiteral("FILE"));
        }
        break;
    default:
        WriteFieldForm(w, field, value);
        break;
    }
    for (int i = 0; i < node->ChildCount(); ++i)
        if (TMyData* child = node->GetChild(i))
            WriteNode(w, child, useFieldNumbers ? w.ChildPath(path, child->GetTag()) : -1, useFieldNumbers);
}

void AnnounceAltPath(TNativeWriter& w, const TMyData* node, quint8 valueTag, const QString& text)
{
    WriteNativeByteField(w.Out, native::kLevel, quint8((node->Level + 1) & 0xFF));
    WriteNativeTextField(w.Out, native::kTag, QStringLiteral("_ALTPATH"), true);
    if (valueTag == native::kMediaAltFolder)
        WriteNativeByteField(w.Out, native::kField, native::kMediaAltFolder);
    WriteNativeTextField(w.Out, valueTag, text, true);
}


// The header record's first "COPR" and first "NOTE" travel in the header
// items when those give them back exactly and no lines stand below them;
// in the header record they leave an empty line that keeps their place.
bool IsCarriedByHeaderItems(const TMyData* head, const TMyData* line)
{
    if (line->ChildCount() != 0 || line->GetValue().isEmpty())
        return false;
    const QString& tag = line->GetTag();
    const quint8 item = tag == u"COPR" ? native::kCopyright : tag == u"NOTE" ? native::kHeaderNote : 0;
    return item != 0 && head->FindChild(tag) == line &&
           NativeHeaderItemAsRead(item, line->GetValue()) == line->GetValue();
}

// Without a header record in the file the reader makes one from the items:
// copyright first, then the note.  Any other header needs its record, an
// empty one too.
bool NeedsHeaderRecord(const TMyData* head)
{
    if (!head->GetValue().isEmpty() || head->ChildCount() == 0)
        return true;
    bool noteSeen = false;
    for (const TMyData::Entry& e : head->Children()) {
        if (!e.Node)
            continue;
        if (!IsCarriedByHeaderItems(head, e.Node.get()) || (noteSeen && e.Node->GetTag() == u"COPR"))
            return true;
        noteSeen = noteSeen || e.Node->GetTag() == u"NOTE";
    }
    return false;
}

// The header record; the lines the header items carry only hold their place.
void WriteHeaderRecord(TNativeWriter& w, TMyData* head)
{
    WriteNativeByteField(w.Out, native::kLevel, quint8(head->Level & 0xFF));
    WriteNativeTextField(w.Out, native::kTag, head->GetTag(), true);
    if (!head->GetXrefId().isEmpty())
        WriteNativeTextField(w.Out, native::kXref, head->GetXrefId(), false);
    WriteNativeTextField(w.Out, native::kValue, head->GetValue(), true);
    for (int i = 0; i < head->ChildCount(); ++i) {
        TMyData* line = head->GetChild(i);
        if (!line)
            continue;
        if (line->GetTag() == u"SUBM" && line->ChildCount() == 0 && head->FindChild(u"SUBM") == line &&
            !AllData->GetRecord(QStringLiteral("SUBM"), line->GetValue())) {
            // A submitter that is gone: the header names the one the items
            // carry, or none (the reader takes a header naming a missing
            // submitter beside the items for damage).
            if (const TMyData* submitter = AllData->GetSubmitterRecord(false)) {
                WriteNativeByteField(w.Out, native::kLevel, quint8(line->Level & 0xFF));
                WriteNativeTextField(w.Out, native::kTag, line->GetTag(), true);
                WriteNativeTextField(w.Out, native::kValue, submitter->GetXrefId(), true);
            }
            continue;
        }
        if (!IsCarriedByHeaderItems(head, line)) {
            WriteNode(w, line, -1, false);
            continue;
        }
        WriteNativeByteField(w.Out, native::kLevel, quint8(line->Level & 0xFF));
        WriteNativeTextField(w.Out, native::kTag, line->GetTag(), true);
        WriteNativeTextField(w.Out, native::kValue, QString(), true);
    }
}

// The sections of a full save, encoded on worker threads.  The record walk
// only lists what to write (persons, records, frame bytes); then blocks of
// that list are encoded in parallel, each into bytes of its own, while the
// calling thread writes the finished blocks in list order, so the file
// holds exactly the bytes of one section after the other.  Only a window of
// blocks runs ahead of the writing, so little of the file waits in memory.
class TSectionBlocks {
public:
    explicit TSectionBlocks(TNativeWriter& writer) : m_w(writer) {}
    void AddPerson(TPerson* person) { m_items.push_back({person, nullptr, 0}); }
    void AddRecord(TMyData* record) { m_items.push_back({nullptr, record, 0}); }
    void AddByte(quint8 byte) { m_items.push_back({nullptr, nullptr, byte}); }
    // Encodes and writes everything listed; false when a block failed.
    void Write();

private:
    struct Item {
        TPerson* Person = nullptr;
        TMyData* Record = nullptr;
        quint8 Byte;
    };
    static constexpr std::size_t kBlockItems = 256;

    void PrepareNames();
    // Encodes block b with the thread's own writer: false when it failed.
    bool Encode(TNativeWriter& local, std::size_t b, QByteArray& bytes);

    TNativeWriter& m_w;
    std::vector<Item> m_items;
    TNativePersonNames m_names;
};

void TSectionBlocks::PrepareNames()
{
    for (const Item& item : m_items)
        if (item.Person && item.Person->Index >= 0) {
            const size_t at = size_t(item.Person->Index);
            if (m_names.Persons.size() <= at)
                m_names.Persons.resize(at + 1, nullptr);
            m_names.Persons[at] = item.Person;
        }
    const std::size_t n = m_names.Persons.size();
    m_names.Display.resize(n);
    m_names.Short.resize(n);
    ForRanges(n, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            if (const TPerson* p = m_names.Persons[i]) {
                m_names.Display[i] = GetPersonDisplayName(p);
                m_names.Short[i] = GetPersonShortName(p);
            }
    }, 2048);
}

bool TSectionBlocks::Encode(TNativeWriter& local, std::size_t b, QByteArray& bytes)
{
    const std::size_t from = b * kBlockItems;
    const std::size_t to = std::min(m_items.size(), from + kBlockItems);
    for (std::size_t i = from; i < to && !local.Out.Failed() && !local.TooDeep; ++i) {
        const Item& item = m_items[i];
        if (item.Person)
            WritePersonNative(local, item.Person);
        else if (item.Record && item.Record->GetTag() == u"HEAD")
            WriteHeaderRecord(local, item.Record);
        else if (item.Record)
            WriteNativeNode(local, item.Record, false);
        else
            local.Out.PutByte(item.Byte);
    }
    bytes = local.Out.TakeBytes();
    return !local.Out.Failed() && !local.TooDeep;
}

void TSectionBlocks::Write()
{
    if (m_items.empty() || m_w.Out.Failed())
        return;
    PrepareNames();
    const std::size_t blocks = (m_items.size() + kBlockItems - 1) / kBlockItems;
    if (m_w.ShowProgress)
        Ui().ProgressSetTotal(qint64(m_items.size()));
    // One writer per thread, so that its caches serve all the thread's blocks.
    std::vector<std::unique_ptr<TNativeWriter>> writers(size_t(OrderedBlockSlots(blocks)));
    bool tooDeep = false;  // written by the calling thread only
    const bool written = WriteOrderedBlocks(
        blocks,
        [&](int slot, std::size_t b, bool, QByteArray& bytes) {
            std::unique_ptr<TNativeWriter>& local = writers[size_t(slot)];
            if (!local) {
                local = std::make_unique<TNativeWriter>(nullptr, false);
                local->Out.LargeFile = m_w.Out.LargeFile;
                local->WritePath = m_w.WritePath;
                local->Watched = m_w.Watched;
                local->Names = &m_names;
            }
            if (Encode(*local, b, bytes))
                return TBlockResult::Done;
            // A tree too deep is the slot's own flag until the end.
            return TBlockResult::Failed;
        },
        [&](std::size_t b, const QByteArray& bytes) {
            m_w.Out.PutBlock(bytes);
            if (m_w.ShowProgress)
                Ui().ProgressSetPosition(qint64(std::min(m_items.size(), (b + 1) * kBlockItems)));
            return !m_w.Out.Failed();
        });
    for (const auto& local : writers)
        tooDeep = tooDeep || (local && local->TooDeep);
    m_items.clear();
    if (tooDeep)
        m_w.TooDeep = true;  // the save is refused as a whole
    if (!written)
        m_w.Out.Fail();
}

// The person and record sections through the store's record walk: the
// persons in person-list order at the place of the "INDI" type, every other
// record type by type in store order, records without id included.  An
// export writes the marked persons and then every record their lines
// reach, each once, also the records those reach in turn.
void WriteSections(TAllData& data, const QString& path, TNativeWriter& w)
{
    w.WritePath = path;
    w.ReferencedKeySet.clear();
    TNativeRecordSink sink;
    // A save lists its sections and encodes them on worker threads (which
    // show the progress); an export remembers the records its persons reach
    // in order, so it writes one section after the other.
    sink.ShowProgress = w.ShowProgress && w.MarkedOnly;
    TSectionBlocks blocks(w);
    sink.WritePerson = [&w, &blocks](TPerson* p, bool) {
        if (!w.MarkedOnly)
            blocks.AddPerson(p);
        else if (!w.Out.Failed())
            WritePersonNative(w, p);
    };
    sink.WriteRecordTree = [&w, &blocks](TMyData* record, bool) {
        if (!w.MarkedOnly)
            blocks.AddRecord(record);
        else if (!w.Out.Failed())
            WriteNativeNode(w, record, false);
    };
    sink.WriteByte = [&w, &blocks](quint8 byte) {
        if (!w.MarkedOnly)
            blocks.AddByte(byte);
        else
            w.Out.PutByte(byte);
    };
    sink.HasError = [&w] { return w.Out.Failed(); };
    // The header record goes into a frame only when the header items cannot
    // make it again; an export leaves it out.
    sink.WantsRecord = [&w](TMyData* record) {
        if (record->GetTag() != u"HEAD")
            return true;
        return !w.MarkedOnly && NeedsHeaderRecord(record);
    };
    if (w.ShowProgress)
        Ui().ProgressSetPosition(0);
    data.WriteNativeRecords(path, sink, w.MarkedOnly);
    blocks.Write();
    w.ReferencedKeySet.clear();
}

// The layout stores every sibling pair in both persons' sections, so a
// family's cost grows with the square of its children.  A lower bound of
// those bytes, linear to compute: per kept person, the child lines of its
// parent family but its own, at the smallest pair item size.
qint64 SiblingPairBytesAtLeast(TPerson* anyPerson, bool markedOnly)
{
    constexpr qint64 kMinPairBytes = 6;  // an empty name item and a reference item
    std::vector<const TPerson*> persons;
    for (TPerson* p = FirstPerson(anyPerson); p; p = p->GetNext())
        if (!markedOnly || p->WorkNumber != 0)
            persons.push_back(p);
    // On worker threads, each with its own count per family, so that a
    // family's child lines are counted at most once per thread.
    constexpr std::size_t kChunk = 4096;
    const std::size_t chunks = (persons.size() + kChunk - 1) / kChunk;
    const int threads = ThreadsFor(persons.size(), kChunk);
    std::atomic<std::size_t> nextChunk{0};
    std::atomic<qint64> pairs{0};
    RunOnThreads(threads, [&](int) {
        QHash<const TMyData*, qint64> childLines;
        qint64 mine = 0;
        for (std::size_t c; (c = nextChunk.fetch_add(1)) < chunks;) {
            const std::size_t end = std::min(persons.size(), (c + 1) * kChunk);
            for (std::size_t i = c * kChunk; i < end; ++i) {
                const TMyData* family = persons[i]->GetParentFamily();
                if (!family)
                    continue;
                auto it = childLines.find(family);
                if (it == childLines.end()) {
                    qint64 n = 0;
                    for (const TMyData::Entry& e : family->Children())
                        if (e.Node && e.Node->GetTag() == u"CHIL")
                            ++n;
                    it = childLines.insert(family, n);
                }
                mine += std::max<qint64>(0, it.value() - 1);
            }
        }
        pairs += mine;
    });
    return pairs.load() * kMinPairBytes;
}

// The persons' lines as GEDCOM would take them: level, tag, id, value and
// the line end.
qint64 GedcomBytesOfPersons(TPerson* anyPerson, bool markedOnly)
{
    qint64 bytes = 0;
    std::vector<const TMyData*> stack;
    for (TPerson* p = FirstPerson(anyPerson); p; p = p->GetNext()) {
        if ((markedOnly && p->WorkNumber == 0) || !p->Data)
            continue;
        stack.push_back(p->Data);
        while (!stack.empty()) {
            const TMyData* node = stack.back();
            stack.pop_back();
            bytes += 5 + node->GetTag().size() + node->GetXrefId().size() + node->GetValue().size();
            for (const TMyData::Entry& e : node->Children())
                if (e.Node)
                    stack.push_back(e.Node.get());
        }
    }
    return bytes;
}

// True when the sibling pairs alone would make the file far larger than
// any real family's: a hundred times its GEDCOM size, and at least 64 MB.
bool WouldBeTooLarge(TPerson* anyPerson, bool markedOnly)
{
    constexpr qint64 kFloor = qint64(64) << 20;
    const qint64 pairBytes = SiblingPairBytesAtLeast(anyPerson, markedOnly);
    if (pairBytes <= kFloor)
        return false;  // the common case needs no walk over the lines
    return pairBytes > 100 * GedcomBytesOfPersons(anyPerson, markedOnly);
}

}  // namespace

// ---------------------------------------------------------------- the writer state

TNativeWriter::TNativeWriter(QIODevice* device, bool markedOnly) : Out(device), MarkedOnly(markedOnly) {}

void TNativeWriter::AddReferencedKey(const QString& key)
{
    if (ReferencedKeySet.contains(key))
        return;
    ReferencedKeySet.insert(key);
    // The store's record walk writes the records behind these keys.
    if (AllData)
        AllData->ScratchPaths.AddObject(key, nullptr);
}

int TNativeWriter::FieldIdForPath(const QString& path)
{
    const auto it = m_fieldCache.constFind(path);
    if (it != m_fieldCache.constEnd())
        return it.value();
    int id = FieldTable().FieldNumberOf(path);
    if (id == 0) {
        id = -1;
        if (path.size() >= 9 && path.startsWith(QLatin1String("INDI."), Qt::CaseInsensitive)) {
            if (path.endsWith(QLatin1String(".NOTE"), Qt::CaseInsensitive))
                id = native::kNote;
            else if (path.endsWith(QLatin1String(".SOUR"), Qt::CaseInsensitive))
                id = native::kSource;
            else if (path.endsWith(QLatin1String(".OBJE"), Qt::CaseInsensitive))
                id = native::kMediaLink;
            else if (path.size() >= 10 && path.endsWith(QLatin1String(".OBJE.FILE"), Qt::CaseInsensitive))
                id = native::kMediaFile;
        }
    }
    m_fieldCache.insert(path, id);
    return id;
}

int TNativeWriter::ChildPath(int parent, const QString& tag)
{
    std::vector<ChildEntry>& children = parent < 0 ? m_rootPaths : m_childPaths[size_t(parent)];
    if (children.size() <= kShortChildList) {
        // Tags read from a file mostly share their text: the same data is the same tag.
        for (const ChildEntry& e : children)
            if ((e.Tag.constData() == tag.constData() && e.Tag.size() == tag.size()) || e.Tag == tag)
                return e.Path;
    } else if (auto it = m_manyChildPaths.constFind({parent, tag}); it != m_manyChildPaths.constEnd()) {
        return it.value();
    }
    const QString text = parent < 0 ? tag : m_pathTexts[size_t(parent)] + u'.' + tag;
    const int index = int(m_pathTexts.size());
    m_pathTexts.push_back(text);
    m_pathFields.push_back(FieldIdForPath(text));
    m_childPaths.emplace_back();
    // After the emplace: it may have moved the lists.
    std::vector<ChildEntry>& list = parent < 0 ? m_rootPaths : m_childPaths[size_t(parent)];
    list.push_back({tag, index});
    // A path with very many kinds of child lines (a wide table's record) is
    // looked up by hash from here on.
    if (list.size() == kShortChildList + 1) {
        for (const ChildEntry& e : list)
            m_manyChildPaths.insert({parent, e.Tag}, e.Path);
    } else if (list.size() > kShortChildList + 1) {
        m_manyChildPaths.insert({parent, tag}, index);
    }
    return index;
}

namespace {

// The name made before the write, when the person is one of those numbered.
const QString* PreparedName(const TNativePersonNames* names, const TPerson* person, bool display)
{
    if (!names || !person || person->Index < 0 || size_t(person->Index) >= names->Persons.size() ||
        names->Persons[size_t(person->Index)] != person)
        return nullptr;
    return &(display ? names->Display : names->Short)[size_t(person->Index)];
}

}  // namespace

const QString& TNativeWriter::DisplayName(const TPerson* person)
{
    if (const QString* prepared = PreparedName(Names, person, true))
        return *prepared;
    auto it = m_displayNames.find(person);
    if (it == m_displayNames.end())
        it = m_displayNames.insert(person, GetPersonDisplayName(person));
    return it.value();
}

const QString& TNativeWriter::ShortName(const TPerson* person)
{
    if (const QString* prepared = PreparedName(Names, person, false))
        return *prepared;
    auto it = m_shortNames.find(person);
    if (it == m_shortNames.end())
        it = m_shortNames.insert(person, GetPersonShortName(person));
    return it.value();
}

int GetNativeFieldId(const TMyData* node)
{
    TNativeWriter probe(nullptr, false);
    return probe.FieldIdForPath(GetTagPath(node));
}

// ---------------------------------------------------------------- name texts

QString GetOldSurnameText(const TMyData* name)
{
    QString text;
    const QString prefix = ValueOfChild(name, u"SPFX");
    if (!prefix.isEmpty())
        text = u'(' + prefix + u')';
    if (!text.isEmpty())
        text += u' ';
    text += ValueOfChild(name, u"SURN");
    const QString suffix = ValueOfChild(name, u"NSFX");
    if (!suffix.isEmpty())
        text += QStringLiteral(" (") + suffix + u')';
    return text;
}

QString GetOldGivenNamesText(const TMyData* name)
{
    QString given = ValueOfChild(name, u"GIVN");
    const QString nick = ValueOfChild(name, u"NICK");
    QString call = ValueOfChild(name, u"_RUFNAME");
    if (call.isEmpty())
        call = nick;
    QStringList parts;
    const QString prefix = ValueOfChild(name, u"NPFX");
    if (!prefix.isEmpty())
        parts << u'(' + prefix + u')';
    bool callAppended = false;
    if (!call.isEmpty()) {
        const qsizetype at = given.indexOf(call);
        if (at >= 0)
            given = given.left(at) + u'_' + call + u'_' + given.mid(at + call.size());
        else
            callAppended = true;
    }
    if (!given.isEmpty())
        parts << given;
    if (callAppended)
        parts << u'\'' + call + u'\'';
    if (!nick.isEmpty() && nick != call)
        parts << u'\'' + nick + u'\'';
    return parts.join(u' ');
}

// ---------------------------------------------------------------- nodes

void WriteNativeNode(TNativeWriter& writer, TMyData* node, bool useFieldNumbers)
{
    if (!node)
        return;
    int path = -1;
    if (useFieldNumbers) {
        std::vector<const TMyData*> line;
        for (const TMyData* n = node; n; n = n->GetParent())
            line.push_back(n);
        for (auto it = line.rbegin(); it != line.rend(); ++it)
            path = writer.ChildPath(path, (*it)->GetTag());
    }
    WriteNode(writer, node, path, useFieldNumbers);
}

void WriteNativeMediaFile(TNativeWriter& w, TMyData* node, bool withTitle, bool asNode)
{
    const QString value = node->GetValue();
    const bool web = IsWebFileAddress(value);
    const QString folder = web ? QString() : ExtractFolderAny(value);
    QString alt = ValueOfChild(node, u"_ALTPATH");
    const QString copyFolder = MediaTargetFolder;
    // The copy in the target folder may have got a name of its own.
    const QString name = copyFolder.isEmpty() || web ? ExtractFileNameAny(value)
                                                     : CopiedMediaName(ExtractFileNameAny(value), folder, alt);
    const bool relative = AllData && AllData->RelativeMediaPaths;
    const QString openFile = Options().LastFileName;
    auto relativeOf = [&](const QString& d) { return MakeRelativePath(w.WritePath, d); };

    if (!withTitle && !asNode)
        WriteNativeWordField(w.Out, native::kMediaValue, 0xA1A3);
    if (!asNode)
        WriteNativeTextField(w.Out, native::kMediaFile, web ? value : name, true);

    QString d;
    if (!copyFolder.isEmpty()) {
        d = copyFolder;
        alt.clear();
    } else if (web) {
        alt.clear();
    } else {
        const QString found = FindMediaFile(name, folder, alt);
        if (!found.isEmpty()) {
            d = ExtractFolderAny(found);
            alt.clear();
        } else {
            d = folder;
        }
        if (relative) {
            d = relativeOf(d);
            alt.clear();
        }
    }
    if (!asNode)
        WriteNativeTextField(w.Out, native::kMediaFolder, d, true);

    QString x;
    if (copyFolder.isEmpty()) {
        if (relative) {
            alt.clear();
        } else if (!web && alt.isEmpty()) {
            if (!FindMediaFile(name, folder, d).isEmpty())
                x = relativeOf(d);
        } else if (!web) {
            const QString candidate = JoinPath(JoinPath(ExtractFolderAny(openFile), alt), name);
            if (IsReachableMediaPath(candidate)) {
                d = ExtractFolderAny(QFileInfo(candidate).absoluteFilePath());
                x = relativeOf(d);
            }
        }
    } else {
        alt = IsAbsoluteMediaFolder(copyFolder) ? relativeOf(d) : QString();
    }
    if (x.isEmpty() || x == d)
        x = alt;
    const bool hasAlt = !x.isEmpty() && x != d;
    // The layout puts the alternative folder right after the file; the data
    // takes the same order, so that it reads back as it was saved.
    if (hasAlt && !withTitle)
        MoveChildToFrontOfRecord(node, QStringLiteral("_ALTPATH"));
    if (hasAlt && !withTitle && !asNode)
        AnnounceAltPath(w, node, native::kMediaAltFolder, x);
    else if (hasAlt && !asNode)
        WriteNativeTextField(w.Out, native::kMediaAltFolder, x, true);
    if (withTitle) {
        const QString title = ValueOfChild(node, u"TITL");
        if (!title.isEmpty())
            WriteNativeTextField(w.Out, native::kMediaTitle, title, false);
    }
    if (asNode) {
        // A folder the save did not change keeps the value as it stands.
        WriteNativeTextField(w.Out, native::kValue, web || d == folder ? value : JoinPath(d, name), true);
        if (hasAlt)
            AnnounceAltPath(w, node, native::kValue, x);
    }
}

// ---------------------------------------------------------------- the file

int NumberNativePersons(TPerson* anyPerson, bool markedOnly)
{
    int n = 0;
    for (TPerson* p = FirstPerson(anyPerson); p; p = p->GetNext())
        if (!markedOnly || p->WorkNumber != 0)
            p->Index = n++;
    return n;
}

namespace {

// The checksum of the bytes written into its place in the header.
bool PutChecksum(QIODevice& device, quint32 crc)
{
    const qint64 end = device.pos();
    const char bytes[4] = {char(crc & 0xFF), char((crc >> 8) & 0xFF), char((crc >> 16) & 0xFF), char(crc >> 24)};
    return device.seek(native::kChecksumOffset) && device.write(bytes, 4) == 4 && device.seek(end);
}

// Everything after the file is open: 0 written; -6 a write failed; -11 the
// tree is deeper than the file holds.
int WriteNativeBody(QIODevice* device, const QString& path, bool markedOnly, bool showProgress, int count)
{
    int result = 0;
    try {
        TNativeWriter w(device, markedOnly);
        w.ShowProgress = showProgress;
        for (TPerson* p : std::as_const(WatchList))
            w.Watched.insert(p);
        TNativeOutput& out = w.Out;
        out.PutBytes(native::kMagic, 2);
        out.PutBytes("\x6F\x00", 2);
        static_assert(native::kFormatVersion == 0x6F);
        out.PutByte(native::kSectionHeader);
        // The checksum's place, filled when every byte is written.
        out.PutItem(native::kChecksum, "\0\0\0\0", 4);

        WriteNativeWordField(out, native::kCodePage, quint16(AnsiCodePage()));
        WriteNativeByteTextField(out, native::kProgram, ToAnsiBytes(ProductName() + u' ' + ProgramVersionText()));
        WriteNativeTextField(out, native::kCopyright, AllData->GetCopyright(), false);
        WriteNativeTextField(out, native::kHeaderNote, AllData->GetHeaderNote(), false);
        WriteNativeTextField(out, native::kSubmitter, AllData->GetSubmitterText(), true);
        WriteNativeTextField(out, native::kPhone, AllData->GetSubmitterPhone(), true);
        WriteNativeTextField(out, native::kEmail, AllData->GetSubmitterEmail(), true);
        WriteNativeByteField(out, native::kSurnameMode, quint8(Options().FamilyNameMode));
        out.LargeFile = count > 65535;
        if (showProgress)
            Ui().ProgressSetTotal(count);
        WriteNativeNumberField(out, native::kPersonCount, count);

        if (markedOnly) {
            // Only a start person that is exported itself can be named.
            if (IsMarked(ExportStartPerson)) {
                WriteNativeWordField(out, native::kStartMode, 2);
                WriteNativePersonRef(out, native::kStartPerson, ExportStartPerson, false);
            }
        } else {
            const int mode = StartPersonKind == 0 ? 1 : StartPersonKind;
            TPerson* start = mode == 1 ? CurrentPerson : (mode == 2 ? StartPerson : nullptr);
            WriteNativeWordField(out, native::kStartMode, quint16(mode));
            WriteNativePersonRef(out, native::kStartPerson, start, false);
            WriteNativePersonRef(out, native::kColourPerson, ColorRootPerson, false);
        }
        const QChar separator = DateSeparator();
        WriteNativeByteField(out, native::kDateSeparator, quint8(separator.unicode() & 0xFF));
        WriteNativeByteTextField(out, native::kDateFormat,
                                 ToAnsiBytes(LowerCaseReplaceSlash(ShortDateFormat(), separator)));
        if (!OriginSourceIds.isEmpty())
            WriteNativeByteTextField(out, native::kOriginIds, ToAnsiBytes(OriginSourceIds));
        if (!OriginNames.isEmpty())
            WriteNativeByteTextField(out, native::kOriginNames, ToAnsiBytes(OriginNames));
        if (!OriginVersions.isEmpty())
            WriteNativeByteTextField(out, native::kOriginVersions, ToAnsiBytes(OriginVersions));
        out.PutByte(native::kSectionEnd);

        WriteSections(*AllData, path, w);
        out.PutByte(native::kEndOfData);
        if (w.TooDeep)
            result = -11;
        else if (!out.Flush() || !PutChecksum(*device, out.Checksum()))
            result = -6;
    } catch (const std::exception&) {
        result = -6;
    }
    return result;
}

}  // namespace

int WriteNativeFile(const QString& path, bool markedOnly, bool showProgress)
{
    const int count = NumberNativePersons(PersonListAnchor, markedOnly);
    if (count == 0)
        return -10;
    if (WouldBeTooLarge(PersonListAnchor, markedOnly))
        return -12;
    // Unbuffered: every block reaches the file system at once and its result
    // is checked, so a failed last write can never be committed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return -3;
    int result = WriteNativeBody(&file, path, markedOnly, showProgress, count);
    if (result == 0 && !file.commit())
        result = -6;
    if (result != 0)
        file.cancelWriting();
    return result;
}

int WriteNativeToDevice(QIODevice& device, const QString& path)
{
    const int count = NumberNativePersons(PersonListAnchor, false);
    if (count == 0)
        return -10;
    if (WouldBeTooLarge(PersonListAnchor, false))
        return -12;
    return WriteNativeBody(&device, path, false, false, count);
}

bool SaveWzkFile(const QString& path, bool showProgress, bool markedOnly)
{
    std::unique_ptr<BusyScope> busy;
    if (showProgress) {
        busy = std::make_unique<BusyScope>();
        Ui().ProgressBegin(TranslateKey(QStringLiteral("SaveFile")));
    }
    PersonListAnchor = FirstPerson(PersonListAnchor);
    if (StartPersonKind == 0)
        StartPersonKind = 1;
    const int result = WriteNativeFile(path, markedOnly, showProgress);
    if (showProgress)
        Ui().ProgressEnd();
    busy.reset();
    switch (result) {
    case 0:
        if (showProgress) {
            Options().LastFileName = path;
            CurrentFileName = path;
            ClearDataModified();
        }
        return true;
    case -10:
        ShowMessageBox(TranslateKey(QStringLiteral("FileNotSaved")) + u'\n' + TranslateKey(QStringLiteral("NoPersonFound")),
                       MB_OK | MB_ICONWARNING, QStringLiteral("FileNotSaved"));
        return false;
    case -11:
        // The old file stays: saved, the deepest lines would come back as
        // others and a person could be lost.
        ShowMessageBox(TranslateKey(QStringLiteral("FileNotSaved")) + u'\n' + TranslateKey(QStringLiteral("TreeTooDeep")),
                       MB_OK | MB_ICONWARNING, QStringLiteral("TreeTooDeep"));
        return false;
    case -12:
        // Refused before anything is written: the old file and the data stay.
        ShowMessageBox(TranslateKey(QStringLiteral("FileNotSaved")) + u'\n' +
                           TranslateKey(QStringLiteral("FileWouldBeTooLarge")),
                       MB_OK | MB_ICONWARNING, QStringLiteral("FileWouldBeTooLarge"));
        return false;
    default:
        // QSaveFile never replaced the old file; nothing partial is left.
        ShowSaveError(path);
        return false;
    }
}

}  // namespace wzk
