// Files of EasyTree: a cause of death beside the death, CLAW facts, source
// records with several titles or texts, or none, and with lines of their
// own; citation texts directly below SOUR; CONC lines with sub-lines in note
// records; EMAL and URL for EMAIL and WWW; witnesses directly below the
// person; and contact lines directly below persons and families.

#include "importers/DialectFacts.h"
#include "importers/DialectRules.h"
#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "core/CoreGlobals.h"
#include "core/NodeUtils.h"
#include "core/RecordRenderer.h"
#include "services/Language.h"
#include "settings/TextLines.h"

namespace wzk {

using namespace dialect;
using namespace normalize;

namespace {

using R = TRuleResult;

// A copy of the line goes below the target; the line goes.
R MoveTo(TMyData* target, TMyData* n)
{
    AppendCopy(target, n);
    return R::Delete;
}


R CauseToDeath(TMyData* n) { return MoveTo(FirstOrNew(n->GetParent(), u"DEAT"), n); }

R ClawAsEvent(TMyData* n)
{
    n->SetTag(QStringLiteral("EVEN"));
    n->SetValueByPath(u"TYPE", QStringLiteral("CLAW"));
    KeepTypedEvent(n);
    return R::Keep;
}


// The values of every line of the tag joined into the first; the others go
// (+1 each).
void JoinInFirst(TMyData* sour, QStringView tag)
{
    TMyData* first = FirstSub(sour, tag);
    QString text = first->GetValue();
    for (int i = 0; i < sour->ChildCount(); ++i)
        if (TMyData* c = sour->GetChild(i); c && c != first && c->GetTag() == tag)
            text = JoinNonEmpty(text, c->GetValue(), QStringLiteral(" ; "));
    for (int i = sour->ChildCount() - 1; i >= 0; --i)
        if (TMyData* c = sour->GetChild(i); c && c != first && c->GetTag() == tag) {
            sour->DeleteChildAt(i);
            ++ImportChangeCount;
        }
    first->SetValue(text);
}

// One title and one text per source record.  A record without title is
// titled by its NAME line (EasyTree writes the title there), else by its
// repository or type, else "?".
R OneTitleAndText(TMyData* sour)
{
    if (FirstSub(sour, u"TITL")) {
        JoinInFirst(sour, u"TITL");
    } else if (TMyData* name = FirstSub(sour, u"NAME")) {
        name->SetTag(QStringLiteral("TITL"));
        ++ImportChangeCount;
    } else {
        QString title = sour->GetValueByPath(u"REPO");
        if (title.isEmpty())
            title = sour->GetValueByPath(u"TYPE");
        sour->SetValueByPath(u"TITL", title.isEmpty() ? QStringLiteral("?") : title);
        ++ImportChangeCount;
    }
    if (FirstSub(sour, u"TEXT"))
        JoinInFirst(sour, u"TEXT");
    return R::Keep;
}

bool ContinuationWithLines(TMyData* n) { return n->Level == 1 && ParentIs(n, u"NOTE") && n->ChildCount() > 0; }
R LinesToNote(TMyData* n)
{
    TMyData* note = n->GetParent();
    while (n->ChildCount() > 0) {
        std::unique_ptr<TMyData> c = n->ReleaseChildAt(0);
        const QString tag = c->GetTag();
        note->AdoptChild(tag, std::move(c));
    }
    return R::Delete;
}

bool CitationText(TMyData* n) { return ParentIs(n, u"SOUR") && coretext::IsXref(n->GetParent()->GetValue()); }
R TextToData(TMyData* n) { return MoveTo(n->GetParent()->ForcePath(u"DATA"), n); }

bool OwnSourceLine(TMyData* n)
{
    return n->Level == 1 && ParentIs(n, u"SOUR") &&
           !TagIn(n->GetTag(), u"DATA AUTH TITL ABBR PUBL TEXT REFN RIN NOTE OBJE CHAN");
}

// The line as a line of the source's note.
QString NoteLine(TMyData* n)
{
    const QString& tag = n->GetTag();
    const QString& value = n->GetValue();
    const QString sep = QStringLiteral(": ");
    if (tag == u"TYPE")
        return value.isEmpty() ? QString() : JoinNonEmpty(TranslateKey(QStringLiteral("TYPE")), value, sep);
    const QString text = RenderSubtreeText(n, nullptr, QString(), QString(), false, true, true, false, false, 31);
    if (text.isEmpty())
        return value.isEmpty() ? QString() : JoinNonEmpty(tag, value, sep);
    return tag == u"DATE" ? TranslateKey(QStringLiteral("DATE")) + sep + text : text;
}
R ToSourceNote(TMyData* n)
{
    const QString line = NoteLine(n);
    if (!line.isEmpty())
        AppendToNote(n->GetParent(), line);
    return R::Delete;
}

template <const char16_t* Tag>
R Retagged(TMyData* n)
{
    n->SetTag(QString::fromUtf16(Tag));
    return R::Keep;
}
constexpr char16_t kEmail[] = u"EMAIL";
constexpr char16_t kWww[] = u"WWW";

bool PersonOrFamilyLine(TMyData* n) { return n->Level == 1 && (ParentIs(n, u"INDI") || ParentIs(n, u"FAM")); }

R WitnessToBaptism(TMyData* n)
{
    n->SetTag(QStringLiteral("_WITN"));
    TMyData* p = n->GetParent();
    TMyData* to = FirstSub(p, u"BAPM");
    if (!to)
        to = FirstSub(p, u"CHR");
    return MoveTo(to ? to : p->NewChild(u"BAPM"), n);
}

// Contact lines belong to a residence with an address.
R ToResidence(TMyData* n)
{
    TMyData* resi = FirstOrNew(n->GetParent(), u"RESI");
    if (!FirstSub(resi, u"ADDR"))
        resi->ForcePath(u"ADDR");
    return MoveTo(resi, n);
}
template <const char16_t* Tag>
R RetaggedToResidence(TMyData* n)
{
    n->SetTag(QString::fromUtf16(Tag));
    return ToResidence(n);
}

const TDialectRule kEasyTreeRules[] = {
    {nullptr, HasValue, TrimValue, 0},
    {u"CAUS", Level1WithParent, CauseToDeath, 1},
    {u"CLAW", nullptr, ClawAsEvent, 1},
    {u"SOUR", SourceRecord, OneTitleAndText, 0},
    {u"CONC", ContinuationWithLines, LinesToNote, 1},
    {u"TEXT", CitationText, TextToData, 1},
    {nullptr, OwnSourceLine, ToSourceNote, 1},
    {u"EMAL", SubmitterLine, Retagged<kEmail>, 1},
    {u"URL", SubmitterLine, Retagged<kWww>, 1},
    {u"WITN", PersonLine, WitnessToBaptism, 1},
    {u"EMAL", PersonOrFamilyLine, RetaggedToResidence<kEmail>, 1},
    {u"URL", PersonOrFamilyLine, RetaggedToResidence<kWww>, 1},
    {u"PHON FAX WWW", PersonOrFamilyLine, ToResidence, 1},
};

}  // namespace

bool TMyData::NormalizeFromEasyTree() { return ApplyDialectRules(this, kEasyTreeRules); }

}  // namespace wzk
