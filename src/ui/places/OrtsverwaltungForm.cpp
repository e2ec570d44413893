/*
 * Lets the user look through, edit, add and delete places, with a filterable list on the left and
 * the fields of one place on tabs to the right. The widgets hold text and modified marks;
 * ReadFields and WriteFields carry these as TPlaceFields to and from editor_, which does the
 * showing, storing and deleting. A change of the current list row stores the place being left and
 * then fills the form through ShowPlace. nodes_ maps each listed entry to its row and has to
 * change together with the tree. filling_ and signal blockers keep changes made by the program
 * from counting as input, and done() decides at closing whether edits are stored, dropped or keep
 * the dialog open.
 */
#include "ui/places/OrtsverwaltungForm.h"

#include "base/Coordinates.h"
#include "core/Ages.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/Media.h"
#include "core/MediaAttach.h"
#include "core/MediaInfo.h"
#include "core/MediaLocations.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "managers/Geocoding.h"
#include "managers/PlaceRecords.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "ui/editor/EditorIcons.h"
#include "ui/places/PlaceMapView.h"
#include "ui/places/PreviewForm.h"
#include "ui/places/SearchCoordForm.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/ManagerWindows.h"
#include "ui/widgets/WindowHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace wzk {

namespace {

// Item data roles that carry bare pointers as quintptr: kEntryRole on rows of the place list,
// kPlacePersonRole on rows of the persons list. The rows don't own what they point to, so a row
// must go when its entry goes.
constexpr int kEntryRole = Qt::UserRole + 1;
constexpr int kPlacePersonRole = Qt::UserRole + 2;

// A maxWidth of 0 leaves the width unlimited. The object name is plain ASCII, so Latin-1 is enough
// for it.
QLineEdit* Edit(const char* name, int maxWidth = 0)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    if (maxWidth > 0)
        e->setMaximumWidth(maxWidth);
    return e;
}

// The caption is read as UTF-8 because captions hold umlauts, as in "Längengrad:". The buddy is
// the field that a shortcut in the caption would focus.
QLabel* Label(const char* name, const char* text, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setObjectName(QString::fromLatin1(name));
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QPushButton* PlaceButton(const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Gives null for a null item, and also for an item without the role, since the missing value
// converts to 0. Callers can therefore pass currentItem() unchecked.
TOrteBackList* EntryOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<TOrteBackList*>(item->data(0, kEntryRole).value<quintptr>()) : nullptr;
}

// The coordinates tab's picture is the program's own globe; the others are
// the editor's tab pictures.
void SetTabIcon(QTabWidget* tabs, QWidget* page, const QString& name)
{
    if (name != u"globe_model") {
        SetEditorTabIcon(tabs, page, name);
        return;
    }
    // The picture may come from the desktop's theme or from the style, so the name is kept on the
    // page, where it can be read back whichever of the two was used.
    page->setProperty("tabIcon", name);
    QIcon globe = QIcon::fromTheme(QStringLiteral("applications-internet"));
    if (globe.isNull())
        globe = QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon);
    tabs->setTabIcon(tabs->indexOf(page), globe);
}

// The order matters: setText resets the modified flag, so the mark has to be set after the text.
// Handlers of textChanged run in between and see an unmodified field, which is how they tell a
// program's text from a typed one.
void SetField(QLineEdit* e, const TFieldText& f)
{
    e->setText(f.Text);
    e->setModified(f.Modified);
}

TFieldText FieldOf(const QLineEdit* e) { return {e->text(), e->isModified()}; }

// A plain text edit keeps its modified mark on the document, not on the widget as a line edit
// does.
TFieldText FieldOf(const QPlainTextEdit* e)
{
    return {e->toPlainText(), e->document()->isModified()};
}

}  // namespace

// A replaceable opener through which the map links, the GOV links and the media panel's addresses
// go. The media panel calls it through a lambda that looks it up at each call, so a later
// replacement takes effect there too.
std::function<bool(const QString&)> TOrtsverwaltungForm::OpenAddress = [](const QString& a) { return OpenUrlOrFile(a); };

TOrtsverwaltungForm& OrtsverwaltungForm() { return MainWindowDialog<TOrtsverwaltungForm>(); }

TOrtsverwaltungForm::TOrtsverwaltungForm(QWidget* parent) : QDialog(parent)
{
    // ChosenPerson is a bare pointer into person data that this form doesn't own; the callback
    // drops it.
    ForgetPersonsWithData(this, [this] { ChosenPerson = nullptr; });
    setObjectName(QStringLiteral("OrtsverwaltungForm"));
    setProperty("HelpContext", 422);
    setWindowTitle(QStringLiteral("Ortsverwaltung"));
    BuildListPanel();

    nameGroup_ = new QGroupBox(QStringLiteral("Ortsname"));
    nameGroup_->setObjectName(QStringLiteral("NameGroupBox"));
    name_ = Edit("OrtsnameEdit");
    nameOk_ = NewManagerTool("OKImage", "neuen Ortsnamen bestätigen", "dialog-ok-apply", QStyle::SP_DialogApplyButton);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(nameOk_);

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControlMain"));
    tsPersons_ = new QWidget;
    tsPersons_->setObjectName(QStringLiteral("TSPersonen"));
    persons_ = new QTreeWidget;
    persons_->setObjectName(QStringLiteral("PersonsTree"));
    persons_->setHeaderLabels({QStringLiteral("Personen")});
    persons_->setRootIsDecorated(false);
    PaintManagerRows(persons_);
    // The persons list takes focus by mouse but is passed over by the Tab key. A click on a row
    // there chooses that person and closes the dialog.
    persons_->setFocusPolicy(Qt::ClickFocus);
    persons_->setSortingEnabled(true);
    persons_->sortByColumn(0, Qt::AscendingOrder);
    (new QVBoxLayout(tsPersons_))->addWidget(persons_);
    // The order of the addTab calls fixes the tab indexes that StartTab uses: 0 persons, 1 data, 2
    // note, 3 sources, 4 media, 5 coordinates. A tab put in between shifts them, and the clamp in
    // showEvent and the reset to 1 in done() have to follow.
    pages_->addTab(tsPersons_, QStringLiteral("Personen"));
    tsData_ = BuildDataTab();
    pages_->addTab(tsData_, QStringLiteral("Daten"));
    tsNote_ = new QWidget;
    tsNote_->setObjectName(QStringLiteral("TSAnmerkungen"));
    note_ = new QPlainTextEdit;
    note_->setObjectName(QStringLiteral("_NoteMemo"));
    (new QVBoxLayout(tsNote_))->addWidget(note_);
    pages_->addTab(tsNote_, QStringLiteral("Notiz"));
    tsSources_ = new QWidget;
    tsSources_->setObjectName(QStringLiteral("TSQuellen"));
    sources_ = new QPlainTextEdit;
    sources_->setObjectName(QStringLiteral("_SourceMemo"));
    (new QVBoxLayout(tsSources_))->addWidget(sources_);
    pages_->addTab(tsSources_, QStringLiteral("Quellen"));
    tsMedia_ = BuildMediaTab();
    pages_->addTab(tsMedia_, QStringLiteral("Medien"));
    tsCoords_ = BuildCoordinatesTab();
    pages_->addTab(tsCoords_, QStringLiteral("Koordinaten"));

    // The tabs lie inside the name group, so the width of nameGroup_ stands for the whole editing
    // part when showEvent computes the window's width.
    auto* nameLayout = new QVBoxLayout(nameGroup_);
    nameLayout->addLayout(nameRow);
    nameLayout->addWidget(pages_, 1);

    apply_ = PlaceButton("Uebernahme", "Übernehmen");
    cancel_ = PlaceButton("Abbruch", "&Abbrechen");
    ok_ = PlaceButton("OK", "&OK");
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {apply_, cancel_, ok_})
        buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addWidget(nameGroup_, 1);
    right->addLayout(buttons);
    auto* rightWidget = new QWidget;
    rightWidget->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);

    auto* l = new QHBoxLayout(this);
    l->addWidget(listPanel_);
    l->addWidget(rightWidget, 1);

    connect(filter_, &QLineEdit::textChanged, this, [this] { FilterEditChange(); });
    connect(places_, &QTreeWidget::currentItemChanged, this, &TOrtsverwaltungForm::ListCurrentChanged);
    connect(persons_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { PersonChosen(item); });
    connect(placeAdd_, &QToolButton::clicked, this, &TOrtsverwaltungForm::PlaceAddClick);
    connect(placeDel_, &QToolButton::clicked, this, &TOrtsverwaltungForm::PlaceDelClick);
    connect(placeUnusedDel_, &QToolButton::clicked, this, &TOrtsverwaltungForm::PlaceUnusedDelClick);
    // The tick is offered for typed names only. A name set by SetField arrives with its modified
    // flag cleared, so showing another place doesn't enable it.
    connect(name_, &QLineEdit::textChanged, this, [this] { nameOk_->setEnabled(name_->isModified() && !name_->text().isEmpty()); });
    connect(nameOk_, &QToolButton::clicked, this, &TOrtsverwaltungForm::OKImageClick);
    connect(apply_, &QPushButton::clicked, this, &TOrtsverwaltungForm::UebernahmeClick);
    // OK and Cancel have no handlers of their own here: accept and reject both end in done(),
    // which stores, asks or refuses to close.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(pages_, &QTabWidget::currentChanged, this, &TOrtsverwaltungForm::PageControlMainChange);
    resize(900, 620);
    // Font and translation are applied to the form as a whole, so they come after every child
    // widget has been made.
    ApplyFormFont(this);
    TranslateForm(this);
}

void TOrtsverwaltungForm::BuildListPanel()
{
    // The list and its tools sit in one panel so that showEvent can hide them together when the
    // dialog is opened for a single place.
    listPanel_ = new QWidget;
    listPanel_->setObjectName(QStringLiteral("ListPanel"));
    placeAdd_ = NewManagerTool("PlaceAdd", "Ort hinzufügen", "list-add", QStyle::SP_FileDialogNewFolder);
    placeDel_ = NewManagerTool("PlaceDel", "Ort löschen", "list-remove", QStyle::SP_TrashIcon);
    placeUnusedDel_ = NewManagerTool("PlaceUnusedDel", "unbenutzte Orte entfernen", "edit-clear-all", QStyle::SP_DialogDiscardButton);
    filter_ = Edit("FilterEdit");
    filter_->setClearButtonEnabled(true);
    places_ = new QTreeWidget;
    places_->setObjectName(QStringLiteral("FilterTree"));
    places_->setHeaderLabels({QStringLiteral("Name")});
    places_->setHeaderHidden(true);
    places_->setRootIsDecorated(false);
    PaintManagerRows(places_);
    // Lets Qt measure one row and use its height for the rest, which matters with a long place
    // list. It relies on rows of equal height, so a row with two lines of text would break it.
    places_->setUniformRowHeights(true);
    auto* top = new QHBoxLayout;
    for (QToolButton* b : {placeAdd_, placeDel_, placeUnusedDel_})
        top->addWidget(b);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label("PlacesLabel", "Orte:"));
    count_ = Label("_PlacesCount", "0");
    bottom->addWidget(count_);
    bottom->addStretch();
    auto* l = new QVBoxLayout(listPanel_);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(top);
    l->addWidget(filter_);
    l->addWidget(places_, 1);
    l->addLayout(bottom);
    listPanel_->setMinimumWidth(200);
}

QWidget* TOrtsverwaltungForm::BuildDataTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TSDaten"));
    short_ = Edit("_PlaceShortEdit");
    zip_ = Edit("_PlaceZipEdit");
    state_ = Edit("_PlaceStateEdit");
    country_ = Edit("_PlaceCountryEdit");
    gov_ = Edit("_GOVEdit");
    govDetails_ = PlaceButton("GOVDetailsWeblink", "Details...");
    govDetails_->setToolTip(QStringLiteral("GOV-Webseite aufrufen"));
    govSearch_ = PlaceButton("GOVSearchWeblink", "Suche...");
    govSearch_->setToolTip(QStringLiteral("GOV-Suche aufrufen"));
    auto* govRow = new QHBoxLayout;
    govRow->addWidget(gov_, 1);
    govRow->addWidget(govDetails_);
    govRow->addWidget(govSearch_);
    auto* f = new QFormLayout;
    f->addRow(Label("ShortLabel", "Kurzname:", short_), short_);
    f->addRow(Label("ZipLabel", "Postleitzahl:", zip_), zip_);
    f->addRow(Label("StateLabel", "Bundesland/Region:", state_), state_);
    f->addRow(Label("CountryLabel", "Land:", country_), country_);
    f->addRow(Label("GovLabel", "GOV-Kennung:", gov_), govRow);
    auto* l = new QVBoxLayout(page);
    l->addLayout(f);
    l->addStretch();
    // Details need an identifier to look up, while the search button stays usable with an empty
    // field.
    connect(gov_, &QLineEdit::textChanged, this, [this] { govDetails_->setEnabled(!gov_->text().isEmpty()); });
    // "Show" and "Search" are keys of the settings file, read in OpenGovLink, and not texts to
    // translate.
    connect(govDetails_, &QPushButton::clicked, this, [this] { OpenGovLink(QStringLiteral("Show")); });
    connect(govSearch_, &QPushButton::clicked, this, [this] { OpenGovLink(QStringLiteral("Search")); });
    return page;
}

QWidget* TOrtsverwaltungForm::BuildMediaTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TSBilder"));
    // The names and tool tips are matched by position, so an added or dropped string would shift
    // those after it.
    media_ = new TMediaPanel({"PicView", "PicAdd", "Medium hinzufügen", "PicDel", "ausgewähltes Medium entfernen",
                              "PicUp", "ausgewähltes Medium vor", "PicDown", "ausgewähltes Medium zurück",
                              "FactPicInfoPanel", "PicTitleLabel", "_PicTitle", "PicOpenPic",
                              "ausgewähltes Medium öffnen", "PicOpenPath",
                              "Verzeichnis des ausgewählten\nMediums öffnen"});
    // The record is asked for at each use and not stored in the panel, because the current record
    // changes with the place shown and can be null. For that case EnsureOwner asks the editor for
    // a record under the name that stands in the name field at that moment.
    media_->Owner = [this] { return editor_.CurrentPlaceRecord; };
    media_->EnsureOwner = [this] { return editor_.EnsurePlaceRecord(name_->text()); };
    media_->Preview = [this](const QString& path) { PreviewForm().ShowPicture(this, path, frameGeometry()); };
    media_->OpenAddress = [](const QString& address) { return OpenAddress(address); };
    media_->Changed = [this](TMediaChange change) { MediaChanged(change); };
    media_->EmptyRemovalUnmodified = true;
    (new QVBoxLayout(page))->addWidget(media_);
    return page;
}

QWidget* TOrtsverwaltungForm::BuildCoordinatesTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TSKoordinaten"));
    latDeg_ = Edit("BreiteGrad", 60);
    latMin_ = Edit("BreiteMinute", 50);
    latSec_ = Edit("BreiteSekunde", 60);
    lonDeg_ = Edit("LaengeGrad", 60);
    lonMin_ = Edit("LaengeMinute", 50);
    lonSec_ = Edit("LaengeSekunde", 60);
    northSouth_ = new QComboBox;
    northSouth_->setObjectName(QStringLiteral("NordSuedComboBox"));
    // The index is what counts, not the text: 0 is north or east, 1 is south or west, and it
    // travels as the Hemisphere of TCoordinateFields. Reordering the items would turn stored
    // positions round.
    northSouth_->addItems({QStringLiteral("Nord"), QStringLiteral("Süd")});
    eastWest_ = new QComboBox;
    eastWest_->setObjectName(QStringLiteral("OstWestComboBox"));
    eastWest_->addItems({QStringLiteral("Ost"), QStringLiteral("West")});
    auto* traditional = new QWidget;
    traditional->setObjectName(QStringLiteral("TSTraditionell"));
    auto* g = new QGridLayout(traditional);
    g->addWidget(Label("BreiteLabel", "Breitengrad:", latDeg_), 0, 0);
    g->addWidget(latDeg_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("°")), 0, 2);
    g->addWidget(latMin_, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("'")), 0, 4);
    g->addWidget(latSec_, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("\"")), 0, 6);
    g->addWidget(northSouth_, 0, 7);
    g->addWidget(Label("LaengeLabel", "Längengrad:", lonDeg_), 1, 0);
    g->addWidget(lonDeg_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("°")), 1, 2);
    g->addWidget(lonMin_, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("'")), 1, 4);
    g->addWidget(lonSec_, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("\"")), 1, 6);
    g->addWidget(eastWest_, 1, 7);
    g->setColumnStretch(8, 1);
    auto* decimal = new QWidget;
    decimal->setObjectName(QStringLiteral("TSDezimal"));
    latDec_ = Edit("BreiteDezimalEdit", 140);
    lonDec_ = Edit("LaengeDezimalEdit", 140);
    auto* d = new QFormLayout(decimal);
    d->addRow(Label("BreiteDezLabel", "Breitengrad:", latDec_), latDec_);
    d->addRow(Label("LaengeDezLabel", "Längengrad:", lonDec_), lonDec_);
    coordPages_ = new QTabWidget;
    coordPages_->setObjectName(QStringLiteral("KoordinatenPageControl"));
    // Page 0 holds degrees, minutes and seconds, page 1 the decimal values. CoordinatesPresent,
    // CoordLatiChange and StorePlace compare the current index with 1 to know which notation the
    // user is typing in.
    coordPages_->addTab(traditional, QStringLiteral("Traditionell"));
    coordPages_->addTab(decimal, QStringLiteral("Dezimal"));

    fromClipboard_ = NewManagerTool("GetCoordFromClipboard", "Koordinaten aus\nZwischenablage übernehmen", "edit-paste", QStyle::SP_DialogOpenButton);
    deleteCoord_ = NewManagerTool("DeleteCoord", "Koordinaten löschen", "edit-delete", QStyle::SP_DialogDiscardButton);
    refreshMap_ = NewManagerTool("RefreshMap", "Kartenansicht aktualisieren", "view-refresh", QStyle::SP_BrowserReload);
    searchCoord_ = NewManagerTool("SearchCoord", "Koordinaten suchen...", "edit-find", QStyle::SP_FileDialogContentsView);
    osmLink_ = PlaceButton("OpenstreetmapWeblink", "OpenStreetMap...");
    bingLink_ = PlaceButton("BingmapsWeblink", "Bing Maps...");
    googleLink_ = PlaceButton("GooglemapsWeblink", "Google Maps...");
    auto* tools = new QVBoxLayout;
    for (QToolButton* b : {fromClipboard_, deleteCoord_, refreshMap_, searchCoord_})
        tools->addWidget(b);
    tools->addStretch();
    auto* links = new QVBoxLayout;
    for (QPushButton* b : {osmLink_, bingLink_, googleLink_})
        links->addWidget(b);
    links->addStretch();
    auto* group = new QGroupBox;
    group->setObjectName(QStringLiteral("KoordinatenGroup"));
    auto* gl = new QHBoxLayout(group);
    gl->addWidget(coordPages_, 1);
    gl->addLayout(tools);
    gl->addLayout(links);

    map_ = new TPlaceMapView;
    map_->setObjectName(QStringLiteral("MyMap"));
    map_->setMinimumHeight(160);
    // The map and the notice below it start hidden; RefreshMapClick and UpdateCoordControls decide
    // which of the two is seen, if either.
    map_->hide();
    edgeInfo_ = new QTextBrowser;
    edgeInfo_->setObjectName(QStringLiteral("EdgeInfo"));
    edgeInfo_->setOpenLinks(false);
    edgeInfo_->hide();
    auto* l = new QVBoxLayout(page);
    l->addWidget(group);
    l->addWidget(map_, 1);
    l->addWidget(edgeInfo_, 1);
    l->addStretch(0);

    // Both decimal fields go to the latitude handler, the longitude one included, because a
    // decimal edit is converted for the two axes together by CoordFromDec.
    for (QLineEdit* e : {latDeg_, latMin_, latSec_, latDec_, lonDec_})
        connect(e, &QLineEdit::textChanged, this, [this, e] { CoordLatiChange(e); });
    for (QLineEdit* e : {lonDeg_, lonMin_, lonSec_})
        connect(e, &QLineEdit::textChanged, this, [this, e] { CoordLongChange(e); });
    // Corrects a field when it is left or Enter is pressed, and not at each key, so that a
    // half-typed number isn't changed under the user's hands. setText clears the modified flag, so
    // the flag is saved first and put back, or a typed value would no longer count as an edit.
    auto correctOnLeave = [this](QLineEdit* e, std::function<QString(const QString&)> correct) {
        connect(e, &QLineEdit::editingFinished, this, [e, correct] {
            const bool modified = e->isModified();
            e->setText(correct(e->text()));
            e->setModified(modified);
        });
    };
    // The limits passed are the ranges of the axes: 90 for degrees of latitude, 180 for degrees of
    // longitude and 59 for minutes.
    correctOnLeave(latDeg_, [](const QString& t) { return CorrectWholeField(t, 90); });
    correctOnLeave(lonDeg_, [](const QString& t) { return CorrectWholeField(t, 180); });
    for (QLineEdit* e : {latMin_, lonMin_})
        correctOnLeave(e, [](const QString& t) { return CorrectWholeField(t, 59); });
    for (QLineEdit* e : {latSec_, lonSec_})
        correctOnLeave(e, [](const QString& t) { return CorrectSecondsField(t); });
    // activated is sent for a choice by the user and not for setCurrentIndex, so filling the form
    // doesn't count as a change. A combo box has no modified mark, hence the flag in editor_. It
    // has to be set before the call, since CoordLatiChange returns early when neither a field nor
    // the hemisphere was changed.
    connect(northSouth_, &QComboBox::activated, this, [this] {
        ++editor_.ChangeCount;
        editor_.HemisphereChanged = true;
        CoordLatiChange(northSouth_);
    });
    connect(eastWest_, &QComboBox::activated, this, [this] {
        ++editor_.ChangeCount;
        editor_.HemisphereChanged = true;
        CoordLongChange(eastWest_);
    });
    // The decimal pair is the source when the page changes. Typing on the traditional page writes
    // the decimal fields as it goes, so the same conversion serves in both directions.
    connect(coordPages_, &QTabWidget::currentChanged, this, [this] { CoordFromDec(); });
    connect(fromClipboard_, &QToolButton::clicked, this, &TOrtsverwaltungForm::GetCoordFromClipboardClick);
    connect(deleteCoord_, &QToolButton::clicked, this, &TOrtsverwaltungForm::DeleteCoordClick);
    connect(refreshMap_, &QToolButton::clicked, this, &TOrtsverwaltungForm::RefreshMapClick);
    connect(searchCoord_, &QToolButton::clicked, this, &TOrtsverwaltungForm::SearchCoordClick);
    // The arguments are keys of the MapLinks section in the settings file, not captions.
    connect(osmLink_, &QPushButton::clicked, this, [this] { OpenMapLink(QStringLiteral("Openstreetmap")); });
    connect(bingLink_, &QPushButton::clicked, this, [this] { OpenMapLink(QStringLiteral("Bing")); });
    connect(googleLink_, &QPushButton::clicked, this, [this] { OpenMapLink(QStringLiteral("Google")); });
    return page;
}

// ---- opening and closing ------------------------------------------------------------------------

int TOrtsverwaltungForm::Open(const QString& requestedPlace, int startTab)
{
    // The request is handed over in members because showEvent, which runs inside exec(), is where
    // it is read. done() clears the place again, so a later exec() without Open shows the list.
    RequestedPlace = requestedPlace;
    StartTab = startTab;
    return exec();
}

void TOrtsverwaltungForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetOwnerDrawTabs(this);
    // Asked at each show and kept for its duration. Without the runtime a notice takes the place
    // of the map and the coordinate search is disabled.
    mapRuntime_ = MapRuntimeAvailable();
    persons_->setHeaderLabels({TranslateKey(QStringLiteral("PlacePersonsHeader"))});
    // PlaceState tells what the form holds: -1 is no place, 0 a new one without a list row, 1 one
    // from the list. Setting -1 before the list is filled means that nothing left over from the
    // last use is taken for a change to store.
    editor_.PlaceState = -1;
    FillPlaceList();
    const bool list = RequestedPlace.isEmpty();
    // With the list the window is sizable and wide; without it, one place
    // in a window as wide as its tabs.
    const QMargins margins = layout()->contentsMargins();
    if (list) {
        setSizeGripEnabled(true);
        setMinimumWidth(nameGroup_->width() + 140);
        const int spacing = layout()->spacing();
        // A width kept from an earlier use with the list wins. Otherwise the window grows only if
        // the parts don't fit: with a list minimum of 200, spacing 6, a name group of 600 and
        // margins of 9 on each side the need is 824, so a window of 900 keeps its width.
        resize(savedClientWidth_ >= 1 ? savedClientWidth_
                                      : std::max(width(), listPanel_->minimumWidth() + spacing + nameGroup_->width()
                                                              + margins.left() + margins.right()),
               height());
    } else {
        setSizeGripEnabled(false);
        setMinimumWidth(0);
        resize(nameGroup_->width() + margins.left() + margins.right(), height());
    }
    listPanel_->setVisible(list);
    filter_->clear();
    // A requested place takes over from the one remembered in done(). Without a request the dialog
    // comes back to the place it was closed on.
    if (!RequestedPlace.isEmpty())
        LastPlace = RequestedPlace;
    // The name may have no entry, or one that isn't listed; the first row is then used, and an
    // empty list leaves last null. The null lookup is harmless, since null entries are not put
    // into nodes_.
    TOrteBackList* last = FindPlaceEntry(LastPlace);
    if (!nodes_.contains(last))
        last = places_->topLevelItemCount() > 0 ? EntryOf(places_->topLevelItem(0)) : nullptr;
    if (last && nodes_.contains(last)) {
        // A change of the current row runs ListCurrentChanged, which shows the place. If the row
        // was current already no signal comes, so the editor's entry is compared and the place
        // shown directly.
        places_->setCurrentItem(nodes_.value(last));  // shows the place
        if (editor_.Entry() != last)
            ShowPlace(PlaceEntryName(last));
    } else {
        ShowPlace(QString());
    }
    // Centring depends on the final size, so it follows the resizing above.
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    coordPages_->setCurrentIndex(0);
    // These are the results a caller reads after exec(). A person left from the last use would
    // also make done() treat OK as the choice of a person and not as an order to store.
    ChosenPerson = nullptr;
    ChosenPlace.clear();
    UpdateCount();
    // Out-of-range values are pulled to the nearest tab: -1 gives 0 and 9 gives 5.
    pages_->setCurrentIndex(std::clamp(StartTab, 0, 5));
    // With the list, typing goes to the filter at once. Without it the tab's own field gets the
    // focus; the handler is called directly because setCurrentIndex sends no signal when the tab
    // was already in front.
    if (list)
        filter_->setFocus();
    else
        PageControlMainChange();
}

// Puts the cursor into the first field of the note, sources and data tabs. The other tabs leave
// the focus where it is.
void TOrtsverwaltungForm::PageControlMainChange()
{
    QWidget* page = pages_->currentWidget();
    if (page == tsNote_)
        note_->setFocus();
    else if (page == tsSources_)
        sources_->setFocus();
    else if (page == tsData_)
        short_->setFocus();
}

// Asks whether the place may be left and returns true when it may: nothing is shown, nothing was
// changed, Yes was chosen and the store succeeded, or No was chosen. Cancel and a failed store
// give false, and the caller must then stay on the place.
bool TOrtsverwaltungForm::LeaveChangedPlace()
{
    if (editor_.PlaceState == -1 || !IsModified())
        return true;
    UiMessage m;
    m.key = QStringLiteral("PlaceStoreChanges");
    m.text = TranslateKey(m.key);
    m.flags = MB_YESNOCANCEL | MB_ICONQUESTION;
    const int answer = Ui().ShowMessage(m);
    if (answer == IDYES)
        return StorePlace();
    return answer == IDNO;
}

void TOrtsverwaltungForm::done(int result)
{
    // A plain OK stores without asking. When the store fails the method returns before
    // QDialog::done, so the dialog stays open with the faulty field focused by StorePlace.
    if (result == QDialog::Accepted && !ChosenPerson) {
        if (!StorePlace())
            return;
    } else if (result != QDialog::Accepted || ChosenPerson) {
        // Cancel, Esc, the window's close box and a chosen person leave the
        // place; what was typed is stored or dropped only by the user's word.
        if (!LeaveChangedPlace()) {
            // The dialog stays open, so the choice is withdrawn. Otherwise the next OK would still
            // be taken for a chosen person and would ask instead of storing.
            ChosenPerson = nullptr;
            ChosenPlace.clear();
            return;
        }
        if (result != QDialog::Accepted)
            editor_.Cancel();
    }
    // LastPlace is read from the current row below, so a place that was typed and has no row
    // selected is selected first.
    if (!places_->currentItem() && !name_->text().isEmpty())
        SelectEntry(FindPlaceEntry(name_->text()));
    // The width is saved only while the list shows, so the narrow window for a single place
    // doesn't replace it. This must come before QDialog::done, which hides the window and the
    // panel with it.
    if (listPanel_->isVisible())
        savedClientWidth_ = width();
    // Resets the request for the next opening: no single place, and the data tab in front.
    RequestedPlace.clear();
    LastPlace = PlaceEntryName(EntryOf(places_->currentItem()));
    StartTab = 1;
    QDialog::done(result);
}

void TOrtsverwaltungForm::keyPressEvent(QKeyEvent* event)
{
    // Escape takes the same way as Cancel, through reject and done(), so changed fields lead to
    // the question there.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- the place list -----------------------------------------------------------------------------

void TOrtsverwaltungForm::AddListNode(TOrteBackList* entry)
{
    // Null and already listed entries are ignored, so StorePlace can call this whether or not the
    // entry is new. The row is put at the end of the list; callers sort it in afterwards with
    // MoveToSortedPlace.
    if (!entry || nodes_.contains(entry))
        return;
    auto* item = new TLocaleSortItem(QStringList{PlaceEntryName(entry)});
    item->setData(0, kEntryRole, QVariant::fromValue(quintptr(entry)));
    places_->addTopLevelItem(item);
    nodes_.insert(entry, item);
}

void TOrtsverwaltungForm::FillPlaceList()
{
    // Clearing the tree would otherwise report a change of the current row, and ListCurrentChanged
    // would act on rows that are about to go.
    const QSignalBlocker block(places_);
    // New rows start visible, so the filter text has to go as well, or the field would promise a
    // selection that the list doesn't show.
    filter_->clear();
    places_->clear();
    nodes_.clear();
    QList<QTreeWidgetItem*> items;
    // Rows are built for at most 999999 entries. Index positions without an entry are skipped, so
    // the list can be shorter than the index.
    const int n = std::min(PlaceLookupList.Count(), 999999);
    for (int i = 0; i < n; ++i) {
        TOrteBackList* entry = PlaceEntryAt(i);
        if (!entry)
            continue;
        auto* item = new TLocaleSortItem(QStringList{PlaceLookupList.Get(i)});
        item->setData(0, kEntryRole, QVariant::fromValue(quintptr(entry)));
        // The rows are collected and added in one call below, which spares the view an update for
        // each of them.
        items << item;
        nodes_.insert(entry, item);
    }
    // The index is in the locale's order already.
    places_->addTopLevelItems(items);
    // Without a single place the form is ready for a first one: state 0 makes what is typed count
    // as a new place, and no record belongs to it yet.
    if (items.isEmpty()) {
        editor_.PlaceState = 0;
        editor_.CurrentPlaceRecord = nullptr;
    }
    UpdatePlaceButtons();
}

// Moves the selection without showing a place or storing one; callers that want the fields filled
// call ShowPlace as well. Null or an unlisted entry leaves no row current, which together with
// state 0 stands for a new place. The buttons are updated by hand because the blocked signal won't
// do it.
void TOrtsverwaltungForm::SelectEntry(TOrteBackList* entry)
{
    const QSignalBlocker block(places_);
    QTreeWidgetItem* item = nodes_.value(entry);
    places_->setCurrentItem(item);
    if (!item)
        places_->clearSelection();
    UpdatePlaceButtons();
}

// Keeps rows that contain the text anywhere, in upper or lower case: "berg" keeps "Bergen" and
// "Nürnberg" and hides "Ulm". Rows are hidden and not removed, so nodes_, the count and the
// current row stay as they were.
void TOrtsverwaltungForm::FilterEditChange()
{
    const QString filter = filter_->text();
    for (int i = 0; i < places_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = places_->topLevelItem(i);
        item->setHidden(!filter.isEmpty() && !item->text(0).contains(filter, Qt::CaseInsensitive));
    }
    ScrollToFocusedPlace();
}

// Goes to the top first, so the list has a defined position when no row is current or the filter
// hides it.
void TOrtsverwaltungForm::ScrollToFocusedPlace()
{
    places_->scrollToTop();
    if (QTreeWidgetItem* item = places_->currentItem(); item && !item->isHidden())
        places_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

// Deleting needs a current row, so the button disappears while a new place is being entered.
void TOrtsverwaltungForm::UpdatePlaceButtons()
{
    placeDel_->setVisible(places_->currentItem() != nullptr);
    placeUnusedDel_->setVisible(places_->topLevelItemCount() > 0);
}

// Counts hidden rows too, so the number doesn't follow the filter.
void TOrtsverwaltungForm::UpdateCount() { count_->setText(QLocale().toString(places_->topLevelItemCount())); }

int TOrtsverwaltungForm::PlaceCount() const { return places_->topLevelItemCount(); }

void TOrtsverwaltungForm::ListCurrentChanged(QTreeWidgetItem* now, QTreeWidgetItem* before)
{
    if (filling_)
        return;
    // The entry is read from the row before anything is stored, because StorePlace can delete rows
    // and the new current row may be among them.
    TOrteBackList* target = EntryOf(now);
    // A place is being left if a row was current and a listed place is shown, or if no row was
    // current and a new place is being entered. In other combinations, such as state -1 after a
    // deletion, there is nothing to store.
    const bool leaving = (before && editor_.PlaceState == 1) || (!before && editor_.PlaceState == 0);
    if (leaving && IsModified()) {
        // If the store fails, the old row becomes current again with signals blocked, so the user
        // stays on the place whose field StorePlace has focused. After a success target may point
        // to a removed entry, so it is only compared with removedByStore_ and not followed until
        // it is known to be listed.
        if (!StorePlace()) {
            const QSignalBlocker block(places_);
            places_->setCurrentItem(before);
            return;
        }
        // The store may have joined the chosen place into the one stored.
        if (removedByStore_.contains(target))
            target = editor_.Entry();
    }
    // StorePlace may have selected the place it stored, so the row the user asked for is made
    // current again before its place is shown.
    if (target && nodes_.contains(target)) {
        SelectEntry(target);
        ShowPlace(PlaceEntryName(target));
    }
    UpdatePlaceButtons();
}

// ---- showing a place ----------------------------------------------------------------------------

void TOrtsverwaltungForm::ShowPlace(const QString& name)
{
    // Keeps the coordinate and list handlers quiet until the fields, persons and media all belong
    // to the same place.
    filling_ = true;
    bool enteredNew = false;
    // An empty name asks for blank fields for a new place. enteredNew reports that the editor made
    // an entry for a name that had none; it needs a row of its own, sorted in because AddListNode
    // appends at the end.
    const TPlaceFields f = editor_.ShowPlace(name, &enteredNew);
    if (enteredNew) {
        AddListNode(editor_.Entry());
        MoveToSortedPlace(places_, nodes_.value(editor_.Entry()));
    }
    SelectEntry(editor_.Entry());
    WriteFields(f);
    // Set here as well as in the field's handler, because textChanged isn't sent when the old and
    // the new text are equal, as with two places without an identifier.
    govDetails_->setEnabled(!f.Gov.Text.isEmpty());
    {
        // With sorting on, each added row would be sorted in at once. It is switched off while the
        // list is filled and the result is sorted one time at the end.
        persons_->setSortingEnabled(false);
        persons_->clear();
        if (const TOrteBackList* entry = editor_.Entry()) {
            for (const QString& id : entry->Ids()) {
                // Ids that lead to no person, or a missing data set, are skipped, so the list may
                // hold fewer rows than the entry has ids.
                TPerson* p = AllData ? AllData->GetPerson(id) : nullptr;
                if (!p)
                    continue;
                QString text = GetPersonListName(p);
                // A person without a name still gets a visible row that can be clicked.
                if (text.trimmed().isEmpty())
                    text = QStringLiteral("...");
                const QString span = GetLifeSpanTextOpt(p, false, true);
                if (!span.isEmpty())
                    text += QStringLiteral(" [") + span + u']';
                auto* item = new TLocaleSortItem(QStringList{text});
                item->setData(0, kPlacePersonRole, QVariant::fromValue(quintptr(p)));
                QStringList hint{GetPersonDisplayName(p), GetLifeSpanTextOpt(p, true, true)};
                // Drops empty parts, so a person without life dates gets a one-line tool tip and
                // not one with a blank second line.
                hint.removeAll(QString());
                item->setToolTip(0, hint.join(u'\n'));
                persons_->addTopLevelItem(item);
            }
        }
        persons_->setSortingEnabled(true);
        persons_->sortByColumn(0, Qt::AscendingOrder);
    }
    // The panel asks the Owner callback for the record, so it can be filled only after
    // editor_.ShowPlace has changed the current one.
    media_->Fill();
    filling_ = false;
    // The order counts: UpdateTabIcons reads whether osmLink_ is enabled to choose the coordinates
    // tab's picture, and UpdateCoordControls is what sets that.
    UpdateCoordControls(CoordinatesPresent());
    UpdateTabIcons();
    if (name.isEmpty())
        name_->setFocus();
    RefreshMapClick();
    // A place that has just been shown has no typed name waiting to be confirmed.
    nameOk_->setEnabled(false);
}

void TOrtsverwaltungForm::WriteFields(const TPlaceFields& f)
{
    // The earlier value is put back at the end and not simply false, because ShowPlace calls this
    // while it is still filling and needs the handlers to stay quiet afterwards.
    const bool wasFilling = std::exchange(filling_, true);
    SetField(name_, f.Name);
    SetField(short_, f.ShortName);
    SetField(zip_, f.PostalCode);
    SetField(state_, f.Region);
    SetField(country_, f.Country);
    SetField(gov_, f.Gov);
    // Setting the text resets the cursor, the scroll position and the undo history, so an equal
    // text is left alone; that is the usual case when the fields are written back after a store.
    // The modified mark is set in either case, and after the text because setPlainText clears it.
    if (note_->toPlainText() != f.Note.Text)
        note_->setPlainText(f.Note.Text);
    note_->document()->setModified(f.Note.Modified);
    if (sources_->toPlainText() != f.Sources.Text)
        sources_->setPlainText(f.Sources.Text);
    sources_->document()->setModified(f.Sources.Modified);
    SetField(latDeg_, f.Latitude.Degrees);
    SetField(latMin_, f.Latitude.Minutes);
    SetField(latSec_, f.Latitude.Seconds);
    SetField(latDec_, f.Latitude.Decimal);
    northSouth_->setCurrentIndex(f.Latitude.Hemisphere);
    SetField(lonDeg_, f.Longitude.Degrees);
    SetField(lonMin_, f.Longitude.Minutes);
    SetField(lonSec_, f.Longitude.Seconds);
    SetField(lonDec_, f.Longitude.Decimal);
    eastWest_->setCurrentIndex(f.Longitude.Hemisphere);
    filling_ = wasFilling;
}

// The counterpart of WriteFields. A field added to one of them has to be added to the other, or it
// is lost when the fields are written back after a store.
TPlaceFields TOrtsverwaltungForm::ReadFields() const
{
    TPlaceFields f;
    f.Name = FieldOf(name_);
    f.ShortName = FieldOf(short_);
    f.PostalCode = FieldOf(zip_);
    f.Region = FieldOf(state_);
    f.Country = FieldOf(country_);
    f.Gov = FieldOf(gov_);
    f.Note = FieldOf(note_);
    f.Sources = FieldOf(sources_);
    f.Latitude.Degrees = FieldOf(latDeg_);
    f.Latitude.Minutes = FieldOf(latMin_);
    f.Latitude.Seconds = FieldOf(latSec_);
    f.Latitude.Decimal = FieldOf(latDec_);
    f.Latitude.Hemisphere = northSouth_->currentIndex();
    f.Longitude.Degrees = FieldOf(lonDeg_);
    f.Longitude.Minutes = FieldOf(lonMin_);
    f.Longitude.Seconds = FieldOf(lonSec_);
    f.Longitude.Decimal = FieldOf(lonDec_);
    f.Longitude.Hemisphere = eastWest_->currentIndex();
    return f;
}

void TOrtsverwaltungForm::UpdateTabIcons()
{
    const TPlaceFields f = ReadFields();
    SetTabIcon(pages_, tsPersons_, persons_->topLevelItemCount() > 0 ? QStringLiteral("user") : QStringLiteral("empty"));
    SetTabIcon(pages_, tsNote_, f.Note.Text.isEmpty() ? QStringLiteral("empty") : QStringLiteral("page_white_text"));
    SetTabIcon(pages_, tsSources_, f.Sources.Text.isEmpty() ? QStringLiteral("empty") : QStringLiteral("book"));
    // The link button stands in for "coordinates are present and internet maps are allowed", so
    // this is right only after UpdateCoordControls has run for the same fields.
    SetTabIcon(pages_, tsCoords_, osmLink_->isEnabled() ? QStringLiteral("globe_model") : QStringLiteral("empty"));
    SetTabIcon(pages_, tsData_, f.DataTabFilled() ? QStringLiteral("textfield") : QStringLiteral("empty"));
    SetTabIcon(pages_, tsMedia_, media_->List()->count() > 0 ? QStringLiteral("picture-zq") : QStringLiteral("empty"));
}

// Text fields are judged by the editor; the media panel keeps its own changes, so both have to be
// asked.
bool TOrtsverwaltungForm::IsModified() const
{
    return editor_.IsModified(ReadFields()) || media_->IsModified();
}

// ---- storing ------------------------------------------------------------------------------------

bool TOrtsverwaltungForm::StorePlace()
{
    // The panel's pending edits are handed over before the editor stores, so that they belong to
    // the same store.
    media_->StoreEdits();
    TPlaceFields f = ReadFields();
    removedByStore_.clear();
    // The editor is told whether persons are listed for this place. It works on f, which is
    // written back to the widgets below, so they take over the texts and marks it holds after the
    // store.
    const TStoreResult r = editor_.StorePlace(f, persons_->topLevelItemCount() > 0);
    if (r.Failed != TStoreResult::None) {
        if (r.Failed == TStoreResult::EmptyName) {
            name_->setFocus();
        } else {
            // Brings the faulty coordinate into view and focuses it in the notation the user has
            // open: a failed longitude goes to lonDec_ on the decimal page and to lonDeg_ on the
            // traditional one. Returning false tells the caller to stay on this place.
            pages_->setCurrentWidget(tsCoords_);
            const bool latitude = r.Failed == TStoreResult::Latitude;
            const bool decimalPage = coordPages_->currentIndex() == 1;
            (decimalPage ? (latitude ? latDec_ : lonDec_) : (latitude ? latDeg_ : lonDeg_))->setFocus();
        }
        return false;
    }
    if (r.Stored) {
        filling_ = true;
        WriteFields(f);
        filling_ = false;
        // Kept beyond this call for ListCurrentChanged, which has to know whether the row the user
        // clicked has been joined into the stored place.
        removedByStore_ = r.RemovedEntries;
        if (r.Renamed || r.EntryAdded) {
            {
                // Rows of removed entries are taken out of nodes_ and deleted together. take()
                // gives null for an entry without a row, which delete accepts. The pointer serves
                // only as a key and is not followed. Signals are blocked because deleting the
                // current row would start ListCurrentChanged in the middle of the store.
                const QSignalBlocker block(places_);
                for (const TOrteBackList* gone : r.RemovedEntries)
                    delete nodes_.take(const_cast<TOrteBackList*>(gone));
            }
            AddListNode(editor_.Entry());
            if (QTreeWidgetItem* item = nodes_.value(editor_.Entry())) {
                // The text has to be set before the row is moved, because its new position follows
                // from the text.
                item->setText(0, PlaceEntryName(editor_.Entry()));
                MoveToSortedPlace(places_, item);
            }
            SelectEntry(editor_.Entry());
            // A renamed or new row may no longer match the filter, so the filter is applied again.
            FilterEditChange();
        }
        // Under its new name the place may have other persons and media, for example after joining
        // an existing one, so the whole form is filled again.
        if (r.Renamed)
            ShowPlace(PlaceEntryName(editor_.Entry()));
        nameOk_->setEnabled(false);
        UpdateTabIcons();
    }
    UpdateCount();
    return true;
}

void TOrtsverwaltungForm::UebernahmeClick()
{
    // State -1 means that no place is shown, so there is nothing to store. Unlike OK, this leaves
    // the dialog open.
    if (editor_.PlaceState == -1 || !StorePlace())
        return;
    if (!places_->currentItem())
        SelectEntry(FindPlaceEntry(name_->text()));
}

void TOrtsverwaltungForm::OKImageClick()
{
    if (!StorePlace())
        return;
    if (!places_->currentItem())
        SelectEntry(FindPlaceEntry(name_->text()));
    // Confirming a name reads the place again by that name, where Apply leaves the fields as the
    // store left them.
    ShowPlace(name_->text());
}

void TOrtsverwaltungForm::PersonChosen(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Both results have to be set before accept(), because done() tests ChosenPerson to tell this
    // way of closing from a plain OK: changes to the place are then asked about and not stored
    // silently.
    ChosenPerson = reinterpret_cast<TPerson*>(item->data(0, kPlacePersonRole).value<quintptr>());
    ChosenPlace = name_->text();
    accept();
}

// ---- adding and removing places -----------------------------------------------------------------

void TOrtsverwaltungForm::PlaceAddClick()
{
    // An empty name means that a blank place is already shown, so the user is sent to its name
    // field and no second one is begun.
    if (name_->text().isEmpty()) {
        ShowMessageBox(TranslateKey(QStringLiteral("PlaceShouldntBeEmpty")), MB_OK | MB_ICONINFORMATION,
                       QStringLiteral("PlaceShouldntBeEmpty"));
        name_->setFocus();
        return;
    }
    // The place shown, listed or new, is stored before the empty one shows.
    if (editor_.PlaceState != -1 && IsModified() && !StorePlace())
        return;
    // The old row is given up first, so that no listed place seems to be selected while the new
    // one is typed.
    SelectEntry(nullptr);
    ShowPlace(QString());
    // State 0 without a current row is what ListCurrentChanged looks for when it decides that a
    // new place has to be stored before another one is shown.
    editor_.PlaceState = 0;
    UpdateCount();
}

void TOrtsverwaltungForm::PlaceDelClick()
{
    QTreeWidgetItem* item = places_->currentItem();
    if (!item)
        return;
    // No is the preset button, so pressing Enter by habit deletes nothing.
    if (ShowMessageBox(TranslateKeyText(QStringLiteral("RemovePlace"), name_->text()),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QStringLiteral("RemovePlace"))
        != IDYES)
        return;
    // A place that persons still use isn't deleted; the persons tab comes to the front to show who
    // they are.
    if (persons_->topLevelItemCount() > 0) {
        pages_->setCurrentWidget(tsPersons_);
        ShowMessageBox(TranslateKey(QStringLiteral("PlaceStillInUse")), MB_OK | MB_ICONWARNING,
                       QStringLiteral("PlaceStillInUse"));
        return;
    }
    // The neighbour is found while the row still exists: the one below, or the one above for the
    // last row. With five rows and row 4 current, row 5 is null and row 3 is taken; with a single
    // row both are null and next stays null.
    const int row = places_->indexOfTopLevelItem(item);
    QTreeWidgetItem* next = places_->topLevelItem(row + 1);
    if (!next)
        next = places_->topLevelItem(row - 1);
    TOrteBackList* entry = EntryOf(item);
    // Goes on only if the selected row is the place the editor holds, since DeletePlace takes no
    // entry and works on the editor's own.
    if (entry != editor_.Entry() || !editor_.DeletePlace())
        return;
    nodes_.remove(entry);
    {
        // Deleting the current row makes a neighbour current. Unblocked, that would run
        // ListCurrentChanged while the editor still stands on the deleted place.
        const QSignalBlocker block(places_);
        delete item;
    }
    // Marks that no place is shown, so nothing tries to store the deleted one before the neighbour
    // is filled in.
    editor_.PlaceState = -1;
    if (next) {
        SelectEntry(EntryOf(next));
        ShowPlace(PlaceEntryName(EntryOf(next)));
    }
    UpdateCount();
    if (places_->topLevelItemCount() == 0)
        accept();
}

void TOrtsverwaltungForm::PlaceUnusedDelClick()
{
    // What was typed for the place shown is stored before the list changes.
    if (editor_.PlaceState != -1 && IsModified() && !StorePlace())
        return;
    BusyScope busy;
    // The names are gathered before anything is deleted, so the user sees the list and can refuse
    // it; an empty result ends with a message.
    const QStringList names = TPlaceEditor::UnusedPlaces();
    if (names.isEmpty()) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoDelEntries")), MB_OK | MB_ICONINFORMATION,
                       QStringLiteral("NoDelEntries"));
        return;
    }
    if (!AskDeleteList(TranslateKey(QStringLiteral("RemoveUnusedPlacesTitle")), names, this))
        return;
    // The place shown may be among the unused ones, so the editor lets go of it before the entries
    // are deleted.
    editor_.Forget();
    const int deleted = TPlaceEditor::DeleteUnusedPlaces();
    // The rows hold pointers to entries, some of which are now gone. The list is rebuilt before
    // the message box opens, because the box runs an event loop in which the rows could be used.
    FillPlaceList();
    UpdateCount();
    ShowMessageBox(TranslateKeyCount(QStringLiteral("XDeletedEntries"), deleted), MB_OK | MB_ICONINFORMATION,
                   QStringLiteral("XDeletedEntries"));
    FillPlaceList();
    if (places_->topLevelItemCount() > 0) {
        TOrteBackList* first = EntryOf(places_->topLevelItem(0));
        SelectEntry(first);
        ShowPlace(PlaceEntryName(first));
        ScrollToFocusedPlace();
    } else {
        ShowPlace(QString());
    }
    UpdatePlaceButtons();
    UpdateCount();
}

// ---- coordinates --------------------------------------------------------------------------------

bool TOrtsverwaltungForm::CoordinatesPresent() const
{
    // Looks at the notation on the open page, and one filled field of either axis is enough. A
    // lone minute value therefore counts as present.
    if (coordPages_->currentIndex() == 1)
        return !latDec_->text().isEmpty() || !lonDec_->text().isEmpty();
    for (const QLineEdit* e : {latDeg_, latMin_, latSec_, lonDeg_, lonMin_, lonSec_})
        if (!e->text().isEmpty())
            return true;
    return false;
}

void TOrtsverwaltungForm::CoordLatiChange(QObject* sender)
{
    if (filling_)
        return;
    // Goes on only if the sender belongs to the page in front. On the traditional page a change of
    // latDec_ is a result of conversion and is ignored; taking it as input would send the values
    // back and forth between the notations.
    const bool decimalPage = coordPages_->currentIndex() == 1;
    const bool fromDecimal = sender == latDec_ || sender == lonDec_;
    if (decimalPage != fromDecimal)
        return;  // the other notation follows this one, not the reverse
    UpdateCoordControls(CoordinatesPresent());
    // Converts only after input by the user: a typed field carries a modified mark and a chosen
    // hemisphere sets HemisphereChanged, while text set by the program has neither.
    if (!latDeg_->isModified() && !latMin_->isModified() && !latSec_->isModified() && !editor_.HemisphereChanged
        && !(decimalPage && (latDec_->isModified() || lonDec_->isModified())))
        return;
    if (decimalPage) {
        CoordFromDec();
        return;
    }
    // Gathers the latitude axis for conversion. For instance 52 degrees, 30 minutes and 0 seconds
    // stand for 52 + 30/60 = 52.5 degrees. The decimal field is written with its signals blocked,
    // as it follows here and isn't input.
    TCoordinateFields axis;
    axis.Degrees.Text = latDeg_->text();
    axis.Minutes.Text = latMin_->text();
    axis.Seconds.Text = latSec_->text();
    axis.Hemisphere = northSouth_->currentIndex();
    const QSignalBlocker block(latDec_);
    latDec_->setText(DecimalFromDms(axis));
}

void TOrtsverwaltungForm::CoordLongChange(QObject* sender)
{
    if (filling_)
        return;
    (void)sender;
    // No check for the decimal page is needed as in CoordLatiChange, because the decimal longitude
    // field is connected there; what arrives here comes from the traditional fields or the
    // east/west box.
    UpdateCoordControls(CoordinatesPresent());
    if (!lonDeg_->isModified() && !lonMin_->isModified() && !lonSec_->isModified() && !editor_.HemisphereChanged)
        return;
    TCoordinateFields axis;
    axis.Degrees.Text = lonDeg_->text();
    axis.Minutes.Text = lonMin_->text();
    axis.Seconds.Text = lonSec_->text();
    axis.Hemisphere = eastWest_->currentIndex();
    const QSignalBlocker block(lonDec_);
    lonDec_->setText(DecimalFromDms(axis));
}

void TOrtsverwaltungForm::CoordFromDec()
{
    TPlaceFields f = ReadFields();
    // The wzk:: prefix picks the free function of the same name, which works on the field values;
    // without it the name would mean this method. It fills the traditional values of both axes
    // from the decimal ones.
    wzk::CoordFromDec(f.Latitude, f.Longitude);
    // The handlers must not take the results for typing and convert them back. The earlier state
    // is restored since the caller may itself be filling.
    const bool wasFilling = std::exchange(filling_, true);
    // Fields whose text is already right are not touched, so they keep their modified mark and
    // cursor.
    for (auto [edit, field] : {std::pair{latDeg_, &f.Latitude.Degrees}, std::pair{latMin_, &f.Latitude.Minutes},
                               std::pair{latSec_, &f.Latitude.Seconds}, std::pair{lonDeg_, &f.Longitude.Degrees},
                               std::pair{lonMin_, &f.Longitude.Minutes}, std::pair{lonSec_, &f.Longitude.Seconds}})
        if (edit->text() != field->Text)
            SetField(edit, *field);
    northSouth_->setCurrentIndex(f.Latitude.Hemisphere);
    eastWest_->setCurrentIndex(f.Longitude.Hemisphere);
    filling_ = wasFilling;
}

void TOrtsverwaltungForm::UpdateCoordControls(bool present)
{
    const bool internet = Options().InternetMap;
    // The web links and the refresh button need coordinates as well as the InternetMap option.
    // Searching needs no coordinates, since it is there to find them, but it does need the map
    // runtime.
    for (QWidget* w : std::initializer_list<QWidget*>{osmLink_, bingLink_, googleLink_, refreshMap_})
        w->setEnabled(present && internet);
    deleteCoord_->setEnabled(present);
    searchCoord_->setEnabled(internet && mapRuntime_);
    // With all three conditions met the map stays as it is; showing it is left to RefreshMapClick.
    // Otherwise it is hidden, and the notice appears only when the runtime alone is lacking, not
    // when coordinates are missing or internet maps are switched off.
    if (present && internet && mapRuntime_)
        return;
    map_->hide();
    ShowMapNotice(present && internet && !mapRuntime_);
}

void TOrtsverwaltungForm::ShowMapNotice(bool show)
{
    // Its page may be hidden: the text is set whether it shows yet or not.
    if (show)
        edgeInfo_->setPlainText(TranslateKey(QStringLiteral("MapRuntimeMissing")));
    edgeInfo_->setVisible(show);
}

void TOrtsverwaltungForm::RefreshMapClick()
{
    // Works from the decimal fields whichever page is open, and needs both of them. With one empty
    // there is no position, so the map and the notice are both hidden.
    if (latDec_->text().isEmpty() || lonDec_->text().isEmpty()) {
        map_->hide();
        edgeInfo_->hide();
        return;
    }
    const double lat = ReadCoordinateField(latDec_->text());
    const double lon = ReadCoordinateField(lonDec_->text());
    if (Options().InternetMap && mapRuntime_) {
        edgeInfo_->hide();
        map_->show();
        map_->ShowPlace(lat, lon);
        return;
    }
    map_->hide();
    ShowMapNotice(Options().InternetMap && !mapRuntime_);
}

void TOrtsverwaltungForm::DeleteCoordClick()
{
    for (QLineEdit* e : {latDeg_, latMin_, latSec_, lonDeg_, lonMin_, lonSec_, latDec_, lonDec_})
        e->clear();
    // One field of each notation is marked as edited, so that the deletion counts as a change in
    // both and is carried into the next store.
    latDeg_->setModified(true);
    latDec_->setModified(true);
    SetTabIcon(pages_, tsCoords_, QStringLiteral("empty"));
    // Passing false disables what needs a position and hides the map and the notice, so no
    // separate refresh is needed.
    UpdateCoordControls(false);
}

void TOrtsverwaltungForm::GetCoordFromClipboardClick()
{
    const QString text = QApplication::clipboard()->text();
    // The pasted values go into a copy of the fields. If the text can't be read as coordinates,
    // the message is shown and the widgets keep what they had.
    TPlaceFields f = ReadFields();
    if (!ApplyPastedCoordinates(text, f.Latitude, f.Longitude)) {
        ShowMessageBox(TranslateKeyText(QStringLiteral("IncorrectCoord"), text.trimmed()), MB_OK | MB_ICONWARNING,
                       QStringLiteral("IncorrectCoord"));
        return;
    }
    // Pasted fields count as typed: storing writes them.
    for (TCoordinateFields* axis : {&f.Latitude, &f.Longitude}) {
        axis->Decimal.Modified = true;
        axis->Degrees.Modified = true;
    }
    // WriteFields runs with the handlers silenced, so the buttons, the map and the tab pictures
    // have to be brought up to date by hand afterwards.
    WriteFields(f);
    UpdateCoordControls(true);
    RefreshMapClick();
    UpdateTabIcons();
}

void TOrtsverwaltungForm::SearchCoordClick()
{
    if (!ConfirmGeocoding())
        return;
    TSearchCoordForm& search = SearchCoordForm();
    search.setWindowTitle(TranslateKeyText(QStringLiteral("SearchCoordFor"), name_->text()));
    // The search starts from the short name in the record's ABBR value if there is one, otherwise
    // from a shortened form of the name in the field. ABBR is read from the record, so a short
    // name typed but not yet stored isn't used.
    const QString abbreviation = editor_.CurrentPlaceRecord ? editor_.CurrentPlaceRecord->GetValueByPath(u"ABBR") : QString();
    search.SetSearchText(abbreviation.isEmpty() ? ShortenPlaceName(name_->text(), false) : abbreviation);
    if (search.exec() != QDialog::Accepted)
        return;
    // Details and coordinates are taken separately, as chosen in the search dialog. setText clears
    // the modified flag, so each field is marked afterwards to count as typed when the place is
    // stored.
    if (search.TakeDetails()) {
        for (auto [edit, text] : {std::pair{zip_, search.PostalCode()}, std::pair{state_, search.Region()},
                                  std::pair{country_, search.Country()}}) {
            edit->setText(text);
            edit->setModified(true);
        }
    }
    if (search.TakeCoordinates()) {
        latDec_->setText(search.Latitude());
        latDec_->setModified(true);
        lonDec_->setText(search.Longitude());
        lonDec_->setModified(true);
    }
    SetTabIcon(pages_, tsCoords_, QStringLiteral("globe_model"));
    SetTabIcon(pages_, tsData_, ReadFields().DataTabFilled() ? QStringLiteral("textfield") : QStringLiteral("empty"));
    // The field handler ignores decimal changes while the traditional page is open, so the
    // conversion to degrees, minutes and seconds is started here, after both axes have been set.
    CoordFromDec();
    UpdateCoordControls(CoordinatesPresent() || !latDec_->text().isEmpty());
    RefreshMapClick();
}

// ---- web links ----------------------------------------------------------------------------------

void TOrtsverwaltungForm::OpenMapLink(const QString& key)
{
    // The address pattern comes from the settings file, so a map service is changed there and not
    // here. A missing or empty pattern makes the button do nothing. The values are positional:
    // latitude, longitude, name, GOV identifier, with the coordinates in decimal form.
    const QString pattern = ReadProgramIniString(QStringLiteral("Settings.ini"), QStringLiteral("MapLinks"), key);
    if (pattern.isEmpty())
        return;
    TLinkValues v{latDec_->text(), lonDec_->text(), name_->text(), gov_->text()};
    OpenAddress(FillMapLink(pattern, v));
}

// Works like OpenMapLink, but the section of the settings file depends on the language of the user
// interface, so each language can have its own pattern.
void TOrtsverwaltungForm::OpenGovLink(const QString& key)
{
    const QString pattern = ReadProgramIniString(QStringLiteral("Settings.ini"), GovSection(UiLangID()), key);
    if (pattern.isEmpty())
        return;
    TLinkValues v{latDec_->text(), lonDec_->text(), name_->text(), gov_->text()};
    OpenAddress(FillGovLink(pattern, v));
}

// ---- media --------------------------------------------------------------------------------------

void TOrtsverwaltungForm::MediaChanged(TMediaChange change)
{
    // Added and moved media make the place count as changed, so that
    // storing keeps a record that holds them; a title is its own mark.
    if (change == TMediaChange::Titled)
        editor_.MediaTitleModified = true;
    else if (change != TMediaChange::Removed)
        ++editor_.ChangeCount;
    SetTabIcon(pages_, tsMedia_, media_->List()->count() == 0 ? QStringLiteral("empty") : QStringLiteral("picture-zq"));
}

void TOrtsverwaltungForm::PicAddClick() { media_->AddClick(); }
void TOrtsverwaltungForm::PicDelClick() { media_->DelClick(); }
void TOrtsverwaltungForm::PicMove(int step) { media_->Move(step); }
void TOrtsverwaltungForm::PicOpenPicClick() { media_->OpenClick(); }
void TOrtsverwaltungForm::PicOpenPathClick() { media_->OpenPathClick(); }
void TOrtsverwaltungForm::AddDroppedFiles(const QStringList& paths) { media_->AddFiles(paths); }

// ---- the deletion list --------------------------------------------------------------------------

QDialog* MakeDelListForm(const QString& caption, const QStringList& names, QWidget* parent)
{
    // Only builds the dialog; AskDeleteList runs it. Keeping the two apart lets the dialog be
    // examined without being executed.
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("DelListForm"));
    dialog->setWindowTitle(caption);
    auto* question = Label("HeaderLabel", "Sollen folgende Einträge gelöscht werden?");
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("_List"));
    list->setSortingEnabled(true);
    list->addItems(names);
    // The singular has a text of its own: one name uses "1Entry", five names use "XEntries" with
    // the number 5 filled in.
    auto* count = new QLabel(names.size() == 1 ? TranslateKey(QStringLiteral("1Entry"))
                                               : TranslateKeyCount(QStringLiteral("XEntries"), names.size()));
    count->setObjectName(QStringLiteral("_Entries"));
    auto* yes = PlaceButton("ButtonYes", "Ja");
    auto* no = PlaceButton("ButtonNo", "Nein");
    // No is preset, so Enter keeps the entries.
    no->setDefault(true);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(count);
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    auto* l = new QVBoxLayout(dialog);
    l->addWidget(question);
    l->addWidget(list, 1);
    l->addLayout(buttons);
    ApplyFormFont(dialog);
    TranslateForm(dialog);
    return dialog;
}

bool AskDeleteList(const QString& caption, const QStringList& names, QWidget* parent)
{
    // The pointer deletes the dialog when the question is answered. Its destructor also takes it
    // off the parent, so the parent won't delete it a second time. Escape and the close box count
    // as No.
    std::unique_ptr<QDialog> dialog(MakeDelListForm(caption, names, parent));
    return dialog->exec() == QDialog::Accepted;
}

}  // namespace wzk
