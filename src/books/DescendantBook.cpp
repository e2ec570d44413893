#include "books/DescendantBook.h"

#include "core/Family.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "settings/Optionen.h"

#include <QSet>

#include <deque>

namespace wzk {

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

struct TDescendantQueueItem {
    TPerson* Person;
    qint64 Number;
    QString Text;
};

}  // namespace

TDescendantBook CollectDescendantBook(TPerson* proband, const TDescendantBookOptions& o)
{
    TDescendantBook book;
    ResetPersonWorkFields();
    if (!proband)
        return book;
    const TDescendantNumberingOptions& numbering = o.Numbering;
    book.NumberCount = NumberDescendants(proband, numbering);
    const int system = numbering.System;

    std::deque<TDescendantQueueItem> queue{{proband, proband->WorkNumber, proband->WorkText}};
    qint64 s = proband->WorkNumber + (numbering.Partners ? proband->PartnerCount() : 0);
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
        const bool childrenTaken = numbering.AllGens || p->Index < numbering.MaxGens - 1;
        int k = 0;
        // A child is queued only where the numbering gave it its number
        // (its number is the next one expected), so each is written once.
        for (int i = 0, n = p->FamilyCount(); i < n; ++i) {
            TMyData* family = p->GetFamily(i);
            if (!family)
                continue;
            if (childrenTaken) {
                for (int j = 0, m = FamilyChildCount(family); j < m; ++j) {
                    TPerson* child = GetFamilyChild(family, j);
                    if (!child)
                        continue;
                    ++k;
                    if (child->Index > 0 && child->WorkNumber == s + 1) {
                        ++s;
                        queue.push_back({child, s,
                                         system == dnConsecutive
                                             ? QString()
                                             : GetDescendantNumber(system, item.Text, k, 0, p->Index + 2)});
                        if (numbering.Partners)
                            s += child->PartnerCount();
                    }
                }
            }
            const bool table = o.FamilyTrees && !marked.contains(family);
            if (table)
                marked.insert(family);
            e.Families << TDescendantBookFamily{family, table};
        }
        if (p->Index > lastGeneration) {
            lastGeneration = p->Index;
            e.NewGeneration = true;
        }
        if (numbering.Partners) {
            qint64 number = item.Number;
            for (int i = 0, n = p->FamilyCount(); i < n; ++i) {
                TPerson* partner = p->GetSpouse(i);
                if (!partner)
                    continue;
                ++number;
                e.Partners << TDescendantBookPartner{
                    partner, p->GetFamily(i), number,
                    system == dnConsecutive ? QString() : GetDescendantNumber(system, item.Text, 0, i + 1, p->Index + 1)};
            }
        }
        e.BreakAfter = o.Pagebreaks == 2 && !queue.empty();
        book.Entries << e;
    }
    return book;
}

}  // namespace wzk
