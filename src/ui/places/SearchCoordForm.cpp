/*
 * Looks up a place name with the geocoder and lets the user choose which details of a result to
 * take over. Each showing starts a search; the answer fills the list and the map markers, and the
 * current row fills the edit fields. Rows of the list and entries of results_ share their index,
 * so both are replaced together. The dialog stores nothing itself: after it is accepted, the
 * caller asks which groups to take and reads the field texts.
 */
#include "ui/places/SearchCoordForm.h"

#include "services/Language.h"
#include "ui/places/PlaceMapView.h"
#include "ui/widgets/FormSupport.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace wzk {

namespace {

QLineEdit* CoordEdit(const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLabel* CoordLabel(const char* name, const char* text, QWidget* buddy)
{
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    return l;
}

}  // namespace

TSearchCoordForm& SearchCoordForm() { return MainWindowDialog<TSearchCoordForm>(); }

TSearchCoordForm::TSearchCoordForm(QWidget* parent) : QDialog(parent), geocoder_(new TGeocoder(this))
{
    setObjectName(QStringLiteral("SearchCoordForm"));
    setProperty("HelpContext", 422);
    setWindowTitle(QStringLiteral("Koordinatensuche"));
    setMinimumSize(560, 460);
    resize(764, 561);
    map_ = new TPlaceMapView;
    map_->setObjectName(QStringLiteral("MyMap"));
    map_->setMinimumWidth(300);
    notice_ = new QTextBrowser;
    notice_->setObjectName(QStringLiteral("EdgeInfo"));
    notice_->setOpenLinks(false);
    notice_->setMinimumWidth(300);
    notice_->hide();
    name_ = CoordEdit("_OrtsnameEdit");
    search_ = new QPushButton(QStringLiteral("Suchen"));
    search_->setObjectName(QStringLiteral("SearchButton"));
    // As the default button it answers Enter in the name field, which therefore searches and does
    // not accept the dialog.
    search_->setDefault(true);
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("ResultList"));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    details_ = new QGroupBox(QStringLiteral("Übernehmen"));
    details_->setObjectName(QStringLiteral("cbDetails"));
    details_->setCheckable(true);
    zip_ = CoordEdit("_PlaceZipEdit");
    state_ = CoordEdit("_PlaceStateEdit");
    country_ = CoordEdit("_PlaceCountryEdit");
    auto* dl = new QFormLayout(details_);
    dl->addRow(CoordLabel("PlaceZipLabel", "Postleitzahl:", zip_), zip_);
    dl->addRow(CoordLabel("PlaceStateLabel", "Bundesland/Region:", state_), state_);
    dl->addRow(CoordLabel("PlaceCountryLabel", "Land:", country_), country_);
    coords_ = new QGroupBox(QStringLiteral("Übernehmen"));
    coords_->setObjectName(QStringLiteral("cbCoords"));
    coords_->setCheckable(true);
    lat_ = CoordEdit("BreiteDezimalEdit");
    lon_ = CoordEdit("LaengeDezimalEdit");
    auto* cl = new QFormLayout(coords_);
    cl->addRow(CoordLabel("BreiteLabel", "Breitengrad:", lat_), lat_);
    cl->addRow(CoordLabel("LaengeLabel", "Längengrad:", lon_), lon_);
    ok_ = new QPushButton(QStringLiteral("Übernehmen"));
    ok_->setObjectName(QStringLiteral("OkButton"));
    close_ = new QPushButton(QStringLiteral("Schließen"));
    close_->setObjectName(QStringLiteral("CloseButton"));

    auto* right = new QVBoxLayout;
    right->addWidget(CoordLabel("OrtsnameLabel", "Ortsname:", name_));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(name_, 1);
    searchRow->addWidget(search_);
    right->addLayout(searchRow);
    right->addWidget(CoordLabel("ResultLabel", "Suchergebnisse:", list_));
    right->addWidget(list_, 1);
    right->addWidget(details_);
    right->addWidget(coords_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(close_);
    right->addLayout(buttons);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    // Map and notice have the same stretch, so whichever is hidden leaves its room to the other.
    l->addWidget(map_, 3);
    l->addWidget(notice_, 3);
    l->addLayout(right, 2);

    connect(search_, &QPushButton::clicked, this, &TSearchCoordForm::SearchButtonClick);
    // This signal also covers the arrow keys and rows set by the code, not just mouse clicks.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { ResultListClick(); });
    connect(details_, &QGroupBox::toggled, this, [this] { OkButtonEnabler(); });
    connect(coords_, &QGroupBox::toggled, this, [this] { OkButtonEnabler(); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(geocoder_, &TGeocoder::Answered, this, &TSearchCoordForm::GeoCodingGetGeocoding);
    ApplyFormFont(this);
    TranslateForm(this);
}

// Call this before showing the window, because showEvent searches for the text at once.
void TSearchCoordForm::SetSearchText(const QString& text) { name_->setText(text); }

void TSearchCoordForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const bool runtime = MapRuntimeAvailable();
    // Without the runtime the map widget is not asked for anything, so it does not create its web
    // view.
    if (!runtime) {
        map_->hide();
        notice_->setPlainText(TranslateKey(QStringLiteral("MapRuntimeMissing")));
    }
    notice_->setVisible(!runtime);
    // Both groups are ticked again at each showing; what was unticked last time is not remembered.
    details_->setChecked(true);
    coords_->setChecked(true);
    SearchButtonClick();
}

void TSearchCoordForm::SearchButtonClick()
{
    // The answer comes as an event; until then the window shows what it showed.
    geocoder_->Search(name_->text().trimmed());
}

void TSearchCoordForm::GeoCodingGetGeocoding(const QList<TGeocodeResult>& results)
{
    const bool any = !results.isEmpty();
    ok_->setEnabled(any);
    // After an empty answer the groups are disabled but keep their ticks, so TakeDetails and
    // TakeCoordinates test both states.
    details_->setEnabled(any);
    coords_->setEnabled(any);
    // Must be set before a row is selected below, since ResultListClick reads the result from
    // here.
    results_ = results;
    {
        // Clearing the list would otherwise report a row change and run ResultListClick while list
        // and results do not yet match.
        const QSignalBlocker block(list_);
        list_->clear();
        for (const TGeocodeResult& r : results)
            list_->addItem(r.Address);
    }
    if (MapRuntimeAvailable()) {
        // Markers of the previous search go first; then each result gets one, while only the
        // selected result is centred.
        map_->ClearMarkers();
        for (const TGeocodeResult& r : results)
            map_->AddMarker(r.Latitude, r.Longitude);
    }
    // Selecting the first row runs ResultListClick through the signal. An empty list changes no
    // row after the blocked clearing, so the call is made directly to empty the fields and hide
    // the map.
    if (any)
        list_->setCurrentRow(0);
    else
        ResultListClick();
    // Nothing found and nothing asked are told apart.
    const bool runtime = MapRuntimeAvailable();
    QString text = runtime ? QString() : TranslateKey(QStringLiteral("MapRuntimeMissing"));
    // The search message comes first and a missing runtime follows after a blank line. If the
    // service was not reached and the map cannot run, both texts appear. With results and a
    // working map the text stays empty and the notice is hidden.
    if (!any)
        text = TranslateKey(geocoder_->LastReached() ? QStringLiteral("CoordSearchNoResults")
                                                     : QStringLiteral("CoordSearchUnreachable"))
               + (text.isEmpty() ? QString() : QStringLiteral("\n\n") + text);
    notice_->setPlainText(text);
    notice_->setVisible(!text.isEmpty());
}

void TSearchCoordForm::ResultListClick()
{
    const int i = list_->currentRow();
    // No row is current, or the row has no result: the fields are emptied so that values of an
    // earlier result cannot be taken over.
    if (i < 0 || i >= results_.size()) {
        map_->hide();
        for (QLineEdit* e : {lat_, lon_, zip_, state_, country_})
            e->clear();
        return;
    }
    const TGeocodeResult& r = results_[i];
    if (MapRuntimeAvailable()) {
        // An earlier empty answer may have hidden the map, so it is shown again before centring.
        map_->show();
        map_->Center(r.Latitude, r.Longitude);
    }
    // Numbers follow the program's default locale: with a German one, 52.52 appears as 52,52.
    // Whoever reads the fields must expect that decimal sign.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The shortest exact form, never an exponent: the place manager reads it back.
    lat_->setText(locale.toString(r.Latitude, 'f', QLocale::FloatingPointShortest));
    lon_->setText(locale.toString(r.Longitude, 'f', QLocale::FloatingPointShortest));
    zip_->setText(r.PostalCode);
    state_->setText(r.Province);
    country_->setText(r.Country);
}

// Accepting needs a result and at least one ticked group; with both unticked there would be
// nothing to take over.
void TSearchCoordForm::OkButtonEnabler()
{
    ok_->setEnabled(!results_.isEmpty() && (details_->isChecked() || coords_->isChecked()));
}

// The tick alone is not enough: a group that an empty answer disabled counts as not taken.
bool TSearchCoordForm::TakeDetails() const { return details_->isChecked() && details_->isEnabled(); }
bool TSearchCoordForm::TakeCoordinates() const { return coords_->isChecked() && coords_->isEnabled(); }
// This and the getters below return the field texts as they stand, including what the user typed
// over a result.
QString TSearchCoordForm::PostalCode() const { return zip_->text(); }
QString TSearchCoordForm::Region() const { return state_->text(); }
QString TSearchCoordForm::Country() const { return country_->text(); }
// Text in the locale's notation, not a number; it is empty when no result is selected and nothing
// was typed.
QString TSearchCoordForm::Latitude() const { return lat_->text(); }
QString TSearchCoordForm::Longitude() const { return lon_->text(); }

}  // namespace wzk
