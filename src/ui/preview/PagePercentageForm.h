#pragma once
// The small zoom percentage window of the previews: a borderless box with a
// number field (1 to 6400), "%", OK and Cancel.  Enter confirms, Escape
// cancels; the caller reads Value() after OK.

#include <QDialog>

class QSpinBox;
class QToolButton;

namespace wzk {

class TPercentageForm : public QDialog {
    Q_OBJECT
public:
    explicit TPercentageForm(QWidget* parent = nullptr);

    int Value() const;
    void SetValue(int value);
    QSpinBox* ValueEdit() const { return m_value; }
    void OKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSpinBox* m_value = nullptr;
    QToolButton* m_ok = nullptr;
    QToolButton* m_cancel = nullptr;
};

TPercentageForm& PercentageForm();

}  // namespace wzk
