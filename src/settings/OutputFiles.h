#pragma once
// What the program does with a file it has just written for the user.

#include <QString>
#include <QStringList>

namespace wzk {

struct FileDialogAnswer;
struct FileDialogRequest;

// The save dialog, shown again while the chosen file exists and the user
// does not answer Yes to "OverwriteFile".  A name without an extension gets
// the one of the chosen filter (extensions[filter - 1], without the full
// stop), else the request's default.  False when the user cancelled.
bool ChooseFileToWrite(const FileDialogRequest& request, FileDialogAnswer& answer,
                       const QStringList& extensions = {});

// When the desktop has a program for the file (CanOpenFile), asks
// ("OpenOutputFileNow", Yes/No) whether to open it there, and opens it on
// Yes through OpenUrlOrFile (platform/Desktop.h: existing files that cannot
// run), which reports a failed open.  An empty path, or a file nothing can
// open, does nothing.
void AskOpenOutputFile(const QString& path);

}  // namespace wzk
