#pragma once
// The page preview: one recorded page of the page printer at a time, at a
// zoom in percent of its physical size on the screen, centred on a gradient
// background with a drop shadow and the margins dotted.  The page shown is the
// page printer's PageNumber; the widget follows the page printer's changes.
// Its accessible description is the texts of the page shown.

#include "render/PagePrinter.h"

#include <QAbstractScrollArea>
#include <QColor>

#include <functional>
#include <optional>

class QComboBox;
class QEvent;
class QToolBar;
class QToolButton;

namespace wzk {

enum TZoomLocation { zlTopLeft, zlTopCenter, zlCenter, zlDefault };

class TPagePreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TPagePreview(TPagePrinter& printer, QWidget* parent = nullptr);
    ~TPagePreview() override;

    TPagePrinter& Printer() const { return m_printer; }

    unsigned ZoomPercent() const { return m_zoomPercent; }
    void SetZoomPercent(unsigned percent);
    void ZoomToFit();
    void ZoomToWidth();
    void ZoomToHeight();
    // Told when a fitted zoom changed with the preview's size.
    std::function<void()> OnFittedZoom;
    TZoomLocation ZoomLocation() const { return m_zoomLocation; }
    void SetZoomLocation(TZoomLocation location) { m_zoomLocation = location; }
    unsigned ShadowOffset() const { return m_shadowOffset; }
    void SetShadowOffset(unsigned offset);
    QColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(const QColor& color);
    bool ShowMargins() const { return m_showMargins; }
    void SetShowMargins(bool on);
    bool GradientBackground() const { return m_gradientBackground; }
    void SetGradientBackground(bool on);
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);

    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();
    void Invalidate();

    int PreviewPageWidth() const;
    int PreviewPageHeight() const;
    // Recomputes the scroll range and places the view by ZoomLocation.
    void UpdateScrollRange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    virtual void PaintPreview(QPainter& painter);

private:
    double PrinterScreenRatio(Qt::Orientation direction) const;
    int ZoomedPixels(Qt::Orientation direction, double m) const;
    void SetRanges();

    TPagePrinter& m_printer;
    unsigned m_zoomPercent = 25;
    // The fit the zoom keeps while the preview changes its size.
    enum class TFitting { None, Page, Width, Height };
    TFitting m_fitting = TFitting::None;
    void ApplyZoomPercent(unsigned percent);
    TZoomLocation m_zoomLocation = zlTopLeft;
    unsigned m_shadowOffset = 5;
    QColor m_shadowColor;
    bool m_showMargins = true;
    bool m_gradientBackground = true;
    QColor m_color;
    int m_updateCount = 0;
};

// The zoom steps of the previews, rounded to whole percents.
extern const unsigned kPreviewZoomSteps[21];
// One step smaller or bigger than the zoom, as the "Smaller" and "Bigger"
// buttons go; the zoom itself when no step qualifies.
unsigned SmallerZoomStep(unsigned zoom);
unsigned BiggerZoomStep(unsigned zoom);

// The paging and zoom-step buttons of a preview's tool bar show a picture
// of what they do, their caption only as the hint: with every caption in
// words the bar is wider than the main window in German.  The pictures by
// meaning from the desktop's icon theme, else the style's own.
void ShowPreviewButtonPictures(const QList<QToolButton*>& buttons);

// The zoom box of a preview's tool bar ("_TBZoomList": editable, the steps
// from 200% to 5%); `keyFilter` sees the keys typed into it.
QComboBox* AddZoomList(QToolBar* toolBar, QObject* keyFilter);
// The leading digits of a text as a number ("150%" gives 150); 0 without any.
unsigned LeadingZoomNumber(const QString& text);
// Enter in the zoom box: a final "%" is taken off, the text read as a whole
// number and "%" put back; nothing when it is no number.
std::optional<int> TakeZoomBoxText(QComboBox* box);
// Whether the event is Enter typed into the zoom box's line.
bool IsEnterInZoomBox(const QComboBox* box, const QObject* watched, const QEvent* event);

}  // namespace wzk
