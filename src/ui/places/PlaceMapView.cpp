/*
 * Hosts a Leaflet map in a web view that is not created until the first map script is to run. The
 * marker and centring calls turn their coordinates into JavaScript and pass it to Run, which sends
 * it at once to a loaded page or queues it until loading succeeds. If the render process dies, the
 * queue is dropped, the view is hidden and a text label takes its place. PageReady reports the
 * outcome either way.
 */
#include "ui/places/PlaceMapView.h"

#include "managers/PlaceMaps.h"
#include "services/Language.h"

#include <QDir>
#include <QLabel>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace wzk {

namespace {

int g_forcedRuntime = -1;

}  // namespace

// A forced value wins over the check: 1 means available, any other value from 0 up means not.
bool MapRuntimeAvailable()
{
    if (g_forcedRuntime >= 0)
        return g_forcedRuntime == 1;
    // The disk is looked at once per process; later calls reuse this answer, even if the files
    // have changed since.
    static const bool available = [] {
        QString process = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
        if (process.isEmpty())
            process = QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath))
                          .filePath(QStringLiteral("QtWebEngineProcess"));
        return QFileInfo(process).isExecutable()
            && QFileInfo::exists(QDir(LeafletFolder()).filePath(QStringLiteral("leaflet.js")));
    }();
    return available;
}

void ForceMapRuntime(int available) { g_forcedRuntime = available; }

TPlaceMapView::TPlaceMapView(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
}

void TPlaceMapView::EnsureView()
{
    if (view_)
        return;
    // The engine refuses to start as root with its sandbox and takes the
    // whole program with it; its documented switch lets it run.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Must follow the environment change above, because the engine reads the variable when it
    // starts.
    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("_MapWebView"));
    QWebEngineSettings* s = view_->page()->settings();
    // The page comes from the program folder; its tiles from the web.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    layout()->addWidget(view_);
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        loaded_ = ok;
        // The exchange empties the queue before its scripts run, in the order they were asked for,
        // so a later load cannot repeat them.
        if (ok)
            for (const QString& script : std::exchange(pending_, {}))
                view_->page()->runJavaScript(script);
        emit PageReady(ok);
    });
    connect(view_->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    ShowStartFailure();
            });
    html_ = MapPageHtml(MapTileUrlTemplate(), TranslateKey(QStringLiteral("MapTilesUnreachable")));
    // Both signals are connected before loading begins. The slash at the end of the base address
    // makes relative names in the page resolve inside the Leaflet folder and not beside it.
    view_->setHtml(html_, QUrl::fromLocalFile(LeafletFolder() + u'/'));
}

void TPlaceMapView::ShowStartFailure()
{
    loaded_ = false;
    pending_.clear();
    if (view_)
        view_->hide();
    if (!notice_) {
        notice_ = new QLabel(this);
        notice_->setObjectName(QStringLiteral("_MapNotice"));
        notice_->setWordWrap(true);
        notice_->setAlignment(Qt::AlignCenter);
        layout()->addWidget(notice_);
    }
    notice_->setText(TranslateKey(QStringLiteral("MapCouldNotStart")));
    notice_->show();
    emit PageReady(false);
}

void TPlaceMapView::Run(const QString& script)
{
    EnsureView();
    if (loaded_)
        view_->page()->runJavaScript(script);
    else
        pending_ << script;
}

void TPlaceMapView::ShowPlace(double latitude, double longitude) { Run(ShowPlaceScript(latitude, longitude)); }
void TPlaceMapView::ClearMarkers() { Run(QStringLiteral("wzkClearMarkers();")); }
void TPlaceMapView::AddMarker(double latitude, double longitude) { Run(AddMarkerScript(latitude, longitude)); }
void TPlaceMapView::Center(double latitude, double longitude) { Run(CenterScript(latitude, longitude)); }

}  // namespace wzk
