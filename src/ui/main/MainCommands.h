#pragma once
// The main window's commands on persons and on the whole data: new person,
// go to, delete a group or the popup's person, sort, search again and the
// web pages.  They run as MainFormHooks().Commands under their actions'
// names.  The windows they open belong to other parts of the program and
// come in through MainCommandDialogs(); a command whose window is missing
// is not installed, so its menu item stays disabled.

#include <QString>

#include <functional>

namespace wzk {

class TPerson;

struct TMainCommandDialogs {
    // The new-person dialog: surname, given names and sex (0..3); false
    // when cancelled.  Built in: a small dialog of its own.
    std::function<bool(QString& surname, QString& givenNames, int& sex)> AskNewPerson;
    // The go-to dialog: the chosen person, null when cancelled; openEditor
    // reports the dialog's "open the editor" check box.  Built in: asks for
    // an id or the beginning of a name.
    std::function<TPerson*(bool& openEditor)> AskGoToPerson;
    // The person editor on a person (newPerson: its new-person mode).  Null:
    // the commands end after showing the person.
    std::function<void(TPerson* person, bool newPerson)> OpenPersonEditor;
    // The input-mode question before the first new person in read-only mode.
    std::function<void()> AskInputMode;
    // The group criteria dialog: marks the group in the person selection;
    // false when cancelled.
    std::function<bool()> MarkPersonGroup;
    // The multiple choice of the watch list's add button: the persons of the
    // person selection (fromSelection) or all persons; the checked ones.
    std::function<QList<TPerson*>(bool fromSelection)> ChooseWatchListPersons;
    // The multiple choice the personal sheets read, filled with these
    // persons, every one checked (the watch list's print button).
    std::function<void(const QList<TPerson*>& persons)> PreparePersonalSheets;
    // The confirmation listing the group; true for Yes.
    std::function<bool()> ConfirmGroupDelete;
    // The search dialog (Search > Search for).
    std::function<void()> RunSearchDialog;
    // The sort dialog; false when cancelled.  Null: the stored sort options
    // are used as they are.
    std::function<bool()> AskSortOptions;
};
TMainCommandDialogs& MainCommandDialogs();

// The person the go-to text names: an xref id with or without "@" ("I12",
// "@I12@"), else the first person in list order whose display name begins
// with the text (letter case ignored).  Null for an empty text or no match.
TPerson* FindPersonForGoTo(const QString& text);

// Searches all persons for the search words again: every match goes into
// the person selection, which is left on its first node; returns the first
// match in list order, null when none matches.
TPerson* FirstSearchMatch(bool allFields);

// Puts the commands whose windows are there into MainFormHooks().Commands
// (again after a window was added) and refreshes the main window's menus.
void InstallMainCommands();

// The command "LoeschePerson" of the navigator's person popup: asks and
// deletes the person, then shows the next one as the navigator's boxes say.
// shown: the shown partner, centre, father, mother (nulls allowed); firstChild
// may be null.
void DeleteContextPerson(TPerson* person, const QList<TPerson*>& shown, TPerson* firstChild);

}  // namespace wzk
