/*
 * Builds the web page that shows places on a Leaflet map, and the script calls that drive it
 * afterwards. MapPageHtml puts the tile template, the marker picture and the notice into a page
 * that defines the wzk functions; the strings from ShowPlaceScript, AddMarkerScript and
 * CenterScript call those functions, so they work only once that page has loaded. The service
 * addresses come from the user's settings or the shipped ones and pass the same http/https test.
 */
#include "managers/PlaceMaps.h"

#include "base/HtmlText.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <cmath>

namespace wzk {

namespace {

const QString kSettings = QStringLiteral("Settings.ini");

bool IsWebTemplate(const QString& text)
{
    const QString scheme = QUrl(text).scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

QString SettingOrShipped(const QString& userKey, const QString& shippedKey)
{
    const QString user = ReadIniString(QStringLiteral("Karten"), userKey, QString()).trimmed();
    if (IsWebTemplate(user))
        return user;
    const QString shipped = ReadProgramIniString(kSettings, QStringLiteral("Maps"), shippedKey).trimmed();
    return IsWebTemplate(shipped) ? shipped : QString();
}

QString Number(double v)
{
    // Infinity and NaN would be written as "inf" and "nan", which are not JavaScript numbers and
    // would break the call, so they become 0. 51.5 gives "51.500000".
    if (!std::isfinite(v))
        v = 0;
    return QString::number(v, 'f', 6);
}

// The size and the tip at the bottom middle must agree with iconSize and iconAnchor in
// MapPageHtml, or the pin points beside the place.
QImage DrawMarker()
{
    QImage image(32, 37, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pin;
    pin.moveTo(16, 36);
    pin.cubicTo(10, 26, 2, 21, 2, 14);
    // Runs clockwise from (2, 14) over the top to (30, 14), since Qt counts positive angles
    // counter-clockwise.
    pin.arcTo(2, 0, 28, 28, 180, -180);
    pin.cubicTo(30, 21, 22, 26, 16, 36);
    p.setPen(QPen(QColor(20, 60, 140), 1.5));
    p.setBrush(QColor(40, 110, 220));
    p.drawPath(pin);
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart alternate between the two radii, which makes five spikes. y
        // grows downwards, so the first angle, -90 degrees, gives the top point (16, 6).
        const double r = i % 2 == 0 ? 8.0 : 3.4;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(16 + r * std::cos(a), 14 + r * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(star);
    return image;
}

}  // namespace

QString MapTileUrlTemplate()
{
    const QString t = SettingOrShipped(QStringLiteral("TileUrl"), QStringLiteral("TileUrl"));
    return t.isEmpty() ? QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png") : t;
}

QString GeocodingServiceUrl() { return SettingOrShipped(QStringLiteral("GeocodingUrl"), QStringLiteral("GeocodingUrl")); }

QString LeafletFolder() { return QDir(GetProgramFolder()).filePath(QStringLiteral("leaflet")); }

QString MapPageHtml(const QString& tileTemplate, const QString& unreachableNotice)
{
    const QString tiles = IsWebTemplate(tileTemplate) ? tileTemplate : QString();
    // One arg call with all three texts fills the markers in a single pass, so a "%2" inside the
    // template or the notice is not replaced again. The "<" of the template is escaped so that a
    // closing script tag in it cannot end the script early.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
               "<link rel=\"stylesheet\" href=\"leaflet.css\">\n"
               "<script src=\"leaflet.js\"></script>\n"
               "<style>html,body,#map{margin:0;padding:0;width:100%;height:100%;}"
               "#wzkNotice{display:none;position:absolute;z-index:1000;left:10%;right:10%;top:40%;padding:12px;"
               "background:#fff;border:1px solid #888;font:14px sans-serif;text-align:center;}</style>\n"
               "</head><body><div id=\"map\"></div><div id=\"wzkNotice\">%3</div>\n<script>\n"
               "var wzkMap = L.map('map', {zoomControl: true}).setView([0, 0], 12);\n"
               "var wzkTiles = L.tileLayer(\"%1\", {maxZoom: 19, attribution: '&copy; OpenStreetMap'}).addTo(wzkMap);\n"
               // Tiles that cannot be fetched leave a grey map: say why.
               "wzkTiles.on('tileerror', function() { document.getElementById('wzkNotice').style.display = 'block'; });\n"
               "wzkTiles.on('tileload', function() { document.getElementById('wzkNotice').style.display = 'none'; });\n"
               "var wzkIcon = L.icon({iconUrl: \"%2\", iconSize: [32, 37], iconAnchor: [16, 37]});\n"
               "var wzkMarkers = L.layerGroup().addTo(wzkMap);\n"
               "function wzkClearMarkers() { wzkMap.closePopup(); wzkMarkers.clearLayers(); }\n"
               "function wzkAddMarker(lat, lon) { L.marker([lat, lon], {icon: wzkIcon, title: ''}).addTo(wzkMarkers); }\n"
               "function wzkCenter(lat, lon) { wzkMap.setView([lat, lon], wzkMap.getZoom()); }\n"
               "function wzkShowPlace(lat, lon) { wzkClearMarkers(); wzkAddMarker(lat, lon); wzkCenter(lat, lon); }\n"
               "</script></body></html>\n")
        .arg(JsonEscape(tiles).replace(u'<', QStringLiteral("\\u003c")), PlaceMarkerDataUri(),
             unreachableNotice.toHtmlEscaped());
}

QString ShowPlaceScript(double latitude, double longitude)
{
    return QStringLiteral("wzkShowPlace(%1, %2);").arg(Number(latitude), Number(longitude));
}

QString AddMarkerScript(double latitude, double longitude)
{
    return QStringLiteral("wzkAddMarker(%1, %2);").arg(Number(latitude), Number(longitude));
}

QString CenterScript(double latitude, double longitude)
{
    return QStringLiteral("wzkCenter(%1, %2);").arg(Number(latitude), Number(longitude));
}

const QString& PlaceMarkerDataUri()
{
    static const QString uri = [] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        DrawMarker().save(&buffer, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    }();
    return uri;
}

}  // namespace wzk
