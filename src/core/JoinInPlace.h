#pragma once
// The joins of settings/TextLines.h for a text built piece by piece, in
// place: text = JoinNonEmpty(text, piece, separator) gives the same as
// AppendJoined(text, piece, separator), but the text grows where it is
// instead of being copied whole at every piece (summaries are built from
// dozens of pieces, a list from hundreds of thousands of summaries).

#include "base/TextUtils.h"

#include <QString>
#include <QStringView>

namespace wzk {

// Blanks at both ends removed, as TrimBlanks does.
inline void TrimJoinedEnds(QString& text)
{
    if (!text.isEmpty() && (text.front() == u' ' || text.back() == u' '))
        text = TrimBlanks(text);
}

// text = JoinNonEmpty(text, piece, separator)
inline void AppendJoined(QString& text, const QString& piece, QStringView separator)
{
    TrimJoinedEnds(text);
    const QString b = TrimBlanks(piece);
    if (b.isEmpty())
        return;
    if (text.isEmpty())
        text = b;
    else
        text.append(separator).append(b);
}

// text = JoinWithSpace(text, piece)
inline void AppendJoinedWithSpace(QString& text, const QString& piece) { AppendJoined(text, piece, u" "); }

// text = JoinWithComma(text, piece)
inline void AppendJoinedWithComma(QString& text, const QString& piece)
{
    TrimJoinedEnds(text);
    const QString b = TrimBlanks(piece);
    if (b.isEmpty())
        return;
    if (text.isEmpty()) {
        text = b;
        return;
    }
    if (text.endsWith(u'\r') || text.endsWith(u'\n'))
        text.append(b);
    else if (text.endsWith(u','))
        text.append(u' ').append(b);
    else
        text.append(u", ").append(b);
}

}  // namespace wzk
