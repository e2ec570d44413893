#pragma once
// Attaching a media file to a record, so that it stays reachable when the
// family file travels: the file is copied beside the family file (into its
// media folder, or between a removable drive and the hard disk) as the user
// answers or the options say, then an "OBJE" entry with file, format, title
// and (for the current person) date is appended.  And turning a picture in
// the clipboard into a JPEG file in the media folder.
//
// Copies never overwrite: a different file of the same name gets the first
// free "name(2).ext"; names from outside are cleaned first.

#include <QImage>
#include <QString>

namespace wzk {

class TMyData;
class TPerson;

// What attaching needs of the windows above the model; each may be null.
struct TMediaAttachHooks {
    // The main window's File > Save (for a family file without a name).
    void (*SaveDataFile)() = nullptr;
    // Shows the picture and asks for its title; false when cancelled.
    bool (*AskPictureTitle)(const QImage& picture, QString& title) = nullptr;
    // The person editor is open (its person names pasted pictures).
    bool (*PersonEditorVisible)() = nullptr;
};
extern TMediaAttachHooks MediaAttachHooks;

// Attaches the file to the record, or to the current person when record is
// null; true when the entry was added.  Messages and questions go through
// Ui() with their keys.
bool AddMediaFiles(const QString& path, TMyData* record);
// The same for the record, or without one for the given person (the
// person editor's, which need not be the program's current person yet).
// With the editor's rules: a copy made for a change of drive goes into
// the family file's media folder, and another file of the same name there
// gives the copy a free name.
bool AddMediaFileTo(const QString& path, TMyData* record, TPerson* person);
// Both: editorRules false is AddMediaFiles's way.  Without withFormat no
// "FORM" line is written (the details dialog's attach).
bool AttachMediaFile(const QString& path, TMyData* record, TPerson* person, bool editorRules,
                     bool withFormat = true);

// The clipboard picture as a new JPEG file (quality 95) in the media
// folder: empty when there is none or the user declined, "." when nothing
// was made (title cancelled, saving failed), else the new file's path.
// With title given, it receives the title the user typed.
QString PastePictureFromClipboard(QString* title = nullptr);
// The same with the picture given (the clipboard is cleared afterwards).
QString PastePicture(const QImage& picture, QString* title = nullptr);

// A file name from outside made safe for a folder of ours: reserved and
// control characters become blanks, leading dots and blanks go; empty when
// nothing is left.
QString CleanMediaFileName(const QString& name);

}  // namespace wzk
