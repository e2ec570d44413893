#pragma once
// Puts the search and person dialogs where the rest of the program asks
// for them: the main window's go-to, new person, search, replace,
// identifier search and search again; the person of an association in the
// person editor; the file's start person; the watch list's add button.

namespace wzk {

void InstallSearchDialogs();

}  // namespace wzk
