/*
 * Builds the short life-dates text of a person, such as "1850 - (1912)". The exported functions
 * differ only in the form they hand to LifeDates: it has DatesOf collect four event dates, lets
 * Part choose between each main date and its substitute, and then decides where dots stand for a
 * gap. The checked form reads the event lines itself, while the other forms use the person's own
 * getters.
 */
#include "core/LifeDates.h"

#include "core/MyData.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "dates/LenientDates.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

namespace wzk {

namespace {

enum class Form { Chart, List, Checked };

struct EventDates {
    QString birth, christening, death, burial;
};

// The date of the first line with one of the tags, when it exists and (with
// NoPrintPrivacy) is not private.
QString CheckedDate(const TPerson* person, std::initializer_list<QStringView> tags)
{
    for (QStringView tag : tags) {
        const TMyData* line = person->Data->FindChild(tag);
        if (!line)
            continue;
        // A private line ends the search instead of passing it on: with a private CHR and an open
        // BAPM the result is empty.
        if (Options().NoPrintPrivacy && IsPrivate(line))
            return QString();
        return line->GetValueByPath(u"DATE");
    }
    return QString();
}

EventDates DatesOf(const TPerson* person, Form form)
{
    EventDates d;
    if (form == Form::Checked) {
        d.birth = CheckedDate(person, {u"BIRT"});
        d.christening = CheckedDate(person, {u"CHR", u"BAPM", u"CHRA"});
        d.death = CheckedDate(person, {u"DEAT"});
        d.burial = CheckedDate(person, {u"BURI"});
    } else {
        d.birth = person->GetBirthDate();
        d.christening = person->GetChristeningDate();
        d.death = person->GetDeathDate();
        d.burial = person->GetBurialDate();
    }
    return d;
}

// The date, or the substitute in brackets.
QString Part(const QString& date, const QString& substitute, bool yearsOnly)
{
    // With yearsOnly a date counts as missing when YearOfDateText returns nothing for it, so the
    // substitute can step in even though some date text exists.
    const QString main = yearsOnly ? YearOfDateText(date) : date;
    if (!main.isEmpty())
        return main;
    const QString other = yearsOnly ? YearOfDateText(substitute) : substitute;
    return other.isEmpty() ? other : u'(' + other + u')';
}

QString LifeDates(TPerson* person, bool yearsOnly, Form form)
{
    if (!person || !person->Data)
        return QString();
    const EventDates d = DatesOf(person, form);
    QString start = Part(d.birth, d.christening, yearsOnly);
    QString end = Part(d.death, d.burial, yearsOnly);
    const QString dots = QStringLiteral("...");
    // With no date known, a person not presumed living gets dots on both sides here, while the
    // other two forms leave both parts empty.
    if (form == Form::Chart) {
        if (start.isEmpty())
            start = dots;
        if (end.isEmpty() && !person->IsPresumedLiving())
            end = dots;
    } else if (start.isEmpty() && !end.isEmpty()) {
        start = dots;
    }
    return JoinNonEmpty(start, end, QStringLiteral(" - "));
}

}  // namespace

QString GetChartFrameText(TPerson* person, bool yearsOnly) { return LifeDates(person, yearsOnly, Form::Chart); }
QString GetLifeDatesTextForNavigator(TPerson* person, bool yearsOnly)
{
    return LifeDates(person, yearsOnly, Form::Chart);
}
QString GetLifeDatesText(TPerson* person, bool yearsOnly) { return LifeDates(person, yearsOnly, Form::List); }
QString GetLifeDatesTextChecked(TPerson* person, bool yearsOnly) { return LifeDates(person, yearsOnly, Form::Checked); }

}  // namespace wzk
