/*
 * Works out how long ago a person died and turns that, with the privacy options, into what an
 * output may show. Both the yes/no answer and the mask rest on YearsSinceDeath, and both ask first
 * whether the person is presumed living. A family's mask starts from one partner's and can only
 * become stricter.
 */
#include "core/Privacy.h"

#include "core/Ages.h"
#include "core/Family.h"
#include "dates/DateCompare.h"
#include "dates/LenientDates.h"
#include "core/Person.h"
#include "settings/Optionen.h"

#include <algorithm>

namespace wzk {
namespace {

// Full years from an exactly known year to today; false without one.
bool YearsSince(const QString& date, int& years)
{
    int day = 0, month = 0, year = 0;
    if (date.isEmpty())
        return false;
    ParseDate(date, day, month, year);
    if (year <= 0)
        return false;
    int tDay = 0, tMonth = 0, tYear = 0;
    GetTodayDMY(tDay, tMonth, tYear);
    years = tYear - year;
    // The last year counts only once its anniversary is reached: a death on 15 June 2000 seen on
    // 10 June 2020 gives 19. An unknown month or day takes nothing off.
    if (month > 0 && (tMonth < month || (tMonth == month && day > 0 && tDay < day)))
        --years;
    return true;
}

}  // namespace

int YearsSinceDeath(TPerson* person)
{
    int years = 0;
    if (YearsSince(person->GetDeathDate(), years) || YearsSince(person->GetBurialDate(), years))
        return years;
    // An estimated age of 130 with DSmaxAlter at 110 gives 20 years.
    return EstimateAgeOfPerson(person) - Options().DSmaxAlter;
}

bool IsDeadLongEnough(TPerson* person)
{
    if (!person || person->IsPresumedLiving())
        return false;
    return YearsSinceDeath(person) >= Options().DSVJahretot;
}

bool IsDeadLongEnoughPerson(TPerson* person) { return IsDeadLongEnough(person); }

int GetPrivacyMask(TPerson* person)
{
    if (!person)
        return 0;
    const TOptions& o = Options();
    // With DSVRB at 1 even the long dead fall through to the restricted mask.
    if (o.DSVRB != 1 && !person->IsPresumedLiving() && YearsSinceDeath(person) >= o.DSVJahretot)
        return kPrivacyShowAll;
    int mask = o.DSLRB;
    if (o.DSLebende) {
        if (o.DSLAnmerkungen != 0)
            mask += 4;
        if (o.DSLQuellen != 0)
            mask += 8;
        if (o.DSLBilder != 0)
            mask += 16;
    }
    return mask;
}

// For 31 and 6 the levels 3 and 2 give 2 and the shared kinds give 4, so the result is 6.
int StricterPrivacyMask(int a, int b) { return std::min(a & 3, b & 3) | (a & b & ~3); }

int FamilyPrivacyMask(const TMyData* family, const TPerson* person, int mask)
{
    if (!family)
        return mask;
    TPerson *husband = nullptr, *wife = nullptr;
    GetPartners(family, husband, wife);
    // The given person is skipped because mask already stands for them.
    for (TPerson* partner : {husband, wife})
        if (partner && partner != person)
            mask = StricterPrivacyMask(mask, GetPrivacyMask(partner));
    return mask;
}

}  // namespace wzk
