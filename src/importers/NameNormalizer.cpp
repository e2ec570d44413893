// The name normaliser: every imported person's NAME lines into the program's
// own name form (parts in sub-lines, the call name in _RUFNAME, aliases as
// further NAME lines of TYPE "aka").

#include "importers/Normalizers.h"
#include "importers/NormalizerTools.h"

#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "base/TextUtils.h"
#include "core/CallNames.h"
#include "core/CoreMessages.h"
#include "core/Family.h"
#include "core/Person.h"
#include "importers/FormatText.h"

#include <QRegularExpression>

namespace wzk {

using namespace normalize;

namespace {

// The call name marked in given names: between the two "_"; empty unless
// there are exactly two marks (several marked parts mark no call name, and
// a name taken across them would carry marks of its own) or when only
// marks stand between them.
QString MarkedCallName(const QString& given)
{
    // Only a single marked part is a call name ("_a_ _b_" marks none).
    return given.count(u'_') == 2 ? GetMarkedCallName(given) : QString();
}

QString WithoutCallNameMarks(QString given) { return given.remove(u'_'); }

// Every run of blanks as one blank (one pass of "two blanks to one" left
// "the  White" of "_the_ _White_").
QString OneBlankEach(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' || out.isEmpty() || out.back() != u' ')
            out += c;
    return out;
}

// "_" replaced by blanks, blank runs by one blank, trimmed.
QString UnderscoresToBlanks(QString text)
{
    text.replace(u'_', u' ');
    return Trimmed(OneBlankEach(text));
}

QString CommasToBlanks(QString text)
{
    text.replace(u',', u' ');
    return Trimmed(OneBlankEach(text));
}

bool SameNoCase(const QString& a, const QString& b) { return SameLocaleNoCase(a, b); }

// An alias line: a new NAME at the end of the record, with the alias as its
// value and surname, TYPE "aka"; the alias line goes in either case (+1).
void TakeAlias(TMyData* indi, TMyData* nameLine, QStringView tag)
{
    TMyData* alias = FirstSub(nameLine, tag);
    if (!alias)
        return;
    const QString value = alias->GetValue();
    if (!value.isEmpty()) {
        // The alias is held in its SURN line only, as the NAME line reads
        // back from a written file (the writer builds it from its parts).
        TMyData* name = indi->NewChild(u"NAME");
        name->NewChild(u"SURN")->SetValue(value);
        name->NewChild(u"TYPE")->SetValue(QStringLiteral("aka"));
    }
    delete alias;
    ++ImportChangeCount;
}

// One NAME line into the program's form: the name parts in sub-lines, the
// call name in _RUFNAME, aliases as lines of their own, no commas in the
// parts; true when the line was empty at the end and deleted.
bool NormalizeNameLine(TMyData* indi, TMyData* name, const QString& sourceId)
{
    // Married and birth names in one line.  A name in the program's form
    // already (its married name in _MARNM, or its NAME value emptied by an
    // earlier run and no birth-name line left) is not read again: its SURN
    // is the birth name by now.
    if (sourceId == u"Adam" && name->ChildCount() > 0 && !FirstSub(name, u"_MARNM") &&
        (!name->GetValue().isEmpty() || FirstSub(name, u"SURB") || FirstSub(name, u"SPFB"))) {
        if (TMyData* surn = FirstSub(name, u"SURN")) {
            Retag(surn, QStringLiteral("_MARNM"));
            ++ImportChangeCount;
        }
        if (TMyData* spfx = FirstSub(name, u"SPFX")) {
            SetSub(name, u"_MARNM", JoinWithSpace(spfx->GetValue(), SubValue(name, u"_MARNM")));
            delete spfx;
            ++ImportChangeCount;
        }
        if (TMyData* spfb = FirstSub(name, u"SPFB")) {
            Retag(spfb, QStringLiteral("SPFX"));
            ++ImportChangeCount;
        }
        if (TMyData* surb = FirstSub(name, u"SURB")) {
            Retag(surb, QStringLiteral("SURN"));
            ++ImportChangeCount;
        }
        if (!FirstSub(name, u"SURN")) {
            name->NewChild(u"SURN");
            ++ImportChangeCount;
        }
        name->SetValue(JoinWithSpace(SubValue(name, u"GIVN"), u'/' + SubValue(name, u"SURN") + u'/'));
    }

    // Birth or married names that hold a bare surname.
    if (QStringView(sourceId).left(8) == u"RS-AHNEN") {
        const QString type = SubValue(name, u"TYPE");
        // A NAME line without value holds its parts already.
        if ((type == u"birth" || type == u"married") && !name->GetValue().isEmpty()) {
            name->NewChild(u"SURN")->SetValue(name->GetValue());
            name->SetValue(u'/' + name->GetValue() + u'/');
            ++ImportChangeCount;
        }
    }

    name->NormalizeGivenNames();

    // Name parts from the NAME value.
    const QString value = name->GetValue();
    QString given, surname, suffix;
    const QString givn = SubValue(name, u"GIVN");
    const QString surn = SubValue(name, u"SURN");
    if (givn.isEmpty() && surn.isEmpty()) {
        SplitGedcomName(value, given, surname, suffix);
        if (given.isEmpty()) {
            given = suffix;
            suffix.clear();
        }
        if (!given.isEmpty()) {
            SetSub(name, u"GIVN", given);
            ++ImportChangeCount;
        }
        if (!surname.isEmpty()) {
            const QString spfx = SubValue(name, u"SPFX");
            if (!spfx.isEmpty() && surname.startsWith(spfx)) {
                surname = Trimmed(surname.mid(spfx.size()));
                ++ImportChangeCount;
            }
            SetSub(name, u"SURN", surname);
        }
        if (!suffix.isEmpty()) {
            SetSub(name, u"NSFX", suffix);
            ++ImportChangeCount;
        }
    } else if (surn.isEmpty() && value.contains(u'/')) {
        SplitGedcomName(value, given, surname, suffix);
        if (!surname.isEmpty()) {
            SetSub(name, u"SURN", surname);
            ++ImportChangeCount;
        }
        given = givn;
    } else if (FirstSub(name, u"GIVN")) {
        given = givn;
    } else {
        SplitGedcomName(value, given, surname, suffix);
        if (given.isEmpty())
            given = suffix;
        SetSub(name, u"GIVN", given);
        if (!surname.isEmpty() && !FirstSub(name, u"SURN")) {
            SetSub(name, u"SURN", surname);
            ++ImportChangeCount;
        }
    }

    name->SetValue(QString());

    // Call-name marks of other programs.
    const QString converted = Trimmed(ConvertCallNameMarkers(given));
    if (converted != given) {
        SetSub(name, u"GIVN", converted);
        given = converted;
        ++ImportChangeCount;
    }

    // Call name.
    QString callName;
    for (QStringView tag : {u"_SHON", u"_RUF", u"_CURN", u"_OTHER", u"_GERN"}) {
        const QString v = SubValue(name, tag);
        if (v.isEmpty())
            continue;
        callName = v;
        delete LastSub(name, tag);
        ++ImportChangeCount;
        break;
    }
    if (callName.isEmpty() && given.contains(u' ')) {
        callName = MarkedCallName(given);
        if (!callName.isEmpty()) {
            SetSub(name, u"GIVN", Trimmed(WithoutCallNameMarks(given)));
            ++ImportChangeCount;
        }
    }
    if (!callName.isEmpty())
        SetSub(name, u"_RUFNAME", callName);

    TakeAlias(indi, name, u"_AKA");
    TakeAlias(indi, name, u"_ALIA");

    if (given.contains(u'_')) {
        SetSub(name, u"GIVN", UnderscoresToBlanks(given));
        ++ImportChangeCount;
    }

    for (int i = 0; i < name->ChildCount(); ++i) {
        TMyData* c = name->GetChild(i);
        if (!c)
            continue;
        const QString& tag = c->GetTag();
        if (tag != u"NPFX" && tag != u"GIVN" && tag != u"NICK" && tag != u"SPFX" && tag != u"SURN" && tag != u"NSFX")
            continue;
        if (!c->GetValue().contains(u','))
            continue;
        c->SetValue(CommasToBlanks(c->GetValue()));
        ++ImportChangeCount;
    }

    if (IsEmpty(name)) {
        delete name;
        ++ImportChangeCount;
        return true;
    }
    return false;
}

}  // namespace

void TMyData::NormalizeGivenNames()
{
    QString collected, secondary, callName;
    bool firstVisited = false;
    for (int i = ChildCount() - 1; i >= 0; --i) {
        TMyData* c = GetChild(i);
        if (!c)
            continue;
        if (c->GetTag() == u"GIVN") {
            const QString v = Trimmed(c->GetValue());
            if (!v.isEmpty()) {
                collected = collected.isEmpty() ? v : collected + u' ' + v;
                if (TMyData* type = FirstSub(c, u"TYPE"); type && SameNoCase(type->GetValue(), QStringLiteral("Ruf"))) {
                    callName = v;
                    delete type;
                }
            }
            // Only the last GIVN line of the file stays.
            if (firstVisited)
                delete c;
            firstVisited = true;
        } else if (c->GetTag() == u"SECG") {
            const QString v = Trimmed(c->GetValue());
            if (!v.isEmpty())
                secondary = v;
            delete c;
        }
    }
    if (!callName.isEmpty() && SubValue(this, u"NPFX").isEmpty()) {
        const QString& value = GetValue();
        const qsizetype slash = value.indexOf(u'/');
        const QString before = Trimmed(slash < 0 ? value : value.left(slash));
        if (before.size() > collected.size())
            collected = before;
    }
    // The same as the join when there is no second part, without its copies.
    const QString all = secondary.isEmpty() ? TrimBlanks(collected) : JoinWithSpace(collected, secondary);
    if (!all.isEmpty())
        SetSub(this, u"GIVN", all);
    if (!callName.isEmpty())
        SetSub(this, u"_RUFNAME", callName);
}

void TMyData::NormalizeNames(const QString& sourceId)
{
    for (int i = ChildCount() - 1; i >= 0; --i) {
        if (i >= ChildCount())
            continue;
        TMyData* line = GetChild(i);
        if (!line)
            continue;
        if (line->GetTag() == u"NAME") {
            const QString value = line->GetValue();
            TImportChangeScope changes;
            // The line may be gone afterwards: the changes are the record's then.
            const bool deleted = NormalizeNameLine(this, line, sourceId);
            changes.Done(deleted ? this : line, TImportChangeKind::Name, value);
        } else if (line->GetTag() == u"EVEN") {
            // A call name kept as an event of its own.
            if (!SameNoCase(SubValue(line, u"TYPE"), QStringLiteral("Rufname")) || line->GetValue().isEmpty())
                continue;
            TMyData* name = FirstSub(this, u"NAME");
            if (!name)
                name = NewChild(u"NAME");
            const QString callName = line->GetValue();
            SetSub(name, u"_RUFNAME", callName);
            delete line;
            ++ImportChangeCount;
            NoteImportChanges(name, TImportChangeKind::Name, 1, callName);
        }
    }
}

void NormalizeNames(TPerson* person, const QString& sourceId)
{
    if (person && person->Data)
        person->Data->NormalizeNames(sourceId);
}

}  // namespace wzk
