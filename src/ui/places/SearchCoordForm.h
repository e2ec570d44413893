#pragma once
// The coordinate search: a place name looked up with the geocoding service,
// the results listed and marked on a map, and the chosen result's postal
// code, region, country and coordinates offered to the place manager.

#include "managers/Geocoding.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class QTextBrowser;

namespace wzk {

class TPlaceMapView;

class TSearchCoordForm : public QDialog {
    Q_OBJECT
public:
    explicit TSearchCoordForm(QWidget* parent = nullptr);

    // The name to search, set before showing.
    void SetSearchText(const QString& text);
    TGeocoder& Geocoder() { return *geocoder_; }
    const QList<TGeocodeResult>& Results() const { return results_; }

    bool TakeDetails() const;
    bool TakeCoordinates() const;
    QString PostalCode() const;
    QString Region() const;
    QString Country() const;
    QString Latitude() const;   // locale decimal separator
    QString Longitude() const;

    void SearchButtonClick();
    void ResultListClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void GeoCodingGetGeocoding(const QList<TGeocodeResult>& results);
    void OkButtonEnabler();

    TGeocoder* geocoder_ = nullptr;
    TPlaceMapView* map_ = nullptr;
    QTextBrowser* notice_ = nullptr;  // where the map would be, without its runtime
    QLineEdit* name_ = nullptr;
    QListWidget* list_ = nullptr;
    QGroupBox *details_ = nullptr, *coords_ = nullptr;
    QLineEdit *zip_ = nullptr, *state_ = nullptr, *country_ = nullptr, *lat_ = nullptr, *lon_ = nullptr;
    QPushButton *search_ = nullptr, *ok_ = nullptr, *close_ = nullptr;
    QList<TGeocodeResult> results_;
};

TSearchCoordForm& SearchCoordForm();

}  // namespace wzk
