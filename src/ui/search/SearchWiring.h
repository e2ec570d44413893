#pragma once
// Puts the search and person dialogs where the rest of the program asks
// for them: the main window's go-to, new person, search, replace,
// identifier search and search again; the person of an association in the
// person editor; the file's start person; the watch list's add button.

namespace wzk {

void InstallSearchDialogs();

class TPerson;
// The person of an association: the person choice dialog with its new
// person button; 1 (take) with the person chosen, 2 when cancelled.
int ChooseAssociationPerson(TPerson*& chosen);

}  // namespace wzk
