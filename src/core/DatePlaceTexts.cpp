/*
 * Builds the text of an event's date and place behind a label, leaving out what the record lacks.
 * Both functions read the date and place from the node and leave the wording to AppendDatePlace;
 * the event version also extends text gathered so far and marks the event, while the fact version
 * only reads.
 */
#include "core/DatePlaceTexts.h"

#include "base/Numbers.h"
#include "core/FactTitles.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "core/PlaceIndex.h"
#include "core/RecordTexts.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QLocale>

#include <cmath>

namespace wzk {

namespace {

bool HasDateOrPlace(const QString& place, const QString& date) { return !place.isEmpty() || !date.isEmpty(); }

}  // namespace

QString AppendEventLine(TMyData* node, const QString& lines, const QString& label, const QString& tag)
{
    // A null node also takes the second branch, so the one null test below covers a missing node
    // and a missing child.
    TMyData* event = (node && !tag.isEmpty()) ? node->FindChild(tag) : node;
    if (!event)
        return lines;
    const QString date = event->GetValueByPath(u"DATE");
    const QString place = GetPlaceText(event);
    const QString stillborn = GetStillbornText(event);
    QString result = lines;
    if (HasDateOrPlace(place, date)) {
        const QString line = JoinWithSpace(AppendDatePlace(QString(), label, place, date), Parenthesize(stillborn));
        result = JoinNonEmpty(result, line, QStringLiteral("\r\n"));
    } else if (!stillborn.isEmpty()) {
        result = JoinNonEmpty(result, JoinWithSpace(label, stillborn), QStringLiteral("\r\n"));
    }
    // Marked even when no line was added, so an event without any text counts as done too.
    SetMark(event, 1);
    return result;
}

QString AppendFactDatePlace(const TMyData* node, const QString& label)
{
    if (!node)
        return label;
    const QString date = node->GetValueByPath(u"DATE");
    const QString place = GetPlaceText(node);
    if (!HasDateOrPlace(place, date))
        return label;
    return AppendDatePlace(QString(), label + u':', place, date);
}

}  // namespace wzk
