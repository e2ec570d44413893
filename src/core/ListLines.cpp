/*
 * Follows surname lines through the parents and composes the text of a person with siblings.
 * GetSiblingsText and LastMatchingSibling share ShowsSiblings and CountsAsSibling, so a change to
 * either test affects both the names written and the child at which the group is printed. Two
 * results are global: SiblingTextCount, valid until the next GetSiblingsText, and the person
 * selection, which gains each person written.
 */
#include "core/ListLines.h"

#include "base/Encoding.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <QList>

namespace wzk {

int SiblingTextCount = 0;

namespace {

bool SameSurname(const TPerson* a, const TPerson* b)
{
    const QString sa = a->GetSurname();
    const QString sb = b->GetSurname();
    return (sa.isEmpty() && sb.isEmpty()) || coretext::SameTextLocale(sa, sb);
}

bool ShowsSiblings()
{
    const TOptions& o = Options();
    return o.Geschwister != 0 && o.Liste == 0;
}

// The sibling counts for the person's line under the option Linie.
bool CountsAsSibling(TPerson* sibling, TPerson* father, TPerson* mother)
{
    // Parents are compared as pointers, so two missing mothers count as the same. A half-sister by
    // the father counts under Linie 1, not under 0 or 2.
    const int linie = Options().Linie;
    return (sibling->GetFather() == father || linie == 2) && (sibling->GetMother() == mother || linie == 1);
}

void Select(TPerson* person)
{
    TSelectionNode* node = AddToPersonSelection(PersonSelection, person, false);
    // The first node added to an empty selection becomes its head.
    if (!PersonSelection)
        PersonSelection = node;
    person->WorkNumber = 1;
}

}  // namespace

bool SurnameLineEndsWithin(TPerson* person, int n)
{
    // Walked as a loop: n may be large and the line long.
    for (; person; --n) {
        TPerson* father = person->GetFather();
        TPerson* mother = person->GetMother();
        TPerson* next = father;
        // The father is tested last so that he wins when both parents share the surname. A mother
        // with another surname is never followed, even when no father is known.
        if (mother && SameSurname(person, mother))
            next = mother;
        if (father && SameSurname(person, father))
            next = father;
        // With n = 2, a person whose father has no parents gives true; if that father has a father
        // too, the count reaches 1 with someone still to follow and the result is false.
        if (n == 1 || !next)
            return next == nullptr;
        person = next;
    }
    return true;
}

QString GetSiblingsText(const QString& text, TPerson* person)
{
    // Reset before the null test, so the count is 0 for a missing person too.
    SiblingTextCount = 0;
    QString t = text;
    if (!person)
        return t;
    TPerson* father = person->GetFather();
    TPerson* mother = person->GetMother();
    if (ShowsSiblings()) {
        QList<TPerson*> siblings;
        person->CollectSiblings(siblings);
        for (TPerson* s : std::as_const(siblings)) {
            // A sibling without a given name is neither written, selected nor counted, whereas the
            // person's own missing names become "...".
            if (!s || !CountsAsSibling(s, father, mother) || s->GetValueByPath(u"NAME.GIVN").isEmpty())
                continue;
            if (SiblingTextCount > 0)
                t += u',';
            t += u' ' + GetCallNameOrFirstGiven(s);
            Select(s);
            ++SiblingTextCount;
        }
        if (SiblingTextCount > 0)
            t += u' ' + TranslateKey(QStringLiteral("And"));
    }
    const QString given = person->GetValueByPath(u"NAME.GIVN").isEmpty() ? QStringLiteral("...")
                                                                          : GetCallNameOrFirstGiven(person);
    const QString surname = person->GetSurname();
    t += u' ' + given + u' ' + (surname.isEmpty() ? QStringLiteral("...") : surname);
    Select(person);
    return t;
}

TPerson* LastMatchingSibling(TPerson* person)
{
    if (!person || !ShowsSiblings())
        return person;
    TPerson* father = person->GetFather();
    TPerson* mother = person->GetMother();
    TPerson* parent = father ? father : mother;
    if (!parent)
        return person;
    // Later matches overwrite earlier ones, so the order of CollectChildren decides the result.
    TPerson* last = person;
    QList<TPerson*> children;
    parent->CollectChildren(children);
    for (TPerson* c : std::as_const(children))
        if (c && CountsAsSibling(c, father, mother))
            last = c;
    return last;
}

TPerson* PersonFromNameText(const QString& name)
{
    QString n = name;
    if (n.size() >= 2 && n.startsWith(u'(') && n.endsWith(u')'))
        n = n.mid(1, n.size() - 2);
    QString given;
    QString surname;
    SplitFullName(n, given, surname);
    auto* person = new TPerson();
    person->SetSurname(surname);
    person->SetGivenNames(given);
    return person;
}

TPerson* PersonFromNameBytes(const char* name) { return PersonFromNameText(DecodeAnsiOrUtf8CStr(name)); }

}  // namespace wzk
