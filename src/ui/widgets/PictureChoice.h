#pragma once
// The one question for a picture file: the program's list of picture types
// with "all picture files" preselected, asked through the user-interface
// service (so tests answer it).

#include <QString>

namespace wzk {

// The chosen file's full path; empty when the user cancelled.
QString AskPictureFile(const QString& title, const QString& folder);

}  // namespace wzk
