#include "render/PictureOnPage.h"

#include "render/PagePrinter.h"

#include <algorithm>

namespace wzk {

bool PictureWantsLandscape(QSize picture)
{
    return picture.width() >= picture.height();
}

QRect PicturePlacement(QSize picture, QSize page)
{
    if (picture.isEmpty() || page.isEmpty())
        return {};
    QSize size;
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
    printer.BeginDoc();
    const QSize page = printer.Canvas().Page()->SizePx;
    printer.Canvas().StretchDraw(PicturePlacement(picture.size(), page), picture);
    printer.EndDoc();
    return true;
}

}  // namespace wzk
