/*
 * Helpers for reading and writing family files: tag lookups, XML escaping, numbering of persons
 * and conversion of call-name marks. The two lookups read constant tables that are built on first
 * use. EscapeXmlText walks through the text unit by unit and asks IsXmlChar which ones may stay.
 * ConvertCallNameMarkers tries one style of mark after another; a helper that does not apply
 * returns false and leaves its text alone, so the next rule starts from the same input. Only
 * NumberPersonsInListOrder writes to shared objects, the persons of the list.
 */
#include "importers/FormatText.h"

#include "core/Person.h"
#include "core/PersonList.h"

#include <QHash>
#include <QSet>

namespace wzk {

namespace {

// The set is a function-local static: C++ builds it once, at the first call, even when several
// threads arrive together. Callers share it by reference.
const QSet<QString>& EventTags()
{
    static const QSet<QString> tags = {
        QStringLiteral("BIRT"), QStringLiteral("CHR"),  QStringLiteral("DEAT"), QStringLiteral("BURI"),
        QStringLiteral("CREM"), QStringLiteral("ADOP"), QStringLiteral("BAPM"), QStringLiteral("BARM"),
        QStringLiteral("BASM"), QStringLiteral("BLES"), QStringLiteral("CHRA"), QStringLiteral("CONF"),
        QStringLiteral("FCOM"), QStringLiteral("ORDN"), QStringLiteral("NATU"), QStringLiteral("EMIG"),
        QStringLiteral("IMMI"), QStringLiteral("CENS"), QStringLiteral("PROB"), QStringLiteral("WILL"),
        QStringLiteral("GRAD"), QStringLiteral("RETI"), QStringLiteral("EVEN"), QStringLiteral("CAST"),
        QStringLiteral("DSCR"), QStringLiteral("EDUC"), QStringLiteral("IDNO"), QStringLiteral("NATI"),
        QStringLiteral("NCHI"), QStringLiteral("NMR"),  QStringLiteral("OCCU"), QStringLiteral("PROP"),
        QStringLiteral("RELI"), QStringLiteral("RESI"), QStringLiteral("SSN"),  QStringLiteral("TITL"),
        QStringLiteral("ANUL"), QStringLiteral("DIV"),  QStringLiteral("DIVF"), QStringLiteral("ENGA"),
        QStringLiteral("MARR"), QStringLiteral("MARB"), QStringLiteral("MARC"), QStringLiteral("MARL"),
        QStringLiteral("MARS"),
    };
    return tags;
}

// One row of the table below. Both pointers refer to string literals, so nothing has to be freed.
struct ElementPair {
    const char16_t* Key = nullptr;
    // May be empty, as for BIRT; GetXmlElementName then returns the same empty text as for an
    // unknown key.
    const char16_t* Name = nullptr;
};

// In table order; a key that stands twice counts with its first pair.
constexpr ElementPair kElementNames[] = {
    {u"HEAD", u"HeaderRec"},
    {u"VERS", u"Version"},
    {u"NAME", u"Name"},
    {u"INDI.NAME", u"IndivName"},
    {u"INDI.TITL", u"NamePart"},
    {u"INDI._MARNM", u"NamePart"},
    {u"INDI.NICK", u"IndivName"},
    {u"HEAD.SOUR", u"Product FileCreation"},
    {u"SUBM", u"Submitter"},
    {u"SEX", u"Gender"},
    {u"NOTE", u"Note"},
    {u"@INDI", u"IndividualRec"},
    {u"@FAM", u"FamilyRec"},
    {u"@SUBM", u"ContactRec"},
    {u"@OBJE", u"SourceRec"},
    {u"@SUBM", u"ContactRec"},
    {u"TITL", u"Title"},
    {u"FILE", u"URI"},
    {u"HUSB", u"HusbFath"},
    {u"WIFE", u"WifeMoth"},
    {u"CHIL", u"Child"},
    {u"OBJE", u"Citation Enrichment"},
    {u"DATE", u"Date"},
    {u"PLAC", u"PlaceName Place"},
    {u"BIRT", u""},
    {u"@BIRT", u"EventRec"},
    {u"T-BIRT", u"birth"},
    {u"VT-BIRT", u"birth"},
    {u"CHR", u""},
    {u"@CHR", u"EventRec"},
    {u"T-CHR", u"christening"},
    {u"VT-CHR", u"birth"},
    {u"CONF", u""},
    {u"@CONF", u"EventRec"},
    {u"T-CONF", u"confirmation"},
    {u"BLES", u""},
    {u"@BLES", u"EventRec"},
    {u"T-BLES", u"blessing"},
    {u"DEAT", u""},
    {u"@DEAT", u"EventRec"},
    {u"T-DEAT", u"death"},
    {u"VT-DEAT", u"death"},
    {u"BURI", u""},
    {u"@BURI", u"EventRec"},
    {u"T-BURI", u"burial"},
    {u"VT-BURI", u"death"},
    {u"MARR", u"BasedOn"},
    {u"@MARR", u"EventRec"},
    {u"T-MARR", u"marriage"},
    {u"VT-MARR", u"marriage"},
    {u"ASSO", u"Participant"},
    {u"@ASSO", u"IndividualRec"},
    {u"PLAC.ADDR", u"PlacePart"},
    {u"T-ADDR", u"church"},
    {u"T-_GODP", u"godparents"},
    {u"_GODP", u"Participant"},
    {u"@_GODP", u"GroupRec"},
    {u"SOUR", u"Citation Evidence"},
    {u"@SOUR", u"SourceRec"},
    {u"ADDR", u"AddrLine MailAddress"},
};

const QHash<QString, QString>& ElementNames()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        for (const ElementPair& p : kElementNames) {
            // QHash::insert would overwrite an earlier value, so the test is what lets the first
            // pair win, as for "@SUBM", which is listed twice.
            const QString key = QString::fromUtf16(p.Key);
            if (!h.contains(key))
                h.insert(key, QString::fromUtf16(p.Name));
        }
        return h;
    }();
    return names;
}

// Gets single UTF-16 units. EscapeXmlText passes complete surrogate pairs on before asking, so a
// surrogate that arrives here is unpaired.
bool IsXmlChar(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

// Replaces the characters at [pos, pos + len) by "_".
void Underscore(QString& s, qsizetype pos, qsizetype len) { s.replace(pos, len, QStringLiteral("_")); }

// The first and the last occurrence of a marker, when the first lies wholly
// before the last one.
bool FindPair(const QString& s, const QString& first, const QString& last, qsizetype& a, qsizetype& b)
{
    a = s.indexOf(first);
    b = s.lastIndexOf(last);
    return a >= 0 && b >= 0 && a + first.size() <= b;
}

// Changes s only after FindPair has accepted the marks. For ">Maria<" a is 0 and b is 6, and the
// result is "_Maria_".
bool ReplacePair(QString& s, const QString& first, const QString& last)
{
    qsizetype a = 0;
    qsizetype b = 0;
    if (!FindPair(s, first, last, a, b))
        return false;
    Underscore(s, b, last.size());  // the later one first, so a stays valid
    Underscore(s, a, first.size());
    return true;
}

// Handles one or two asterisks and refuses any other count. The work is done on a copy, so text
// changes only when the result is true.
bool ConvertAsterisks(QString& text)
{
    QString s = text;
    const qsizetype n = s.count(u'*');
    if (n == 2) {
        const qsizetype first = s.indexOf(u'*');
        // With two asterisks present, first + 1 is inside the string. If they stand apart they
        // enclose the name: "*Maria* Luise" becomes "_Maria_ Luise".
        if (s[first + 1] != u'*') {
            ReplacePair(s, QStringLiteral("*"), QStringLiteral("*"));
            text = s;
            return true;
        }
        // "**" before or after a word marks it as one "*" does; taken as a
        // pair it would leave "__" and no call name between.
        s.remove(first, 1);
    } else if (n != 1) {
        return false;
    }
    // One asterisk is left here. Only a space or an end of the text counts as a word border, so
    // "Ma*ria" gives false.
    const qsizetype at = s.indexOf(u'*');
    const bool wordStart = at == 0 || s[at - 1] == u' ';
    const bool wordEnd = at == s.size() - 1 || s[at + 1] == u' ';
    if (wordStart) {
        // "*Maria Luise" gives at = 0 and end = 6. The insertion lies behind at, so at stays
        // valid, and the result is "_Maria_ Luise".
        qsizetype end = s.indexOf(u' ', at + 1);
        if (end < 0)
            end = s.size();
        s.insert(end, u'_');
        s[at] = u'_';
        text = s;
        return true;
    }
    if (wordEnd) {
        const qsizetype space = s.lastIndexOf(u' ', at);
        const qsizetype start = space < 0 ? 0 : space + 1;
        // Overwrite first, then insert: the insertion at start moves everything behind it by one.
        // "Riro Maria* Luise" has at = 10 and start = 5 and becomes "Riro _Maria_ Luise".
        s[at] = u'_';
        s.insert(start, u'_');
        text = s;
        return true;
    }
    return false;
}

bool ConvertQuotedCallName(QString& s)
{
    const qsizetype r = s.indexOf(u'\'');
    const qsizetype t = s.lastIndexOf(u'\'');
    // At least one character must stand between the quotes. A lone apostrophe, as in "D'Arcy",
    // gives r == t and is refused.
    if (r < 0 || t <= r + 1)
        return false;
    const QString callName = s.mid(r + 1, t - r - 1);
    QString given = s.left(r);
    while (given.startsWith(u' '))
        given.remove(0, 1);
    while (given.endsWith(u' '))
        given.chop(1);
    const qsizetype at = given.indexOf(callName);
    if (at < 0)
        return false;
    // The later position comes first, so that at still holds. "Maria Luise 'Maria'" leaves "Maria
    // Luise" with at = 0, then "Maria_ Luise", then "_Maria_ Luise".
    given.insert(at + callName.size(), u'_');
    given.insert(at, u'_');
    s = given;
    return true;
}

}  // namespace

bool IsEventTag(const QString& tag) { return !tag.isEmpty() && EventTags().contains(tag); }

QString GetXmlElementName(const QString& key)
{
    if (key.isEmpty())
        return QString();
    return ElementNames().value(key);
}

QString EscapeXmlText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); continue;
        case u'<': out += QStringLiteral("&lt;"); continue;
        case u'>': out += QStringLiteral("&gt;"); continue;
        case u'"': out += QStringLiteral("&quot;"); continue;
        case u'\'': out += QStringLiteral("&apos;"); continue;
        default: break;
        }
        // Both halves of a pair are copied together and the low one is skipped by ++i; tested
        // singly, IsXmlChar would drop them.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        if (IsXmlChar(c.unicode()))
            out += c;
    }
    return out;
}

int NumberPersonsInListOrder(TPerson* anyPerson)
{
    int n = 0;
    // The walk starts at the first person whichever one is passed in. The numbers match the list
    // only until its order or members change.
    for (TPerson* p = FirstPerson(anyPerson); p; p = p->GetNext())
        p->Index = n++;
    return n;
}

QString ConvertCallNameMarkers(const QString& givenNames)
{
    // Marks that do not enclose exactly one call name (two quoted parts,
    // "Olaf \"the White\" \"Ivarsson\"") mark none: the names stay whole.
    QString s = givenNames;
    const bool degreePair = s.count(QChar(0x00B0)) == 2;
    // The spaced form goes first, so that "Riro ° Maria ° Luise" loses the inner spaces too. In
    // "Riro °Maria° Luise" the marker "° " is found only after the name, FindPair refuses, and the
    // plain rule below applies.
    if (degreePair && ReplacePair(s, QStringLiteral("\u00B0 "), QStringLiteral(" \u00B0")))
        return s;
    if (degreePair && ReplacePair(s, QStringLiteral("\u00B0"), QStringLiteral("\u00B0")))
        return s;
    if (s.count(u'>') == 1 && s.count(u'<') == 1 && ReplacePair(s, QStringLiteral(">"), QStringLiteral("<")))
        return s;
    if (s.count(u'"') == 2 && ReplacePair(s, QStringLiteral("\""), QStringLiteral("\"")))
        return s;
    if (ConvertAsterisks(s))
        return s;
    if (ConvertQuotedCallName(s))
        return s;
    return givenNames;
}

}  // namespace wzk
