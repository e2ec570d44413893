#pragma once
// The person block of a record-matching request: the JSON members of one
// person's record tree ("first_name", "last_name", "name_prefix",
// "name_suffix", "married_last_name", "gender", optionally "events"), as
// text with a fixed layout (CR LF line ends, every value a JSON string).

#include <QString>

namespace wzk {

class TMyData;

// The members each only when not empty, each line led by the indent and two
// blanks, joined by a comma and CR LF; with events the events array follows.
QString BuildMatchPersonJson(const TMyData* node, const QString& indent, bool events);

// The events array (key "events" for a person, "family_events" for a
// partnership) of the node's BIRT, CHR, OCCU, DEAT, BURI and MARR lines with
// a date or a place (an OCCU always); empty when none qualifies.
QString GetEventsJson(const TMyData* node, const QString& indent, const QString& key);

// Backslash, double quote, tab, CR, LF, form feed and backspace as their
// backslash escapes; other characters as they are.
QString EscapeJsonText(const QString& text);

}  // namespace wzk
