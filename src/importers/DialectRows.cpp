/*
 * Runs a table of rows over a record tree and supplies the row conditions and changes that several
 * tables can share. The walk hands each node to ApplyRows, which wraps it in a TVisit and tries
 * the rows in order: a condition only reads the visit, a change edits the tree and may mark the
 * node. The mark takes effect after the last row, when the walk gets its result. Changes raise
 * ImportChangeCount themselves, and a counter around each one credits the growth to its row. Many
 * changes use the parent unchecked, so they must stay paired with the condition that tests it.
 */
#include "importers/DialectRows.h"

#include "importers/DialectFacts.h"
#include "importers/DialectRules.h"

#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/TextCompare.h"
#include "core/Ages.h"
#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/NodeUtils.h"
#include "core/TagInfo.h"
#include "services/Language.h"
#include "settings/TextLines.h"

#include <algorithm>

namespace wzk::dialect {

using namespace normalize;
using coretext::IsXref;

namespace {

// Counts the ancestors instead of reading the node's stored level: a root gives 0, a DATE below
// BIRT below INDI gives 2.
int DepthOf(const TMyData* node)
{
    int level = 0;
    for (const TMyData* p = node->GetParent(); p; p = p->GetParent())
        ++level;
    return level;
}

bool ValueIs(const TMyData* node, const char16_t* word)
{
    return SameLocaleNoCase(node->GetValue(), QString::fromUtf16(word));
}

}  // namespace

namespace {

TRuleResult ApplyRows(TMyData* node, const void* table)
{
    const auto& rows = *static_cast<const std::span<const TRow>*>(table);
    TVisit v{node, DepthOf(node)};
    for (const TRow& row : rows) {
        // The tag is read again for each row, so a row that retags the node decides which later
        // rows fit it.
        if (row.Tag && node->GetTag() != QStringView(row.Tag))
            continue;
        if (!row.When(v))
            continue;
        // Must be made before the change runs, since it remembers the count from which the row's
        // share is measured.
        TRuleCounter counter;
        row.Do(v);
        counter.Done(rows.data(), &row, int(&row - rows.data()) + 1, row.Tag);
    }
    return v.Del ? TRuleResult::Delete : TRuleResult::Keep;
}

}  // namespace

bool RunRows(TMyData* node, std::span<const TRow> rows, bool (TMyData::*)())
{
    // The walk gets the address of this parameter, which is enough because the walk ends before
    // the function returns.
    return WalkRules(node, ApplyRows, &rows);
}

bool ParentIs(const TVisit& v, QStringView tag)
{
    const TMyData* p = v.Node->GetParent();
    return p && p->GetTag() == tag;
}

bool GrandparentIs(const TVisit& v, QStringView tag)
{
    const TMyData* p = v.Node->GetParent();
    return p && p->GetParent() && p->GetParent()->GetTag() == tag;
}

bool Always(const TVisit&) { return true; }

void Delete(TVisit& v)
{
    v.Del = true;
    ++ImportChangeCount;
}

void AddToNote(TMyData* line, const QString& text)
{
    TMyData* note = FirstSub(line, u"NOTE");
    if (note && IsXref(note->GetValue())) {
        line->AddChildByPath(u"NOTE", text);
        return;
    }
    // Without a note the joined text is just the new text, and NOTE is created only below.
    const QString joined = JoinNonEmpty(note ? note->GetValue() : QString(), text, QStringLiteral("\r\n"));
    if (note)
        note->SetValue(joined);
    else
        line->NewChild(u"NOTE")->SetValue(joined);
}

bool HasValue(const TVisit& v) { return !v.Node->GetValue().isEmpty(); }

void TrimValue(TVisit& v)
{
    const QString t = Trimmed(v.Node->GetValue());
    if (t != v.Node->GetValue()) {
        v.Node->SetValue(t);
        ++ImportChangeCount;
    }
}

bool IsDeadDate(const TVisit& v)
{
    return ParentIs(v, u"DEAT") && (ValueIs(v.Node, u"DEAD") || ValueIs(v.Node, u"DECEASED"));
}

void DeadDate(TVisit& v)
{
    TMyData* deat = v.Node->GetParent();
    // With the DATE gone, a DEAT without a place would say nothing, so "Y" records that the death
    // took place. A PLAC already shows that.
    if (!FirstSub(deat, u"PLAC"))
        deat->SetValue(QStringLiteral("Y"));
    Delete(v);
}

bool IsNotMarried(const TVisit& v)
{
    // The grandparent test makes sure that MARR is a line inside a record, since NotMarried
    // changes its tag.
    return ParentIs(v, u"MARR") && v.Node->GetParent()->GetParent() && ValueIs(v.Node, u"NOT MARRIED");
}

void NotMarried(TVisit& v)
{
    Retag(v.Node->GetParent(), QStringLiteral("_MARR"));
    Delete(v);
}

bool IsAgeWord(const TVisit& v)
{
    return ValueIs(v.Node, u"INFANT") || ValueIs(v.Node, u"CHILD") || ValueIs(v.Node, u"STILLBORN");
}

void AgeWord(TVisit& v)
{
    // DATE "infant" becomes AGE "INFANT". Rows for AGE further down the table then see it in the
    // same visit.
    Retag(v.Node, QStringLiteral("AGE"));
    v.Node->SetValue(LocaleUpperCase(v.Node->GetValue()));
    ++ImportChangeCount;
}

bool IsAgeNote(const TVisit& v) { return HasValue(v) && v.Node->GetParent(); }

void AgeNote(TVisit& v)
{
    TMyData* age = v.Node;
    if (ValueIs(age, u"STILLBORN")) {
        const QString upper = LocaleUpperCase(age->GetValue());
        if (upper != age->GetValue()) {
            age->SetValue(upper);
            ++ImportChangeCount;
        }
        return;
    }
    TMyData* parent = age->GetParent();
    // An AGE at level 2 is noted on the event above it. At level 3, as in MARR, HUSB, AGE, the
    // note goes to MARR and starts with the translated HUSB to tell whose age it is.
    if (v.Level == 2)
        parent->AddChildByPath(u"NOTE", FormatAgeText(age->GetValue()));
    else if (v.Level == 3 && parent->GetParent())
        parent->GetParent()->AddChildByPath(
            u"NOTE", JoinWithSpace(TranslateKey(parent->GetTag()), FormatAgeText(age->GetValue())));
    Delete(v);
}

bool IsEmptyDatedEvent(const TVisit& v)
{
    if (v.Level > 1 || !v.Node->GetValue().isEmpty() || !IsEvent(v.Node))
        return false;
    return FactKindFlag(v.Node, 7);
}

void EmptyEvent(TVisit& v)
{
    const bool indi = FactTableOf(v.Node) == TFactTable::Indi;
    for (const char16_t* tag : {u"DATE", u"PLAC"}) {
        TMyData* line = FirstSub(v.Node, QStringView(tag));
        // Blanks count as empty only in events of persons: a DATE holding one space is removed
        // there but stays in a family event.
        if (line && (indi ? Trimmed(line->GetValue()) : line->GetValue()).isEmpty())
            delete line;
    }
    if (!FirstSub(v.Node, u"DATE") && !FirstSub(v.Node, u"PLAC"))
        v.Node->SetValue(QStringLiteral("Y"));
}

bool IsMediaFile(const TVisit& v) { return ParentIs(v, u"OBJE"); }

void MediaFile(TVisit& v)
{
    TMyData* obje = v.Node->GetParent();
    // The walk visits children from last to first, so of several FILE lines in one OBJE the last
    // takes the FORM, and the others find none.
    if (TMyData* form = FirstSub(obje, u"FORM")) {
        v.Node->SetValueByPath(u"FORM", form->GetValue());
        delete form;
        ++ImportChangeCount;
    }
    const TMyData* root = v.Node->GetRoot();
    // The title moves only inside a media record. In an OBJE embedded in another record it stays
    // beside the FILE.
    if (root && IsText(root->GetTag(), u"OBJE"))
        if (TMyData* titl = FirstSub(obje, u"TITL")) {
            v.Node->SetValueByPath(u"TITL", titl->GetValue());
            delete titl;
            ++ImportChangeCount;
        }
}

bool IsValuedEvent(const TVisit& v)
{
    const QString& value = v.Node->GetValue();
    // "Y" is a proper event value and stays. The level and parent tests together leave only lines
    // directly below a record root.
    if (v.Level > 1 || value.isEmpty() || value == u"Y" || !v.Node->GetParent() || !IsEvent(v.Node))
        return false;
    return FactTableOf(v.Node) != TFactTable::None && !FactKindFlag(v.Node, 2);
}

void EventValue(TVisit& v)
{
    const QString value = v.Node->GetValue();
    // The text goes to the note of the record, not of the event, and the event keeps its sub-lines
    // but loses its value.
    AddToNote(v.Node->GetParent(), value);
    v.Node->SetValue(QString());
    ++ImportChangeCount;
}

}  // namespace wzk::dialect
