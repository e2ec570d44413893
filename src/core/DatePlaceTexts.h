#pragma once
// Date and place of an event put after a label: one line per event for the
// navigator's short text, and the fact label with date and place of the
// replace question.  The clause of a sentence ("geb. 1900 in Berlin") is
// AppendDatePlace (core/FactTitles.h); coordinates are base/Coordinates.h.

#include <QString>

// DatePlaceTexts.h: AppendDatePlace(Core|Label|Suffix|Value), AppendEventLine,
// AppendFactDatePlace, the coordinate functions (NormalizeLatitude,
// GetCoordDegrees, ...).

namespace wzk {

class TMyData;

// One line per event (CR LF between lines): the first child of the node with
// the tag (the node itself for an empty tag), as label, date and place, with
// the stillborn text; the event is marked done with its subtree.
QString AppendEventLine(TMyData* node, const QString& lines, const QString& label, const QString& tag);
// The label, ":" and date and place; the label alone without either.
QString AppendFactDatePlace(const TMyData* node, const QString& label);

}  // namespace wzk
