#pragma once
// The program's own reader of the Exif data of JPEG and TIFF files: the TIFF
// header, the first image directory (IFD0), the Exif directory and the GPS
// directory it points to, turned into display texts and numbers.  It reads
// only what it needs and checks every count and offset against the file's
// size: a cut, looping or lying file gives what could be read, never a read
// outside the file.  The media titles and dates of the rest of the program
// come from Exiv2 (MediaTags.h); this reader serves where the bytes matter.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace wzk {

// One directory entry as stored (12 bytes).
struct TIfdTag {
    quint16 ID = 0;
    quint16 Typ = 0;
    quint32 Count = 0;
    quint32 Offset = 0;
};

class TExif {
public:
    TExif() = default;

    // Empties every text, sets every number to 0 and Valid to false.
    void Init();
    // Fills the properties from the file.  A missing file changes nothing.
    // False when the file ended (or an offset pointed) where a header or a
    // directory entry was due: what was read before stays, Valid included.
    bool ReadFromFile(const QString& fileName);
    // The same for bytes held in memory.
    bool ReadFromBytes(const QByteArray& bytes);

    bool Valid = false;  // a TIFF header was found
    QString ImageDesc, Make, Model, Copyright, DateTime, Software, Artist;
    quint8 Orientation = 0;
    QString OrientationDesc;
    QString DateTimeOriginal, DateTimeDigitized, UserComments;
    QString Exposure, FStops, ShutterSpeed, Aperture, MaxAperture, CompressedBPP;
    quint8 ExposureProgram = 0;
    QString ExposureProgramDesc;
    quint32 PixelXDimension = 0, PixelYDimension = 0;
    quint32 XResolution = 0, YResolution = 0;
    quint8 MeteringMode = 0;
    QString MeteringMethod;
    quint8 LightSource = 0;
    QString LightSourceDesc;
    quint8 Flash = 0;
    QString FlashDesc;
    quint16 ISO = 0;
    QString XPTitle, XPComment, XPAuthor, XPKeywords, XPSubject;
    // GPS position in signed decimal degrees (south and west negative).
    bool HasGps = false;
    double GpsLatitude = 0, GpsLongitude = 0;

    static QString OrientationText(int value);
    static QString ExposureProgramText(int value);
    static QString MeteringText(int value);
    static QString LightSourceText(int value);
    static QString FlashText(int value);

private:
    class Reader;
    bool Read(const uchar* data, qint64 size);
};

}  // namespace wzk
