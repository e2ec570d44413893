#include "fileio/NativeSections.h"

#include "base/ByteFile.h"
#include "base/ParallelJobs.h"
#include "core/AllData.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "fileio/NativeExport.h"
#include "fileio/NativeFormat.h"
#include "fileio/NativeReader.h"

#include <QHash>

#include <optional>

namespace wzk {

TNativeSections::TNativeSections(const QString& path, const TNodeBlockHelper* blocks,
                                 SharedTextTable<char>* values, qint64 fileSize)
    : m_path(path), m_nodeBlocks(blocks), m_values(values)
{
    // A section takes at least its code byte and its end byte.
    m_blocks.resize(std::size_t(std::max<qint64>(fileSize, 0) / 2) / kChunk + 1);
}

TNativeSections::~TNativeSections() = default;

void TNativeSections::Run(const std::function<void()>& read)
{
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
        },
        [&](std::size_t begin, std::size_t end) { Decode(begin, end); });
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
    if (m_count % kChunk == 0 && m_ready)
        (*m_ready)(m_count);
}

void TNativeSections::Decode(std::size_t begin, std::size_t end)
{
    if (m_damaged || m_unreadable)
        return;
    std::optional<TNodeBlockHelper> blocks;
    if (m_nodeBlocks)
        blocks.emplace(m_nodeBlocks);
    // The sections of a chunk follow each other in the file.
    ByteFile file;
    if (!file.Open(m_path)) {
        m_unreadable = true;
        return;
    }
    TNativeInput in(file);
    TNativeNodeReader local;
    local.CodePage = At(begin).CodePage;
    local.Values = m_values;
    QList<TPerson*> flagged;
    local.Watched = &flagged;
    for (std::size_t i = begin; i < end; ++i) {
        Section& s = At(i);
        if (local.CodePage != s.CodePage) {
            local.CodePage = s.CodePage;
            local.Shared.clear();
        }
        in.Seek(s.Offset);  // past the section byte
        TMyData* root;
        if (s.IsPerson) {
            auto* person = new TPerson(false);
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
        s.Watched = int(flagged.size());
        flagged.clear();
    }
}

bool TNativeSections::Finish(TNativeNodeReader& reader, std::vector<TPerson*>& persons,
                             const std::function<void(TMyData*)>& addRecord)
{
    // Room in the store's lists for what comes, once a type's first entry
    // has given its list its place among the types.
    qsizetype personCount = 0;
    QHash<QString, qsizetype> recordCounts;
    for (std::size_t i = 0; i < m_count; ++i) {
        const Section& s = At(i);
        if (s.IsPerson)
            ++personCount;
        else if (s.Record())
            ++recordCounts[s.Record()->GetTag()];
    }
    // The ids in file order: which one comes first decides who keeps an id.
    // Also after a failure everything decoded goes to the store, which
    // frees it with the rest of the refused file.
    std::size_t place = 0;  // of the next person
    for (std::size_t i = 0; i < m_count; ++i) {
        Section& s = At(i);
        if (s.IsPerson) {
            while (place < persons.size() && persons[place])
                ++place;
            if (place == persons.size())
                continue;
            TPerson* person = s.Person();
            persons[place++] = person;
            if (!person)
                continue;  // not decoded: the file is refused
            RegisterReadPerson(person, person->Data->GetXrefId(), reader);
            if (personCount > 0) {
                AllData->ReserveRecords(QStringLiteral("INDI"), personCount);
                personCount = 0;
            }
            if (reader.Watched)
                for (int k = 0; k < s.Watched; ++k)
                    reader.Watched->append(person);
        } else if (TMyData* record = s.Record()) {
            const QString type = record->GetTag();
            addRecord(record);
            if (const auto it = recordCounts.constFind(type); it != recordCounts.constEnd()) {
                AllData->ReserveRecords(type, it.value());
                recordCounts.erase(it);
            }
        }
    }
    m_blocks.clear();
    m_count = 0;
    if (m_damaged)
        reader.Damaged = true;
    return !m_unreadable;
}

}  // namespace wzk
