/*
 * Collects a person's descendants generation by generation and writes them out as a book.
 * CollectDescendantBook has the persons numbered, then walks them breadth first into a plain list
 * of entries; WriteDescendantBookData turns that list into headings, family tables and person
 * blocks. CreatePedigreeBook joins the two through callbacks for RunBookBuild: the Number callback
 * fills the local book that the DataPart callback reads, so numbering must come first. The walk
 * reads the WorkNumber and Index left on the persons by the numbering pass and has to count in the
 * same order.
 */
#include "books/DescendantBook.h"

#include "books/BookBlocks.h"
#include "books/BookDocument.h"
#include "books/BookFrame.h"
#include "books/BookPictures.h"
#include "core/Family.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"

#include <QSet>

#include <deque>

namespace wzk {

// Takes one copy of the stored options; CreatePedigreeBook passes the same copy to collecting and
// writing, so both work with equal settings.
TDescendantBookOptions TDescendantBookOptions::FromOptions()
{
    const TOptions& o = Options();
    TDescendantBookOptions d;
    d.Numbering.AllGens = o.NFBAllGens;
    d.Numbering.MaxGens = o.NFBMaxGens;
    d.Numbering.Partners = o.NFBPartner;
    d.Numbering.System = o.NFBNumbers;
    d.Pagebreaks = o.NFBPagebreaks;
    d.FamilyTrees = o.BookFamilyTrees;
    d.Monochrome = o.BookMonochrome;
    return d;
}

namespace {

// Number and text travel with the person because a child's text is built from the text its parent
// was queued with.
struct TDescendantQueueItem {
    TPerson* Person = nullptr;
    qint64 Number;
    QString Text;
};

}  // namespace

TDescendantBook CollectDescendantBook(TPerson* proband, const TDescendantBookOptions& o)
{
    TDescendantBook book;
    // Comes before the null check, so the work fields are cleared even when there is no proband
    // and the book stays empty.
    ResetPersonWorkFields();
    if (!proband)
        return book;
    const TDescendantNumberingOptions& numbering = o.Numbering;
    book.NumberCount = NumberDescendants(proband, numbering);
    const int system = numbering.System;

    std::deque<TDescendantQueueItem> queue{{proband, proband->WorkNumber, proband->WorkText}};
    // The last number used so far, partners included. A proband with number 1 and two counted
    // partners starts s at 3, so the first child must carry 4.
    qint64 s = proband->WorkNumber + (numbering.Partners ? PartnersOfFirstFamilyLines(proband) : 0);
    // Below the proband's generation 0, so that the first entry already opens a generation.
    int lastGeneration = -1;
    QSet<TMyData*> marked;  // families whose table is written
    while (!queue.empty()) {
        TDescendantQueueItem item = queue.front();
        queue.pop_front();
        TPerson* p = item.Person;
        TDescendantBookEntry e;
        e.Person = p;
        e.Number = item.Number;
        e.Text = item.Text;
        e.Generation = p->Index;
        // With MaxGens 3 the persons of Index 0 and 1 queue their children and those of Index 2 do
        // not, which gives three generations.
        const bool childrenTaken = numbering.AllGens || p->Index < numbering.MaxGens - 1;
        // Runs on over all families of the person: after two children in the first family, the
        // first child of the second gets 3.
        int k = 0;
        // A child is queued only where the numbering gave it its number
        // (its number is the next one expected), so each is written once.
        for (const int i : FirstFamilyLines(p)) {
            TMyData* family = p->GetFamily(i);
            if (!family)
                continue;
            if (childrenTaken) {
                for (int j = 0, m = FamilyChildCount(family); j < m; ++j) {
                    // A child line without a person counts, as in the
                    // numbering pass: the text written here is the one that
                    // the other blocks refer to.
                    ++k;
                    TPerson* child = GetFamilyChild(family, j);
                    if (!child)
                        continue;
                    // With s at 5, a child numbered 6 is queued, while one numbered 3, met before
                    // through another parent, is passed over and leaves s alone.
                    if (child->Index > 0 && child->WorkNumber == s + 1) {
                        ++s;
                        queue.push_back({child, s,
                                         system == dnConsecutive
                                             ? QString()
                                             : GetDescendantNumber(system, item.Text, k, 0, p->Index + 2)});
                        // Partners take the numbers right after their person: child 6 with one
                        // partner uses up 7, and the next child has to be 8.
                        if (numbering.Partners)
                            s += PartnersOfFirstFamilyLines(child);
                    }
                }
            }
            const bool table = o.FamilyTrees && !marked.contains(family);
            if (table)
                marked.insert(family);
            e.Families << TDescendantBookFamily{family, table};
        }
        // Relies on the queue yielding the persons in order of generation; a rise in Index then
        // marks the first of a new one.
        if (p->Index > lastGeneration) {
            lastGeneration = p->Index;
            e.NewGeneration = true;
        }
        if (numbering.Partners) {
            // Gives out the numbers that the walk set aside through s. A line without a spouse
            // uses no number, but the text still counts by line (i + 1).
            qint64 number = item.Number;
            for (const int i : FirstFamilyLines(p)) {
                TPerson* partner = p->GetSpouse(i);
                if (!partner)
                    continue;
                ++number;
                e.Partners << TDescendantBookPartner{
                    partner, p->GetFamily(i), number,
                    system == dnConsecutive ? QString() : GetDescendantNumber(system, item.Text, 0, i + 1, p->Index + 1)};
            }
        }
        // Must be asked after the children are queued: the queue is then empty just for the last
        // entry, which gets no break after it.
        e.BreakAfter = o.Pagebreaks == 2 && !queue.empty();
        book.Entries << e;
    }
    return book;
}

}  // namespace wzk

// ---- writing -------------------------------------------------------------------------------

namespace wzk {

namespace {

void AppendKeptNormalPara(TAXWLogDocEditor* doc, bool keepNext)
{
    TAXWLogPara* para = doc->Paras.AppendPara();
    para->PAPX().Style = QStringLiteral("Normal");
    if (keepNext)
        para->PAPX().KeepNext = true;
}

void WriteDescendantBookData(TDOCXReadWrite* document, TAXWLogDocEditor* doc, const TDescendantBook& book,
                             const TDescendantBookOptions& o, TBookSourceList* sources)
{
    const TBookPlaceholders placeholders = AddPlaceholderPictures(document);
    for (const TDescendantBookEntry& e : book.Entries) {
        if (Ui().ProgressCancelled())
            break;
        TPerson* p = e.Person;
        if (e.NewGeneration) {
            ClearPendingCharacters(doc);
            if (e.Generation > 0) {
                if (o.Pagebreaks == 0)
                    doc->Paras.AppendPara();
                else if (o.Pagebreaks == 1)
                    AppendPageBreakPara(doc);
            }
            // Generation counts from 0, the heading from 1: the proband stands under generation 1.
            AddBookHeading(doc, QString::number(e.Generation + 1) + QStringLiteral(". ") +
                                    TranslateKey(QStringLiteral("Generation")),
                           true);
            // Without families no table or empty paragraph follows the heading, so this one does,
            // kept with the person's block after it.
            if (e.Families.isEmpty())
                AppendKeptNormalPara(doc, true);
        }
        bool tableWritten = false;
        for (const TDescendantBookFamily& f : e.Families) {
            if (f.Table) {
                AddFamilySection(document, f.Family, o.Monochrome, placeholders.Male, placeholders.Female,
                                 placeholders.Unknown);
                f.Family->SetMarked(true);
                tableWritten = true;
            } else {
                AppendKeptNormalPara(doc, false);
            }
        }
        WriteBookBlockNumbered(doc, e.Number, e.Text, p, nullptr, true, o.Monochrome, !tableWritten,
                               e.Families.isEmpty(), sources);
        Ui().ProgressStepBy(1);
        for (const TDescendantBookPartner& partner : e.Partners) {
            WriteBookBlockNumbered(doc, partner.Number, partner.Text, partner.Person, partner.Family, false,
                                   o.Monochrome, !tableWritten, true, sources);
            Ui().ProgressStepBy(1);
            AppendKeptNormalPara(doc, false);
        }
        if (e.BreakAfter)
            AppendPageBreakPara(doc);
    }
}

}  // namespace

bool CreatePedigreeBook(int target, TDOCXReadWrite* document, TPerson* proband)
{
    (void)target;
    if (!document || !proband)
        return false;
    const TDescendantBookOptions o = TDescendantBookOptions::FromOptions();
    TDescendantBook book;
    TBookKind kind;
    kind.KindKey = QStringLiteral("PedigreeBook");
    // The callbacks hold locals of this function by reference, so they may be called only until
    // RunBookBuild returns.
    kind.Number = [&] {
        book = CollectDescendantBook(proband, o);
        return book.NumberCount;
    };
    kind.Titles = [&](QString& title, QString& subtitle) {
        title = TranslateKey(QStringLiteral("Descendants"));
        subtitle = GetPersonDisplayNameNoNumberOpt(proband, false);
    };
    kind.TitlePage = [&](TBookTitlePage& page) {
        const int i = proband->PrimaryPictureIndex();
        if (i >= 0)
            page.CoverPicture = proband->GetMediaPath(i);
    };
    kind.DataPart = [&](TAXWLogDocEditor* doc, TBookSourceList* sources) {
        WriteDescendantBookData(document, doc, book, o, sources);
    };
    return RunBookBuild(document, kind);
}

}  // namespace wzk
