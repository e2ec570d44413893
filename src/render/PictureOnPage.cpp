/*
 * Puts one picture or one recorded drawing on a page of its own, centred and as large as its kind
 * of scaling allows. Both ways set the orientation and blank the page frame before BeginDoc, then
 * fit to the size of the page the canvas holds after it. A picture that fits grows by whole
 * numbers, while a drawing is replayed at a fractional scale.
 */
#include "render/PictureOnPage.h"

#include "render/PagePrinter.h"
#include "render/RecordingDevice.h"

#include <QPainter>

#include <algorithm>

namespace wzk {

namespace {

// A picture page is the picture alone: no title, page number or rule that
// the document recorded before it left in the printer.
void ClearPageFrame(TPagePrinter& printer)
{
    // Nothing here puts the old values back, so they stay blank for later documents.
    printer.SetFriendlyHeader(QString());
    printer.SetFriendlyFooter(QString());
    printer.SetHeader(QString());
    printer.SetFooter(QString());
    printer.SetPageBorders(0);
}

}  // namespace

bool PictureWantsLandscape(QSize picture)
{
    return picture.width() >= picture.height();
}

QRect PicturePlacement(QSize picture, QSize page)
{
    // Also keeps a zero width or height out of the divisions below.
    if (picture.isEmpty() || page.isEmpty())
        return {};
    QSize size;
    // Whole-number division: 800 x 600 on 3300 x 2400 gives 4 both ways, so 3200 x 2400 at (50,
    // 0). A picture of 4000 x 3000 gives 0 and is shrunk to 3200 x 2400.
    const int scale = std::min(page.width() / picture.width(), page.height() / picture.height());
    if (scale >= 1)
        size = picture * scale;
    else
        size = picture.scaled(page, Qt::KeepAspectRatio);
    return QRect(QPoint((page.width() - size.width()) / 2, (page.height() - size.height()) / 2), size);
}

bool RecordPictureOnPage(TPagePrinter& printer, const QImage& picture)
{
    if (picture.isNull())
        return false;
    printer.SetOrientation(PictureWantsLandscape(picture.size()) ? poLandscape : poPortrait);
    ClearPageFrame(printer);
    printer.BeginDoc();
    const QSize page = printer.Canvas().Page()->SizePx;
    printer.Canvas().StretchDraw(PicturePlacement(picture.size(), page), picture);
    printer.EndDoc();
    return true;
}

bool RecordDrawingOnPage(TPagePrinter& printer, const TRecordedPage& drawing)
{
    if (drawing.SizePx.isEmpty())
        return false;
    printer.SetOrientation(PictureWantsLandscape(drawing.SizePx) ? poLandscape : poPortrait);
    ClearPageFrame(printer);
    printer.BeginDoc();
    TRecordedPage* page = printer.Canvas().Page();
    // The smaller ratio fits both ways: 2000 x 1000 on 3000 x 2000 gives 1.5, and the 1500 high
    // result starts at y = 250.
    const double scale = std::min(double(page->SizePx.width()) / drawing.SizePx.width(),
                                  double(page->SizePx.height()) / drawing.SizePx.height());
    const QPointF origin((page->SizePx.width() - drawing.SizePx.width() * scale) / 2,
                         (page->SizePx.height() - drawing.SizePx.height() * scale) / 2);
    {
        // The painter is declared last and so ends first, while its device still exists; the block
        // closes both before EndDoc.
        TRecordingDevice device(*page);
        QPainter painter(&device);
        DrawRecordedPage(painter, drawing, origin, scale, scale);
    }
    printer.EndDoc();
    return true;
}

}  // namespace wzk
