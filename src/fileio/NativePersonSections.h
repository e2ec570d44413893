#pragma once
// Person sections of a native file decoded on worker threads.  The reading
// loop only passes over each section (the items' lengths say where it
// ends); then the sections are decoded in parallel from the file, and the
// persons get their ids and are registered in file order, exactly as one
// after the other would have.

#include <QString>

#include <vector>

namespace wzk {

class TNativeInput;
class TNodeBlockHelper;
class TPerson;
struct TNativeNodeReader;

class TNativePersonSections {
public:
    // The workers' nodes come from the blocks blocks makes ready (if any).
    TNativePersonSections(const QString& path, const TNodeBlockHelper* blocks) : m_path(path), m_blocks(blocks) {}
    // Passes over the person section at in up to its end byte (or the end
    // of the file), for person; its text decodes in codePage.
    void Take(TNativeInput& in, TPerson* person, int codePage);
    // Decodes every section taken into its person, then gives the persons
    // their ids and registers them in the order taken (as ReadPersonNative).
    // Persons flagged for the watch list go to reader.Watched in that order.
    // False when the file could no longer be read.
    bool Decode(TNativeNodeReader& reader);
    bool Empty() const { return m_sections.empty(); }

private:
    struct Section {
        TPerson* Person;
        qint64 Offset;
        int CodePage;
    };
    QString m_path;
    const TNodeBlockHelper* m_blocks;
    std::vector<Section> m_sections;
};

}  // namespace wzk
