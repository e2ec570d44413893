#pragma once
// The GEDCOM 5.5.1 writer: the open family data as a GEDCOM file in UTF-8
// (with byte-order mark) or in the ANSI code page, CR LF line ends.  A header
// record built from the program's state, every record of the store (by type
// in the store's order, within a type in natural xref-id order; the stored
// header record never), and the trailer.  Every line goes through the GEDCOM
// line writer (GedcomLineWriter.h); a few values are regenerated on the way
// (person names from their parts, dates in GEDCOM form, media paths).
//
// The file is written through QSaveFile: an existing file is replaced only
// once the new one was written completely, and a failed write leaves the
// old file as it was.

#include <QString>

// GedcomWriter.h: WriteGedcomFile(path, keepCurrentName, utf8) (header from
// the program state, records through TAllData::WriteGedcomRecords in natural
// id order, trailer), WriteGedcomToDevice (benchmarks, tests),
// WriteGedcom(node, file, utf8) (one tree with the writer's rules),
// GetGedcomNameValue. Names change only after a successful write; the one-shot
// WriteMarkedOnly flag is cleared on every way out; work numbers are only
// read. A record whose id is no xref ("0 _EVENT_DEFN Census") is written as it
// was read; records sharing an id keep their read order. OutputFilePath is the
// file being written; media folders follow MediaTargetFolder (NativeFormat.h)
// and TAllData::RelativeMediaPaths. The records are encoded in blocks of 256
// on worker threads (WriteOrderedBlocks, TGedcomFile without device) and
// written in order; a record that changes the data on its way (a media path
// found elsewhere, a change date that was a phrase) makes its block be written
// again on the calling thread, in order.

class QIODevice;

namespace wzk {

class TGedcomFile;
class TMyData;

// Writes the open data to the file.  keepCurrentName: an export (the open
// file keeps its name when it has one).  utf8: UTF-8, else the ANSI code
// page.  True when the file was written; on failure the user was told
// ("CouldNotOpenFile", "ProblemWhileSaving") and nothing else changed.
// On success the written file becomes the open file (unless kept) and the
// data counts as saved when the open file is a GEDCOM file or has no name.
// The one-shot "marked persons only" flag of the data is cleared on every
// way out.
bool WriteGedcomFile(const QString& path, bool keepCurrentName, bool utf8);

// The same bytes on an open device, without names, messages or progress
// changes of the program's file state (benchmarks, tests).  fileName is the
// name the header's FILE line gives; the media rules take the folder of
// OutputFilePath.  False on a write error.
bool WriteGedcomToDevice(QIODevice& device, const QString& fileName, bool utf8);

// The header record of the table of the GEDCOM writer.
void WriteGedcomHeader(TGedcomFile& file, const QString& fileName, bool utf8);

// One record tree (or any subtree) with the writer's rules: the node's line
// and its children in order.  A node without parent is a record root.
void WriteGedcom(TMyData* node, TGedcomFile& file, bool utf8);

// The NAME value of a person's NAME node rebuilt from its parts:
// NPFX GIVN /SPFX SURN/ NSFX, empty parts left out, "/" in a part as "\".
QString GetGedcomNameValue(const TMyData* nameNode);

}  // namespace wzk
