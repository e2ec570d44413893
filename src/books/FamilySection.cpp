// The section of one family: heading and the small family tree of
// children, partners and the partners' parents laid out in a table.

#include "base/FileNames.h"
#include "books/BookBlocks.h"
#include "books/BookDocument.h"
#include "books/BookFrame.h"
#include "books/BookIndexEntries.h"
#include "books/BookPictures.h"
#include "books/PersonParagraph.h"
#include "core/Family.h"
#include "core/LifeDates.h"
#include "core/MyData.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "core/PersonQueries.h"
#include "core/Privacy.h"
#include "dates/LenientDates.h"
#include "services/Language.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "settings/PictureLoading.h"
#include "settings/TextLines.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace wzk {

namespace {

const QColor kLineColour(0x5E, 0x5A, 0x5F);
// With monochrome set, Line and SexColour both return this one grey, so the line under a name no
// longer tells the sex.
const QColor kMonochrome(0x5F, 0x5F, 0x5F);

// Where the rows of the people stand; -1 for a row that is absent.
struct SectionRows {
    // Start rows of the fullest layout. A person takes two rows, the name and the dates below it,
    // and parents stand two rows above and below their child. That leaves the rows between them
    // for the marriage cell: father in 0 and 1, marriage in 2 and 3, mother in 4 and 5. PlaceRows
    // changes the values when fewer people are shown.
    int husband = 2, wife = 10;
    int husbandFather = 0, husbandMother = 4, wifeFather = 8, wifeMother = 12;
    int groups = 3;
    int couple = 0, firstChild = 0, count = 0;
};

// Made for one call of Write. Write looks up H and W, PlaceRows turns the people into row numbers,
// and CreateTable builds the grid from those together with u and pics. Then the cells are filled
// and the connecting lines drawn as cell borders. These steps read fields set by the earlier ones,
// so their order matters.
class SectionWriter {
public:
    SectionWriter(TAXWLogDocEditor* doc, TMyData* family, bool monochrome, TAXWPictureData* male,
                  TAXWPictureData* female, TAXWPictureData* unknown, bool familyBook, bool showAllParents,
                  bool hideLiving)
        : doc(doc), family(family), mono(monochrome), male(male), female(female), unknown(unknown),
          familyBook(familyBook), showAllParents(showAllParents), hideLiving(hideLiving)
    {
    }
    void Write();

private:
    bool Hidden(TPerson* p) const
    {
        // Null does not count as hidden, so a caller that may hold null tests for it itself.
        // Privacy follows the print option, living persons the caller's hideLiving.
        return p && ((Options().NoPrintPrivacy && p->IsPrivate()) || (hideLiving && !IsDeadLongEnoughPerson(p)));
    }
    bool Counts(TPerson* p) const { return showAllParents || p->WorkNumber != 0 || BookEntryNumber(p) != 0; }
    QColor SexColour(TPerson* p) const;
    QColor Line() const { return mono ? kMonochrome : kLineColour; }
    void PlaceRows(int children);
    void PlaceParents(TPerson* partner, int row, int& father, int& mother) const;
    void CreateTable();
    // The cell that begins at the grid column in the row (merges shift the
    // cell indexes of a row; the grid column stays).
    TAXWTableCell* At(int column, int row) const;
    int IndexAt(int column, int row) const;
    TAXWTableCell* Merge(int column1, int row1, int column2, int row2);
    TAXWLogPara* LastPara(TAXWTableCell* cell) const;
    void PersonCells(TPerson* p, int nameColumn, int pictureColumn, int row, const QString& numberText);
    QString NumberText(TPerson* p, bool child, TPerson* husbandShown) const;
    void MarriageCell(int firstColumn, int lastColumn, int row, TMyData* record, TPerson* a, TPerson* b);

    TAXWLogDocEditor* doc = nullptr;
    TMyData* family = nullptr;
    bool mono;
    TAXWPictureData* male = nullptr;
    TAXWPictureData* female = nullptr;
    TAXWPictureData* unknown = nullptr;
    bool familyBook, showAllParents, hideLiving;
    TPerson* H = nullptr;
    TPerson* W = nullptr;
    SectionRows rows;
    double u = 0;
    bool pics = false;
    int columns = 0, tableRows = 0;
    // Grid columns; -1 when the group or the picture column is left out.
    int childPic = -1, childName = -1, childLink = -1;
    int partnerLink = -1, partnerPic = -1, partnerName = -1;
    int parentLink = -1, parentPic = -1, parentName = -1;
    TAXWTable* table = nullptr;
};

QColor SectionWriter::SexColour(TPerson* p) const
{
    if (mono)
        return kMonochrome;
    switch (p ? p->GetSex() : 0) {
    case 1: return QColor(0x5B, 0x74, 0x8E);
    case 2: return QColor(0xB8, 0x78, 0x65);
    case 3: return QColor(0x89, 0x89, 0x89);
    default: return kLineColour;
    }
}

// Places the parents around the partner's row. With both shown they go two rows up and two rows
// down: row 10 gives father 8 and mother 12. One parent alone shares the partner's row, so the
// joining line is straight. A parent left out gets -1.
void SectionWriter::PlaceParents(TPerson* partner, int row, int& father, int& mother) const
{
    TPerson* f = partner->GetFather();
    TPerson* m = partner->GetMother();
    if (!f || !Counts(f)) {
        father = -1;
        mother = row;
    }
    // When a father is known, his Counts decides for the mother too; hers is asked for when there
    // is no father. She can therefore appear without a number of her own, and NumberText then
    // falls back on the father's entry.
    if (!m || !Counts(f ? f : m)) {
        if (father != -1)
            father = row;
        mother = -1;
    }
    if (father != -1 && mother != -1) {
        father = row - 2;
        mother = row + 2;
    }
}

void SectionWriter::PlaceRows(int children)
{
    SectionRows& s = rows;
    if (!H)
        s.husband = s.husbandFather = s.husbandMother = -1, s.wife = 6;
    if (!W)
        s.wife = s.wifeFather = s.wifeMother = -1, s.husband = 6;
    if (H)
        PlaceParents(H, s.husband, s.husbandFather, s.husbandMother);
    if (W)
        PlaceParents(W, s.wife, s.wifeFather, s.wifeMother);
    if (s.husbandFather < 0 && s.husbandMother < 0 && s.wifeFather < 0 && s.wifeMother < 0) {
        s.groups = 2;
        if (H && W)
            s.husband = 4, s.wife = 8;
    }
    // t is the topmost row in use. The father is asked first because he stands above the partner,
    // then the mother, who without him shares the partner's row. The shift passes over rows of -1,
    // so they still mean absent.
    int t = 0;
    if (H)
        t = s.husbandFather >= 0 ? s.husbandFather : (s.husbandMother >= 0 ? s.husbandMother : s.husband);
    else
        t = s.wifeFather >= 0 ? s.wifeFather : (s.wifeMother >= 0 ? s.wifeMother : s.wife);
    if (t > 0)
        for (int* row : {&s.husband, &s.wife, &s.husbandFather, &s.husbandMother, &s.wifeFather, &s.wifeMother})
            if (*row >= 0)
                *row -= t;
    // z is the start row of the lowest person. When the wife's parents do not give a row below the
    // first, the wife herself or, without her, the husband's parents supply it.
    int z = 0;
    if (s.groups == 2) {
        z = std::max(s.husband, s.wife);
    } else {
        z = std::max(s.wifeFather, s.wifeMother);
        if (z < 1)
            z = W ? s.wife : std::max(s.husbandFather, s.husbandMother);
    }
    s.couple = H && W ? (s.husband + s.wife) / 2 : (H ? s.husband : s.wife);
    s.count = children;
    // Centres the children on the couple's two rows. With couple 6 and 3 children the first starts
    // in row 4 and the block fills rows 4 to 9. With 8 children the result would be -1, so it is
    // held at 0 and the table grows downwards.
    s.firstChild = std::max(0, s.couple - children + 1);
    tableRows = std::max(z + 2, 2 * children + s.firstChild);
}

void SectionWriter::CreateTable()
{
    const int perGroup = pics ? 3 : 2;
    int col = 0;
    std::vector<double> widths;
    // Widths are counted in u. The widest layout takes 13 u for the children and about 12.25 u for
    // each of the two other groups, 37.5 u together, which stays inside the 40 u of the page side.
    const double link = int(u / 4 + 0.5);
    const auto add = [&](int& index, double width) {
        index = col++;
        widths.push_back(width);
    };
    if (rows.count > 0) {
        if (pics)
            add(childPic, 2 * u);
        add(childName, 10 * u);
        add(childLink, u);
    }
    add(partnerLink, link);
    if (pics)
        add(partnerPic, 2 * u);
    add(partnerName, 10 * u);
    if (rows.groups == 3) {
        add(parentLink, link);
        if (pics)
            add(parentPic, 2 * u);
        add(parentName, 10 * u);
    }
    columns = col;
    Q_ASSERT(columns % perGroup == 0);
    table = doc->Paras.AddTable(columns, tableRows);
    TAXWTAPX& tapx = table->TAPX();
    tapx.Alignment = axptaCenter;
    tapx.CellMargLeft = tapx.CellMargRight = 3;
    tapx.CellMargTop = tapx.CellMargBottom = 0;
    // Most cells of the tree stay empty: they show one shared paragraph.
    TAXWPAPX blank;
    blank.Style = QStringLiteral("ZQTable");
    blank.KeepNext = true;
    const TAXWLogPara* blankPara = doc->BlankPara(blank);
    // Two kinds of cells, each made once: no inner borders, and the link
    // columns without margins.
    TAXWTableCellProps plainProps;
    for (TAXWBorder* inner : {plainProps.AddBorderInsideH(), plainProps.AddBorderInsideV()}) {
        inner->FStyle = stbNone;
        inner->FWidth = 0;
    }
    TAXWTableCellProps linkProps = plainProps;
    linkProps.MargLeft = linkProps.MargRight = 0;
    const TAXWTableCellProps* plain = doc->ShareCellProps(plainProps);
    const TAXWTableCellProps* linkCell = doc->ShareCellProps(linkProps);
    for (int c = 0; c < columns; ++c) {
        table->SetColWidth(c, widths[size_t(c)]);
        const bool linkColumn = c == parentLink || (c == partnerLink && rows.count > 0);
        for (int r = 0; r < tableRows; ++r) {
            TAXWTableCell* cell = table->GetCells(c, r);
            cell->ShareProps(linkColumn ? linkCell : plain);
            cell->Paras().Clear();
            cell->Paras().SetBlank(blankPara);
        }
    }
}

// Adds up the spans until the grid column is reached, so merges further left do no harm. The
// result is null for column -1, for a row that does not exist and for a column inside a wider
// cell. Callers dereference it, so they must pass a column where a cell begins.
TAXWTableCell* SectionWriter::At(int column, int row) const
{
    const TAXWTableRow* r = table->GetRows(row);
    if (!r || column < 0)
        return nullptr;
    int grid = 0;
    for (const auto& cell : r->Cells) {
        if (grid == column)
            return cell.get();
        grid += cell->GridSpan;
        if (grid > column)
            return nullptr;
    }
    return nullptr;
}

// Counts like At but gives the cell index, which MergeCells takes. Once grid columns 0 and 1 of a
// row are merged, grid column 2 has index 1. A column inside a span yields the cell after it.
int SectionWriter::IndexAt(int column, int row) const
{
    const TAXWTableRow* r = table->GetRows(row);
    int grid = 0;
    for (int i = 0; r && i < r->CellCount(); ++i) {
        if (grid >= column)
            return i;
        grid += r->Cells[size_t(i)]->GridSpan;
    }
    return column;
}

TAXWTableCell* SectionWriter::Merge(int column1, int row1, int column2, int row2)
{
    return table->MergeCells(IndexAt(column1, row1), row1, IndexAt(column2, row1), row2);
}

TAXWLogPara* SectionWriter::LastPara(TAXWTableCell* cell) const
{
    TAXWLogPara* para = cell->Paras().Last();
    return para ? para : cell->Paras().AppendPara();
}

// The first match wins: the work number in angle brackets, the person's own entry as [12], for a
// child the reference to its own entries, for a wife or mother the entry of the husband shown with
// her. Husbands and fathers pass null for husbandShown and may end with an empty text.
QString SectionWriter::NumberText(TPerson* p, bool child, TPerson* husbandShown) const
{
    if (!p)
        return QString();
    if (p->WorkNumber > 0)
        return AppendPersonNumberRef(QString(), p);
    if (const qint32 entry = BookEntryNumber(p); entry > 0)
        return u'[' + QString::number(entry) + u']';
    if (child)
        return GetOwnEntriesRefText(p, -1);
    if (husbandShown && BookEntryNumber(husbandShown) > 0)
        return u'[' + QString::number(BookEntryNumber(husbandShown)) + u']';
    return QString();
}

// Fills two rows, the name above and the dates with the number below, and the picture beside both.
// A null person still gets "..." and a line, but no dates text. A hidden person loses name and
// dates but keeps the number.
void SectionWriter::PersonCells(TPerson* p, int nameColumn, int pictureColumn, int row, const QString& numberText)
{
    const bool hidden = !p || Hidden(p);
    TAXWTableCell* nameCell = At(nameColumn, row);
    nameCell->Props().AddBorderBottom(1.0, p ? SexColour(p) : Line(), stbSingle, 0.0);
    if (pics) {
        TAXWTableCell* picture = Merge(pictureColumn, row, pictureColumn, row + 1);
        picture->Paras().Clear();
        picture->Props().MargLeft = picture->Props().MargRight = 0;
        TAXWLogPara* para = picture->Paras().AppendPara(QString());
        InsertPersonPicture(para, p, int(2 * u), mono, male, female, unknown, hideLiving);
        picture->FAlignVert = atcavCenter;
        LastPara(picture)->PAPX().Alignment = axptaCenter;
    }
    TAXWLogPara* name = LastPara(nameCell);
    name->PAPX().SpaceAfter = 0;
    if (!familyBook && Options().BookNameIndex != 0 && !hidden)
        AddPersonNameIndexEntries(name, p);
    // The name becomes part of a markup text, so its own backslashes are doubled; otherwise one
    // could be read as a command like the \B used here for bold.
    const QString shown = hidden ? QStringLiteral("...") : DoubleBackslashes(GetPersonDisplayNameForBook(p, true));
    name->AppendFormattedText(QStringLiteral("\\B") + shown + QStringLiteral("\\b"));
    nameCell->FAlignVert = atcavBottom;
    TAXWTableCell* datesCell = At(nameColumn, row + 1);
    TAXWLogPara* dates = LastPara(datesCell);
    dates->PAPX().SpaceBefore = 0;
    if (p)
        dates->AppendFormattedText(hidden ? numberText : JoinWithSpace(GetLifeDatesTextChecked(p, true), numberText));
    datesCell->FAlignVert = atcavTop;
}

void SectionWriter::MarriageCell(int firstColumn, int lastColumn, int row, TMyData* record, TPerson* a, TPerson* b)
{
    TAXWTableCell* cell = Merge(firstColumn, row, lastColumn, row + 1);
    cell->Paras().Clear();
    cell->FAlignVert = atcavCenter;
    TAXWLogPara* para = cell->Paras().AppendPara();
    para->PAPX().Style = QStringLiteral("ZQTable");
    if (record) {
        const TOptions& o = Options();
        QString text;
        if (IsMarriedFamily(record)) {
            // Either reason drops the year alone, the married sign still prints. One private or
            // living partner is enough.
            const bool secret =
                o.NoPrintPrivacy && (IsPrivate(record) || (a && a->IsPrivate()) || (b && b->IsPrivate()));
            const bool living = hideLiving && ((a && !IsDeadLongEnoughPerson(a)) || (b && !IsDeadLongEnoughPerson(b)));
            QString year;
            if (!secret && !living) {
                year = record->GetValueByPath(u"MARR.DATE");
                if (!year.isEmpty())
                    year = YearOfDateText(year);
            }
            text = JoinWithSpace(ApplyFontMarkupForStyle(doc, QStringLiteral("ZQTable"), o.GenSignMarried), year);
        } else {
            text = ApplyFontMarkupForStyle(doc, QStringLiteral("ZQTable"), o.GenSignUnmarried);
        }
        para->AppendFormattedText(text);
    }
    para->PAPX().SpaceBefore = 0;
    para->PAPX().SpaceAfter = 0;
    para->PAPX().Alignment = axptaLeft;
}

void SectionWriter::Write()
{
    if (!family)
        return;
    H = GetHusband(family);
    W = GetWife(family);
    if (!H && !W)
        return;
    const TOptions& o = Options();
    QString names;
    if (H)
        names = Hidden(H) ? QStringLiteral("...") : GetPersonDisplayNameForBook(H, true);
    if (W)
        names = JoinNonEmpty(names, Hidden(W) ? QStringLiteral("...") : GetPersonDisplayNameForBook(W, true),
                             QStringLiteral(" / "));
    const QString heading = JoinNonEmpty(TranslateKey(QStringLiteral("Family")), names, QStringLiteral(" "));
    doc->TempCHPX().Clear();
    TAXWLogPara* headingPara = nullptr;
    // The index moves on by one so that the next heading is listed after this one. It is not a
    // member of this class, so it carries over from one family to the next.
    if (!familyBook && o.BookTableOfContent) {
        TAXWLogPara* entry = doc->Paras.InsertTOCItem(TocInsertIndex, QStringLiteral("toc 2"), heading);
        ++TocInsertIndex;
        headingPara = doc->Paras.AddTOCReference(entry, QStringLiteral("ZQHeading2"), heading, 2);
    } else {
        headingPara = doc->Paras.AppendPara(heading);
        headingPara->PAPX().Style = QStringLiteral("ZQHeading2x");
    }
    if (!o.BookFamilyTrees)
        return;
    headingPara->PAPX().KeepNext = true;

    const bool livingPartner = hideLiving && ((H && !IsDeadLongEnoughPerson(H)) || (W && !IsDeadLongEnoughPerson(W)));
    // With hideLiving and a living partner the children are left out altogether instead of shown
    // as "...": n is 0, and CreateTable then makes no columns for them.
    const int n = livingPartner ? 0 : FamilyChildCount(family);
    PlaceRows(n);
    const TAXWSEP& sep = doc->SEP;
    // Taken from the shorter usable side, so the tree fits across the page whichever way it is
    // turned.
    u = std::min(sep.PageWidth() - sep.FMargLeft - sep.FMargRight, sep.PageHeight() - sep.FMargTop - sep.FMargBottom)
        / 40;
    pics = o.BookShowPics != 0;
    CreateTable();

    for (int i = 0; i < n; ++i) {
        TPerson* child = GetFamilyChild(family, i);
        const int r = rows.firstChild + 2 * i;
        PersonCells(child, childName, childPic, r, NumberText(child, true, nullptr));
        // The right borders run from the line under this name to the line under the next one: a
        // child in row 4 gets them in rows 5 and 6, and the next name stands in row 6. The last
        // child has nobody below and gets none.
        if (i != n - 1)
            for (int row : {r + 1, r + 2})
                At(childName, row)->Props().AddBorderRight(1.0, Line(), stbSingle, 0.0);
    }

    if (H) {
        PersonCells(H, partnerName, partnerPic, rows.husband, NumberText(H, false, nullptr));
        At(partnerLink, rows.husband)->Props().AddBorderBottom(1.0, Line(), stbSingle, 0.0);
    }
    if (W) {
        PersonCells(W, partnerName, partnerPic, rows.wife, NumberText(W, false, H));
        At(partnerLink, rows.wife)->Props().AddBorderBottom(1.0, Line(), stbSingle, 0.0);
    }
    if (H && W) {
        // The vertical line between the partners, from the line under his name to the line under
        // hers: rows 0 and 4 give borders in rows 1 to 4.
        for (int row = rows.husband + 1; row <= rows.wife; ++row)
            At(partnerLink, row)->Props().AddBorderLeft(1.0, Line(), stbSingle, 0.0);
        // The couple row lies on this vertical line and on the children's, so one border across
        // the link column joins the two.
        if (n > 0)
            At(childLink, rows.couple)->Props().AddBorderBottom(1.0, Line(), stbSingle, 0.0);
        MarriageCell(pics ? partnerPic : partnerName, partnerName, rows.couple, family, H, W);
    } else if (n > 0) {
        At(childLink, H ? rows.husband : rows.wife)->Props().AddBorderBottom(1.0, Line(), stbSingle, 0.0);
    }

    const auto parents = [&](TPerson* partner, int f, int m) {
        if (!partner)
            return;
        TPerson* father = f >= 0 ? partner->GetFather() : nullptr;
        TPerson* mother = m >= 0 ? partner->GetMother() : nullptr;
        if (father) {
            PersonCells(father, parentName, parentPic, f, NumberText(father, false, nullptr));
            At(parentLink, f)->Props().AddBorderBottom(1.0, Line(), stbSingle, 0.0);
        }
        if (mother) {
            PersonCells(mother, parentName, parentPic, m, NumberText(mother, false, father));
            At(parentLink, m)->Props().AddBorderBottom(1.0, Line(), stbSingle, 0.0);
        }
        if (father && mother) {
            for (int row = f + 1; row <= m; ++row)
                At(partnerName, row)->Props().AddBorderRight(1.0, Line(), stbSingle, 0.0);
            // Parents without a family in common give a negative index and a null record, and
            // MarriageCell then leaves the merged cell empty.
            const int i = father->IndexOfSpouse(mother);
            TMyData* theirs = i >= 0 ? father->FindFamily(i) : nullptr;
            MarriageCell(pics ? parentPic : parentName, parentName, (f + m) / 2, theirs, father, mother);
        }
    };
    // With two groups the parent columns are -1 and must not be looked up.
    if (rows.groups == 3) {
        parents(H, rows.husbandFather, rows.husbandMother);
        parents(W, rows.wifeFather, rows.wifeMother);
    }

    // KeepNext in the rows holds the tree together on one page. Blank cells are passed over
    // because their shared paragraph was made with KeepNext already.
    for (int r = 0; r < table->RowCount(); ++r)
        for (const auto& cell : table->GetRows(r)->Cells)
            for (int i = 0; !cell->Paras().IsBlank() && i < cell->Paras().Count(); ++i)
                if (TAXWLogPara* para = cell->Paras().ParaAtIndex(i))
                    para->PAPX().KeepNext = true;
    table->Compact();
    table->Freeze();
    // Word joins two tables that follow each other directly, so this paragraph keeps a table
    // written next apart from the tree.
    doc->Paras.AppendPara(QString())->PAPX().Style = QStringLiteral("Normal");
}

}  // namespace

void AddFamilySection(TDOCXReadWrite* document, TMyData* family, bool monochrome, TAXWPictureData* malePlaceholder,
                      TAXWPictureData* femalePlaceholder, TAXWPictureData* unknownPlaceholder, bool familyBook,
                      bool showAllParents, bool hideLiving)
{
    if (!document)
        return;
    SectionWriter(&document->Editor, family, monochrome, malePlaceholder, femalePlaceholder, unknownPlaceholder,
                  familyBook, showAllParents, hideLiving)
        .Write();
}

// The short form: contents entry and name index as the options ask, parents shown by their numbers
// in the book, and living persons not hidden.
void AddFamilySection(TDOCXReadWrite* document, TMyData* family, bool monochrome, TAXWPictureData* malePlaceholder,
                      TAXWPictureData* femalePlaceholder, TAXWPictureData* unknownPlaceholder)
{
    AddFamilySection(document, family, monochrome, malePlaceholder, femalePlaceholder, unknownPlaceholder, false,
                     false, false);
}

}  // namespace wzk
