#pragma once
// The main window's group commands: "Gruppe löschen..." (the criteria
// dialog and the confirmation), "Inseln zeigen..." (the islands window) and
// "Gemeinsamer Vorfahr..." (the two-person choice and the common-ancestor
// window), and the group marking the watch list's add button uses.

namespace wzk {

// Fills the hooks (before the main window's commands are installed).
void InstallGroupWindows();

}  // namespace wzk
