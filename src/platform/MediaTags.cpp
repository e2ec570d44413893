/*
 * Each of the two readers starts from an empty result, fills in what the library finds and returns
 * that result even on failure, so callers test Valid or FileType. For pictures the Exif values are
 * taken first, and only a field still empty is looked up in IPTC or XMP. Exiv2 needs its one-time
 * setup before the first open, and its exceptions end inside the picture reader. The audio reader
 * shares nothing with it but the file check.
 */
#include "platform/MediaTags.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <exiv2/exiv2.hpp>
#include <fileref.h>
#include <tag.h>
#include <tpropertymap.h>

namespace wzk {

namespace {

QString FromTag(const TagLib::String& s)
{
    return QString::fromStdWString(s.toWString());
}

// The lock makes a second thread wait until the setup is complete, not merely begun. The flag is
// set last, so a setup that throws is tried again on the next call.
void InitExiv2()
{
    static QMutex mutex;
    static bool done = false;
    QMutexLocker lock(&mutex);
    if (done)
        return;
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
    done = true;
}

// Windows' XP tags hold UTF-16LE bytes.
QString XpText(const Exiv2::Exifdatum& d)
{
    std::vector<Exiv2::byte> bytes(d.size());
    if (bytes.empty())
        return {};
    d.copy(bytes.data(), Exiv2::littleEndian);
    // Two bytes make one character, so an odd last byte is dropped: 7 bytes give 3 characters.
    QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()), qsizetype(bytes.size() / 2));
    while (s.endsWith(QChar(0)))
        s.chop(1);
    return s;
}

// A missing key gives an empty string, which is what the fallbacks in ReadPictureMetadata test
// for.
template <class Data, class Key>
QString Text(const Data& data, const char* key)
{
    auto it = data.findKey(Key(key));
    if (it == data.end())
        return {};
    return QString::fromStdString(it->toString());
}

QString XmpLangAlt(const Exiv2::XmpData& xmp, const char* key)
{
    auto it = xmp.findKey(Exiv2::XmpKey(key));
    if (it == xmp.end())
        return {};
    QString s = QString::fromStdString(it->toString());
    // 'lang="x-default" Sunset' has its first space at 16, so the text from 17 on, "Sunset",
    // stays. Without a space indexOf gives -1 and the whole string is kept.
    if (s.startsWith(QLatin1String("lang=")))  // 'lang="x-default" text'
        s = s.mid(s.indexOf(' ') + 1);
    return s;
}

}  // namespace

PictureMetadata ReadPictureMetadata(const QString& path)
{
    PictureMetadata m;
    if (!QFileInfo(path).isFile())
        return m;
    InitExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (!image.get())
            return m;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const Exiv2::IptcData& iptc = image->iptcData();
        const Exiv2::XmpData& xmp = image->xmpData();
        m.ImageDesc = Text<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Image.ImageDescription");
        m.Model = Text<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Image.Model");
        m.DateTimeOriginal = Text<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Photo.DateTimeOriginal");
        auto xp = exif.findKey(Exiv2::ExifKey("Exif.Image.XPTitle"));
        if (xp != exif.end())
            m.XPTitle = XpText(*xp);
        if (m.ImageDesc.isEmpty())
            m.ImageDesc = Text<Exiv2::IptcData, Exiv2::IptcKey>(iptc, "Iptc.Application2.Caption");
        if (m.ImageDesc.isEmpty())
            m.ImageDesc = XmpLangAlt(xmp, "Xmp.dc.description");
        if (m.XPTitle.isEmpty())
            m.XPTitle = Text<Exiv2::IptcData, Exiv2::IptcKey>(iptc, "Iptc.Application2.ObjectName");
        if (m.XPTitle.isEmpty())
            m.XPTitle = XmpLangAlt(xmp, "Xmp.dc.title");
        if (m.DateTimeOriginal.isEmpty())
            m.DateTimeOriginal = Text<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.exif.DateTimeOriginal");
        // Exiv2 keeps the terminating zeros of fixed-size ASCII fields.
        for (QString* s : {&m.ImageDesc, &m.Model, &m.XPTitle, &m.DateTimeOriginal})
            while (s->endsWith(QChar(0)))
                s->chop(1);
        m.Valid = !exif.empty() || !iptc.empty() || !xmp.empty();
    } catch (const std::exception&) {
        // Fields read before the exception are dropped too, so an invalid result is an empty one.
        m = PictureMetadata();
    }
    return m;
}

AudioTags ReadAudioTags(const QString& path)
{
    AudioTags t;
    if (!QFileInfo(path).isFile())
        return t;
    const QByteArray name = QFile::encodeName(path);
    // false skips the audio properties such as length and bitrate; only the tags are wanted.
    TagLib::FileRef ref(name.constData(), false);
    if (ref.isNull() || !ref.file()->isValid())
        return t;
    t.FileType = 1;
    if (TagLib::Tag* tag = ref.tag()) {
        t.Artist = FromTag(tag->artist());
        t.Title = FromTag(tag->title());
        t.Album = FromTag(tag->album());
        const TagLib::PropertyMap props = ref.file()->properties();
        // DATE keeps the full stored text, while year() is a bare number with 0 for none.
        const auto date = props.find("DATE");
        if (date != props.end() && !date->second.isEmpty())
            t.Year = FromTag(date->second.front());
        else if (tag->year() != 0)
            t.Year = QString::number(tag->year());
    }
    return t;
}

}  // namespace wzk
