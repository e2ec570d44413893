#pragma once
// The duplicate search with its windows, and the change history command:
// what the main window's "Personen zusammenführen..." and
// "Änderungshistorie..." run.

namespace wzk {

// Looks for duplicate persons, shows the candidate list and merges the
// chosen pairs; true after a merge run (the caller shows the report),
// false without data or when the list was cancelled.
bool SearchDuplicatePersons();

// Fills the main window's hooks for the merge windows and the change
// history (before the main window's commands are installed).
void InstallMergeWindows();

}  // namespace wzk
