#pragma once
// The sex question of the repair run: a couple whose sexes contradict their
// partnership (two men, two women, or a same-sex mark on a man and a woman)
// with a sex choice for each partner and the same-sex mark.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace wzk {

struct TSexQuestion;

class TGeschlechterForm : public QDialog {
    Q_OBJECT
public:
    explicit TGeschlechterForm(QWidget* parent = nullptr);

    // Shows the question with the caption "<AdjustGender> [current/total]";
    // 1 for OK (the answer written into the question), 2 for cancel.
    int AskSexes(TSexQuestion& question, int current, int total);
    // The same for a prepared dialog (the fields filled by the caller).
    int AskSexes(int current, int total);

    QLineEdit* Partner1() const { return m_partner1; }
    QLineEdit* Partner2() const { return m_partner2; }
    QComboBox* Sex1() const { return m_sex1; }
    QComboBox* Sex2() const { return m_sex2; }
    QCheckBox* SameSex() const { return m_sameSex; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_partner1 = nullptr;
    QLineEdit* m_partner2 = nullptr;
    QComboBox* m_sex1 = nullptr;
    QComboBox* m_sex2 = nullptr;
    QWidget* m_panel2 = nullptr;
    QCheckBox* m_sameSex = nullptr;
};

TGeschlechterForm& GeschlechterForm();

}  // namespace wzk
