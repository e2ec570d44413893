#pragma once
// Person and record sections of a native file decoded on worker threads.
// The reading loop only passes over each section (the items' lengths say
// where it ends) while workers already decode the sections passed so far
// from the file; then the persons get their ids and persons and records are
// registered in file order, exactly as one after the other would have.

#include "core/Places.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace wzk {

class ByteFile;
class TMyData;
class TNativeInput;
class TNodeBlockHelper;
class TPerson;
struct TNativeNodeReader;

class TNativeSections {
public:
    // The workers' nodes come from the blocks blocks makes ready (if any);
    // fileSize bounds the number of sections.
    TNativeSections(const QString& path, const TNodeBlockHelper* blocks, qint64 fileSize);
    ~TNativeSections();
    TNativeSections(const TNativeSections&) = delete;
    TNativeSections& operator=(const TNativeSections&) = delete;

    // Runs read on this thread while workers decode the sections it takes;
    // then, while they go on, registers the sections decoded so far in file
    // order (see Finish).
    void Run(const std::function<void()>& read, TNativeNodeReader& reader, std::vector<TPerson*>& persons,
             const std::function<void(TMyData*)>& addRecord);
    // Passes over the section at in (past its code byte) up to its end byte
    // or the end of the file.  A person section fills the next waiting
    // place of the persons handed to Run; a record section makes a record.
    // Its texts decode in codePage.
    void Take(TNativeInput& in, bool person, int codePage);
    // The lines the place pass reads of each person and family go to notes
    // (TPlacePassNotes) as they are decoded; set before Run.
    void NotePlaceLines(TPlacePassNotes* notes) { m_placeNotes = notes; }
    // The number of persons the file's header announces: room for them is
    // made when the first is registered.
    void ExpectPersons(qint64 count) { m_expectedPersons = count; }
    // After Run: registers what Run left, in the order taken: the persons
    // go to the waiting (null) places of Run's persons and are registered
    // as ReadPersonNative registers them, the records to Run's addRecord.  Persons flagged for the watch list go to reader.Watched in
    // that order; a damaged section sets reader.Damaged.  False when the
    // file could no longer be read.
    bool Finish();

private:
    // Small: a big file has a section for every person and record.
    struct Section {
        qint64 Offset = 0;
        void* Object = nullptr;  // the person or the record made from it
        int Watched = 0;
        quint16 CodePage = 0;
        bool IsPerson = false;
        bool IsFamily = false;  // a "FAM" record
        TPlacePassNotes::Ref PlaceLines;
        TPerson* Person() const { return IsPerson ? static_cast<TPerson*>(Object) : nullptr; }
        TMyData* Record() const { return IsPerson ? nullptr : static_cast<TMyData*>(Object); }
    };
    static constexpr std::size_t kChunk = 256;
    Section& At(std::size_t i) { return m_blocks[i / kChunk][i % kChunk]; }
    void Decode(std::size_t begin, std::size_t end);
    // Registers the sections from m_registered up to end (all decoded).
    void Register(std::size_t end);
    // Registers the blocks the workers have finished, in file order, up to
    // the first one not yet decoded; waits for none.
    void RegisterDecoded();

    QString m_path;
    qint64 m_fileSize = 0;
    const TNodeBlockHelper* m_nodeBlocks = nullptr;
    // Blocks of kChunk sections; the list of blocks never grows, so that the
    // workers read it while the reading loop adds sections.
    std::vector<std::unique_ptr<Section[]>> m_blocks;
    std::size_t m_count = 0;
    std::size_t m_personCount = 0;  // of the m_count sections
    const std::function<void(std::size_t)>* m_ready = nullptr;
    // Set when a block's sections are decoded (or given up on).
    std::unique_ptr<std::atomic<bool>[]> m_decoded;
    std::unique_ptr<std::atomic<bool>[]> m_claimed;  // a thread decodes the block
    // Decodes the block of sections [begin, end) unless another thread
    // took it; true when this call decoded it.
    bool DecodeBlock(std::size_t begin, std::size_t end);
    // The registration: its targets and how far it got.
    TNativeNodeReader* m_reader = nullptr;
    std::vector<TPerson*>* m_persons = nullptr;
    const std::function<void(TMyData*)>* m_addRecord = nullptr;
    std::size_t m_registered = 0;
    std::size_t m_place = 0;  // of the next person
    std::size_t m_familyPlace = 0;  // of the next family record, among them
    bool m_reservedPersons = false;
    qint64 m_expectedPersons = 0;
    std::atomic<bool> m_unreadable{false};
    std::atomic<bool> m_damaged{false};
    // One node reader per thread, kept from block to block, so that the
    // texts it has met stay at hand; made as threads first decode.
    std::vector<std::unique_ptr<TNativeNodeReader>> m_threadReaders;
    // The same for the open file: a thread opens it once, not for every block.
    std::vector<std::unique_ptr<ByteFile>> m_threadFiles;
    // The same for the notes of place lines.
    TPlacePassNotes* m_placeNotes = nullptr;
    std::vector<TPlacePassNotes::Writer*> m_threadNotes;
    std::atomic<std::size_t> m_nextReader{0};
    quint64 m_run = 0;  // tells this read's readers from an earlier read's
    // The calling thread's place in m_threadReaders and m_threadFiles; their
    // size for a thread beyond the expected ones.
    std::size_t ThreadSlot();
};

}  // namespace wzk
