#pragma once
// Proposal lines of the automatic research tasks: question marks in names,
// dates and places, and facts with a date or place but no source citation,
// for one person with its own families.  Both append to the list (the
// caller clears it per person); a person without a root adds nothing.

namespace wzk {

class TPerson;
class TStringList;

void CollectQuestionMarkTasks(TPerson* person, TStringList& list);
void CollectMissingSourceTasks(TPerson* person, TStringList& list);

}  // namespace wzk
