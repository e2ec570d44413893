// PostScript and EPS pictures through Ghostscript (libspectre, which runs
// it in its safe mode), the first page at 72 dots per inch.

#include "platform/PictureDecoders.h"

#include <QFile>

#include <libspectre/spectre.h>

#include <cstdlib>
#include <memory>

namespace wzk {

namespace {

// A PostScript program has no length of its own: it is all there when it
// closes with the end-of-file comment of the document structure (within
// the PostScript part of an EPS file with a binary header).
bool EndsWithEofComment(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    qint64 end = file.size();
    const QByteArray head = file.read(12);
    if (head.startsWith(QByteArray("\xC5\xD0\xD3\xC6", 4)) && head.size() == 12) {
        auto word = [&](int at) {
            return qint64(uchar(head[at])) | qint64(uchar(head[at + 1])) << 8 | qint64(uchar(head[at + 2])) << 16 |
                   qint64(uchar(head[at + 3])) << 24;
        };
        const qint64 start = word(4), length = word(8);
        if (start + length > end)
            return false;
        end = start + length;
    }
    const qint64 from = std::max<qint64>(0, end - 256);
    if (!file.seek(from))
        return false;
    QByteArray tail = file.read(end - from);
    while (!tail.isEmpty() && (QByteArrayView(" \t\r\n\x04\x1A").contains(tail.back()) || tail.back() == '\0'))
        tail.chop(1);
    return tail.endsWith("%%EOF");
}

}  // namespace

QImage DecodePostScript(const QString& path, bool* whole)
{
    if (whole)
        *whole = false;
    std::unique_ptr<SpectreDocument, void (*)(SpectreDocument*)> document(spectre_document_new(),
                                                                          spectre_document_free);
    if (!document)
        return {};
    spectre_document_load(document.get(), QFile::encodeName(path).constData());
    if (spectre_document_status(document.get()) != SPECTRE_STATUS_SUCCESS ||
        spectre_document_get_n_pages(document.get()) < 1)
        return {};
    int width = 0, height = 0;
    spectre_document_get_page_size(document.get(), &width, &height);
    if (width <= 0 || height <= 0 || !FitsDecodeLimit(width, height))
        return {};
    std::unique_ptr<SpectreRenderContext, void (*)(SpectreRenderContext*)> context(spectre_render_context_new(),
                                                                                   spectre_render_context_free);
    spectre_render_context_set_scale(context.get(), 1.0, 1.0);
    unsigned char* data = nullptr;
    int rowLength = 0;
    spectre_document_render_full(document.get(), context.get(), &data, &rowLength);
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(data, std::free);
    if (spectre_document_status(document.get()) != SPECTRE_STATUS_SUCCESS || !data || rowLength < width * 4)
        return {};
    // Ghostscript's display device: blue, green, red and an unused byte.
    const QImage view(data, width, height, rowLength, QImage::Format_RGB32);
    QImage out = view.copy();
    if (whole)
        *whole = !out.isNull() && EndsWithEofComment(path);
    return out;
}

}  // namespace wzk
