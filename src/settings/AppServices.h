#pragma once
// Small application services every subsystem calls: the program's plain
// message box (always captioned with the product name), the consent question
// before person data go to the online record search, the clipboard, and two
// hooks that do nothing.  The boxes are shown by the installed user interface
// (services/UiService.h), so tests answer them from a script.

#include "base/Product.h"

#include <QString>

namespace wzk {

// Shows a box with the flags unchanged (MB_* of UiService.h); returns the id
// of the pressed button, or 0 when not even the fallback box could be shown.
// key is the language key the text came from (recorded by tests; may be empty).
int ShowMessageBoxCaption(const QString& text, const QString& caption, int flags, const QString& key = {});
int ShowMessageBox(const QString& text, int flags, const QString& key = {});
int ShowInfoMessage(const QString& text, const QString& key = {});  // OK only, no icon

// Consent to the online record search as InternetSearch/InternetSearchVariant
// says; the texts come from the language file.
bool ConfirmOnlineRecordSearch(bool force, bool once, bool all);
bool ConfirmBackgroundRecordSearch();

// The same on a given stored consent and text lookup.  Consent as the stored setting says
// (2 allowed, 1 ask every time, 0 ask only when forced; anything else: no).
// Asks a Yes/No question (No as default) with a show-always check box;
// clearing it stores the answer in consent (2 for Yes, 0 for No).
// translate gives the texts of the keys "InternetSearchInfoOnce",
// "InternetSearchInfoAll", "InternetSearchInfoBackground" and "InternetSearchInfo".
using TranslateFunction = QString (*)(const QString& key);
bool ConfirmOnlineRecordSearch(int& consent, bool force, bool once, bool all, TranslateFunction translate);
bool ConfirmBackgroundRecordSearch(int& consent, TranslateFunction translate);

// Replaces the clipboard's content with the text (needs a GUI application).
void CopyTextToClipboard(const QString& text);

// Hooks without effect, kept for the callers that name them.
void WriteLog(const QString& text);
void WriteLogText(const QString& text);
void DoNothing();

}  // namespace wzk
