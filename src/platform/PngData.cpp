// The PNG library's own view of a file: every row decodes and the chunks
// up to the end marker are there.  Its messages are kept off the console.
// Kept out of the unity batches: libpng wants setjmp alone in its file.

#include "platform/PictureDecoders.h"

#include <QFile>

#include <png.h>

#include <cstdio>
#include <vector>

namespace wzk {

namespace {

[[noreturn]] void PngFailed(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Without C++ objects between setjmp and longjmp: the buffer is the caller's.
bool ReadAllRows(std::FILE* file, std::vector<png_byte>& row)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (!FitsDecodeLimit(qint64(width), qint64(height))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    row.resize(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, row.data(), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool PngDataComplete(const QString& path)
{
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return false;
    std::vector<png_byte> row;
    const bool whole = ReadAllRows(file, row);
    std::fclose(file);
    return whole;
}

}  // namespace wzk
