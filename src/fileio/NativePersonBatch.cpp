/*
 * Encodes the persons kept by Add in blocks on worker threads and passes the finished bytes to the
 * shared writer from the calling thread. Add only collects, so Flush has to run before other bytes
 * go out and at the end; otherwise sections would stand in the wrong place or be missing.
 */
#include "fileio/NativePersonBatch.h"

#include "base/ParallelJobs.h"
#include "fileio/NativeExport.h"
#include "fileio/NativeFormat.h"
#include "fileio/NativeWriter.h"

#include <QBuffer>

#include <algorithm>
#include <atomic>

namespace wzk {

void TNativePersonBatch::Flush()
{
    if (m_persons.empty())
        return;  // called before every other byte
    // With 4 threads a wave is 512 * 4 * 8 = 16384 persons.
    constexpr std::size_t kBlock = 512;
    // A wave of blocks at a time, so that only a part of the file waits in memory.
    const std::size_t wave = kBlock * std::size_t(std::max(1, JobThreadCount())) * 8;
    TNativeWriter& w = m_writer;
    for (std::size_t start = 0; start < m_persons.size() && !w.Out.Failed(); start += wave) {
        const std::size_t end = std::min(m_persons.size(), start + wave);
        const int blocks = int((end - start + kBlock - 1) / kBlock);
        std::vector<QByteArray> bytes(static_cast<std::size_t>(blocks));
        std::atomic<bool> failed{false};
        std::atomic<bool> tooDeep{false};
        RunJobs(blocks, [&](int b) {
            QBuffer buffer(&bytes[size_t(b)]);
            buffer.open(QIODevice::WriteOnly);
            TNativeWriter local(&buffer, false);
            // The block's writer needs the settings of the shared one, or its bytes would differ
            // from those of a save without threads.
            local.Out.LargeFile = w.Out.LargeFile;
            local.WritePath = w.WritePath;
            local.Watched = w.Watched;
            const std::size_t from = start + size_t(b) * kBlock;
            const std::size_t to = std::min(end, from + kBlock);
            for (std::size_t i = from; i < to && !local.Out.Failed() && !local.TooDeep; ++i)
                WritePersonNative(local, m_persons[i]);
            if (local.TooDeep)
                tooDeep = true;
            if (!local.Out.Flush())
                failed = true;
        });
        if (tooDeep)
            w.TooDeep = true;  // the save is refused as a whole
        // Nothing of a failed wave is written; earlier waves are already out.
        if (failed || tooDeep) {
            w.Out.Fail();
            break;
        }
        for (const QByteArray& block : bytes)
            w.Out.PutBytes(block.constData(), block.size());
    }
    m_persons.clear();
}

}  // namespace wzk
