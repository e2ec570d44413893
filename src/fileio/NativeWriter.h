#pragma once
// The native file writer: the open database as a native family file.  It
// serves the save of the family file (with the progress window), the
// background recovery copy (without), and the exports of marked persons
// (persons whose WorkNumber is not 0, with the records their lines reach).
//
// The file is written through QSaveFile: until the last byte is written and
// the file is committed, an existing file of that name stays as it was, and
// a failed save leaves no partial file behind.

#include "fileio/NativeFormat.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// NativeWriter.h: SaveWzkFile(path, showProgress, markedOnly), WriteNativeFile
// (-3/-6/-10), NumberNativePersons, the node writer WriteNativeNode (field
// numbers of person trees through numbered paths: one hash lookup per node, no
// path text), WriteNativeMediaFile, GetOldSurnameText/GetOldGivenNamesText,
// GetNativeFieldId. The file is written through QSaveFile (unbuffered, every
// block checked): a failed save leaves the old file and no partial one. The
// writer writes its sections through TAllData::WriteNativeRecords (above). A
// file read back gives the data as saved: an embedded media link in a person's
// lines has its "FILE" first (the layout writes it first, and the save moves
// it there in the data too); a media record keeps its order; summaries for
// older readers are one text part, and the reader takes a continuation part
// only for the item right before it; a person's sex is inferred from family
// roles only in files of the old layout; a RIN stands where the file has it; a
// media path whose folder the save did not change keeps its separators (the
// reader puts a folder ending in a separator in front of the name as it is).
// Exports of marked persons (WorkNumber not 0) collect the linked records in
// TNativeWriter::ReferencedKeys (insertion order, each once) and write
// ExportStartPerson (the go-to dialog's choice) only when it is exported.
// Display and short names of relatives are made once per write (a save makes
// them for every person on worker threads first, TNativePersonNames). A save
// (not an export) lists its sections (persons, records, frame bytes) and
// encodes them on worker threads through WriteOrderedBlocks: blocks of 256,
// each into memory (TNativeOutput without device) with one writer per thread
// (its own path caches), written in order by the calling thread while later
// blocks are encoded; the recovery copy uses the same writer
// (WriteNativeToDevice, also off the main thread). An export writes one after
// the other, since the order of the records it reaches is that of its persons.

namespace wzk {

class TMyData;
class TPerson;

// The person last chosen in the go-to dialog; an export of marked persons
// starts with it (when it is exported itself).  Cleared when its person
// leaves or the data is closed.
extern TPerson* ExportStartPerson;

// The display and short names of the numbered persons, made once per save
// (relatives repeat them many times), by TPerson::Index.
struct TNativePersonNames {
    std::vector<const TPerson*> Persons;
    std::vector<QString> Display;
    std::vector<QString> Short;
};

// One write: the output, the export filter and what the node writer needs.
// Without a device the output collects the bytes in memory (a part of the
// file encoded on a worker thread).
class TNativeWriter {
public:
    TNativeWriter(QIODevice* device, bool markedOnly);

    TNativeOutput Out;
    bool MarkedOnly = false;
    QString WritePath;       // the file being written (relative media folders)
    bool ShowProgress = false;
    bool TooDeep = false;  // a node lies deeper than the files hold: nothing is written
    // Records the written lines link to in an export ("NOTE@N1@", "FAM@F2@",
    // a person's id alone), each once, in the order first met; they go to
    // the store's scratch list, from which its record walk writes them.
    QSet<QString> ReferencedKeySet;
    QSet<const TPerson*> Watched;
    // Names made before the write (null: each is made when first needed).
    const TNativePersonNames* Names = nullptr;

    void AddReferencedKey(const QString& key);
    // The field number of a full tag path of a person tree; -1 for none.
    int FieldIdForPath(const QString& path);
    // Full tag paths of person trees as numbers, so that a node's path costs
    // a lookup instead of a new text: the path of a child of path parent
    // (-1 for a record root), and the field number of a path.
    int ChildPath(int parent, const QString& tag);
    int FieldOfPath(int path) const { return path < 0 ? -1 : m_pathFields[size_t(path)]; }
    // A person's display name and short name, each made once per write
    // (relatives repeat them many times).
    const QString& DisplayName(const TPerson* person);
    const QString& ShortName(const TPerson* person);

private:
    // The paths below each path (the record roots below -1): a path has few
    // kinds of child lines, so a short list beats hashing the tag; past
    // kShortChildList of them a hash by parent and tag finds them.
    struct ChildEntry {
        QString Tag;
        int Path;
    };
    static constexpr size_t kShortChildList = 16;
    QHash<std::pair<int, QString>, int> m_manyChildPaths;
    std::vector<ChildEntry> m_rootPaths;
    std::vector<std::vector<ChildEntry>> m_childPaths;
    std::vector<QString> m_pathTexts;
    std::vector<int> m_pathFields;
    QHash<QString, int> m_fieldCache;
    QHash<const TPerson*, QString> m_displayNames;
    QHash<const TPerson*, QString> m_shortNames;
};

// Saves the open data.  showProgress: the save of the family file (progress
// window; afterwards the path is the open file and the data unmodified);
// markedOnly: an export of marked persons.  Shows the warnings itself.
bool SaveWzkFile(const QString& path, bool showProgress, bool markedOnly);

// Writes the file: 0 written; -3 the file cannot be created; -6 a write
// failed; -10 there is no person to write (no file is made); -11 the tree
// is deeper than the file holds; -12 the sibling pairs of very large
// families would make the file far too large (nothing is written).
int WriteNativeFile(const QString& path, bool markedOnly, bool showProgress = false);

// The whole open data as a native file into the device (the recovery
// copy's snapshot in memory); path: where the bytes will lie, for relative
// media folders.  Results as WriteNativeFile; nothing is shown.
int WriteNativeToDevice(QIODevice& device, const QString& path);

// Numbers the persons of the list (only the marked ones with markedOnly)
// from 0 in list order into TPerson::Index; returns the count.
int NumberNativePersons(TPerson* anyPerson, bool markedOnly);

// The field number of a node of a person tree by its full tag path; -1 for none.
int GetNativeFieldId(const TMyData* node);

// Writes a node and its subtree (TMyData::WriteNative).
void WriteNativeNode(TNativeWriter& writer, TMyData* node, bool useFieldNumbers);
// Writes a media "FILE" node: as person items (161, 163, 164), with the
// title for a media link (withTitle), or as a plain node (asNode).
void WriteNativeMediaFile(TNativeWriter& writer, TMyData* node, bool withTitle, bool asNode);

// The texts of a NAME node that the file repeats for older readers.
QString GetOldSurnameText(const TMyData* nameNode);
QString GetOldGivenNamesText(const TMyData* nameNode);

}  // namespace wzk
