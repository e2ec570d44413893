/*
 * Defines the database pointer, the remembered persons and the hook table that other code reaches
 * as globals, and installs the date key hook during static initialisation. The text helpers below
 * prepare ids for case-blind lookup and recognise cross-references.
 */
#include "core/CoreGlobals.h"

#include "dates/DateSortKey.h"
#include "base/TextCompare.h"

namespace wzk {

TAllData* AllData = nullptr;
bool FreeingAll = false;
TPerson* RememberedPersons[RememberedPersonCount] = {};
TCoreHooks CoreHooks;
// The core orders dated lines and namesakes by these keys.
const bool kDateSortKeyHookInstalled = (CoreHooks.DateSortKey = &GetDateSortKey, true);

namespace coretext {

namespace {

inline char16_t LowerAscii(char16_t u) { return (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u; }

}  // namespace

QString FoldedKey(QStringView id)
{
    bool ascii = true;
    for (QChar c : id)
        if (c.unicode() > 0x7E) {
            ascii = false;
            break;
        }
    // One character above 0x7E sends the whole id through Unicode case folding; plain ids need
    // only the ASCII loop, which gives the same key.
    if (!ascii)
        return id.toString().toCaseFolded();
    QString key(id.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (qsizetype i = 0; i < id.size(); ++i)
        out[i] = QChar(LowerAscii(id[i].unicode()));
    return key;
}

QStringView TrimControlView(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() < 33)
        ++start;
    while (end > start && text[end - 1].unicode() < 33)
        --end;
    return text.sliced(start, end - start);
}

QString TrimControl(const QString& text)
{
    const QStringView trimmed = TrimControlView(text);
    // Equal length means nothing was cut, so the shared string is returned without a copy.
    if (trimmed.size() == text.size())
        return text;
    return trimmed.toString();
}

bool IsXref(QStringView t)
{
    const qsizetype n = t.size();
    // At least one character must stand between the signs, so "@@" fails; a doubled sign at either
    // end, as in "@@A@", fails too.
    return n > 2 && t[0] == u'@' && t[1] != u'@' && t[n - 1] == u'@' && t[n - 2] != u'@';
}

}  // namespace coretext

}  // namespace wzk
