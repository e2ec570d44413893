/*
 * Fills the list in two separate passes, one for question marks and one for missing citations.
 * Each pass walks the lines directly under the person's root and then, through ForEachFamilyLine,
 * those of the person's families. A family's proposal carries the partner's name in brackets, so
 * the same fact in two partnerships can be told apart.
 */
#include "core/ResearchTasks.h"

#include "base/StringList.h"
#include "core/FactLabels.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeUtils.h"
#include "core/Person.h"
#include "services/Language.h"

namespace wzk {

namespace {

QString T(const char* key) { return TranslateKey(QString::fromLatin1(key)); }

bool HasQuestionMark(const QString& text) { return text.contains(u'?'); }

// A line with a date or place, no citation directly under it and a label;
// program lines and the change stamp never.
bool LacksSource(const TMyData* line)
{
    const QString& tag = line->GetTag();
    if (tag == u"CHAN" || tag.startsWith(u'_'))
        return false;
    if (!line->HasPath(u"DATE") && !line->HasPath(u"PLAC"))
        return false;
    // An empty label drops the line, as the proposal would have nothing to name the fact by.
    return !line->FindChild(u"SOUR") && !GetFactLabel(line, false).isEmpty();
}

template <typename Visit>
void ForEachFamilyLine(TPerson* person, Visit visit)
{
    // FindFamily and GetSpouseName take the same index, so a family that is not found is skipped
    // without renumbering the ones after it.
    for (int i = 0; i < person->FamilyCount(); ++i) {
        const TMyData* family = person->FindFamily(i);
        if (!family)
            continue;
        const QString partner = person->GetSpouseName(i);
        for (const TMyData::Entry& e : family->Children())
            if (e.Node)
                visit(e.Node.get(), partner);
    }
}

}  // namespace

void CollectQuestionMarkTasks(TPerson* person, TStringList& list)
{
    if (!person || !person->Data)
        return;
    const QString found = T("QuestionmarkFound");
    for (const TMyData::Entry& e : person->Data->Children()) {
        const TMyData* line = e.Node.get();
        if (!line)
            continue;
        // A name gives at most one proposal, however many question marks it holds, and skips the
        // date and place checks below.
        if (line->GetTag() == u"NAME") {
            if (CountTextMatches(line, QStringLiteral("?"), nullptr, 0) > 0)
                list.Add(T("NAME") + QStringLiteral(" (") + GetNameText(line, false) + QStringLiteral("): ") + found);
            continue;
        }
        const QString label = GetFactLabel(line, false);
        // Date and place are tested apart: a line with DATE "? 1850" and PLAC "Bonn?" adds two
        // proposals.
        if (HasQuestionMark(line->GetValueByPath(u"DATE")))
            list.Add(label + QStringLiteral(", ") + T("DATE") + QStringLiteral(": ") + found);
        if (HasQuestionMark(GetPlaceText(line)))
            list.Add(label + QStringLiteral(", ") + T("PLAC") + QStringLiteral(": ") + found);
    }
    ForEachFamilyLine(person, [&](const TMyData* line, const QString& partner) {
        const QString label = GetFactLabel(line, false);
        if (HasQuestionMark(line->GetValueByPath(u"DATE")))
            list.Add(label + QStringLiteral(", ") + T("DATE") + QStringLiteral(" (") + partner + QStringLiteral("): ") +
                     found);
        if (HasQuestionMark(GetPlaceText(line)))
            list.Add(label + QStringLiteral(", ") + T("PLAC") + QStringLiteral(" (") + partner + QStringLiteral("): ") +
                     found);
    });
}

void CollectMissingSourceTasks(TPerson* person, TStringList& list)
{
    if (!person || !person->Data)
        return;
    const QString missing = T("MissingSource");
    // NAME lines get no special case in this pass; LacksSource judges them like the others.
    for (const TMyData::Entry& e : person->Data->Children())
        if (e.Node && LacksSource(e.Node.get()))
            list.Add(GetFactLabel(e.Node.get(), false) + QStringLiteral(": ") + missing);
    ForEachFamilyLine(person, [&](const TMyData* line, const QString& partner) {
        if (LacksSource(line))
            list.Add(GetFactLabel(line, false) + QStringLiteral(" (") + partner + QStringLiteral("): ") + missing);
    });
}

}  // namespace wzk
