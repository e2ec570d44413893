#pragma once
// Bulk data correction: chosen corrections over the whole open data in one
// run (trimmed values, dates in the stored form, commas out of names, HTML
// out of texts, birth names in capitals or mixed case), each change written
// to the protocol under a heading for the person or record that changed.

#include <QStringList>

namespace wzk {

struct TDataCorrectionChoices {
    bool TrimFields = true;
    bool RepairDateFields = false;
    bool RemoveNameCommas = false;
    bool RemoveHtmlTags = false;
    // 1 leaves birth names alone, 2 mixed case, 3 capitals (0: none chosen).
    int BirthNames = 1;
};

// The run; the protocol is emptied first.  Returns the number of persons
// changed by the person steps (trimming and the records do not count).
int RunDataCorrection(const TDataCorrectionChoices& choices, QStringList& protocol);

}  // namespace wzk
