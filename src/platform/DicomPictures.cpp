// DICOM pictures through DCMTK: the first frame, monochrome ones shown
// with the window their own values span.  DCMTK's log stays off the console.

#include "platform/PictureDecoders.h"

#include <QFile>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmimage/diregist.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/oflog/oflog.h>

#include <mutex>

namespace wzk {

namespace {

void StartDcmtk()
{
    static std::once_flag once;
    std::call_once(once, [] {
        OFLog::configure(OFLogger::OFF_LOG_LEVEL);
        DJDecoderRegistration::registerCodecs();
    });
}

}  // namespace

QImage DecodeDicom(const QString& path, bool* whole)
{
    if (whole)
        *whole = false;
    StartDcmtk();
    DcmFileFormat file;
    // Long values (the pixel data) stay in the file until they are needed.
    if (file.loadFile(QFile::encodeName(path).constData(), EXS_Unknown, EGL_noChange, 4096).bad())
        return {};
    DcmDataset* data = file.getDataset();
    Uint16 rows = 0, columns = 0;
    Sint32 frames = 1;
    if (data->findAndGetUint16(DCM_Rows, rows).bad() || data->findAndGetUint16(DCM_Columns, columns).bad())
        return {};
    if (data->findAndGetSint32(DCM_NumberOfFrames, frames).bad() || frames < 1)
        frames = 1;
    if (!FitsDecodeLimit(columns, qint64(rows) * frames))
        return {};
    // Every value read, up to the file's end.
    const bool complete = file.loadAllDataIntoMemory().good();
    DicomImage image(&file, data->getOriginalXfer(), CIF_UsePartialAccessToPixelData, 0, 1);
    if (image.getStatus() != EIS_Normal || image.getWidth() == 0 || image.getHeight() == 0)
        return {};
    if (image.isMonochrome())
        image.setMinMaxWindow();
    const int width = int(image.getWidth()), height = int(image.getHeight());
    const auto* pixels = static_cast<const uchar*>(image.getOutputData(8, 0, 0));
    if (!pixels)
        return {};
    QImage out;
    if (image.isMonochrome()) {
        const QImage view(pixels, width, height, width, QImage::Format_Grayscale8);
        out = view.convertToFormat(QImage::Format_RGB32);
    } else {
        const QImage view(pixels, width, height, width * 3, QImage::Format_RGB888);
        out = view.convertToFormat(QImage::Format_RGB32);
    }
    if (whole)
        *whole = complete && !out.isNull();
    return out;
}

}  // namespace wzk
