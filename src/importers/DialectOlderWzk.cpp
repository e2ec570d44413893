// GEDCOM files this program wrote, older versions included: values padded
// with blanks, coordinates in the forms of older versions, and links to
// place records that the file does not hold.

#include "importers/DialectRules.h"
#include "importers/FormatText.h"
#include "importers/NormalizerTools.h"
#include "importers/Normalizers.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"

namespace wzk {

using namespace dialect;

namespace {

bool DanglingPlaceLink(TMyData* n)
{
    return n->GetParent() && coretext::IsXref(n->GetValue()) && AllData &&
           !AllData->GetRecord(QStringLiteral("_LOC"), n->GetValue());
}

// Older versions padded values with blanks; this version's files hold the
// values as they were, and a save read back gives the data saved.
bool PaddedValue(TMyData* n) { return !ImportFromThisVersion && HasValue(n); }

// The name normaliser makes lines of the given names, the surname, the
// suffix and the call name marked inside the given names of a person's name.
// They are trimmed here as every value is: else a second read would trim
// the lines the first one made.
bool PaddedName(TMyData* n) { return PaddedValue(n) && PersonLine(n); }
bool PaddedGivenNames(TMyData* n)
{
    return PaddedValue(n) && n->GetParent() && n->GetParent()->GetTag() == u"NAME" && PersonLine(n->GetParent());
}

// The given names with the call name between their two marks trimmed; the
// marks of other programs become the program's own as the name normaliser
// makes them.
QString WithTrimmedCallName(const QString& given)
{
    const QString marked = ConvertCallNameMarkers(given);
    if (marked.count(u'_') != 2)
        return given;
    const qsizetype first = marked.indexOf(u'_');
    const qsizetype last = marked.lastIndexOf(u'_');
    const QString inner = marked.mid(first + 1, last - first - 1);
    const QString trimmed = normalize::Trimmed(inner);
    if (trimmed == inner || trimmed.isEmpty())
        return given;
    return marked.left(first + 1) + trimmed + marked.mid(last);
}

TRuleResult TrimNameParts(TMyData* n)
{
    QString value = n->GetValue();
    if (value.contains(u'/')) {
        QString given, surname, suffix;
        SplitGedcomName(value, given, surname, suffix);
        const QString g = WithTrimmedCallName(normalize::Trimmed(given)), s = normalize::Trimmed(surname),
                      x = WithTrimmedCallName(normalize::Trimmed(suffix));
        if (g == given && s == surname && x == suffix)
            return TRuleResult::Keep;
        value = (g.isEmpty() ? QString() : g + u' ') + u'/' + s + u'/';
        if (!x.isEmpty())
            value += u' ' + x;
    } else {
        value = WithTrimmedCallName(value);
        if (value == n->GetValue())
            return TRuleResult::Keep;
    }
    n->SetValue(value);
    ++ImportChangeCount;
    return TRuleResult::Keep;
}

TRuleResult TrimCallName(TMyData* n)
{
    const QString value = WithTrimmedCallName(n->GetValue());
    if (value != n->GetValue()) {
        n->SetValue(value);
        ++ImportChangeCount;
    }
    return TRuleResult::Keep;
}

const TDialectRule kOlderWzkRules[] = {
    {nullptr, PaddedValue, TrimValue, 0},
    {u"LATI LONG", nullptr, CoordinateInStoredForm, 0},
    {u"_LOC", DanglingPlaceLink, DeleteLine, 1},
    {u"NAME", PaddedName, TrimNameParts, 0},
    {u"GIVN", PaddedGivenNames, TrimCallName, 0},
};

}  // namespace

bool TMyData::NormalizeFromOlderWzk() { return ApplyDialectRules(this, kOlderWzkRules); }

}  // namespace wzk
