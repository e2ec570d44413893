// HEIF and AVIF pictures through libheif: the primary picture, turned as
// the file says.

#include "platform/PictureDecoders.h"

#include <QFile>

#include <libheif/heif.h>

#include <memory>

namespace wzk {

// Files libheif recognises but cannot decode count too, so DecodeHeif may still fail on them. A
// "maybe", given when head is too short to tell, counts as no.
bool IsHeifSignature(const QByteArray& head)
{
    const heif_filetype_result result =
        heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size()));
    return result == heif_filetype_yes_supported || result == heif_filetype_yes_unsupported;
}

QImage DecodeHeif(const QString& path, bool* whole)
{
    if (whole)
        *whole = false;
    // Context, handle and image are each owned by a unique_ptr, so every early return frees them,
    // in reverse order of creation.
    std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(), heif_context_free);
    if (!context)
        return {};
    // The boxes are read, the coded data only when it is decoded; every
    // data extent the file names must lie inside it.
    if (heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok || !rawHandle)
        return {};
    std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)> handle(rawHandle, heif_image_handle_release);
    // Checked on the handle, before the decoding allocates memory for the pixels.
    if (!FitsDecodeLimit(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())))
        return {};
    heif_image* rawImage = nullptr;
    // Null options mean libheif's defaults, which apply the file's rotation and mirroring.
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
            heif_error_Ok ||
        !rawImage)
        return {};
    std::unique_ptr<heif_image, void (*)(const heif_image*)> image(rawImage, heif_image_release);
    // The size is taken from the decoded image, whose buffer is the one being read.
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* data = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!data || width <= 0 || height <= 0)
        return {};
    // libheif may pad its lines, so its own stride is used, not width * 4. view borrows the memory
    // of image; the conversion copies it before image is released on return.
    const QImage view(data, width, height, stride, QImage::Format_RGBA8888);
    QImage out = view.convertToFormat(QImage::Format_ARGB32);
    if (whole)
        *whole = !out.isNull();
    return out;
}

}  // namespace wzk
