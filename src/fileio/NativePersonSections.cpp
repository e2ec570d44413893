/*
 * Reads person sections in two steps: Take notes where each one starts and skips it, and Decode
 * later fills the persons from the file in parallel. Workers share the section list, the
 * per-section counts and two flags; each opens the file itself because it seeks. Ids are
 * registered afterwards in one thread, in the order taken.
 */
#include "fileio/NativePersonSections.h"

#include "base/ByteFile.h"
#include "base/ParallelJobs.h"
#include "core/AllData.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "fileio/NativeExport.h"
#include "fileio/NativeFormat.h"
#include "fileio/NativeReader.h"

#include <atomic>
#include <optional>

namespace wzk {

void TNativePersonSections::Take(TNativeInput& in, TPerson* person, int codePage)
{
    // The position lies behind the section byte, and the code page is the one in force here, which
    // a later header may change.
    m_sections.push_back({person, in.Position(), codePage});
    while (in.SkipItem()) {
    }
}

bool TNativePersonSections::Decode(TNativeNodeReader& reader)
{
    // One count per section, written only by the worker that has it, so no lock is needed.
    std::vector<int> watched(m_sections.size(), 0);
    std::atomic<bool> unreadable{false};
    std::atomic<bool> damaged{false};
    const int codePage = reader.CodePage;
    ForRanges(
        m_sections.size(),
        [&](std::size_t begin, std::size_t end) {
            std::optional<TNodeBlockHelper> blocks;
            if (m_blocks)
                blocks.emplace(m_blocks);
            // The sections of a run follow each other in the file.
            ByteFile file;
            if (!file.Open(m_path)) {
                unreadable = true;
                return;
            }
            TNativeInput in(file);
            TNativeNodeReader local;
            local.CodePage = codePage;
            QList<TPerson*> flagged;
            local.Watched = &flagged;
            for (std::size_t i = begin; i < end; ++i) {
                if (local.CodePage != m_sections[i].CodePage) {
                    local.CodePage = m_sections[i].CodePage;
                    // Tags decoded in the old code page could be wrong in the new one.
                    local.Shared.clear();
                }
                in.Seek(m_sections[i].Offset);  // past the section byte
                ReadNativeNode(m_sections[i].Person->Data, in, local);
                if (local.Damaged) {
                    damaged = true;  // the whole file is refused
                    return;
                }
                // Only the count is kept: it tells how often to append this person to the watch
                // list below.
                watched[i] = int(flagged.size());
                flagged.clear();
            }
        },
        256);
    if (damaged) {
        reader.Damaged = true;
        m_sections.clear();
        return !unreadable;
    }
    // The ids in file order: which one comes first decides who keeps an id.
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        TPerson* person = m_sections[i].Person;
        RegisterReadPerson(person, person->Data->GetXrefId(), reader);
        if (reader.Watched)
            for (int k = 0; k < watched[i]; ++k)
                reader.Watched->append(person);
    }
    m_sections.clear();
    return !unreadable;
}

}  // namespace wzk
