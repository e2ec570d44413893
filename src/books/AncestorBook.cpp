/*
 * Builds the ancestor book in two passes. CollectAncestorBook has the ancestors numbered, then
 * walks them breadth-first and settles number, colour, breaks and family of each place;
 * WriteAncestorBookData later turns these entries into document text in the same order.
 * CreateAncestryBook ties both to the general book build through callbacks, of which the counting
 * one fills the entry list that the writing one needs. Both passes use the persons' Visited field
 * to count places, so the writer sets it back first.
 */
#include "books/AncestorBook.h"

#include "books/BookBlocks.h"
#include "books/BookDocument.h"
#include "books/BookFrame.h"
#include "books/BookPictures.h"
#include "books/BookNumbering.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PersonQueries.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QColor>
#include <QFileInfo>
#include <QPainter>
#include <QHash>
#include <QSet>

#include <cmath>
#include <deque>
#include <limits>

namespace wzk {

TAncestorBookOptions TAncestorBookOptions::FromOptions()
{
    const TOptions& o = Options();
    TAncestorBookOptions a;
    a.Kekule = o.VFBKekule;
    a.AllGens = o.VFBAllGens;
    a.MaxGens = o.VFBMaxGens;
    a.Siblings = o.VFBSiblings;
    a.ProbandFamData = o.VFBProbandFamData;
    a.ColorCoding = o.VFBColorCoding;
    a.Implex = o.VFBImplex;
    a.Pagebreaks = o.VFBPagebreaks;
    a.FamilyTrees = o.BookFamilyTrees;
    a.Monochrome = o.BookMonochrome;
    return a;
}

// A negative colour means none and passes unchanged. Otherwise red is in the lowest byte, then
// green, then blue, so 0x0000FF is pure red; the grey is packed back in the same order.
qint32 BookColour(qint32 colour, bool monochrome)
{
    if (colour < 0 || !monochrome)
        return colour;
    const QColor g = GrayOfColor(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    return g.red() | (g.green() << 8) | (g.blue() << 16);
}

namespace {

struct TAncestorQueueItem {
    TPerson* Person = nullptr;
    // -1 once a Kekule number would no longer fit into 64 bits.
    qint64 Number;
    qint32 Colour;
};

// The wife counts through the family's own link only when it has no HUSB entry; otherwise she is
// recognised by a FAMS entry of hers that names the family.
bool IsCouplePartner(TMyData* family, TPerson* p)
{
    if (GetHusband(family) == p || (!family->FindChild(u"HUSB") && GetWife(family) == p))
        return true;
    return ContainsExactTagValue(p, QStringLiteral("FAMS"), family->GetXrefId());
}

}  // namespace

// Each turn takes one place from the front of the queue and appends the parents at the back, so
// nearer ancestors come first and a couple stands side by side. Without a proband the work fields
// are still cleared and the book stays empty. Skipped places remain in the list, since they can
// still carry a new generation.
TAncestorBook CollectAncestorBook(TPerson* proband, const TAncestorBookOptions& o)
{
    TAncestorBook book;
    ResetPersonWorkFields();
    ClearBookSequenceNumbers();
    if (!proband)
        return book;
    // The proband is generation 0, so four generations give the limit 3; -1 stands for no limit.
    book.Limit = o.AllGens ? -1 : o.MaxGens - 1;
    proband->WorkNumber = 1;
    // Has to run before the walk below, which reads Index and WorkNumber of the parents.
    book.NumberCount = o.Kekule ? NumberAncestorsKekule(proband, book.Limit)
                                : NumberAncestorsConsecutive(proband, o.AllGens, o.MaxGens);
    TMyData* parentFamily = proband->GetParentFamily();
    if (o.Siblings && parentFamily)
        book.ProbandCount = FamilyChildCount(parentFamily);

    std::deque<TAncestorQueueItem> queue{{proband, 1, -1}};
    // How often each person waits in the queue: a person counts as written
    // as soon as it is queued, so that a collapsed pedigree is not queued
    // once per line before any of its places is written.
    QHash<TPerson*, int> waiting;
    // Families whose couple has been queued, in queue order. current is the one whose couple is
    // expected next, last the one most recently reached; the second partner of a couple finds the
    // shared family in last.
    std::deque<TMyData*> pending;
    QSet<TMyData*> written;
    TMyData* current = nullptr;
    TMyData* last = nullptr;
    qint64 counter = proband->WorkNumber;
    int lastGeneration = -1;
    auto seen = [&](TPerson* p) { return int(p->Visited) + waiting.value(p); };
    while (!queue.empty()) {
        const TAncestorQueueItem item = queue.front();
        queue.pop_front();
        TPerson* p = item.Person;
        // The place leaves the waiting count before it is added to Visited further down, so it is
        // not counted twice.
        if (auto it = waiting.find(p); it != waiting.end() && --it.value() == 0)
            waiting.erase(it);
        TAncestorBookEntry e;
        e.Person = p;
        e.Number = item.Number;
        e.Colour = item.Colour;
        e.Generation = p->Index;

        // Parents.
        if (TMyData* family = p->GetParentFamily()) {
            TPerson* father = GetHusband(family);
            TPerson* mother = GetWife(family);
            const int bound = o.Implex ? 5 : 1;
            auto done = [&](TPerson* x) { return !x || seen(x) >= bound; };
            // A couple is queued together: while one partner is below the bound, the other gets a
            // further place too. So even without Implex a man can be queued twice, as when the
            // line descends from him through two wives.
            if (!(done(father) && done(mother))) {
                bool queued = false;
                auto enqueue = [&](TPerson* parent, int bit, qint32 colour) {
                    // A parent needs an Index above 0, the proband's own value; others get no
                    // place and use up no number.
                    if (!parent || parent->Index <= 0)
                        return;
                    qint64 number;
                    if (o.Kekule) {
                        // The father takes 2n and the mother 2n + 1, so place 5 leads to 10 and
                        // 11. The range is tested before doubling, because signed overflow is
                        // undefined. Once a number is -1, the places above it are -1 too.
                        number = item.Number < 0 || item.Number > (std::numeric_limits<qint64>::max() - bit) / 2
                                     ? -1
                                     : 2 * item.Number + bit;
                    } else {
                        // The counter follows the numbering walk's positions.
                        // A person's first place shows its own number: the
                        // walk may have taken it again before it is written
                        // here, which this queue does not repeat.
                        number = ++counter;
                        if (seen(parent) == 0)
                            number = parent->WorkNumber;
                    }
                    queue.push_back({parent, number, o.ColorCoding ? colour : -1});
                    // Raised only after the number is chosen, since a first place is recognised by
                    // a count of 0.
                    ++waiting[parent];
                    queued = true;
                };
                // New colours start at the parents and at the two grandmothers; the others
                // inherit. The father's father keeps the father's colour, while the father's
                // mother begins her own, which passes on to her ancestors.
                enqueue(father, 0, p->Index == 0 ? kFatherBookColor : item.Colour);
                enqueue(mother, 1,
                        p->Index == 0   ? kMotherBookColor
                        : p->Index == 1 ? (p->GetSex() == 1 ? kFathersMotherBookColor : kMothersMotherBookColor)
                                        : item.Colour);
                if (queued)
                    pending.push_back(family);
            }
        }
        // Needed besides the refill after a match, because pending may have been empty at that
        // moment.
        if (!current && !pending.empty()) {
            current = pending.front();
            pending.pop_front();
        }
        bool justBroken = false;
        // Only a rise starts a generation. Index is stored per person, so someone met again
        // further up brings back the old value and must not open a heading.
        if (p->Index > lastGeneration) {
            lastGeneration = p->Index;
            e.NewGeneration = true;
            e.GenerationBreak = p->Index > 0 && o.Pagebreaks != 0;
            justBroken = e.GenerationBreak;
        }
        // last still names the family reached before this entry, as it moves on only below.
        // Partners who are missing from it count as written.
        if (!o.Implex && p->Visited > 0 && last) {
            TPerson* h = GetHusband(last);
            TPerson* w = GetWife(last);
            e.Skipped = (!h || h->Visited > 0) && (!w || w->Visited > 0);
        }
        // The first partner from the queue claims the family, and current moves on at once, so the
        // second does not claim it again. A skipped entry claims it too; otherwise current would
        // stay on it and later couples could get none.
        if (current && IsCouplePartner(current, p)) {
            last = current;
            e.Family = current;
            if (!e.Skipped) {
                // The value 2 adds breaks between families to those between generations. A
                // generation break just made already starts a new page, so a second would leave an
                // empty one.
                e.FamilyBreak = o.Pagebreaks == 2 && !justBroken;
                if (o.FamilyTrees && !written.contains(current)) {
                    e.FamilyTable = true;
                    written.insert(current);
                }
            }
            current = nullptr;
            if (!pending.empty()) {
                current = pending.front();
                pending.pop_front();
            }
        }
        e.LastFamily = last;
        if (!e.Skipped) {
            if (p == proband && o.Siblings && parentFamily && FamilyChildCount(parentFamily) > 1) {
                // The siblings share the proband's single entry and are numbered from 1 by their
                // place in the family; a null child leaves a gap.
                for (int i = 0, n = FamilyChildCount(parentFamily); i < n; ++i) {
                    TPerson* child = GetFamilyChild(parentFamily, i);
                    if (!child)
                        continue;
                    if (child->WorkNumber == 0)
                        child->WorkNumber = -1;
                    SetBookSequenceNumber(child, i + 1);
                    e.Probands << child;
                    ++child->Visited;
                }
            } else {
                if (p == proband)
                    e.Probands << p;
                ++p->Visited;
            }
            if (p == proband && o.ColorCoding)
                e.Colour = kProbandBookColor;
        }
        // The grey conversion comes last so that it also covers the proband's colour set just
        // above.
        e.Colour = BookColour(o.ColorCoding ? e.Colour : -1, o.Monochrome);
        book.Entries << e;
    }
    return book;
}

}  // namespace wzk

// ---- writing -------------------------------------------------------------------------------

namespace wzk {

// With siblings, joins the children's names and adds the proband's surname once at the end. The
// "And" word belongs to the last index, so a null child there leaves the list without it.
QString AncestorBookSubtitle(TPerson* proband, bool siblings)
{
    if (!proband)
        return QString();
    TMyData* family = proband->GetParentFamily();
    if (!siblings || !family)
        return GetPersonDisplayNameNoNumberOpt(proband, false);
    QString names;
    const int n = FamilyChildCount(family);
    for (int i = 0; i < n; ++i) {
        TPerson* child = GetFamilyChild(family, i);
        if (!child)
            continue;
        const QString name = child->GetCallNameOrFirstGiven();
        names = i == n - 1 ? JoinNonEmpty(names, name, u' ' + TranslateKey(QStringLiteral("And")) + u' ')
                           : JoinWithComma(names, name);
    }
    return JoinWithSpace(names, proband->GetSurnameWithPrefix());
}

// Places the pictures in a nearly square grid on white. Adding 0.99 before cutting off rounds up:
// five pictures give int(2.24 + 0.99) = 3 columns and int(1.67 + 0.99) = 2 rows, with cells of 400
// by 600.
QImage AncestorBookMontage(const QStringList& files)
{
    const int n = int(files.size());
    if (n == 0)
        return QImage();
    const int columns = int(std::sqrt(double(n)) + 0.99);
    const int rows = int(double(n) / columns + 0.99);
    QImage montage(1200, 1200, QImage::Format_RGB32);
    montage.fill(Qt::white);
    QPainter painter(&montage);
    // The margin is one percent of the cell on each side, 4 and 6 pixels in a grid of three by
    // two.
    const int gx = int((1200 / columns) * 0.01);
    const int gy = int((1200 / rows) * 0.01);
    int next = 0;
    for (int r = 0; r < rows && next < n; ++r) {
        // Centres an incomplete last row: with five pictures one cell of 400 is free, so the row
        // moves right by 200.
        const int offset = r == rows - 1 ? ((columns * rows - n) * 1200 / columns) / 2 : 0;
        for (int c = 0; c < columns && next < n; ++c) {
            QImage picture(files[next++]);
            // The file has used up its turn, so its cell stays white and the others keep their
            // places.
            if (picture.isNull())
                continue;
            // Cut to the cell's proportions and filling it: faces are not
            // stretched.
            DrawGraphicInRect(painter, c * 1200 / columns + offset + gx, r * 1200 / rows + gy,
                              (c + 1) * 1200 / columns + offset - gx, (r + 1) * 1200 / rows - gy, picture, true,
                              false, true);
        }
    }
    return montage;
}

namespace {

QString AncestorCoverPicture(TPerson* p)
{
    const int i = p->PrimaryPictureIndex();
    return i >= 0 ? p->GetMediaPath(i) : QString();
}

void WriteAncestorBookData(TDOCXReadWrite* document, TAXWLogDocEditor* doc, const TAncestorBook& book,
                           const TAncestorBookOptions& o, TBookSourceList* sources)
{
    const TBookPlaceholders placeholders = AddPlaceholderPictures(document);
    // Siblings can stand in Probands without being the Person of an entry, so both loops are
    // needed to bring the counts back to 0.
    for (const TAncestorBookEntry& e : book.Entries)
        for (TPerson* p : e.Probands)
            p->Visited = 0;
    for (const TAncestorBookEntry& e : book.Entries)
        e.Person->Visited = 0;  // the blocks count the places they write
    for (const TAncestorBookEntry& e : book.Entries) {
        // Cancelling takes effect between entries; what has been written stays in the document.
        if (Ui().ProgressCancelled())
            break;
        bool justHeaded = false;
        // Not tied to Skipped, so a generation whose first place is skipped still gets its
        // heading.
        if (e.NewGeneration) {
            ClearPendingCharacters(doc);
            if (e.Generation == 0) {
                AddBookHeading(doc,
                               TranslateKey(book.ProbandCount > 1 ? QStringLiteral("Probands") : QStringLiteral("Proband")),
                               true);
                TAXWLogPara* para = doc->Paras.AppendPara();
                para->PAPX().Style = QStringLiteral("Normal");
                para->PAPX().KeepNext = true;
            } else {
                if (e.GenerationBreak)
                    AppendPageBreakPara(doc);
                else
                    doc->Paras.AppendPara();
                AddBookHeading(doc, TranslateKeyInt(QStringLiteral("xAncestorGen"), e.Generation), true);
            }
            justHeaded = true;
        }
        if (e.Family && !e.Skipped) {
            if (e.FamilyBreak) {
                AppendPageBreakPara(doc);
                justHeaded = true;
            }
            if (e.FamilyTable) {
                // A heading or page break just written already sets the table apart, so the blank
                // paragraph is left out.
                if (!justHeaded)
                    doc->Paras.AppendPara()->PAPX().Style = QStringLiteral("Normal");
                AddFamilySection(document, e.Family, o.Monochrome, placeholders.Male, placeholders.Female,
                                 placeholders.Unknown);
            } else {
                doc->Paras.AppendPara()->PAPX().Style = QStringLiteral("Normal");
            }
        }
        if (!e.Skipped) {
            if (!e.Probands.isEmpty()) {
                const bool siblings = e.Probands.size() > 1;
                for (qsizetype i = 0; i < e.Probands.size(); ++i) {
                    TPerson* child = e.Probands[i];
                    // The break goes to the end of the paragraph before, which separates this
                    // sibling from the previous one.
                    if (siblings && i > 0 && child->ChildCount() > 0)
                        if (TAXWLogPara* last = doc->Paras.Last())
                            last->AppendBreak(acrbtLineBreak);
                    WriteBookBlockColoured(doc, e.Number, child, nullptr, o.ProbandFamData, o.Monochrome, true, true,
                                           sources, e.Colour);
                }
            } else {
                // LastFamily is passed because Family is set only for the partner who claimed it;
                // the second partner would come without one.
                WriteBookBlockColoured(doc, e.Number, e.Person, e.LastFamily, false, o.Monochrome, !o.FamilyTrees,
                                       true, sources, e.Colour);
            }
        }
        // Skipped entries count as well, because the total given by kind.Number is the number of
        // entries.
        Ui().ProgressStepBy(1);
    }
}

}  // namespace

bool CreateAncestryBook(int target, TDOCXReadWrite* document, TPerson* proband)
{
    (void)target;
    if (!document || !proband)
        return false;
    const TAncestorBookOptions o = TAncestorBookOptions::FromOptions();
    // The callbacks below refer to this local and to the parameters, so they may be called only
    // while this function runs.
    TAncestorBook book;
    TBookKind kind;
    kind.KindKey = QStringLiteral("AncestryBook");
    // Counting also collects the book, so this must run before DataPart, which would otherwise
    // find no entries.
    kind.Number = [&] {
        book = CollectAncestorBook(proband, o);
        return qint64(book.Entries.size());
    };
    kind.Titles = [&](QString& title, QString& subtitle) {
        title = TranslateKey(QStringLiteral("Ancestors"));
        subtitle = AncestorBookSubtitle(proband, o.Siblings);
    };
    kind.TitlePage = [&](TBookTitlePage& page) {
        TMyData* family = proband->GetParentFamily();
        if (!o.Siblings || !family) {
            page.CoverPicture = AncestorCoverPicture(proband);
            return;
        }
        QStringList files;
        for (int i = 0, n = FamilyChildCount(family); i < n; ++i) {
            TPerson* child = GetFamilyChild(family, i);
            if (!child)
                continue;
            const QString path = AncestorCoverPicture(child);
            if (!path.isEmpty() && QFileInfo::exists(path))
                files << path;
        }
        // A single picture becomes an ordinary cover; without any, neither cover nor montage is
        // set.
        if (files.size() == 1) {
            page.CoverPicture = files.first();
        } else if (files.size() > 1) {
            // The list is captured by value because the page keeps this function after the local
            // list is gone. False tells that nothing was inserted.
            page.InsertMontage = [files](TAXWLogPara* para, double maxHeight) {
                // The children's pictures that decode; the others reported.
                QStringList usable;
                for (const QString& file : files)
                    if (BookPictureUsable(para->Document(), file))
                        usable << file;
                if (usable.isEmpty())
                    return false;
                QImage montage = AncestorBookMontage(usable);
                if (Options().BookMonochrome)
                    ConvertToGrayscale(montage);
                TAXWGraphicPicture* picture = para->InsertPicture(montage, int(para->Content().size()));
                if (!picture)
                    return false;
                picture->HeightAutoWidth(std::floor(maxHeight));
                return true;
            };
        }
    };
    kind.DataPart = [&](TAXWLogDocEditor* doc, TBookSourceList* sources) {
        WriteAncestorBookData(document, doc, book, o, sources);
    };
    return RunBookBuild(document, kind);
}

}  // namespace wzk
