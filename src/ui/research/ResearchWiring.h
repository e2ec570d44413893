#pragma once
// Wires the research windows into the main window: the task manager, the
// automatic tasks, the statistics submenu and the plug-ins of the Tools menu.

class QMenu;

namespace wzk {

void InstallResearchWindows();
// The internet search and GEDBAS upload windows, the background search's
// hooks (open, clear, the tool button and animation) and the person
// editor's single-person search; part of InstallResearchWindows.
void InstallOnlineSearchWindows();
// Adds one entry per usable plug-in to the menu (the main window's Tools
// menu); returns the number added.
int LoadPluginMenu(QMenu* tools);
// Turns the main window's "Statistik" command into the submenu of the
// fifteen statistics.
void AttachStatisticsMenu();

}  // namespace wzk
