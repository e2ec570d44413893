#pragma once
// The input-mode dialog: read-only, simple or complete.  A forced choice
// (the first opening of the editor, a new person in read-only mode) offers
// only simple and complete and cannot be cancelled.

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace wzk {

class TInputmodeForm : public QDialog {
    Q_OBJECT
public:
    explicit TInputmodeForm(QWidget* parent = nullptr);

    // Set before showing; cleared again when the dialog closes.
    bool ForcedChoice = false;
    // Checks the radio button of the mode (when it is offered) and enables
    // OK and Cancel as the choice allows.
    void Prepare(int mode);
    // The mode of the checked button, -1 when none is checked.
    int ChosenMode() const;

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateOk();

    QRadioButton *m_readOnly = nullptr, *m_simple = nullptr, *m_complete = nullptr;
    QPushButton *m_ok = nullptr, *m_cancel = nullptr;
};

// Shows the dialog and returns the chosen mode, or -1 when cancelled.  A
// forced choice hides the read-only mode.
int AskInputModeDialog(int current, bool forced, QWidget* parent);

}  // namespace wzk
