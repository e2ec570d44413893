/*
 * Edits four global researcher texts in a modal dialog. Each showing copies the texts into the
 * fields, and OK copies them back after its checks, so the fields are mere working copies. The
 * address changes its line ends on both ways: line feeds in the editor, CR LF in the stored text.
 * The installed hook runs the single shared form and tells its caller whether OK was accepted.
 */
#include "ui/files/TinyTafelForm.h"

#include "settings/AppServices.h"
#include "fileio/TinyTafel.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The buddy gets the focus when the label's shortcut is pressed, so the field has to exist before
// its label is made.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

TTinyTafelForm::TTinyTafelForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TinyTafelForm"));
    setWindowTitle(QStringLiteral("TinyTafel - Ahnenforscheradresse"));

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("TTName"));
    m_address = new QPlainTextEdit(this);
    m_address->setObjectName(QStringLiteral("TTAdresse"));
    // Without wrapping, a line on screen is a line of the address. Tab moves on to the telephone
    // field instead of putting a tab character into the text.
    m_address->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_address->setTabChangesFocus(true);
    m_phone = new QLineEdit(this);
    m_phone->setObjectName(QStringLiteral("TTTelefon"));
    m_mail = new QLineEdit(this);
    m_mail->setObjectName(QStringLiteral("TTMail"));

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TTinyTafelForm::OKClick);
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("Abbruch"));
    connect(m_cancel, &QPushButton::clicked, this, &TTinyTafelForm::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(3);
    layout->addWidget(MakeLabel(this, "NameLabel", QStringLiteral("Name:"), m_name));
    layout->addWidget(m_name);
    layout->addSpacing(6);
    layout->addWidget(MakeLabel(this, "AdresseLabel", QStringLiteral("Adresse:"), m_address));
    layout->addWidget(m_address, 1);
    layout->addSpacing(6);
    layout->addWidget(MakeLabel(this, "TelefonLabel", QStringLiteral("Telefonnummer:"), m_phone));
    layout->addWidget(m_phone);
    layout->addSpacing(6);
    layout->addWidget(MakeLabel(this, "MailLabel", QStringLiteral("E-Mail:"), m_mail));
    layout->addWidget(m_mail);
    layout->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    setWindowFlag(Qt::WindowContextHelpButtonHint, m_helpContext > 0);
    setProperty("HelpContext", m_helpContext);
    // Font and translation come before the size is fixed, because sizeHint() depends on both; 346
    // by 349 is just the lower bound.
    ApplyFormFont(this);
    TranslateForm(this);
    // A dialog of fixed size, large enough for the texts of any language.
    setFixedSize(QSize(346, 349).expandedTo(sizeHint()));
}

void TTinyTafelForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Every showing starts from the researcher texts, so a cancelled edit is gone.
void TTinyTafelForm::FormShow()
{
    move(GetCenteredLeft(frameGeometry().width()), GetCenteredTop(frameGeometry().height()));
    m_name->setText(TinyTafelResearcherName);
    QString address = TinyTafelResearcherAddress;
    // CR LF has to be replaced before the single CR. "A\r\nB" becomes "A\nB"; in the other order
    // it would become "A\n\nB", with an empty line between.
    address.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    m_address->setPlainText(address);
    m_phone->setText(TinyTafelResearcherPhone);
    m_mail->setText(TinyTafelResearcherMail);
    m_name->setFocus();
}

// Both checks come before the first assignment, so a refused OK leaves the four researcher texts
// as they were.
void TTinyTafelForm::OKClick()
{
    // The message is modal, so the focus moves to the field to be filled once the user has
    // dismissed it.
    auto refuse = [](const QString& key, QWidget* field) {
        ShowMessageBox(TranslateKey(key), MB_OK | MB_ICONWARNING, key);
        field->setFocus();
    };
    // Only an empty name is refused; blanks are a name the user typed.
    if (m_name->text().isEmpty()) {
        refuse(QStringLiteral("MustEnterName"), m_name);
        return;
    }
    // A single empty address line (Enter pressed once) counts as an address.
    const QString address = m_address->toPlainText();
    // One of the three entries is enough. None is trimmed, so a single blank in the telephone
    // field passes.
    if (address.isEmpty() && m_phone->text().isEmpty() && m_mail->text().isEmpty()) {
        refuse(QStringLiteral("MustEnterAdressOrTelephone"), m_address);
        return;
    }
    TinyTafelResearcherName = m_name->text();
    // Reverses the conversion in FormShow: the editor returns "A\nB" and "A\r\nB" is stored. The
    // copy is needed because replace() changes its string and address is const.
    TinyTafelResearcherAddress = QString(address).replace(u'\n', QStringLiteral("\r\n"));
    TinyTafelResearcherPhone = m_phone->text();
    TinyTafelResearcherMail = m_mail->text();
    done(IDOK);
}

// Closes with the platform's cancel code, which the installed hook tells apart from IDOK.
void TTinyTafelForm::reject() { done(IDCANCEL); }

// Built on the first call and deleted by the post routine during application shutdown, so callers
// must not hold on to the reference after that.
TTinyTafelForm& TinyTafelForm()
{
    static TTinyTafelForm* form = [] {
        auto* f = new TTinyTafelForm;
        qAddPostRoutine([] { delete &TinyTafelForm(); });
        return f;
    }();
    return *form;
}

void InstallTinyTafelForm()
{
    // True just for an accepted OK; a cancelled dialog gives false, with the researcher texts
    // unchanged.
    ShowTinyTafelForm = [] { return TinyTafelForm().exec() == IDOK; };
}

}  // namespace wzk
