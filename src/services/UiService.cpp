/*
 * Hands out one shared interface pointer that starts at a built-in silent object, so Ui() has a
 * target before anything is installed.
 */
#include "services/UiService.h"

namespace wzk {

int DefaultAnswer(int flags)
{
    const int buttons = flags & MB_BUTTONMASK;
    // 0x103 yields 1 here and buttons 3, so IDNO; a default beyond the box's buttons falls back to
    // the first.
    const int def = (flags & MB_DEFMASK) >> 8;  // 0 first, 1 second, 2 third
    switch (buttons) {
    case MB_OKCANCEL: return def == 1 ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE: return def == 1 ? IDRETRY : def == 2 ? IDIGNORE : IDABORT;
    case MB_YESNOCANCEL: return def == 1 ? IDNO : def == 2 ? IDCANCEL : IDYES;
    case MB_YESNO: return def == 1 ? IDNO : IDYES;
    case MB_RETRYCANCEL: return def == 1 ? IDCANCEL : IDRETRY;
    default: return IDOK;
    }
}

int SilentUserInterface::ShowMessage(const UiMessage& msg, bool* dontShowAgain)
{
    if (dontShowAgain)
        *dontShowAgain = false;
    return DefaultAnswer(msg.flags);
}

namespace {

SilentUserInterface g_silent;
IUserInterface* g_ui = &g_silent;

}  // namespace

IUserInterface& Ui() { return *g_ui; }

// The pointer is not owned: the caller keeps the object alive while installed.
void SetUserInterface(IUserInterface* ui) { g_ui = ui ? ui : &g_silent; }

}  // namespace wzk
