#pragma once
// A person's life dates: birth, " - ", death, with substitutes for missing
// dates (the christening in brackets for the birth, the burial in brackets
// for the death, "..." for a missing end), optionally years only.
//
// Chart frames and the navigator show "..." for an unknown start, and for an
// unknown end unless the person is presumed living; the list form shows
// "..." only before a known end; the checked form (books, index entries,
// record trees) uses only existing events that are not private while
// NoPrintPrivacy is on.

#include <QString>

// LifeDates.h (chart/navigator, list and checked forms), NameIndex.h (book
// index entries, sort surnames, TPerson::GetTreeChild), PlaceTexts.h
// (GetPlaceRecordText), PersonSummary.h (GetPersonSummary(Ex|List),
// BuildPersonSummary, GetNamesText(Ex), JoinSubRecordTexts(Ex),
// BuildPersonShortText, the TPerson summary, surname, call-name and online-
// match members). The summary leaves sort names out; the short text puts the
// marriage sign back after its lines.

namespace wzk {

class TPerson;

QString GetChartFrameText(TPerson* person, bool yearsOnly);
QString GetLifeDatesTextForNavigator(TPerson* person, bool yearsOnly);
QString GetLifeDatesText(TPerson* person, bool yearsOnly);
QString GetLifeDatesTextChecked(TPerson* person, bool yearsOnly);

}  // namespace wzk
