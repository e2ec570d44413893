#pragma once
// Word access shared by the date functions: a date text split into its words
// (maximal runs of characters above U+0020) without copying.

#include "dates/DateValues.h"

#include <QStringView>
#include <QVarLengthArray>

namespace wzk::datewords {

using WordList = QVarLengthArray<QStringView, 12>;

inline WordList Split(QStringView text)
{
    WordList words;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && text.at(i).unicode() <= 0x20)
            ++i;
        const qsizetype start = i;
        while (i < n && text.at(i).unicode() > 0x20)
            ++i;
        if (i > start)
            words.append(text.mid(start, i - start));
    }
    return words;
}

// Qt's case-blind compare folds unit by unit, so texts of other lengths
// never match, and ASCII folds only A-Z: date words are compared very
// often, and nearly always settled by these two without a call.
inline bool Same(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        const char16_t lower = x | 0x20;
        if (lower != (y | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
    return true;
}

inline bool IsNumber(QStringView w)
{
    if (w.isEmpty())
        return false;
    for (QChar c : w) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}

// The text from word i to the end, as it stands in the original text.
inline QStringView RestFrom(const WordList& words, qsizetype i)
{
    if (i >= words.size())
        return {};
    const QChar* begin = words.at(i).data();
    const QChar* end = words.back().data() + words.back().size();
    return QStringView(begin, end - begin);
}

inline bool IsPhrase(QStringView text) { return text.size() >= 2 && text.front() == u'(' && text.back() == u')'; }

enum class Taken { None, Escape, Bad };

// Calendar escape at word i ("@#DFRENCH" "R@" is two words).
inline Taken TakeEscape(const WordList& w, qsizetype& i, int& calendar)
{
    if (i >= w.size())
        return Taken::None;
    if (Same(w.at(i), u"@#DFRENCH")) {
        if (i + 1 >= w.size() || !Same(w.at(i + 1), u"R@"))
            return Taken::Bad;
        calendar = kCalendarFrench;
        i += 2;
        return Taken::Escape;
    }
    const int cal = CalendarOfEscape(w.at(i));
    if (cal < 0)
        return Taken::None;
    calendar = cal;
    ++i;
    return Taken::Escape;
}

}  // namespace wzk::datewords
