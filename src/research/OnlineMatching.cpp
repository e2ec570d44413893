/*
 * Asks an online matching service about one person at a time and keeps the answers.
 * GetMatchingRequestJson() builds the text, TMatchingClient posts it to a URL signed for that
 * text, and ReadMatchReplyBody() fills a TMatchReply that the two Store functions write below the
 * person's _INET line. MatchSearchDue() reads the same line to decide on the next search. The
 * functions at the end share a list of hits in memory, which CollectStoredInternetHits() can fill
 * from the stored counts.
 */
#include "research/OnlineMatching.h"

#include "core/Ages.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "dates/DateValues.h"
#include "research/MatchRequestJson.h"
#include "research/OnlineRequests.h"
#include "settings/Optionen.h"
#include "settings/SettingsStore.h"
#include "settings/TextLines.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

namespace wzk {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kComma = QStringLiteral(",\r\n");

QString TopLine(const QString& key, const QString& rawValue)
{
    return QStringLiteral("  \"") + key + QStringLiteral("\" : \"") + rawValue + u'"';
}

QString RelativeObject(const char* relation, TPerson* relative, TMyData* family)
{
    const QString block = relative->GetMatchPersonJsonIndented(QStringLiteral("    "));
    if (block.isEmpty())
        return QString();
    QString text = QStringLiteral("    {\r\n      \"relationship_type\" : \"") + QLatin1String(relation) +
                   QStringLiteral("\",\r\n") + block;
    if (family)
        text = JoinNonEmptyRaw(text, GetEventsJson(family, QStringLiteral("    "), QStringLiteral("family_events")), kComma);
    return text + QStringLiteral("\r\n    }");
}

// Reads only a full day of exactly three words: "5 MAR 1990" gives that date, while "MAR 1990" and
// "ABT 1990" have two words and give an invalid one. QDate itself rejects impossible days such as
// 31 FEB.
QDate GedcomDayOf(const QString& text)
{
    const QStringList words = text.simplified().split(u' ');
    if (words.size() != 3)
        return QDate();
    bool dayOk = false, yearOk = false;
    const int day = words[0].toInt(&dayOk);
    const int month = GetMonthNumber(words[1].toUpper(), kCalendarGregorian);
    const int year = words[2].toInt(&yearOk);
    return dayOk && yearOk && month > 0 ? QDate(year, month, day) : QDate();
}

TMyData* InetLine(const TPerson* person) { return person && person->Data ? person->Data->FindChild(u"_INET") : nullptr; }

TMyData* ForceInetLine(TPerson* person)
{
    TMyData* line = InetLine(person);
    return line ? line : person->Data->ForcePath(u"_INET");
}

// index gives a person's position in list, and both must change together. An append can simply add
// its own entry, but a removal shifts the later positions and needs Reindex().
struct THitStore {
    QList<TInternetHit> list;
    QHash<const TPerson*, int> index;
    void Reindex()
    {
        index.clear();
        for (int i = 0; i < list.size(); ++i)
            index.insert(list[i].person, i);
    }
};

THitStore& Hits()
{
    static THitStore store;
    return store;
}

}  // namespace

TMatchingService MatchingServiceSettings()
{
    TMatchingService s;
    s.host = ServiceHost(QStringLiteral("InternetSearch"), QStringLiteral("MatchingHost"), QStringLiteral("familygraph.myheritage.com"));
    s.webHost = ServiceHost(QStringLiteral("InternetSearch"), QStringLiteral("MatchingWebHost"), QStringLiteral("www.myheritage.com"));
    auto secret = [](const char* name) { return SecretStore().Read(QString::fromLatin1(name)).value_or(QString()); };
    s.clientKey = secret("MyHeritageClientKey");
    s.tokenId = secret("MyHeritageTokenId");
    s.tokenSecret = secret("MyHeritageTokenSecret");
    s.signingKey = secret("MyHeritageSigningKey");
    return s;
}

TMatchRequestOptions MatchRequestOptions()
{
    TMatchRequestOptions o;
    o.clientKey = MatchingServiceSettings().clientKey;
    o.email = Options().MyHeritageEmail;
    o.matchOption = Options().MyHeritageOption;
    o.leaveOutLiving = Options().InternetSearchNotLiving;
    return o;
}

QString MatchTypeText(int matchOption)
{
    return matchOption == 0 ? QStringLiteral("record_matches") : matchOption == 1 ? QStringLiteral("smart_matches") : QStringLiteral("all");
}

// Collects the members as text in body and puts the braces round them at the end. The managers
// line carries its own comma because client_key follows it in every case.
QString GetMatchingRequestJson(TPerson* person, const TMatchRequestOptions& o)
{
    if (!person)
        return QString();
    QString text = QStringLiteral("{\r\n");
    if (!o.email.isEmpty())
        text += QStringLiteral("  \"managers\":[{ \"email\" : \"") + EscapeJsonText(o.email) + QStringLiteral("\" }],\r\n");
    QString body = TopLine(QStringLiteral("client_key"), o.clientKey);
    body = JoinNonEmptyRaw(body, TopLine(QStringLiteral("match_type"), MatchTypeText(o.matchOption)), kComma);
    body = JoinNonEmptyRaw(body, TopLine(QStringLiteral("individual_id"), EscapeJsonText(person->GetUidOrNew())), kComma);
    body = JoinNonEmptyRaw(body, person->GetMatchPersonJson(), kComma);

    TPerson* father = person->GetFather();
    TPerson* mother = person->GetMother();
    const int families = person->FamilyCount();
    const int children = person->ChildCount();
    const int siblings = person->SiblingCount();
    if (father || mother || families > 0 || children > 0 || siblings > 0) {
        // Passes over empty places, such as a family without a spouse, as well as presumed living
        // relatives when these are to be left out. The person asked about is not tested here.
        auto sent = [&o](TPerson* p) { return p && !(o.leaveOutLiving && p->IsPresumedLiving()); };
        QString objects;
        auto add = [&](const char* relation, TPerson* relative, TMyData* family) {
            if (sent(relative))
                objects = JoinNonEmptyRaw(objects, RelativeObject(relation, relative, family), kComma);
        };
        add("father", father, nullptr);
        add("mother", mother, nullptr);
        for (int i = 0; i < families; ++i)
            add("spouse", person->GetSpouse(i), person->GetFamily(i));
        for (int i = 0; i < children; ++i)
            add("child", person->GetChild(i), nullptr);
        for (int i = 0; i < siblings; ++i)
            add("sibling", person->GetSibling(i), nullptr);
        body = JoinNonEmptyRaw(body, QStringLiteral("  \"close_family\" : [\r\n") + objects + QStringLiteral("\r\n  ]"), kComma);
    }
    return text + body + QStringLiteral("\r\n}");
}

QString HmacMd5Hex(const QByteArray& key, const QByteArray& message)
{
    // Qt takes the message before the key, the reverse of this function's own order; swapping them
    // would still give 32 digits, but the wrong signature.
    return QString::fromLatin1(QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Md5).toHex());
}

// For id A, secret B and the time 1000 the signed text is 1.A.B.1000.3600.0. The signature covers
// every character before its own full stop, so each field and their order count.
QString MatchingBearerToken(const TMatchingService& service, qint64 utcSeconds)
{
    // version 1; the token is valid for an hour and names no scope (0)
    const QString token = QStringLiteral("1.") + service.tokenId + u'.' + service.tokenSecret + u'.' +
                          QString::number(utcSeconds) + QStringLiteral(".3600.0");
    return token + u'.' + HmacMd5Hex(service.signingKey.toUtf8(), token.toUtf8());
}

QUrl MatchingRequestUrl(const TMatchingService& service, const QString& body, qint64 utcSeconds)
{
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(body.toUtf8(), QCryptographicHash::Md5).toHex());
    QUrl url = ServiceUrl(service.host, QStringLiteral("/matchingrequest-") + digest);
    // Leave before the query is set: an empty QUrl that gets a query counts as valid, and Send()
    // would go on with it.
    if (!url.isValid())
        return url;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("bearer_token"), MatchingBearerToken(service, utcSeconds));
    url.setQuery(query);
    return url;
}

// Anything but a JSON object leaves the reply untouched. For an object all four fields are
// written: a missing link or factor list gives empty text and a missing count gives -1.
void ReadMatchReplyBody(const QByteArray& body, TMatchReply& reply)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return;
    const QJsonObject top = doc.object();
    reply.link = top.value(QStringLiteral("link")).toString();
    // For {"record_matches" : {"pending" : 3}} this gives 3. A missing member, a number written as
    // text or one with a fraction gives -1, which stays distinct from a true 0.
    auto pending = [&top](const char* key) {
        const QJsonValue v = top.value(QLatin1String(key)).toObject().value(QStringLiteral("pending"));
        return v.isDouble() ? v.toInt(-1) : -1;
    };
    reply.recordMatches = pending("record_matches");
    reply.smartMatches = pending("smart_matches");
    const QJsonArray factors = top.value(QStringLiteral("aggregate_value_add"))
                                   .toObject()
                                   .value(QStringLiteral("all"))
                                   .toObject()
                                   .value(QStringLiteral("factors"))
                                   .toArray();
    QStringList parts;
    for (const QJsonValue& f : factors) {
        const QJsonObject o = f.toObject();
        parts << o.value(QStringLiteral("modifier")).toString() + u' ' + o.value(QStringLiteral("name")).toString();
    }
    reply.factors = parts.join(u',');
}

// An HTTP status wins over the network error: 404 is passed on as 404, 503 becomes -1. Only
// without one does the kind of error decide.
int MatchStatusOf(QNetworkReply* reply)
{
    const QVariant http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (http.isValid() && http.toInt() > 0) {
        const int status = http.toInt();
        return status >= 500 ? -1 : status;
    }
    // No answer at all: a time-out means a busy service; a connection that
    // could not be made (or not be trusted) means no connection.
    switch (reply->error()) {
    // The transfer time-out set on the request ends it with OperationCanceledError, hence both
    // names. A cancel by Abort() does not get this far, because its reply is dropped by the serial
    // test.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return 429;
    default:
        return -1;
    }
}

TMatchingClient::TMatchingClient(QObject* parent) : QObject(parent), net_(new QNetworkAccessManager(this)) {}

TMatchingClient::~TMatchingClient() { Abort(); }

// The serial must go up before abort(), which emits finished at once: the handler then sees an old
// serial and returns without calling done. The second deleteLater() on the same reply has no
// further effect.
void TMatchingClient::Abort()
{
    ++serial_;
    if (running_) {
        QNetworkReply* r = running_;
        running_.clear();
        r->abort();
        r->deleteLater();
    }
}

// Ends a running exchange, then keeps the new serial. If that is 5, a further Send() makes it 6,
// and an answer still carrying 5 is dropped without its done being run.
void TMatchingClient::Send(const TMatchingService& service, const QString& body, std::function<void(const TMatchReply&)> done)
{
    Abort();
    const int serial = serial_;
    const QUrl url = service.Usable() ? MatchingRequestUrl(service, body, ServiceClock().NowUtc().toSecsSinceEpoch()) : QUrl();
    if (!url.isValid()) {
        // Answering from the event loop means done runs after Send() has returned, just as for a
        // real reply. An Abort() in between drops this answer too.
        QTimer::singleShot(0, this, [this, serial, done] {
            TMatchReply notSent;
            notSent.status = kMatchNotSetUp;
            if (serial == serial_)
                done(notSent);
        });
        return;
    }
    QNetworkRequest request = SecureServiceRequest(url, timeoutMs_);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=utf-8"));
    QNetworkReply* reply = net_->post(request, body.toUtf8());
    running_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, serial, done] {
        reply->deleteLater();
        if (serial != serial_)
            return;
        // Cleared before done runs, so that done finds Busy() false and may send the next request.
        running_.clear();
        TMatchReply result;
        result.status = MatchStatusOf(reply);
        if (reply->error() == QNetworkReply::NoError) {
            const QByteArray bytes = reply->readAll();
            if (!bytes.isEmpty())
                ReadMatchReplyBody(bytes, result);
        }
        done(result);
    });
}

// ---------------------------------------------------------------- the record

int ReadInetCount(const TPerson* person, QStringView tag)
{
    const TMyData* line = InetLine(person);
    if (!line)
        return -1;
    bool ok = false;
    const int n = line->GetValueByPath(tag).trimmed().toInt(&ok);
    return ok ? n : -1;
}

// With option 2 a first answer without matches is still a change: the missing counts read as -1
// and differ from 0, so 0 is written. The result is false all the same, because neither count is
// above 0.
bool StoreBackgroundMatchResult(TPerson* person, const TMatchReply& reply, int matchOption, const QDate& today)
{
    const int record = qMax(0, reply.recordMatches);
    const int smart = qMax(0, reply.smartMatches);
    const int storedRecord = ReadInetCount(person, u"_MHRM");
    const int storedSmart = ReadInetCount(person, u"_MHSM");
    TMyData* line = ForceInetLine(person);
    const QString day = GedcomDateOf(today);
    // A count the match type did not ask for neither triggers nor receives an update: with option
    // 0 and 3 stored, an answer of 3 record and 5 smart matches changes nothing but _SDATE.
    const bool changed = (record != storedRecord && matchOption != 1) || (smart != storedSmart && matchOption != 0);
    if (changed) {
        if (matchOption != 1)
            line->SetValueByPath(u"_MHRM", QString::number(record));
        if (matchOption != 0)
            line->SetValueByPath(u"_MHSM", QString::number(smart));
        if (reply.factors.isEmpty())
            line->DeleteByPath(u"_MHAV");
        else
            line->SetValueByPath(u"_MHAV", reply.factors);
        line->SetValueByPath(u"_RDATE", day);
    }
    line->SetValueByPath(u"_SDATE", day);
    SetDataModified(true);
    return changed && (record > 0 || smart > 0);
}

// Unlike the background rule, a count the service did not give is stored as -1, and the factors
// are left alone. If nothing was stored and both counts come as -1, they compare equal and only
// _SDATE is written.
void StoreSinglePersonMatchResult(TPerson* person, const TMatchReply& reply, const QDate& today)
{
    const int storedRecord = ReadInetCount(person, u"_MHRM");
    const int storedSmart = ReadInetCount(person, u"_MHSM");
    TMyData* line = ForceInetLine(person);
    const QString day = GedcomDateOf(today);
    if (reply.recordMatches != storedRecord || reply.smartMatches != storedSmart) {
        line->SetValueByPath(u"_MHRM", QString::number(reply.recordMatches));
        line->SetValueByPath(u"_MHSM", QString::number(reply.smartMatches));
        line->SetValueByPath(u"_RDATE", day);
    }
    line->SetValueByPath(u"_SDATE", day);
    SetDataModified(true);
}

// A missing or unreadable _SDATE makes the person due. With days at 30 and a search on 1 MAR, the
// person is due again on 31 MAR, or earlier once CHAN.DATE lies at least one day after the search;
// a change on the same day does not count.
bool MatchSearchDue(TPerson* person, const QDate& today, int days, bool leaveOutLiving)
{
    if (leaveOutLiving && person->IsPresumedLiving())
        return false;
    const TMyData* line = InetLine(person);
    if (!line || ReadInetCount(person, u"_MHRM") < 0 || ReadInetCount(person, u"_MHSM") < 0)
        return true;
    const QDate searched = GedcomDayOf(line->GetValueByPath(u"_SDATE"));
    if (!searched.isValid())
        return true;
    if (searched.daysTo(today) >= days)
        return true;
    // A change made on a later day than the last search is asked about.
    const QDate changed = GedcomDayOf(person->GetValueByPath(u"CHAN.DATE"));
    return changed.isValid() && searched.daysTo(changed) >= 1;
}

// ---------------------------------------------------------------- hits

const QList<TInternetHit>& InternetHitList() { return Hits().list; }

QString InternetHitText(TPerson* person)
{
    QString text = GetPersonListName(person);
    const QString span = GetLifeSpanTextWords(person, false, true, QString(), QString());
    if (!span.isEmpty())
        text += QStringLiteral(" [") + span + u']';
    return text;
}

int IndexOfInternetHit(const TPerson* person) { return Hits().index.value(person, -1); }

void AddOrUpdateInternetHit(TPerson* person, int recordMatches, int smartMatches)
{
    THitStore& h = Hits();
    const int at = h.index.value(person, -1);
    if (at >= 0) {
        h.list[at].recordMatches = recordMatches;
        h.list[at].smartMatches = smartMatches;
        return;
    }
    // The size before the append is the position the new hit will get, so this has to come first.
    h.index.insert(person, int(h.list.size()));
    h.list.append(TInternetHit{person, InternetHitText(person), recordMatches, smartMatches});
}

void RemoveInternetHit(const TPerson* person)
{
    THitStore& h = Hits();
    const int at = h.index.value(person, -1);
    if (at < 0)
        return;
    h.list.removeAt(at);
    h.Reindex();
}

void ClearInternetHitList()
{
    Hits().list.clear();
    Hits().index.clear();
}

qint64 InternetHitTotal()
{
    qint64 total = 0;
    for (const TInternetHit& hit : Hits().list)
        total += hit.Total();
    return total;
}

// A person already listed keeps the counts shown there, so a second run adds nothing. Record 2
// with no smart count is listed as 2 and -1, and Total() takes the -1 as 0.
void CollectStoredInternetHits()
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        const int record = ReadInetCount(p, u"_MHRM");
        const int smart = ReadInetCount(p, u"_MHSM");
        if (record <= 0 && smart <= 0)
            continue;
        if (IndexOfInternetHit(p) < 0)
            AddOrUpdateInternetHit(p, record, smart);
    }
}

}  // namespace wzk
