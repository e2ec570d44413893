#pragma once
// Pictures of windows for a person to look at: with WZK_SCREENSHOT_DIR set,
// a test saves what a widget shows there (run the binary under xvfb-run with
// QT_QPA_PLATFORM=xcb to see real fonts).  Without it nothing is written, so
// the suite never leaves pictures behind.

#include <QString>
#include <QStringList>

class QWidget;

namespace wzk::test {

// Saves the widget as <WZK_SCREENSHOT_DIR>/<name>.png after letting pending
// paint and layout events run; returns the path, empty when not asked for.
QString SaveScreenshot(QWidget* widget, const QString& name);

// What a picture would show cut off: the shown labels (the status bar's
// panels too), buttons, check boxes, group box titles, tabs, tool buttons
// that show their text, the entries of trees and check lists (a check list
// that scrolls sideways counts) and the text of editable boxes, whose text
// needs more room than they have, and hints
// with a line wider than the screen; one line each ("object: text").  Lets a picture test assert
// that every text is readable in each language.
QStringList ClippedTexts(QWidget* window);
// Of these only the entries of trees and check lists and the texts of
// editable boxes.
QStringList ClippedEntries(QWidget* window);

}  // namespace wzk::test
