/*
 * Runs the update command from the check to the browser. SearchUpdate asks for a newer version,
 * reports a failure or an up-to-date program only when called from the menu, and otherwise fills
 * the one shared window through SetInfo and runs it modally. On acceptance the page kept in
 * DownloadPageUrl passes through SafeDownloadPage before it is opened. The link to the list of
 * changes is a label whose mouse events are caught by the event filter, and the option for
 * automatic checks is stored however the dialog ends.
 */
#include "ui/main/UpdateForm.h"

#include "ui/main/MainForm.h"
#include "base/Product.h"
#include "platform/Desktop.h"
#include "services/Language.h"
#include "ui/widgets/FormSupport.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "services/UiService.h"

#include <QCheckBox>
#include <QEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace wzk {

QString SafeDownloadPage(const QString& page, bool german)
{
    // Strict parsing makes a malformed address invalid instead of repairing it. Beyond scheme and
    // host, a user name or a written port also leads to the home page, even port 443, since port()
    // is -1 only when the address names none.
    const QUrl url(page.trimmed(), QUrl::StrictMode);
    const QString host = url.host().toLower();
    const bool ownHost = host == QLatin1String("www.wurzelkorb.de") || host == QLatin1String("www.wurzelkorb.com")
                         || host == QLatin1String("wurzelkorb.de") || host == QLatin1String("wurzelkorb.com");
    if (url.isValid() && url.scheme() == QLatin1String("https") && ownHost && url.userInfo().isEmpty() && url.port() == -1)
        return url.toString();
    return ProductWebAddress(german);
}

TUpdateForm::TUpdateForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("UpdateForm"));
    setWindowTitle(QStringLiteral("Update"));
    setProperty("HelpContext", 488);
    auto* layout = new QVBoxLayout(this);
    // The labels start as children of the dialog; those added to the form layout are moved into
    // the group box by it.
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    layout->addWidget(label("UpdateFoundLabel", QStringLiteral("Neuere Programmversion im Internet gefunden.")));
    layout->addWidget(label("UpdateQuestionLabel", QStringLiteral("Die Download-Seite kann jetzt im Browser geöffnet werden.")));
    auto* box = new QGroupBox(QStringLiteral("Details"), this);
    box->setObjectName(QStringLiteral("DetailBox"));
    auto* form = new QFormLayout(box);
    m_newVersion = label("_NewVersion", QString());
    m_actVersion = label("_ActVersion", QString());
    form->addRow(label("NewVersionLabel", QStringLiteral("Neue Version:")), m_newVersion);
    form->addRow(label("ActVersionLabel", QStringLiteral("Aktuelle Version:")), m_actVersion);
    auto* changes = label("ChangesDetailsLink", QStringLiteral("Details zur neuen Programmversion"));
    changes->setCursor(Qt::PointingHandCursor);
    QFont underlined = changes->font();
    underlined.setUnderline(true);
    changes->setFont(underlined);
    changes->setForegroundRole(QPalette::Link);
    // A QLabel has no clicked signal, so the click is picked up in eventFilter.
    changes->installEventFilter(this);
    m_changesLink = changes;
    form->addRow(changes);
    m_details = new QPlainTextEdit(box);
    m_details->setObjectName(QStringLiteral("DetailsMemo"));
    m_details->setReadOnly(true);
    m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
    form->addRow(m_details);
    layout->addWidget(box, 1);
    m_auto = new QCheckBox(QStringLiteral("eigenständig nach Programmupdates im Internet suchen"), this);
    m_auto->setObjectName(QStringLiteral("AutoUpdateOption"));
    layout->addWidget(m_auto);
    auto* buttons = new QDialogButtonBox(this);
    m_update = buttons->addButton(QStringLiteral("Aktualisieren"), QDialogButtonBox::AcceptRole);
    m_update->setObjectName(QStringLiteral("UpdateButton"));
    m_update->setDefault(true);
    m_close = buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    ApplyFormFont(this);
    TranslateForm(this);
    resize(460, 360);
}

void TUpdateForm::SetInfo(const UpdateInfo& info)
{
    m_newVersion->setText(info.Version);
    m_actVersion->setText(ProgramVersionText());
    DownloadPageUrl = info.DownloadPage;
    // The window is reused, so notes from an earlier check are cleared even when there are none to
    // show now. A ChangesIndex of 3 takes the entries 0 to 2.
    m_details->clear();
    // The notes of every version newer than this one.
    if (info.ChangesIndex > 0)
        m_details->setPlainText(info.Changes.mid(0, info.ChangesIndex).join(u'\n'));
    m_auto->setChecked(Options().AutoCheckUpdates);
    // Compares the texts just set above: with equal versions there is nothing to update to, and
    // only the close button remains.
    m_update->setVisible(m_newVersion->text() != m_actVersion->text());
}

QString ChangesPageAddress(bool german)
{
    // The word is appended directly, so the home address has to end in a slash; major version 5
    // gives "changes5/" after it.
    return ProductWebAddress(german) + QStringLiteral("changes") + QString::number(MajorVersion()) + u'/';
}

bool TUpdateForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_changesLink && event->type() == QEvent::MouseButtonRelease) {
        // The low ten bits of a Windows language id are the primary language, so 0x407 and 0xC07
        // both give 0x07, German.
        OpenUrlOrFile(ChangesPageAddress((UiLangID() & 0x3FF) == 0x07));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TUpdateForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    if (m_update->isVisible())
        m_update->setFocus();
    else
        m_close->setFocus();
}

void TUpdateForm::done(int result)
{
    // Accepting and rejecting both end here, so the tick is kept even when the user declines the
    // update.
    Options().AutoCheckUpdates = m_auto->isChecked();
    QDialog::done(result);
}

TUpdateForm& UpdateForm()
{
    // The main window owns the form. When it is destroyed with its parent the QPointer turns null,
    // and the next call makes a new one instead of using a dead pointer.
    static QPointer<TUpdateForm> form;
    if (!form)
        form = new TUpdateForm(MainForm());
    return *form;
}

void SearchUpdate(bool fromMenu)
{
    if (TMainForm* main = MainForm())
        main->CloseStartScreens();
    UpdateInfo info;
    // False covers both "nothing newer" and "check failed"; info.Failed tells them apart. Without
    // the menu both stay silent.
    if (!CheckForUpdateEx(true, info)) {
        // A check that never reached the server must not claim the newest version.
        if (fromMenu && info.Failed)
            ShowMessageBox(TranslateKey(QStringLiteral("UpdateCheckFailed")), MB_OK | MB_ICONERROR,
                           QStringLiteral("UpdateCheckFailed"));
        else if (fromMenu)
            ShowInfoMessage(TranslateKey(QStringLiteral("UpToDate")), QStringLiteral("UpToDate"));
        return;
    }
    TUpdateForm& form = UpdateForm();
    TranslateForm(&form);
    form.SetInfo(info);
    if (form.exec() != QDialog::Accepted)
        return;
    OpenUrlOrFile(SafeDownloadPage(form.DownloadPageUrl, ConfiguredLanguageId() == 1031));
}

}  // namespace wzk
