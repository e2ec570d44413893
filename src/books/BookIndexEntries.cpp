/*
 * Files persons and places in the book's indexes and turns a person's family links into
 * cross-reference texts. BuildEntryRefText does the work for the bracketed forms: it starts with
 * the parents' entry from ParentEntryNumberText and adds the person's own entries, and Enclosed
 * brackets whatever is not empty. The numbers come from BookEntryNumber, and one that is not above
 * 0 counts as no entry, so such a person yields no reference.
 */
#include "books/BookIndexEntries.h"

#include "base/FileNames.h"
#include "books/BookBlocks.h"
#include "core/Family.h"
#include "core/NameIndex.h"
#include "core/Person.h"
#include "settings/FilterTexts.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <algorithm>
#include <vector>

namespace wzk {

TBookIndexList* BookNameIndexList = nullptr;

QStringList PersonNameIndexTexts(TPerson* person)
{
    if (!person)
        return {};
    QStringList texts{GetPersonIndexText(person, true)};
    TOptions& o = Options();
    // The name form is switched through the shared options, so mode 2 must be back before
    // returning, or later names would come out in the birth name form too.
    if (o.FamilyNameMode == 2 && !person->GetMarriedName().isEmpty()) {
        o.FamilyNameMode = 0;
        texts.append(GetPersonIndexText(person, true));
        o.FamilyNameMode = 2;
    }
    return texts;
}

void AddPersonNameIndexEntries(TParaIndexReferences* paragraph, TPerson* person)
{
    if (!paragraph)
        return;
    for (const QString& text : PersonNameIndexTexts(person))
        paragraph->AddINDEXReference(QStringLiteral("names"), text);
}

void AddFamilyBookIndexEntry(TBookIndexList* list, const QString& key, const TFamId& reference)
{
    if (list)
        list->Add(key, reference);
}

QString AddFamilyBookPlaceIndexText(TBookIndexList* list, const QString& text, int form, TPerson* person,
                                    const QString& lifeDates, const TFamId& reference)
{
    // The caller still gets its text back; only the index entry is left out.
    if (MatchesFilterText(text))
        return text;
    return AddIndexListEntry(list, text, form, person, lifeDates, reference);
}

namespace {

// The parent's entry number, with the child's place when asked for.
QString ParentEntryNumberText(TPerson* person)
{
    TMyData* family = person->GetParentFamily();
    if (!family)
        return QString();
    // The wife stands in only when the family has no husband. A husband without an entry number
    // gives an empty text.
    TPerson* parent = GetHusband(family);
    if (!parent)
        parent = GetWife(family);
    const qint32 n = BookEntryNumber(parent);
    if (n <= 0)
        return QString();
    QString text = QString::number(n);
    if (!Options().FBFullChildID)
        return text;
    // The Roman part tells apart the families of a parent who has several: the third child of the
    // second family under entry 12 gives "12.II.3", with a single family "12.3".
    const int k = parent->FamilyCount() > 1 ? parent->IndexOfChildFamily(person) + 1 : 0;
    int c = 0;
    for (const int count = FamilyChildCount(family); c < count; ++c)
        if (GetFamilyChild(family, c) == person)
            break;
    if (k > 0)
        text += u'.' + IntToRoman(k);
    return text + u'.' + QString::number(c + 1);
}

QString Enclosed(const QString& text, QChar open, QChar close)
{
    return text.isEmpty() ? text : open + text + close;
}

}  // namespace

// The value of excluded also steers the result: -2 stops after the parents' entry, -1 leaves out
// nothing because entry numbers are above 0, and a positive value drops that entry.
QString BuildEntryRefText(TPerson* person, bool skipParents, int excluded)
{
    if (!person)
        return QString();
    QString text = skipParents ? QString() : ParentEntryNumberText(person);
    if (excluded < -1)
        return text;
    std::vector<qint32> numbers;
    const qint32 own = BookEntryNumber(person);
    if (own > 0 && own != excluded)
        numbers.push_back(own);
    // A wife's families are found under the husband's number. A man meets himself here and is
    // skipped, as his own number is handled above; a husband met in two families is listed once.
    for (int i = 0, n = person->FamilyCount(); i < n; ++i) {
        TPerson* husband = GetHusband(person->FindFamily(i));
        const qint32 h = BookEntryNumber(husband);
        if (husband && husband != person && h > 0 && h != excluded
            && std::find(numbers.begin(), numbers.end(), h) == numbers.end())
            numbers.push_back(h);
    }
    // Only the own entries are sorted; the parents' entry stays in front, so 40 and 7 after "12.3"
    // follow as 7, then 40.
    std::sort(numbers.begin(), numbers.end());
    for (const qint32 n : numbers)
        text = JoinWithComma(text, QString::number(n));
    return text;
}

QString GetEntryRefText(TPerson* person, bool skipParents, int excluded)
{
    return Enclosed(BuildEntryRefText(person, skipParents, excluded), u'<', u'>');
}

QString GetOwnEntriesRefText(TPerson* person, int excluded)
{
    return Enclosed(BuildEntryRefText(person, true, excluded), u'[', u']');
}

QString GetParentEntryRef(TPerson* person) { return GetEntryRefText(person, false, -2); }

QString GetPersonEntryRefText(TPerson* person)
{
    const QString parents = GetEntryRefText(person, false, -2);
    return parents.isEmpty() ? GetOwnEntriesRefText(person, -1) : parents;
}

}  // namespace wzk
