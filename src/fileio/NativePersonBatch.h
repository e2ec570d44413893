#pragma once
// The person sections of a save encoded on worker threads: persons are
// kept as the walk passes them and, before anything else is written (or at
// the end), encoded into one buffer per block of persons and written in
// order, so the bytes are those of one person after the other.

#include <vector>

namespace wzk {

class TNativeWriter;
class TPerson;

class TNativePersonBatch {
public:
    explicit TNativePersonBatch(TNativeWriter& writer) : m_writer(writer) {}
    void Add(TPerson* person) { m_persons.push_back(person); }
    // Writes the persons kept so far.
    void Flush();

private:
    TNativeWriter& m_writer;
    std::vector<TPerson*> m_persons;
};

}  // namespace wzk
