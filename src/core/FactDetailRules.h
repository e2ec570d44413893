#pragma once
// Small rules of the person editor's fact tabs that do not need widgets:
// the "more"/"less" buttons of the name and citation tabs, the preferred
// name and the preferred occupation, and the other person of a life-course
// entry with its texts.

#include <QString>

namespace wzk {

class TMyData;
class TPerson;

// ---- "more" and "less"
// The detail tabs count as opened up ("less" offered) once they stand this
// many pixels (at 96 dpi) above their minimum height.
constexpr int MoreLessThreshold96 = 48;
// Which of a tab's three buttons shows: "less" while the tabs are opened up;
// otherwise "more", or its twin "more+" when the boxes shown only when opened
// up hold text.
struct TMoreLessButtons {
    bool more = false, morePlus = false, less = false;
};
TMoreLessButtons MoreLessButtons(bool openedUp, bool hiddenBoxesHoldText);

// ---- preferred name and occupation
// The person's first NAME line is its preferred name: the line takes the
// first line's place and the first line its own.  False (nothing changed)
// when the line is the first NAME already or no NAME of the person.
bool MakePreferredName(TPerson* person, TMyData* name);
// The occupation is marked preferred ("_PRIM" "Y", or an old "_PRI" line).
bool IsPreferredOccupation(const TMyData* occupation);
// Every OCCU of the person loses its marks and this one gets "_PRIM" "Y";
// each change marks the person modified.  True when anything changed.
bool MakePreferredOccupation(TPerson* person, TMyData* occupation);

// ---- the header while a name is typed
// The parts of a name as typed in the name tab.
struct TTypedName {
    QString prefix, givenNames, nickname, surnamePrefix, surname, suffix, marriedName;
};
// The person's name as the header shows it while the preferred name is
// typed: the family-name mode, upper-case surnames and the record mark
// after the name follow the options.
QString TypedNameHeader(const TPerson* person, const TTypedName& name);

// ---- the life course
// The person a life-course event belongs to besides the current person: the
// owner of another person's event; in a partnership the partner when the
// current person is husband or wife, else a husband or wife who is the
// current person's child.  Null for none.
TPerson* LifeCourseOtherPerson(TPerson* current, const TMyData* event);
// Its name in the navigator's form; "..." for a person record that names no
// person or a partnership with no such partner or child; empty for the
// current person's own events, other records and no event.
QString LifeCourseOtherPersonText(TPerson* current, const TMyData* event);
// The person column of a row: a witness row (kind 1 of a partnership) names
// the husband, else the wife; every other row the other person's text.
QString LifeCoursePersonColumn(TPerson* current, const TMyData* event, int kind);
// The event column: the label of an own event; "- " and the role for a
// godparent or witness row (kind 1); "> " relation " (" label ")" for a
// relative's event.
QString LifeCourseEventText(TPerson* current, const TMyData* event, int kind);
// The order of two life-course rows by a column (0 event, 1 date, 2 place
// or description, 3 age, 4 other person): negative when a comes first.
// Dates and ages as the fact list orders them; texts ignoring letter case.
int CompareLifeCourseRows(TPerson* current, const TMyData* a, const TMyData* b, int column);
// The person's name in the form of the navigator (given names first or the
// call name only, as the options say).
QString NavigatorNameText(const TPerson* person);

}  // namespace wzk
