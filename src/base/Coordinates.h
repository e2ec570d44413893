#pragma once
// Geographic coordinates in the GEDCOM form: a hemisphere letter and the
// absolute value in decimal degrees ("N51.2345", "E7.1").  What users type,
// paste or import (signed decimals, letters before or after, degrees with
// minutes and seconds, Maidenhead grid locators) is turned into that form,
// and a stored coordinate is split into degrees, minutes and seconds for the
// degree fields.  An empty text means "no coordinate" everywhere: input that
// cannot be read as a coordinate of its axis gives one, never a wrong value.

#include <QChar>
#include <QString>

namespace wzk {

// The typed text in the GEDCOM form of its axis; empty for an empty or blank
// text and for anything that is no coordinate of the axis (a number beyond
// 90 or 180 degrees, the other axis's letter, letters inside the number).
// A typed decimal separator stays as typed; the degree form writes the
// user's decimal separator.  A fraction longer than 6 digits is cut.
QString NormalizeLatitude(const QString& text);
QString NormalizeLongitude(const QString& text);
QString NormalizeCoordinate(const QString& text, QChar positive, QChar negative);

// Degrees, minutes and seconds as decimal degrees with "." and at most six
// decimals (rounded, halves away from zero), "-" in front when negative.
// Degrees and minutes are whole numbers (another text counts 0); seconds
// may have a fraction.  Empty when all three texts are empty.
QString DmsToDecimal(const QString& degrees, const QString& minutes, const QString& seconds,
                     bool negative);

// A Maidenhead locator of at least six characters in upper case: letters
// A-R, then pairs of digits and pairs of letters A-X alternating.
bool IsValidLocator(const QString& locator);
// The centre of the locator's cell as a coordinate ("N50.773003"); letter
// case is ignored; empty when the locator is not valid.
QString LocatorToLatitude(const QString& locator);
QString LocatorToLongitude(const QString& locator);
// The locator of the cell that holds the point, with the given number of
// characters (6, 8 or 10); empty when either coordinate cannot be read or
// lies beyond its range.  The north pole belongs to the last row of cells,
// longitude 180 to the first column (it is the same meridian as -180).
QString CoordinatesToLocator(const QString& latitude, const QString& longitude, int length = 6);

// A coordinate text read as signed decimal degrees ("S33.25" gives -33.25;
// "." or "," as decimal separator).  False when it is no coordinate of the
// axis whose letters are given.
bool CoordinateToDegrees(const QString& text, QChar positive, QChar negative, double* degrees);

// A stored coordinate split for the degree fields (the hemisphere letter is
// skipped): whole degrees, whole minutes, seconds cut to tenths, each after
// adding 0.05 seconds so that the tenths come out rounded.  0 for a text of
// fewer than two characters or whose number cannot be read.
int GetCoordDegrees(const QString& coordinate);
int GetCoordMinutes(const QString& coordinate);
double GetCoordSeconds(const QString& coordinate);

}  // namespace wzk
