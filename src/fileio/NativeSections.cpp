#include "fileio/NativeSections.h"

#include "base/ByteFile.h"
#include "base/ParallelJobs.h"
#include "core/AllData.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "fileio/NativeExport.h"
#include "fileio/NativeFormat.h"
#include "fileio/NativeReader.h"
#include "platform/LargePages.h"

#include <optional>

namespace wzk {

TNativeSections::TNativeSections(const QString& path, const TNodeBlockHelper* blocks, qint64 fileSize)
    : m_path(path), m_fileSize(fileSize), m_nodeBlocks(blocks)
{
    // A section takes at least its code byte and its end byte.
    m_blocks.resize(std::size_t(std::max<qint64>(fileSize, 0) / 2) / kChunk + 1);
    m_decoded = std::make_unique<std::atomic<bool>[]>(m_blocks.size());
    m_claimed = std::make_unique<std::atomic<bool>[]>(m_blocks.size());
    static std::atomic<quint64> runs{0};
    m_run = ++runs;
    m_threadReaders.resize(std::size_t(CoreCount()) + 1);
    m_threadFiles.resize(m_threadReaders.size());
    m_threadNotes.resize(m_threadReaders.size());
}

std::size_t TNativeSections::ThreadSlot()
{
    thread_local quint64 run = 0;
    thread_local std::size_t slot = 0;
    if (run != m_run) {
        run = m_run;
        slot = std::min(m_nextReader.fetch_add(1), m_threadReaders.size());
        if (slot < m_threadReaders.size()) {
            m_threadReaders[slot] = std::make_unique<TNativeNodeReader>();
            m_threadReaders[slot]->SizeValueSlotsFor(m_fileSize);
        }
    }
    return slot;
}

TNativeSections::~TNativeSections() = default;

void TNativeSections::Run(const std::function<void()>& read, TNativeNodeReader& reader,
                          std::vector<TPerson*>& persons, const std::function<void(TMyData*)>& addRecord)
{
    m_reader = &reader;
    m_persons = &persons;
    m_addRecord = &addRecord;
    // Only a rough count: it decides how many threads are worth starting.
    const std::size_t expected = m_blocks.size() * kChunk / 512;
    RunInChunks(
        expected, kChunk,
        [&](auto ready) {
            const std::function<void(std::size_t)> publish = ready;
            m_ready = &publish;
            read();
            m_ready = nullptr;
            publish(m_count);
            // Registering is the part only this thread may do: done while
            // the workers still decode, block by block in file order.  A
            // block no worker has taken yet is decoded here.
            for (std::size_t begin = m_registered / kChunk * kChunk; begin < m_count; begin += kChunk) {
                const std::size_t b = begin / kChunk;
                if (!DecodeBlock(begin, std::min(m_count, begin + kChunk)))
                    m_decoded[b].wait(false, std::memory_order_acquire);
                Register(std::min(m_count, begin + kChunk));
            }
        },
        [&](std::size_t begin, std::size_t end) { DecodeBlock(begin, end); });
}

bool TNativeSections::DecodeBlock(std::size_t begin, std::size_t end)
{
    const std::size_t b = begin / kChunk;
    if (m_claimed[b].exchange(true, std::memory_order_acq_rel))
        return false;
    // Marked also when decoding fails or throws: the registration waits for it.
    struct Mark {
        std::atomic<bool>& Flag;
        ~Mark()
        {
            Flag.store(true, std::memory_order_release);
            Flag.notify_all();
        }
    } mark{m_decoded[b]};
    Decode(begin, end);
    return true;
}

void TNativeSections::Take(TNativeInput& in, bool person, int codePage)
{
    const std::size_t i = m_count;
    if (i / kChunk >= m_blocks.size()) {
        // More sections than bytes allow: the file grew while being read.
        m_damaged = true;
        while (in.SkipItem()) {
        }
        return;
    }
    if (!m_blocks[i / kChunk])
        m_blocks[i / kChunk] = std::make_unique<Section[]>(kChunk);
    Section& s = At(i);
    s.Offset = in.Position();
    s.IsPerson = person;
    s.CodePage = quint16(codePage);
    in.SkipSection();
    ++m_count;
    m_personCount += person ? 1 : 0;
    if (m_count % kChunk == 0 && m_ready) {
        (*m_ready)(m_count);
        // Registering goes on while the file is passed over.
        RegisterDecoded();
    }
}

void TNativeSections::RegisterDecoded()
{
    while (m_reader && m_registered % kChunk == 0 && m_registered + kChunk <= m_count &&
           m_decoded[m_registered / kChunk].load(std::memory_order_acquire))
        Register(m_registered + kChunk);
}

void TNativeSections::Decode(std::size_t begin, std::size_t end)
{
    if (m_damaged || m_unreadable)
        return;
    std::optional<TNodeBlockHelper> blocks;
    if (m_nodeBlocks)
        blocks.emplace(m_nodeBlocks);
    // A thread beyond the expected ones reads with a reader and a file of
    // its own.
    const std::size_t slot = ThreadSlot();
    const bool kept = slot < m_threadReaders.size();
    std::unique_ptr<ByteFile> ownFile;
    std::unique_ptr<ByteFile>& held = kept ? m_threadFiles[slot] : ownFile;
    if (!held) {
        held = std::make_unique<ByteFile>();
        if (!held->Open(m_path)) {
            m_unreadable = true;
            held.reset();
            return;
        }
    }
    // The sections of a chunk follow each other in the file.
    TNativeInput in(*held);
    std::optional<TNativeNodeReader> own;
    TNativeNodeReader* reader = kept ? m_threadReaders[slot].get() : nullptr;
    if (!reader) {
        own.emplace();
        own->SizeValueSlotsFor(m_fileSize);
        reader = &*own;
    }
    TNativeNodeReader& local = *reader;
    TPlacePassNotes::Writer* notes = nullptr;
    if (m_placeNotes && kept) {
        if (!m_threadNotes[slot])
            m_threadNotes[slot] = &m_placeNotes->NewWriter();
        notes = m_threadNotes[slot];
    }
    if (local.CodePage != At(begin).CodePage) {
        local.CodePage = At(begin).CodePage;
        local.ForgetTexts();
    }
    // The persons' own texts come from this thread's heap: on large pages,
    // as the main heap while a file is read.
    TLargePageHeap::AdviseThreadHeap();
    QList<TPerson*> flagged;
    local.Watched = &flagged;
    for (std::size_t i = begin; i < end; ++i) {
        Section& s = At(i);
        if (local.CodePage != s.CodePage) {
            local.CodePage = s.CodePage;
            local.ForgetTexts();
        }
        in.Seek(s.Offset);  // past the section byte
        local.PrefetchValues(in);
        TMyData* root;
        if (s.IsPerson) {
            auto* person = new TPerson(TPerson::Unfilled{});
            s.Object = person;
            root = person->Data;
        } else {
            root = new TMyData();
            s.Object = root;
        }
        ReadNativeNode(root, in, local);
        if (local.Damaged) {
            m_damaged = true;  // the whole file is refused
            return;
        }
        // Reading the id gave the person its RIN: the registration, if it
        // keeps the id, has nothing left to set.
        if (s.IsPerson && root->HasChild(u"RIN"))
            static_cast<TPerson*>(s.Object)->XrefId = root->GetXrefId();
        // The lines are at hand now; the place pass would fetch them again.
        s.IsFamily = !s.IsPerson && root->GetTag() == u"FAM";
        if (notes && (s.IsPerson || s.IsFamily))
            s.PlaceLines = notes->Note(root);
        s.Watched = int(flagged.size());
        flagged.clear();
    }
}

void TNativeSections::Register(std::size_t end)
{
    // The ids in file order: which one comes first decides who keeps an id.
    // Also after a failure everything decoded goes to the store, which
    // frees it with the rest of the refused file.
    TNativeNodeReader& reader = *m_reader;
    std::vector<TPerson*>& persons = *m_persons;
    // What registering reads of a section (person, root, id) was made by
    // a worker and lies in another core's cache: it is asked for a few
    // sections ahead, a step further along each time.
    const auto rootOf = [this](std::size_t k) -> const TMyData* {
        const Section& t = At(k);
        if (!t.IsPerson)
            return t.Record();
        return t.Person() ? t.Person()->Data : nullptr;
    };
    for (std::size_t i = m_registered; i < end; ++i) {
        if (i + 16 < end && At(i + 16).Object)
            __builtin_prefetch(At(i + 16).Object);
        if (i + 12 < end)
            if (const TMyData* root = rootOf(i + 12))
                __builtin_prefetch(root);
        if (i + 8 < end)
            if (const TMyData* root = rootOf(i + 8))
                __builtin_prefetch(&root->GetXrefId());
        if (i + 4 < end)
            if (const TMyData* root = rootOf(i + 4))
                __builtin_prefetch(root->GetXrefId().constData());
        Section& s = At(i);
        if (s.IsPerson) {
            while (m_place < persons.size() && persons[m_place])
                ++m_place;
            if (m_place == persons.size())
                continue;
            TPerson* person = s.Person();
            const std::size_t place = m_place++;
            persons[place] = person;
            if (!person)
                continue;  // not decoded: the file is refused
            RegisterReadPerson(person, person->Data->GetXrefId(), reader);
            if (m_placeNotes)
                m_placeNotes->Enter(place, person->Data, s.PlaceLines);
            if (!m_reservedPersons) {
                // Room for what comes, once the first person has given the
                // list its place among the types.
                m_reservedPersons = true;
                const qint64 bound = qint64(m_blocks.size() * kChunk);  // a damaged count asks too much
                AllData->ReserveRecords(QStringLiteral("INDI"),
                                        qsizetype(std::max(qint64(m_personCount), std::min(m_expectedPersons, bound))));
            }
            if (reader.Watched)
                for (int k = 0; k < s.Watched; ++k)
                    reader.Watched->append(person);
        } else if (TMyData* record = s.Record()) {
            if (s.IsFamily && m_placeNotes)
                m_placeNotes->EnterFamily(m_familyPlace, record, s.PlaceLines);
            m_familyPlace += s.IsFamily ? 1 : 0;
            (*m_addRecord)(record);
        }
    }
    m_registered = std::max(m_registered, end);
}

bool TNativeSections::Finish()
{
    if (m_reader)
        Register(m_count);
    m_blocks.clear();
    m_threadFiles.clear();
    m_threadFiles.resize(m_threadReaders.size());
    m_count = m_personCount = 0;
    if (m_damaged && m_reader)
        m_reader->Damaged = true;
    return !m_unreadable;
}

}  // namespace wzk
