#pragma once
// The blocks the ancestor and descendant books and the sheets are made of:
// one table per person (number, name with the running text of the facts,
// dated events, pictures, notes and sources, parents and siblings,
// partnerships, children) and the section of one family (heading and the
// small family tree of children, partners and their parents).

#include <QString>

#include <vector>

namespace wzk {

class TAXWLogDocEditor;
class TAXWPictureData;
class TAXWTableCell;
class TBookSourceList;
class TDOCXReadWrite;
class TMyData;
class TPerson;

// The number a book builder gives each person it describes (the family
// book's entry numbers; 0 for none).  Held in the person's per-computation
// group field, so a book resets it with the other work fields.
qint32 BookEntryNumber(const TPerson* person);
void SetBookEntryNumber(TPerson* person, qint32 number);

// The letter position of a sibling of the proband who shares the book
// number 1 (1 gives "a", 2 "b"; 0 none).  Kept beside the person until the
// book clears them.
qint32 BookSequenceNumber(const TPerson* person);
void SetBookSequenceNumber(TPerson* person, qint32 sequence);
void ClearBookSequenceNumbers();

// One person's block appended to the body of the document.  number above 0
// is the book number, -1 a numbered block without number ("..."), 0 or
// below -1 a block without number column (the sheets); colour is a Windows
// colour value (red in the lowest byte), -1 for no colour bar.
void WritePersonFamilyBlock(TAXWLogDocEditor* document, qint64 number, const QString& numberText, TPerson* person,
                            TMyData* family, bool familyData, bool greyPictures, bool parentsLine, bool allChildren,
                            TBookSourceList* sources, qint32 colour, bool familySheet);

// The entry points of the books and the personal sheets.
void WriteBookBlock(TAXWLogDocEditor* document, qint64 number, const QString& numberText, TPerson* person,
                    TMyData* family, bool familyData, bool greyPictures, bool parentsLine, bool allChildren,
                    TBookSourceList* sources, qint32 colour);
void WriteBookBlockNumbered(TAXWLogDocEditor* document, qint64 number, const QString& numberText, TPerson* person,
                            TMyData* family, bool familyData, bool greyPictures, bool parentsLine, bool allChildren,
                            TBookSourceList* sources);
void WriteBookBlockColoured(TAXWLogDocEditor* document, qint64 number, TPerson* person, TMyData* family,
                            bool familyData, bool greyPictures, bool parentsLine, bool allChildren,
                            TBookSourceList* sources, qint32 colour);

// The pictures a book shows of a record: its own OBJE lines keyed by their
// "_DATE" and position, with showPics 4 also the pictures of its facts
// (keyed by the fact's date), in key order.  Only existing image files not
// marked as document or ignored that decode (one that does not is reported
// into the document); private lines left out under the print privacy; the
// file `excluded` (a profile picture already shown) left out.
struct TBookPictureItem {
    QString Key;
    TMyData* Node = nullptr;
};
std::vector<TBookPictureItem> CollectBookPictures(TAXWLogDocEditor* document, TMyData* record, int showPics,
                                                  const QString& excluded);
// The record a media line names (the line itself when it holds the file).
TMyData* BookMediaRecordOf(TMyData* line);
// The caption under a picture: the title (a fact's medium led by the fact's
// label), then the medium's "_DATE" or the fact's date in parentheses.
QString BookPictureCaption(TMyData* mediaLine);

// A cell of a layout table without visible borders; a negative width leaves
// the width automatic.
void SetBorderlessCell(TAXWTableCell* cell, int width);

// The section of one family: its heading (in the contents of the ancestor
// and descendant books) and, with the family trees option, the family
// table.  The placeholders (AddPlaceholderPictures) stand for persons
// without a picture; each may be null.  The family book passes familyBook; the family sheets also
// showAllParents; hideLiving hides persons not yet dead long enough.
void AddFamilySection(TDOCXReadWrite* document, TMyData* family, bool monochrome, TAXWPictureData* malePlaceholder,
                      TAXWPictureData* femalePlaceholder, TAXWPictureData* unknownPlaceholder, bool familyBook,
                      bool showAllParents, bool hideLiving);
void AddFamilySection(TDOCXReadWrite* document, TMyData* family, bool monochrome, TAXWPictureData* malePlaceholder,
                      TAXWPictureData* femalePlaceholder, TAXWPictureData* unknownPlaceholder);

}  // namespace wzk
