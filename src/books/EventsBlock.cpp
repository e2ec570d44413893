/*
 * Turns one event or fact line of a person's record into the text a book prints: a label, then
 * date, place and value, then a remark gathered from the line's details. Each call can also file
 * index entries and mark linked persons as mentioned, so it does more than format. The key of the
 * last event outlives the call and decides whether the next label is printed; events must
 * therefore be passed in print order, with a reset where a label has to appear again. Linked
 * persons pass a privacy check before their names are written.
 */
#include "books/EventsBlock.h"

#include "base/FileNames.h"
#include "books/BookIndexEntries.h"
#include "core/AllData.h"
#include "core/CallNames.h"
#include "core/FactLabels.h"
#include "core/FactTitles.h"
#include "core/Godparents.h"
#include "core/Media.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "core/Privacy.h"
#include "core/RecordHelpers.h"
#include "core/RecordRenderer.h"
#include "core/RecordTexts.h"
#include "core/TagInfo.h"
#include "render/BookIndex.h"
#include "services/Language.h"
#include "settings/BookMarkup.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

namespace wzk {

namespace {

// One key shared by all calls, handed out by reference so that the event text, the getter and the
// reset work on the same string.
QString& LastKey()
{
    static QString key;
    return key;
}

bool FamilyBookBuilt() { return Options().BookType == 2; }

// This set steers two things: which lines pass when birthEventsOnly is set, and which lines the
// family book may print without details.
bool IsBirthTag(QStringView tag) { return tag == u"BIRT" || tag == u"CHR" || tag == u"BAPM"; }

// A person a line names may be written: not private under the print
// privacy, and in the family book with its privacy dead long enough.
bool MayNameInBook(TPerson* p)
{
    const TOptions& o = Options();
    if (o.NoPrintPrivacy && p->IsPrivate())
        return false;
    return !(FamilyBookBuilt() && o.FBDatenschutz && !IsDeadLongEnoughPerson(p));
}

// Mentioned in the book without a number of its own.
void MarkMentioned(TPerson* p)
{
    // Only a zero is replaced, so a person who already has a number keeps it.
    if (p->WorkNumber == 0)
        p->WorkNumber = -1;
}

// Godparents or witnesses of the line: the free text, then each linked
// person that may be named, filed in the family book's name list.
QString LinkedPersonsText(const TMyData* line, const QString& key, int entryIndex, QString (*freeText)(const TMyData*),
                          int (*count)(const TMyData*), TPerson* (*get)(const TMyData*, int))
{
    QString g = freeText(line);
    const int n = count(line);
    if (g.isEmpty() && n == 0)
        return QString();
    for (int i = 0; i < n; ++i) {
        TPerson* p = get(line, i);
        if (!p || !MayNameInBook(p))
            continue;
        // Entry indexes count from 0 and the ids in the index from 1: entryIndex 0 is filed under
        // TFamId 1. A negative index means there is no entry to point to, so nothing is filed.
        if (entryIndex >= 0 && Options().BookNameIndex != 0)
            for (const QString& text : PersonNameIndexTexts(p))
                AddFamilyBookIndexEntry(BookNameIndexList, text, TFamId(entryIndex + 1));
        g = JoinWithComma(g, GetPersonDisplayNameForBook(p, true));
        g = JoinWithSpace(g, GetParentEntryRef(p));
        MarkMentioned(p);
    }
    // The text can still be empty here when every linked person was held back; the label is then
    // dropped as well.
    return g.isEmpty() ? g : TranslateKey(key) + QStringLiteral(": ") + g;
}

QString ValueText(TMyData* line)
{
    const QString value = line->GetValue();
    // "Y" only states that the event took place. It is no printable value, and GetBookEventText
    // looks at the stored value again to handle it.
    if (value.isEmpty() || value == u"Y")
        return QString();
    if (line->GetTag() == u"ASSO") {
        // The value of an ASSO line is a reference to a person. If it can't be resolved or the
        // person may not be named, the value stays empty and the raw reference is not printed.
        TPerson* p = AllData ? AllData->GetPerson(value) : nullptr;
        if (!p || !MayNameInBook(p))
            return QString();
        const TOptions& o = Options();
        MarkMentioned(p);
        return JoinWithSpace(GetPersonNameText(p, o.VornamenZuerstImNavigator, o.RufnameOnly), GetParentEntryRef(p));
    }
    if (line->GetTag() == u"SEX")
        return GetSexDisplayText(value);
    // A name as it reads, not in its stored form with slashes.
    if (line->GetTag() == u"NAME")
        return GetNameText(line, false);
    return value;
}

QString OneLineNodeText(const TMyData* line, const QString& tag)
{
    return ReplaceNewlinesIfOptionWith(ControlCharsToSpaces(CollectTagText(line, tag)),
                                       QStringLiteral("; "));
}

bool TagProperty(bool family, const QString& tag, int position)
{
    // Without the tag table every property counts as unset, so the parts of the remark that depend
    // on one are left out.
    if (!TagInfo)
        return false;
    return family ? TagInfo->FamTagProperty(tag, position) : TagInfo->IndiTagProperty(tag, position);
}

}  // namespace

QString LastEventKey() { return LastKey(); }
void ResetLastEventKey() { LastKey().clear(); }

// Returns an empty string for a null person or line, and for other tags when birthEventsOnly is
// set. These early returns leave the last key and the indexes untouched.
QString GetBookEventText(TPerson* person, TMyData* line, bool noLabel, const QString& lifeDates,
                         TBookSourceList* sources, int entryIndex, bool inChildList, bool birthEventsOnly)
{
    if (!person || !line)
        return QString();
    const TOptions& o = Options();
    const QString tag = line->GetTag();
    if (birthEventsOnly && !IsBirthTag(tag))
        return QString();
    // False only for a birth event in the family book, in the person's own entry, when the person
    // has a parent family. Such a line is cut to label, date, place and value; birthEventsOnly
    // overrides this.
    const bool details = birthEventsOnly
                         || !(FamilyBookBuilt() && person->GetParentFamily() && !inChildList && entryIndex >= 0
                              && IsBirthTag(tag));
    const QString place = GetShortPlaceNameIf(GetPlaceText(line), o.BookShortenPlaces);
    if (entryIndex >= 0)
        AddFamilyBookPlaceIndexText(BookPlaceIndexList, place, o.BookPlaceIndex2, person, lifeDates,
                                    TFamId(entryIndex + 1));
    const QString date = line->GetValueByPath(u"DATE");
    const QString key = GetEventFactKey(line);
    // The comparison must come before the key is overwritten below. With two lines of the same key
    // in a row, the first gets its label and the second none. The key is stored even under
    // noLabel, so an unlabelled event still counts as the previous one.
    QString label = noLabel || key == LastKey() ? QString() : GetFactBookLabelEx(line, true, true);
    LastKey() = key;
    const QString rawValue = ValueText(line);
    // Values and places are data: their backslashes are no book codes.
    const QString value = DoubleBackslashes(rawValue);
    const QString placeText = DoubleBackslashes(place);
    const bool stillborn =
        tag == u"DEAT" && ContainsExactTagValue(line, QStringLiteral("AGE"), QStringLiteral("STILLBORN"));
    QString text;
    if (!place.isEmpty() || !date.isEmpty()) {
        text = AppendDatePlaceValue(QString(), QString(), placeText, date, value);
        if (stillborn)
            text = text.isEmpty() ? GetStillbornText(line) : JoinWithSpace(text, Parenthesize(GetStillbornText(line)));
    } else {
        if (stillborn)
            label = JoinNonEmpty(label, GetStillbornText(line), QStringLiteral(" "));
        // A bare "Y" without date or place leaves just the label: "Baptism:" becomes "Baptism",
        // while a label without a colon gets dots after it.
        if (line->GetValue() == u"Y") {
            if (label.endsWith(u':'))
                label.chop(1);
            else
                label = JoinNonEmpty(label, QStringLiteral("..."), QStringLiteral(" "));
        }
        text = value;
    }
    // The index takes the raw value; the doubled backslashes are meant for the running text only.
    if (entryIndex >= 0 && tag == u"OCCU" && !rawValue.isEmpty() && o.BookOccuIndex2 > 0)
        AddIndexListEntry(BookOccupationIndexList, rawValue, o.BookOccuIndex2, person, lifeDates, TFamId(entryIndex + 1));
    text = JoinNonEmpty(label, text, QStringLiteral(" "));
    // Leaves after the index entries and the last key have been written, so a shortened line still
    // counts for both.
    if (!details)
        return text;

    QString d;
    if (FamilyBookBuilt() && TagProperty(false, GetTagWithType(line), 16))
        d = JoinWithSemicolon(d, line->GetValueByPath(u"RELI"));
    d = JoinWithSpace(d, JoinWithComma(JoinLinesComma(line->GetValueByPath(u"ADDR")),
                                       JoinWithSpace(line->GetValueByPath(u"ADDR.POST"),
                                                     line->GetValueByPath(u"ADDR.CITY"))));
    // Compared with the full place text, not the shortened one, so an address that merely repeats
    // the place is not printed twice.
    if (d == GetPlaceText(line))
        d.clear();
    if (tag == u"RESI")
        for (const char* contact : {"PHON", "FAX", "EMAIL", "WWW"})
            d = AppendSubRecordText(d, line, QString::fromLatin1(contact));
    if (TagProperty(false, tag, 15))
        d = JoinWithSemicolon(d, PrefixWithKeyText(tag == u"DEAT" ? QStringLiteral("CauseOfDeath")
                                                                  : QStringLiteral("CAUS"),
                                                   line->GetValueByPath(u"CAUS")));
    // In the family book, a person with a parent family gets godparents only in a child list or
    // without an entry index. Birth events reach this test despite the return above when
    // birthEventsOnly is set.
    if ((entryIndex == -1 || !FamilyBookBuilt() || !person->GetParentFamily() || inChildList)
        && TagProperty(false, tag, 10))
        d = JoinWithSemicolon(d, LinkedPersonsText(line, QStringLiteral("GodParents"), entryIndex, &GetGodparentsText,
                                                   &CountGodparents, &GetGodparent));
    // Witnesses are looked up in the family tag properties, unlike the godparents, and have no
    // family book restriction.
    if (TagProperty(true, tag, 10))
        d = JoinWithSemicolon(d, LinkedPersonsText(line, QStringLiteral("WitnessesOfMarriage"), entryIndex,
                                                   &GetWitnessesText, &CountMarriageWitnesses, &GetMarriageWitness));
    if (o.ListNotes)
        d = JoinWithSemicolon(d, OneLineNodeText(line, QStringLiteral("NOTE")));
    if (o.ListSources) {
        if (o.BookSourceIndex && sources && !(o.FBTypicalOnly && FamilyBookBuilt())) {
            // Citations join the main text rather than the remark, which keeps them outside its
            // parentheses or italics.
            text += GetSourceCitationsText(line, sources);
        } else if (o.ListShortenSources) {
            QString s;
            // The loop ends at the first missing SOUR child, so the citations keep their order in
            // the record.
            for (int n = 0; const TMyData* source = GetNthChildWithTag(line, u"SOUR", n); ++n)
                s = JoinWithSemicolon(s, JoinLinesComma(GetLinkedText(source)));
            d = JoinWithSemicolon(d, PrefixWithKeyText(QStringLiteral("SOUR"), s));
        } else {
            const QString cited = OneLineNodeText(line, QStringLiteral("SOUR"));
            d = JoinWithSemicolon(d, PrefixWithKeyText(QStringLiteral("SOUR"), cited));
        }
    }
    // The remark is data throughout; its backslashes are doubled once here.
    return JoinWithSpace(text, o.FBItalic ? FormatItalicRemark(d) : Parenthesize(DoubleBackslashes(d)));
}

}  // namespace wzk
