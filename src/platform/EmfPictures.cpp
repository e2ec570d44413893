// EMF pictures: libemf2svg turns the records into SVG, Qt's SVG renderer
// draws it.

#include "platform/PictureDecoders.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <emf2svg.h>
#include <uemf.h>

#include <cstdlib>
#include <memory>

namespace wzk {

QImage DecodeEmf(const QString& path, QSize target, bool* whole)
{
    if (whole)
        *whole = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxReadWholeBytes)
        return {};
    QByteArray bytes = file.readAll();
    // The header's bounds, in pixels with both edges inside.
    if (size_t(bytes.size()) < sizeof(U_EMRHEADER))
        return {};
    const auto* header = reinterpret_cast<const U_EMRHEADER*>(bytes.constData());
    const qint64 naturalWidth = qint64(header->rclBounds.right) - header->rclBounds.left + 1;
    const qint64 naturalHeight = qint64(header->rclBounds.bottom) - header->rclBounds.top + 1;
    if (!FitsDecodeLimit(naturalWidth, naturalHeight))
        return {};
    generatorOptions options{};
    options.imgWidth = double(naturalWidth);
    options.imgHeight = double(naturalHeight);
    options.nameSpace = nullptr;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* svg = nullptr;
    size_t length = 0;
    // Every record is checked against the file's end; false for a file cut
    // short or without its end record.
    static const auto convert =
        reinterpret_cast<decltype(&::emf2svg)>(MetafileLibrarySymbol("libemf2svg.so.1", "emf2svg"));
    if (!convert)
        return {};
    const int done = convert(bytes.data(), size_t(bytes.size()), &svg, &length, &options);
    std::unique_ptr<char, void (*)(void*)> owned(svg, std::free);
    if (!done || !svg || length == 0)
        return {};
    QSvgRenderer renderer(QByteArray(svg, qsizetype(length)));
    if (!renderer.isValid())
        return {};
    const QSize size = target.isValid() && !target.isEmpty() ? target : QSize(int(naturalWidth), int(naturalHeight));
    if (size.isEmpty() || !FitsDecodeLimit(size.width(), size.height()))
        return {};
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);
    {
        QPainter painter(&out);
        renderer.render(&painter);
    }
    if (whole)
        *whole = true;
    return out;
}

}  // namespace wzk
