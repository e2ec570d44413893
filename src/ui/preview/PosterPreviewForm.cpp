/*
 * Shows one recorded chart as a single poster that can be zoomed and dragged, and prints it cut
 * into tiles, on a printer or into a PDF file. SetChart hands over the chart; the zoom handlers
 * then set m_zoom, set the view buttons and call Repaint, which resizes the box, keeps the scroll
 * position and writes the zoom texts, while the box paints itself from the form's chart and zoom.
 * The items of the options menu change the shared options and ask the owner through OnRecreate for
 * a new chart. Saving, formatting, printer setup and closing reach the owner through callbacks
 * too, and an unset callback is skipped.
 */
#include "ui/preview/PosterPreviewForm.h"

#include "base/Product.h"
#include "platform/PathsFolders.h"
#include "render/PageRecording.h"
#include "render/PosterTiles.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Optionen.h"
#include "settings/OutputFiles.h"
#include "settings/TextLines.h"
#include "ui/preview/PagePercentageForm.h"
#include "ui/preview/PrinterProbe.h"
#include "ui/preview/PagePreview.h"
#include "ui/preview/PrinterSelectForm.h"
#include "ui/preview/Printers.h"
#include "ui/widgets/FormSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace wzk {

// Percent values in ascending order, which both searches below rely on; their loop bounds 20 and
// 19 fit the 21 entries. Repaint compares with the two ends, 1 and 6400, to disable the buttons,
// so a change of either end has to be made there too.
const float kPosterZoomSteps[21] = {1.0f,  6.25f, 12.5f, 25.0f,  33.3f,  50.0f,  68.0f,
                                    77.4f, 100.f, 125.f, 150.f,  200.f,  300.f,  400.f,
                                    600.f, 800.f, 1200.f, 1600.f, 2400.f, 3200.f, 6400.f};

// Finds the first step at or above the zoom and returns the one before it, so a zoom between two
// steps goes to the next lower one: 100 gives 77.4, and 90 gives 77.4 as well. At 1 the search
// stops at 6.25 and returns 1 again. A zoom above 6400 matches no step and comes back unchanged.
float SmallerPosterZoom(float zoom)
{
    for (int i = 1; i <= 20; ++i)
        if (kPosterZoomSteps[i] >= zoom)
            return kPosterZoomSteps[i - 1];
    return zoom;
}

// Mirror of the search above, from the top down: the highest step at or below the zoom is found
// and the one after it returned. 90 finds 77.4 and gives 100, while 100 gives 125. The search
// starts at 3200, so 6400 gives 6400 again and the index never runs past the table.
float BiggerPosterZoom(float zoom)
{
    for (int i = 19; i >= 0; --i)
        if (kPosterZoomSteps[i] <= zoom)
            return kPosterZoomSteps[i + 1];
    return zoom > 6400 ? 6400 : zoom;
}

// Turns chart pixels into screen pixels at a zoom in percent, cutting off the fraction. 3000
// pixels at 300 dpi on a 96 ppi screen with zoom 50: 3000 * 96 = 288000, / 300 = 960, * 50 / 100 =
// 480.
int PosterScreenLength(int length, double screenPpi, double chartDpi, float zoom)
{
    // 64 bits, because at 96 ppi the product leaves the int range from about 22 million chart
    // pixels on.
    const qint64 product = qint64(length) * qint64(std::lround(screenPpi));
    return int(double(product) / chartDpi * zoom / 100.0);
}

// The largest whole percentage at which both sides fit the view. A view of 960 x 600 and a chart
// of 6000 x 3000 at 300 dpi on 96 ppi: the width allows 50, the height 62.5, cut to 62, so the
// result is 50.
float WholePosterZoom(QSize view, QSize chart, double screenPpi, double chartDpi)
{
    // An empty chart would divide by zero below.
    if (chart.width() <= 0 || chart.height() <= 0)
        return 100;
    const double zw = double(view.width()) * chartDpi * 100 / chart.width() / screenPpi;
    const double zh = std::trunc(double(view.height()) * chartDpi * 100 / chart.height() / screenPpi);
    const double z = zh < zw ? zh : zw;
    // Cutting down instead of rounding keeps the chart inside the view. The lower limit of 5 wins
    // over fitting: a very large chart is then bigger than the view and has to be scrolled.
    return float(std::max(5.0, std::trunc(z)));
}

// The paint box: the chart stretched into the zoomed rectangle, centred
// when it is smaller than the view.
class TPosterBox : public QWidget {
public:
    explicit TPosterBox(TPosterPreviewForm* form) : QWidget(form), m_form(form)
    {
        setObjectName(QStringLiteral("PaintPreviewBox"));
        setCursor(Qt::OpenHandCursor);
        setAutoFillBackground(false);
    }
    // Size of the chart on the screen at the form's present zoom. Without a chart it is the
    // invalid QSize (-1, -1), which Repaint raises to the size of the viewport.
    QSize Zoomed() const
    {
        const auto& chart = m_form->Chart();
        if (!chart)
            return QSize();
        const double ppi = logicalDpiX();
        return QSize(PosterScreenLength(chart->SizePx.width(), ppi, chart->DpiX, m_form->PosterZoom()),
                     PosterScreenLength(chart->SizePx.height(), ppi, chart->DpiY, m_form->PosterZoom()));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        const QColor back = palette().color(QPalette::Dark);
        p.fillRect(event->rect(), back);
        const auto& chart = m_form->Chart();
        if (!chart)
            return;
        const QSize z = Zoomed();
        // The box is never made smaller than the viewport, so there may be room around the chart:
        // a box 800 wide with a chart 500 wide starts it at 150. A chart that fills the box starts
        // at 0.
        const int dx = z.width() < width() ? (width() - z.width()) / 2 : 0;
        const int dy = z.height() < height() ? (height() - z.height()) / 2 : 0;
        if (dx > 0 || dy > 0) {
            p.setPen(QPen(Qt::black, 1));
            // The outline lies one pixel outside the chart on each side, so it covers nothing of
            // it.
            p.drawRect(dx - 1, dy - 1, z.width() + 1, z.height() + 1);
        }
        p.fillRect(QRect(dx, dy, z.width(), z.height()), Qt::white);
        // While scrolling, just a strip is exposed; the clip keeps the drawing of the chart to
        // that part.
        p.setClipRect(event->rect());
        // The scale is taken from the zoomed size already cut to whole pixels, separately for each
        // direction, so that the drawing ends exactly at the edge of the white rectangle.
        DrawRecordedPage(p, *chart, QPointF(dx, dy), double(z.width()) / chart->SizePx.width(),
                         double(z.height()) / chart->SizePx.height());
    }

private:
    TPosterPreviewForm* m_form = nullptr;
};

// Builds the tool bar in the order of the AddButton calls, then the scroll area with the box and
// the zoom line. The object names given here are used later: Button and UpdatePopupItems find
// their widgets and actions by them.
TPosterPreviewForm::TPosterPreviewForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PosterPreviewForm"));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("PosterToolBar"));
    // Fifteen commands with their words side by side: the buttons' own
    // margins part them, so that "Schließen" stays in sight at 1024 pixels.
    m_toolBar->layout()->setSpacing(0);
    layout->addWidget(m_toolBar);

    connect(AddButton("TBPPPrint2", QStringLiteral("Drucken"), QStringLiteral("Drucken")), &QToolButton::clicked, this,
            &TPosterPreviewForm::PPPrint2Click);
    connect(AddButton("TBPrintOptionen2", QStringLiteral("Einrichten"), QStringLiteral("Drucker einrichten")),
            &QToolButton::clicked, this, [this] {
                if (OnPrinterSetup)
                    OnPrinterSetup();
            });
    connect(AddButton("TBPPFormat", QStringLiteral("Format"), QStringLiteral("Ausgabe formatieren")),
            &QToolButton::clicked, this, [this] {
                if (OnFormat)
                    OnFormat();
            });
    // the display options of the chart
    m_optionsMenu = new QMenu(this);
    m_optionsMenu->setObjectName(QStringLiteral("PaintBoxPopupMenu"));
    const struct { const char* name; const char* text; } items[] = {
        {"BackgroundPicture", "Hintergrundbild"}, {"BackgroundColor", "Hintergrundfarbe"},
        {"Headline", "Tafelüberschrift"},         {"PersonsPictures", "Personenbilder"},
        {"StandardPictures", "Standardbilder"},   {"LineContrast", "Linienkontrast"},
        {"ShowFooter", "Fußzeile"}};
    for (const auto& item : items) {
        QAction* a = m_optionsMenu->addAction(QString::fromUtf8(item.text));
        a->setObjectName(QString::fromLatin1(item.name));
        a->setCheckable(true);
        // The pointer is copied because the array is gone once the constructor returns; the string
        // literal it points to lives as long as the program.
        const char* name = item.name;
        connect(a, &QAction::triggered, this, [this, name] { SwitchOption(name); });
    }
    m_optionsMenu->addSeparator();
    QAction* more = m_optionsMenu->addAction(QStringLiteral("weitere Optionen..."));
    more->setObjectName(QStringLiteral("MoreOptions"));
    connect(more, &QAction::triggered, this, [this] {
        if (OnMoreOptions)
            OnMoreOptions();
    });
    // The menu opens from the button and from a right click on the chart; refreshing it here
    // covers both and also catches options changed elsewhere.
    connect(m_optionsMenu, &QMenu::aboutToShow, this, &TPosterPreviewForm::UpdatePopupItems);
    QToolButton* options = AddButton("TBPPOptionen", QStringLiteral("Optionen"), QStringLiteral("Optionen aufrufen"));
    options->setMenu(m_optionsMenu);
    // With InstantPopup a press opens the menu at once, so the button needs no clicked handler.
    // The save button below works the same way.
    options->setPopupMode(QToolButton::InstantPopup);
    // the formats a poster is saved in
    m_saveMenu = new QMenu(this);
    m_saveMenu->setObjectName(QStringLiteral("SavePopupMenu"));
    const struct { const char* name; const char* text; int code; } formats[] = {
        {"PDFItem", "PDF-Datei", 15},          {"JPEGItem", "JPEG-Grafikdatei", 12},
        {"PNGItem", "Portable Network Graphic", 13}, {"TIFFItem", "TIFF-Grafikdatei", 14},
        {"BitmapItem", "Bitmap", 10},          {"GIFItem", "GIF Image", 11},
        {"FileFormat11", "Enhanced MetaFile", 8}, {"FileFormat12", "Windows MetaFile", 9},
        {"SVGItem", "SVG-Datei", 16},          {"WzkItem", "Ahnendatei", 17}};
    for (const auto& f : formats) {
        QAction* a = m_saveMenu->addAction(QString::fromUtf8(f.text));
        a->setObjectName(QString::fromLatin1(f.name));
        a->setData(f.code);
        // The code goes to OnExport unchanged, so these numbers have to agree with what the owner
        // expects there.
        const int code = f.code;
        connect(a, &QAction::triggered, this, [this, code] {
            if (OnExport)
                OnExport(code);
        });
    }
    QToolButton* save = AddButton("TBPPExport2", QStringLiteral("Speichern"), QStringLiteral("Speichern"));
    save->setMenu(m_saveMenu);
    save->setPopupMode(QToolButton::InstantPopup);
    m_toolBar->addSeparator();
    m_view4 = AddButton("TBPPView4", QStringLiteral("Originalgröße"), QStringLiteral("Originalgröße"));
    m_view5 = AddButton("TBPPView5", QStringLiteral("Ganze Seite"), QStringLiteral("Ganze Seite"));
    m_view6 = AddButton("TBPPView6", QStringLiteral("Fensterbreite"), QStringLiteral("Fensterbreite"));
    m_view7 = AddButton("TBPPView7", QStringLiteral("Fensterhöhe"), QStringLiteral("Fensterhöhe"));
    for (QToolButton* b : {m_view4, m_view5, m_view6, m_view7})
        b->setCheckable(true);
    connect(m_view4, &QToolButton::clicked, this, &TPosterPreviewForm::PPView4Click);
    connect(m_view5, &QToolButton::clicked, this, &TPosterPreviewForm::PPView5Click);
    connect(m_view6, &QToolButton::clicked, this, &TPosterPreviewForm::PPView6Click);
    connect(m_view7, &QToolButton::clicked, this, &TPosterPreviewForm::TBPPView7Click);
    m_smaller = AddButton("TBSmaller2", QStringLiteral("Kleiner"), QStringLiteral("Vorschau verkleinern"));
    m_bigger = AddButton("TBBigger2", QStringLiteral("Größer"), QStringLiteral("Vorschau vergrößern"));
    connect(m_smaller, &QToolButton::clicked, this, &TPosterPreviewForm::TBSmaller2Click);
    connect(m_bigger, &QToolButton::clicked, this, &TPosterPreviewForm::TBBigger2Click);
    ShowPreviewButtonPictures({m_smaller, m_bigger});
    connect(AddButton("TBPercent2", QStringLiteral("Prozent"), QStringLiteral("Vorschaugröße eingeben")),
            &QToolButton::clicked, this, &TPosterPreviewForm::TBPercent2Click);
    m_zoomList = new QComboBox(m_toolBar);
    m_zoomList->setObjectName(QStringLiteral("_TBZoomList2"));
    // Has to come before the event filter is installed below: a combo box has a line edit only
    // once it is editable.
    m_zoomList->setEditable(true);
    m_zoomList->addItems({QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("125%"), QStringLiteral("100%"),
                          QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("35%"), QStringLiteral("25%"),
                          QStringLiteral("10%"), QStringLiteral("5%")});
    // Room for the widest zooms a chart gets ("6.400%", "987,6%").
    m_zoomList->setMinimumContentsLength(6);
    // activated comes from a choice by the user, not from setEditText, so Repaint can write the
    // zoom into the box without calling this handler again.
    connect(m_zoomList, qOverload<int>(&QComboBox::activated), this, &TPosterPreviewForm::ZoomList2Click);
    m_toolBar->addWidget(m_zoomList);
    m_zoomList->lineEdit()->installEventFilter(this);
    m_toolBar->addSeparator();
    connect(AddButton("TBPPClose2", QStringLiteral("Schließen"), QStringLiteral("Vorschau schließen")),
            &QToolButton::clicked, this, &TPosterPreviewForm::PPCloseClick);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PaintPreviewScrollBox"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_box = new TPosterBox(this);
    m_box->installEventFilter(this);
    m_box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_box, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_optionsMenu->popup(m_box->mapToGlobal(at)); });
    m_scroll->setWidget(m_box);
    // The box keeps the size Repaint gives it; a resizable widget would be sized by the scroll
    // area instead.
    m_scroll->setWidgetResizable(false);
    layout->addWidget(m_scroll, 1);
    m_zoomPanel = new QLabel(this);
    m_zoomPanel->setObjectName(QStringLiteral("PosterZoomPanel"));
    layout->addWidget(m_zoomPanel);
    ApplyFormFont(this);
    ApplyFormTexts(this);
}

TPosterPreviewForm::~TPosterPreviewForm() = default;

// Appends the button to the end of the tool bar, which owns it from then on. The caption doubles
// as the whole face of the button, as the style shows text only.
QToolButton* TPosterPreviewForm::AddButton(const char* name, const QString& caption, const QString& hint)
{
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addWidget(button);
    return button;
}

// Null when no button has this name.
QToolButton* TPosterPreviewForm::Button(const QString& name) const
{
    return findChild<QToolButton*>(name);
}

// Takes a share in the chart and shows it whole. The zoom has to be set first, since it decides
// how far the view can scroll; scrolling matters when the chart is larger than the view even at
// the lower limit of 5 percent. The title later names the print job and the PDF file.
void TPosterPreviewForm::SetChart(std::shared_ptr<TRecordedPage> chart, const QString& title)
{
    m_chart = std::move(chart);
    m_title = title;
    PPView5Click();
    // the middle of the chart's width in view, its top
    QScrollBar* h = m_scroll->horizontalScrollBar();
    h->setValue((h->maximum() - h->minimum()) / 2);
    m_scroll->verticalScrollBar()->setValue(0);
}

// Whole zooms are written without decimals, others with one, in the style of the user's locale:
// 6400 is "6.400%" in German, 77.4 is "77,4%". Just the text is rounded, m_zoom keeps its value.
QString TPosterPreviewForm::ZoomText() const
{
    const QLocale locale;
    const bool whole = m_zoom == std::floor(m_zoom);
    return locale.toString(double(m_zoom), 'f', whole ? 0 : 1) + u'%';
}

// Leaves the view buttons as they are, unlike the tool bar's handlers.
void TPosterPreviewForm::SetPosterZoom(float zoom)
{
    m_zoom = zoom;
    Repaint();
}

// Brings everything on the screen in line with m_zoom; whoever changes m_zoom calls it afterwards.
// It also runs without a chart, when the box just fills the viewport.
void TPosterPreviewForm::Repaint()
{
    // Exact comparison works here because the step functions return the table's end values
    // themselves.
    m_smaller->setEnabled(m_zoom != 1);
    m_bigger->setEnabled(m_zoom != 6400);
    // keep the point in the middle of the view in the middle
    QScrollBar* h = m_scroll->horizontalScrollBar();
    QScrollBar* v = m_scroll->verticalScrollBar();
    const QSize before = m_box->size();
    // The middle of the view as a fraction of the old box, so it must be read before the resize. A
    // box of 1000 in a viewport of 400, scrolled to 300, gives (300 + 200) / 1000 = 0.5; with the
    // box grown to 2000 the new position is 0.5 * 2000 - 200 = 800. A box without size starts at
    // the middle of the width and at the top.
    const double fx = before.width() > 0 ? (h->value() + m_scroll->viewport()->width() / 2.0) / before.width() : 0.5;
    const double fy = before.height() > 0 ? (v->value() + m_scroll->viewport()->height() / 2.0) / before.height() : 0;
    const QSize z = m_box->Zoomed();
    // At least the viewport's size, so that a small chart can be centred and the dark background
    // reaches the edges. The resize comes before setValue because a scroll bar limits its value to
    // its range.
    m_box->resize(std::max(z.width(), m_scroll->viewport()->width()), std::max(z.height(), m_scroll->viewport()->height()));
    h->setValue(int(fx * m_box->width() - m_scroll->viewport()->width() / 2.0));
    v->setValue(int(fy * m_box->height() - m_scroll->viewport()->height() / 2.0));
    m_box->update();
    // The zoom box and the status line say the same zoom, whatever set it.
    m_zoomPanel->setText(ZoomText());
    m_zoomList->setEditText(ZoomText());
}

// Presses one of the four view buttons and releases the others; null releases all four, for a zoom
// that belongs to none of them.
void TPosterPreviewForm::SetViewButton(QToolButton* down)
{
    for (QToolButton* b : {m_view4, m_view5, m_view6, m_view7})
        b->setChecked(b == down);
}

// At 100 percent an inch of the chart takes a logical inch of the screen: 3000 pixels at 300 dpi
// become 960 at 96 ppi.
void TPosterPreviewForm::PPView4Click()
{
    m_zoom = 100;
    SetViewButton(m_view4);
    Repaint();
}

// Without a chart the old zoom stays, but the button and the zoom texts are still brought up to
// date.
void TPosterPreviewForm::PPView5Click()
{
    if (m_chart)
        m_zoom = WholePosterZoom(m_scroll->viewport()->size(), m_chart->SizePx, m_box->logicalDpiX(), m_chart->DpiX);
    SetViewButton(m_view5);
    Repaint();
}

void TPosterPreviewForm::PPView6Click()
{
    // Fits the chart into the viewport's width less 30 pixels. A viewport of 990 and a chart of
    // 6000 pixels at 300 dpi on 96 ppi: 960 * 300 * 100 / 6000 / 96 = 50. The result is not cut to
    // a whole number, so the zoom text may show a decimal.
    if (m_chart && m_chart->SizePx.width() > 0)
        m_zoom = float((m_scroll->viewport()->width() - 30) * m_chart->DpiX * 100 / m_chart->SizePx.width()
                       / m_box->logicalDpiX());
    SetViewButton(m_view6);
    Repaint();
}

void TPosterPreviewForm::TBPPView7Click()
{
    if (m_chart && m_chart->SizePx.height() > 0) {
        // Leaves the height of a horizontal scroll bar free, as a wide chart fitted by its height
        // usually needs one. A viewport of 617, a bar of 17 and a chart 3000 high at 300 dpi on 96
        // ppi give 600 * 300 * 100 / 3000 / 96 = 62.5.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        m_zoom = float((m_scroll->viewport()->height() - bar) * m_chart->DpiY * 100 / m_chart->SizePx.height()
                       / m_box->logicalDpiY());
    }
    SetViewButton(m_view7);
    Repaint();
}

void TPosterPreviewForm::TBSmaller2Click()
{
    m_zoom = SmallerPosterZoom(m_zoom);
    SetViewButton(nullptr);
    Repaint();
}

void TPosterPreviewForm::TBBigger2Click()
{
    m_zoom = BiggerPosterZoom(m_zoom);
    SetViewButton(nullptr);
    Repaint();
}

void TPosterPreviewForm::TBPercent2Click()
{
    TPercentageForm& form = PercentageForm();
    // The dialog starts with the whole part of the zoom, 77 for 77.4. It opens just below its
    // button, and cancelling it leaves zoom and view buttons untouched.
    form.SetValue(int(m_zoom));
    if (QToolButton* b = Button(QStringLiteral("TBPercent2")))
        form.move(b->mapToGlobal(QPoint(14, b->height() + 4)));
    if (form.exec() != QDialog::Accepted)
        return;
    m_zoom = float(form.Value());
    SetViewButton(nullptr);
    Repaint();
}

void TPosterPreviewForm::ZoomList2Click(int index)
{
    SetViewButton(nullptr);
    if (index >= 0) {
        bool ok = false;
        const QString text = m_zoomList->itemText(index);
        // "75%" is read as 75. Text that is no whole number leaves the zoom as it was, and Repaint
        // then puts the current zoom back into the box.
        const int number = text.left(text.indexOf(u'%')).trimmed().toInt(&ok);
        if (ok)
            m_zoom = float(number);
    }
    Repaint();
}

// Reads a typed zoom, with or without the percent sign, and cuts it to a whole number: "77,4"
// becomes 77 in German. Text that is no number, or a number below 1, changes neither the zoom nor
// the view buttons and stays in the box.
void TPosterPreviewForm::ZoomList2KeyPress()
{
    QString text = m_zoomList->currentText().trimmed();
    if (text.endsWith(u'%')) {
        text.chop(1);
        m_zoomList->setEditText(text);
    }
    // Read as the box writes it: "1,200" in English, "1.200" in German.
    bool ok = false;
    const double number = QLocale().toDouble(text, &ok);
    if (!ok || number < 1)
        return;
    m_zoom = float(std::trunc(number));
    SetViewButton(nullptr);
    Repaint();
}

// Watches the line edit of the zoom box for Enter and the poster box for dragging with the left
// button. Events it does not consume go on to QWidget.
bool TPosterPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (m_zoomList != nullptr && watched == m_zoomList->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ZoomList2KeyPress();
            // The line edit never sees the key, so the combo box does not add the typed text to
            // its list as a new entry.
            return true;  // always consumed
        }
    }
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            // Other buttons pass through, so that a right click can still bring up the context
            // menu.
            if (e->button() != Qt::LeftButton)
                break;
            m_dragging = true;
            m_dragStart = m_dragLast = e->position().toPoint();
            m_box->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        case QEvent::MouseMove: {
            if (!m_dragging)
                break;
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            QScrollBar* h = m_scroll->horizontalScrollBar();
            QScrollBar* v = m_scroll->verticalScrollBar();
            // Positions are relative to the box, which moves as it scrolls. Pressed at 200 and
            // moved to 190, the view scrolls on by 10 and the box goes left by 10, so the mouse is
            // over 200 again; m_dragLast therefore keeps the point where the button was pressed.
            h->setValue(h->value() + m_dragLast.x() - at.x());
            v->setValue(v->value() + m_dragLast.y() - at.y());
            // the box moved under the mouse: the point is the same place on the chart
            m_dragLast = at + QPoint(m_dragLast.x() - at.x(), m_dragLast.y() - at.y());
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_dragging = false;
                m_box->setCursor(Qt::OpenHandCursor);
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Sets the check marks from the options. setChecked does not emit triggered, so this never calls
// SwitchOption. A background picture can be switched just when one is named, the standard pictures
// just while pictures of persons are shown.
void TPosterPreviewForm::UpdatePopupItems()
{
    const TOptions& o = Options();
    const auto item = [this](const char* name) { return m_optionsMenu->findChild<QAction*>(QString::fromLatin1(name)); };
    if (QAction* a = item("BackgroundPicture")) {
        a->setChecked(o.UseBackgroundPicture);
        a->setEnabled(!o.BackgroundPictureName.isEmpty());
    }
    if (QAction* a = item("BackgroundColor"))
        a->setChecked(o.UseBackgroundColor);
    if (QAction* a = item("Headline"))
        a->setChecked(o.TafelUeberschrift);
    if (QAction* a = item("PersonsPictures"))
        a->setChecked(o.RahmenMitBilder);
    if (QAction* a = item("StandardPictures")) {
        a->setChecked(o.UseDefaultPic);
        a->setEnabled(o.RahmenMitBilder);
    }
    if (QAction* a = item("LineContrast"))
        a->setChecked(o.Contrast);
    if (QAction* a = item("ShowFooter"))
        a->setChecked(o.Footer);
}

// Flips the option behind a menu item, by the item's object name, and then has the chart made
// again. The options are changed first, so that OnRecreate finds the new values.
void TPosterPreviewForm::SwitchOption(const char* name)
{
    TOptions& o = Options();
    const QLatin1String item(name);
    if (item == QLatin1String("BackgroundPicture")) {
        o.UseBackgroundPicture = !o.UseBackgroundPicture;
        // Picture and colour exclude each other: switching one on switches the other off. Both may
        // be off.
        if (o.UseBackgroundPicture)
            o.UseBackgroundColor = false;
    } else if (item == QLatin1String("BackgroundColor")) {
        o.UseBackgroundColor = !o.UseBackgroundColor;
        if (o.UseBackgroundColor)
            o.UseBackgroundPicture = false;
    } else if (item == QLatin1String("Headline")) {
        o.TafelUeberschrift = !o.TafelUeberschrift;
        // The zoom itself stays, but it no longer counts as one of the four views; the pictures of
        // persons do the same.
        SetViewButton(nullptr);
    } else if (item == QLatin1String("PersonsPictures")) {
        o.RahmenMitBilder = !o.RahmenMitBilder;
        SetViewButton(nullptr);
    } else if (item == QLatin1String("StandardPictures")) {
        o.UseDefaultPic = !o.UseDefaultPic;
    } else if (item == QLatin1String("LineContrast")) {
        o.Contrast = !o.Contrast;
    } else if (item == QLatin1String("ShowFooter")) {
        o.Footer = !o.Footer;
    }
    UpdatePopupItems();
    if (OnRecreate)
        OnRecreate();
}

// Cuts the chart into overlapping tiles, lets ChooseTiles pick range, copies and collation, and
// prints the resulting sequence. A null printer is a valid case here and leads to a PDF file.
void TPosterPreviewForm::PPPrint2Click()
{
    if (!m_chart || !TPrinterSelectForm::EnsurePrinter())
        return;
    QPrinter* printer = GetPrinter();
    // without a printer the tiles go onto the sheet the preview names, in
    // the chart's pixels, as the format dialog counts them
    QSizeF sheet = DefaultPageLayout().pageSize().size(QPageSize::Inch);
    if (Options().Ausrichtung == 1)
        sheet.transpose();
    int pageWidth = int(std::lround(sheet.width() * m_chart->DpiX));
    int pageHeight = int(std::lround(sheet.height() * m_chart->DpiY));
    // An overlap of 10 mm in chart pixels: at 300 dpi 300 * 10 / 25.4 = 118.1, so 118.
    int overlap = int(std::lround(m_chart->DpiX * 10 / 25.4));
    if (printer) {
        printer->setFullPage(true);
        const QRect page = printer->pageLayout().fullRectPixels(printer->resolution());
        pageWidth = page.width();
        pageHeight = page.height();
        overlap = int(std::lround(printer->resolution() * 10 / 25.4));
    }
    const TPosterTiling tiling = MakePosterTiling(m_chart->SizePx.width(), m_chart->SizePx.height(), pageWidth,
                                                  pageHeight, overlap);
    // Without ChooseTiles each tile is printed once. The callback gets these values by reference
    // and can change them; false from it ends printing before anything has started.
    int from = 1, to = tiling.TileCount(), copies = 1;
    bool collate = true;
    if (ChooseTiles && !ChooseTiles(tiling.TileCount(), from, to, copies, collate))
        return;
    const QList<int> sequence = PosterTileSequence(from, to, copies, collate);
    // one step a page; cancelling stops after the page being printed
    const auto progress = [](int done) {
        Ui().ProgressSetPosition(done);
        return !Ui().ProgressCancelled();
    };
    // Called once the file is chosen or the painter has begun, so a cancelled file dialog shows no
    // progress. The total is the length of the sequence, the same list that is handed to the
    // printing functions.
    const auto beginProgress = [&sequence] {
        Ui().ProgressBegin(TranslateKey(QStringLiteral("PrintingTafel")));
        Ui().ProgressSetTotal(sequence.size());
    };
    if (!printer) {
        // without a printer the tiles go into a PDF file
        FileDialogRequest request = PrintIntoPdfRequest(m_title.isEmpty() ? QString() : m_title + QStringLiteral(".pdf"));
        FileDialogAnswer answer;
        if (ChooseFileToWrite(request, answer, {QStringLiteral("pdf")})) {
            beginProgress();
            PrintPosterToPdf(*m_chart, tiling, sequence, answer.path, m_title, progress);
            Ui().ProgressEnd();
        }
        return;
    }
    // No return may come between this and the restore at the end, or the wait cursor would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // QPrinter ignores a new name or resolution while it is printing, so both are set before the
    // painter begins.
    printer->setDocName(JoinNonEmpty(JoinNonEmpty(JoinWithSpace(ProductName(), ProgramVersionText()),
                                                  QFileInfo(CurrentFileName).fileName(), QStringLiteral(" - ")),
                                     m_title, QStringLiteral(" - ")));
    printer->setResolution(int(m_chart->DpiX));
    QPainter painter;
    // If the printer cannot be started, nothing is printed and just the cursor is restored.
    if (painter.begin(printer)) {
        // Made once before printing, so every page of the job gets the same time.
        const QString stamp = QStringLiteral("  [") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)
                              + u']';
        beginProgress();
        PrintPosterTiles(painter, *printer, *m_chart, tiling, sequence, stamp, progress);
        Ui().ProgressEnd();
        painter.end();
    }
    QApplication::restoreOverrideCursor();
}

// Gives up the form's share in the chart before the owner is told; the box then paints nothing but
// its background.
void TPosterPreviewForm::PPCloseClick()
{
    m_chart.reset();
    m_box->update();
    if (OnClosed)
        OnClosed();
}

// Qt delivers a drop just where the drag was accepted, so this is needed for dropEvent to be
// called. Whether the URL is a local file is checked there.
void TPosterPreviewForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Takes the first URL and ignores the others; if the first is not a local file the drop is left
// unaccepted.
void TPosterPreviewForm::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    if (OnPictureDropped)
        OnPictureDropped(urls.first().toLocalFile());
}

}  // namespace wzk
