#pragma once
// Version texts compared as decimal numbers, never part by part: "4.4" is
// newer than "4.34", "4.100" (4.1) is older, "4.3.2" reads as 4.3.  Only
// the leading digits and dots count; a text that starts with anything else
// (a blank too) cannot be read.  The same in every locale.
//
// In a namespace of their own: the GEDCOM header keeps its own
// IsVersionAtLeast for GEDCOM version values (fileio/GedcomHeader.h).

#include <QString>

namespace wzk::Version {

// The leading run of digits and ".".
QString GetVersionNumberPart(const QString& text);
// The trimmed text's leading number with at most one decimal point.
QString GetLeadingDecimal(const QString& text);
// The number of a version text; false when it cannot be read.
bool VersionValue(const QString& text, double& value);

// True when b is empty, or a's number is at least b's; false when either
// cannot be read.
bool IsVersionAtLeast(const QString& a, const QString& b);
// True when b's number is greater than a's; false when b is empty or either
// cannot be read.
bool IsVersionNewer(const QString& a, const QString& b);
// IsVersionNewer of the program's version and the text.
bool IsNewerThanProgramVersion(const QString& version);
// The digits before the first "." of the program's version (4); -1 when
// they are no number.
int GetMajorVersion();
int GetMajorVersion(const QString& version);

// The user locale's first day of the week, 0 Monday to 6 Sunday.
int GetFirstDayOfWeek();

}  // namespace wzk::Version
