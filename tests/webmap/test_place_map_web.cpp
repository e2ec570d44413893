// The place map in a real web engine, offscreen: the page comes from the
// program folder with the shipped Leaflet and loads its tiles from the tile
// address of the settings (here a stand-in server on 127.0.0.1).  A binary
// of its own: the web engine starts helper processes.

#include "../managers/StandInServer.h"

#include "managers/PlaceMaps.h"
#include "platform/SettingsFile.h"
#include "ui/places/PlaceMapView.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

QByteArray TilePicture()
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return png;
}

TEST(PlaceMapWeb, TilesComeFromTheConfiguredServer)
{
    // The tests may run as root, where the engine's sandbox refuses to start.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    StandInServer server;
    server.otherBody = TilePicture();
    WriteIniString(QStringLiteral("Karten"), QStringLiteral("TileUrl"),
                   server.Address() + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
    ForceMapRuntime(1);
    TPlaceMapView view;
    view.resize(400, 300);
    view.show();
    QSignalSpy ready(&view, &TPlaceMapView::PageReady);
    view.ShowPlace(50.9375, 6.96);
    EXPECT_TRUE(view.PageHtml().contains(server.Address() + QStringLiteral("/tiles/{z}/{x}/{y}.png")));
    ASSERT_TRUE(ready.wait(60000));
    EXPECT_TRUE(ready.at(0).at(0).toBool());
    // Zoom 12 around Cologne: tiles of column 2127 and its neighbours.
    const QDeadlineTimer deadline(60000);
    auto tileAsked = [&] {
        for (const auto& r : server.requests)
            if (r.path.startsWith("/tiles/12/2127/") || r.path.startsWith("/tiles/12/2126/") || r.path.startsWith("/tiles/12/2128/"))
                return true;
        return false;
    };
    while (!tileAsked() && !deadline.hasExpired())
        QTest::qWait(100);
    EXPECT_TRUE(tileAsked());
    for (const auto& r : server.requests)
        EXPECT_TRUE(r.path.startsWith("/tiles/12/")) << r.path.toStdString();
    WriteIniString(QStringLiteral("Karten"), QStringLiteral("TileUrl"), QString());
    ForceMapRuntime(-1);
}

}  // namespace
}  // namespace wzk::test
