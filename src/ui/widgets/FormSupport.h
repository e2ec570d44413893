#pragma once
// What every form of the program does around its own work: the system font,
// its texts from the language file, and its place on the screen.

#include <QCoreApplication>
#include <QPointer>
#include <QList>
#include <QString>

#include <functional>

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

// Puts the texts of the form's section (its objectName) of the interface
// language's file on the form: "$CAPTION" on its title (never on the main
// window's), and by each named component's kind: name on the text of a
// label, button, group box, menu, action, tab page or plain-text memo and on
// the title of a file dialog; name + ".Filter" on a file dialog's filters;
// name + "." + i on item i of a list, combo box (digit-only items without a
// text stay; the selection is kept), tree (nodes in tree order) or table
// column; name + ".Hint" on the tool tip.  An empty text is taken from the
// fallback language; a text missing in both leaves the component as it is.
// Components whose name begins with "_" are never translated.  The one way
// every form gets its texts: when it is made and at each language switch.
void TranslateForm(QWidget* form);
// The same for a part added to a form after it got its texts (a menu filled
// later): the part's named children read the form's section.
void TranslateFormPart(QWidget* form, QObject* part);
// The former name of TranslateForm.
inline void ApplyFormTexts(QWidget* form) { TranslateForm(form); }

// The program's forms: every named top-level window, the main window first,
// without menus and the file dialogs that belong to a form.
QList<QWidget*> ProgramForms();
// False for the platform's own windows (tool tips, internal helpers): their
// class or object name comes from the toolkit.
bool IsTranslatableForm(const QWidget* form);
// TranslateForm on every program form.
void TranslateAllForms();
// After a language switch: every program form and its controls get a
// language change, which Qt's own controls answer with their new texts and
// forms with texts made in code (headings, captions) with theirs.
void AnnounceLanguageChange();
// True when the text holds an ASCII letter.
bool ContainsLetter(const QString& text);

// The program's main window while it is shown, else null.
QWidget* FindMainWindow();

// A window kept for the whole run lets go of the persons it showed or chose
// when the open data is freed: forget runs then, as long as owner lives.
void ForgetPersonsWithData(QObject* owner, std::function<void()> forget);

// A dialog made once that the main window owns: made anew when the main
// window has gone (and the dialog with it); the end of the run deletes what
// is left.
template <typename F> F& MainWindowDialog()
{
    static QPointer<F> form;
    static const bool cleanUp = [] {
        qAddPostRoutine([] { delete form.data(); });
        return true;
    }();
    Q_UNUSED(cleanUp);
    if (!form)
        form = new F(FindMainWindow());
    return *form;
}
// The top-left point that centres a window of the given size over the main
// window (kept inside the desktop), or in the screen's work area when no main
// window is shown.
int GetCenteredLeft(int width);
int GetCenteredTop(int height);

// Shows or hides the administrator shield on a button.
void SetElevationRequiredState(QAbstractButton* button, bool required);

}  // namespace wzk
