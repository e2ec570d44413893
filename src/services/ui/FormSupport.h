#pragma once
// What every form of the program does around its own work: the system font,
// its texts from the language file, and its place on the screen.

#include <QString>

class QAbstractButton;
class QObject;
class QWidget;

namespace wzk {

// Gives a window the desktop's user-interface font and passes the face name
// on to its named controls (SetFormFontName).  Anything but a window is left
// alone.  Called by every form when it is created.
void ApplyFormFont(QWidget* form);
// The face name goes to the window itself and to every named control of the
// kinds that show text; named children of any kind are visited in turn.  An
// unnamed child keeps its font, and so does everything below it.
void SetFormFontName(QObject* component, const QString& faceName);

// Puts the texts of the form's section of the interface language's file on
// the form: "$CAPTION" on its title, a component's name on its text (labels,
// buttons, group boxes, file dialogs), name + ".Hint" on its tool tip, name +
// ".Filter" on a file dialog's filters.  An empty text is taken from the
// fallback language; a text missing in both leaves the component as it is.
// Drop-down lists, list boxes and trees take their entries from name +
// ".Items" (texts separated by "|") when the number of texts fits, a tab
// takes the name of its page; a check
// group box takes its caption.  Components whose name begins with "_" are
// never translated.
void ApplyFormTexts(QWidget* form);

// The program's main window while it is shown, else null.
QWidget* FindMainWindow();
// The top-left point that centres a window of the given size over the main
// window (kept inside the desktop), or in the screen's work area when no main
// window is shown.
int GetCenteredLeft(int width);
int GetCenteredTop(int height);

// Shows or hides the administrator shield on a button.
void SetElevationRequiredState(QAbstractButton* button, bool required);

}  // namespace wzk
