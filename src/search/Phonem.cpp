/*
 * Turns a text into a phonetic key by ordered text replacements and caches such keys for names.
 * The rules exist twice, as "from=to" lines and as split pairs; key making reads only the pairs,
 * so each change of the lines here ends in ParseRules. Phonemize stops blank text, and BuildPhonem
 * normalises the rest and hands it from rule to rule, each working on the previous one's output.
 * The name cache uses the shared rule instance, fills through Build or on demand through KeyOf,
 * and is emptied when the data are closed.
 */
#include "search/Phonem.h"

#include "base/ComposedText.h"
#include "base/TextUtils.h"

#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace wzk {

namespace {

// The order decides the key, since each rule sees what the earlier ones left. MAYER becomes MAYR
// by ER=R and then MYR by AY=Y; MAIER becomes MYER by AI=Y and then MYR by ER=R.
const char* const kBuiltInRules[] = {
    "-=",     "SAINT=ST.", "DT=T",  "CK=C",  "ARG=AG", "AI=Y",  "SCH=SH", "OU=AU", "KHA=CA", "KHI=CI", "ECH=RC",
    "ECK=RC", "EK=RC",     "EC=RC", "CHR=CR", "PH=F",  "TH=T",  "Ä=E",    "À=A",   "Á=A",    "Â=A",    "É=E",
    "È=E",    "Ê=E",       "Ó=E",   "Ò=E",   "Ô=E",    "K=C",   "G=C",    "Q=C",   "Ü=Y",    "I=Y",    "J=Y",
    "ß=S",    "F=V",       "W=V",   "P=B",   "T=D",    "N=M",   "Z=S",    "TS=C",  "SC=C",   "SZ=S",   "TZ=C",
    "PH=V",   "PF=V",      "QU=C",  "UE=Y",  "EU=OY",  "AE=E",  "KS=X",   "EM=M",  "ER=R",   "RH=R",   "Ö=O",
    "IJ=Y",   "JI=Y",      "EI=Y",  "EY=Y",  "AY=Y",   "OE=O",  "AH=A",   "SS=S",
};

// Upper case one character at a time, as the platform's locale does it: a
// character without a single upper-case form (ß) stays.
QString UpperChars(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

}  // namespace

TPhonem::TPhonem()
{
    for (const char* rule : kBuiltInRules)
        m_rules.append(QString::fromUtf8(rule));
    ParseRules();
}

void TPhonem::SetRules(const QStringList& rules)
{
    m_rules = rules;
    ParseRules();
}

void TPhonem::ParseRules()
{
    m_parsed.clear();
    for (const QString& rule : m_rules) {
        qsizetype sep = rule.indexOf(u'=');
        if (sep < 0)
            continue;
        // A rule starting with "==" replaces the equals sign itself: "==X" gives from "=" and to
        // "X". Splitting at the first sign would leave an empty left side, for which PhonemReplace
        // throws.
        if (rule.startsWith(QStringLiteral("==")))
            sep = 1;
        m_parsed.append({rule.left(sep), rule.mid(sep + 1)});
    }
}

QString TPhonem::Phonemize(const QString& text) const
{
    if (TrimBlanksAndControls(text).isEmpty())
        return QString();
    return BuildPhonem(text);
}

QString TPhonem::BuildPhonem(const QString& text) const
{
    // The rules name composed letters ("Ü=Y"): a decomposed Ü gets the same key.
    QString s = UpperChars(ComposedForm(TrimBlanksAndControls(text)));
    // Only doubles in the spelling vanish here; one that a rule creates stays until a later rule
    // folds it. In WEISZ the rule Z=S produces SS, which the last rule, SS=S, reduces again.
    RemoveDuplicates(s);
    for (const TRule& rule : m_parsed)
        PhonemReplace(s, rule.from, rule.to);
    return s;
}

void TPhonem::PhonemReplace(QString& s, const QString& from, const QString& to) const
{
    if (from.isEmpty())
        throw TPhonemError(QStringLiteral("An empty string cannot be matched:\n") + from + u'=' + to);
    // Quick exit: most rules do not occur in a short name at all.
    if (!s.contains(from))
        return;
    qsizetype n = s.size();
    qsizetype j = 0;      // position in from
    qsizetype start = 0;  // where the current partial match began
    for (qsizetype i = 0; i < n; ++i) {
        if (s.at(i) != from.at(j)) {
            j = 0;  // the character is not tried again as a first one
            continue;
        }
        if (j == 0)
            start = i;
        ++j;
        if (j < from.size())
            continue;
        if (from.size() == to.size())
            s.replace(start, to.size(), to);
        else
            s = s.left(start) + to + s.mid(i + 1);
        j = 0;
        // Sides of different size change the length; after a shortening the old n would let
        // s.at(i) read past the end.
        n = s.size();
    }
}

void TPhonem::RemoveDuplicates(QString& text) const
{
    if (text.size() < 2)
        return;
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (out.isEmpty() || out.back() != c)
            out.append(c);
    text = out;
}

void TPhonem::CleanupList()
{
    // Runs backwards so that removing an entry does not shift the ones still to be examined.
    for (qsizetype i = m_rules.size() - 1; i >= 0; --i) {
        const QString rule = TrimBlanksAndControls(m_rules[i]);
        if (rule.isEmpty() || rule.startsWith(u'#') || rule.startsWith(u';') || !rule.contains(u'='))
            m_rules.removeAt(i);
        else
            m_rules[i] = rule;
    }
    ParseRules();
}

bool TPhonem::LoadFromBytes(const QByteArray& bytes)
{
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decode(encoding.value_or(QStringConverter::Utf8));
    const QString text = decode(bytes);
    m_rules = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    CleanupList();
    return true;
}

bool TPhonem::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromBytes(file.readAll());
}

void TPhonem::SetInput(const QString& text)
{
    m_input = text;
    m_phonem = Phonemize(text);
}

TPhonem& Phonem()
{
    static TPhonem phonem;
    return phonem;
}

// ---- keys of names -------------------------------------------------------------------------

QString TPhoneticNameKeys::KeyOf(const QString& text)
{
    // The iterator tells a hit, not the key, because an empty key is a valid kept result for blank
    // text.
    auto it = m_keys.constFind(text);
    if (it != m_keys.cend())
        return it.value();
    const QString key = Phonem().Phonemize(text);
    m_keys.insert(text, key);
    return key;
}

int TPhoneticNameKeys::Build()
{
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
        for (const auto& line : p->Data->Children()) {
            if (!line.Node || line.Node->GetTag() != u"NAME")
                continue;
            for (const auto& part : line.Node->Children())
                if (part.Node && !part.Node->GetValue().isEmpty())
                    KeyOf(part.Node->GetValue());
        }
        KeyOf(GetPersonDisplayName(p));
    }
    // Set only after the full walk: if a rule throws TPhonemError on the way, IsBuilt stays false.
    // The count returned includes texts KeyOf had kept before.
    m_built = true;
    return Count();
}

void TPhoneticNameKeys::Clear()
{
    m_keys.clear();
    m_built = false;
}

TPhoneticNameKeys& PhoneticNameKeys()
{
    // The initialiser runs once, so the observer is registered once. The object is never deleted,
    // which keeps the pointer held by the observer valid.
    static TPhoneticNameKeys* keys = [] {
        auto* made = new TPhoneticNameKeys;
        // Closing the data drops the keys with the names they were made of.
        AddPersonObserver({nullptr, [made] { made->Clear(); }});
        return made;
    }();
    return *keys;
}

}  // namespace wzk
