/*
 * Writes one block of a book, a person with parents, partners, families and children, as the rows
 * of a single table added to the document. The functions at the end of the file fill in arguments
 * for a BlockWriter, whose Write first settles who and what is shown and then calls the row
 * writers from top to bottom. These share the cursor r, the column shift k and a set of flags, so
 * each starts where the one before it stopped. The order matters beyond the layout: the name row
 * can change what later rows show, and the partnership rows change the family and count that the
 * children rows read. WorkNumber, Visited and the marks on the data lines carry state from one
 * block to the next.
 */
#include "books/BookBlocks.h"

#include "base/FileNames.h"
#include "base/Numbers.h"
#include "base/StringList.h"
#include "books/BookDocument.h"
#include "books/BookIndexEntries.h"
#include "books/BookNumbering.h"
#include "books/BookPictures.h"
#include "books/EventsBlock.h"
#include "books/PersonParagraph.h"
#include "core/AllData.h"
#include "core/Ages.h"
#include "core/CallNames.h"
#include "core/CoreGlobals.h"
#include "core/FactLabels.h"
#include "core/FactTitles.h"
#include "core/FactTree.h"
#include "core/Family.h"
#include "core/LifeDates.h"
#include "core/Media.h"
#include "core/MediaLocations.h"
#include "core/PersonList.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/PersonQueries.h"
#include "core/PlaceIndex.h"
#include "core/RecordTexts.h"
#include "core/TagInfo.h"
#include "dates/DateSortKey.h"
#include "render/BookFacts.h"
#include "services/Language.h"
#include "settings/BookMarkup.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <tuple>
#include <vector>

namespace wzk {

namespace {

// The map and its observer are both set up on the first call, so no number can be stored before
// removals are watched. A person without an entry has the number 0.
QHash<const TPerson*, qint32>& SequenceNumbers()
{
    static QHash<const TPerson*, qint32> numbers;
    // Numbers of persons that are gone must not pass to a new person at
    // the same address.
    static const int observer = AddPersonObserver(
        {[](TPerson* removed, TPerson*) { numbers.remove(removed); }, [] { numbers.clear(); }});
    (void)observer;
    return numbers;
}

}  // namespace

// The entry number is kept in the person's Group field, so other code that writes Group overwrites
// it. Without a person the number is 0.
qint32 BookEntryNumber(const TPerson* person) { return person ? person->Group : 0; }

void SetBookEntryNumber(TPerson* person, qint32 number)
{
    if (person)
        person->Group = number;
}

// Returns 0 for a person without a stored number, the same value that SetBookSequenceNumber takes
// to remove one.
qint32 BookSequenceNumber(const TPerson* person) { return SequenceNumbers().value(person, 0); }

void SetBookSequenceNumber(TPerson* person, qint32 sequence)
{
    // Zero is kept as a missing entry, so the map holds just the persons that do have a number.
    if (sequence == 0)
        SequenceNumbers().remove(person);
    else
        SequenceNumbers().insert(person, sequence);
}

// The map lives as long as the program; numbers given for an earlier book stay in force until they
// are cleared here or their persons are removed.
void ClearBookSequenceNumbers() { SequenceNumbers().clear(); }

// Gives a cell a fixed width in points, or an automatic one when the width is negative, and turns
// off its outer and inner lines. Width 0 is a real width here, not the automatic one.
void SetBorderlessCell(TAXWTableCell* cell, int width)
{
    if (!cell)
        return;
    TAXWTableCellProps& props = cell->Props();
    props.AddBorders(0, QColor(0xFF, 0xFF, 0xFF), stbNone, 1);
    for (TAXWBorder* inner : {props.AddBorderInsideH(), props.AddBorderInsideV()}) {
        inner->FStyle = stbNone;
        inner->FWidth = 1;
    }
    props.FWidthType = width < 0 ? atwtAuto : atwtPoints;
    props.FWidth = width < 0 ? 0 : width;
}

// The record a media line names, or the line itself; null when the named
// record is missing.
TMyData* BookMediaRecordOf(TMyData* line)
{
    // A value that is no reference means that the media data sit on the line itself, so the line
    // serves as its own record.
    if (!coretext::IsXref(line->GetValue()))
        return line;
    return AllData ? AllData->GetRecord(QStringLiteral("OBJE"), line->GetValue()) : nullptr;
}

// The file of a media line when it is a picture that the book may show; a
// file that does not decode is reported into the document and left out.
QString BookShowablePicture(TAXWLogDocEditor* document, TMyData* line, const QString& excluded)
{
    // An empty result means that the picture is not to be shown, whatever the reason: record
    // missing, file excluded, no image, marked as document or ignored, or not decodable.
    TMyData* rec = BookMediaRecordOf(line);
    if (!rec)
        return QString();
    QString file = ResolveMediaPath(rec);
    // The comparison is made on the resolved path, so the excluded file is also caught when
    // another media record names it.
    if (!excluded.isEmpty() && file == excluded)
        file.clear();
    // These tests come before the decoding, so a file that is no image or is not meant to be shown
    // is dropped without a report in the document.
    if (file.isEmpty() || !IsImageFile(file) || IsDocumentOrIgnored(rec))
        return QString();
    return BookPictureFileIfUsable(document, file);
}

// Gathers the picture lines right under the record and, when showPics is above 3, also those under
// its other lines except SOUR. The items come back sorted by date, and each holds the media line
// itself, not the record it names, because the caption needs the line's parent.
std::vector<TBookPictureItem> CollectBookPictures(TAXWLogDocEditor* document, TMyData* record, int showPics,
                                                  const QString& excluded)
{
    std::vector<TBookPictureItem> items;
    const bool noPrivate = Options().NoPrintPrivacy;
    // The padding makes text order equal to number order up to 999: 2 becomes "002" and sorts
    // before "010", where a bare "2" would come after "10".
    const auto position = [](int i) { return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); };
    for (int i = 0; i < record->ChildCount(); ++i) {
        TMyData* line = record->GetChild(i);
        if (!line || (noPrivate && IsPrivate(line)))
            continue;
        if (line->GetTag() == u"OBJE") {
            // A picture right under the record is dated by its own _DATE; i keeps pictures of the
            // same date in the order of the record.
            if (!BookShowablePicture(document, line, excluded).isEmpty())
                items.push_back({GetDateSortKey(line->GetValueByPath(u"_DATE")) + u'-' + position(i), line});
        } else if (line->GetTag() != u"SOUR" && showPics > 3) {
            // A picture under an event takes the event's DATE for its key, and j counts within
            // that event. The excluded file is not passed on, so the profile picture may appear
            // again where it belongs to an event.
            for (int j = 0; TMyData* obje = GetNthChildWithTag(line, u"OBJE", j); ++j)
                if (!(noPrivate && IsPrivate(obje)) && !BookShowablePicture(document, obje, QString()).isEmpty())
                    items.push_back({GetDateSortKey(line->GetValueByPath(u"DATE")) + u'-' + position(j), obje});
        }
    }
    // Keys can be equal, for instance for the first pictures of two events on the same day; the
    // stable sort then keeps the order in which they were collected.
    std::stable_sort(items.begin(), items.end(),
                     [](const TBookPictureItem& a, const TBookPictureItem& b) { return a.Key < b.Key; });
    return items;
}

// Builds a caption such as "Label: title (date)" from the event, the media title and the date.
QString BookPictureCaption(TMyData* n)
{
    TMyData* event = n->GetParent();
    QString caption = GetMediaTitle(n);
    // Just a parent that has a parent itself gives a label: it is then a line inside a record. For
    // a picture right under the record the parent is the record, which names no event.
    if (event && event->GetParent())
        caption = JoinNonEmpty(GetFactLabel(event, false), caption, QStringLiteral(": "));
    // When the named record is missing, the line stands in for it, so the date can still be looked
    // up.
    TMyData* rec = coretext::IsXref(n->GetValue()) ? BookMediaRecordOf(n) : n;
    if (!rec)
        rec = n;
    // What counts is whether a _DATE line is there, not its value: an empty _DATE also keeps the
    // event's date out of the caption.
    const QString date = rec->FindChild(u"_DATE") ? rec->GetValueByPath(u"_DATE")
                                                  : (event ? event->GetValueByPath(u"DATE") : QString());
    return JoinWithSpace(caption, Parenthesize(date));
}

namespace {

// All the person's names but sort names, one per line, with call-name
// marks; each NAME line is marked.
QString AllNamesText(TPerson* person, const QString& separator)
{
    QString text;
    for (int n = 0; TMyData* line = person->FindChildN(u"NAME", n); ++n) {
        // Sort names are marked as well, although they are left out of the text.
        line->SetMarked(true);
        if (line->GetValueByPath(u"TYPE") != u"sort")
            text = JoinNonEmpty(text, GetNameTextMarked(line, true, true), separator);
    }
    return text;
}

// The paragraph a cell's content goes into: a new cell's own empty
// paragraph, else a new one at its end.
TAXWLogPara* CellPara(TAXWTableCell* cell)
{
    // A paragraph with a style counts as taken even while it is empty. An untouched cell gives the
    // same paragraph on a second call, so asking again adds no blank line.
    TAXWLogParas& paras = cell->Paras();
    if (paras.Count() == 1)
        if (TAXWLogPara* only = paras.ParaAtIndex(0); only && only->IsEmpty() && only->PAPX().Style.isEmpty())
            return only;
    return paras.AppendPara();
}

TAXWLogPara* CellPara(TAXWTableCell* cell, const QString& text)
{
    TAXWLogPara* para = CellPara(cell);
    para->AppendPlainText(text);
    return para;
}

// Adding 0.5 and cutting off rounds halves up: 62.5 gives 63 and 56.25 gives 56. The cut goes
// towards zero, so this holds for sizes of 0 and more, not for negative ones.
int RoundPoints(double x) { return int(x + 0.5); }

// A missing line counts as not hidden, so callers that need the line must test for null
// themselves.
bool LineHidden(const TMyData* line) { return line && Options().NoPrintPrivacy && IsPrivate(line); }

// Null gives false here too; callers that print a person therefore ask for null as well and write
// "..." in both cases.
bool PersonHidden(const TPerson* p) { return p && Options().NoPrintPrivacy && p->IsPrivate(); }

// The life dates are worked out when one of the two indexes has form 2; otherwise the text is
// empty and adds nothing to an entry.
QString LifeDatesForIndex(TPerson* p)
{
    const TOptions& o = Options();
    return (o.BookPlaceIndex2 == 2 || o.BookOccuIndex2 == 2) ? Parenthesize(GetLifeDatesTextChecked(p, true))
                                                              : QString();
}

// The dated events of a record in date order, private ones left out; a
// dated "DIV N" tells of no divorce and is no event.
QList<TMyData*> DatedEvents(TMyData* record, bool familySheet)
{
    // The list pairs each event with its date key as text, so that it can be sorted by date
    // without touching the record's own order.
    TStringList list;
    for (int i = 0, n = CountDatedEvents(record); i < n; ++i) {
        TMyData* e = GetDatedEvent(record, i);
        if (!e || LineHidden(e) || (e->GetTag() == u"DIV" && !IsDivorceLine(e)))
            continue;
        // On the family sheet the events of a person are cut down to these five tags; OwnRows
        // makes up for it by also taking a dated occupation there.
        if (familySheet && !QStringLiteral("BIRT CHR BAPM DEAT BURI").split(u' ').contains(e->GetTag()))
            continue;
        list.AddObject(GetDateSortKey(e->GetValueByPath(u"DATE")), e);
    }
    list.CustomSort(&CompareFactsByKeyThenOrder);
    QList<TMyData*> events;
    for (int i = 0; i < list.Count(); ++i)
        events.append(list.ObjectAs<TMyData>(i));
    return events;
}

// An empty span stays empty, so no bare "[]" is printed.
QString LifeSpanInBrackets(TPerson* p)
{
    const QString span = GetLifeSpanTextAge(p, false);
    return span.isEmpty() ? span : u'[' + span + u']';
}

// A row's label begins with a capital, also where the translation is the
// word of the running text (English "father").
QString RowLabel(const QString& key) { return CapitalizeFirst(TranslateKey(key)); }

// Whether call names are used follows the navigator's option, not one of the book's own.
QString VariantName(TPerson* p)
{
    return NameToBookMarkup(GetPersonDisplayNameVariant(p, true, Options().NurRufnamenImNavigator));
}

// One block being written: its arguments, decisions, geometry and rows.
class BlockWriter {
public:
    BlockWriter(TAXWLogDocEditor* document, qint64 number, const QString& numberText, TPerson* person,
                TMyData* family, bool familyData, bool greyPictures, bool parentsLine, bool allChildren,
                TBookSourceList* sources, qint32 colour, bool familySheet)
        : doc(document), number(number), numberText(numberText), person(person), family(family),
          familyData(familyData), grey(greyPictures), parentsLine(parentsLine), allChildren(allChildren),
          sources(sources), colour(colour), familySheet(familySheet)
    {
    }
    // To be called once per object: it changes family, childCount and repeated on its way, so a
    // second run would start from altered values.
    void Write();

private:
    void Decide();
    void NameRow();
    void NameText();
    void ParentsLine();
    void OtherPartnerships();
    void ProfilePictureCell();
    void ColourRow();
    void OwnRows();
    void EventRows(const QList<TMyData*>& events, TPerson* partner, bool firstRowTop);
    void NotesSourcesRows(const QString& notes, const QString& sourcesText, bool plainNotes, bool marginBottom);
    void PictureRows(const std::vector<TBookPictureItem>& pictures);
    void ParentsAndSiblings();
    void NotesAtEndNumbered();
    void Partnerships();
    void PartnerlessChildren();
    void Children();
    void NotesAtEndSheet();
    // The children of the person's own families, each family once, with
    // the line of the family (FAMS) each came from; their count.
    int OwnChildren();

    // Row helpers.
    void NumberCell(int row);
    TAXWLogPara* FactRow(int row, const QString& label, bool withLabel = true);
    void LabelledRow(const QString& key, const QString& value, bool topMargin);
    // The column counts the cells that are left in the row after merging, not the columns of the
    // grid. In a numbered fact row the value that spans columns 3 to 5 is cell 2.
    TAXWTableCell* Cell(int column, int row) const { return table->GetCells(column, row); }
    void NameIndexEntries(TAXWLogPara* para, TPerson* p);

    TAXWLogDocEditor* doc = nullptr;
    // Above 0 the number is printed, -1 gives a number column with "...", and 0 gives a block
    // without number column.
    qint64 number;
    // Replaces the formatted number when it is not empty.
    QString numberText;
    TPerson* person = nullptr;
    TMyData* family = nullptr;
    // familyData asks for all the person's families instead of the one handed in, and allChildren
    // for the children of all of them; allChildren takes effect with familyData and without a
    // given family.
    bool familyData, grey, parentsLine, allChildren;
    TBookSourceList* sources = nullptr;
    qint32 colour;
    bool familySheet;

    // The outcome of Decide. repeated means that the person is written elsewhere under another
    // number, and NameText also sets it for hidden persons. familyWritten means that the couple's
    // data and children already stand at an earlier number.
    bool hidden = false, repeated = false, firstPartner = false, childrenHere = false, allOwnChildren = false,
         familyWritten = false, numbered = false;
    // The number of child rows to write. Partnerships and PartnerlessChildren may replace it
    // before Children reads it.
    int childCount = 0;
    int ownFamilies = 0;  // the person's families, each once
    // Each child with the index of the family line it came from, in the order of the families;
    // filled by OwnChildren.
    std::vector<std::pair<TPerson*, int>> ownChildren;
    TPerson* H = nullptr;
    TPerson* W = nullptr;
    // Sizes in points, except k, which is subtracted from column numbers. c is the full width, L
    // the number column, P the profile picture, N the label column, S the height of a picture,
    // half the width of a picture cell and F the font size from which margins are taken.
    int k = 0, c = 0, L = 0, P = 0, N = 0, S = 0, half = 0, F = 10;
    TAXWTable* table = nullptr;
    // The next free row. Each row writer adds its rows here and then moves r past them.
    int r = 0;
    int nameRow = 0;
    QString profilePath;
    QString lifeDates;
    // The paragraph of the name cell; the name, the facts, the parents and the other partnerships
    // all go into it one after another.
    TAXWLogPara* Q = nullptr;
    int entryIndex = -1;
};

// Sets the flags in steps that override each other: first from the person's place in the couple,
// then from the partners' work numbers, at last from what an earlier block has written. Moving a
// step changes who writes the children.
void BlockWriter::Decide()
{
    const TOptions& o = Options();
    // Counted before any other decision, so a block that ends as "..." or as a reference counts
    // too.
    ++person->Visited;
    ownFamilies = int(FirstFamilyLines(person).size());
    hidden = o.NoPrintPrivacy && person->IsPrivate();
    // WorkNumber is the place where the person is written in full. With WorkNumber 4 a block
    // numbered 12 just refers back to 4, while a negative WorkNumber never makes a person
    // repeated.
    repeated = person->WorkNumber >= 0 && person->WorkNumber != number;
    H = family ? GetHusband(family) : nullptr;
    W = family ? GetWife(family) : nullptr;
    if (familySheet)
        firstPartner = family && familyData;
    else
        firstPartner = family && person == H && W;
    // Without numbers to compare, the children go to the wife's block, or to the sole partner's
    // when there is no wife. Without a given family the person's first family decides.
    childrenHere = (family && (person == W || !W))
                   || (!family && familyData && FamilyChildCount(person->FindFamily(0)) > 0);
    allOwnChildren = !family && familyData && allChildren;
    // When both partners have a work number, the lower one writes the couple's data and the higher
    // one the children. With 2 and 3, block 2 gets the family rows and block 3 the children, so
    // the children follow both parents.
    if (family && H && W && H->WorkNumber != 0 && W->WorkNumber != 0) {
        TPerson* partner = person == H ? W : H;
        firstPartner = person->WorkNumber < partner->WorkNumber;
        childrenHere = person->WorkNumber > partner->WorkNumber;
    }
    if (childrenHere && family)
        childCount = FamilyChildCount(family);
    else if (allOwnChildren)
        childCount = OwnChildren();
    else if (childrenHere)
        childCount = person->ChildCountWith(nullptr);
    // For a person met again, the family counts as written when there is no partner or the
    // partner's number is below this block's. In block 12 a partner with 5 means written; a
    // partner with 13 is still to come, so the family may be written now.
    if (repeated) {
        if (person == H)
            familyWritten = !W || W->WorkNumber < number;
        else if (person == W)
            familyWritten = !H || H->WorkNumber < number;
    }
    if (familyWritten)
        childrenHere = false;
    numbered = number > 0 || number == -1;
    // The low 32 bits are kept: 4294967301 becomes 5, and -1 stays -1.
    entryIndex = numbered ? qint32(number & 0xFFFFFFFF) : -1;

    // The table has six columns with a number column and five without. Column numbers in this
    // class are meant for six and lowered by k.
    k = numbered ? 0 : 1;
    c = int(doc->SEP.ClientWidth());
    // Measuring by the shorter side gives the same sizes on upright and wide pages. With 450
    // points and a number column, L is 56, P 45, N 100 and S 177; a page width of 450 then makes
    // half 197.
    const double m = std::min(doc->SEP.ClientWidth(), doc->SEP.ClientHeight());
    L = numbered ? RoundPoints(m / 8) : 0;
    P = RoundPoints(m / 10);
    N = RoundPoints(m / 4.5);
    S = RoundPoints((m - L) * 0.45);
    half = (c - L) / 2;
    F = DefaultPrintFontSize();
}

// Keeps the number column present but blank in rows below the name; without that column it does
// nothing.
void BlockWriter::NumberCell(int row)
{
    if (!numbered)
        return;
    TAXWTableCell* cell = Cell(0, row);
    SetBorderlessCell(cell, L);
    CellPara(cell);
}

// A fact row: label and value cells; with a label, its paragraph is filled
// and the value paragraph returned.
TAXWLogPara* BlockWriter::FactRow(int row, const QString& label, bool withLabel)
{
    // The right-hand columns are merged first, while their numbers still hold; merging columns 1
    // and 2 first would shift them. The row ends up with the cells number, label and value.
    table->MergeCells(3 - k, row, 5 - k, row);
    table->MergeCells(1 - k, row, 2 - k, row);
    NumberCell(row);
    TAXWTableCell* labelCell = Cell(1 - k, row);
    TAXWTableCell* valueCell = Cell(2 - k, row);
    SetBorderlessCell(labelCell, N);
    // Number, label and value widths add up to the full width c, which keeps the rows aligned with
    // each other.
    SetBorderlessCell(valueCell, c - N - L);
    valueCell->FAlignVert = atcavBottom;
    // Without a label the cells are only formatted and null is returned; the caller then fills
    // both cells itself.
    if (!withLabel)
        return nullptr;
    TAXWLogPara* labelPara = CellPara(labelCell, label + u':');
    labelPara->PAPX().SpaceAfter = 0;
    return CellPara(valueCell);
}

void BlockWriter::NameIndexEntries(TAXWLogPara* para, TPerson* p)
{
    if (numbered && Options().BookNameIndex != 0 && p && !PersonHidden(p))
        AddPersonNameIndexEntries(para, p);
}

void BlockWriter::Write()
{
    // All that follows reads the flags and sizes set here, so nothing may be written before it.
    Decide();
    const TOptions& o = Options();
    // The profile picture is settled before the name row, because the merging and the width of the
    // name cell depend on it. A file that cannot be used leaves the path empty, and then no room
    // is kept for it.
    if (!repeated && o.BookShowPics != 0) {
        const int i = person->PrimaryPictureIndex();
        if (!IsDocumentOrIgnoredAt(person, i) && !hidden)
            profilePath = person->GetMediaPath(i);
        profilePath = BookPictureFileIfUsable(doc, profilePath);
    }
    NameRow();
    ProfilePictureCell();
    ColourRow();
    OwnRows();

    // Dated events and pictures of the person.
    lifeDates = (o.BookPlaceIndex2 == 2 || o.BookOccuIndex2 == 2)
                    ? Parenthesize(GetLifeDatesTextChecked(person, true))
                    : QString();
    // Must stay after NameRow, since NameText may have set repeated for a hidden person; the
    // events and the pictures below both rely on that.
    const QList<TMyData*> events = repeated ? QList<TMyData*>() : DatedEvents(person->Data, familySheet);
    std::vector<TBookPictureItem> pictures;
    if (!repeated && o.BookShowPics > 1) {
        QString excluded;
        // The file shown beside the name is left out of the picture rows by its path.
        if (o.BookProfileNotDoubled) {
            const int i = person->PrimaryPictureIndex();
            if (!IsDocumentOrIgnoredAt(person, i))
                excluded = person->GetMediaPath(i);
        }
        pictures = CollectBookPictures(doc, person->Data, o.BookShowPics, excluded);
    }
    if (events.isEmpty() && !profilePath.isEmpty() && pictures.size() > 1)
        if (TAXWLogPara* last = doc->Paras.Last())
            last->AppendBreak(acrbtLineBreak);
    EventRows(events, nullptr, false);
    // Without a number column the notes stand here or, when they are wanted at the end, in
    // NotesAtEndSheet; the option lets one of the two write them.
    if (!numbered && !o.ListNoteSourceAtEnd && !repeated && !hidden)
        NotesSourcesRows(person->GetNotesWithoutComments(), person->GetSourcesWithoutComments(), true, false);
    PictureRows(pictures);

    ParentsAndSiblings();
    NotesAtEndNumbered();
    // The next three calls belong together: the first two settle family and childCount, and
    // Children writes what they leave.
    Partnerships();
    PartnerlessChildren();
    Children();
    NotesAtEndSheet();
}

void BlockWriter::NameRow()
{
    // With a colour, row 0 holds the coloured line and the name moves to row 1.
    const int firstRows = colour == -1 ? 1 : 2;
    nameRow = firstRows - 1;
    table = doc->Paras.AddTable(6 - k, firstRows);
    // With a profile picture the merge stops one column short: in a numbered block columns 1 to 4
    // become the name cell and column 5 is left for the picture, as cell 2.
    table->MergeCells(1 - k, nameRow, (profilePath.isEmpty() ? 5 : 4) - k, nameRow);
    TAXWTAPX& tapx = table->TAPX();
    // The table itself adds no spacing, so the gaps between groups come from the margins set on
    // single cells.
    tapx.CellMargLeft = tapx.CellMargRight = tapx.CellMargTop = tapx.CellMargBottom = 0;
    r = firstRows;

    if (numbered) {
        TAXWTableCell* cell = Cell(0, nameRow);
        SetBorderlessCell(cell, L);
        TAXWLogPara* para = CellPara(cell);
        QString t = numberText;
        if (t.isEmpty())
            t = number == -1 ? QStringLiteral("...") : FormatLargeNumber(number);
        // Probands told apart by a sequence number get a letter: 96 + 1 is "a", so number 1 with
        // sequence 2 prints as "1b.". The letters reach "z" at 26.
        if (const qint32 s = BookSequenceNumber(person); person->WorkNumber <= 1 && s != 0)
            t += QChar(96 + s);
        // "..." stands alone: a full stop after it would read as four dots.
        para->AppendPlainText(t == u"..." ? t : t + u'.');
        para->PAPX().SpaceAfter = 0;
    }
    TAXWTableCell* nameCell = Cell(1 - k, nameRow);
    SetBorderlessCell(nameCell, c - L - (profilePath.isEmpty() ? 0 : P));
    Q = CellPara(nameCell);
    // The index entries go in before the text, so they mark the beginning of the name paragraph.
    if (numbered && Options().BookNameIndex != 0 && !hidden)
        AddPersonNameIndexEntries(Q, person);
    NameText();
}

// Fills the name paragraph in one of several forms and stops early for all but the last: a person
// with a number who is written in full. Just that form gets facts, parents and other partnerships.
void BlockWriter::NameText()
{
    const TOptions& o = Options();
    if (hidden && !repeated) {
        Q->AppendFormattedText(QStringLiteral("..."));
        // From here on the hidden person is treated like a repeated one, which keeps the events,
        // pictures and notes out of the later rows.
        repeated = true;
        return;
    }
    if (repeated) {
        // Refers to the place where the person is written in full, such as "= 12. Name". A
        // WorkText takes the place of the number, for instance where numbers are not plain
        // figures.
        const QString ref = person->WorkText.isEmpty() ? FormatLargeNumber(person->WorkNumber) : person->WorkText;
        const QString name = NameToBookMarkup(GetPersonNameSurnameFirstEx(person, true));
        Q->AppendFormattedText(QStringLiteral("= ") + JoinWithSpace(ref + u'.', name));
        return;
    }
    if (!numbered) {
        // A block without number is headed by all the names, one per line, in the heading style;
        // its facts follow as rows of their own from OwnRows.
        QString text = NameToBookMarkup(AllNamesText(person, QStringLiteral("\r\n")));
        if (text.isEmpty())
            text = QStringLiteral("...");
        Q->PAPX().Style = QStringLiteral("ZQHeading");
        TAXWTableCell* nameCell = Cell(1 - k, nameRow);
        nameCell->Props().MargBottom = F;
        nameCell->FAlignVert = atcavBottom;
        Q->AppendFormattedText(text);
        return;
    }
    // The codes \B and \b switch bold on and off, so the name is bold and the facts after it are
    // not.
    QString text = QStringLiteral("\\B") + NameToBookMarkup(GetPersonNameSurnameFirstEx(person, true))
                   + QStringLiteral("\\b");
    if (o.ListSources && o.BookSourceIndex && sources)
        text += GetPersonSourceCitations(person, sources);
    const QString facts =
        BuildPersonBookFacts(person->Data, Q, sources, LifeDatesForIndex(person), person, nullptr, o.ListNotes);
    text = JoinWithComma(text, facts);
    Q->AppendFormattedText(text);
    ParentsLine();
    OtherPartnerships();
}

void BlockWriter::ParentsLine()
{
    // A block numbered -1 gets no parents line either, although it has a number column.
    if (!parentsLine || number <= 0)
        return;
    TPerson* father = person->GetFather();
    TPerson* mother = person->GetMother();
    if (!father && !mother)
        return;
    const QString key = father && mother ? QStringLiteral("Parents")
                                         : (father ? QStringLiteral("Father") : QStringLiteral("Mother"));
    Q->AppendBreak(acrbtLineBreak);
    Q->AppendFormattedText(RowLabel(key) + QStringLiteral(": "));
    const auto parentText = [](TPerson* p) {
        // The text is read for markup codes later, so a backslash that belongs to the name is
        // doubled to come out as a backslash. A hidden parent keeps the number reference behind
        // the dots.
        const QString t = PersonHidden(p) ? QStringLiteral("...") : DoubleBackslashes(GetPersonDisplayNameForBook(p, false));
        return AppendPersonNumberRef(t, p);
    };
    if (father)
        Q->AppendFormattedText(parentText(father));
    if (father && mother)
        Q->AppendFormattedText(QStringLiteral(", "));
    if (mother)
        Q->AppendFormattedText(parentText(mother));
}

// Adds one line to the name paragraph for each of the person's families except the one handed in.
// With familyData the families get rows in Partnerships instead, so nothing is written here.
void BlockWriter::OtherPartnerships()
{
    if (familySheet || familyData || !family)
        return;
    const TOptions& o = Options();
    const QList<int> lines = FirstFamilyLines(person);
    for (const int i : lines) {
        TMyData* f = person->FindFamily(i);
        if (f == family)
            continue;
        TPerson* spouse = GetOtherPartner(f, person);
        QString u = !spouse || PersonHidden(spouse)
                        ? QStringLiteral("...")
                        : AppendPersonNumberRef(DoubleBackslashes(GetPersonDisplayNameForBook(spouse, false)), spouse);
        QString sign;
        // A divorce that is not denied shows both signs, the one for divorced in parentheses, even
        // where no MARR line exists.
        if (f && f->FindChild(u"DIV") && !IsDeniedFact(f->FindChild(u"DIV")))
            sign = JoinWithSpace(ApplyFontMarkup(o.GenSignMarried), Parenthesize(ApplyFontMarkup(o.GenSignDivorced)));
        else if (f && f->FindChild(u"MARR"))
            sign = ApplyFontMarkup(o.GenSignMarried);
        else
            sign = ApplyFontMarkup(o.GenSignUnmarried);
        // The Roman number is the position among all the person's families, and the one handed in
        // keeps its place in the count: if that is the second of three, the lines read I. and III.
        if (lines.size() > 1)
            sign = JoinWithSpace(sign, IntToRoman(i + 1) + u'.');
        const QString pl = f ? GetShortPlaceNameIf(f->GetValueByPath(u"MARR.PLAC"), o.BookShortenPlaces) : QString();
        if (numbered && !pl.isEmpty()) {
            // The marriage place is indexed under the person and, in forms 2 and 3, also under a
            // spouse who may be named.
            GetIndexEntryText(pl, o.BookPlaceIndex2, Q, QStringLiteral("places"), person, LifeDatesForIndex(person));
            if (o.BookPlaceIndex2 >= 2 && o.BookPlaceIndex2 <= 3 && spouse && !PersonHidden(spouse))
                GetIndexEntryText(pl, o.BookPlaceIndex2, Q, QStringLiteral("places"), spouse,
                                  LifeDatesForIndex(spouse));
        }
        if (f) {
            sign = JoinWithSpace(sign, AppendDatePlace(QString(), QString(), pl, f->GetValueByPath(u"MARR.DATE")));
            sign += GetChildSourceCitationsText(f, u"MARR", sources);
        }
        u = JoinWithSpace(sign, u);
        if (f) {
            if (const QString a = f->GetValueByPath(u"MARR.ADDR"); !a.isEmpty())
                u = JoinWithSpace(u, QStringLiteral("\\I(")
                                         + JoinWithComma(JoinLinesComma(a), f->GetValueByPath(u"MARR.ADDR.CITY"))
                                         + QStringLiteral(")\\i"));
            if (o.ListNotes) {
                const QString notes = CollectTagText(f, QStringLiteral("NOTE"));
                u = JoinWithComma(u, DoubleBackslashes(ControlCharsToSpaces(notes)));
                if (o.ReplaceNewlines)
                    u = JoinLinesComma(u);
            }
            // Date, place and address of the marriage are in the text by now, so the line is
            // marked before the remaining facts of the family are built.
            if (TMyData* marr = f->FindChild(u"MARR"))
                SetMark(marr, 1);
            u = JoinWithComma(u, BuildFamilyBookFacts(f, Q, sources, o.ListNotes));
        }
        Q->AppendBreak(acrbtLineBreak);
        // Placed after the line break and before the text, so the spouse's entries belong to the
        // spouse's own line.
        if (numbered && o.BookNameIndex != 0 && spouse && !PersonHidden(spouse))
            AddPersonNameIndexEntries(Q, spouse);
        Q->AppendFormattedText(u);
    }
}

void BlockWriter::ProfilePictureCell()
{
    if (profilePath.isEmpty())
        return;
    // This cell exists because NameRow left the last column out of its merge; both depend on
    // profilePath, which must not change in between.
    TAXWTableCell* cell = Cell(2 - k, nameRow);
    SetBorderlessCell(cell, P);
    TAXWLogPara* para = CellPara(cell);
    para->PAPX().SpaceAfter = 0;
    InsertPictureFile(para, profilePath, P, Options().BookProfilePicSquare);
    cell->Props().FWidthType = atwtPoints;
    cell->Props().FWidth = P;
}

void BlockWriter::ColourRow()
{
    if (colour == -1)
        return;
    table->MergeCells(1 - k, 0, 5 - k, 0);
    if (numbered) {
        SetBorderlessCell(Cell(0, 0), L);
        CellPara(Cell(0, 0));
    }
    TAXWTableCell* wide = Cell(1 - k, 0);
    SetBorderlessCell(wide, c - L);
    CellPara(wide);
    for (const auto& cell : table->GetRows(0)->Cells)
        for (int i = 0; i < cell->Paras().Count(); ++i)
            if (TAXWLogPara* para = cell->Paras().ParaAtIndex(i)) {
                // Keeps the coloured line on the same page as the name row beneath it. The style
                // lets the otherwise empty paragraphs be low.
                para->PAPX().KeepNext = true;
                para->PAPX().Style = QStringLiteral("ZQMinHeight");
            }
    // Red is the lowest byte: 8150085 gives red 69, green 92 and blue 124.
    const quint32 v = quint32(colour);
    const QColor rgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    // The line is the top border of the last cell, so it runs over the name and not over the
    // number column.
    table->GetRows(0)->Cells.back()->Props().AddBorderTop(5.0, rgb, stbSingle, 0.0);
}

// Blocks without a number show undated facts as rows, in a fixed order: names with notes or
// sources, sex, occupation, religion, then the rest. Each line dealt with is marked so that the
// closing loop does not write it again.
void BlockWriter::OwnRows()
{
    if (numbered)
        return;
    const TOptions& o = Options();
    // Marks left by earlier steps would make the last loop skip lines, so they are cleared before
    // the first fact.
    ClearMarks(person);
    const auto eventRow = [&](TMyData* line, const QString& value) {
        table->AddRows(6 - k, 1);
        TAXWLogPara* para = FactRow(r, GetFactLabel(line, false));
        para->AppendFormattedText(value);
        ++r;
    };
    const auto eventText = [&](TMyData* line) {
        return GetBookEventText(person, line, true, QString(), sources, -1, false, false);
    };
    // Puts a gap of half a line under the last row of a group; a group that wrote nothing gets
    // none, so gaps do not add up.
    const auto closeGroup = [&](int firstRow) {
        if (r > firstRow) {
            TAXWTableCell* value = Cell(2 - k, r - 1);
            value->Props().MargBottom = F / 2;
            if (TAXWTableCell* before = value->PrevCell())
                before->Props().MargBottom = F / 2;
        }
    };
    int first = r;
    for (int n = 0; TMyData* line = person->FindChildN(u"NAME", n); ++n) {
        line->SetMarked(true);
        if (hidden || line->GetValueByPath(u"TYPE") == u"sort")
            continue;
        // The names already stand in the heading; a row is added where a name has a note or source
        // that the options show.
        if ((line->FindChild(u"NOTE") && o.ListNotes) || (line->FindChild(u"SOUR") && o.ListSources))
            eventRow(line, eventText(line));
    }
    closeGroup(first);
    first = r;
    if (TMyData* sex = person->Data->FindChild(u"SEX"); sex && !familySheet) {
        sex->SetMarked(true);
        if (!hidden)
            eventRow(sex, eventText(sex));
    }
    // A dated occupation comes with the event rows and is left out here. The family sheet's events
    // do not include OCCU, so there it is taken with or without a date.
    if (TMyData* occu = person->FindChildN(u"OCCU", person->PrimaryOccupationIndex());
        occu && (!occu->FindChild(u"DATE") || familySheet)) {
        occu->SetMarked(true);
        if (!hidden)
            eventRow(occu, familySheet ? person->GetOccupation() : eventText(occu));
    }
    if (TMyData* reli = person->Data->FindChild(u"RELI"); reli && !reli->FindChild(u"DATE") && !familySheet) {
        reli->SetMarked(true);
        if (!hidden)
            eventRow(reli, eventText(reli));
    }
    if (!hidden) {
        for (int i = 0; i < person->TreeChildCount(); ++i) {
            // Dated lines are left to EventRows; the lines treated above are recognised by their
            // marks.
            TMyData* line = person->GetTreeChild(i);
            if (!line || line->IsMarked() || !IsEvent(line) || line->GetTag() == u"NOTE"
                || !line->GetValueByPath(u"DATE").isEmpty() || (line->GetTag() == u"REFN" && o.NoAfterName2 == 2))
                continue;
            // Without TagInfo the kind is 0, so no further lines are written.
            const int kind = TagInfo ? TagInfo->TagKind(line->GetTag()) : 0;
            if (kind != 1 && kind != 5)
                continue;
            line->SetMarked(true);
            if (!familySheet)
                eventRow(line, eventText(line));
        }
    }
    closeGroup(first);
}

// Writes one row per event, for the person when partner is null, otherwise for the couple. The
// rows are added in one go and filled by r + i; r itself moves on after the loop.
void BlockWriter::EventRows(const QList<TMyData*>& events, TPerson* partner, bool firstRowTop)
{
    if (events.isEmpty())
        return;
    const TOptions& o = Options();
    table->AddRows(6 - k, int(events.size()));
    for (int i = 0; i < events.size(); ++i) {
        TMyData* e = events[i];
        const int row = r + i;
        TAXWLogPara* para = FactRow(row, GetFactLabel(e, false));
        // The gap above must be set on each cell of the row: columns 0 to 2 with a number column,
        // 0 and 1 without.
        if (firstRowTop && i == 0)
            for (int col = 0; col <= 2 - k; ++col)
                Cell(col, row)->Props().MargTop = F;
        if (numbered) {
            const QString place = GetShortPlaceNameIf(GetPlaceText(e), o.BookShortenPlaces);
            GetIndexEntryText(place, o.BookPlaceIndex2, para, QStringLiteral("places"), person, lifeDates);
            // Form 1 names no person: one entry serves both partners.
            if (partner && !PersonHidden(partner) && o.BookPlaceIndex2 != 1)
                GetIndexEntryText(place, o.BookPlaceIndex2, para, QStringLiteral("places"), partner,
                                  LifeDatesForIndex(partner));
            // Occupations are indexed for the person's own events, not for those of a couple.
            if (!partner && o.BookOccuIndex2 != 0 && e->GetTag() == u"OCCU" && !e->GetValue().isEmpty()) {
                const QString job = e->GetValue();
                QString entry;
                // The part before the colon is the main entry and the part after it the sub-entry.
                // Form 1 files the job under its letter, as in "B:Baker"; forms 2 and 3 file
                // persons under the job.
                switch (o.BookOccuIndex2) {
                case 1: entry = GetIndexGroupLetter(job) + u':' + job; break;
                case 2: entry = job + u':' + JoinWithSpace(GetPersonListNameNoNumber(person), lifeDates); break;
                case 3:
                    entry = job + u':'
                            + JoinWithComma(person->Data->GetValueByPath(u"NAME.SURN"),
                                            person->Data->GetValueByPath(u"NAME.SPFX"));
                    break;
                default: break;
                }
                if (!entry.isEmpty())
                    para->AddINDEXReference(QStringLiteral("jobs"), entry);
            }
        }
        para->AppendFormattedText(
            GetBookEventText(person, e, true, lifeDates, sources, numbered ? entryIndex : -1, false, false));
    }
    r += int(events.size());
}

// The notes and sources rows: plain paragraphs in the label and value cells.
void BlockWriter::NotesSourcesRows(const QString& notes, const QString& sourcesText, bool plainNotes,
                                   bool marginBottom)
{
    const TOptions& o = Options();
    bool first = true;
    const auto row = [&](const QString& key, const QString& text) {
        table->AddRows(6 - k, 1);
        // The row is only laid out here, since label and value both go in as plain text below.
        FactRow(r, QString(), false);
        TAXWTableCell* labelCell = Cell(1 - k, r);
        TAXWTableCell* valueCell = Cell(2 - k, r);
        CellPara(labelCell, RowLabel(key) + u':');
        CellPara(valueCell, text);
        // Only the first row that is really written gets the gap above: the notes or, without
        // notes, the sources.
        if (first) {
            labelCell->Props().MargTop = valueCell->Props().MargTop = F / 2.0;
            if (marginBottom)
                labelCell->Props().MargBottom = valueCell->Props().MargBottom = 0;
        }
        first = false;
        ++r;
    };
    if (!notes.isEmpty() && o.ListNotes)
        // a control code parts words as in the running texts ("note with codes")
        row(QStringLiteral("Notes"), plainNotes ? ControlCharsToSpaces(notes) : ReplaceNewlinesIfOption(ControlCharsToSpaces(notes)));
    if (!sourcesText.isEmpty() && o.ListSources)
        row(QStringLiteral("Sources"), ControlCharsToSpaces(sourcesText));
}

void BlockWriter::PictureRows(const std::vector<TBookPictureItem>& pictures)
{
    // Two pictures share a row and an odd one takes a row of its own: 5 pictures need (5 + 1) / 2
    // = 3 rows.
    const int rows = int(pictures.size() + 1) / 2;
    if (rows == 0)
        return;
    table->AddRows(6 - k, rows);
    size_t next = 0;
    for (int q = 0; q < rows; ++q) {
        const int row = r + q;
        // Again from right to left, which leaves the number cell and two picture cells.
        table->MergeCells(4 - k, row, 5 - k, row);
        table->MergeCells(1 - k, row, 3 - k, row);
        NumberCell(row);
        for (int j = 0; j < 2; ++j) {
            TAXWTableCell* cell = Cell(1 - k + j, row);
            SetBorderlessCell(cell, half);
            TAXWLogPara* para = CellPara(cell);
            if (q == 0)
                cell->Props().MargTop = F / 2.0;
            // With an odd count the last cell on the right stays empty, but it has been formatted
            // like the others.
            if (next >= pictures.size())
                continue;
            TMyData* n = pictures[next++].Node;
            const QString caption = BookPictureCaption(n);
            TMyData* media = BookMediaRecordOf(n);
            const QString file = media ? ResolveMediaPath(media) : QString();
            // A file that does not decode is left out and reported.
            if (!file.isEmpty())
                if (TAXWGraphicPicture* g = InsertPictureFile(para, file, S, false, grey || Options().BookMonochrome)) {
                    g->FWrap = agowInLine;
                    // The height is set first and the width follows; a picture too wide for its
                    // cell is then fitted by width instead. With S 177 and half 197, a picture
                    // twice as wide as high would be 354 wide, so it ends at 197 by about 98.
                    g->HeightAutoWidth(S);
                    if (half < g->Width())
                        g->WidthAutoHeight(half);
                }
            cell->Props().FWidthType = atwtPoints;
            if (!caption.isEmpty()) {
                para->AppendBreak(acrbtLineBreak);
                para->AppendPlainText(caption);
                para->PAPX().Style = QStringLiteral("ZQTable");
            }
            para->PAPX().Alignment = axptaCenter;
        }
    }
    r += rows;
}

// A row of a block without number: bold label and the value over the rest.
void BlockWriter::LabelledRow(const QString& key, const QString& value, bool topMargin)
{
    table->AddRows(6 - k, 1);
    // Columns are given here without k: the row belongs to blocks without a number column, where k
    // is 1 and the columns run from 0 to 4.
    table->MergeCells(1, r, 4, r);
    TAXWTableCell* labelCell = Cell(0, r);
    TAXWTableCell* valueCell = Cell(1, r);
    SetBorderlessCell(labelCell, N);
    SetBorderlessCell(valueCell, c - N);
    if (topMargin)
        labelCell->Props().MargTop = valueCell->Props().MargTop = F / 2.0;
    TAXWLogPara* label = CellPara(labelCell);
    // An empty key leaves the label cell blank, which lets further rows continue the list begun
    // above.
    if (!key.isEmpty())
        label->AppendFormattedText(QStringLiteral("\\B") + RowLabel(key) + QStringLiteral(":\\b"));
    CellPara(valueCell)->AppendFormattedText(value);
    ++r;
}

// Gives each known parent of each parent family a row, and then each sibling, in blocks without a
// number.
void BlockWriter::ParentsAndSiblings()
{
    if (numbered || !parentsLine)
        return;
    bool firstRow = true;
    const QString birth = TranslateKey(QStringLiteral("GEDCOM.CHIL.REL.birth"));
    const int families = person->ParentFamilyCount();
    for (int i = 0; i < families; ++i) {
        TMyData* f = person->GetParentFamilyN(i);
        if (!f)
            continue;
        // The family's line for this child carries the relation to each parent on its own, so a
        // child can be, say, adopted by one and born to the other.
        TMyData* chil = f->FindChildWithValue(u"CHIL", person->GetXrefId());
        for (const auto& [parent, key, relTag] :
             {std::tuple{GetHusband(f), QStringLiteral("Father"), u"_FREL"},
              std::tuple{GetWife(f), QStringLiteral("Mother"), u"_MREL"}}) {
            if (!parent)
                continue;
            const QString value = chil ? chil->GetValueByPath(relTag) : QString();
            QString rel;
            // Without a stated relation the word for birth is added when there are several parent
            // families; with just one, nothing is said.
            if (value.isEmpty()) {
                rel = families > 1 ? birth : QString();
            } else {
                // A relation without a translation is printed as it stands in the data.
                const QString t = LookupTranslation(QStringLiteral("GEDCOM.CHIL.REL.") + value, false);
                rel = t.isEmpty() ? value : t;
                if (rel == birth)
                    rel.clear();
            }
            // A parent hidden by the print privacy shows neither name nor dates.
            QString text;
            if (PersonHidden(parent)) {
                text = JoinWithSpace(QStringLiteral("..."), EncloseInBrackets(rel));
            } else {
                rel = JoinWithComma(rel, GetLifeSpanTextAge(parent, false));
                text = JoinWithSpace(VariantName(parent), EncloseInBrackets(rel));
            }
            LabelledRow(key, text, firstRow);
            firstRow = false;
        }
    }
    const int siblings = person->SiblingCount();
    if (siblings <= 0)
        return;
    QList<TPerson*> listed;
    for (int i = 0; i < siblings; ++i) {
        TPerson* sibling = person->GetSibling(i);
        // Someone can be a sibling through more than one family but is listed once.
        if (!sibling || listed.contains(sibling))
            continue;
        const bool first = listed.isEmpty();
        listed.append(sibling);
        const QString text = PersonHidden(sibling)
                                 ? QStringLiteral("...")
                                 : JoinWithSpace(VariantName(sibling), LifeSpanInBrackets(sibling));
        // The label and the gap above belong to the first sibling that is listed, not to position
        // 0, which may be empty.
        LabelledRow(first ? QStringLiteral("BroSis") : QString(), text, first);
    }
}

void BlockWriter::NotesAtEndNumbered()
{
    const TOptions& o = Options();
    if (!numbered || !o.ListNoteSourceAtEnd || repeated || hidden)
        return;
    const int before = r;
    // With a source index or a source list the sources are cited by reference, so the notes row is
    // not followed by a sources row.
    const QString sourcesText = (!o.BookSourceIndex && !sources) ? person->GetSourcesWithoutComments() : QString();
    NotesSourcesRows(person->GetNotesWithoutComments(), sourcesText, false, false);
    // The same test as at the start of Children, so the two should change together: when no child
    // rows follow, the last note row closes the block with a gap below.
    const bool noChildren = familyWritten || (!childrenHere && !allOwnChildren) || childCount < 1;
    if (r > before && noChildren)
        Cell(2 - k, r - 1)->Props().MargBottom = F / 2.0;
}

void BlockWriter::Partnerships()
{
    const TOptions& o = Options();
    QList<TMyData*> families;
    // The first partner writes just the couple's family, a block with familyData all the person's
    // families. In all other cases the list is empty and nothing is written here.
    if (firstPartner)
        families.append(family);
    else if (familyData)
        for (const int i : FirstFamilyLines(person))
            families.append(person->FindFamily(i));
    // -1 means a single family, which gets no Roman number; otherwise the count starts at 0 and is
    // raised for each family.
    int familyNumber = families.size() < 2 ? -1 : 0;
    // The first family of each partner, each family asked once (by the
    // partner, a walk from the first family for every family).
    QHash<const TPerson*, int> firstFamilyOf;
    int asked = 0;
    const auto indexOfSpouse = [&](TPerson* partner) {
        if (const auto it = firstFamilyOf.constFind(partner); it != firstFamilyOf.constEnd())
            return it.value();
        for (const int n = person->FamilyCount(); asked < n;) {
            // The walk goes on where the last call stopped, and the first index found for a spouse
            // is kept. Two families with the same partner therefore show the same number.
            const int i = asked++;
            TPerson* spouse = person->GetSpouse(i);
            if (!firstFamilyOf.contains(spouse))
                firstFamilyOf.insert(spouse, i);
            if (spouse == partner)
                return i;
        }
        return -1;
    };
    for (TMyData* f : families) {
        if (familyNumber != -1)
            ++familyNumber;
        TPerson* h = f ? GetHusband(f) : nullptr;
        TPerson* w = f ? GetWife(f) : nullptr;
        // One private partner is enough to withhold the couple's events, pictures and facts.
        const bool privateCouple = o.NoPrintPrivacy && ((h && h->IsPrivate()) || (w && w->IsPrivate()));
        const QList<TMyData*> events = (!f || privateCouple) ? QList<TMyData*>() : DatedEvents(f, false);
        std::vector<TBookPictureItem> pictures;
        if (f && !privateCouple && !familyWritten && o.BookShowPics >= 3)
            pictures = CollectBookPictures(doc, f, o.BookShowPics, QString());
        const int pictureRows = int(pictures.size() + 1) / 2;
        TPerson* partner = f ? GetOtherPartner(f, person) : nullptr;
        // Asked again for this family: only numbers decide here, so a
        // partner without a number leaves the person not first.
        const bool firstOfFamily = h && w && person->WorkNumber < (person == h ? w : h)->WorkNumber;

        // The heading row is written when the family is due here or when events or picture rows
        // would otherwise stand below without a heading.
        if (!familySheet && (firstOfFamily || familyData || !events.isEmpty() || pictureRows > 0)) {
            if (!numbered) {
                QString value = !partner || PersonHidden(partner)
                                    ? QStringLiteral("...")
                                    : JoinWithSpace(VariantName(partner), LifeSpanInBrackets(partner));
                if (familyNumber > 0)
                    value = JoinWithSpace(IntToRoman(familyNumber) + u'.', value);
                LabelledRow(QStringLiteral("Partner"), value, true);
            } else {
                table->AddRows(6 - k, 1);
                table->MergeCells(1 - k, r, 5 - k, r);
                TAXWTableCell* numberCell = Cell(0, r);
                SetBorderlessCell(numberCell, L);
                TAXWLogPara* signPara = CellPara(numberCell);
                // A private or denied line does not count, so a hidden divorce leaves the sign for
                // married if there is a MARR line.
                const auto counts = [&](QStringView tag) {
                    const TMyData* line = f ? f->FindChild(tag) : nullptr;
                    return line && !LineHidden(line) && !IsDeniedFact(line);
                };
                QString sign = counts(u"DIV")    ? o.GenSignDivorced
                               : counts(u"MARR") ? o.GenSignMarried
                                                 : o.GenSignUnmarried;
                sign = ApplyFontMarkup(sign);
                // The index starts at 0, so the partner in the person's second family gets "II.".
                if (ownFamilies > 1)
                    sign = JoinWithSpace(sign, IntToRoman(indexOfSpouse(person == h ? w : h) + 1) + u'.');
                signPara->AppendFormattedText(sign);
                TAXWTableCell* nameCell = Cell(1 - k, r);
                SetBorderlessCell(nameCell, c - L);
                TAXWLogPara* para = CellPara(nameCell);
                QString t =
                    !h || PersonHidden(h) ? QStringLiteral("...") : DoubleBackslashes(GetPersonDisplayNameForBook(h, false));
                const QString wife =
                    !w || PersonHidden(w) ? QStringLiteral("...") : DoubleBackslashes(GetPersonDisplayNameForBook(w, false));
                t = JoinNonEmpty(t, wife, QStringLiteral(" / "));
                if (o.ListSources && o.BookSourceIndex && sources)
                    t += GetSourceCitationsText(f, sources);
                // For a family already written at an earlier number the two names are enough; the
                // facts are not repeated.
                if (f && !familyWritten && !privateCouple)
                    t = JoinWithComma(t,
                                      BuildPersonBookFacts(f, para, sources, QStringLiteral("?"), h, w, o.ListNotes));
                para->AppendFormattedText(t);
                ++r;
            }
        }
        // The heading was all that is due for such a family; its events, pictures and notes stand
        // with the earlier number.
        if (familyWritten)
            continue;
        EventRows(events, partner, familySheet);
        PictureRows(pictures);
        // Moves family on, so that the notes below belong to the family of this round and, after
        // the loop, the last one is left for Children.
        if (numbered) {
            family = f;
            if (childrenHere && f && ownFamilies > 1)
                childCount = FamilyChildCount(f);
        }
        if (family && (o.ListNoteSourceAtEnd || familySheet)) {
            const QString sourcesText =
                (numbered && (o.BookSourceIndex || sources)) ? QString() : GetSourcesTextNoComments(family);
            NotesSourcesRows(GetNotesTextNoComments(family), sourcesText, true, true);
        }
    }
}

// Lists the children family by family and keeps the index of the family line, from which Children
// takes the Roman number. The list is built anew on each call.
int BlockWriter::OwnChildren()
{
    ownChildren.clear();
    for (const int i : FirstFamilyLines(person))
        if (const TMyData* f = person->FindFamily(i))
            for (int j = 0, n = FamilyChildCount(f); j < n; ++j)
                ownChildren.emplace_back(GetFamilyChild(f, j), i);
    return int(ownChildren.size());
}

// When a numbered block writes all families, the child rows are narrowed to the family without a
// partner. If there is none, the count becomes 0 and Children writes nothing.
void BlockWriter::PartnerlessChildren()
{
    if (!numbered || !familyData || childCount <= 0)
        return;
    const int i = person->IndexOfSpouse(nullptr);
    childCount = 0;
    family = nullptr;
    if (i >= 0) {
        family = person->FindFamily(i);
        childCount = FamilyChildCount(family);
    }
}

void BlockWriter::Children()
{
    if (familyWritten || (!childrenHere && !allOwnChildren) || childCount <= 0)
        return;
    const int n = childCount;
    const QString heading = TranslateKey(n == 1 ? QStringLiteral("Child") : QStringLiteral("Children"));
    if (numbered) {
        table->AddRows(6 - k, 1);
        table->MergeCells(1 - k, r, 5 - k, r);
        NumberCell(r);
        TAXWTableCell* cell = Cell(1 - k, r);
        SetBorderlessCell(cell, c - L);
        cell->Props().MargTop = F / 2.0;
        CellPara(cell, heading + u':');
        ++r;
    }
    table->AddRows(6 - k, n);
    // The children come from family when it is set and due here, otherwise from the list built by
    // OwnChildren.
    const bool fromFamily = childrenHere && family;
    // The family of each child, each read once: asked by the child's
    // position or parents, a walk over all families for every child.
    QHash<const TMyData*, int> familyOfParents;
    // Gives the index of the person's family a child belongs to, or -1 if there is none. Children
    // of the same parents share one lookup.
    const auto familyIndex = [&](int i, TPerson* child) {
        if (!fromFamily)
            return i < int(ownChildren.size()) ? ownChildren[size_t(i)].second : -1;
        const TMyData* parents = child ? child->GetParentFamily() : nullptr;
        if (!parents)
            return -1;
        auto it = familyOfParents.constFind(parents);
        if (it == familyOfParents.constEnd())
            it = familyOfParents.insert(parents, person->IndexOfChildFamily(child));
        return it.value();
    };
    for (int i = 0; i < n; ++i) {
        const int row = r + i;
        if (!numbered) {
            // Without a number column the row has label and text; with one, a narrow cell for the
            // child's position stands between number and text.
            table->MergeCells(3 - k, row, 5 - k, row);
            table->MergeCells(1 - k, row, 2 - k, row);
        } else {
            table->MergeCells(2 - k, row, 5 - k, row);
        }
        TPerson* child = fromFamily                                        ? GetFamilyChild(family, i)
                         : allOwnChildren && i < int(ownChildren.size()) ? ownChildren[size_t(i)].first
                                                                          : nullptr;
        NumberCell(row);
        int y = -1;
        QString rom;
        // The Roman number of the family is needed when children of several families are mixed in
        // one list: the first child, from the second family, begins with "1. (II.)".
        if (allOwnChildren && ownFamilies > 1) {
            y = familyIndex(i, child);
            if (numbered)
                rom = Parenthesize(IntToRoman(y + 1) + u'.');
        }
        TAXWTableCell* indexCell = Cell(1 - k, row);
        SetBorderlessCell(indexCell, numbered ? 40 : N);
        TAXWLogPara* indexPara = CellPara(indexCell);
        if (numbered) {
            indexPara->AppendFormattedText(QStringLiteral("\\I") + JoinWithSpace(QString::number(i + 1) + u'.', rom)
                                           + QStringLiteral("\\i"));
        } else if (i == 0) {
            // Without a number column the heading has no row of its own and stands in the label
            // cell of the first child.
            indexPara->AppendFormattedText(QStringLiteral("\\B") + heading + QStringLiteral(":\\b"));
            indexCell->Props().MargTop = F / 2.0;
        }
        indexPara->PAPX().SpaceAfter = 0;
        TAXWTableCell* textCell = Cell(2 - k, row);
        SetBorderlessCell(textCell, numbered ? c - L - 40 : c - N - L);
        if (!numbered && i == 0)
            textCell->Props().MargTop = F / 2.0;
        textCell->FAlignVert = atcavBottom;
        TAXWLogPara* para = CellPara(textCell);
        // A child that is missing from the data still takes up its row and shows as "...", so the
        // positions agree with the count.
        const bool hiddenChild = !child || PersonHidden(child);
        if (numbered && !hiddenChild) {
            NameIndexEntries(para, child);
            // A child without a number gets -1. Decide does not take that for a repeated person,
            // but it does treat it as a number when it compares two partners.
            if (child->WorkNumber == 0)
                child->WorkNumber = -1;
        }
        QString u;
        if (hiddenChild) {
            u = QStringLiteral("...");
        } else if (numbered) {
            u = GetPersonParagraphText(para, child);
        } else {
            u = LifeSpanInBrackets(child);
            const int b = familyIndex(i, child);
            // This is the family's reference as it stands on the person's FAMS line; the child's
            // FAMC line with the same value describes the relation to that family.
            const QString id = person->GetFactValue(u"FAMS", b);
            QString rel;
            if (const TMyData* famc = child->FindChildWithValue(u"FAMC", id)) {
                rel = famc->GetValueByPath(u"PEDI");
                // Without a PEDI value the relation is taken from the family's CHIL line, from the
                // father's tag if the person is the husband and from the mother's tag otherwise.
                if (rel.isEmpty() && AllData)
                    if (const TMyData* f = AllData->GetRecord(QStringLiteral("FAM"), famc->GetValue()))
                        if (const TMyData* chil = f->FindChildWithValue(u"CHIL", child->GetXrefId()))
                            rel = chil->GetValueByPath(f->GetValueByPath(u"HUSB") == person->GetXrefId() ? u"_FREL"
                                                                                                         : u"_MREL");
            }
            // The text is put together from the back: "[span]", then "(relation) [span]", then the
            // name in front, and at last the Roman number, as in "II. Name (adopted) [span]".
            if (!rel.isEmpty())
                u = JoinWithSpace(Parenthesize(TranslateKey(QStringLiteral("GEDCOM.CHIL.REL.") + rel)), u);
            u = JoinWithSpace(VariantName(child), u);
            if (y >= 0)
                u = JoinWithSpace(IntToRoman(y + 1) + u'.', u);
        }
        para->AppendFormattedText(u);
        para->PAPX().SpaceAfter = 0;
    }
    r += n;
}

// The counterpart of NotesAtEndNumbered for blocks without a number: the person's notes and
// sources close the block, below the children.
void BlockWriter::NotesAtEndSheet()
{
    if (numbered || !Options().ListNoteSourceAtEnd || hidden)
        return;
    NotesSourcesRows(person->GetNotesWithoutComments(), person->GetSourcesWithoutComments(), true, false);
}

}  // namespace

// Without a document or a person nothing is written and the person's Visited count stays as it
// was.
void WritePersonFamilyBlock(TAXWLogDocEditor* document, qint64 number, const QString& numberText, TPerson* person,
                            TMyData* family, bool familyData, bool greyPictures, bool parentsLine, bool allChildren,
                            TBookSourceList* sources, qint32 colour, bool familySheet)
{
    if (!document || !person)
        return;
    BlockWriter(document, number, numberText, person, family, familyData, greyPictures, parentsLine, allChildren,
                sources, colour, familySheet)
        .Write();
}

// The general form for the books: any number and colour, but never the reduced rows of the family
// sheet.
void WriteBookBlock(TAXWLogDocEditor* document, qint64 number, const QString& numberText, TPerson* person,
                    TMyData* family, bool familyData, bool greyPictures, bool parentsLine, bool allChildren,
                    TBookSourceList* sources, qint32 colour)
{
    WritePersonFamilyBlock(document, number, numberText, person, family, familyData, greyPictures, parentsLine,
                           allChildren, sources, colour, false);
}

// Passes -1 as colour, so the table starts with the name row and has no coloured line.
void WriteBookBlockNumbered(TAXWLogDocEditor* document, qint64 number, const QString& numberText, TPerson* person,
                            TMyData* family, bool familyData, bool greyPictures, bool parentsLine, bool allChildren,
                            TBookSourceList* sources)
{
    WriteBookBlock(document, number, numberText, person, family, familyData, greyPictures, parentsLine, allChildren,
                   sources, -1);
}

// Passes an empty number text, so the label is made from the number itself.
void WriteBookBlockColoured(TAXWLogDocEditor* document, qint64 number, TPerson* person, TMyData* family,
                            bool familyData, bool greyPictures, bool parentsLine, bool allChildren,
                            TBookSourceList* sources, qint32 colour)
{
    WriteBookBlock(document, number, QString(), person, family, familyData, greyPictures, parentsLine, allChildren,
                   sources, colour);
}

}  // namespace wzk
