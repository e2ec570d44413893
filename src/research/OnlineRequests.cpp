/*
 * Common ground for requests to online services: ServiceHost() picks the host, ServiceUrl() makes
 * an https address of it, and SecureServiceRequest() adds the TLS, redirect and time-out settings.
 * ServiceLinkToOpen() filters links that come back. Time is read through ServiceClock(), so one
 * pointer can replace the clock and the pauses for its callers.
 */
#include "research/OnlineRequests.h"

#include "base/Clock.h"
#include "platform/SettingsFile.h"

#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

namespace wzk {

namespace {

QList<QSslCertificate>& ExtraCertificates()
{
    static QList<QSslCertificate> list;
    return list;
}

class TRealServiceClock final : public IServiceClock {
public:
    QDateTime NowUtc() override { return Now().toUTC(); }
    QDate Today() override { return wzk::Today(); }
    void After(int ms, std::function<void()> done) override
    {
        Cancel();
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        QObject::connect(timer_.get(), &QTimer::timeout, [done = std::move(done)] { done(); });
        timer_->start(ms);
    }
    void Cancel() override
    {
        // A callback may call After() or Cancel() while its own timer is still emitting, so the
        // timer is let go and deleted later, not at once.
        if (timer_)
            timer_.release()->deleteLater();
    }

private:
    std::unique_ptr<QTimer> timer_;
};

// Not owned: whoever sets it must keep the clock alive until the pointer is set back to null.
IServiceClock* g_serviceClock = nullptr;

}  // namespace

QString ServiceHost(const QString& section, const QString& key, const QString& defaultHost)
{
    // "example.org:8443" passes; a scheme, a path or a blank inside the value makes the default
    // host take its place.
    static const QRegularExpression plainHost(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?(?::[0-9]{1,5})?$"));
    const QString value = ReadIniString(section, key, QString()).trimmed();
    return plainHost.match(value).hasMatch() ? value : defaultHost;
}

QUrl ServiceUrl(const QString& host, const QString& path)
{
    if (host.isEmpty())
        return QUrl();
    const QUrl url(QStringLiteral("https://") + host + path, QUrl::StrictMode);
    return url.isValid() && url.scheme() == u"https" ? url : QUrl();
}

QNetworkRequest SecureServiceRequest(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!ExtraCertificates().isEmpty())
        tls.addCaCertificates(ExtraCertificates());
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(timeoutMs);
    return request;
}

void SetExtraServiceCertificates(const QList<QSslCertificate>& certificates) { ExtraCertificates() = certificates; }

QUrl ServiceLinkToOpen(const QString& link, const QString& host)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || host.isEmpty() || !url.userInfo().isEmpty())
        return QUrl();
    const QUrl own = ServiceUrl(host, QStringLiteral("/"));
    if (!own.isValid() || url.host().compare(own.host(), Qt::CaseInsensitive) != 0 || url.port(443) != own.port(443))
        return QUrl();
    return url;
}

IServiceClock& ServiceClock()
{
    static TRealServiceClock real;
    return g_serviceClock ? *g_serviceClock : real;
}

void SetServiceClock(IServiceClock* clock) { g_serviceClock = clock; }

}  // namespace wzk
