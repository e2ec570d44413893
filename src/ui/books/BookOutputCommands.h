#pragma once
// The main window's book and sheet commands: the output dispatch's runners
// for books and sheets, and the commands of the tool button, the person
// menu and the navigator that start them.  The sheets take their persons
// from the multiple-choice dialog (TPersonenAuswahlForm2) and their
// partnerships from the family choice (TFamAuswahlForm): the commands fill
// them, the list dialog's two sheet lists show them.

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace wzk {

class TPerson;

void InstallBookOutputCommands(QHash<QString, std::function<void()>>& commands);

// The personal sheet of one person (the navigator's popup person, else the
// current one), shown in the document preview.
bool RunPersonalSheetOf(TPerson* person);
// The family sheets of the person's partnerships whose partner is among
// `shown` (the navigator's persons): up to the first such partner, with
// every partnership without partner on the way.  An empty `shown` takes
// every partnership of the person.
bool RunFamilySheetsOf(TPerson* person, const QList<TPerson*>& shown);
// The list dialog's sheet lists (page 4 personal, 21 family): a person
// group and the multiple choice, or the choice of partnerships, then the
// sheets; false when the user cancelled or nothing was made.
bool RunSheetList(int page);

}  // namespace wzk
