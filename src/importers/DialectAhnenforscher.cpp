// Ahnenforscher files: repeated family links, married names, places of
// living, miscellaneous texts, free-text addresses, FORM beside FILE and
// marriages without content, each into the program's forms.

#include "importers/DialectRules.h"
#include "base/TextUtils.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "core/NodeUtils.h"
#include "settings/TextLines.h"

#include <QSet>

namespace wzk {

using namespace normalize;
using namespace dialect;

namespace {

using R = TRuleResult;


R DuplicateFamilyLinks(TMyData* indi)
{
    QSet<QString> seen;
    std::vector<TMyData*> repeated;
    for (const TMyData::Entry& e : indi->Children()) {
        if (!e.Node || e.Node->GetTag() != u"FAMS")
            continue;
        if (seen.contains(e.Node->GetValue()))
            repeated.push_back(e.Node.get());
        else
            seen.insert(e.Node->GetValue());
    }
    for (auto it = repeated.rbegin(); it != repeated.rend(); ++it) {
        indi->DeleteChildAt(indi->IndexOfChild(*it));
        ++ImportChangeCount;
    }
    return R::Keep;
}

// The married name a NAME line holds: _MARNM, else _MARN; of a value with
// "/", the part between the first "/" and the next.
QString MarriedNameOf(const TMyData* name)
{
    QString v = FirstSub(name, u"_MARNM") ? SubValue(name, u"_MARNM") : SubValue(name, u"_MARN");
    const qsizetype slash = v.indexOf(u'/');
    if (slash >= 0) {
        const qsizetype next = v.indexOf(u'/', slash + 1);
        v = v.mid(slash + 1, next < 0 ? -1 : next - slash - 1);
    }
    return v;
}

R MarriageName(TMyData* n)
{
    TMyData* p = n->GetParent();
    if (HasValue(n) && p) {
        TMyData* name = FirstSub(p, u"NAME");
        if (!name)
            name = p->NewChild(u"NAME");
        if (n->GetValue() != MarriedNameOf(name)) {
            SetSub(name, u"_MARNM", n->GetValue());
            if (TMyData* old = FirstSub(name, u"_MARN"))
                name->DeleteChildAt(name->IndexOfChild(old));
        }
    }
    return R::Delete;
}

// The place of living goes to the residence's place; a residence that has
// another place already keeps it and takes this one as a note (a fact holds
// one place only).
R PlaceOfLiving(TMyData* n)
{
    TMyData* p = n->GetParent();
    if (!HasValue(n) || !p)
        return R::Delete;
    TMyData* resi = FirstSub(p, u"RESI");
    if (!resi)
        resi = p->NewChild(u"RESI");
    const QString place = SubValue(resi, u"PLAC");
    if (!FirstSub(resi, u"PLAC"))
        resi->NewChild(u"PLAC")->SetValue(n->GetValue());
    else if (place != n->GetValue())
        AppendToNote(resi, n->GetValue());
    return R::Delete;
}

R Miscellaneous(TMyData* n)
{
    const QString text = JoinNonEmpty(SubValue(n, u"TITL"), SubValue(n, u"NOTE"), kCrLf);
    if (!text.isEmpty() && n->GetParent())
        n->GetParent()->NewChild(u"NOTE")->SetValue(text);
    return R::Delete;
}


R PersonAddress(TMyData* addr)
{
    QString note;
    QString v = addr->GetValue();
    if (!v.isEmpty()) {
        while (v.startsWith(kCrLf))
            v.remove(0, 2);
        while (v.startsWith(u'\n'))
            v.remove(0, 1);
        if (!v.isEmpty()) {
            note = v;
            addr->SetValue(QString());
            ++ImportChangeCount;
        }
    }
    if (TMyData* adr1 = FirstSub(addr, u"ADR1"); adr1 && !adr1->GetValue().isEmpty()) {
        addr->SetValue(adr1->GetValue());
        addr->DeleteChildAt(addr->IndexOfChild(adr1));
        ++ImportChangeCount;
    }
    TMyData* person = addr->GetParent();
    TMyData* resi = FirstSub(person, u"RESI");
    if (!resi)
        resi = person->NewChild(u"RESI");
    AppendCopy(resi, addr);
    if (!note.isEmpty())
        resi->NewChild(u"NOTE")->SetValue(note);
    return R::Delete;
}

R MediaForm(TMyData* n)
{
    if (TMyData* file = FirstSub(n->GetParent(), u"FILE"))
        AppendCopy(file, n);
    return R::Delete;
}
// In the order they are tested; several may apply to one line.
const TDialectRule kAhnenforscherRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"INDI", IsRecordRoot, DuplicateFamilyLinks, 0},
    {u"_HEIRATNAME", nullptr, MarriageName, 1},
    {u"_LEBENSORT", nullptr, PlaceOfLiving, 1},
    {u"_DIVERSES", nullptr, Miscellaneous, 1},
    {u"ADDR", UnderIndi, PersonAddress, 1},
    {u"FORM", UnderObje, MediaForm, 1},
    {u"MARR DIV", EmptyLine, MarkOccurred, 1},
};

}  // namespace

bool TMyData::NormalizeFromAhnenforscher() { return ApplyDialectRules(this, kAhnenforscherRules); }

}  // namespace wzk
