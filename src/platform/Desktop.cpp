#include "platform/Desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMimeDatabase>
#include <QMimeType>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrlQuery>

namespace wzk {

namespace {

// Files that run or install something when "opened", whatever their mode bits.
bool IsProgramLike(const QFileInfo& info)
{
    static const QStringList kSuffixes = {
        "desktop", "sh", "bash", "zsh", "csh", "ksh", "run", "bin", "appimage", "exe", "com", "bat", "cmd",
        "msi", "scr", "pif", "jar", "py", "pl", "rb", "ps1", "vbs", "vbe", "wsf", "js", "jse", "hta", "lnk",
        "deb", "rpm", "flatpakref", "snap", "elf", "so"};
    return kSuffixes.contains(info.suffix().toLower());
}

// One address "local@domain": no blanks, no angle brackets or quotes, a
// domain of dot-separated labels.
bool IsPlainMailAddress(const QString& address)
{
    static const QRegularExpression kAddress(
        QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    return address.size() <= 254 && kAddress.match(address).hasMatch();
}

bool IsMailAddressList(const QString& list)
{
    const QStringList parts = list.split(u',');
    for (const QString& a : parts) {
        if (!IsPlainMailAddress(a.trimmed()))
            return false;
    }
    return !parts.isEmpty();
}

}  // namespace

bool IsSafeMailtoUrl(const QUrl& url)
{
    if (!url.isValid() || url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0)
        return false;
    if (!IsMailAddressList(url.path(QUrl::FullyDecoded)))
        return false;
    // Subject, body and copies only: a mail program may attach a local file
    // named in the address ("attach=") and send it off.
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        const QString k = key.toLower();
        if (k == QLatin1String("cc") || k == QLatin1String("bcc")) {
            if (!IsMailAddressList(value))
                return false;
        } else if (k != QLatin1String("subject") && k != QLatin1String("body")) {
            return false;
        }
    }
    return true;
}

bool MoveToTrash(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // When Qt cannot make the home trash (a new account has no data folder
    // yet) it moves the file into the working folder and reports success; so
    // the trash is made here, and without it nothing moves.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString trash = data + QStringLiteral("/Trash");
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (data.isEmpty() || !QDir().mkpath(data))
        return false;
    for (const QString& folder : {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")})
        if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder, owner))
            return false;
    return QFile::moveToTrash(path);
}

QUrl SafeUrlToOpen(const QString& target)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return {};
    if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        const QUrl url(QStringLiteral("https://") + t, QUrl::StrictMode);
        return url.isValid() && !url.host().isEmpty() ? url : QUrl();
    }
    const QUrl url(t, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.isValid() && !url.host().isEmpty() ? url : QUrl();
    if (scheme == QLatin1String("mailto"))
        return IsSafeMailtoUrl(url) ? url : QUrl();
    // A local file: absolute, present, a plain file, not a program.
    QString path = t;
    if (scheme == QLatin1String("file"))
        path = url.toLocalFile();
    else if (!scheme.isEmpty() && scheme.size() > 1)
        return {};  // any other scheme
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.exists() || !info.isFile())
        return {};
    const QFileInfo real(info.canonicalFilePath());
    if (real.isExecutable() || IsProgramLike(real) || IsProgramLike(info))
        return {};
    return QUrl::fromLocalFile(real.absoluteFilePath());
}

QUrl MailtoUrlFor(const QString& address)
{
    const QString a = address.trimmed();
    // A link typed whole: checked as every mailto link is.
    if (a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        QUrl url(a, QUrl::StrictMode);
        url.setScheme(QStringLiteral("mailto"));
        return IsSafeMailtoUrl(url) ? url : QUrl();
    }
    if (!IsPlainMailAddress(a))
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(a);
    return IsSafeMailtoUrl(url) ? url : QUrl();
}

QUrl WebUrlFor(const QString& text)
{
    const QUrl url = SafeUrlToOpen(text);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url;
    // A host name without a scheme ("example.org/page"): the https page.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.contains(QLatin1String("://")) || t.startsWith(u'/'))
        return {};
    const QUrl host(QStringLiteral("https://") + t, QUrl::StrictMode);
    const QString name = host.host();
    if (!host.isValid() || !host.userInfo().isEmpty() || !name.contains(u'.') || name.startsWith(u'.') ||
        name.endsWith(u'.'))
        return {};
    return host;
}

namespace {

void (*g_openFailureReporter)(const QString&) = nullptr;
bool g_qtOpener = false;

}  // namespace

void SetOpenFailureReporter(void (*report)(const QString& target)) { g_openFailureReporter = report; }

void UseQtUrlOpener(bool on) { g_qtOpener = on; }

namespace {

void ReportNotOpened(const QString& target)
{
    if (g_openFailureReporter)
        g_openFailureReporter(target);
}

// Qt hands a link to xdg-open and counts its start as success, so a desktop
// without a browser or viewer went unnoticed.  Outside a sandbox the program
// starts xdg-open itself and reports its failing exit when it comes.  The
// process is not deleted before it ends: that would end a browser xdg-open
// waits for.
bool OpenWatched(const QUrl& url, const QString& target)
{
    const bool sandboxed = !qEnvironmentVariableIsEmpty("FLATPAK_ID") || !qEnvironmentVariableIsEmpty("SNAP");
    const QString opener = sandboxed || g_qtOpener ? QString() : QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return QDesktopServices::openUrl(url);
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, [process, target](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            ReportNotOpened(target);
        process->deleteLater();
    });
    process->start();
    if (!process->waitForStarted(5000)) {
        process->disconnect();
        process->deleteLater();
        return false;
    }
    return true;
}

}  // namespace

bool OpenUrlOrFile(const QString& target)
{
    const QUrl url = SafeUrlToOpen(target);
    const bool opened = url.isValid() && !url.isEmpty() && OpenWatched(url, target);
    if (!opened)
        ReportNotOpened(target);
    return opened;
}

bool CanOpenFile(const QString& path)
{
    const QUrl url = SafeUrlToOpen(path);
    if (!url.isValid() || !url.isLocalFile())
        return false;
    // Qt's own opener (its URL handlers) and a sandbox's portal choose for
    // themselves; so does a desktop without the freedesktop query tool.
    const bool sandboxed = !qEnvironmentVariableIsEmpty("FLATPAK_ID") || !qEnvironmentVariableIsEmpty("SNAP");
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (g_qtOpener || sandboxed || query.isEmpty())
        return true;
    // The file's type or any type it belongs to (a CSV file is plain text)
    // with a program the desktop opens it in.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(url.toLocalFile());
    QStringList names{type.name()};
    names << type.allAncestors();
    for (const QString& name : std::as_const(names)) {
        if (name == QLatin1String("application/octet-stream"))
            continue;  // every file is one; no program opens them all
        QProcess process;
        process.setProgram(query);
        process.setArguments({QStringLiteral("query"), QStringLiteral("default"), name});
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(1000);
            continue;
        }
        if (process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty())
            return true;
    }
    return false;
}

bool OpenConfirmedFile(const QString& path)
{
    const QFileInfo info(path);
    const bool opened = info.isFile() && OpenWatched(QUrl::fromLocalFile(info.absoluteFilePath()), path);
    if (!opened)
        ReportNotOpened(path);
    return opened;
}

QDBusMessage FileManagerShowItemsCall(const QString& file)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)} << QString();
    return call;
}

bool ShowFileInFolder(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isAbsolute() || !info.exists())
        return false;
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return false;
    // The file manager selects the file when it offers the freedesktop
    // interface; no shell is involved either way.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        const QDBusMessage reply = bus.call(FileManagerShowItemsCall(info.absoluteFilePath()), QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return OpenFolderOf(info.absoluteFilePath());
}

bool OpenFolderOf(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isAbsolute())
        return false;
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return false;
    // The folder as a file URL: the desktop opens it in its file manager,
    // never as a program.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

}  // namespace wzk
