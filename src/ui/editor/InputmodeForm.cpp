/*
 * A modal dialog that asks for one of three modes, numbered 0 to 2 from the top radio button down.
 * AskInputModeDialog sets ForcedChoice first and then calls Prepare, which reads it to hide the
 * first button and disable cancelling. Each toggle of a radio button leads to UpdateOk, so OK
 * follows the checked state. Closing passes through done, where a forced choice is held open until
 * a mode is chosen.
 */
#include "ui/editor/InputmodeForm.h"

#include "ui/widgets/FormSupport.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wzk {

TInputmodeForm::TInputmodeForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InputmodeForm"));
    setWindowTitle(QStringLiteral("Eingabemodus"));
    auto* top = new QLabel(QStringLiteral("Wie ausführlich sollen Personen eingegeben werden?"));
    top->setObjectName(QStringLiteral("TopLabel"));
    top->setWordWrap(true);
    auto* group = new QGroupBox(QStringLiteral("Eingabemodus"));
    group->setObjectName(QStringLiteral("ModeGroup"));
    m_readOnly = new QRadioButton(QStringLiteral("nur lesen (nur Lebenslauf)"));
    m_readOnly->setObjectName(QStringLiteral("rb_readonly"));
    m_simple = new QRadioButton(QStringLiteral("einfach (beste Übersichtlichkeit)"));
    m_simple->setObjectName(QStringLiteral("rb_simple"));
    m_complete = new QRadioButton(QStringLiteral("vollständig (größte Detailtiefe)"));
    m_complete->setObjectName(QStringLiteral("rb_complete"));
    auto* buttons = new QButtonGroup(this);
    auto* gl = new QVBoxLayout(group);
    for (QRadioButton* b : {m_readOnly, m_simple, m_complete}) {
        buttons->addButton(b);
        gl->addWidget(b);
        // The button losing the check also emits toggled, so one change can run UpdateOk twice; it
        // works from the current state, so that has no effect.
        connect(b, &QRadioButton::toggled, this, [this] { UpdateOk(); });
    }
    auto* bottom = new QLabel(QStringLiteral("Der Eingabemodus kann jederzeit im Eingabedialog geändert werden."));
    bottom->setObjectName(QStringLiteral("BottomLabel"));
    bottom->setWordWrap(true);
    m_ok = new QPushButton(QStringLiteral("&OK"));
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Abbruch"));
    m_cancel->setObjectName(QStringLiteral("Abbruch"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    // Installing the layout makes the dialog the parent of the widgets created without one, so
    // they are deleted with it.
    auto* l = new QVBoxLayout(this);
    l->addWidget(top);
    l->addWidget(group);
    l->addWidget(bottom);
    l->addLayout(row);
    ApplyFormFont(this);
    // Its texts in the interface language from the start.
    TranslateForm(this);
}

void TInputmodeForm::Prepare(int mode)
{
    m_readOnly->setVisible(!ForcedChoice);
    for (QRadioButton* b : {m_readOnly, m_simple, m_complete}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    // Only an offered mode is checked: a forced choice from read-only mode
    // starts with nothing checked.
    QRadioButton* current = mode == 0 ? m_readOnly : mode == 1 ? m_simple : m_complete;
    // isHidden instead of isVisible: before the dialog is shown no button is visible, but only one
    // hidden explicitly counts as hidden.
    if (!current->isHidden())
        current->setChecked(true);
    m_cancel->setEnabled(!ForcedChoice);
    UpdateOk();
}

int TInputmodeForm::ChosenMode() const
{
    // The numbers must match the mapping in Prepare; the final -1 is what keeps OK disabled.
    return m_readOnly->isChecked() ? 0 : m_simple->isChecked() ? 1 : m_complete->isChecked() ? 2 : -1;
}

void TInputmodeForm::UpdateOk()
{
    m_ok->setEnabled(ChosenMode() >= 0);
    // Prepare runs before the dialog is visible, so focus moves only when the user picks a mode.
    if (m_ok->isEnabled() && isVisible())
        m_ok->setFocus();
}

// accept and reject both end here, so this one check covers OK, Abbruch and Escape.
void TInputmodeForm::done(int result)
{
    // A forced choice closes only with a chosen mode.
    if (ForcedChoice && (result != Accepted || ChosenMode() < 0))
        return;
    ForcedChoice = false;
    m_readOnly->setVisible(true);
    QDialog::done(result);
}

void TInputmodeForm::closeEvent(QCloseEvent* event)
{
    // Stops the window's own close button as well while the choice is forced.
    if (ForcedChoice) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

int AskInputModeDialog(int current, bool forced, QWidget* parent)
{
    TInputmodeForm form(parent);
    TranslateForm(&form);
    form.ForcedChoice = forced;
    form.Prepare(current);
    // The size is computed after Prepare because a hidden first button needs less height, and
    // centering needs the final size.
    form.adjustSize();
    form.move(GetCenteredLeft(form.width()), GetCenteredTop(form.height()));
    if (form.exec() != QDialog::Accepted)
        return -1;
    return form.ChosenMode();
}

}  // namespace wzk
