#pragma once
// Date and place of an event put after a label: the clause of a sentence
// ("geb. 1900 in Berlin"), the same with a fact's value, one line per event
// for the navigator's short text, and the fact label with date and place of
// the replace question.  Also the coordinates of places written as degrees,
// minutes and seconds.

#include <QString>

namespace wzk {

class TMyData;

// The text, a comma (unless it ends with "," or a line feed), the label (a
// no-break space after it unless it ends with ":") and date and place as the
// options PlaceBeforeDate and TextBeforePlace1 order them; with keepLabel the
// label is added also without date and place; the suffix follows a blank.
QString AppendDatePlaceCore(const QString& text, const QString& label, const QString& place, const QString& date,
                            const QString& suffix, bool keepLabel);
QString AppendDatePlace(const QString& text, const QString& label, const QString& place, const QString& date);
QString AppendDatePlaceLabel(const QString& text, const QString& label, const QString& place, const QString& date,
                             bool keepLabel);
QString AppendDatePlaceSuffix(const QString& text, const QString& label, const QString& place, const QString& date,
                              const QString& suffix);
// For facts with a value: date, place (after TextBeforePlace2) and value in
// the order of DPVSortIndex; an empty value or "Y" as AppendDatePlace.
QString AppendDatePlaceValue(const QString& text, const QString& label, const QString& place, const QString& date,
                             const QString& value);

// One line per event (CR LF between lines): the first child of the node with
// the tag (the node itself for an empty tag), as label, date and place, with
// the stillborn text; the event is marked done with its subtree.
QString AppendEventLine(TMyData* node, const QString& lines, const QString& label, const QString& tag);
// The label, ":" and date and place; the label alone without either.
QString AppendFactDatePlace(const TMyData* node, const QString& label);

// ---- coordinates ----
// A typed coordinate in stored form: the hemisphere letter, then decimal
// degrees ("N51.5"); degrees, minutes and seconds typed with "°" and "'" are
// converted.  Empty for an empty text.
QString NormalizeCoordinate(const QString& text, QChar positive, QChar negative);
QString NormalizeLatitude(const QString& text);
QString NormalizeLongitude(const QString& text);
// Degrees, minutes and seconds as decimal degrees ("." as point, at most six
// decimals, "-" in front when negative); empty when all three are empty.
QString DmsToDecimal(const QString& degrees, const QString& minutes, const QString& seconds, bool negative);
// Parts of a stored coordinate (hemisphere letter first); 0 when unreadable.
int GetCoordDegrees(const QString& coordinate);
int GetCoordMinutes(const QString& coordinate);
double GetCoordSeconds(const QString& coordinate);  // cut to tenths

}  // namespace wzk
