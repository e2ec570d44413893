#pragma once
// The main window's hooks filled with the program's own services: recovery
// copies, printer probe, welcome window, file associations, options dialog,
// about box and the media attaching dialogs.  Tests leave the hooks empty or
// install their own.

namespace wzk {

void InstallMainWindowServices();

}  // namespace wzk
