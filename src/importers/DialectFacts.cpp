/*
 * Tells what kind of fact a line is and moves values and citations between neighbouring lines on
 * behalf of the dialect rules. A catalogue flag is found by climbing to the top line of the
 * record, choosing the table from its tag and looking up the line's tag and type there. The other
 * functions change only the line they get and lines close to it.
 */
#include "importers/DialectFacts.h"

#include "core/Family.h"
#include "core/NodeUtils.h"
#include "core/TagInfo.h"
#include "importers/NormalizerTools.h"
#include "settings/TextLines.h"

namespace wzk::dialect {

TFactTable FactTableOf(const TMyData* line)
{
    const TMyData* root = line;
    while (root->GetParent())
        root = root->GetParent();
    if (!TagInfo)
        return TFactTable::None;
    if (root->GetTag() == u"INDI")
        return TFactTable::Indi;
    if (root->GetTag() == u"FAM")
        return TFactTable::Fam;
    return TFactTable::None;
}

bool FactKindFlag(const TMyData* line, int position)
{
    const TFactTable table = FactTableOf(line);
    // None also stands for a missing catalogue, so TagInfo is not null below.
    if (table == TFactTable::None)
        return false;
    const QString key = GetTagWithType(line);
    return table == TFactTable::Indi ? TagInfo->IndiTagProperty(key, position) : TagInfo->FamTagProperty(key, position);
}

void ValueToPlaceOrAddress(TMyData* line)
{
    using normalize::FirstSub;
    const QString value = line->GetValue();
    if (TMyData* plac = FirstSub(line, u"PLAC")) {
        // With the value "Berlin", a PLAC "Berlin, Mitte" leaves ADDR alone, while a PLAC
        // "Hamburg" sends "Berlin" to ADDR.
        if (!plac->GetValue().contains(value)) {
            if (TMyData* addr = FirstSub(line, u"ADDR")) {
                if (!addr->GetValue().contains(value))
                    addr->SetValue(JoinNonEmpty(addr->GetValue(), value, QStringLiteral("\r\n")));
            } else {
                line->NewChild(u"ADDR")->SetValue(value);
            }
        }
    } else {
        line->NewChild(u"PLAC")->SetValue(value);
    }
    line->SetValue(QString());
}

void KeepTypedEvent(TMyData* event)
{
    if (!event->GetValue().isEmpty() || event->ChildCount() == 0)
        return;
    for (const TMyData::Entry& e : event->Children())
        if (!e.Node || e.Node->GetTag() != u"TYPE")
            return;
    event->SetValue(QStringLiteral("Y"));
}

TRuleResult CitationUpToFact(TMyData* sour)
{
    // The citation must stand two levels deep or more, since its grandparent takes the copy.
    AppendCopy(sour->GetParent()->GetParent(), sour);
    return TRuleResult::Delete;
}

bool IsEmptyNoteRecord(const TMyData* note) { return note->GetValue().trimmed().isEmpty() && IsEmptyEx(note, false); }

}  // namespace wzk::dialect
