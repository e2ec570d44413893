#pragma once
// The properties of the open family data that belong to no person: the
// originator (submitter), the file's note and copyright, the start person,
// the date format of the entry fields and the write protection; and the
// facts about the open file.  The properties dialog reads them into a
// TFileProperties, lets the user edit the copy and stores it back; storing
// marks the data modified only when a stored value really changed, so a
// dialog closed without changes (or cancelled) leaves the data untouched.

#include <QChar>
#include <QString>

namespace wzk {

class TPerson;

struct TFileProperties {
    QString Name, Address, Phone, Email;  // the submitter record's NAME, ADDR, PHON, EMAIL
    QString Note, Copyright;              // HEAD.NOTE, HEAD.COPR
    bool FixedStart = false;              // open at StartPerson (kind 2), else at the last shown (kind 1)
    TPerson* Start = nullptr;             // the chosen start person
    QChar DateSeparator;
    QString ShortDateFormat;
    bool WriteProtected = false;
};

// The values as the data and the program hold them now.
TFileProperties ReadFileProperties();
// Stores the edited values; returns true when anything of the data changed
// (and then the data is marked modified).  No submitter record is made
// unless the name or the address is given.
bool StoreFileProperties(const TFileProperties& edited);

// ---- the date format of the entry fields
// The format item for a short date format: 0 day.month.year, 1
// month.day.year, 2 year.month.day, 3 year.day.month; -1 for any other.
int DateFormatItem(const QString& format, QChar separator);
// The format of an item with the separator between the parts (and once more
// at the end when asked); item -1 keeps the current format with its
// separator replaced.
QString BuildDateFormat(int item, QChar separator, bool separatorAtEnd, const QString& current, QChar currentSeparator);

// ---- facts about the open file
struct TFileFacts {
    QString FileName;  // without folder; "[NewFamily]" for unsaved data
    QString Folder;    // empty for unsaved data
    QString Kind;      // by the extension
    QString Size;      // "NumBytes" with the size
    QString Program;   // the program that wrote the file, as the readers found it
};
TFileFacts ReadFileFacts(const QString& path);

// ---- the text proposal for the file's note
// The note with the proposal ("ForwordProposal" with the month and year of
// the earliest creation or change date of any person, else today)
// appended after an empty line.
QString NoteWithProposal(const QString& note);

}  // namespace wzk
