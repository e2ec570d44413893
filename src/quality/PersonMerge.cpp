// Merging a person's duplicate facts and merging a duplicate person into
// a person.

#include "core/Person.h"
#include "core/PersonQueries.h"
#include "quality/RecordCompare.h"
#include "quality/RecordMerge.h"
#include "core/PersonNames.h"

namespace wzk {

void TPerson::CollectFactTags(QStringList& tags) const
{
    tags.clear();
    if (!Data)
        return;
    for (const TMyData::Entry& e : Data->Children()) {
        if (!e.Node)
            continue;
        const QString& tag = e.Node->GetTag();
        if (tag != u"FAMS" && tag != u"FAMC" && !tags.contains(tag))
            tags << tag;
    }
    tags.sort();
}

int TPerson::MergeDuplicateFacts(QStringList* log) { return MergeDuplicateFactsOfTag(log, QString()); }

int TPerson::MergeDuplicateFactsOfTag(QStringList* log, const QString& only)
{
    int count = 0;
    QStringList tags;
    CollectFactTags(tags);
    for (const QString& tag : std::as_const(tags)) {
        if (!only.isEmpty() && tag != only)
            continue;
        for (int k = CountTag(tag) - 2; k >= 0; --k) {
            for (int i = k + 1; i < CountTag(tag); ++i) {
                TMyData* kept = FindFact(this, tag, k);
                TMyData* other = FindFact(this, tag, i);
                if (!kept || !other || !(SameContentAs(kept, other) || IsMergeCompatible(kept, other)))
                    continue;
                if (log)
                    log->append(GetPersonNameByRecord(this) + QStringLiteral(": doppelte ") + tag +
                                QStringLiteral(" zusammengeführt (") + QString::number(k) + u'/' +
                                QString::number(i) + u')');
                if (!MergeData(kept, other))
                    continue;
                // After an exchange the bare line stands where the other
                // one stood: that one goes.
                if (FindFact(this, tag, k) != kept)
                    delete kept;
                else
                    delete other;
                ++count;
                --i;  // the next line has moved to index i
            }
        }
    }
    return count;
}

void TPerson::MergeWith(TPerson* other, QList<TPerson*>* rejected1, QList<TPerson*>* rejected2)
{
    if (!other || other == this || !Data || !other->Data)
        return;
    MergeDuplicateFacts(nullptr);
    other->MergeDuplicateFacts(nullptr);
    MergeData(Data, other->Data, nullptr, nullptr, rejected1, rejected2);
    // At most one primary picture: the first media line that has one.
    bool primary = false;
    for (int i = 0; i < CountTag(u"OBJE"); ++i) {
        TMyData* media = FindChildN(u"OBJE", i);
        if (!media || !media->FindChildN(u"_PRIM", 0))
            continue;
        if (!primary) {
            primary = true;
            continue;
        }
        while (TMyData* mark = media->FindChildN(u"_PRIM", 0))
            delete mark;
    }
    TouchChangeDate();
}

}  // namespace wzk
