#pragma once
// Which buttons of the main tool bar are shown: the visibility string (one
// character per plain button, "1" shown), applying it to a tool bar, and the
// dialog that lets the user tick the buttons.  The choice is kept in the
// per-user settings (Allgemein/TBButtonVisibility6).

#include <QDialog>
#include <QString>

class QAction;
class QListWidget;
class QToolBar;

namespace wzk {

// The visibility string of a fresh installation (21 buttons).
QString DefaultToolBarVisibility();

// A plain button: a tool button of the button style.  Separators, check
// buttons, drop-down buttons and the update notice take no part.
bool IsPlainToolButton(const QAction* action);
// The plain buttons of the tool bar in tool bar order.
QList<QAction*> PlainToolButtons(const QToolBar* bar);

// Shows button i exactly when character i is "1"; separators are shown
// except a leading one and one after another visible separator.
void ApplyToolBarVisibility(QToolBar* bar, const QString& visibility);
// The number of plain buttons before the button; -1 when it is not on the
// tool bar.  Separators are not counted.
int FindToolButtonSlot(const QToolBar* bar, const QAction* button);
// The tool bar's present state as a visibility string.
QString ToolBarVisibilityString(const QToolBar* bar);
// A stored string made to fit the tool bar: cut to its button count, a
// missing character (older, shorter string) takes the button's default.
QString FitToolBarVisibility(const QString& stored, int buttonCount);

class TTBAnpassenForm : public QDialog {
    Q_OBJECT
public:
    explicit TTBAnpassenForm(QToolBar* bar, QWidget* parent = nullptr);

    // Refills the list from the tool bar's real state.
    void FillButtonList();
    // Builds the string from the list, applies and stores it.
    void ButtonOKClick();
    // FillButtonList and ButtonOKClick without showing the dialog: the stored
    // string follows a button shown or hidden elsewhere.
    void RefreshAndApply();
    QListWidget* List() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolBar* m_bar = nullptr;
    QListWidget* m_list = nullptr;
};

}  // namespace wzk
