#pragma once
// What the program does with a file it has just written for the user.

#include <QString>

namespace wzk {

// Asks ("OpenOutputFileNow", Yes/No) whether to open the file in the
// program the desktop associates with it, and opens it on Yes through
// OpenUrlOrFile (platform/Desktop.h: existing files that cannot run); a
// failed or refused open is reported with "ErrorWhileOpening".  An empty
// path does nothing.
void AskOpenOutputFile(const QString& path);

}  // namespace wzk
