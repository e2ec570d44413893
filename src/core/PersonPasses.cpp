// The person's clean-up and check passes over its own tree; the node passes
// live with the file repairs.

#include "base/StringList.h"
#include "core/Person.h"
#include "core/RecordRepairs.h"
#include "services/Language.h"

namespace wzk {

namespace {

void AppendLines(TStringList* log, const QStringList& lines)
{
    for (const QString& line : lines)
        log->Add(line);
}

}  // namespace

bool TPerson::StripHtmlTags(TStringList* log)
{
    QStringList lines;
    const bool changed = RemoveHtmlFromTexts(Data, log ? &lines : nullptr);
    if (changed && log) {
        log->Add(QStringLiteral("- ") + TranslateKey(QStringLiteral("RemovedHTMLTags")));
        AppendLines(log, lines);
    }
    return changed;
}

bool TPerson::NormalizeDateValues(TStringList* log)
{
    QStringList lines;
    const bool changed = NormalizeDates(Data, &lines, 0);
    if (log)
        AppendLines(log, lines);
    return changed;
}

bool TPerson::NeedsUnicode() const { return wzk::NeedsUnicode(Data); }

}  // namespace wzk
