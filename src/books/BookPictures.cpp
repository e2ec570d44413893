/*
 * Turns picture files and bitmaps into compressed pictures of a book document and sizes them in
 * their paragraph. A file is first checked for decoding, then loaded at the pixels the resolution
 * option asks for, turned grey if wanted, encoded and put into the document's picture store.
 * PlaceStoredFile looks in a static cache before all that and remembers what it stored, so a
 * repeated file is placed by reference. The cache follows one picture store at a time and starts
 * afresh when it meets another.
 */
#include "books/BookPictures.h"

#include "core/Person.h"
#include "core/PersonQueries.h"
#include "core/Privacy.h"
#include "platform/Pictures.h"
#include "services/Language.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "settings/PictureLoading.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>

#include <cmath>

namespace wzk {

namespace {

// A point is 1/72 inch. Adding 0.5 before the floor rounds to the nearest pixel: 24 points give 50
// pixels at 150 dpi and 100 at 300, and 25 points at 150 dpi (52.08) give 52.
int PixelsAtDpi(int size, int dpi) { return int(std::floor(size * double(dpi) / 72 + 0.5)); }

int PixelsForOption(int size, int option)
{
    switch (option) {
    // At 72 dpi a point is a pixel, so the size passes through unchanged.
    case 0: return size;
    case 1: return PixelsAtDpi(size, 150);
    // Also takes option 3, which PictureFilePixels handles before it gets here but
    // StoredPicturePixels lets through.
    default: return PixelsAtDpi(size, 300);
    }
}

QByteArray EncodeBookPicture(const QImage& image, TBookPictureCoding coding)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG cannot hold transparency, so an image with an alpha channel is encoded as PNG even when
    // JPEG was asked for.
    const bool jpeg = coding == TBookPictureCoding::Jpeg && !image.hasAlphaChannel();
    // Quality 90 applies to JPEG; -1 leaves PNG at Qt's default. A failed save gives an empty
    // array, which PlaceEncoded takes as its sign to place nothing.
    if (!image.save(&buffer, jpeg ? "JPEG" : "PNG", jpeg ? 90 : -1))
        return {};
    return bytes;
}

// The picture stored in the document and placed at the paragraph's start.
TAXWGraphicPicture* PlaceEncoded(TAXWLogPara* para, const QImage& image, TBookPictureCoding coding)
{
    const QByteArray stream = EncodeBookPicture(image, coding);
    if (stream.isEmpty())
        return nullptr;
    return para->InsertPicture(stream, coding == TBookPictureCoding::Jpeg ? aptJPEG : aptPNG, 0);
}

// Inline, the longer side `length` points, no outer margins.
void SizePlacedPicture(TAXWGraphicPicture* picture, double length)
{
    picture->FWrap = agowInLine;
    // The pixel size only decides which side gets the length: 400 x 300 is set by its width, 300 x
    // 400 by its height, and a square by its width.
    const QSize px = picture->Data()->PixelSize();
    if (px.width() >= px.height())
        picture->WidthAutoHeight(length);
    else
        picture->HeightAutoWidth(length);
    picture->FOMargLeft = 0;
    picture->FOMargRight = 0;
}

void ReportUnreadable(TAXWLogDocEditor* document, const QString& fileName)
{
    // The finished line is itself the key for spotting repeats, so a file counts as the same one
    // by its name as passed in, once the separators are native.
    const QString line = TranslateKeyText(QStringLiteral("PictureNotReadable"), QDir::toNativeSeparators(fileName));
    // one line per file, however often the book wanted it
    if (!document->Report().contains(line))
        document->Report() << line;
}

// Loads the file at p pixels: cut to exactly p x p with crop; otherwise in
// its proportions within p x p (never enlarged).  p < 0: the picture's own
// pixels, a crop then taking the square of its shorter side.  Null (and
// reported) when the file does not decode.
QImage LoadBookPicture(TAXWLogDocEditor* document, const QString& fileName, int p, bool crop)
{
    // A file that fails here has already been reported by the check, so the early return adds no
    // line of its own.
    if (!BookPictureUsable(document, fileName))
        return {};
    QImage image;
    if (p < 0) {
        LoadDecodedPictureFile(image, fileName, -1, -1, false);
        if (crop && !image.isNull()) {
            // A picture of 600 x 400 becomes 400 x 400, so the crop never enlarges it.
            const int side = std::min(image.width(), image.height());
            image = FillPictureArea(image, side, side);
        }
    } else {
        LoadDecodedPictureFile(image, fileName, p, p, crop);
        // Whatever size the loader returns, the result stays within p x p. With p = 100, a 400 x
        // 200 image becomes 100 x 50, while an 80 x 60 one is left alone.
        if (!crop && !image.isNull() && (image.width() > p || image.height() > p))
            image = image.scaled(p, p, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (image.isNull())
        ReportUnreadable(document, fileName);
    return image;
}

// A picture file loaded once per document and form: later placements of
// the same file at the same pixels take the stored picture by reference.
// An entry holds the stored bytes, so their address cannot be taken by
// another picture while the entry lives: a document cleared or freed
// since gives a mismatch, never a wrong picture.
struct TStoredPictureKey {
    QString File;
    // Modification time and size mixed into one number by StoredKey, so that a file changed on
    // disk normally misses its old entry.
    qint64 Stamp;
    // The pixels asked for, -1 for the file's own. The size in points is not part of the key,
    // because each placement is sized separately.
    int Pixels;
    bool Crop, Grey;
    bool operator==(const TStoredPictureKey&) const = default;
};
// Must stay in step with operator==: keys that compare equal have to hash equal, or QHash will not
// find them.
size_t qHash(const TStoredPictureKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.File, k.Stamp, k.Pixels, k.Crop, k.Grey);
}
struct TStoredPictureEntry {
    // Position in the store when the entry was made; FindStoredPicture checks it against Bytes
    // before using it.
    int Index;
    QByteArray Bytes;
};
struct TStoredPictures {
    const TAXWPictures* Store = nullptr;
    // The store's count at the last lookup or insertion. A smaller count later shows that the
    // store was cleared.
    int SeenCount = 0;
    QHash<TStoredPictureKey, TStoredPictureEntry> Entries;
};

// Outlives the documents it was used with. Its Store pointer is only compared, never followed, so
// it may point to a store that is gone.
TStoredPictures& StoredPictureCache()
{
    static TStoredPictures cache;
    return cache;
}

TStoredPictureKey StoredKey(const QString& fileName, int pixels, bool crop, bool grey)
{
    // The absolute path lets a relative and a full name of the same file share one entry.
    const QFileInfo info(fileName);
    return {info.absoluteFilePath(), info.lastModified().toMSecsSinceEpoch() ^ (info.size() << 20), pixels, crop, grey};
}

TAXWPictureData* FindStoredPicture(const TAXWPictures& store, const TStoredPictureKey& key)
{
    TStoredPictures& cache = StoredPictureCache();
    // another document, or this one cleared: start afresh
    if (cache.Store != &store || store.Count() < cache.SeenCount) {
        cache.Entries.clear();
        cache.Store = &store;
    }
    // Updated on a miss as well, so that the next call compares with the latest count.
    cache.SeenCount = store.Count();
    const auto it = cache.Entries.constFind(key);
    if (it == cache.Entries.cend())
        return nullptr;
    // Compares the address of the bytes, not their content. This catches a store that was cleared
    // and refilled beyond SeenCount, which the count test above cannot notice; the stale entry is
    // then dropped and the file loaded again.
    if (it->Index < store.Count() && store.At(it->Index)->Bytes().constData() == it->Bytes.constData())
        return store.At(it->Index);
    cache.Entries.erase(it);
    return nullptr;
}

void RememberStoredPicture(const TAXWPictures& store, const TStoredPictureKey& key, const TAXWPictureData* data)
{
    TStoredPictures& cache = StoredPictureCache();
    // Searches from the end, where a picture just stored is most likely to be. Data that is not in
    // the store leaves no entry.
    for (int i = store.Count() - 1; i >= 0; --i)
        if (store.At(i) == data) {
            cache.Entries.insert(key, {i, data->Bytes()});
            break;
        }
    cache.SeenCount = store.Count();
}

// Places the stored picture of the key, or loads, greys, stores and places
// the file; null when it does not decode.
TAXWGraphicPicture* PlaceStoredFile(TAXWLogPara* para, const QString& fileName, int pixels, bool crop, bool grey)
{
    TAXWPictures& store = para->Document()->Pictures;
    const TStoredPictureKey key = StoredKey(fileName, pixels, crop, grey);
    // A hit skips the decode check, loading, greying and encoding; the file is asked only for its
    // path, time and size.
    if (TAXWPictureData* stored = FindStoredPicture(store, key))
        return para->InsertPicture(stored, 0);
    QImage image = LoadBookPicture(para->Document(), fileName, pixels, crop);
    if (image.isNull())
        return nullptr;
    // Greyed before encoding, so the stored bytes are grey themselves. That is why the key has to
    // carry the grey flag.
    if (grey)
        ConvertToGrayscale(image);
    TAXWGraphicPicture* picture = PlaceEncoded(para, image, CodingForFile(fileName));
    if (picture)
        RememberStoredPicture(store, key, picture->Data());
    return picture;
}

}  // namespace

int PictureFilePixels(int size)
{
    // For 24 points the options 0 to 3 give 24, 50, 100 and -1, and LoadBookPicture reads -1 as
    // the file's own pixels.
    const int option = Options().BookPicDpi;
    return option == 3 ? -1 : PixelsForOption(size, option);
}

int StoredPicturePixels(int size) { return PixelsForOption(size, Options().BookPicDpi); }

TBookPictureCoding CodingForFile(const QString& fileName)
{
    if (IsJpegFile(fileName) || IsTiffFile(fileName))
        return TBookPictureCoding::Jpeg;
    // Qt judges by the file's content, so a BMP named .png still counts as a photograph. The
    // suffix decides only when Qt recognises nothing.
    QByteArray format = QImageReader::imageFormat(fileName).toLower();
    if (format.isEmpty())
        format = QFileInfo(fileName).suffix().toLower().toLatin1();
    for (const char* photo : {"jpeg", "jpg", "tif", "tiff", "jp2", "j2k", "jpx", "bmp", "webp", "heic", "heif"})
        if (format == photo)
            return TBookPictureCoding::Jpeg;
    return TBookPictureCoding::Png;
}

bool BookPictureReadable(const QString& fileName)
{
    return PictureDecodesWhole(fileName);
}

QString BookPictureFileIfUsable(TAXWLogDocEditor* document, const QString& fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return QString();
    return BookPictureUsable(document, fileName) ? fileName : QString();
}

bool BookPictureUsable(TAXWLogDocEditor* document, const QString& fileName)
{
    if (BookPictureReadable(fileName))
        return true;
    ReportUnreadable(document, fileName);
    return false;
}

TAXWGraphicPicture* InsertBitmapPicture(TAXWLogPara* para, QImage& bitmap, int size, TBookPictureCoding coding)
{
    if (!para || bitmap.isNull())
        return nullptr;
    if (Options().BookMonochrome)
        ConvertToGrayscale(bitmap);
    TAXWGraphicPicture* picture = PlaceEncoded(para, bitmap, coding);
    // Set even when the picture could not be stored, whereas InsertPictureFile leaves the
    // paragraph alone in that case.
    para->PAPX().Alignment = axptaRight;
    // A size of 100 gives 90.5 points, and 24 gives 21.5 (21.6 floored, plus a half).
    if (picture)
        SizePlacedPicture(picture, std::floor(0.9 * size) + 0.5);
    return picture;
}

TAXWGraphicPicture* InsertPictureFile(TAXWLogPara* para, const QString& fileName, int size, bool crop)
{
    return InsertPictureFile(para, fileName, size, crop, Options().BookMonochrome);
}

TAXWGraphicPicture* InsertPictureFile(TAXWLogPara* para, const QString& fileName, int size, bool crop, bool grey)
{
    if (!para)
        return nullptr;
    // as InsertBitmapPicture with the loaded picture, stored once per document
    TAXWGraphicPicture* picture = PlaceStoredFile(para, fileName, PictureFilePixels(size), crop, grey);
    if (!picture)
        return nullptr;
    para->PAPX().Alignment = axptaRight;
    SizePlacedPicture(picture, std::floor(0.9 * size) + 0.5);
    return picture;
}

TAXWGraphicPicture* InsertPersonPicture(TAXWLogPara* para, TPerson* person, int size, bool monochrome,
                                        TAXWPictureData* male, TAXWPictureData* female, TAXWPictureData* unknown,
                                        bool hideLiving)
{
    if (!para || !person)
        return nullptr;
    QString fileName;
    const int i = person->PrimaryPictureIndex();
    // Either rule is enough to hide the picture. The file name then stays empty, and the person
    // gets a placeholder like one without a picture.
    const bool hidden = (Options().NoPrintPrivacy && person->IsPrivate()) || (hideLiving && !IsDeadLongEnoughPerson(person));
    if (i >= 0 && !hidden && !IsDocumentOrIgnoredAt(person, i))
        fileName = person->GetMediaPath(i);

    TAXWGraphicPicture* picture = nullptr;
    // Grey follows the caller's argument here, not BookMonochrome. A missing file is passed over
    // silently, while an unreadable one is reported during loading.
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile())
        picture = PlaceStoredFile(para, fileName, StoredPicturePixels(size), Options().BookProfilePicSquare, monochrome);
    if (!picture) {
        // missing or unreadable: the placeholder of the person's sex, or nothing
        const int sex = person->GetSex();
        TAXWPictureData* placeholder = sex == 1 ? male : sex == 2 ? female : unknown;
        if (placeholder)
            picture = para->InsertPicture(placeholder, 0);
    }
    if (picture)
        SizePlacedPicture(picture, size);
    para->PAPX().SpaceBefore = 0;
    para->PAPX().SpaceAfter = 0;
    return picture;
}

TAXWPictureData* AddDocumentPicture(TDOCXReadWrite* document, const QString& fileName, int size, bool monochrome)
{
    if (!document || fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return nullptr;
    // Goes past the cache of placed files, so the caller has to keep the returned pointer to place
    // the picture again.
    QImage image = LoadBookPicture(&document->Editor, fileName, StoredPicturePixels(size), false);
    if (image.isNull())
        return nullptr;
    if (monochrome)
        ConvertToGrayscale(image);
    return document->Editor.Pictures.AddPicture(EncodeBookPicture(image, CodingForFile(fileName)));
}

TBookPlaceholders AddPlaceholderPictures(TDOCXReadWrite* document)
{
    const TOptions& o = Options();
    TBookPlaceholders placeholders;
    placeholders.Male = AddDocumentPicture(document, o.MaleProfileFile, 24, o.BookMonochrome);
    placeholders.Female = AddDocumentPicture(document, o.FemaleProfileFile, 24, o.BookMonochrome);
    placeholders.Unknown = AddDocumentPicture(document, o.UnknownProfileFile, 24, o.BookMonochrome);
    return placeholders;
}

}  // namespace wzk
