#pragma once
// The program's own message box: a notice (OK), a Yes/No question or an
// OK/Cancel question, always with the check box "show always" below the text.
// Callers show it only while their option is on, pass the option as the check
// box's state and store GetShowAlways() back after it closed.  One instance
// for the program (MsgBoxForm()); not reentrant.

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace wzk {

class TMsgBoxForm : public QDialog {
    Q_OBJECT
public:
    enum Kind { Notice = 1, Question = 2 };
    enum DefaultChoice { StandardDefault = 0, YesDefault = 1, CancelDefault = 2 };

    explicit TMsgBoxForm(QWidget* parent = nullptr);

    // Each replaces the previous preparation.
    void SetupEx(bool showAlways, int kind, const QString& text, bool okCancel);
    void Setup(bool showAlways, int kind, const QString& text);
    void SetupInfo(bool showAlways, const QString& text);
    void SetupQuestion(bool showAlways, const QString& text);  // Yes/No, No is default
    void SetupQuestionDefault(bool showAlways, const QString& text, int defaultChoice);

    void SetDefaultChoice(int choice) { m_defaultChoice = choice; }

    // The check box after the box was shown (true = keep showing).
    bool GetShowAlways() const;

    // A help context above 0 adds the help button to the title bar for the
    // next showing only.
    void SetHelpContext(int context);
    int HelpContext() const { return m_helpContext; }

    // The modal result: 6 Yes, 7 No, 1 OK, 2 Cancel (also for the title bar).
    int exec() override;

    int Kind() const { return m_kind; }
    bool OkCancel() const { return m_okCancel; }
    int DefaultChoiceValue() const { return m_defaultChoice; }
    QString MessageText() const;
    QPushButton* CancelButton() const { return m_cancelButton; }

public slots:
    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();

    QFrame* m_textPanel = nullptr;
    QLabel* m_msgText = nullptr;
    QFrame* m_iconPanel = nullptr;
    QLabel* m_icon = nullptr;
    QFrame* m_panel2 = nullptr;
    QFrame* m_bevel = nullptr;
    QCheckBox* m_msgOption = nullptr;
    QFrame* m_panel3 = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_cancelButton = nullptr;  // the button Escape presses

    int m_kind = Notice;
    int m_defaultChoice = StandardDefault;
    bool m_okCancel = false;
    int m_helpContext = 0;
};

// The one instance, made at first use and kept until the end.
TMsgBoxForm& MsgBoxForm();

}  // namespace wzk
