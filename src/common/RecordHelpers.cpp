/*
 * Builds padded ids by splicing the X run in behind the first character; without open data the
 * one-argument form pads nothing.
 */
#include "common/RecordHelpers.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"

namespace wzk {

QString PrefixXref(const QString& text, int padding)
{
    if (padding <= 0 || !coretext::IsXref(text))
        return text;
    return text.left(1) + QString(padding, QLatin1Char('X')) + text.mid(1);
}

QString PrefixXref(const QString& text) { return PrefixXref(text, AllData ? AllData->IdPadding : 0); }

}  // namespace wzk
