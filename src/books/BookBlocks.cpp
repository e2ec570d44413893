#include "books/BookBlocks.h"

#include "core/Person.h"

#include <QHash>

namespace wzk {

namespace {
QHash<const TPerson*, qint32>& SequenceNumbers()
{
    static QHash<const TPerson*, qint32> numbers;
    return numbers;
}
}  // namespace

qint32 BookEntryNumber(const TPerson* person) { return person ? person->Group : 0; }

void SetBookEntryNumber(TPerson* person, qint32 number)
{
    if (person)
        person->Group = number;
}

qint32 BookSequenceNumber(const TPerson* person) { return SequenceNumbers().value(person, 0); }

void SetBookSequenceNumber(TPerson* person, qint32 sequence)
{
    if (sequence == 0)
        SequenceNumbers().remove(person);
    else
        SequenceNumbers().insert(person, sequence);
}

void ClearBookSequenceNumbers() { SequenceNumbers().clear(); }

void WritePersonFamilyBlock(TAXWLogDocEditor*, qint64, const QString&, TPerson*, TMyData*, bool, bool, bool, bool,
                            TBookSourceList*, qint32, bool)
{
}

void WriteBookBlock(TAXWLogDocEditor* document, qint64 number, const QString& numberText, TPerson* person,
                    TMyData* family, bool familyData, bool greyPictures, bool parentsLine, bool allChildren,
                    TBookSourceList* sources, qint32 colour)
{
    WritePersonFamilyBlock(document, number, numberText, person, family, familyData, greyPictures, parentsLine,
                           allChildren, sources, colour, false);
}

void WriteBookBlockNumbered(TAXWLogDocEditor* document, qint64 number, const QString& numberText, TPerson* person,
                            TMyData* family, bool familyData, bool greyPictures, bool parentsLine, bool allChildren,
                            TBookSourceList* sources)
{
    WriteBookBlock(document, number, numberText, person, family, familyData, greyPictures, parentsLine, allChildren,
                   sources, -1);
}

void WriteBookBlockColoured(TAXWLogDocEditor* document, qint64 number, TPerson* person, TMyData* family,
                            bool familyData, bool greyPictures, bool parentsLine, bool allChildren,
                            TBookSourceList* sources, qint32 colour)
{
    WriteBookBlock(document, number, QString(), person, family, familyData, greyPictures, parentsLine, allChildren,
                   sources, colour);
}

void SetBorderlessCell(TAXWTableCell*, int) {}

void AddFamilySection(TDOCXReadWrite*, TMyData*, bool, const QImage*, const QImage*, const QImage*, bool, bool, bool)
{
}

void AddFamilySection(TDOCXReadWrite* document, TMyData* family, bool monochrome, const QImage* malePlaceholder,
                      const QImage* femalePlaceholder, const QImage* unknownPlaceholder)
{
    AddFamilySection(document, family, monochrome, malePlaceholder, femalePlaceholder, unknownPlaceholder, false,
                     false, false);
}

}  // namespace wzk
