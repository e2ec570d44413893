/*
 * Turns the underscore marks around a call name into control characters or book markup, picks the
 * name form to show, shortens given names and puts an edited person back into sorted place. The
 * text functions hand back new strings; FormatNameByWordCount also lowers the caller's word
 * number, so feeding its result and number back in shortens one more word each time, from the
 * back. Moving a person compares it with its two neighbours first and touches the list only when
 * one of them is out of order.
 */
#include "core/CallNames.h"

#include "base/Numbers.h"
#include "base/TextCompare.h"
#include "settings/TextLines.h"
#include "dates/LenientDates.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "settings/Optionen.h"

#include <QStringList>

namespace wzk {

// ---- call-name marks ---------------------------------------------------------------

QString RemoveCallNameMarks(const QString& text)
{
    QString out = text;
    out.remove(u'_');
    return out;
}

QString GetMarkedCallName(const QString& givenNames)
{
    const qsizetype first = givenNames.indexOf(u'_');
    const qsizetype last = givenNames.lastIndexOf(u'_');
    if (first < 0 || last <= first)
        return QString();
    // In "Riro _Maria_" the marks stand at 5 and 11, so mid(6, 5) gives "Maria"; further marks
    // between the outer two stay in the result.
    const QString inner = givenNames.mid(first + 1, last - first - 1);
    // Marks side by side ("__") name nobody.
    for (QChar c : inner)
        if (c != u'_')
            return inner;
    return QString();
}

QString MarkCallName(const QString& givenNames, const QString& callName)
{
    if (callName.isEmpty())
        return givenNames;
    const qsizetype at = givenNames.indexOf(callName);
    if (at < 0)
        return givenNames;
    QString out = givenNames;
    // The rear mark goes in first, because the front one would shift the end position: for "Riro
    // Maria" the inserts are at 10 and then at 5.
    out.insert(at + callName.size(), u'_');
    out.insert(at, u'_');
    return out;
}

QString CallNameMarksToControls(const QString& text)
{
    const qsizetype first = text.indexOf(u'_');
    if (first < 0)
        return text;
    QString out = text;
    out[first] = kCallNameStart;
    // The first mark is already replaced, so this finds only a later one. "Riro _Maria" has none,
    // and the end character appended keeps the underlining from running on.
    const qsizetype last = out.lastIndexOf(u'_');
    if (last >= 0)
        out[last] = kCallNameEnd;
    else
        out += kCallNameEnd;
    return out;
}

QString CallNameMarksToBookMarkup(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        const ushort code = c.unicode();
        if (code > 8)
            out += c;
        else if (c == kCallNameStart)
            out += QStringLiteral("\\U");
        else if (c == kCallNameEnd)
            out += QStringLiteral("\\u");
    }
    const qsizetype n = out.size();
    // A lone backslash at the end would join with whatever text follows to form a book code.
    if (n >= 2 && out[n - 1] == u'\\' && out[n - 2] != u'\\')
        out += u' ';
    return out;
}

QString NameToBookMarkup(const QString& name)
{
    QString text = name;
    return CallNameMarksToBookMarkup(text.replace(u'\\', QStringLiteral("\\\\")));
}

// ---- name forms ----------------------------------------------------------------------

QString GetPersonNameText(const TPerson* person, bool naturalOrder, bool formatted)
{
    if (!person)
        return QStringLiteral("...");
    if (naturalOrder)
        return formatted ? GetPersonDisplayNameOpt(person, true) : GetPersonNameByRecord(person);
    return formatted ? GetPersonListNameOpt(person, true) : GetPersonNameSurnameFirst(person);
}

QString GetPersonNameTextAlt(const TPerson* person, bool shortForm, bool formatted)
{
    if (!person)
        return QString();
    if (shortForm || Options().NoSurname3)
        return GetPersonShortName(person);
    return formatted ? GetPersonListNameOpt(person, true) : GetPersonNameSurnameFirst(person);
}

// ---- shortening ----------------------------------------------------------------------

namespace {

// Control characters count as white too, so characters 5 and 6 split words here; a no-break space
// doesn't.
bool IsWhite(QChar c) { return c.unicode() <= 0x20; }

QStringList SplitAtWhite(const QString& text)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && IsWhite(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !IsWhite(text[i]))
            ++i;
        if (i > start)
            words << text.mid(start, i - start);
    }
    return words;
}

}  // namespace

QString AbbreviateNamePart(const QString& part)
{
    if (part.size() <= 2 || !IsAllLetters(part.left(1)))
        return part;
    if (part.contains(u'-')) {
        // Each hyphenated piece goes through FormatNameWords and comes back here without a hyphen,
        // so the recursion ends after one level: "Anna-Lena" becomes "Anna Lena", then "A. L." and
        // at last "A.-L.".
        QString pieces = part;
        pieces.replace(u'-', u' ');
        QString out = FormatNameWords(pieces);
        out.replace(u' ', u'-');
        return out;
    }
    return part.left(1) + u'.';
}

QString FormatNameWords(const QString& name)
{
    QStringList words = SplitAtWhite(name);
    for (QString& w : words)
        w = AbbreviateNamePart(w);
    return words.join(u' ');
}

QString GetWordSeparators(const QString& name)
{
    QString out;
    for (QChar c : name)
        if (c == u' ' || c == u'\t' || c == u'-')
            out += c;
    return out;
}

QString FormatNameByWordCount(const QString& givenNames, int& wordNumber, const QString& callName)
{
    if (wordNumber <= 0)
        return givenNames;
    const QString separators = GetWordSeparators(givenNames);
    QString spaced = givenNames;
    spaced.replace(u'\t', u' ');
    spaced.replace(u'-', u' ');
    QStringList words = SplitAtWhite(spaced);

    int n = wordNumber;
    int take = n;
    // With "Hans Peter Maria", number 3 and call name "Maria", n drops to 2, giving "Hans P.
    // Maria" and a new number of 1; the next call shortens "Hans".
    if (take >= 1 && take <= words.size() && words[take - 1] == callName) {
        --n;
        take = n;
    }
    // A number beyond the words takes none rather than reading past the end.
    if (take >= 1 && take <= words.size() && !words[take - 1].isEmpty())
        words[take - 1] = AbbreviateNamePart(words[take - 1]);
    wordNumber = n - 1;

    QString out;
    for (int i = 0; i < words.size(); ++i) {
        out += words[i];
        if (i + 1 < words.size())
            out += i < separators.size() ? separators[i] : QChar(u' ');
    }
    return out;
}

// ---- person list -----------------------------------------------------------------------

namespace {

struct NameKey {
    QString surname;
    QString given;
};

NameKey NameKeyOf(const TPerson* p)
{
    NameKey k;
    if (const TMyData* name = p->GetFact(u"NAME", 0)) {
        k.surname = name->GetValueByPath(u"SURN");
        k.given = name->GetValueByPath(u"GIVN");
    }
    // Without a surname the given names become the first key, so such a person sorts among the
    // surnames.
    if (k.surname.isEmpty())
        std::swap(k.surname, k.given);
    return k;
}

int DateNumberOf(const TPerson* p)
{
    QString date = p->GetBirthDate();
    if (date.isEmpty())
        date = p->GetChristeningDate();
    return date.isEmpty() ? 0 : DateSortNumber(date);
}

// Compares the moving person with others; its own date number is read once.
class Comparer {
public:
    explicit Comparer(const TPerson* person) : person_(person), key_(NameKeyOf(person)) {}

    // +1: the person belongs after the other; -1 before; 0 equal.
    int operator()(const TPerson* other)
    {
        const NameKey k = NameKeyOf(other);
        int c = CompareLocaleNoCase(key_.surname, k.surname);
        if (c == 0)
            c = CompareLocaleNoCase(key_.given, k.given);
        if (c != 0)
            return c > 0 ? 1 : -1;
        // Dates decide only between equal names, so the person's own is read on first need; -1
        // stands for not read yet, and an undated person gets 0.
        if (date_ < 0)
            date_ = DateNumberOf(person_);
        const int d = DateNumberOf(other);
        return d < date_ ? 1 : (d > date_ ? -1 : 0);
    }

private:
    const TPerson* person_ = nullptr;
    NameKey key_;
    int date_ = -1;
};

}  // namespace

void RepositionPersonInList(TPerson* person)
{
    if (!person)
        return;
    // In place between its neighbours: nothing moves.
    Comparer compare(person);
    TPerson* next = person->GetNext();
    TPerson* prev = person->GetPrev();
    // Equal counts as in place, so namesakes with the same date don't change places; a missing
    // neighbour at either end of the list is no obstacle.
    if ((!next || compare(next) <= 0) && (!prev || compare(prev) >= 0))
        return;
    // Out of the list and in again at its place, found by halving the list
    // index: a renamed person moves without a walk of the whole list.
    UnlinkFromPersonList(person);
    InsertPersonSorted(person);
}

}  // namespace wzk
