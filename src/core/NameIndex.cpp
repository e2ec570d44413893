/*
 * Builds the texts by which books list and sort persons by name. An index entry is put together
 * from the person's NAME line under the current options, and a person without a surname gets an
 * empty text instead. The sort surname takes a separate path through specially typed NAME lines,
 * then a value stored on the person, then the caller's default. The tree accessors at the end
 * answer null, zero or false for a person without data.
 */
#include "core/NameIndex.h"

#include "base/TextUtils.h"

#include "core/LifeDates.h"
#include "core/MyData.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

namespace wzk {

QString GetPersonIndexTextEx(TPerson* person, bool withLifeDates, int indexKind)
{
    if (!person || !person->Data)
        return QString();
    const TMyData* name = person->Data->FindChild(u"NAME");
    if (!name)
        return QString();
    const QString dates =
        withLifeDates && indexKind == 2 ? Parenthesize(GetLifeDatesTextChecked(person, true)) : QString();
    // a control code at either end is no part of the name (nor of its letter)
    const QString surname = TrimBlanksAndControls(
        Options().FamilyNameMode == 0
            ? JoinWithComma(TrimBlanksAndControls(name->GetValueByPath(u"SURN")), name->GetValueByPath(u"SPFX"))
            : person->GetDisplaySurname());
    if (surname.isEmpty())
        return QString();
    const QString given = TrimBlanksAndControls(JoinWithSpace(
        JoinWithComma(name->GetValueByPath(u"GIVN"), name->GetValueByPath(u"NPFX")), name->GetValueByPath(u"NSFX")));
    QString entry;
    if (indexKind == 1) {
        // Only a to z are raised by 32, so "berg" gives "B:berg" while a first letter such as "ä"
        // stays as it is. A character below "A", a digit for instance, puts the name under "?".
        QChar key = surname.at(0).unicode() >= 65 ? surname.at(0) : QChar(u'?');
        if (key >= u'a' && key <= u'z')
            key = QChar(key.unicode() - 32);
        entry = key + u':' + surname;
    } else if (indexKind == 2) {
        entry = surname + u':' + given;
    } else {
        return QString();
    }
    return JoinWithSpace(entry, dates);
}

QString GetPersonIndexText(TPerson* person, bool withLifeDates)
{
    return GetPersonIndexTextEx(person, withLifeDates, Options().BookNameIndex);
}

QString GetSortSurname(const TPerson* person, const QString& defaultText)
{
    if (!person || !person->Data)
        return defaultText;
    QString result;
    for (const auto& e : person->Data->Children()) {
        const TMyData* line = e.Node.get();
        // The first NAME line of either type ends the search, so the order of the lines decides
        // between them. With an empty SURN on that line no later one is tried and _OFB.SORT comes
        // next.
        if (line && line->GetTag() == u"NAME" &&
            (ContainsExactTagValue(line, QStringLiteral("TYPE"), QStringLiteral("unified")) ||
             ContainsExactTagValue(line, QStringLiteral("TYPE"), QStringLiteral("sort")))) {
            result = line->GetValueByPath(u"SURN");
            break;
        }
    }
    if (result.isEmpty())
        result = person->GetValueByPath(u"_OFB.SORT");
    return result.isEmpty() ? defaultText : result;
}

QString GetSortSurnameOrEmpty(const TPerson* person) { return GetSortSurname(person, QString()); }

TMyData* TPerson::GetTreeChild(int index) const { return Data ? Data->GetChild(index) : nullptr; }
int TPerson::TreeChildCount() const { return Data ? Data->ChildCount() : 0; }
bool TPerson::IsPrivate() const { return Data && wzk::IsPrivate(Data); }

}  // namespace wzk
