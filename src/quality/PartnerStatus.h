#pragma once
// The partner status: couples whose marriage line carries no details are
// settled as married ("MARR Y") or not married ("_STAT NOT MARRIED",
// "_MARR N", an empty MARR line).  The window is ui/quality/PartnerstatusForm.

#include <QList>

namespace wzk {

class TMyData;

enum class TPartnerStatus {
    Other,                 // in neither list (a marriage with details, or no partner line)
    MarriedWithoutData,    // counts as married, its first MARR line holds nothing
    Unmarried,             // counts as not married
};

TPartnerStatus GetPartnerStatus(const TMyData* family);

// The families of the two lists, walked from the last family record to the first.
void CollectPartnerStatusFamilies(QList<TMyData*>& married, QList<TMyData*>& unmarried);

// Settle a family: the lines are rewritten at once, the partners' change
// dates touched and the data marked modified.
void MarkFamilyMarried(TMyData* family);
void MarkFamilyUnmarried(TMyData* family);

}  // namespace wzk
