/*
 * Looks up place names over HTTP and turns the JSON answer into result rows. Search checks its
 * input, takes a new serial number and either sends at once or starts the timer, whose timeout
 * runs the same SendPending. Each request carries its serial into Finished, which emits Answered
 * only if that number is still the current one. Search does not ask for consent itself; its caller
 * has to run ConfirmGeocoding first.
 */
#include "managers/Geocoding.h"

#include "base/Product.h"
#include "managers/PlaceMaps.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "services/UiService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace wzk {

namespace {

// Accepts a coordinate as a JSON number or as text. Text is read with "." as the decimal point
// whatever the user's locale; a missing value becomes an empty text, which leaves ok false.
double JsonNumber(const QJsonValue& v, bool* ok)
{
    if (v.isDouble()) {
        *ok = true;
        return v.toDouble();
    }
    return v.toString().toDouble(ok);
}

// The order of the keys is the order of preference: an address with both "state" and "county"
// gives the state.
QString FirstOf(const QJsonObject& address, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QString value = address.value(QLatin1String(key)).toString();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

}  // namespace

QList<TGeocodeResult> ParseGeocodingAnswer(const QByteArray& json)
{
    QList<TGeocodeResult> results;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // An answer that is not a JSON array yields an empty array here, so the result is an empty
    // list and no error.
    for (const QJsonValue& item : doc.array()) {
        const QJsonObject o = item.toObject();
        bool okLat = false, okLon = false;
        TGeocodeResult r;
        r.Latitude = JsonNumber(o.value(QStringLiteral("lat")), &okLat);
        r.Longitude = JsonNumber(o.value(QStringLiteral("lon")), &okLon);
        if (!okLat || !okLon || r.Latitude <= -90 || r.Latitude >= 90 || r.Longitude <= -180 || r.Longitude >= 180)
            continue;
        r.Address = o.value(QStringLiteral("display_name")).toString();
        const QJsonObject a = o.value(QStringLiteral("address")).toObject();
        r.PostalCode = FirstOf(a, {"postcode"});
        r.Province = FirstOf(a, {"state", "province", "region", "county"});
        r.Country = FirstOf(a, {"country"});
        results << r;
    }
    return results;
}

bool AskYesNoWithBox(const QString& key, bool* dontShowAgain)
{
    UiMessage m;
    m.key = key;
    m.text = TranslateKey(key);
    m.flags = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    m.dontShowAgainKey = key;
    return Ui().ShowMessage(m, dontShowAgain) == IDYES;
}

bool ConfirmGeocoding()
{
    const QString section = QStringLiteral("Karten");
    const QString key = QStringLiteral("GeocodingConsent");
    if (ReadIniInteger(section, key, 0) == 1)
        return true;
    bool dontAskAgain = false;
    const bool yes = AskYesNoWithBox(key, &dontAskAgain);
    // Only a Yes is remembered; a No with the box ticked writes nothing here.
    if (yes && dontAskAgain)
        WriteIniInteger(section, key, 1);
    return yes;
}

TGeocoder::TGeocoder(QObject* parent) : QObject(parent), net_(new QNetworkAccessManager(this)), wait_(new QTimer(this))
{
    wait_->setSingleShot(true);
    connect(wait_, &QTimer::timeout, this, &TGeocoder::SendPending);
}

TGeocoder::~TGeocoder() = default;

bool TGeocoder::Search(const QString& text)
{
    // Nothing to look for: the service is not asked (an empty window opens quietly).
    if (text.trimmed().isEmpty())
        return false;
    const QString base = serviceUrl_.isEmpty() ? GeocodingServiceUrl() : serviceUrl_;
    const QString scheme = QUrl(base).scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return false;
    // Must come before abort(), which emits finished at once: Finished then sees an outdated
    // serial and stays silent instead of reporting an empty answer.
    ++serial_;
    pendingText_ = text;
    if (running_)
        running_->abort();  // its answer would be dropped anyway
    // Before the first request the clock is invalid and the full interval counts as elapsed. With
    // 1000 ms and a request 300 ms ago the timer waits 700; a further search restarts it with the
    // newer text.
    const qint64 since = lastSent_.isValid() ? lastSent_.elapsed() : intervalMs_;
    if (since >= intervalMs_)
        SendPending();
    else
        wait_->start(int(intervalMs_ - since));
    return true;
}

void TGeocoder::SendPending()
{
    const QString base = serviceUrl_.isEmpty() ? GeocodingServiceUrl() : serviceUrl_;
    QUrl url(base);
    // Starting from the address's own query keeps parameters that are already part of the service
    // address.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("q"), pendingText_);
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    query.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("limit"), QStringLiteral("10"));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      ProductName() + u'/' + ProgramVersionText() + QStringLiteral(" (genealogy program; place search)"));
    // Every German interface (Swiss and Austrian too) asks for German names.
    request.setRawHeader("Accept-Language", (UiLangID() & 0x3FF) == 0x07 ? "de" : "en");
    request.setTransferTimeout(20000);
    lastSent_.start();
    ++sent_;
    QNetworkReply* reply = net_->get(request);
    running_ = reply;
    const int serial = serial_;
    connect(reply, &QNetworkReply::finished, this, [this, reply, serial] { Finished(reply, serial); });
}

void TGeocoder::Finished(QNetworkReply* reply, int serial)
{
    // The reply is still emitting its signal, so it may only be deleted later; this also covers
    // the outdated replies.
    reply->deleteLater();
    if (serial != serial_)
        return;  // an answer to a search the user has moved on from
    QList<TGeocodeResult> results;
    reached_ = reply->error() == QNetworkReply::NoError;
    if (reached_)
        results = ParseGeocodingAnswer(reply->readAll());
    emit Answered(results);
}

}  // namespace wzk
