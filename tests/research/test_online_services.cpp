// The online services against a stand-in HTTPS server on 127.0.0.1: the
// record-matching request and its reply, the "_INET" record, the
// background search with its pauses on a test clock, the privacy rules for
// living persons, and the GEDBAS list and upload.  Hash and signature
// vectors are those of RFC 1321 and RFC 2202.

#include "../lists/ListFixture.h"
#include "HttpsStandIn.h"

#include "base/Clock.h"
#include "core/AllData.h"
#include "core/MyData.h"
#include "fileio/GedcomWriter.h"
#include "fileio/OpenDispatcher.h"
#include "platform/SettingsFile.h"
#include "research/GedbasUpload.h"
#include "research/InternetSearch.h"
#include "research/OnlineMatching.h"
#include "research/OnlineRequests.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QTimer>
#include <QNetworkReply>
#include <QUrlQuery>

namespace wzk::test {
namespace {

// Pauses are recorded and run at once (or held back when asked).
class TestClock final : public IServiceClock {
public:
    // The signed token carries this instant, so the exchange test can work out the expected token
    // to the second.
    QDateTime NowUtc() override { return QDateTime(QDate(2026, 12, 16), QTime(1, 2, 3), Qt::UTC); }
    QDate Today() override { return QDate(2026, 12, 16); }
    // The continuation is queued with no delay and runs from the event loop, not inside this call,
    // so the caller finishes its own step first. With hold set it stays in held and nothing runs
    // it, which freezes a search in the middle of a pause.
    void After(int ms, std::function<void()> done) override
    {
        pauses << ms;
        if (hold)
            held = std::move(done);
        else
            QTimer::singleShot(0, std::move(done));
    }
    // An empty held after Terminate is how the busy test sees that the pause was called off.
    void Cancel() override { held = nullptr; }
    QList<int> pauses;
    bool hold = false;
    std::function<void()> held;
};

// Every credential is filled in, and tests blank single ones in a copy to get the "not set up"
// case. Requests go to host, while links in replies name webHost, so the two differ here.
TMatchingService StandInService(const HttpsStandIn& server)
{
    TMatchingService s;
    s.host = server.Host();
    s.webHost = QStringLiteral("www.example.org");
    s.clientKey = QStringLiteral("client-key");
    s.tokenId = QStringLiteral("id");
    s.tokenSecret = QStringLiteral("secret");
    s.signingKey = QStringLiteral("sign");
    return s;
}

// A complete reply body with the two pending counts put in. Its two factors are read back as "new
// photos,more dates": modifier and name joined by a blank, the pairs by a comma.
QByteArray ReplyWith(int record, int smart)
{
    return QStringLiteral("{\"link\":\"https://www.example.org/r?x=1\",\"record_matches\":{\"pending\":%1},"
                          "\"smart_matches\":{\"pending\":%2},\"aggregate_value_add\":{\"all\":{\"factors\":"
                          "[{\"modifier\":\"new\",\"name\":\"photos\"},{\"modifier\":\"more\",\"name\":\"dates\"}]}}}")
        .arg(record)
        .arg(smart)
        .toUtf8();
}

// Each test starts with online.ged open, a fixed calendar and the service clock replaced by the
// member clock. The search flags, StartPerson, CurrentPerson and the hit list are global, so a
// test sets those it depends on, and sets OnlineSearchActive before it runs a search.
class OnlineServicesTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        SetFixedNow(QDateTime(QDate(2026, 12, 16), QTime(2, 0)));
        // The services keep using this member until TearDown takes it away again; it must not stay
        // installed after the fixture is gone.
        SetServiceClock(&clock);
        // A fatal failure here keeps the test body from running on missing data, while TearDown
        // still cleans up.
        ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/research/online.ged")));
        OnlineSearchActive = false;
        OnlineSearchPaused = false;
    }
    void TearDown() override
    {
        // The search goes first, while the clock it asks for its pauses is still installed. The
        // hit list refers to persons and is emptied before the base class tears down.
        FreeInternetSearch();
        ClearInternetHitList();
        OnlineSearchActive = false;
        SetServiceClock(nullptr);
        ClearFixedNow();
        ListTest::TearDown();
    }
    // Match option 2 asks for both kinds of matches, "all" in the request; the email stays empty
    // unless a test sets it.
    static TMatchRequestOptions RequestOptions(bool leaveOutLiving)
    {
        TMatchRequestOptions o;
        o.clientKey = QStringLiteral("client-key");
        o.matchOption = 2;
        o.leaveOutLiving = leaveOutLiving;
        return o;
    }
    // Turns the asynchronous Send into a plain call by waiting for its callback. The callback
    // writes into locals of this function, so the wait has to last until it has come. A reply that
    // never comes fails the expectation.
    static TMatchReply Exchange(TMatchingClient& client, const TMatchingService& service, const QString& body)
    {
        TMatchReply result;
        bool done = false;
        client.Send(service, body, [&](const TMatchReply& r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return result;
    }
    TestClock clock;
};

// The exchange test works out its expected path with MD5 and its expected signature with
// HmacMd5Hex. Fixed vectors for both keep that test from merely comparing a function with itself.
TEST(OnlineVectors, Md5AndHmacMd5MatchTheRfcs)
{
    // RFC 1321, appendix A.5
    const struct {
        const char* text;
        const char* md5;
    } md5[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : md5)
        EXPECT_EQ(QCryptographicHash::hash(QByteArray(c.text), QCryptographicHash::Md5).toHex(), QByteArray(c.md5)) << c.text;
    // RFC 2202, section 2
    const struct {
        // Byte arrays and not C strings, since some keys and data are runs of one byte with a set
        // length. The 80 byte keys are longer than MD5's block of 64 bytes and take the path that
        // hashes the key first.
        QByteArray key, data;
        const char* digest;
    } hmac[] = {
        {QByteArray(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {QByteArray(16, '\xaa'), QByteArray(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
        {QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), QByteArray(50, '\xcd'),
         "697eaf0aca3a3aea3a75164746ffaa79"},
        {QByteArray(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
        {QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First", "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "6f630fad67cda0ee1fb1f562db3aa53e"},
    };
    for (const auto& c : hmac)
        EXPECT_EQ(HmacMd5Hex(c.key, c.data), QString::fromLatin1(c.digest)) << c.data.toStdString();
}

// The body is compared as a whole, with its line ends, indents and order of fields. Its exact
// bytes count because the request path contains their MD5, as the exchange test shows.
TEST_F(OnlineServicesTest, RequestBodyIsTheGoldenText)
{
    TMatchRequestOptions o = RequestOptions(false);
    // The quotation mark in the address shows that values are escaped: a"b has to arrive as a\"b,
    // or the JSON would end the string early.
    o.email = QStringLiteral("a\"b@example.org");
    const QString body = GetMatchingRequestJson(ByXref("@I3@"), o);
    EXPECT_EQ(body.toStdString(),
              "{\r\n"
              "  \"managers\":[{ \"email\" : \"a\\\"b@example.org\" }],\r\n"
              "  \"client_key\" : \"client-key\",\r\n"
              "  \"match_type\" : \"all\",\r\n"
              "  \"individual_id\" : \"22222222222222222222222222222222BBBB\",\r\n"
              "  \"first_name\" : \"Otto\",\r\n"
              "  \"last_name\" : \"Berg\",\r\n"
              "  \"gender\" : \"M\",\r\n"
              "  \"events\" : [\r\n"
              "    {\r\n"
              "      \"event_type\" : \"BIRT\",\r\n"
              "      \"date\" : \"1880\"\r\n"
              "    },\r\n"
              "    {\r\n"
              "      \"event_type\" : \"OCCU\",\r\n"
              "      \"header\" : \"M\u00fcller\"\r\n"
              "    },\r\n"
              "    {\r\n"
              "      \"event_type\" : \"DEAT\",\r\n"
              "      \"date\" : \"1950\"\r\n"
              "    }\r\n"
              "  ],\r\n"
              "  \"close_family\" : [\r\n"
              "    {\r\n"
              "      \"relationship_type\" : \"father\",\r\n"
              "      \"first_name\" : \"Karl\",\r\n"
              "      \"last_name\" : \"Berg\",\r\n"
              "      \"gender\" : \"M\"\r\n"
              "    },\r\n"
              "    {\r\n"
              "      \"relationship_type\" : \"mother\",\r\n"
              "      \"first_name\" : \"Maria\",\r\n"
              "      \"last_name\" : \"Lenz\",\r\n"
              "      \"gender\" : \"F\"\r\n"
              "    },\r\n"
              "    {\r\n"
              "      \"relationship_type\" : \"child\",\r\n"
              "      \"first_name\" : \"Peter\",\r\n"
              "      \"last_name\" : \"Berg\",\r\n"
              "      \"gender\" : \"M\"\r\n"
              "    }\r\n"
              "  ]\r\n"
              "}");
    // Without an address the request begins with the client key; the match
    // type follows the option.
    const struct {
        // Options 0 and 1 choose one kind of match, 2 both, and a value outside this range such as
        // 7 falls back to both.
        int option;
        const char* type;
    } types[] = {{0, "record_matches"}, {1, "smart_matches"}, {2, "all"}, {7, "all"}};
    for (const auto& t : types) {
        // An empty address drops the whole managers line, not just its value.
        o.email.clear();
        o.matchOption = t.option;
        const QString text = GetMatchingRequestJson(ByXref("@I3@"), o);
        EXPECT_TRUE(text.startsWith(QStringLiteral("{\r\n  \"client_key\" : \"client-key\",\r\n  \"match_type\" : \"") +
                                    QLatin1String(t.type) + u'"'))
            << t.option;
    }
}

// Two separate rules guard the living: MatchSearchDue decides whether a person is asked about at
// all, and the request text decides which relatives are named. The option governs both, so a dead
// person is still asked about with it on, but without his living son.
TEST_F(OnlineServicesTest, PrivacyTableOfWhatIsSent)
{
    // Peter (dead) has a living son Jan; Jan and his wife Lisa are living.
    const struct {
        const char* person;
        bool optionOn;
        bool asked;            // the background search sends the person
        bool namesLivingSon;   // Peter's request names Jan
    } rows[] = {
        {"@I7@", true, true, false},
        {"@I7@", false, true, true},
        {"@I5@", true, false, false},
        {"@I5@", false, true, false},
    };
    for (const auto& r : rows) {
        TPerson* p = ByXref(r.person);
        ASSERT_TRUE(p);
        EXPECT_EQ(MatchSearchDue(p, clock.Today(), 30, r.optionOn), r.asked) << r.person << r.optionOn;
        if (QByteArray(r.person) == "@I7@") {
            const QString body = GetMatchingRequestJson(p, RequestOptions(r.optionOn));
            // The quotation marks belong to the search text, so that only the complete name Jan
            // counts and not a longer one that begins with it.
            EXPECT_EQ(body.contains(QStringLiteral("\"Jan\"")), r.namesLivingSon) << r.optionOn;
            // The father has to stay in both cases; otherwise a request that lost the whole close
            // family would pass the check above.
            EXPECT_TRUE(body.contains(QStringLiteral("\"relationship_type\" : \"father\""))) << r.optionOn;
        }
    }
    // The upload's privacy filter: living persons, their family, their note
    // and every link to them are gone; the rest stays whole.
    const QByteArray all = GedbasGedcomText(false, QStringLiteral("online.ged"));
    const QByteArray filtered = GedbasGedcomText(true, QStringLiteral("online.ged"));
    for (const char* kept : {"0 @I1@ INDI", "0 @I7@ INDI", "0 @F1@ FAM", "0 @F3@ FAM", "1 HUSB @I7@", "0 @N2@ NOTE"}) {
        EXPECT_TRUE(all.contains(kept)) << kept;
        EXPECT_TRUE(filtered.contains(kept)) << kept;
    }
    for (const char* gone : {"0 @I5@ INDI", "0 @I4@ INDI", "0 @F2@ FAM", "@I5@", "@I4@", "@F2@", "0 @N1@ NOTE", "Lisa"}) {
        // Each text must occur in the unfiltered output first. Without this a misspelt entry would
        // count as removed by the filter.
        EXPECT_TRUE(all.contains(gone)) << gone;
        EXPECT_FALSE(filtered.contains(gone)) << gone;
    }
    // The open data is as it was: a later save writes everybody.
    EXPECT_EQ(GedbasGedcomText(false, QStringLiteral("online.ged")), all);
}

// The privacy filter leaves out every record that only a living person
// reaches: media, tasks, sources with their repositories and notes, a
// family of only living children.  What goes out reads back with whole links.
TEST_F(OnlineServicesTest, TheUploadFilterLeavesOutRecordsOnlyLivingPersonsReach)
{
    // Takes the place of the file that SetUp opened.
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/research/upload-private-records.ged")));
    const QByteArray all = GedbasGedcomText(false, QStringLiteral("private.ged"));
    const QByteArray filtered = GedbasGedcomText(true, QStringLiteral("private.ged"));
    for (const char* kept : {"0 @I1@ INDI", "0 @I3@ INDI", "0 @F1@ FAM", "0 @S1@ SOUR", "0 @R1@ REPO", "0 @N1@ NOTE",
                             "2 SOUR @S1@"}) {
        EXPECT_TRUE(all.contains(kept)) << kept;
        EXPECT_TRUE(filtered.contains(kept)) << kept;
    }
    // Most of these are bare record numbers without the leading 0, so a link left behind fails the
    // test just as the record itself would.
    for (const char* gone : {"0 @I2@ INDI", "@M1@", "ausweis", "@T1@", "Jana anrufen", "@S2@", "@R2@", "Standesamt Privat",
                             "@N2@", "@N3@", "Notiz zur Urkunde", "@F2@", "Privatweg"}) {
        EXPECT_TRUE(all.contains(gone)) << gone;
        EXPECT_FALSE(filtered.contains(gone)) << gone;
    }
    QTemporaryDir dir;
    const QString sent = dir.filePath(QStringLiteral("sent.ged"));
    QFile file(sent);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(filtered);
    // Closing writes out what is still buffered; Open would otherwise read a shortened file.
    file.close();
    // The first round reads what would be uploaded and saves it over the same file, and the second
    // reads that save. So a link that breaks only when the data is written again is found as well.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Open(sent));
        QStringList broken;
        AllData->ReportBrokenLinks(&broken);
        EXPECT_TRUE(broken.isEmpty()) << broken.join(u'|').toStdString();
        // The two persons are @I1@ and @I3@ from the list of kept records.
        EXPECT_EQ(AllData->PersonCount(), 2);
        ASSERT_TRUE(WriteGedcomFile(sent, true, true));
    }
}

// A family with a partner left out goes with its other members: a dead
// child keeps his dead father.  The left-out partner's line goes, and with
// it the family's facts, which are hers too, and what only they reach.
TEST_F(OnlineServicesTest, TheUploadFilterKeepsAFamilyWithoutItsLeftOutPartner)
{
    // A finished text that does not come from the open data, so the link clean-up is tested on its
    // own, apart from the writer.
    QFile reproducer(FixtureDir() + QStringLiteral("/research/upload-left-out-wife.ged"));
    ASSERT_TRUE(reproducer.open(QIODevice::ReadOnly));
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/research/upload-living-wife.ged")));
    const struct {
        const char* what;
        QByteArray text;
    } texts[] = {
        {"written with the wife left out", reproducer.readAll()},
        {"the open data through the filter", GedbasGedcomText(true, QStringLiteral("living.ged"))},
    };
    for (const auto& t : texts) {
        // The second text has been through the filter already. Cleaning it once more must not take
        // away any of the lines that are to stay.
        const QByteArray sent = DropLinksToLeftOutRecords(t.text);
        // Both directions of a link are listed: HUSB and CHIL in the family, FAMS and FAMC at the
        // persons. One without the other would be a broken link.
        for (const char* kept : {"0 @F1@ FAM", "1 HUSB @I1@", "1 CHIL @I3@", "0 @I1@ INDI", "0 @I3@ INDI", "1 FAMS @F1@", "1 FAMC @F1@"})
            EXPECT_TRUE(sent.contains(kept)) << t.what << ": " << kept << "\n" << sent.constData();
        for (const char* gone : {"@I2@", "1 MARR", "Wedplacesecret", "FAMNOTE", "LIVNOTE", "@S1@", "Heiratsbuch"})
            EXPECT_FALSE(sent.contains(gone)) << t.what << ": " << gone << "\n" << sent.constData();
    }
    // What goes out reads back: the child's father is his father.
    QTemporaryDir dir;
    const QString sent = dir.filePath(QStringLiteral("sent.ged"));
    QFile file(sent);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The filter's own output is written, without the additional clean-up of the loop above, as
    // this is the text that has to read back whole.
    file.write(texts[1].text);
    file.close();
    ASSERT_TRUE(Open(sent));
    ASSERT_TRUE(ByXref("@I3@"));
    // Compares the person objects themselves, so the family link has to lead to the record @I1@
    // and not merely to somebody of the same name.
    EXPECT_EQ(ByXref("@I3@")->GetFather(), ByXref("@I1@"));
    // No mother at all, rather than an empty person put in her place.
    EXPECT_FALSE(ByXref("@I3@")->GetMother());
    QStringList broken;
    AllData->ReportBrokenLinks(&broken);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'|').toStdString();
}

// Place records are linked by their names: one goes out with the filter
// when a record that goes out names its place, with what it links to; one
// that only a living person's fact names, or nothing, stays home.
TEST_F(OnlineServicesTest, TheUploadFilterSendsThePlaceRecordsOfWrittenPlaces)
{
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/research/upload-places.ged")));
    const QByteArray all = GedbasGedcomText(false, QStringLiteral("places.ged"));
    const QByteArray filtered = GedbasGedcomText(true, QStringLiteral("places.ged"));
    // What goes out is followed over several steps: a dead man's birth names the place, its record
    // @L3@ goes along, and that one brings the picture @M1@ with it. A text may be a record line
    // or just words from inside the record.
    const struct {
        const char* text;
        bool sent;
    } records[] = {
        {"0 @F1@ FAM", true},           // a child of it went out
        {"0 @L1@ _LOC", true},          // the family's residence
        {"Kirchdorf am Hang", true},
        {"2 LATI N50.1", true},
        {"0 @L3@ _LOC", true},          // a dead man's birth place
        {"1 OBJE @M1@", true},          // with its picture
        {"0 @M1@ OBJE", true},
        {"0 @L4@ _LOC", false},         // only a living woman's birth place
        {"Janas Strasse", false},
        {"0 @L2@ _LOC", false},         // named by nothing
        {"0 @I4@ INDI", false},
    };
    for (const auto& r : records) {
        // Holds for the rows with false too: a record counts as left out only if the full text has
        // it.
        EXPECT_TRUE(all.contains(r.text)) << r.text;
        EXPECT_EQ(filtered.contains(r.text), r.sent) << r.text << "\n" << filtered.constData();
    }
}

TEST_F(OnlineServicesTest, ReplyBodiesAreReadIntoResults)
{
    // A count of -1 means "not told" and differs from 0, "no matches". It results from a missing
    // field, from a body that is no JSON, from a number written as a string ("3") and from an
    // array where an object belongs.
    const struct {
        QByteArray body;
        const char* link;
        int record, smart;
        const char* factors;
    } rows[] = {
        {"{}", "", -1, -1, ""},
        {"not json", "", -1, -1, ""},
        {"{\"record_matches\":{\"pending\":\"3\"},\"smart_matches\":[]}", "", -1, -1, ""},
        {ReplyWith(4, 0), "https://www.example.org/r?x=1", 4, 0, "new photos,more dates"},
    };
    for (const auto& r : rows) {
        // A new reply for each row, so that values read from the row before cannot hide a field
        // that was not set.
        TMatchReply reply;
        ReadMatchReplyBody(r.body, reply);
        EXPECT_EQ(reply.link, QString::fromLatin1(r.link)) << r.body.toStdString();
        EXPECT_EQ(reply.recordMatches, r.record) << r.body.toStdString();
        EXPECT_EQ(reply.smartMatches, r.smart) << r.body.toStdString();
        EXPECT_EQ(reply.factors, QString::fromLatin1(r.factors)) << r.body.toStdString();
    }
}

TEST_F(OnlineServicesTest, ExchangeSendsSignedRequestAndMapsStatuses)
{
    HttpsStandIn server;
    ASSERT_TRUE(server.Listening());
    const TMatchingService service = StandInService(server);
    TMatchingClient client;
    const QString body = GetMatchingRequestJson(ByXref("@I1@"), RequestOptions(false));
    server.answer = [](const StandInRequest&) { return StandInReply{200, ReplyWith(2, 1)}; };
    const TMatchReply ok = Exchange(client, service, body);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.recordMatches, 2);
    EXPECT_EQ(ok.smartMatches, 1);
    EXPECT_EQ(ok.factors, QStringLiteral("new photos,more dates"));
    ASSERT_EQ(server.requests.size(), 1);
    // Refers into the server's list, so it is read here, before further requests are added or the
    // list is cleared.
    const StandInRequest& sent = server.requests[0];
    EXPECT_EQ(sent.method, "POST");
    // The bytes on the wire have to be the very bytes whose MD5 stands in the path below.
    EXPECT_EQ(sent.body, body.toUtf8());
    EXPECT_EQ(sent.headers.value("content-type"), "application/json; charset=utf-8");
    const QUrl target(QString::fromLatin1(sent.target));
    EXPECT_EQ(target.path(), QStringLiteral("/matchingrequest-") +
                                 QString::fromLatin1(QCryptographicHash::hash(body.toUtf8(), QCryptographicHash::Md5).toHex()));
    // The token names the time in UTC and is signed with the signing key.
    const QString token = QUrlQuery(target).queryItemValue(QStringLiteral("bearer_token"), QUrl::FullyDecoded);
    const qint64 utc = QDateTime(QDate(2026, 12, 16), QTime(1, 2, 3), Qt::UTC).toSecsSinceEpoch();
    // The token is this dotted text followed by a dot and its own HMAC-MD5. The time is the one
    // from clock.NowUtc(), 01:02:03 UTC, not the local 02:00 that SetUp fixes for the calendar.
    const QString signedPart = QStringLiteral("1.id.secret.%1.3600.0").arg(utc);
    EXPECT_EQ(token, signedPart + u'.' + HmacMd5Hex("sign", signedPart.toUtf8()));

    // Statuses: refusals as they come, server errors and no connection -1,
    // a time-out as busy.
    const struct {
        StandInReply reply;
        // The search acts on these values: -1 on the first person ends it, 429 makes it wait a
        // minute, and others such as 404 are tried again. That is why a 500 must arrive as -1 and
        // a time-out as 429.
        int status;
    } rows[] = {
        {{429, "{}"}, 429},
        {{404, ""}, 404},
        {{500, "{}"}, -1},
        {{200, "{}", "application/json", true}, 429},
    };
    // Shortens the wait for the row that runs into the time-out, which is the last one: its 200
    // has to become 429.
    client.SetTimeout(300);
    for (const auto& r : rows) {
        server.answer = [&r](const StandInRequest&) { return r.reply; };
        const TMatchReply reply = Exchange(client, service, body);
        EXPECT_EQ(reply.status, r.status) << r.reply.status;
        // No counts come out of a failed exchange, so a caller cannot store them as results.
        EXPECT_EQ(reply.recordMatches, -1);
    }
    // a redirect to another host is not followed
    server.requests.clear();
    // The target uses the same port under the name localhost, so a client that followed the
    // redirect would turn up here as a second request.
    server.answer = [&server](const StandInRequest&) {
        StandInReply r{302, ""};
        r.headers = "Location: https://localhost:" + QByteArray::number(server.Port()) + "/elsewhere\r\n";
        return r;
    };
    EXPECT_NE(Exchange(client, service, body).status, 200);
    EXPECT_EQ(server.requests.size(), 1);
    TMatchingService closed = service;
    // Nothing is expected to listen on port 1, so the connection itself fails.
    closed.host = QStringLiteral("127.0.0.1:1");
    EXPECT_EQ(Exchange(client, closed, body).status, -1);
    TMatchingService withoutKey = service;
    withoutKey.signingKey.clear();
    // The count is taken before the call, because the earlier exchanges have left their requests
    // in the list.
    const qsizetype before = server.requests.size();
    EXPECT_EQ(Exchange(client, withoutKey, body).status, kMatchNotSetUp);
    EXPECT_EQ(server.requests.size(), before);  // nothing sent without credentials
}

TEST_F(OnlineServicesTest, UntrustedCertificateIsRefused)
{
    HttpsStandIn server;
    const TMatchingService service = StandInService(server);
    // Emptied once the server exists and before the client is made, so the client has no reason to
    // accept the server's certificate.
    SetExtraServiceCertificates({});
    TMatchingClient client;
    EXPECT_EQ(Exchange(client, service, QStringLiteral("{}")).status, -1);
    // The refusal comes during the handshake, before any part of the request, with its token and
    // personal data, is sent.
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(OnlineServicesTest, InetRecordRules)
{
    // The steps below build on each other: each one starts from the _INET record that the step
    // before left behind, so their order matters.
    TPerson* karl = ByXref("@I1@");  // _MHRM 3, no _MHSM, _RDATE 01 JAN 2026
    TMatchReply reply;
    reply.recordMatches = 0;
    reply.smartMatches = -1;
    // background: 3 -> 0 changes, negative stores 0, no factors removes _MHAV
    karl->Data->FindChild(u"_INET")->SetValueByPath(u"_MHAV", QStringLiteral("old"));
    // The result does not say whether something changed. Going from 3 to 0 rewrites the record and
    // still gives false, while the step up to 2 further down gives true.
    EXPECT_FALSE(StoreBackgroundMatchResult(karl, reply, 2, clock.Today()));
    EXPECT_EQ(karl->GetValueByPath(u"_INET._MHRM"), QStringLiteral("0"));
    EXPECT_EQ(karl->GetValueByPath(u"_INET._MHSM"), QStringLiteral("0"));
    EXPECT_EQ(karl->GetValueByPath(u"_INET._MHAV"), QString());
    EXPECT_EQ(karl->GetValueByPath(u"_INET._RDATE"), QStringLiteral("16 DEC 2026"));
    EXPECT_EQ(karl->GetValueByPath(u"_INET._SDATE"), QStringLiteral("16 DEC 2026"));
    // unchanged counts: only _SDATE, factors stay
    karl->Data->FindChild(u"_INET")->SetValueByPath(u"_RDATE", QStringLiteral("01 JAN 2026"));
    // Factors are supplied on purpose: with the counts unchanged, they must not reach the record.
    // The _RDATE set back just before shows in the same way that the date is left alone.
    reply.factors = QStringLiteral("new photos");
    EXPECT_FALSE(StoreBackgroundMatchResult(karl, reply, 2, clock.Today()));
    EXPECT_EQ(karl->GetValueByPath(u"_INET._RDATE"), QStringLiteral("01 JAN 2026"));
    EXPECT_EQ(karl->GetValueByPath(u"_INET._MHAV"), QString());
    // record matches only: a smart count change alone is no change
    reply.smartMatches = 5;
    // Option 0 looks at record matches only, so the 5 smart matches are neither reported nor
    // stored.
    EXPECT_FALSE(StoreBackgroundMatchResult(karl, reply, 0, clock.Today()));
    EXPECT_EQ(karl->GetValueByPath(u"_INET._MHSM"), QStringLiteral("0"));
    // a letter value reads as no count and is overwritten
    karl->Data->FindChild(u"_INET")->SetValueByPath(u"_MHRM", QStringLiteral("abc"));
    // Unreadable text gives -1, the same as no count. The 2 that follows is therefore a change and
    // is stored together with the factors.
    EXPECT_EQ(ReadInetCount(karl, u"_MHRM"), -1);
    reply.recordMatches = 2;
    EXPECT_TRUE(StoreBackgroundMatchResult(karl, reply, 2, clock.Today()));
    EXPECT_EQ(karl->GetValueByPath(u"_INET._MHRM"), QStringLiteral("2"));
    EXPECT_EQ(karl->GetValueByPath(u"_INET._MHAV"), QStringLiteral("new photos"));
    // single person: counts as they came, -1 included
    TPerson* otto = ByXref("@I3@");
    TMatchReply single;
    single.recordMatches = 1;
    // smartMatches keeps its initial -1 and is written as "-1". The background search would have
    // stored 0 for it.
    StoreSinglePersonMatchResult(otto, single, clock.Today());
    EXPECT_EQ(otto->GetValueByPath(u"_INET._MHRM"), QStringLiteral("1"));
    EXPECT_EQ(otto->GetValueByPath(u"_INET._MHSM"), QStringLiteral("-1"));
    EXPECT_EQ(otto->GetValueByPath(u"_INET._RDATE"), QStringLiteral("16 DEC 2026"));
}

TEST_F(OnlineServicesTest, SearchIsDueByAgeOfLastSearchAndLaterChange)
{
    // She has both counts, so in the rows below the dates alone decide whether a search is due.
    TPerson* maria = ByXref("@I2@");  // both counts, searched 01 DEC 2026
    TMyData* inet = maria->Data->FindChild(u"_INET");
    const struct {
        const char* searched;
        const char* changed;
        // The smallest age in days at which a search is due again. From 01 DEC to 16 DEC are 15
        // days, so the limit 15 is reached and 30 is not.
        int days;
        bool due;
    } rows[] = {
        {"01 DEC 2026", "", 30, false},
        {"01 DEC 2026", "", 15, true},
        {"01 DEC 2026", "10 DEC 2026", 30, true},   // changed after the search
        {"01 DEC 2026", "30 NOV 2026", 30, false},  // changed before it
        {"", "", 30, true},
        {"garbage", "", 30, true},
    };
    for (const auto& r : rows) {
        // An empty or unreadable date is taken as never searched, which makes the person due.
        inet->SetValueByPath(u"_SDATE", QString::fromLatin1(r.searched));
        // Without a date the CHAN record is deleted, or the change date of an earlier row would
        // still count in this one.
        if (*r.changed)
            maria->Data->SetValueByPath(u"CHAN.DATE", QString::fromLatin1(r.changed));
        else
            maria->Data->DeleteByPath(u"CHAN");
        EXPECT_EQ(MatchSearchDue(maria, clock.Today(), r.days, true), r.due) << r.searched << " " << r.changed;
    }
    inet->DeleteByPath(u"_MHSM");
    // Searched only yesterday and no CHAN record left, so nothing but the missing _MHSM can make
    // her due.
    inet->SetValueByPath(u"_SDATE", QStringLiteral("15 DEC 2026"));
    EXPECT_TRUE(MatchSearchDue(maria, clock.Today(), 30, true));  // a count is missing
}

TEST_F(OnlineServicesTest, BackgroundSearchAsksAncestorsFirstAndStoresResults)
{
    HttpsStandIn server;
    QStringList asked;
    // Notes whom the search asks about, in the order of arrival, and gives matches to Otto alone.
    // Just one person can then end up in the hit list.
    server.answer = [&](const StandInRequest& r) {
        const QJsonObject o = QJsonDocument::fromJson(r.body).object();
        asked << o.value(QStringLiteral("first_name")).toString();
        return StandInReply{200, o.value(QStringLiteral("first_name")).toString() == u"Otto" ? ReplyWith(2, 1) : ReplyWith(0, 0)};
    };
    // Otto is the navigator's person and an ancestor of the start person
    StartPerson = ByXref("@I7@");
    // Otto could come up both as the current person and as an ancestor of the start person. The
    // list of names below would show it if he were asked twice.
    CurrentPerson = ByXref("@I3@");
    Options().InternetSearchNotLiving = true;
    OnlineSearchActive = true;
    TInternetSearchThread search;
    search.SetService(StandInService(server));
    bool finished = false;
    // Connected before Execute, so that the signal cannot be missed.
    QObject::connect(&search, &TInternetSearchThread::Finished, [&] { finished = true; });
    search.Execute();
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    // Maria's counts are fresh; Karl lacks his smart count; the living are
    // never sent.  The start person's remotest ancestors come first, each
    // asked once.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Karl"), QStringLiteral("Otto"), QStringLiteral("Peter")}));
    // Searched counts progress through the person list, including persons who were skipped. It is
    // not the number of requests, which is three here.
    EXPECT_EQ(search.Searched(), CountListedPersons(PersonListAnchor));
    EXPECT_EQ(ByXref("@I3@")->GetValueByPath(u"_INET._MHRM"), QStringLiteral("2"));
    EXPECT_EQ(ByXref("@I3@")->GetValueByPath(u"_INET._MHAV"), QStringLiteral("new photos,more dates"));
    // The missing search date shows that the living person was passed over without a trace in the
    // data.
    EXPECT_EQ(ByXref("@I5@")->GetValueByPath(u"_INET._SDATE"), QString());
    ASSERT_EQ(InternetHitList().size(), 1);
    EXPECT_EQ(InternetHitList()[0].person, ByXref("@I3@"));
    // Otto's 2 record matches and 1 smart match. Karl and Peter came back with 0 and 0 and have no
    // entry.
    EXPECT_EQ(InternetHitTotal(), 3);
    EXPECT_TRUE(clock.pauses.isEmpty());  // no pause without failures
}

TEST_F(OnlineServicesTest, FailuresPauseOnTheClockAndEnd)
{
    HttpsStandIn server;
    Options().InternetSearchNotLiving = true;
    // With neither a start nor a current person nobody is moved to the front, and the first block
    // can rely on the order of the list.
    StartPerson = nullptr;
    CurrentPerson = nullptr;
    // no connection on the first person: the search ends at once
    {
        TMatchingService closed = StandInService(server);
        closed.host = QStringLiteral("127.0.0.1:1");
        OnlineSearchActive = true;
        TInternetSearchThread search;
        search.SetService(closed);
        bool finished = false;
        QObject::connect(&search, &TInternetSearchThread::Finished, [&] { finished = true; });
        search.Execute();
        ASSERT_TRUE(WaitFor([&] { return finished; }));
        // the persons before the first one asked were dealt with from their stored counts
        int before = 0;
        // Repeats the search's own test, 30 days with the living left out, to count the persons
        // passed before the first one that needs a request.
        for (TPerson* p = FirstPerson(PersonListAnchor); p && !MatchSearchDue(p, clock.Today(), 30, true); p = p->Next)
            ++before;
        EXPECT_EQ(search.Searched(), before);
        // The attempt counts as sent even though no connection came about, and there is no second
        // try.
        EXPECT_EQ(search.RequestsSent(), 1);
    }
    // busy: a minute's wait, stopped while waiting
    {
        server.answer = [](const StandInRequest&) { return StandInReply{429, ""}; };
        // Holds the pause back, so the search is certain to be still waiting when it is
        // terminated.
        clock.hold = true;
        OnlineSearchActive = true;
        TInternetSearchThread search;
        search.SetService(StandInService(server));
        search.Execute();
        ASSERT_TRUE(WaitFor([&] { return bool(clock.held); }));
        EXPECT_EQ(clock.pauses, QList<int>{TInternetSearchThread::kBusyWaitMs});
        // Takes effect at once: the checks follow without running the event loop. The search has
        // stopped and its pending pause has been cancelled on the clock.
        search.Terminate();
        EXPECT_FALSE(search.Running());
        EXPECT_FALSE(clock.held);
    }
    // other failures: growing random back-off, a person given up after the
    // tries, the search after too many persons in a row
    {
        clock.hold = false;
        // Drops the busy pause of the block before, which would otherwise be checked along with
        // the new ones.
        clock.pauses.clear();
        server.requests.clear();
        server.answer = [](const StandInRequest&) { return StandInReply{404, ""}; };
        OnlineSearchActive = true;
        TInternetSearchThread search;
        search.SetService(StandInService(server));
        bool finished = false;
        QObject::connect(&search, &TInternetSearchThread::Finished, [&] { finished = true; });
        search.Execute();
        ASSERT_TRUE(WaitFor([&] { return finished; }));
        // the three persons asked (not the living, not the fresh) three times each
        EXPECT_EQ(server.requests.size(), 3 * TInternetSearchThread::kMaxTries);
        // A person given up after the last try still counts as dealt with, so the progress reaches
        // the end of the list.
        EXPECT_EQ(search.Searched(), CountListedPersons(PersonListAnchor));
        // The pauses are random, so the test checks only that each is a whole number of tenths of
        // a second.
        for (int pause : clock.pauses)
            EXPECT_EQ(pause % 100, 0);
    }
}

TEST_F(OnlineServicesTest, SavingHoldsTheAnswerUntilTheFileIsWritten)
{
    HttpsStandIn server;
    // a save begins while the first request is on its way
    server.answer = [](const StandInRequest&) {
        // Set while the request is being answered, so the reply is bound to reach a search that is
        // already paused.
        OnlineSearchPaused = true;
        return StandInReply{200, ReplyWith(1, 0)};
    };
    StartPerson = nullptr;
    CurrentPerson = nullptr;
    OnlineSearchActive = true;
    TInternetSearchThread search;
    search.SetService(StandInService(server));
    bool finished = false;
    QObject::connect(&search, &TInternetSearchThread::Finished, [&] { finished = true; });
    search.Execute();
    // More than three pauses show that the search keeps looking at the flag again and again. The
    // test clock runs each pause at once, so this takes no real time.
    ASSERT_TRUE(WaitFor([&] { return clock.pauses.size() > 3; }));
    const int before = search.Searched();
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(InternetHitList().isEmpty());  // the answer waits
    EXPECT_EQ(search.Searched(), before);
    // Replaced before the pause is lifted; the first handler would pause the search again with the
    // next request.
    server.answer = [](const StandInRequest&) { return StandInReply{200, ReplyWith(1, 0)}; };
    OnlineSearchPaused = false;
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    EXPECT_EQ(search.Searched(), CountListedPersons(PersonListAnchor));
    // Every reply carries one record match, so each person asked ends up with one hit, including
    // the one whose answer was held back.
    EXPECT_EQ(InternetHitList().size(), server.requests.size());
}

TEST_F(OnlineServicesTest, DeletedPersonIsNotTouchedWhenItsAnswerComes)
{
    HttpsStandIn server;
    // the first person asked leaves the data while the request is on its way
    TPerson* asked = nullptr;
    server.answer = [&](const StandInRequest& r) {
        if (!asked) {
            // The request names the person by its _UID, which is how the handler finds the
            // matching object in the list.
            const QString uid = QJsonDocument::fromJson(r.body).object().value(QStringLiteral("individual_id")).toString();
            for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next)
                if (p->GetValueByPath(u"_UID") == uid)
                    asked = p;
            // Only announces the removal, with no replacement. The person object itself stays, so
            // the test can look at its record afterwards.
            NotifyPersonRemovedOrReplaced(asked, nullptr);
        }
        return StandInReply{200, ReplyWith(5, 5)};
    };
    StartPerson = nullptr;
    CurrentPerson = nullptr;
    OnlineSearchActive = true;
    TInternetSearchThread search;
    search.SetService(StandInService(server));
    bool finished = false;
    QObject::connect(&search, &TInternetSearchThread::Finished, [&] { finished = true; });
    search.Execute();
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    // Makes sure a request did arrive; the checks below read the person's data.
    ASSERT_TRUE(asked);
    EXPECT_EQ(IndexOfInternetHit(asked), -1);
    // No search date means that the late answer was not written into the person's record.
    EXPECT_EQ(asked->GetValueByPath(u"_INET._SDATE"), QString());
    EXPECT_EQ(InternetHitList().size(), server.requests.size() - 1);  // every other asked person has hits
}

// A background search that cannot ask anybody (no keys, or no answer from
// the host) ends at once, says why and never shows "found".
TEST_F(OnlineServicesTest, BackgroundSearchWithoutServiceSaysWhy)
{
    HttpsStandIn server;
    TMatchingService withoutKey = StandInService(server);
    // The exchange test blanks the signing key and this one the client key: either one missing
    // counts as not set up.
    withoutKey.clientKey.clear();
    TMatchingService closed = StandInService(server);
    closed.host = QStringLiteral("127.0.0.1:1");
    const struct {
        TMatchingService service;
        const char* key;
    } cases[] = {{withoutKey, "OnlineServiceNotSetUp"}, {closed, "BackgroundSearchUnreachable"}};
    QStringList images;
    // The hooks are global. They are saved, emptied so that only the button image is watched, and
    // put back at the end.
    const TInternetSearchHooks saved = InternetSearchHooks();
    InternetSearchHooks() = {};
    InternetSearchHooks().SetButtonImage = [&](const QString& image) { images << image; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TestUi().Reset();
        images.clear();
        StartPerson = ByXref("@I7@");
        OnlineSearchActive = true;
        StartInternetSearch();
        // StartInternetSearch makes the shared search object and starts it with the service from
        // the settings. That run is stopped at once, and the same object is run again with the
        // service of this case.
        InternetSearchThread()->Terminate();  // started with the settings' service
        OnlineSearchActive = true;
        InternetSearchThread()->SetService(c.service);
        // Throws away messages and images from the first start, so that what is checked belongs to
        // the run with the case's service.
        TestUi().Reset();
        images.clear();
        bool finished = false;
        QObject::connect(InternetSearchThread(), &TInternetSearchThread::Finished, [&] { finished = true; });
        InternetSearchThread()->Execute();
        // Waits for the message as well as the signal, since the two need not come at the same
        // moment.
        ASSERT_TRUE(WaitFor([&] { return finished && !TestUi().messages.isEmpty(); }));
        // The first letter tells the cases apart: "OnlineServiceNotSetUp" begins with O, the
        // unreachable host gives -1.
        EXPECT_EQ(InternetSearchThread()->EndStatus(), c.key[0] == 'O' ? kMatchNotSetUp : -1);
        EXPECT_FALSE(images.contains(QStringLiteral("internet_search_found")));
        EXPECT_EQ(TestUi().Keys(), QStringList{QString::fromLatin1(c.key)});
    }
    // Freed while the test's hook is still in place and the list of images it writes to still
    // exists.
    FreeInternetSearch();
    InternetSearchHooks() = saved;
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(OnlineServicesTest, GedbasTitlesFileListAndRequests)
{
    const struct {
        const char* file;
        const char* title;
    } titles[] = {
        {"/data/Familie_Berg_Koeln.wzk", "Familie Berg Koeln"},
        {"/data/Familie-Berg-Koeln.ged", "Familie Berg Koeln"},
        {"/data/Fam_Berg-Koeln.ged", "Fam Berg-Koeln"},
        {"/data/Ab_Cd.ged", "Ab_Cd"},
        {"/data/Berg und_Lenz.ged", "Berg und_Lenz"},
        {"", "New family"},
    };
    // The path and the ending go, but separators become blanks only in some names. Fam_Berg-Koeln
    // loses its underscore and keeps its hyphen, Ab_Cd stays as it is, and so does a name that
    // already has a blank. Without a file name the given default is used.
    for (const auto& t : titles)
        EXPECT_EQ(GedbasTitle(QString::fromUtf8(t.file), QStringLiteral("New family")), QString::fromUtf8(t.title)) << t.file;

    QList<QStringList> rows;
    QString error;
    EXPECT_TRUE(ParseGedbasFileList(
        R"([{"id":12,"title":"Berg","description":"d","status":"ok","last_updated":"2026-01-01","number_of_persons":1200,"number_of_families":400,"views":7}])",
        rows, &error));
    ASSERT_EQ(rows.size(), 1);
    // The fields come in a fixed order of columns, with the numbers turned into text.
    EXPECT_EQ(rows[0], (QStringList{"12", "Berg", "d", "ok", "2026-01-01", "1200", "400", "7"}));
    rows.clear();
    EXPECT_FALSE(ParseGedbasFileList(R"([{"id":1,"title":"a","description":"","status":"","last_updated":"","number_of_persons":1,"number_of_families":1,"views":1},{"id":2}])",
                                     rows, &error));
    // The second entry lacks most of its fields. The call reports failure, yet the complete row
    // read before it stays in the list.
    EXPECT_EQ(rows.size(), 1);
    EXPECT_FALSE(error.isEmpty());

    HttpsStandIn server;
    // Sends the client to the local server. The setting is emptied again at the end, so that later
    // tests do not inherit the address.
    WriteIniString(QStringLiteral("Gedbas"), QStringLiteral("RestHost"), server.Host());
    TGedbasClient client;
    int status = 0;
    server.answer = [](const StandInRequest&) { return StandInReply{200, "[]"}; };
    client.ListFiles(QStringLiteral("k&y"), [&](int s, const QByteArray&) { status = s; });
    ASSERT_TRUE(WaitFor([&] { return status != 0; }));
    EXPECT_EQ(server.requests[0].target, "/database/myFiles");
    // An unescaped & would end the value after "k" in a form body, so it has to travel as %26.
    EXPECT_EQ(server.requests[0].body, "apiKey=k%26y");
    // Back to 0, since the wait below takes any other value as the answer; the 200 from the list
    // would end it at once.
    status = 0;
    client.Upload(QStringLiteral("key"), QStringLiteral("Berg"), QStringLiteral("desc"), QStringLiteral("77"), "0 HEAD\r\n0 TRLR\r\n",
                  [&](int s, const QByteArray&) { status = s; });
    ASSERT_TRUE(WaitFor([&] { return status != 0; }));
    EXPECT_EQ(status, 200);
    // Index 1, because the list request before is still at index 0.
    const StandInRequest& up = server.requests[1];
    EXPECT_EQ(up.target, "/database/saveWithApiKey");
    EXPECT_TRUE(up.headers.value("content-type").startsWith("multipart/form-data"));
    // Each text joins a part's name to its value across the blank line between them, so values
    // swapped between fields would be noticed. The file is sent under the fixed name upload.ged.
    for (const char* part : {"name=\"apiKey\"\r\n\r\nkey\r\n", "name=\"title\"\r\n\r\nBerg\r\n", "name=\"description\"\r\n\r\ndesc\r\n",
                             "name=\"id\"\r\n\r\n77\r\n", "name=\"file\"; filename=\"upload.ged\"", "0 HEAD\r\n0 TRLR\r\n"})
        EXPECT_TRUE(up.body.contains(part)) << part;
    WriteIniString(QStringLiteral("Gedbas"), QStringLiteral("RestHost"), QString());
}

TEST(OnlineLinks, OnlyHttpsLinksOnTheServiceHostOpen)
{
    const struct {
        const char* link;
        bool opens;
    } rows[] = {
        {"https://www.example.org/match?id=1", true},
        {"https://WWW.EXAMPLE.ORG/x", true},
        {"http://www.example.org/x", false},
        {"https://www.example.org.evil.test/x", false},
        {"https://evil.test/?https://www.example.org", false},
        {"https://user@www.example.org/x", false},
        {"https://www.example.org:8443/x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ServiceLinkToOpen(QString::fromLatin1(r.link), QStringLiteral("www.example.org")).isValid(), r.opens) << r.link;
}

TEST(OnlineHosts, OnlyPlainHostsAreTakenFromTheSettings)
{
    const struct {
        const char* value;
        const char* host;
    } rows[] = {
        {"api.example.org", "api.example.org"},
        {"127.0.0.1:8443", "127.0.0.1:8443"},
        {"https://api.example.org", "default.example"},
        {"api.example.org/path", "default.example"},
        {"a b", "default.example"},
        {"", "default.example"},
    };
    // A name or address with an optional port is accepted as written. With a scheme, a path or a
    // blank the whole value is dropped for the default, not trimmed to its usable part.
    for (const auto& r : rows) {
        WriteIniString(QStringLiteral("InternetSearch"), QStringLiteral("MatchingHost"), QString::fromLatin1(r.value));
        EXPECT_EQ(ServiceHost(QStringLiteral("InternetSearch"), QStringLiteral("MatchingHost"), QStringLiteral("default.example")),
                  QString::fromLatin1(r.host))
            << r.value;
    }
    // Leaves the setting empty, which by the last row of the table means the default host.
    WriteIniString(QStringLiteral("InternetSearch"), QStringLiteral("MatchingHost"), QString());
}

}  // namespace
}  // namespace wzk::test
