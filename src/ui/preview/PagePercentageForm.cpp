/*
 * Lets the user type or step a zoom percentage in a small popup and closes it as accepted or
 * rejected. The caller fills the field with SetValue and shows the popup; both the OK button and
 * the Enter key end in OKClick, which settles the typed text before accepting. The spin box holds
 * the number throughout, so Value reads straight from it.
 */
#include "ui/preview/PagePercentageForm.h"

#include "ui/widgets/FormSupport.h"

#include <QPointer>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

namespace wzk {

TPercentageForm::TPercentageForm(QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PercentageForm"));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    m_value = new QSpinBox(panel);
    m_value->setObjectName(QStringLiteral("Value"));
    m_value->setRange(1, 6400);
    auto* percent = new QLabel(QStringLiteral("%"), panel);
    percent->setObjectName(QStringLiteral("_PercentLabel"));
    m_ok = new QToolButton(panel);
    m_ok->setObjectName(QStringLiteral("SBtnOK"));
    m_ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_ok->setToolTip(QStringLiteral("OK"));
    m_ok->setAutoRaise(true);
    connect(m_ok, &QToolButton::clicked, this, &TPercentageForm::OKClick);
    m_cancel = new QToolButton(panel);
    m_cancel->setObjectName(QStringLiteral("SBtnCancel"));
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_cancel->setToolTip(QStringLiteral("Abbrechen"));
    m_cancel->setAutoRaise(true);
    connect(m_cancel, &QToolButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 6, 6, 6);
    row->addWidget(m_value, 1);
    row->addWidget(percent);
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    ApplyFormFont(this);
    ApplyFormTexts(this);
    resize(159, 45);
}

int TPercentageForm::Value() const
{
    return m_value->value();
}

void TPercentageForm::SetValue(int value)
{
    m_value->setValue(value);
}

// The old number is selected so that the first typed digit replaces it.
void TPercentageForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_value->setFocus();
    m_value->selectAll();
}

// Enter is handled here because the buttons are tool buttons, and QDialog's own Enter handling
// looks for a default push button.
void TPercentageForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OKClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TPercentageForm::OKClick()
{
    // A typed number beyond the limits is taken at the nearest limit.
    bool ok = false;
    // Read from the text, with the suffix removed. Text that is no whole number skips the clamp,
    // and the dialog is still accepted.
    const int typed = m_value->text().remove(m_value->suffix()).trimmed().toInt(&ok);
    // With the range 1 to 6400, a typed 0 becomes 1.
    if (ok)
        m_value->setValue(std::clamp(typed, m_value->minimum(), m_value->maximum()));
    accept();
}

TPercentageForm& PercentageForm()
{
    // Owned by the main window: made anew when a later main window asks.
    static QPointer<TPercentageForm> form;
    // QPointer turns null when the form is destroyed, so the static never dangles.
    if (!form)
        form = new TPercentageForm(FindMainWindow());
    return *form;
}

}  // namespace wzk
