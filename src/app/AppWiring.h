#pragma once
// The main window's hooks filled with the program's own services: recovery
// copies, printer probe, welcome window, file associations, options dialog,
// about box and the media attaching dialogs.  Tests leave the hooks empty or
// install their own.

namespace wzk {

struct TOptionsApplied;

void InstallMainWindowServices();

// The navigator's add buttons link relatives through the person editor's
// linking operations and dialogs.
void InstallNavigatorRelativeLinks();

// What the options dialog's OK changed reaches the program: the person list
// sorted again for a new surname display mode, the person windows and the
// name search marked for refilling, the preview's margins, the online-search
// button, the tool bar's look, the caption and count.
void ApplyChangedOptions(const TOptionsApplied& what);

// The main window's input-mode command: the input-mode dialog; on OK the
// mode is stored and the person editor opens next at the new mode's page
// (the basics when simple, the life course when read-only, the page it
// showed last when complete).  False when cancelled.
bool ChooseInputMode();

}  // namespace wzk
