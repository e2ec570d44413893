#pragma once
// The coordinate search: a place name sent to a Nominatim-style geocoding
// service (the address from the settings), its answer read into results.
// The user's consent is asked before the first request; every request names
// the program in its User-Agent; requests keep at least a second apart; an
// answer for an earlier search than the last one asked is dropped.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace wzk {

struct TGeocodeResult {
    QString Address;  // the whole address as one text
    QString PostalCode, Province, Country;
    double Latitude = 0, Longitude = 0;
};

// The results of a Nominatim JSON answer ("jsonv2" or "json"), in its order;
// entries without a readable coordinate are left out.
QList<TGeocodeResult> ParseGeocodingAnswer(const QByteArray& json);

// A Yes/No question of the key's text (No preselected) with a "don't show
// again" box; true for Yes, the box's state in dontShowAgain.
bool AskYesNoWithBox(const QString& key, bool* dontShowAgain);

// Asks once whether place names may be sent to the service; a "don't ask
// again" answer is kept (Karten/GeocodingConsent).
bool ConfirmGeocoding();

class TGeocoder : public QObject {
    Q_OBJECT
public:
    explicit TGeocoder(QObject* parent = nullptr);
    ~TGeocoder() override;

    // Empty: GeocodingServiceUrl() when a search starts.
    void SetServiceUrl(const QString& url) { serviceUrl_ = url; }
    // The minimum time between two requests (1000 ms; tests shorten it).
    void SetMinimumInterval(int ms) { intervalMs_ = ms; }
    // Starts a search; a search still waiting or running is superseded.
    // False when there is no usable service address or nothing to look for.
    bool Search(const QString& text);
    int RequestsSent() const { return sent_; }
    // Whether the service answered the last search (an empty list then
    // means it knows no such place).
    bool LastReached() const { return reached_; }

signals:
    // The answer of the last search (an empty list on failure).
    void Answered(const QList<TGeocodeResult>& results);

private:
    void SendPending();
    void Finished(QNetworkReply* reply, int serial);

    QNetworkAccessManager* net_ = nullptr;
    QTimer* wait_ = nullptr;
    QString serviceUrl_;
    QString pendingText_;
    int intervalMs_ = 1000;
    int serial_ = 0;  // of the last search asked
    int sent_ = 0;
    bool reached_ = false;
    QElapsedTimer lastSent_;
    QPointer<QNetworkReply> running_;
};

}  // namespace wzk
