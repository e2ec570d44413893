#pragma once
// The user's own fact and event types: one small INI file per type in the
// folder "EVEN_INDI" (persons) or "EVEN_FAM" (families) of the user documents
// folder.  The section is "EVEN" (with place and date) or "FACT" (without);
// the keys LangID, Type and Description.  The tag catalogue reads every file
// of both folders; its key for a type is the section, ".", and the name.

#include <QString>

namespace wzk {

struct TUserFactType {
    QString name;         // as typed; the file name is made from it
    QString description;  // free text, may hold line breaks
    bool isFact = false;  // FACT: no place and date
};

// The folder of person or family types (created on demand).
QString UserFactTypeFolder(bool personTypes);

// Writes the type.  With fileName empty a new file is made in the folder,
// named after the type (path separators and other characters a file title
// cannot hold become blanks; an existing file is never overwritten: the name
// gets a number) and fileName is set.  With fileName set, that file is
// written anew: its other keys (Attr, Name, ReadOnly, language variants) are
// kept, and they move with the section when the kind changes.  Returns the
// tag path ("EVEN.name" / "FACT.name"), empty when the file could not be
// written.
QString WriteFactFile(const QString& folder, const TUserFactType& type, QString& fileName);

// A type as stored (for editing); false when the file holds none.
bool ReadFactFile(const QString& fileName, TUserFactType& type);

}  // namespace wzk
