#pragma once
// The main window's book commands: the book menu (one entry per book kind
// of the book options dialog, in the interface language) and the tool
// bar's book button.  Each shows the book options dialog (an entry of the
// menu first sets the book kind) and, after OK, builds the book through the
// output dispatch's book builder.

#include "render/OutputDispatch.h"

#include <QHash>
#include <QString>

#include <functional>

namespace wzk {

// Builds the book of kind Options().BookType (also the request's Page) for
// the request's target; the books install it.  False when nothing was made.  Null: OK only keeps the
// options.  An exception it lets through is shown as
// "UnknownProblemCreatingBook" with its message; the options it changed are
// put back.
using TBookBuilder = std::function<bool(const TOutputRequest& request)>;
TBookBuilder& BookBuilder();

// Shows the book options dialog for the book kind (an index of TBookType;
// -1 keeps the stored one); true after OK.
bool BuchDruckenClick(int bookType);
// Fills the main window's book menu ("Buch1") from the dialog's tree.
void RebuildBookMenu();
// "TBBuchDrucken" and the book runner of the output dispatch.
void InstallBookCommands(QHash<QString, std::function<void()>>& commands);

}  // namespace wzk
