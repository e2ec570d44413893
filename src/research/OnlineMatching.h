#pragma once
// The record-matching service: one person with the close family as a JSON
// request, one HTTPS POST, the reply read into a status, a link, the numbers
// of pending record and smart matches and the factors the service names.
// The results live in the person's "_INET" line (_MHRM, _MHSM, _MHAV, _RDATE,
// _SDATE).  Nothing here asks for consent: the callers do before sending.
//
// The service's hosts are settings (section "InternetSearch", keys
// "MatchingHost" and "MatchingWebHost"); the client key, the two token
// credentials and the token's signing key are read from the keyring
// ("MyHeritageClientKey", "MyHeritageTokenId", "MyHeritageTokenSecret",
// "MyHeritageSigningKey").  Without them nothing is sent.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace wzk {

class TPerson;

struct TMatchingService {
    QString host;     // of the matching requests
    QString webHost;  // of the result and privacy pages
    QString clientKey, tokenId, tokenSecret, signingKey;
    bool Usable() const { return !host.isEmpty() && !clientKey.isEmpty() && !tokenId.isEmpty() && !signingKey.isEmpty(); }
};
TMatchingService MatchingServiceSettings();

struct TMatchRequestOptions {
    QString clientKey;
    QString email;         // MyHeritageEmail
    int matchOption = 2;   // MyHeritageOption: 0 record, 1 smart, else all
    bool leaveOutLiving = false;  // InternetSearchNotLiving: no presumed living relative is named
};
// From the options and the service settings.
TMatchRequestOptions MatchRequestOptions();

// "record_matches", "smart_matches" or "all".
QString MatchTypeText(int matchOption);

// The request text of a person (CR LF lines, two-blank indent).
QString GetMatchingRequestJson(TPerson* person, const TMatchRequestOptions& options);

// HMAC-MD5 as 32 lower-case hexadecimal digits.
QString HmacMd5Hex(const QByteArray& key, const QByteArray& message);

// The bearer token: version, the two credentials, the time in UTC seconds
// since 1970 and the token's validity, joined by full stops; then a full
// stop and its signature.
QString MatchingBearerToken(const TMatchingService& service, qint64 utcSeconds);
// "https://" host "/matchingrequest-" MD5 of the body "?bearer_token=" token.
QUrl MatchingRequestUrl(const TMatchingService& service, const QString& body, qint64 utcSeconds);

// The status of a request never sent: the service has no host or keys.
constexpr int kMatchNotSetUp = -2;

struct TMatchReply {
    int status = -1;  // 200 answered; -1 no connection; kMatchNotSetUp; else busy or refused
    QString link;
    int recordMatches = -1, smartMatches = -1;
    QString factors;  // "modifier name" of each factor, joined by ","
};
// Fills link, counts and factors from a reply body; a body that is no JSON
// object, or lacks members, leaves them as they were.
void ReadMatchReplyBody(const QByteArray& body, TMatchReply& reply);

// The status of a finished exchange: the HTTP status below 500; -1 for a
// server error or a failed connection; 429 for a time-out (busy).
int MatchStatusOf(QNetworkReply* reply);

// One exchange at a time, answered on the main thread; the window never waits.
class TMatchingClient : public QObject {
    Q_OBJECT
public:
    explicit TMatchingClient(QObject* parent = nullptr);
    ~TMatchingClient() override;
    // Sends the body; done runs once with the reply, unless Abort came first.
    // An unusable service answers kMatchNotSetUp at once (later, on the event loop).
    void Send(const TMatchingService& service, const QString& body, std::function<void(const TMatchReply&)> done);
    void Abort();
    bool Busy() const { return !running_.isNull(); }
    static constexpr int kTimeoutMs = 5000;
    void SetTimeout(int ms) { timeoutMs_ = ms; }

private:
    int timeoutMs_ = kTimeoutMs;
    QNetworkAccessManager* net_ = nullptr;
    QPointer<QNetworkReply> running_;
    int serial_ = 0;
};

// ---- the "_INET" record --------------------------------------------------------

// A count of the person's "_INET" line; -1 when missing or no integer.
int ReadInetCount(const TPerson* person, QStringView tag);
// The background rule: negative counts store 0; counts, factors and _RDATE
// only when the counts of the match type changed; _SDATE always.  True when
// a new count is above 0.
bool StoreBackgroundMatchResult(TPerson* person, const TMatchReply& reply, int matchOption, const QDate& today);
// The single-person rule: both counts as they came and _RDATE when either
// changed; _SDATE always.
void StoreSinglePersonMatchResult(TPerson* person, const TMatchReply& reply, const QDate& today);
// Whether the background search asks about the person again: no counts
// stored, or the last search is days old, or the person changed on a later
// day than it was searched.  A presumed living person is never due while
// leaveOutLiving is set.
bool MatchSearchDue(TPerson* person, const QDate& today, int days, bool leaveOutLiving);

// ---- the hit list ----------------------------------------------------------------

struct TInternetHit {
    TPerson* person = nullptr;  // not owned
    QString text;
    int recordMatches = 0, smartMatches = 0;
    int Total() const { return qMax(0, recordMatches) + qMax(0, smartMatches); }
};
// The persons with matches, each once; kept on the main thread.
const QList<TInternetHit>& InternetHitList();
void RemoveInternetHit(const TPerson* person);
void ClearInternetHitList();
// The list form of the name, with " [life span]" when there is one.
QString InternetHitText(TPerson* person);
// Appends the person, or replaces its counts when listed.
void AddOrUpdateInternetHit(TPerson* person, int recordMatches, int smartMatches);
int IndexOfInternetHit(const TPerson* person);
// Every listed person's record and smart matches, negative ones as 0.
qint64 InternetHitTotal();
// The persons of the data with a stored count above 0 in list order, not yet listed.
void CollectStoredInternetHits();

}  // namespace wzk
