/*
 * Finds out whether a newer program version is offered by reading a small ini file from the update
 * server. CheckForUpdateEx drives the run: it builds the address, downloads under size and time
 * limits, decodes the text, then fills both the caller's UpdateInfo and the stored options. Every
 * address, redirect targets included, passes IsAllowedUpdateAddress before it is requested. A test
 * server, once set, changes the address, the limits and whether plain http is accepted, so it has
 * to be set before a check starts.
 */
#include "core/ProgramUpdate.h"

#include "base/Clock.h"
#include "base/IniFile.h"
#include "base/Product.h"
#include "base/VersionTexts.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QDate>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

#include <memory>

namespace wzk {

// Called after each successfully read update file, once NV and NL are stored, even if they did not
// change. It may stay null.
void (*UpdateNoticeChanged)() = nullptr;

namespace {

struct TestServer {
    QString address;
    UpdateLimits limits;
};
TestServer& Testing()
{
    static TestServer t;
    return t;
}

bool IsLoopback(const QString& host)
{
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

// One GET without following redirects: status, Location and body.
enum class GetResult { Ok, Redirect, Failed };
// Blocks its caller in a local event loop until the reply ends. On failure body may hold a partial
// answer, which HttpGetLimited clears.
GetResult GetOnce(QNetworkAccessManager& nam, const QUrl& url, const UpdateLimits& limits, QByteArray& body,
                  QUrl& location)
{
    QNetworkRequest request(url);
    // Redirects come back to HttpGetLimited, which must check the target before anything is sent
    // there.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(limits.TimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, ProductName() + u'/' + ProgramVersionText());
    std::unique_ptr<QNetworkReply> reply(nam.get(request));
    QEventLoop loop;
    bool tooLarge = false;
    body.clear();
    // A declared length over the limit ends the transfer early; the header may be missing, so the
    // bytes received are counted as well.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limits.MaxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > limits.MaxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    // An abort also emits finished, so this one connection ends the loop in every case.
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The whole answer within twice the time-out, however slowly it trickles.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { reply->abort(); });
    deadline.start(2 * limits.TimeoutMs);
    // A reply that has already finished would not emit finished again, and the loop would never
    // quit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The single-shot timer is inactive here only if it fired: with TimeoutMs at 5000, after 10
    // seconds.
    if (tooLarge || !deadline.isActive())
        return GetResult::Failed;
    if (reply->isOpen())
        body += reply->readAll();
    if (body.size() > limits.MaxBytes)
        return GetResult::Failed;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400) {
        location = url.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        return location.isValid() ? GetResult::Redirect : GetResult::Failed;
    }
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)
        return GetResult::Failed;
    return GetResult::Ok;
}

const UpdateLimits& Limits()
{
    static const UpdateLimits production;
    return Testing().address.isEmpty() ? production : Testing().limits;
}

// The update file as lines, or false when it is no text.
bool TextLines(const QByteArray& body, QStringList& lines)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    if (utf8.hasError() || text.contains(QChar(0)))
        return false;
    // The pair comes first in the pattern, so a Windows line end splits once and leaves no empty
    // line between.
    lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    return true;
}

}  // namespace

QString GetProgramTitle()
{
    QString title = ProductName() + u' ' + ProgramVersionText();
    if (IsPortableMode())
        title += QStringLiteral(" Portable");
    return title;
}

// The low ten bits of a language id are the primary language, 7 being German: Austrian German,
// 3079, also gives 7.
QString UpdateServerAddress()
{
    if (!Testing().address.isEmpty())
        return Testing().address;
    // German interfaces have their own server.
    return (UiLangID() & 1023) == 7 ? QStringLiteral("https://update.wurzelkorb.de")
                                    : QStringLiteral("https://update.wurzelkorb.net");
}

void SetUpdateServerForTesting(const QString& address, const UpdateLimits& limits)
{
    // UpdateFileAddress appends a path starting with a slash, so trailing ones are cut. An empty
    // address switches back to the normal server and limits.
    QString a = address;
    while (a.endsWith(u'/'))
        a.chop(1);
    Testing() = TestServer{a, limits};
}

QString UpdateFileAddress()
{
    // Major version 5 reads "/version5.ini", a beta of it "/version5-beta.ini".
    const bool beta = ProgramVersionText().contains(QLatin1String("beta"), Qt::CaseInsensitive);
    return UpdateServerAddress() + QStringLiteral("/version") + QString::number(Version::GetMajorVersion()) +
           (beta ? QStringLiteral("-beta.ini") : QStringLiteral(".ini"));
}

// Accepts https to any host, but no address with a user name or password. Plain http passes only
// while an http test server on a loopback address is set, and then only to loopback hosts.
bool IsAllowedUpdateAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme == QLatin1String("http") && !Testing().address.isEmpty()) {
        const QUrl test(Testing().address);
        return test.scheme() == QLatin1String("http") && IsLoopback(test.host()) && IsLoopback(url.host());
    }
    return false;
}

bool HttpGetLimited(const QString& address, const UpdateLimits& limits, QByteArray& body)
{
    body.clear();
    if (!IsAllowedUpdateAddress(address))
        return false;
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    QUrl url(address);
    // The first request is not a redirect, so a MaxRedirects of 3 allows four requests.
    for (int hop = 0; hop <= limits.MaxRedirects; ++hop) {
        QUrl location;
        switch (GetOnce(nam, url, limits, body, location)) {
        case GetResult::Ok:
            return true;
        case GetResult::Failed:
            body.clear();
            return false;
        case GetResult::Redirect:
            if (!IsAllowedUpdateAddress(location.toString())) {
                body.clear();
                return false;
            }
            url = location;
            break;
        }
    }
    body.clear();
    return false;
}

// Counts days from 30 December 1899, so 1 January 1900 is 2.
int DayNumber(const QDate& date)
{
    return int(QDate(1899, 12, 30).daysTo(date));
}

bool IsUpdateCheckDue()
{
    const int last = Options().LastUpdateCheck;
    // A check stored as day 45000 is due again from day 45007; zero or less means none is
    // recorded.
    return last <= 0 || DayNumber(Today()) - last >= 7;
}

bool IsNextVersionNewer()
{
    const QString known = Options().LastKnownVersion;
    // With no version recorded yet the answer is true.
    return known.isEmpty() || Version::IsNewerThanProgramVersion(known);
}

// False means either nothing newer or a failed check; info.Failed tells them apart. It is set
// before the download and cleared once the expected section is found, so each early return reports
// failure. Those returns also leave LastUpdateCheck alone, so a check that was due stays due.
bool CheckForUpdateEx(bool interactive, UpdateInfo& info)
{
    BusyScope busy;
    const UpdateLimits& limits = Limits();
    info = UpdateInfo();
    info.Failed = true;
    QByteArray body;
    if (!HttpGetLimited(UpdateFileAddress(), limits, body))
        return false;
    QStringList lines;
    if (!TextLines(body, lines))
        return false;
    IniFile ini;
    // Rejoining the split lines gives the ini reader uniform line ends whatever the server sent.
    ini.LoadFromBytes(lines.join(QStringLiteral("\r\n")).toUtf8(), IniEncoding::Utf8);
    const QString section = ProductName();
    if (!ini.SectionExists(section))
        return false;  // not an update file
    info.Failed = false;

    Options().NV = ini.ReadString(section, QStringLiteral("NextVersion"));
    Options().NL = ini.ReadString(section, QStringLiteral("NextLink"));
    if (UpdateNoticeChanged)
        UpdateNoticeChanged();
    info.Version = ini.ReadString(section, QStringLiteral("Version"));
    const QString own = ProgramVersionText();
    bool newer;
    if (own.contains(QLatin1String("beta"), Qt::CaseInsensitive)) {
        newer = info.Version.compare(own, Qt::CaseInsensitive) > 0 || info.Version.size() > own.size();
    } else {
        newer = Version::IsNewerThanProgramVersion(info.Version);
        Options().LastKnownVersion = info.Version;
    }
    // The details cost a second download, so an automatic check fetches them only for a newer
    // version. If the change list cannot be read, Changes stays empty and the check still counts
    // as successful.
    if (newer || interactive) {
        info.DownloadUrl = ini.ReadString(section, QStringLiteral("DownloadURL"));
        info.DownloadPage = ini.ReadString(section, QStringLiteral("DownloadPage"));
        const QString infoUrl = ini.ReadString(section, QStringLiteral("InfoURL"));
        QByteArray changes;
        QStringList changeLines;
        if (!infoUrl.isEmpty() && HttpGetLimited(infoUrl, limits, changes) && TextLines(changes, changeLines)) {
            info.Changes = changeLines;
            for (int i = 0; i < changeLines.size(); ++i)
                if (changeLines[i].endsWith(own)) {
                    // The index marks the first line ending in the running version's text.
                    info.ChangesIndex = i;
                    break;
                }
        }
    }
    Options().LastUpdateCheck = DayNumber(Today());
    return newer;
}

// Drops the details, so a caller cannot tell a failed check from one that found nothing newer.
bool CheckForUpdate()
{
    UpdateInfo info;
    return CheckForUpdateEx(false, info);
}

}  // namespace wzk
