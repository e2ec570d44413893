// The coordinate search against a stand-in geocoding service on 127.0.0.1
// with a recorded answer, and the map page with its tile template.

#include "ScriptedUi.h"
#include "StandInServer.h"

#include "managers/Geocoding.h"
#include "managers/PlaceMaps.h"
#include "platform/SettingsFile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Tests the coordinate search and the map page with servers on the local machine only. Search()
// returns at once and tells whether a search was started; the results come later through the
// signal Answered, so the tests wait for it in the event loop. The service address is set directly
// or read from the settings. Settings outlive a single test, so tests that write them reset them
// at their end. If the recorded answer cannot be opened, Recorded() returns an empty array, and
// the size checks on the results fail.
QByteArray Recorded()
{
    QFile f(QStringLiteral(WZK_FIXTURE_DIR "/geocoding/frankfurt.json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A window opened before anything was typed asks the service nothing.
TEST(Geocoding, EmptySearchSendsNoRequest)
{
    TGeocoder geocoder;
    geocoder.SetServiceUrl(QStringLiteral("http://127.0.0.1:9/search"));
    // A null string and one of blanks only are both refused, and the counter must stay at 0.
    for (const QString& text : {QString(), QStringLiteral("  ")})
        EXPECT_FALSE(geocoder.Search(text));
    EXPECT_EQ(geocoder.RequestsSent(), 0);
}

TEST(Geocoding, RecordedAnswerIsRead)
{
    const QList<TGeocodeResult> r = ParseGeocodingAnswer(Recorded());
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].Address, QStringLiteral("Frankfurt am Main, Hessen, Deutschland"));
    EXPECT_DOUBLE_EQ(r[0].Latitude, 50.1106444);
    EXPECT_DOUBLE_EQ(r[0].Longitude, 8.6820917);
    EXPECT_EQ(r[0].Province, QStringLiteral("Hessen"));
    EXPECT_EQ(r[0].Country, QStringLiteral("Deutschland"));
    EXPECT_EQ(r[1].PostalCode, QStringLiteral("60329"));
    EXPECT_TRUE(ParseGeocodingAnswer("not json").isEmpty());
    // Well-formed, but latitude 91 lies beyond 90, so the entry is dropped instead of being handed
    // on.
    EXPECT_TRUE(ParseGeocodingAnswer(R"([{"lat":"91","lon":"8"}])").isEmpty());
}

TEST(Geocoding, SearchAsksTheServiceFromTheSettings)
{
    StandInServer server;
    server.bodies["/search"] = Recorded();
    // Written before the geocoder exists, and SetServiceUrl is not called, so the address can only
    // come from the settings.
    WriteIniString(QStringLiteral("Karten"), QStringLiteral("GeocodingUrl"), server.Address() + QStringLiteral("/search"));
    TGeocoder geocoder;
    QSignalSpy answered(&geocoder, &TGeocoder::Answered);
    ASSERT_TRUE(geocoder.Search(QStringLiteral("Frankfurt am Main")));
    ASSERT_TRUE(answered.wait(60000));
    // The first index picks the first emission of the signal, the second its first argument, which
    // the spy keeps as a QVariant.
    const auto results = answered.at(0).at(0).value<QList<TGeocodeResult>>();
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[1].PostalCode, QStringLiteral("60329"));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests[0].head.contains("User-Agent: Wurzelkorb/"));
    // Blanks in the search text have to travel as %20 in the query.
    EXPECT_TRUE(server.requests[0].query.contains("q=Frankfurt%20am%20Main"));
    // Emptied again, or later tests would ask a server that is gone by then.
    WriteIniString(QStringLiteral("Karten"), QStringLiteral("GeocodingUrl"), QString());
}

// Two searches in a row: the requests keep their distance, and the late
// answer of the first search never reaches the window.
TEST(Geocoding, RequestsKeepTheirDistanceAndLateAnswersAreDropped)
{
    StandInServer server;
    server.bodies["/search"] = Recorded();
    // Holds back the answer to the first request, index 0, for 600 ms. That is longer than the
    // interval of 300 ms set below, so the second request goes out while the first answer is still
    // pending.
    server.holdBackRequest = 0;
    server.holdBackMs = 600;
    TGeocoder geocoder;
    geocoder.SetServiceUrl(server.Address() + QStringLiteral("/search"));
    geocoder.SetMinimumInterval(300);
    QSignalSpy answered(&geocoder, &TGeocoder::Answered);
    ASSERT_TRUE(geocoder.Search(QStringLiteral("Erste")));
    // The first request must have reached the server before the next search starts, otherwise it
    // might be replaced unsent and the count of 2 requests would not hold.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 60000));
    // The second search drops the first, whose answer is still held back.
    ASSERT_TRUE(geocoder.Search(QStringLiteral("Zweite")));
    ASSERT_TRUE(answered.wait(60000));
    EXPECT_EQ(answered.size(), 1);
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_TRUE(server.requests[1].query.contains("q=Zweite"));
    // The interval is 300 ms, but the times are taken at the server, where arrival varies a
    // little; 250 leaves 50 ms for that.
    EXPECT_GE(server.requests[1].atMs - server.requests[0].atMs, 250);
    EXPECT_EQ(geocoder.RequestsSent(), 2);
}

// An empty answer means the service knows no such place; no answer at all
// means it could not be asked, and the window says so (not "no results").
TEST(Geocoding, UnreachableServiceIsToldApartFromNoResults)
{
    StandInServer server;
    server.bodies["/search"] = "[]";
    const struct {
        QString url;
        bool reached;
    } cases[] = {{server.Address() + QStringLiteral("/search"), true},
                 {QStringLiteral("http://127.0.0.1:1/search"), false}};
    for (const auto& c : cases) {
        TGeocoder geocoder;
        geocoder.SetServiceUrl(c.url);
        // Counts the signals, because an empty list alone would look the same as no answer yet.
        int answers = 0;
        bool empty = false;
        QObject::connect(&geocoder, &TGeocoder::Answered, [&](const QList<TGeocodeResult>& r) {
            ++answers;
            empty = r.isEmpty();
        });
        ASSERT_TRUE(geocoder.Search(QStringLiteral("Nirgendwo")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 60000)) << c.url.toStdString();
        // Both cases deliver an empty list through the same signal, so only LastReached() tells
        // them apart.
        EXPECT_TRUE(empty);
        EXPECT_EQ(geocoder.LastReached(), c.reached) << c.url.toStdString();
    }
}

// Offline the map's tiles fail: the page shows the notice over the grey map.
TEST(PlaceMaps, PageShowsItsNoticeWhenTilesFail)
{
    // The notice holds angle brackets on purpose: it is plain text and must appear escaped, not as
    // a tag.
    const QString html = MapPageHtml(QStringLiteral("https://tile.example.org/{z}/{x}/{y}.png"), QStringLiteral("No <map> server"));
    EXPECT_TRUE(html.contains(QStringLiteral("<div id=\"wzkNotice\">No &lt;map&gt; server</div>")));
    EXPECT_TRUE(html.contains(QStringLiteral("wzkTiles.on('tileerror'")));
}

TEST(Geocoding, ConsentIsAskedAndAnswerKept)
{
    // Starts from 0, consent not given, whatever an earlier test left in the settings.
    WriteIniInteger(QStringLiteral("Karten"), QStringLiteral("GeocodingConsent"), 0);
    TestUi().Reset();
    TestUi().answersByKey[QStringLiteral("GeocodingConsent")] = IDNO;
    EXPECT_FALSE(ConfirmGeocoding());
    // The refusal above was not kept, so the question comes again. This time the yes is given
    // together with the wish not to be asked again, and that is what gets stored.
    TestUi().answersByKey[QStringLiteral("GeocodingConsent")] = IDYES;
    TestUi().dontShowAgainAnswer = true;
    EXPECT_TRUE(ConfirmGeocoding());
    // Clears the scripted answers and the list of keys, so the next yes can only come from the
    // stored consent.
    TestUi().Reset();
    EXPECT_TRUE(ConfirmGeocoding());
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    WriteIniInteger(QStringLiteral("Karten"), QStringLiteral("GeocodingConsent"), 0);
}

TEST(Geocoding, NoServiceAddressNoRequest)
{
    TGeocoder geocoder;
    // An address with the file scheme is no web service: Search refuses it before a request is
    // counted.
    geocoder.SetServiceUrl(QStringLiteral("file:///etc/passwd"));
    EXPECT_FALSE(geocoder.Search(QStringLiteral("x")));
    EXPECT_EQ(geocoder.RequestsSent(), 0);
}

TEST(PlaceMaps, PageUsesTheTileTemplateAndTheMarker)
{
    const QString html = MapPageHtml(QStringLiteral("http://127.0.0.1:9/tiles/{z}/{x}/{y}.png"));
    EXPECT_TRUE(html.contains(QStringLiteral("L.tileLayer(\"http://127.0.0.1:9/tiles/{z}/{x}/{y}.png\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("<script src=\"leaflet.js\">")));
    EXPECT_TRUE(html.contains(PlaceMarkerDataUri()));
    EXPECT_TRUE(PlaceMarkerDataUri().startsWith(QStringLiteral("data:image/png;base64,iVBOR")));
    // A template is data: it cannot end the script.
    const QString hostile = MapPageHtml(QStringLiteral("http://x/</script><script>alert(1)</script>{z}"));
    // An HTML parser ends a script at the first closing tag, even inside a quoted string, so
    // quoting the template is not enough and the tag itself has to be broken up.
    EXPECT_FALSE(hostile.contains(QStringLiteral("</script><script>alert")));
    // A template with this scheme is left out of the page altogether.
    EXPECT_FALSE(MapPageHtml(QStringLiteral("javascript:alert(1)")).contains(QStringLiteral("javascript:")));
    // Coordinates are written with a decimal point and six places, so 50.5 becomes 50.500000.
    EXPECT_EQ(ShowPlaceScript(50.5, -7.25), QStringLiteral("wzkShowPlace(50.500000, -7.250000);"));
}

TEST(PlaceMaps, TileTemplateFromTheSettings)
{
    // Relies on TileUrl being unset at this point; the default template is used then.
    EXPECT_EQ(MapTileUrlTemplate(), QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"));
    WriteIniString(QStringLiteral("Karten"), QStringLiteral("TileUrl"), QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png"));
    EXPECT_EQ(MapTileUrlTemplate(), QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png"));
    // A template with an unsupported scheme counts like none, and the default comes back.
    WriteIniString(QStringLiteral("Karten"), QStringLiteral("TileUrl"), QStringLiteral("ftp://x/{z}"));
    EXPECT_EQ(MapTileUrlTemplate(), QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"));
    WriteIniString(QStringLiteral("Karten"), QStringLiteral("TileUrl"), QString());
}

}  // namespace
}  // namespace wzk::test
