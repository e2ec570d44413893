/*
 * Sends message boxes to the installed user interface and decides whether an online record search
 * may run. Each box, the consent question included, goes out as a UiMessage through
 * Ui().ShowMessage, and the button id that comes back is the answer.
 */
#include "settings/AppServices.h"

#include "platform/Desktop.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QClipboard>
#include <QGuiApplication>

namespace wzk {

int ShowMessageBoxCaption(const QString& text, const QString& caption, int flags, const QString& key)
{
    UiMessage msg;
    msg.key = key;
    msg.text = text;
    msg.caption = caption;
    msg.flags = flags;
    const int result = Ui().ShowMessage(msg);
    if (result != 0)
        return result;
    // No box could be made (as when memory is short): one more try.
    msg.caption = QStringLiteral("Out of memory");
    return Ui().ShowMessage(msg);
}

int ShowMessageBox(const QString& text, int flags, const QString& key)
{
    return ShowMessageBoxCaption(text, ProductName(), flags, key);
}

int ShowInfoMessage(const QString& text, const QString& key) { return ShowMessageBox(text, MB_OK, key); }

namespace {

// A web page, mail link or medium that no browser or viewer took.
void ReportNothingOpened(const QString& target)
{
    const QString key = QStringLiteral("NothingOpened");
    ShowMessageBox(TranslateKeyText(key, target), MB_OK | MB_ICONWARNING, key);
}

// The variable exists only for its initialiser, which registers the reporter during static
// initialisation; the comma expression supplies the value true.
const bool g_reportsNothingOpened = (SetOpenFailureReporter(ReportNothingOpened), true);

}  // namespace

bool ConfirmOnlineRecordSearch(int& consent, bool force, bool once, bool all, TranslateFunction translate)
{
    // Asks for 1, and for 0 when forced. Otherwise nothing is shown and consent stays as it is: 2
    // gives true, an unforced 0 or any other number false.
    if (!(consent == 1 || (consent == 0 && force)))
        return consent == 2;
    auto tr = [translate](const char* key) {
        const QString k = QString::fromLatin1(key);
        // Without a lookup function the key itself serves as the text.
        return translate ? translate(k) : k;
    };
    // once takes precedence when once and all are both set.
    const char* variant = once ? "InternetSearchInfoOnce" : all ? "InternetSearchInfoAll" : "InternetSearchInfoBackground";
    UiMessage msg;
    msg.key = QString::fromLatin1(variant);
    msg.text = tr(variant) + QLatin1Char('\n') + tr("InternetSearchInfo") + QLatin1Char('\n')
               + QStringLiteral("MyHeritage");
    msg.caption = ProductName();
    msg.flags = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    msg.dontShowAgainKey = QStringLiteral("InternetSearchVariant");
    bool dontShowAgain = false;
    const bool yes = Ui().ShowMessage(msg, &dontShowAgain) == IDYES;
    // Without the box being cleared, the answer holds for this call only. Stored as 2, it stops
    // further questions; stored as 0, only forced calls ask again.
    if (dontShowAgain)
        consent = yes ? 2 : 0;
    return yes;
}

bool ConfirmBackgroundRecordSearch(int& consent, TranslateFunction translate)
{
    return ConfirmOnlineRecordSearch(consent, false, false, false, translate);
}

bool ConfirmOnlineRecordSearch(bool force, bool once, bool all)
{
    // The option is passed by reference, so an answer to be remembered goes straight into
    // Options().
    return ConfirmOnlineRecordSearch(Options().InternetSearchVariant, force, once, all, &TranslateKey);
}

bool ConfirmBackgroundRecordSearch() { return ConfirmOnlineRecordSearch(false, false, false); }

void CopyTextToClipboard(const QString& text)
{
    // The clipboard belongs to the GUI application; under a plain QCoreApplication, or none, the
    // call does nothing.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->clipboard()->setText(text);
}

void WriteLog(const QString&) {}
void WriteLogText(const QString&) {}
void DoNothing() {}

}  // namespace wzk
