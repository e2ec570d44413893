/*
 * Builds one running text from a person's or a partnership's record, and files index entries and
 * source citations as side effects while that text grows. Both builders walk the record's
 * children, join each piece onto one string and hand a shared context to the small helpers above
 * them. The marks on the lines are shared state: the person builder clears them and sets them as
 * its passes take lines, so its last pass sees what is left, while the family builder only reads
 * them and relies on the caller to have set them. Citation numbers follow the order of the calls,
 * so moving a pass renumbers the sources.
 */
#include "render/BookFacts.h"

#include "base/FileNames.h"
#include "core/CallNames.h"
#include "core/CoreGlobals.h"
#include "core/FactLabels.h"
#include "core/FactTree.h"
#include "core/FactTitles.h"
#include "core/Family.h"
#include "core/Godparents.h"
#include "core/LifeDates.h"
#include "core/MyData.h"
#include "core/NameIndex.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "core/RecordRenderer.h"
#include "core/RecordTexts.h"
#include "core/TagInfo.h"
#include "core/ValueTexts.h"
#include "dates/DateSortKey.h"
#include "render/BookIndex.h"
#include "services/Language.h"
#include "settings/BookMarkup.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <algorithm>
#include <vector>

namespace wzk {

namespace {

// What one call writes for: the paragraph or the book's lists, the
// persons the index entries are filed under, the source list.
struct BookFactsContext {
    // Null sends place and occupation entries to the book's lists; names of godparents and
    // witnesses are then not indexed.
    TParaIndexReferences* Paragraph = nullptr;
    // Null makes sources be written out as remarks even when the numbered source index is switched
    // on.
    TBookSourceList* Sources = nullptr;
    // Passed on unread as the life dates of index entries; "?" makes entries of form 2 compute
    // them for the person being filed.
    QString DatesText;
    // Either may be null and is skipped; both set means that one text is filed twice, once under
    // each person.
    TPerson* Persons[2] = {nullptr, nullptr};
    bool WithNotes = false;
};

QString PlaceTextOf(const TMyData* line)
{
    return GetShortPlaceNameIf(GetPlaceText(line), Options().BookShortenPlaces);
}

// Files the text under every person given, into the paragraph's index or
// the book's list; the text comes back unchanged.
QString FileIndexEntries(const BookFactsContext& c, const QString& text, int form, const QString& index,
                         TBookIndexList* list)
{
    for (TPerson* p : c.Persons) {
        if (!p)
            continue;
        // The list entry refers to the person's book number alone, so partnership and child stay
        // 0: work number 12 gives the reference (12, 0, 0).
        if (c.Paragraph)
            GetIndexEntryText(text, form, c.Paragraph, index, p, c.DatesText);
        else
            AddIndexListEntry(list, text, form, p, c.DatesText, TFamId(qint32(p->WorkNumber)));
    }
    return text;
}

QString PlaceReferences(const BookFactsContext& c, const TMyData* line)
{
    // The same shortened name is printed and filed, so the index agrees with the running text.
    return FileIndexEntries(c, PlaceTextOf(line), Options().BookPlaceIndex2, QStringLiteral("places"),
                            BookPlaceIndexList);
}

QString AddressTextOf(TMyData* line)
{
    QString text = JoinWithComma(JoinLinesComma(line->GetValueByPath(u"ADDR")),
                                 JoinWithSpace(line->GetValueByPath(u"ADDR.POST"), line->GetValueByPath(u"ADDR.CITY")));
    // An address that merely repeats the place is dropped. The comparison uses the full place
    // text, not the shortened one, and comes before the contact details are added, so those
    // survive a dropped address.
    if (text == GetPlaceText(line))
        text.clear();
    if (line->GetTag() == u"RESI")
        for (const QString& tag : {QStringLiteral("PHON"), QStringLiteral("FAX"), QStringLiteral("EMAIL"),
                                   QStringLiteral("WWW")})
            text = AppendSubRecordText(text, line, tag);
    return text;
}

QString ApplyStillborn(const QString& text, const TMyData* line)
{
    // Only a DEAT line whose AGE is STILLBORN changes. An empty text becomes the stillborn wording
    // alone; a text such as "Berlin" keeps its place in front and gets the wording in parentheses
    // behind it.
    if (line->GetTag() != u"DEAT" || !ContainsExactTagValue(line, QStringLiteral("AGE"), QStringLiteral("STILLBORN")))
        return text;
    const QString stillborn = GetStillbornText(line);
    return text.isEmpty() ? stillborn : JoinWithSpace(text, Parenthesize(stillborn));
}

QString NotesRemark(const BookFactsContext& c, const TMyData* line)
{
    if (!c.WithNotes)
        return QString();
    return FormatItalicRemark(ControlCharsToSpaces(CollectTagText(line, QStringLiteral("NOTE"))));
}

// The line's sources added to the text: numbered citations directly behind
// it, else an italic remark after a comma.
QString AddSources(const BookFactsContext& c, const QString& text, const TMyData* line)
{
    const TOptions& o = Options();
    if (!o.ListSources)
        return text;
    // Numbering needs both the option and a list to number in. The marks join without a space or
    // comma, so whatever is appended to the text beforehand is what they stand behind.
    if (o.BookSourceIndex && c.Sources)
        return text + GetSourceCitationsText(line, c.Sources);
    return JoinWithComma(text, FormatItalicRemark(PrefixWithKeyText(
                                   QStringLiteral("SOUR"), ControlCharsToSpaces(CollectTagText(line, QStringLiteral("SOUR"))))));
}

// The notes remark and the sources of a line, into the text.
QString AddNotesAndSources(const BookFactsContext& c, const QString& text, const TMyData* line)
{
    // The notes go in first, so that numbered marks end up behind the note and not between the
    // fact and its note.
    return AddSources(c, JoinWithComma(text, NotesRemark(c, line)), line);
}

// Godparents (person events) or witnesses (partnership events) as one
// italic remark; names indexed when the paragraph takes them.
QString LinkedPersonsRemark(const BookFactsContext& c, const TMyData* line, bool godparents)
{
    // The list starts with the names written as text in the line; the linked persons found below
    // are appended to it. A link that leads to no person is passed over.
    QString list = godparents ? GetGodparentsText(line) : GetWitnessesText(line);
    const int n = godparents ? CountGodparents(line) : CountMarriageWitnesses(line);
    for (int i = 0; i < n; ++i) {
        TPerson* p = godparents ? GetGodparent(line, i) : GetMarriageWitness(line, i);
        if (!p)
            continue;
        if (Options().BookNameIndex != 0 && c.Paragraph)
            c.Paragraph->AddINDEXReference(QStringLiteral("names"), GetPersonIndexText(p, true));
        list = JoinWithComma(list, GetPersonDisplayNameOpt(p, true));
    }
    if (list.isEmpty())
        return QString();
    const QString key = godparents ? QStringLiteral("GodParents") : QStringLiteral("WitnessesOfMarriage");
    return FormatItalicRemark(TranslateKey(key) + QStringLiteral(": ") + list);
}

// Only an empty DATE value counts as undated; a date text that cannot be understood still makes
// the line a dated one.
bool Undated(const TMyData* line) { return line->GetValueByPath(u"DATE").isEmpty(); }

// Without the tag table each tag counts as kind 1, which both builders accept, so facts are still
// written.
int TagKindOf(const TMyData* line) { return TagInfo ? TagInfo->TagKind(line->GetTag()) : 1; }

bool Left(const TMyData* line) { return Options().NoPrintPrivacy && IsPrivate(line); }

// Religion and occupation lines: not done, facts, undated, not left out.
bool TakesLine(const TMyData* line) { return !line->IsMarked() && IsEvent(line) && Undated(line) && !Left(line); }

// Looks at one line only: when the first BIRT has a value other than "Y", a second "BIRT Y" is not
// marked in its place.
void MarkFirst(TMyData* record, QStringView tag, bool onlyValueY)
{
    TMyData* line = record->FindChild(tag);
    if (line && (!onlyValueY || line->GetValue() == u"Y"))
        line->SetMarked(true);
}

}  // namespace

// A null line is not denied. Outside DIV the value must be exactly "N"; a lower-case "n" or a
// longer text counts as a fact.
bool IsDeniedFact(const TMyData* line)
{
    // A divorce is told by the one rule the charts and lists follow.
    return line && (line->GetTag() == u"DIV" ? !IsDivorceLine(line) : line->GetValue() == u"N");
}

QString BuildPersonBookFacts(TMyData* record, TParaIndexReferences* paragraph, TBookSourceList* sources,
                             const QString& datesText, TPerson* first, TPerson* second, bool withNotes)
{
    if (!record)
        return QString();
    const TOptions& o = Options();
    // The braces fill the context in the order its fields are declared, so reordering the fields
    // would silently mix up values of like type.
    BookFactsContext c{paragraph, sources, datesText, {first, second}, withNotes};
    QString t;

    // The marks must be cleared before any are set. Sex and a bare "Y" for birth or death are then
    // marked at once, which keeps them out of the last pass.
    SetMark(record, 0);
    MarkFirst(record, u"SEX", false);
    MarkFirst(record, u"BIRT", true);
    MarkFirst(record, u"DEAT", true);

    // Further names; the first contributes only its notes and sources.
    int nameNo = 0;
    for (int i = 0; i < record->ChildCount(); ++i) {
        TMyData* line = record->GetChild(i);
        if (line->GetTag() != u"NAME")
            continue;
        line->SetMarked(true);
        // A sort name is marked but not counted. With names A, a sort name and B, A is number 0
        // and adds only its notes and sources, while B is number 1 and is written out.
        if (IsSortName(line))
            continue;
        // Backslashes from the data are doubled because a backslash also starts markup codes in
        // this text, such as the "\P" around citation marks.
        if (nameNo++ > 0)
            t = JoinWithComma(t, JoinNonEmpty(GetTypeDisplayText(line),
                                              DoubleBackslashes(GetNameTextSurnameFirst(line, false, false)),
                                              QStringLiteral(": ")));
        t = AddNotesAndSources(c, t, line);
    }

    // Religion.
    for (int i = 0; i < record->ChildCount(); ++i) {
        TMyData* line = record->GetChild(i);
        if (line->GetTag() != u"RELI")
            continue;
        if (TakesLine(line)) {
            // Looking up the place also files it in the index, so this must stay behind the
            // TakesLine test; otherwise a private line would leave an index entry.
            const QString place = PlaceReferences(c, line);
            t = JoinWithComma(t, JoinWithSpace(DoubleBackslashes(line->GetValue()), FormatItalicRemark(place)));
            t = AddNotesAndSources(c, t, line);
        }
        // Marked even when it was not taken, so that a private or dated line is not considered
        // again by the last pass.
        line->SetMarked(true);
    }

    // The record's own notes and sources, here unless they go to the end.
    if (!o.ListNoteSourceAtEnd) {
        QString r = withNotes ? ControlCharsToSpaces(CollectTagText(record, QStringLiteral("NOTE"))) : QString();
        if (o.ListSources) {
            // Numbered marks go onto the text at once and so stand before the notes remark.
            // Written-out sources instead share that remark with the notes, behind a semicolon.
            if (o.BookSourceIndex && sources)
                t += GetSourceCitationsText(record, sources);
            else
                r = JoinWithSemicolon(r, PrefixWithKeyText(QStringLiteral("SOUR"),
                                                            ControlCharsToSpaces(CollectTagText(record, QStringLiteral("SOUR")))));
        }
        const QString remark = o.FBItalic ? FormatItalicRemark(ReplaceNewlinesIfOption(r))
                                          : Parenthesize(DoubleBackslashes(ReplaceNewlinesIfOption(r)));
        t = JoinWithSpace(t, remark);
    }

    // Occupations.
    bool firstOccupation = true;
    for (int i = 0; i < record->ChildCount(); ++i) {
        TMyData* line = record->GetChild(i);
        if (line->GetTag() != u"OCCU")
            continue;
        if (TakesLine(line)) {
            const QString place = PlaceReferences(c, line);
            // Called only for its filing: the index gets the plain value, while the printed text
            // below gets the value with doubled backslashes.
            FileIndexEntries(c, line->GetValue(), o.BookOccuIndex2, QStringLiteral("jobs"), BookOccupationIndexList);
            QString b = JoinWithSpace(JoinWithSpace(DoubleBackslashes(line->GetValue()), DoubleBackslashes(place)),
                                      FormatItalicRemark(AddressTextOf(line)));
            // The prefix goes before the first occupation actually written, not the first in the
            // record. If the first OCCU line is private, the second one carries it, and later ones
            // follow after commas without it.
            if (firstOccupation && o.OccuPrefix)
                b = JoinNonEmpty(TranslateKey(QStringLiteral("OCCU")), b, QStringLiteral(": "));
            firstOccupation = false;
            t = JoinWithComma(t, b);
            t = AddNotesAndSources(c, t, line);
        }
        line->SetMarked(true);
    }

    // Every other undated fact.
    for (int i = 0; i < record->ChildCount(); ++i) {
        TMyData* line = record->GetChild(i);
        const QString& tag = line->GetTag();
        // Marks keep out what the earlier passes handled; the remaining tests drop notes,
        // reference numbers, dated, private and denied lines.
        if (line->IsMarked() || !IsEvent(line) || tag == u"NOTE" || tag == u"REFN" || !Undated(line) || Left(line) ||
            IsDeniedFact(line))
            continue;
        const int kind = TagKindOf(line);
        if (kind != 1 && kind != 5)
            continue;
        const QString place = PlaceReferences(c, line);
        // A "Y" only says that the event took place, so it is not printed. A line with "Y" and a
        // place still gives label and place; a line with "Y" and nothing else ends up empty and is
        // left out below.
        QString b = line->GetValue() == u"Y" ? QString() : line->GetValue();
        // A value that points to a person is replaced by that person's name; a pointer that finds
        // nobody is printed as it stands.
        if (TPerson* p = coretext::IsXref(b) && AllData ? AllData->GetPerson(b) : nullptr)
            b = NameToBookMarkup(GetPersonNameByRecordEx(p, false));
        else
            b = DoubleBackslashes(b);
        b = ApplyStillborn(JoinWithSpace(b, DoubleBackslashes(place)), line);
        b = JoinWithSpace(b, FormatItalicRemark(AddressTextOf(line)));
        // The tag table decides which tags show a cause, godparents or witnesses; without the
        // table none of these are added.
        if (TagInfo && TagInfo->IndiTagProperty(tag, 15))
            b = JoinWithSpace(b, FormatItalicRemark(line->GetValueByPath(u"CAUS")));
        if (TagInfo && TagInfo->IndiTagProperty(tag, 10))
            b = JoinWithSpace(b, LinkedPersonsRemark(c, line, true));
        if (TagInfo && TagInfo->FamTagProperty(tag, 10))
            b = JoinWithSpace(b, LinkedPersonsRemark(c, line, false));
        // Added before the test for emptiness, so a fact that has nothing but a note or a source
        // is still written behind its label.
        b = AddNotesAndSources(c, b, line);
        if (!b.isEmpty())
            t = JoinWithComma(t, JoinWithSpace(GetFactBookLabel(line, true), b));
    }

    // Done once on the finished text, so it covers line breaks from every pass.
    if (o.ReplaceNewlines)
        t = JoinLinesComma(t);
    return t;
}

QString BuildFamilyBookFacts(TMyData* family, TParaIndexReferences* paragraph, TBookSourceList* sources, bool withNotes)
{
    if (!family)
        return QString();
    const TOptions& o = Options();
    TPerson* husband = GetHusband(family);
    TPerson* wife = GetWife(family);
    QString t;

    // Each partner's index entries carry that partner's own life dates.
    auto placeReferences = [&](const TMyData* line) {
        const QString place = PlaceTextOf(line);
        // Each partner may be null. A null paragraph is accepted too: the call then files nothing.
        for (TPerson* p : {husband, wife})
            if (p)
                GetIndexEntryText(place, o.BookPlaceIndex2, paragraph, QStringLiteral("places"), p,
                                  Parenthesize(GetLifeDatesText(p, true)));
        return place;
    };
    // The dates stay empty because places are filed by the lambda above; the context serves only
    // notes, sources and witnesses here.
    BookFactsContext c{paragraph, sources, QString(), {husband, wife}, withNotes};

    // Undated facts; private ones too.
    for (int i = 0; i < family->ChildCount(); ++i) {
        TMyData* line = family->GetChild(i);
        if (line->IsMarked() || !IsEvent(line) || !Undated(line) || IsDeniedFact(line))
            continue;
        const int kind = TagKindOf(line);
        if (kind != 1 && kind != 5)
            continue;
        const QString place = placeReferences(line);
        QString b = ApplyStillborn(DoubleBackslashes(line->GetValue()), line);
        b = JoinWithSpace(JoinWithSpace(b, DoubleBackslashes(place)), FormatItalicRemark(AddressTextOf(line)));
        // True only when no place, address or stillborn wording was joined to the value. The label
        // then stands alone and loses its colon: "X:" becomes "X".
        if (b == u"Y") {
            QString label = GetFactBookLabel(line, false);
            if (label.endsWith(u':'))
                label.chop(1);
            t = JoinWithComma(t, label);
        } else if (!b.isEmpty()) {
            t = JoinWithComma(t, JoinWithSpace(GetFactBookLabel(line, true), b));
        }
        t = AddNotesAndSources(c, t, line);
    }

    // Dated events in date order; equal dates keep the record's order.  A
    // dated "DIV N" is no divorce.
    std::vector<std::pair<QString, TMyData*>> events;
    // The sort key is computed once for each event and kept beside the line, so sorting does not
    // read the dates again.
    for (int i = 0, n = CountDatedEvents(family); i < n; ++i)
        if (TMyData* e = GetDatedEvent(family, i); e && !e->IsMarked() && !(e->GetTag() == u"DIV" && IsDeniedFact(e)))
            events.emplace_back(GetDateSortKey(e->GetValueByPath(u"DATE")), e);
    // Only the keys are compared. Comparing whole pairs would order equal dates by pointer address
    // and lose the record's order.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, e] : events) {
        // The label goes straight onto the result while the event's text is built apart, so an
        // event without further details still leaves its label.
        t = JoinWithComma(t, GetFactBookLabel(e, true));
        const QString place = placeReferences(e);
        QString text = AppendDatePlaceValue(QString(), QString(), DoubleBackslashes(place), e->GetValueByPath(u"DATE"),
                                            DoubleBackslashes(e->GetValue()));
        text = ApplyStillborn(text, e);
        const QString address = AddressTextOf(e);
        if (!address.isEmpty())
            text = JoinWithSpace(text, FormatItalicRemark(address));
        if (TagInfo && TagInfo->FamTagProperty(e->GetTag(), 10))
            text = JoinWithComma(text, LinkedPersonsRemark(c, e, false));
        text = AddNotesAndSources(c, text, e);
        t = JoinWithSpace(t, text);
    }

    // The partnership's own sources; its notes are not written here.
    if (o.ListSources) {
        if (o.BookSourceIndex && sources)
            t += GetSourceCitationsText(family, sources);
        else
            t = JoinWithComma(t, FormatItalicRemark(CollectTagText(family, QStringLiteral("SOUR"))));
    }
    if (o.ReplaceNewlines)
        t = JoinLinesComma(t);
    return t;
}

}  // namespace wzk
