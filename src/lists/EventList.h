#pragma once
// The event list: every dated fact of all persons and partnerships by year,
// or the calendar of birthdays, wedding days and days of death by month and
// day.  The facts are collected first and sorted once.  The mode, grouping,
// person group and place choices come from ListRunChoices(); the kinds of
// anniversaries and the call-name choice from the options (Druck).

namespace wzk {

// True when the list was made.
bool WriteEventList(int target);

}  // namespace wzk
