#pragma once
// Pictures in books and sheets: which picture of a person is shown, its
// pixel size from the book's resolution option (BookPicDpi), grey for
// monochrome books, and its size and place in the paragraph.  Sizes are
// whole points: the picture's longer side in the document and the basis of
// the pixel size asked of the loader.
//
// Pictures enter the document compressed: JPEG for photographs (files of
// the photographic kinds), PNG for the rest, never as bitmaps, so that a
// book of thousands of pictures stays small; a file placed again in the
// same document at the same pixels, crop and grey is placed by reference to
// the picture stored the first time.  A picture file that exists
// but cannot be decoded is left out with a line in the document's report
// (TAXWLogDocEditor::Report), never a placeholder icon or a failed book.

#include "books/BookDocument.h"

#include <QImage>
#include <QString>

namespace wzk {

class TPerson;

enum class TBookPictureCoding { Png, Jpeg };

// Pixels asked of the loader for a size in points: 72, 150 or 300 to the
// inch by BookPicDpi 0, 1, 2; at 3 ("max") a picture file keeps its own
// pixels (-1) while person and stored pictures take 300.
int PictureFilePixels(int size);
int StoredPicturePixels(int size);

// JPEG for the photographic kinds (JPEG, TIFF, JPEG 2000, BMP, WebP), PNG
// for the others (drawings, icons, transparent pictures).
TBookPictureCoding CodingForFile(const QString& fileName);
// Whether the file decodes as a picture with all of its data (a known kind
// or a good header is not enough; a JPEG cut short does not count).
bool BookPictureReadable(const QString& fileName);
// The same for a picture the document is to show: a file that does not
// decode gets its line in the document's report (once per file).
bool BookPictureUsable(TAXWLogDocEditor* document, const QString& fileName);
// The file when the document can show it: empty for no name or a missing
// file (left out without a word) and for one that does not decode (left
// out, with its line in the report), so that callers treat both alike.
QString BookPictureFileIfUsable(TAXWLogDocEditor* document, const QString& fileName);

// The bitmap into the paragraph at its start, right-aligned, inline, its
// longer side 90 % of the size (whole points) plus half a point.  With
// BookMonochrome on the caller's bitmap is turned grey first.  Null when
// the picture could not be stored.
TAXWGraphicPicture* InsertBitmapPicture(TAXWLogPara* para, QImage& bitmap, int size,
                                        TBookPictureCoding coding = TBookPictureCoding::Png);
// A picture file loaded at the size's pixels (cut to a square with crop)
// and placed as InsertBitmapPicture does.  An unreadable file is reported
// and left out (null).
TAXWGraphicPicture* InsertPictureFile(TAXWLogPara* para, const QString& fileName, int size, bool crop);
// The same, grey when `grey` is set (BookMonochrome or not).
TAXWGraphicPicture* InsertPictureFile(TAXWLogPara* para, const QString& fileName, int size, bool crop, bool grey);
// The person's primary picture, else the placeholder of the person's sex
// (no other placeholder stands in for a missing one), inline at the start,
// its longer side exactly the size.  The picture of a hidden person (private
// with NoPrintPrivacy on, or living with hideLiving set) is never shown.
// The paragraph's space before and after become 0 whenever a person is
// given.  Null when nothing was placed.
TAXWGraphicPicture* InsertPersonPicture(TAXWLogPara* para, TPerson* person, int size, bool monochrome,
                                        TAXWPictureData* male, TAXWPictureData* female, TAXWPictureData* unknown,
                                        bool hideLiving);
// A picture file stored once in the document's picture store, to be placed
// by reference; null for an empty name, a missing file or one that cannot
// be read (reported).
TAXWPictureData* AddDocumentPicture(TDOCXReadWrite* document, const QString& fileName, int size, bool monochrome);

// The three placeholders every book and sheet makes once, right after its
// styles: MaleProfileFile, FemaleProfileFile, UnknownProfileFile at 24
// points, grey with BookMonochrome.  Each may be null.
struct TBookPlaceholders {
    TAXWPictureData* Male = nullptr;
    TAXWPictureData* Female = nullptr;
    TAXWPictureData* Unknown = nullptr;
};
TBookPlaceholders AddPlaceholderPictures(TDOCXReadWrite* document);

}  // namespace wzk
