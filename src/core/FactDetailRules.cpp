/*
 * Works out what the fact tabs show, and changes which name or occupation of a person is the
 * preferred one. The two Make functions write to the record and mark the person modified; the
 * others only build answers and texts, reading the options afresh where they need them. In the
 * life-course part OtherPerson returns a person together with a kind, and the person texts and
 * their sorting build on that pair, while LifeCourseEventText finds the relative by its own rule.
 * The row kind comes from the caller and is not checked against the data.
 */
#include "core/FactDetailRules.h"

#include "core/AllData.h"
#include "core/CallNames.h"
#include "core/CoreGlobals.h"
#include "core/FactLabels.h"
#include "core/Family.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonFactModel.h"
#include "core/PersonQueries.h"
#include "core/ValueTexts.h"
#include "services/Language.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

namespace wzk {

TMoreLessButtons MoreLessButtons(bool openedUp, bool hiddenBoxesHoldText)
{
    // Exactly one of the three flags ends up true. Opened-up tabs give "less" whatever the boxes
    // hold, so the text matters only while they are closed.
    TMoreLessButtons b;
    b.less = openedUp;
    b.more = !openedUp && !hiddenBoxesHoldText;
    b.morePlus = !openedUp && hiddenBoxesHoldText;
    return b;
}

// ---- preferred name and occupation -------------------------------------------------------

bool MakePreferredName(TPerson* person, TMyData* name)
{
    if (!person || !name || name->GetParent() != person->Data)
        return false;
    TMyData* first = FindFact(person, u"NAME", 0);
    // A name that is first already returns before SetModified, so choosing it again does not mark
    // the person. This is a swap, not a move to the front: from names A, B, C, choosing C gives C,
    // B, A.
    if (!first || first == name || !name->SwapPositionWith(first))
        return false;
    person->SetModified(true);
    return true;
}

bool IsPreferredOccupation(const TMyData* occupation)
{
    if (!occupation)
        return false;
    const TMyData* prim = occupation->FindChild(u"_PRIM");
    // "_PRIM" counts only with the exact value "Y", while a "_PRI" line counts by being there,
    // whatever its value.
    return (prim && prim->GetValue() == u"Y") || occupation->FindChild(u"_PRI");
}

bool MakePreferredOccupation(TPerson* person, TMyData* occupation)
{
    // Tested before the pass below, so an occupation from another record cannot cost this person's
    // occupations their marks.
    if (!person || !occupation || occupation->GetParent() != person->Data)
        return false;
    bool changed = false;
    // One pass over the lines, and over the children of each OCCU.
    TMyData* root = person->Data;
    for (int i = 0; i < root->ChildCount(); ++i) {
        TMyData* occu = root->GetChild(i);
        if (!occu || occu->GetTag() != u"OCCU")
            continue;
        // Runs backwards because deleting a child shifts those behind it; the ones still to be
        // visited keep their index.
        for (int k = occu->ChildCount() - 1; k >= 0; --k) {
            const TMyData* c = occu->GetChild(k);
            if (!c || (c->GetTag() != u"_PRIM" && c->GetTag() != u"_PRI"))
                continue;
            // Only the first "_PRIM" "Y" of the chosen occupation is spared, and only when no
            // "_PRI" stands beside it. With two "_PRIM" "Y" lines the second is deleted and the
            // first stays; with a "_PRI" still present the mark goes too and is written anew after
            // the pass.
            if (occu == occupation && c->GetTag() == u"_PRIM" && c->GetValue() == u"Y" &&
                occu->FindChildN(u"_PRIM", 0) == c && !occu->FindChild(u"_PRI"))
                continue;  // the mark it is to get; keeping it changes nothing
            occu->DeleteChildAt(k);
            person->SetModified(true);
            changed = true;
        }
    }
    // Writes the mark when the occupation had none or the pass has just removed it.
    if (occupation->SetValueByPath(u"_PRIM", QStringLiteral("Y"))) {
        person->SetModified(true);
        changed = true;
    }
    return changed;
}

// ---- the header while a name is typed --------------------------------------------------

QString TypedNameHeader(const TPerson* person, const TTypedName& name)
{
    const TOptions& o = Options();
    // Trims both parts, so blanks left over from typing do not reach the header.
    auto join = [](const QString& a, const QString& b) { return JoinNonEmpty(a.trimmed(), b.trimmed(), QStringLiteral(" ")); };
    auto upper = [&o](const QString& s) { return o.FNUppercase ? s.toUpper() : s; };
    QString t = join(name.prefix, name.givenNames);
    // Tested after trimming, or a field holding only blanks would put two empty quotes into the
    // name.
    if (!name.nickname.trimmed().isEmpty())
        t = join(t, u'\'' + name.nickname.trimmed() + u'\'');
    bool marriedUsed = false;
    // Mode 0 shows the surname as typed, with its prefix and without the upper-case option. In the
    // other modes a married name takes the surname's place when one is typed.
    if (o.FamilyNameMode == 0) {
        t = join(t, name.surnamePrefix);
        t = join(t, name.surname);
    } else {
        QString surname = upper(name.marriedName.trimmed());
        marriedUsed = !surname.isEmpty();
        if (!marriedUsed)
            surname = upper(name.surname.trimmed());
        t = join(t, surname);
    }
    t = join(t, name.suffix);
    // Mode 2 adds the birth name behind the suffix, but only when a married name was shown. With
    // prefix "von", surname "Berg", married name "Holm" and upper case on, the text has "HOLM",
    // then the label and "von BERG".
    if (o.FamilyNameMode == 2 && marriedUsed) {
        const QString birth = join(name.surnamePrefix, upper(name.surname));
        // Letter case is ignored because the birth name may be in upper case by now while the
        // married name is compared as typed. Equal names are not shown twice.
        if (!birth.isEmpty() && birth.compare(name.marriedName.trimmed(), Qt::CaseInsensitive) != 0) {
            const QString label =
                o.Geburtsname.isEmpty() ? TranslateKey(QStringLiteral("BirthNameTag")) : o.Geburtsname;
            t = join(t, join(label, birth));
        }
    }
    QString mark;
    if (person && o.NoAfterName2 == 1) {
        mark = person->Data->GetValueByPath(u"RIN");
        if (o.ShortenRINs && mark.contains(u':'))
            mark = mark.section(u':', 1);
    } else if (person && o.NoAfterName2 == 2) {
        mark = person->Data->GetValueByPath(u"REFN");
    }
    if (!mark.isEmpty())
        t += QStringLiteral(" [") + mark + u']';
    return t;
}

// ---- the life course ---------------------------------------------------------------------

QString NavigatorNameText(const TPerson* person)
{
    return GetPersonNameText(person, Options().VornamenZuerstImNavigator, false);
}

namespace {

// Separates an event that asks for nobody from one whose person cannot be found; a null pointer
// alone could not tell them apart, and the texts differ.
enum class TOther { None, Person, Unknown };

// The other person of an event and whether the record asks for one at all.
TPerson* OtherPerson(TPerson* current, const TMyData* event, TOther& kind)
{
    kind = TOther::None;
    const TMyData* record = event ? event->GetParent() : nullptr;
    // Only a direct line of a top-level record is considered. A line deeper down leaves the kind
    // at None, as does a missing AllData.
    if (!record || record->GetParent() || !AllData)
        return nullptr;
    if (record->GetTag() == u"INDI") {
        TPerson* owner = AllData->GetPerson(record->GetXrefId());
        // The test for a non-null owner matters when current is null as well: an id without a
        // person then gives Unknown, not None.
        if (owner == current && owner)
            return nullptr;
        kind = owner ? TOther::Person : TOther::Unknown;
        return owner;
    }
    if (record->GetTag() != u"FAM")
        return nullptr;
    TPerson* husband = GetHusband(record);
    TPerson* wife = GetWife(record);
    TPerson* other = nullptr;
    // The order settles double matches. Being the husband comes before being a parent, and the
    // husband is tried before the wife, so when both partners are children of the current person
    // the husband is returned.
    if (husband && husband == current)
        other = GetOtherPartner(record, current);
    else if (husband && current && current->IsParentOf(husband))
        other = husband;
    else if (wife && wife == current)
        other = GetOtherPartner(record, current);
    else if (wife && current && current->IsParentOf(wife))
        other = wife;
    // A partnership always asks for someone, so a husband without a wife on record gets "..." and
    // not an empty text.
    kind = other ? TOther::Person : TOther::Unknown;
    return other;
}

}  // namespace

TPerson* LifeCourseOtherPerson(TPerson* current, const TMyData* event)
{
    TOther kind;
    return OtherPerson(current, event, kind);
}

QString LifeCourseOtherPersonText(TPerson* current, const TMyData* event)
{
    TOther kind;
    TPerson* other = OtherPerson(current, event, kind);
    switch (kind) {
    case TOther::Person:
        return NavigatorNameText(other);
    case TOther::Unknown:
        return QStringLiteral("...");
    default:
        return QString();
    }
}

QString LifeCoursePersonColumn(TPerson* current, const TMyData* event, int kind)
{
    const TMyData* record = event ? event->GetParent() : nullptr;
    // A witness is as a rule neither partner nor parent of one, and OtherPerson would then yield
    // only "...".
    if (kind == 1 && record && record->GetTag() == u"FAM") {
        TPerson* husband = GetHusband(record);
        return NavigatorNameText(husband ? husband : GetWife(record));
    }
    return LifeCourseOtherPersonText(current, event);
}

QString LifeCourseEventText(TPerson* current, const TMyData* event, int kind)
{
    const TMyData* record = event ? event->GetParent() : nullptr;
    if (!record)
        return QString();
    const QString label = GetFactLabel(event, false);
    if (kind == 1 && record->GetTag() == u"FAM") {
        QString text = QStringLiteral("- ") + TranslateKey(QStringLiteral("_WTN.TYPE.WITNESS_OF_MARRIAGE"));
        const QString type = GetTypeDisplayText(event);
        // A type text that merely repeats the tag, in whatever letter case, is not added in
        // brackets.
        if (!type.isEmpty() && type.compare(event->GetTag(), Qt::CaseInsensitive) != 0)
            text += QStringLiteral(" (") + type + u')';
        return text;
    }
    // The life course's own rule for the person a relative's event names:
    // a partnership of the current person names nobody here.
    TPerson* other = nullptr;
    if (record->GetTag() == u"INDI") {
        // An owner that cannot be found leaves other null, and the row then shows the plain label.
        if (!OwnsNode(current, event) && AllData)
            other = AllData->GetPerson(record->GetXrefId());
    } else if (record->GetTag() == u"FAM" && GetHusband(record) != current) {
        for (TPerson* partner : {GetHusband(record), GetWife(record)})
            if (partner && partner != current && current && current->IsParentOf(partner)) {
                other = partner;
                break;
            }
    }
    if (!other)
        return label;
    // Witness rows of a partnership have returned above, so kind 1 here means the event of another
    // person's own record.
    if (kind == 1)
        return QStringLiteral("- ") + TranslateKey(QStringLiteral("_WTN.TYPE.GODPARENT"));
    QString relation;
    // The first relation that fits wins, child before partner before parents. A daughter's event
    // labelled "Birth" reads "> Daughter (Birth)", in the current language; a relative outside
    // these groups, such as a sister, gets "...".
    if (current && current->IsParentOf(other))
        relation = TranslateKey(other->GetSex() == 1   ? QStringLiteral("Son")
                                : other->GetSex() == 2 ? QStringLiteral("Daughter")
                                                       : QStringLiteral("Child"));
    else if (current && current->IsPartnerOf(other))
        relation = TranslateKey(QStringLiteral("Partner"));
    else if (current && current->GetFather() == other)
        relation = TranslateKey(QStringLiteral("Father"));
    else if (current && current->GetMother() == other)
        relation = TranslateKey(QStringLiteral("Mother"));
    else
        relation = QStringLiteral("...");
    return QStringLiteral("> ") + relation + QStringLiteral(" (") + label + u')';
}

int CompareLifeCourseRows(TPerson* current, const TMyData* a, const TMyData* b, int column)
{
    if (!a || !b)
        return 0;
    auto texts = [](const QString& x, const QString& y) {
        // The comparison promises only a sign, so its result is reduced to -1, 0 or 1.
        const int r = QString::localeAwareCompare(x.toLower(), y.toLower());
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    };
    switch (column) {
    case 0:
        return texts(GetFactLabel(a, false), GetFactLabel(b, false));
    case 1:
        return CompareFactRows(current, a, b, fcDate);
    case 2:
        return CompareFactRows(current, a, b, fcDescription);
    case 3:
        return CompareFactRows(current, a, b, fcAge);
    case 4:
        // Sorts by the text and not by the person, so own events, whose text is empty, stay
        // together, and so do the rows with "...".
        return texts(LifeCourseOtherPersonText(current, a), LifeCourseOtherPersonText(current, b));
    default:
        return 0;
    }
}

}  // namespace wzk
