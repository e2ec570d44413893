#pragma once
// Puts the search and person dialogs where the rest of the program asks
// for them: the main window's go-to, new person, search, replace,
// identifier search and search again; the person of an association in the
// person editor; the file's start person; the watch list's add button.

class QString;

namespace wzk {

void InstallSearchDialogs();

class TPerson;
// The person of an association: the person choice dialog with its new
// person button; 1 (take) with the person chosen, 2 when cancelled.
int ChooseAssociationPerson(TPerson*& chosen);

// The main window's go-to: the go-to dialog (it makes the person chosen
// current); null when cancelled; openEditor as its check box says.
TPerson* AskMainGoToPerson(bool& openEditor);
// The names and sex of the main window's new person, asked in the
// new-person dialog; false when cancelled.
bool AskMainNewPerson(QString& surname, QString& givenNames, int& sex);

}  // namespace wzk
