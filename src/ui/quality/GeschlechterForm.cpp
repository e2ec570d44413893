/*
 * Asks for the sexes of a couple in a modal dialog and carries the answer back into the question
 * record. The AskSexes that takes a question fills the fields, hands over to the shorter overload,
 * which sets the caption and blocks in exec(), and reads the fields back after OK. Both names have
 * to be in place before the window is shown, because showing it decides whether the second
 * partner's panel is visible. One shared dialog serves every question, so its fields hold the
 * previous couple until they are overwritten.
 */
#include "ui/quality/GeschlechterForm.h"

#include "core/PersonNames.h"
#include "quality/RepairRun.h"
#include "services/Language.h"
#include "ui/main/MainForm.h"
#include "ui/quality/DialogButtons.h"
#include "ui/widgets/FormSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The order of the entries is fixed by AskSexes, which stores the index plus one: männlich is 1,
// weiblich 2, unbekannt 3. Sorting or inserting entries would change the meaning of the answers.
QComboBox* MakeSexChoice(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    const QStyle* style = parent->style();
    box->addItem(style->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("männlich"));
    box->addItem(style->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("weiblich"));
    box->addItem(style->standardIcon(QStyle::SP_MessageBoxQuestion), QStringLiteral("unbekannt"));
    return box;
}

}  // namespace

TGeschlechterForm::TGeschlechterForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GeschlechterForm"));
    setWindowTitle(QStringLiteral("Reparatur"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Geschlechter"), this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    layout->addWidget(box);
    auto* inner = new QVBoxLayout(box);
    // The edit and the combo box come in as references to the member pointers, so one body creates
    // and stores the widgets of either partner.
    auto row = [&](QWidget* host, QLineEdit*& edit, QComboBox*& sex, const char* editName, const char* labelName,
                   const char* comboName) {
        auto* grid = new QGridLayout(host);
        grid->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(host);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setReadOnly(true);
        edit->setMinimumWidth(260);
        auto* label = new QLabel(QStringLiteral("Geschlecht:"), host);
        label->setObjectName(QString::fromLatin1(labelName));
        sex = MakeSexChoice(host, comboName);
        grid->addWidget(edit, 0, 0, 1, 2);
        grid->addWidget(label, 1, 0);
        grid->addWidget(sex, 1, 1);
    };
    auto* panel1 = new QWidget(box);
    panel1->setObjectName(QStringLiteral("Partner1Panel"));
    row(panel1, m_partner1, m_sex1, "_Partner1", "Label1", "GeschlechtCB1");
    inner->addWidget(panel1);
    m_panel2 = new QWidget(box);
    m_panel2->setObjectName(QStringLiteral("Partner2Panel"));
    row(m_panel2, m_partner2, m_sex2, "_Partner2", "Label2", "GeschlechtCB2");
    inner->addWidget(m_panel2);
    m_sameSex = new QCheckBox(QStringLiteral("gleichgeschlechtlich"), box);
    m_sameSex->setObjectName(QStringLiteral("SameSex"));
    inner->addWidget(m_sameSex);
    const auto [ok, cancel] = AddOkCancelRow(this, layout);
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    // Escape and the title bar end exec() with 0, this button with 2; AskSexes turns both into 2.
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    ApplyFormFont(this);
    TranslateForm(this);
}

void TGeschlechterForm::showEvent(QShowEvent* event)
{
    // Decided anew at each show, since the reused dialog may have hidden the panel for the
    // question before.
    m_panel2->setVisible(!m_partner2->text().isEmpty());
    PlaceDialogForShow(this);
    QDialog::showEvent(event);
}

int TGeschlechterForm::AskSexes(int current, int total)
{
    setWindowTitle(TranslateKey(QStringLiteral("AdjustGender")) + QStringLiteral(" [") + QString::number(current) + u'/' +
                   QString::number(total) + u']');
    const int result = exec();
    // Closing by the title bar is a cancel.
    return result == 1 ? 1 : 2;
}

int TGeschlechterForm::AskSexes(TSexQuestion& question, int current, int total)
{
    m_partner1->setText(GetPersonDisplayNameOpt(question.Person1, false));
    m_partner2->setText(GetPersonDisplayNameOpt(question.Person2, false));
    // A sex of 2 selects index 1 and is read back as 1 + 1 = 2. A sex of 0 gives index -1, an
    // empty combo box, and stays 0 unless the user picks an entry.
    m_sex1->setCurrentIndex(question.Sex1 - 1);
    m_sex2->setCurrentIndex(question.Sex2 - 1);
    m_sameSex->setChecked(question.SameSex);
    const int result = AskSexes(current, total);
    if (result == 1) {
        // No choice keeps the sex as it was.
        if (m_sex1->currentIndex() >= 0)
            question.Sex1 = m_sex1->currentIndex() + 1;
        if (m_sex2->currentIndex() >= 0)
            question.Sex2 = m_sex2->currentIndex() + 1;
        question.SameSex = m_sameSex->isChecked();
    }
    return result;
}

TGeschlechterForm& GeschlechterForm()
{
    // The QPointer turns null when the dialog is destroyed along with its parent, so the next call
    // builds a new one instead of returning a dangling reference.
    static QPointer<TGeschlechterForm> form;
    if (!form)
        form = new TGeschlechterForm(MainForm());
    return *form;
}

}  // namespace wzk
