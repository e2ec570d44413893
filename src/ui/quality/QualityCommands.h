#pragma once
// The main window's commands and hooks of the data quality windows: the
// plausibility check (collect and interactive), with Ctrl the repair run and
// with Ctrl and Alt the list of links that point nowhere,
// the partner status, the data correction, the family sort dialog, and the
// person editor's check while typing.

#include <QHash>
#include <QString>

#include <functional>

namespace wzk {

class TPerson;

// Puts the commands into the main window's table and fills the hooks of the
// main window's other commands (OtherCommandWindows) and of the editor; call
// before the main commands are installed.
void InstallQualityCommands(QHash<QString, std::function<void()>>& commands);

// The repair run with its windows (sex questions, protocol, final message);
// the plausibility command with Ctrl and the plausibility window's
// "Reparatur" button.  Returns the number of changes.
int RunRepairCommand();

// The links of all records that name no record, sorted, in the protocol
// window under "XDanglingLinksFound" (the plausibility command with Ctrl and
// Alt).
void ShowDanglingLinks();

// The live check of the person editor: the person's findings in the
// plausibility window; true when the user chose to go back to the person.
bool CheckPersonWhileTyping(TPerson* person);

}  // namespace wzk
