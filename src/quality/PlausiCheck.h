#pragma once
// The plausibility check: every rule is a row of one table (PlausiRules()),
// run on one person in table order by CheckPerson, or on every person by
// CheckAllPersons.  The check only reads: families are looked up without
// making missing records, so a clean file stays as it was.
//
// Rows whose loop runs over the same relatives run element by element
// together (the partner loop, the date lines, the children, the families
// and their lines), so the findings come in the order the user expects: all
// findings of one partner, then those of the next.

#include "quality/PlausiFindings.h"

#include <QSet>
#include <QString>

namespace wzk {

class TMyData;
class TPerson;
struct TOptions;
struct TPlausiCheck;
struct TPlausiNameRuns;
struct TPlausiPersonFacts;

// What a row runs over: once per person, or once per element of a loop.
enum class TPlausiScope {
    Person,      // once
    Partner,     // every non-null entry of the partner list
    PersonLine,  // every top-level line of the person with a DATE
    Child,       // every child
    Family,      // every family of the person's FAMS lines that exists
    FamilyLine,  // within Family: every top-level line of the family with a DATE
};

enum TPlausiRuleFlags : int {
    prfNone = 0,
    // Evaluated but not recorded in collect mode when the editor checks.
    prfSilentFromEditor = 1,
    // Not run at all when the editor checks.
    prfSkipFromEditor = 2,
};

struct TPlausiRule {
    const char* Id = nullptr;          // stable name of the rule (tests, switching)
    const char16_t* Key = nullptr;     // its message key (a rule may use a second one)
    TPlausiScope Scope;
    void (*Check)(TPlausiCheck& c);
    bool TOptions::*Switch = nullptr;  // the option that turns it on; null: always on
    int Flags;
};

// Every rule in the order the check runs them.
const QList<TPlausiRule>& PlausiRules();
const TPlausiRule* FindPlausiRule(QStringView id);

struct TPlausiRun {
    bool Collect = true;       // false: stop at the first finding (result -1)
    bool FromEditor = false;   // the live check of the person editor
    bool ShiftHeld = false;    // enables WrongLinkToPartner
    QSet<QString> OnlyRules;   // empty: every rule; else the rules named
    int TodayD = 0, TodayM = 0, TodayY = 0;  // today; 0: asked per person
    // The runs of equal names of the sorted person list (made by
    // CheckAllPersons); null: the duplicate rule walks the list itself.
    const TPlausiNameRuns* NameRuns = nullptr;
    // Every listed person's own dates and families read once (made by
    // CheckAllPersons): a person's birth is compared from its parents,
    // partners, siblings and children; null: read where needed.
    const TPlausiPersonFacts* PersonFacts = nullptr;
};

// Checks one person.  Collect mode: every finding is appended, the result is
// the number appended.  Otherwise the first finding is appended and the
// result is -1; 0 when there was none.
int CheckPerson(TPerson* person, TPlausiFindings& findings, const TPlausiRun& run);

// The run over all persons: sorts the person list by name, numbers the
// persons, clears the findings (collect mode) and checks each person in
// order, with progress ("ExamineData") and cancel; namesakes are graded
// only where sex and year of birth leave the pair possible; with the option
// PlausiSuchtBilder also the media of place and source records.  Returns
// the findings' count, -1 when the interactive run stopped at a finding,
// -2 when cancelled.
int CheckAllPersons(TPlausiFindings& findings, const TPlausiRun& run);

// The live check of the person editor: the person's findings, collected.
int CheckPersonFromEditor(TPerson* person, TPlausiFindings& findings);

}  // namespace wzk
