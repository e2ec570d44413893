#pragma once
// What media files say about themselves: the description, camera model,
// title and recording date of a picture (Exif, else IPTC and XMP, read with
// Exiv2) and the artist, title, album and date of an audio file (TagLib).
// Files that cannot be read give an invalid result, never an error.

#include <QString>

namespace wzk {

struct PictureMetadata {
    bool Valid = false;        // the file's metadata could be read
    QString ImageDesc;         // Exif ImageDescription, else IPTC caption or XMP description
    QString Model;             // Exif camera model
    QString XPTitle;           // Exif XPTitle, else IPTC object name or XMP title
    QString DateTimeOriginal;  // "yyyy:MM:dd hh:mm:ss" as stored
};
PictureMetadata ReadPictureMetadata(const QString& path);

struct AudioTags {
    int FileType = 0;  // 0: no audio file the tag reader knows
    QString Artist, Title, Album;
    QString Year;      // the stored date text ("1962", "1999-12-24T18:00"), else the year
};
AudioTags ReadAudioTags(const QString& path);

}  // namespace wzk
