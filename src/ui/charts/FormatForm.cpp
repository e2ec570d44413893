/*
 * The output format dialog links three quantities: the frame width a chart is drawn with, the
 * number of pages it covers, and its total size with margins. An edit to one field recomputes the
 * others through the Change methods, and guard flags, signal blockers and focus checks stop those
 * updates from echoing back. Each showing reloads the fields from the public members, so the
 * caller fills Sizes, FrameWidthOfChart and the printer data first. OK writes the choices to the
 * Chosen and Fixed members and to the options; cancelling leaves them as they were.
 */
#include "ui/charts/FormatForm.h"

#include "charts/ChartOptions.h"
#include "charts/FanGeometry.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace wzk {

namespace {

// Halves go up, so 2.5 becomes 3 and -2.5 becomes -2.
int Nearest(double x)
{
    return int(std::floor(x + 0.5));
}

// Width, height and unit of each sheet, with 0 for inches and 2 for millimetres as in
// ConvertLength. Width is below height in every row; FormatwahlChange turns the sheet to suit the
// chart.
constexpr TPaperFormat kFormats[kPaperFormatCount] = {
    {210, 297, 2},  {297, 420, 2},  {420, 594, 2}, {594, 841, 2}, {841, 1189, 2}, {1189, 1682, 2},
    {8.5, 11, 0},   {11, 17, 0},    {17, 22, 0},   {18, 24, 0},   {24, 36, 0},    {36, 48, 0},
    {15, 20, 0},    {20, 30, 0},    {30, 40, 0},   {40, 60, 0}};

// Same order as kFormats, because the combo box index is used directly as the table index. The
// extra last entry, at index kPaperFormatCount, stands for a size that matches no row.
const char* const kFormatNames[kPaperFormatCount + 1] = {
    "A4 (210 mm x 297 mm)",        "A3 (297 mm x 420 mm)",          "A2 (420 mm x 594 mm)",
    "A1 (594 mm x 841 mm)",        "A0 (841 mm x 1189 mm)",         "A00 (1189 mm x 1682 mm)",
    "Letter (8,5\" x 11\")",       "Tabloid (11\" x 17\")",         "Broadsheet (17\" x 22\")",
    "18\" Paper (18\" x 24\")",    "24\" Paper (24\" x 36\")",      "36\" Paper (36\" x 48\")",
    "Crown (20\" x 15\")",         "Double Crown (20\" x 30\")",    "Quad Crown (40\" x 30\")",
    "Double Quad Crown (60\" x 40\")", "Benutzerdefiniert"};

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

double ConvertLength(double value, int fromUnit, int toUnit)
{
    if (fromUnit == toUnit)
        return value;
    double mm = value;
    if (fromUnit == 0)
        mm = value * 25.4;
    else if (fromUnit == 1)
        mm = value * 10;
    double x = mm;
    if (toUnit == 0)
        x = mm / 25.4;
    else if (toUnit == 1)
        x = mm / 10;
    return std::trunc(x * 10 + 0.5) / 10;
}

const TPaperFormat* PaperFormats()
{
    return kFormats;
}

// Builds the widgets first and connects them last, so that setting ranges and start values runs
// none of the handlers. The fields get their real contents in FormShow.
TFormatForm::TFormatForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormatForm"));
    setWindowTitle(QStringLiteral("Ausgabe formatieren"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(NamedLabel(this, "PrinterLabel", QStringLiteral("Drucker:")), 0, 0);
    m_printerName = NamedLabel(this, "PrinterName", QString());
    top->addWidget(m_printerName, 0, 1);
    top->addWidget(NamedLabel(this, "PaperLabel", QStringLiteral("Papier:")), 1, 0);
    m_paperSize = NamedLabel(this, "PaperSize", QString());
    top->addWidget(m_paperSize, 1, 1);
    m_widthLabel = NamedLabel(this, "_RahmenbreiteLabel", QString());
    top->addWidget(m_widthLabel, 2, 0);
    m_frameWidth = new QSpinBox(this);
    m_frameWidth->setObjectName(QStringLiteral("Rahmenbreite"));
    m_frameWidth->setRange(1, 10000);
    top->addWidget(m_frameWidth, 2, 1);
    top->addWidget(NamedLabel(this, "MindestRandLabel", QStringLiteral("Mindestrand (mm):")), 3, 0);
    m_margin = new QSpinBox(this);
    m_margin->setObjectName(QStringLiteral("MindestRandAbstand"));
    m_margin->setRange(0, 1000);
    top->addWidget(m_margin, 3, 1);
    layout->addLayout(top);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("TntPageControl1"));
    auto* pagesTab = new QWidget;
    pagesTab->setObjectName(QStringLiteral("TntTabSheetSeiten"));
    auto* pg = new QGridLayout(pagesTab);
    pg->addWidget(NamedLabel(pagesTab, "SeitenbreiteLabel", QStringLiteral("Seiten nebeneinander:")), 0, 0);
    m_pagesAcross = new QSpinBox(pagesTab);
    m_pagesAcross->setObjectName(QStringLiteral("Seitenbreite"));
    m_pagesAcross->setRange(1, 1000);
    pg->addWidget(m_pagesAcross, 0, 1);
    pg->addWidget(NamedLabel(pagesTab, "SeitenhoeheLabel", QStringLiteral("Seiten untereinander:")), 1, 0);
    m_pagesDown = new QSpinBox(pagesTab);
    m_pagesDown->setObjectName(QStringLiteral("Seitenhoehe"));
    m_pagesDown->setRange(1, 1000);
    pg->addWidget(m_pagesDown, 1, 1);
    m_portrait = new QRadioButton(QStringLiteral("Hochformat"), pagesTab);
    m_portrait->setObjectName(QStringLiteral("Hochformat"));
    m_landscape = new QRadioButton(QStringLiteral("Querformat"), pagesTab);
    m_landscape->setObjectName(QStringLiteral("Querformat"));
    pg->addWidget(m_portrait, 2, 0);
    pg->addWidget(m_landscape, 3, 0);
    m_orientation = NamedLabel(pagesTab, "Orientierung", QString());
    pg->addWidget(m_orientation, 2, 1, 2, 1);
    m_pages->addTab(pagesTab, QStringLiteral("Seiten"));
    auto* sizeTab = new QWidget;
    sizeTab->setObjectName(QStringLiteral("TntTabSheetGroesse"));
    auto* sg = new QGridLayout(sizeTab);
    sg->addWidget(NamedLabel(sizeTab, "FormatwahlLabel", QStringLiteral("Format:")), 0, 0);
    m_format = new QComboBox(sizeTab);
    m_format->setObjectName(QStringLiteral("Formatwahl"));
    for (const char* name : kFormatNames)
        m_format->addItem(QString::fromUtf8(name));
    sg->addWidget(m_format, 0, 1);
    sg->addWidget(NamedLabel(sizeTab, "GesamtbreiteLabel", QStringLiteral("Gesamtbreite:")), 1, 0);
    m_totalWidth = new QDoubleSpinBox(sizeTab);
    m_totalWidth->setObjectName(QStringLiteral("Gesamtbreite"));
    m_totalWidth->setRange(0, 1e7);
    m_totalWidth->setDecimals(1);
    sg->addWidget(m_totalWidth, 1, 1);
    sg->addWidget(NamedLabel(sizeTab, "GesamthoeheLabel", QStringLiteral("Gesamthöhe:")), 2, 0);
    m_totalHeight = new QDoubleSpinBox(sizeTab);
    m_totalHeight->setObjectName(QStringLiteral("Gesamthoehe"));
    m_totalHeight->setRange(0, 1e7);
    m_totalHeight->setDecimals(1);
    sg->addWidget(m_totalHeight, 2, 1);
    sg->addWidget(NamedLabel(sizeTab, "MasseinheitLabel", QStringLiteral("Maßeinheit:")), 3, 0);
    m_unit = new QComboBox(sizeTab);
    m_unit->setObjectName(QStringLiteral("Masseinheit"));
    m_unit->addItems({QStringLiteral("Zoll"), QStringLiteral("Zentimeter"), QStringLiteral("Millimeter")});
    // No unit is chosen yet; FormShow takes the -1 as the sign to start with millimetres and
    // otherwise keeps the unit already selected.
    m_unit->setCurrentIndex(-1);
    sg->addWidget(m_unit, 3, 1);
    m_pages->addTab(sizeTab, QStringLiteral("Größe"));
    layout->addWidget(m_pages);

    // what a chart can be saved as on this system
    auto* formats = NamedLabel(this, "OutputFormatsNote",
                               QStringLiteral("Speichern als PDF, SVG, PNG oder JPEG. EMF und WMF können auf diesem "
                                              "System nicht geschrieben werden."));
    formats->setWordWrap(true);
    layout->addWidget(formats);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    // FormShow finds the button by this object name to give it the focus, so the two must stay
    // equal.
    ok->setObjectName(QStringLiteral("OK"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Abbruch"));
    QPushButton* optimise = buttons->addButton(QStringLiteral("Optimierung"), QDialogButtonBox::ActionRole);
    optimise->setObjectName(QStringLiteral("Optimierung"));
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &TFormatForm::OKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(optimise, &QPushButton::clicked, this, &TFormatForm::OptimierungClick);
    // clicked comes only from the user, not from setChecked, so code that turns the page itself
    // has to call ShowOrientation and update the page counts on its own.
    connect(m_portrait, &QRadioButton::clicked, this, [this] {
        ShowOrientation();
        RahmenbreiteChange();
    });
    connect(m_landscape, &QRadioButton::clicked, this, [this] {
        ShowOrientation();
        RahmenbreiteChange();
    });
    connect(m_frameWidth, &QSpinBox::valueChanged, this, [this] {
        if (!m_guardWidth)
            RahmenbreiteChange();
    });
    connect(m_pagesAcross, &QSpinBox::valueChanged, this, [this] {
        if (!m_guardAcross)
            SeitenbreiteChange();
    });
    connect(m_pagesDown, &QSpinBox::valueChanged, this, [this] {
        if (!m_guardDown)
            SeitenhoeheChange();
    });
    // activated is not sent by setCurrentIndex, so SetTotalSize and FormShow can move the
    // selection without resizing anything. The flag lets FormatwahlChange refit the frame width
    // even when the combo box does not hold the focus.
    connect(m_format, &QComboBox::activated, this, [this] {
        m_userTyping = true;
        FormatwahlChange();
        m_userTyping = false;
    });
    connect(m_unit, &QComboBox::currentIndexChanged, this, &TFormatForm::MasseinheitChange);
    connect(m_totalWidth, &QDoubleSpinBox::valueChanged, this, &TFormatForm::GesamtbreiteChange);
    connect(m_totalHeight, &QDoubleSpinBox::valueChanged, this, &TFormatForm::GesamthoeheChange);
    // Only a margin edited by the user counts. On the size tab the total size stays and the frame
    // width is refitted; on the pages tab the frame width stays and the page counts change.
    connect(m_margin, &QSpinBox::valueChanged, this, [this] {
        if (!m_margin->hasFocus())
            return;
        if (m_pages->currentIndex() == 1)
            FitFrameWidthToSize();
        else
            RahmenbreiteChange();
    });
    ApplyFormFont(this);
    ApplyFormTexts(this);
    m_pages->setCurrentIndex(0);
}

void TFormatForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// True when the chosen orientation is the printer's own. Otherwise the callers swap page width and
// height, since the device sizes are given for the printer's orientation.
bool TFormatForm::AsPrinted() const
{
    return m_portrait->isChecked() == PrinterPortrait;
}

// The frame width in the field relative to the one the chart was drawn with: 200 against 100 gives
// 2. Without a known drawn width the chart counts as unscaled.
float TFormatForm::Scale() const
{
    return ChartFrameWidth > 0 ? float(m_frameWidth->value() / ChartFrameWidth) : 1.0f;
}

// The page the counts are made for (the printer's, or the sheet the dialog
// names), as the page arithmetic counts them.
bool TFormatForm::PageKnown() const
{
    return Sizes.Device.PageWidth > 0 && Sizes.Device.PageHeight > 0;
}

// Without a known page, 1200 x 1800 pixels are assumed. Together with the overlap of 60 pixels for
// 10 mm this is a sheet of 200 x 300 mm.
int TFormatForm::PageWidthPx() const
{
    return PageKnown() ? Sizes.Device.PageWidth : 1200;
}

int TFormatForm::PageHeightPx() const
{
    return PageKnown() ? Sizes.Device.PageHeight : 1800;
}

// Ten millimetres in pixels, the strip neighbouring pages share: at 300 dpi 118.1, so 118. The
// page methods also use it as their pixel to millimetre scale, so a different overlap length would
// falsify the total sizes they show.
int TFormatForm::Overlap() const
{
    return Sizes.Device.HasPrinter || PageKnown() ? Nearest(Sizes.Device.DpiX * 10 / 25.4) : 60;
}

// The guard must be the one that the box's own valueChanged handler tests. setValue runs that
// handler before it returns, so the flag only needs to be up during the call.
void TFormatForm::SetGuarded(QSpinBox* box, int value, bool& guard)
{
    guard = true;
    box->setValue(value);
    guard = false;
}

void TFormatForm::ShowOrientation()
{
    const QStyle::StandardPixmap icon = m_portrait->isChecked() ? QStyle::SP_FileIcon : QStyle::SP_DesktopIcon;
    m_orientation->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
}

void TFormatForm::FormShow()
{
    SetOwnerDrawTabs(this);
    m_guardAcross = m_guardDown = m_guardWidth = false;
    SetOwnerDrawTabs(this);
    m_printerName->setText(PrinterNameText);
    m_paperSize->setText(PaperNameText);
    (PrinterPortrait ? m_portrait : m_landscape)->setChecked(true);
    ShowOrientation();
    SetGuarded(m_frameWidth, FrameWidthOfChart, m_guardWidth);
    // The base of every later ratio. It stays fixed while the fields change, because the content
    // sizes in Sizes are measured against this width.
    ChartFrameWidth = FrameWidthOfChart;
    m_widthLabel->setText(TranslateKey(FanChart ? QStringLiteral("CenterCircleDiameter")
                                                : QStringLiteral("PersonsFrameWidth")));
    SetGuarded(m_pagesAcross, Sizes.PagesAcross(), m_guardAcross);
    SetGuarded(m_pagesDown, Sizes.PagesDown(), m_guardDown);
    if (m_unit->currentIndex() < 0) {
        const QSignalBlocker block(m_unit);
        m_unit->setCurrentIndex(2);
    }
    // Remembers the unit the two total fields are filled in, which MasseinheitChange needs to
    // convert from.
    m_unitTag = m_unit->currentIndex();
    {
        // Blocked so that filling the fields cannot count as typing, which would select the custom
        // format and refit the frame width.
        const QSignalBlocker bw(m_totalWidth), bh(m_totalHeight);
        m_totalWidth->setValue(ConvertLength(Sizes.ChartWidthMm(), 2, m_unitTag));
        m_totalHeight->setValue(ConvertLength(Sizes.ChartHeightMm(), 2, m_unitTag));
    }
    m_format->setCurrentIndex(FindPaperFormat(int(m_totalWidth->value()), int(m_totalHeight->value())));
    {
        const QSignalBlocker block(m_margin);
        m_margin->setValue(Options().MindestRandAbstand);
    }
    // Sized before it is moved, since centring uses the final width and height.
    adjustSize();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    findChild<QPushButton*>(QStringLiteral("OK"))->setFocus();
}

// Compares whole units with the decimals cut off, in both orientations, so 297 x 210 mm also finds
// A4. The first matching row wins; without a match the result is the index of the custom entry.
int TFormatForm::FindPaperFormat(int width, int height) const
{
    const int unit = std::max(0, m_unit->currentIndex());
    for (int i = 0; i < kPaperFormatCount; ++i) {
        const int w = int(ConvertLength(kFormats[i].width, kFormats[i].unit, unit));
        const int h = int(ConvertLength(kFormats[i].height, kFormats[i].unit, unit));
        if ((w == width && h == height) || (w == height && h == width))
            return i;
    }
    return kPaperFormatCount;
}

// Page counts from the frame width and margin. They are set guarded, otherwise the page boxes
// would compute a new frame width in turn and overwrite what the user just entered.
void TFormatForm::RahmenbreiteChange()
{
    if (m_guardWidth || ChartFrameWidth == 0)
        return;
    SetGuarded(m_pagesAcross, Sizes.PagesAcrossFor(AsPrinted(), m_margin->value(), Scale()), m_guardAcross);
    SetGuarded(m_pagesDown, Sizes.PagesDownFor(AsPrinted(), m_margin->value(), Scale()), m_guardDown);
}

// Pages across decide the frame width. Joined pages lose one overlap per seam: three pages of 1200
// pixels with 60 overlap give 3600 - 120 = 3480 pixels, shown as 3480 * 10 / 60 = 580 mm. The
// width left after both margins, divided by the content width, scales the drawn frame width.
void TFormatForm::SeitenbreiteChange()
{
    const int n = m_pagesAcross->value();
    const int ov = Overlap();
    const double W = double(AsPrinted() ? PageWidthPx() : PageHeightPx()) * n - double(ov) * (n - 1);
    SetTotalSize(Nearest(W * 10 / ov), -1);
    if (Sizes.ContentWidth > 0) {
        const float q = float((W - 2 * Sizes.MmToPixelsX(m_margin->value())) / Sizes.ContentWidth);
        // Cut down rather than rounded, so the chart does not outgrow the pages. Deliberately
        // unguarded: a changed value runs RahmenbreiteChange, which renews both page counts.
        m_frameWidth->setValue(std::max(1, int(ChartFrameWidth * q)));
    }
    // Read only now, because the new frame width may just have changed the number of pages down.
    const int m = m_pagesDown->value();
    const double H = double(AsPrinted() ? PageHeightPx() : PageWidthPx()) * m - double(ov) * (m - 1);
    SetTotalSize(-1, Nearest(H * 10 / ov));
}

// The same calculation led by the height: the pages down set the frame width, and the pages across
// are read afterwards for the total width.
void TFormatForm::SeitenhoeheChange()
{
    const int m = m_pagesDown->value();
    const int ov = Overlap();
    const double H = double(AsPrinted() ? PageHeightPx() : PageWidthPx()) * m - double(ov) * (m - 1);
    SetTotalSize(-1, Nearest(H * 10 / ov));
    if (Sizes.ContentHeight > 0) {
        const float q = float((H - 2 * Sizes.MmToPixelsY(m_margin->value())) / Sizes.ContentHeight);
        m_frameWidth->setValue(std::max(1, int(ChartFrameWidth * q)));
    }
    const int n = m_pagesAcross->value();
    const double W = double(AsPrinted() ? PageWidthPx() : PageHeightPx()) * n - double(ov) * (n - 1);
    SetTotalSize(Nearest(W * 10 / ov), -1);
}

// Takes millimetres and shows them in the selected unit; a negative value leaves that dimension
// alone. The format switches to the custom entry only when a shown number really changes, so a
// recalculation with the same result keeps the chosen paper.
void TFormatForm::SetTotalSize(int widthMm, int heightMm)
{
    const int unit = std::max(0, m_unit->currentIndex());
    auto set = [&](QDoubleSpinBox* edit, int mm) {
        if (mm < 0)
            return;
        const double v = ConvertLength(mm, 2, unit);
        if (std::abs(edit->value() - v) > 1e-9) {
            const QSignalBlocker block(edit);
            edit->setValue(v);
            m_format->setCurrentIndex(kPaperFormatCount);
        }
    };
    set(m_totalWidth, widthMm);
    set(m_totalHeight, heightMm);
}

// Finds the frame width at which the chart fills the total size less the margins. The tighter
// direction decides: content of 2000 x 1000 pixels in an area of 1000 x 800 gives ratios 2 and
// 1.25, so a drawn frame width of 100 becomes 50. When the margins leave no area, or the content
// size is unknown, the field stays as it is. A changed value also updates the page counts through
// RahmenbreiteChange.
void TFormatForm::FitFrameWidthToSize()
{
    const int unit = std::max(0, m_unit->currentIndex());
    const int wmm = int(ConvertLength(m_totalWidth->value(), unit, 2));
    const int hmm = int(ConvertLength(m_totalHeight->value(), unit, 2));
    const int w = Sizes.MmToPixelsX(wmm) - 2 * Sizes.MmToPixelsX(m_margin->value());
    const int h = Sizes.MmToPixelsY(hmm) - 2 * Sizes.MmToPixelsY(m_margin->value());
    if (w <= 0 || h <= 0)
        return;
    // A fan has its own calculation, as its field holds the diameter of the centre circle and not
    // a frame width; it does not need the content size.
    if (FanChart) {
        // the fan's centre circle that fills the area
        m_frameWidth->setValue(std::max(1, FanCircleDiameterFor(ChartOptions().Fan, w, h, Sizes.Device.DpiY)));
        return;
    }
    if (Sizes.ContentWidth <= 0 || Sizes.ContentHeight <= 0)
        return;
    const float rw = float(Sizes.ContentWidth) / w;
    const float rh = float(Sizes.ContentHeight) / h;
    m_frameWidth->setValue(std::max(1, Nearest(ChartFrameWidth / std::max(rw, rh))));
}

// Turns the sheet to the chart's shape: for A4 a tall or square chart gets 210 x 297 in portrait,
// a wide one 297 x 210 in landscape. The custom entry has no size of its own and changes nothing.
void TFormatForm::FormatwahlChange()
{
    const int i = m_format->currentIndex();
    if (i < 0 || i >= kPaperFormatCount)
        return;
    double w = kFormats[i].width, h = kFormats[i].height;
    const int from = kFormats[i].unit;
    bool portrait;
    if (Sizes.ChartHeight >= Sizes.ChartWidth) {
        portrait = w < h;
        if (w > h)
            std::swap(w, h);
    } else {
        portrait = w >= h;
        if (w < h)
            std::swap(w, h);
    }
    // Both calls are needed: Qt does not let the checked button of an exclusive group be unchecked
    // directly, so for landscape only the second call makes the switch.
    m_portrait->setChecked(portrait);
    m_landscape->setChecked(!portrait);
    ShowOrientation();
    const int unit = std::max(0, m_unit->currentIndex());
    {
        const QSignalBlocker bw(m_totalWidth), bh(m_totalHeight);
        m_totalWidth->setValue(ConvertLength(w, from, unit));
        m_totalHeight->setValue(ConvertLength(h, from, unit));
    }
    if (m_format->hasFocus() || m_userTyping)
        FitFrameWidthToSize();
}

// Converts the numbers from the unit they were entered in, kept in m_unitTag, which may only be
// moved on after both conversions. The signals are blocked because the size itself stays the same
// and needs no refit.
void TFormatForm::MasseinheitChange()
{
    const int unit = m_unit->currentIndex();
    if (unit < 0)
        return;
    const QSignalBlocker bw(m_totalWidth), bh(m_totalHeight);
    m_totalWidth->setValue(ConvertLength(m_totalWidth->value(), m_unitTag, unit));
    m_totalHeight->setValue(ConvertLength(m_totalHeight->value(), m_unitTag, unit));
    m_unitTag = unit;
}

// Without the focus the change came from code, not from typing, and must neither drop the chosen
// format nor refit the frame width.
void TFormatForm::GesamtbreiteChange()
{
    if (!m_totalWidth->hasFocus())
        return;
    m_format->setCurrentIndex(kPaperFormatCount);
    FitFrameWidthToSize();
}

void TFormatForm::GesamthoeheChange()
{
    if (!m_totalHeight->hasFocus())
        return;
    m_format->setCurrentIndex(kPaperFormatCount);
    FitFrameWidthToSize();
}

// On the size tab this just fits the frame width. On the pages tab it compares both orientations
// at the present frame width and turns the page when that takes no more sheets: 2 x 3 pages
// against 4 x 1 turned means 6 against 4, so it turns.
void TFormatForm::OptimierungClick()
{
    if (m_pages->currentIndex() == 1) {
        FitFrameWidthToSize();
        return;
    }
    if (ChartFrameWidth <= 0)
        return;
    auto refit = [this] {
        const int across = m_pagesAcross->value(), down = m_pagesDown->value();
        // setValue with an unchanged number sends no signal, so the count goes up by one and back
        // to make SeitenbreiteChange run. The pages down may have moved meanwhile; they are put
        // back guarded, and their handler is then called directly.
        m_pagesAcross->setValue(across + 1);
        m_pagesAcross->setValue(across);
        SetGuarded(m_pagesDown, down, m_guardDown);
        SeitenhoeheChange();
    };
    const int W0 = m_pagesAcross->value(), H0 = m_pagesDown->value(), F0 = m_frameWidth->value();
    refit();
    const int F1 = m_frameWidth->value();
    // The trial fit changed the field; the comparison below has to use the frame width the user
    // started with.
    SetGuarded(m_frameWidth, F0, m_guardWidth);
    const float scale = float(F0 / ChartFrameWidth);
    const int W1 = Sizes.PagesAcrossFor(!AsPrinted(), m_margin->value(), scale);
    const int H1 = Sizes.PagesDownFor(!AsPrinted(), m_margin->value(), scale);
    if (W0 * H0 >= W1 * H1) {
        const bool portrait = m_portrait->isChecked();
        m_portrait->setChecked(!portrait);
        m_landscape->setChecked(portrait);
        SetGuarded(m_pagesAcross, W1, m_guardAcross);
        SetGuarded(m_pagesDown, H1, m_guardDown);
        refit();
        // With equally many sheets the larger frame width decides, so the page is turned back when
        // the turned one gives less than F1.
        if (W0 * H0 == W1 * H1 && m_frameWidth->value() < F1) {
            m_portrait->setChecked(portrait);
            m_landscape->setChecked(!portrait);
            SetGuarded(m_pagesAcross, W0, m_guardAcross);
            SetGuarded(m_pagesDown, H0, m_guardDown);
        }
        ShowOrientation();
    }
    refit();
}

// Stores the results before accept closes the dialog. The margin goes to the options only here, so
// cancelling discards an edited one.
void TFormatForm::OKClick()
{
    ChosenPortrait = m_portrait->isChecked();
    ChosenFrameWidth = m_frameWidth->value();
    Options().MindestRandAbstand = m_margin->value();
    if (m_pages->currentIndex() == 1) {
        const int unit = std::max(0, m_unit->currentIndex());
        FixedChartWidth = Sizes.MmToPixelsX(int(ConvertLength(m_totalWidth->value(), unit, 2)));
        FixedChartHeight = Sizes.MmToPixelsY(int(ConvertLength(m_totalHeight->value(), unit, 2)));
    } else {
        // Zero for both tells the caller that no fixed size was chosen, as the pages tab was the
        // active one.
        FixedChartWidth = FixedChartHeight = 0;
    }
    accept();
}

TFormatForm& FormatForm()
{
    return MainWindowDialog<TFormatForm>();
}

}  // namespace wzk
