/*
 * Cuts one UTF-16 unit per round and measures the rest together with the dots; if even the dots
 * are too wide, "..." is still returned.
 */
#include "services/TextFit.h"

namespace wzk {

int GetTextWidth(const TextFitControl& control, const QString& text) { return control.TextWidth(text); }

QString FitTextWithEllipsis(const TextFitControl& control, const QString& text, int width)
{
    if (text.isEmpty() || control.TextWidth(text) <= width)
        return text;
    static const QString dots = QStringLiteral("...");
    QString shortened = text;
    while (!shortened.isEmpty()) {
        shortened.chop(1);
        if (control.TextWidth(shortened + dots) <= width)
            break;
    }
    return shortened + dots;
}

}  // namespace wzk
