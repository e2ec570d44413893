#pragma once
// The map of a place: the page a web view shows (Leaflet, shipped beside the
// program in "leaflet/", with tiles from a URL template in the settings and a
// marker picture of our own), and the service addresses the maps use.

#include <QString>

namespace wzk {

// The tile address template ("{z}", "{x}", "{y}"): the user's settings
// (Karten/TileUrl), else the shipped "Settings.ini" ([Maps] TileUrl), else
// OpenStreetMap's.  Only http and https templates are taken.
QString MapTileUrlTemplate();
// The geocoding service (a Nominatim-style search address): the user's
// settings (Karten/GeocodingUrl), else "Settings.ini" ([Maps] GeocodingUrl).
QString GeocodingServiceUrl();
// The folder that holds leaflet.js and leaflet.css beside the program.
QString LeafletFolder();

// The page of a map: Leaflet from the folder, tiles from the template, the
// start view at zoom 12.  Script functions the view calls:
// wzkShowPlace(lat, lon) (marker and centre), wzkClearMarkers(),
// wzkAddMarker(lat, lon), wzkCenter(lat, lon).  The notice (plain text)
// shows over the map while its tiles cannot be fetched.
QString MapPageHtml(const QString& tileTemplate, const QString& unreachableNotice = {});
// Script calls for the view, with numbers written in the C locale.
QString ShowPlaceScript(double latitude, double longitude);
QString AddMarkerScript(double latitude, double longitude);
QString CenterScript(double latitude, double longitude);

// The place marker (a blue pin with a white star, 32 x 37 pixels) as a
// "data:image/png;base64," address; made once.
const QString& PlaceMarkerDataUri();

}  // namespace wzk
