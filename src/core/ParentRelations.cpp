#include "core/ParentRelations.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/Person.h"

namespace wzk {

namespace {

// The line's sub-line of the tag set to the word: the first one takes it
// (made when missing); an empty word deletes every such line.
bool SetOrDelete(TMyData* line, QStringView tag, const QString& word)
{
    bool changed = false;
    if (word.isEmpty()) {
        for (int i = line->ChildCount() - 1; i >= 0; --i)
            if (line->GetChild(i)->GetTag() == tag) {
                line->DeleteChildAt(i);
                changed = true;
            }
        return changed;
    }
    TMyData* sub = line->FindChildN(tag, 0);
    if (!sub) {
        sub = line->NewChild(tag);
        changed = true;
    }
    if (sub->GetValue() != word) {
        sub->SetValue(word);
        changed = true;
    }
    return changed;
}

}  // namespace

QString ParentRelationWord(const QString& tag, int status)
{
    static const char* const kWords[] = {"", "adopted", "step", "foster", "related", "guardian", "sealed", "unknown"};
    if (status < prsBirth || status > prsUnknown)
        return QString();
    if (status == prsSealed && tag == u"PEDI")
        return QStringLiteral("sealing");
    return QString::fromLatin1(kWords[status]);
}

bool SetParentRelation(TPerson* person, int pair, const QString& tag, int status)
{
    const bool bothParents = tag == u"PEDI";
    if (!person || (!bothParents && tag != u"_FREL" && tag != u"_MREL") || status < prsBirth || status > prsUnknown)
        return false;
    TMyData* famc = person->Data->FindChildN(u"FAMC", pair);
    if (!famc || !AllData)
        return false;
    TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), famc->GetValue());
    if (!family)
        return false;
    TMyData* childLine = family->FindChildWithValue(u"CHIL", person->GetXrefId());
    if (!childLine)
        return false;
    const QString word = ParentRelationWord(tag, status);
    bool changed;
    if (bothParents) {
        changed = SetOrDelete(famc, u"PEDI", word);
    } else {
        // One parent's relation replaces the pedigree that spoke for both.
        changed = SetOrDelete(famc, u"PEDI", QString());
        changed |= SetOrDelete(childLine, tag, word);
    }
    if (changed)
        person->SetModified(true);
    return changed;
}

}  // namespace wzk
