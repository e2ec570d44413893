#pragma once
// The interface language on the windows: the first activation when the main
// window is shown, the language menu (one radio item per language file), and
// the switch to another language, which puts the new texts on every open
// window at once.

#include <QString>
#include <QStringList>

class QActionGroup;
class QMenu;

namespace wzk {

// The first activation: the configured language's texts, month names and
// tag catalogues (core/InterfaceLanguage.h), the language menu when one is
// given, and the texts of every window.
void ActivateLanguage(QMenu* menu, QActionGroup* group);
// Fills the menu with one checkable item per language file of the language
// folder (caption: its General/LangName, with " [file name]" when an earlier
// item has the same caption), data: the file's base name; the item of
// UiLangName() is checked.
void BuildLanguageMenu(QMenu* menu, QActionGroup* group);
// Puts the language on every window, loads its message texts and Qt's own
// texts, and renews the tag catalogue.  Nothing when the language has no file.
void ApplyLanguage(const QString& name);
// The help file of the interface language; empty when none is shipped.
QString HelpFilePath();
// Hands the help file to the desktop's viewer through the checked opener;
// false without a help file or when nothing opened it.  A compiled help
// file cannot be opened at a topic from outside, so every topic (510: tips
// on entering data, 0: the contents) opens it at its start.
bool ShowHelpTopic(int topic);

}  // namespace wzk
