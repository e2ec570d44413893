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

// The file read in pieces, so that a huge file costs no memory; while the
// header is read, only its first kHeaderBytes are offered.
constexpr long kHeaderBytes = 16L * 1024 * 1024;

struct JpegFileSource {
    jpeg_source_mgr Manager;
    std::FILE* File;
    JOCTET* Buffer;
    size_t BufferSize;
    long Offered;
    long Limit;  // 0: the whole file
};

void JpegSourceStart(j_decompress_ptr) {}
void JpegSourceEnd(j_decompress_ptr) {}

boolean JpegSourceFill(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegFileSource*>(info->src);
    size_t n = 0;
    if (source->Limit == 0 || source->Offered < source->Limit)
        n = std::fread(source->Buffer, 1, source->BufferSize, source->File);
    if (n == 0) {
        if (source->Limit != 0 && source->Offered >= source->Limit)
            ERREXIT(info, JERR_NO_IMAGE);
        // as the library's own file source: a warning and an end marker
        WARNMS(info, JWRN_JPEG_EOF);
        source->Buffer[0] = 0xFF;
        source->Buffer[1] = JPEG_EOI;
        n = 2;
    }
    source->Offered += long(n);
    source->Manager.next_input_byte = source->Buffer;
    source->Manager.bytes_in_buffer = n;
    return TRUE;
}

void JpegSourceSkip(j_decompress_ptr info, long count)
{
    jpeg_source_mgr* manager = info->src;
    while (count > long(manager->bytes_in_buffer)) {
        count -= long(manager->bytes_in_buffer);
        JpegSourceFill(info);
    }
    if (count > 0) {
        manager->next_input_byte += count;
        manager->bytes_in_buffer -= size_t(count);
    }
}

// Without C++ objects between setjmp and longjmp: the buffers belong to
// the caller.
bool DecodeJpegAtEighth(JpegFileSource& source, std::vector<JSAMPLE>& row)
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
    source.Manager.init_source = JpegSourceStart;
    source.Manager.fill_input_buffer = JpegSourceFill;
    source.Manager.skip_input_data = JpegSourceSkip;
    source.Manager.resync_to_restart = jpeg_resync_to_restart;
    source.Manager.term_source = JpegSourceEnd;
    source.Manager.bytes_in_buffer = 0;
    source.Manager.next_input_byte = nullptr;
    info.src = &source.Manager;
    // A header that does not end within its first bytes is damaged (a
    // file of one header and then nothing but zeros would be read whole).
    source.Limit = kHeaderBytes;
    jpeg_read_header(&info, TRUE);
    source.Limit = 0;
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
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return false;
    std::vector<JOCTET> buffer(64 * 1024);
    JpegFileSource source{};
    source.File = file;
    source.Buffer = buffer.data();
    source.BufferSize = buffer.size();
    std::vector<JSAMPLE> row;
    const bool whole = DecodeJpegAtEighth(source, row);
    std::fclose(file);
    return whole;
}

}  // namespace wzk
