// GP_96_STD files: nicknames in double quotes inside the name, ages as free
// text, submitter comments, WORT (residence) and BORT (place of citizenship).

#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "services/Language.h"

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;

// Each run of two blanks as one, in one pass from the left.
QString HalveDoubleBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u' ')
            ++i;
    }
    return out;
}

// The quoted nickname before the surname becomes a NICK.  Counted only when
// the name changed, so that a second run counts nothing.
R QuotedNickname(TMyData* name)
{
    const QString& v = name->GetValue();
    const qsizetype slash = v.indexOf(u'/');
    const qsizetype q1 = v.indexOf(u'"');
    const qsizetype q2 = v.lastIndexOf(u'"');
    if (slash < 0 || q1 < 0 || q1 == q2 || q1 > slash || q2 > slash)
        return R::Keep;
    const QString nick = v.mid(q1 + 1, q2 - q1 - 1);
    if (!nick.isEmpty())
        name->NewChild(u"NICK")->SetValue(nick);
    name->SetValue(HalveDoubleBlanks(v.left(q1) + v.mid(q2 + 1)));
    ++ImportChangeCount;
    return R::Keep;
}

R RetagResidence(TMyData* n)
{
    Retag(n, QStringLiteral("RESI"));
    return R::Keep;
}
R PlaceOfCitizenship(TMyData* n)
{
    Retag(n, QStringLiteral("EVEN"));
    SetSub(n, u"TYPE", TranslateKey(QStringLiteral("_BUERGERORT")));
    return R::Keep;
}

// In the order they are tested; several may apply to one line.
const TDialectRule kGp96StdRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"NAME", PersonLine, QuotedNickname, 0},
    {u"AGE", AgeWithValue, AgeToNote, 0},
    {u"COMM", UnderSubm, ToNote, 1},
    {u"WORT", nullptr, RetagResidence, 1},
    {u"BORT", nullptr, PlaceOfCitizenship, 1},
};

}  // namespace

bool TMyData::NormalizeFromGp96Std() { return ApplyDialectRules(this, kGp96StdRules); }

}  // namespace wzk
