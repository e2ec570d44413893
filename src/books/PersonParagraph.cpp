/*
 * Builds the running text of one person for the books, in the markup the paragraphs take.
 * GetPersonParagraphText starts with the bold name and appends further names, the number and the
 * facts; on the way it files the occupation and the places as index references with the paragraph.
 * AppendPersonNumberRef supplies the number and also serves the family sections. An occupation or
 * event on a private line is kept out of text and index alike when the print privacy option is
 * set.
 */
#include "books/PersonParagraph.h"

#include "base/FileNames.h"
#include "books/BookBlocks.h"
#include "core/CallNames.h"
#include "core/FactTitles.h"
#include "core/LifeDates.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "render/BookIndex.h"
#include "settings/BookMarkup.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

namespace wzk {

namespace {

// A null line counts as not hidden, so a value without a line of its own is still printed.
bool HiddenLine(const TMyData* line) { return line && Options().NoPrintPrivacy && IsPrivate(line); }

// The further names of a person in one pair of parentheses; sort names are
// never shown and the names carry no addition behind them.
QString FurtherNamesText(const TPerson* person)
{
    if (person->CountTag(u"NAME") < 2)
        return QString();
    TOptions& o = Options();
    // The option is changed in the shared settings while the names are built and put back
    // afterwards. A return added in between would leave it at 0 for later callers.
    const int kept = o.NoAfterName2;
    o.NoAfterName2 = 0;
    QString others;
    for (int n = 1; const TMyData* line = person->FindChildN(u"NAME", n); ++n)
        if (line->GetValueByPath(u"TYPE") != u"sort")
            others = JoinWithSpace(others, DoubleBackslashes(GetNameText(line, false)));
    o.NoAfterName2 = kept;
    return Parenthesize(others);
}

}  // namespace

QString AppendPersonNumberRef(const QString& text, const TPerson* person)
{
    if (!person || person->WorkNumber <= 0)
        return text;
    QString number = person->WorkText.isEmpty() ? FormatLargeNumber(person->WorkNumber) : person->WorkText;
    // The code 96 + s gives a for 1 and b for 2, so the second sibling with number 1 becomes 1b.
    // Other numbers get no letter.
    if (const qint32 s = BookSequenceNumber(person); person->WorkNumber == 1 && s != 0)
        number += QChar(96 + s);
    return JoinWithSpace(text, u'<' + number + u'>');
}

QString GetPersonParagraphText(TParaIndexReferences* paragraph, TPerson* person)
{
    if (!person)
        return QStringLiteral("\\B...\\b");
    const TOptions& o = Options();
    QString text = QStringLiteral("\\B")
                   + NameToBookMarkup(DotsIfEmpty(GetPersonNameSurnameFirstEx(person, true)))
                   + QStringLiteral("\\b");
    text = JoinWithSpace(text, FurtherNamesText(person));
    text = AppendPersonNumberRef(text, person);
    // The dates go along with the index references and are built just when one of the two indexes
    // has setting 2.
    const QString dates = (o.BookPlaceIndex2 == 2 || o.BookOccuIndex2 == 2)
                              ? Parenthesize(GetLifeDatesTextChecked(person, true))
                              : QString();
    const QString religion = person->GetReligion();
    if (!religion.isEmpty() && !HiddenLine(person->Data->FindChild(u"RELI")))
        text = JoinWithComma(text, religion);
    if (const QString occupation = person->GetOccupation(); !occupation.isEmpty()) {
        if (!HiddenLine(person->FindChildN(u"OCCU", person->PrimaryOccupationIndex()))) {
            GetIndexEntryText(occupation, o.BookOccuIndex2, paragraph, QStringLiteral("jobs"), person, dates);
            text = JoinWithComma(text, occupation);
        }
    }
    struct Event {
        const TMyData* line = nullptr;
        QString date, place, sign;
    };
    const Event events[] = {
        {person->Data->FindChild(u"BIRT"), person->GetBirthDate(), person->GetBirthPlace(), o.GenSignBorn},
        {person->GetChristeningEvent(), person->GetChristeningDate(), person->GetChristeningPlace(),
         o.GenSignChristened},
        {person->Data->FindChild(u"DEAT"), person->GetDeathDate(), person->GetDeathPlace(), o.GenSignDied},
        {person->Data->FindChild(u"BURI"), person->GetBurialDate(), person->GetBurialPlace(), o.GenSignBurried},
    };
    for (const Event& e : events) {
        // An event without date and place is skipped, so its sign does not stand alone. The
        // privacy test comes before the index call, so a hidden event leaves no place in the
        // index.
        if ((e.date.isEmpty() && e.place.isEmpty()) || HiddenLine(e.line))
            continue;
        const QString place = GetShortPlaceNameIf(e.place, o.BookShortenPlaces);
        if (!place.isEmpty())
            GetIndexEntryText(place, o.BookPlaceIndex2, paragraph, QStringLiteral("places"), person, dates);
        if (const QString event = AppendDatePlace(QString(), QString(), DoubleBackslashes(place), e.date); !event.isEmpty())
            text = JoinWithComma(text, ApplyFontMarkup(e.sign) + u' ' + event);
    }
    if (o.ReplaceNewlines)
        text = JoinLinesComma(text);
    return text;
}

}  // namespace wzk
