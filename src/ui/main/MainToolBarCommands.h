#pragma once
// The main window's tool bar commands: its popup menu (large icons, icon
// texts, customising, the online-search button), the look, the stored
// visibility applied at start; and the update notice, its button and the
// quiet update check at start.

namespace wzk {

class TMainForm;

// Builds the tool bar popup, applies the look and the stored visibility, and
// puts the tool bar commands into MainFormHooks().Commands.
void InstallToolBarCommands(TMainForm* main);
// The part for the main window once it exists (the commands are installed
// before it is made at start): popup, stored visibility and look.
void SetUpToolBar(TMainForm* main);

// Images, captions and button size of the tool bar from Allgemein/BigIcons
// and IconText.
void ApplyToolbarLook(TMainForm* main);

// "Internet-Symbol zeigen": shows or hides the online-search button and
// stores the visibility string at once.
void ShowInternetSymbolClick(TMainForm* main);

// The notice button follows Common/NV: hidden when empty, else visible with
// the new version in its hint.
void ShowUpdateNotice();
// The notice's click: opens Common/NL when it is an https page of the
// product's own site, else the home page (kept as NL).
void UpdateNoticeClick();
// The quiet check at start: when Allgemein/AutoCheckUpdates is on and a check
// is due (or a newer version is known), checks without asking; when a newer
// version exists, the update command runs.
void AutomaticUpdateCheck();

}  // namespace wzk
