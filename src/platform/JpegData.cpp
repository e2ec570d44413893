// The JPEG library's own view of a file: whether its coded picture is all
// there.  Kept apart from the other picture code (and out of the unity
// batches): the library's headers define macros such as LOCAL and GLOBAL.

#include "platform/Pictures.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <vector>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace wzk {

namespace {

struct JpegErrors {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    bool CutShort = false;
    bool EndMissing = false;
};

[[noreturn]] void JpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->Jump, 1);
}

// Warnings are not printed.  "Premature end of data segment" comes only
// when the decoder needs bits that are not in the file: data cut off.  A
// missing end marker after complete data is no such case; "Premature end of
// JPEG file" alone comes for that and for a progressive file cut between
// two scans.
void JpegMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level < 0 && errors->Manager.msg_code == JWRN_HIT_MARKER)
        errors->CutShort = true;
    if (level < 0 && errors->Manager.msg_code == JWRN_JPEG_EOF)
        errors->EndMissing = true;
}

// Whether the scans read so far give every coefficient to full precision
// (the library keeps this table for any progressive file).  A file that
// ends with its end marker may leave coefficients out; one that simply
// stops may be cut between scans.
bool ProgressionComplete(const jpeg_decompress_struct& info)
{
    if (!info.progressive_mode || !info.coef_bits)
        return true;
    for (int c = 0; c < info.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info.coef_bits[c][k] != 0)
                return false;
    return true;
}

// Without C++ objects between setjmp and longjmp: the buffers belong to
// the caller.
bool DecodeJpegAtEighth(const QByteArray& bytes, std::vector<JSAMPLE>& row)
{
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = JpegFailed;
    errors.Manager.emit_message = JpegMessage;
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Every coefficient is still read; only the transform is reduced.
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    row.resize(size_t(info.output_width) * size_t(info.output_components));
    JSAMPROW rows[1] = {row.data()};
    while (info.output_scanline < info.output_height && !errors.CutShort)
        jpeg_read_scanlines(&info, rows, 1);
    // A progressive file is all read by jpeg_start_decompress already.
    const bool whole = !errors.CutShort && !(errors.EndMissing && !ProgressionComplete(info));
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return whole;
}

}  // namespace

bool JpegDataComplete(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    std::vector<JSAMPLE> row;
    return DecodeJpegAtEighth(bytes, row);
}

}  // namespace wzk
