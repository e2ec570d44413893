#pragma once
// A group box whose caption is a check box: checking or unchecking it enables
// or disables the controls inside the box (CheckedEnables false turns the
// rule round).  Used for groups of settings that only apply while a main
// option is on, also one inside another.

#include <QGroupBox>

class QCheckBox;

namespace wzk {

class TCheckGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TCheckGroupBox(QWidget* parent = nullptr);
    TCheckGroupBox(const QString& caption, QWidget* parent = nullptr);

    // The check box's caption; one too wide for the box is not taken.
    QString Caption() const;
    void SetCaption(const QString& caption);

    bool Checked() const;
    // Runs the enabling (and the click notifications) once, and once more
    // when the state changes.
    void SetChecked(bool checked);
    bool CheckedEnables() const { return m_checkedEnables; }
    void SetCheckedEnables(bool value);
    // Whether the contained controls are to be enabled.
    bool Enable() const;

    QCheckBox* CheckBox() const { return m_checkBox; }

    // Gives every direct child control the group box's own enabled state.
    void InitializeEnabled();
    // What a click on the check box does; also run by SetChecked.
    virtual void CheckBoxClick();

signals:
    void GroupClicked();     // the group box's own click, first
    void CheckBoxClicked();  // after the children were enabled or disabled

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateCaptionBlanks();
    void FitCheckBox();

    QCheckBox* m_checkBox = nullptr;
    bool m_checkedEnables = true;
};

}  // namespace wzk
