#pragma once
// A map with markers for the place manager and the coordinate search: a web
// view showing the Leaflet page of managers/PlaceMaps.h, made on first use.
// Without the web engine's helper process or the shipped Leaflet the map
// cannot run; the windows then show their notice instead.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QWebEngineView;

namespace wzk {

// The web engine's helper process and the shipped Leaflet are there.
// Tests may decide it (ForceMapRuntime).
bool MapRuntimeAvailable();
void ForceMapRuntime(int available);  // -1 asks the system again

class TPlaceMapView : public QWidget {
    Q_OBJECT
public:
    explicit TPlaceMapView(QWidget* parent = nullptr);

    // Clears the markers, puts one at the place and centres the map on it.
    void ShowPlace(double latitude, double longitude);
    void ClearMarkers();
    void AddMarker(double latitude, double longitude);
    void Center(double latitude, double longitude);
    // The page as loaded (empty before the first map); for tests.
    QString PageHtml() const { return html_; }
    bool PageLoaded() const { return loaded_; }
    // The engine did not start or stopped: the view says so and the
    // program goes on.
    void ShowStartFailure();

signals:
    void PageReady(bool ok);

private:
    void Run(const QString& script);
    void EnsureView();

    QPointer<QWebEngineView> view_;
    QPointer<QLabel> notice_;
    QString html_;
    QStringList pending_;
    bool loaded_ = false;
};

}  // namespace wzk
