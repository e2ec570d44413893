#pragma once
// What every request to an online service shares: the service's host is a
// setting (a bare host, optionally with a port, never a path or a scheme),
// requests go over TLS 1.2 or newer with the system's certificate checks,
// follow redirects only to the same host and scheme, and end after a
// time-out.  A link from a service's answer opens only when it is https on
// that service's own host.

#include <QDateTime>
#include <QList>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace wzk {

// The host of a service: the settings file's value (section, key) when it
// is a plain host name or address with an optional port, else the default.
QString ServiceHost(const QString& section, const QString& key, const QString& defaultHost);

// "https://" host path, the host as ServiceHost gives it; invalid for an
// empty host.
QUrl ServiceUrl(const QString& host, const QString& path);

// A request with the safe transport settings and the time-out.
QNetworkRequest SecureServiceRequest(const QUrl& url, int timeoutMs);

// Extra certificate authorities trusted besides the system's (a stand-in
// server's certificate in tests).  Checks are never switched off.
void SetExtraServiceCertificates(const QList<QSslCertificate>& certificates);

// A link of a service's answer that may be opened: https on exactly the
// service's host; invalid otherwise.
QUrl ServiceLinkToOpen(const QString& link, const QString& host);

// Clock and timer of the online searches, replaced in tests so that pauses
// and dates do not depend on the wall clock.
class IServiceClock {
public:
    virtual ~IServiceClock() = default;
    virtual QDateTime NowUtc() = 0;
    virtual QDate Today() = 0;  // the user's local date
    // Calls done after ms milliseconds on the main thread; a later Cancel
    // drops it.
    virtual void After(int ms, std::function<void()> done) = 0;
    virtual void Cancel() = 0;
};
IServiceClock& ServiceClock();
void SetServiceClock(IServiceClock* clock);  // null restores the real one

}  // namespace wzk
