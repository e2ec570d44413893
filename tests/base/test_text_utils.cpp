/*
 * Pins down the edge cases of small text helpers: cutting, inserting, searching, splitting and
 * trimming, mostly through tables of input and expected output. Character positions in the cutting
 * and searching helpers start at 1, with 0 as the answer for "not found", while word and field
 * indexes start at 0 and line numbers at 1. Out-of-range arguments give a clamped, empty or
 * unchanged result instead of an error. The tests share no state.
 */
#include "base/TextUtils.h"

#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

TEST(TextUtils, PositionsAndPieces)
{
    const QString xyz = u"xyz"_s;
    struct Copy {
        int pos, count;
        QString expected;
    };
    // A start below 1 moves to 1 and the count is kept, so -5 with count 2 still gives "xy". A
    // count past the end is cut: 5 from position 3 gives "z". QString() here matches any empty
    // result, null or not.
    for (const Copy& c : {Copy{0, 2, u"xy"_s}, Copy{-5, 2, u"xy"_s}, Copy{3, 5, u"z"_s}, Copy{4, 1, QString()},
                          Copy{1, 0, QString()}, Copy{2, -1, QString()}})
        EXPECT_EQ(CopyText(xyz, c.pos, c.count), c.expected) << c.pos << "," << c.count;

    struct From {
        int pos;
        QString expected;
    };
    for (const From& c : {From{3, u"z"_s}, From{4, QString()}, From{-2, xyz}, From{1, xyz}})
        EXPECT_EQ(CopyFromPos(xyz, c.pos), c.expected) << c.pos;

    struct Del {
        int pos, count;
        QString expected;
    };
    // Unlike CopyText, a position of 0 is not moved to 1: nothing is deleted. Too large a count
    // removes the rest, so 9 from position 2 leaves "x".
    for (const Del& c : {Del{0, 1, xyz}, Del{4, 1, xyz}, Del{2, 9, u"x"_s}, Del{2, 0, xyz}, Del{1, 1, u"yz"_s}}) {
        QString t = xyz;
        DeleteText(t, c.pos, c.count);
        EXPECT_EQ(t, c.expected) << c.pos << "," << c.count;
    }

    struct Ins {
        QString inserted;
        int pos;
        QString expected;
    };
    // Insertion clamps at both ends: 0 puts the text in front and 9 appends it. Position 4, one
    // past the last character, is the regular way to append.
    for (const Ins& c : {Ins{u"q"_s, 0, u"qxyz"_s}, Ins{u"q"_s, 9, u"xyzq"_s}, Ins{u"q"_s, 2, u"xqyz"_s},
                         Ins{u"q"_s, 4, u"xyzq"_s}, Ins{QString(), 2, xyz}}) {
        QString t = xyz;
        InsertText(c.inserted, t, c.pos);
        EXPECT_EQ(t, c.expected) << c.pos;
    }

    // This index starts at 0, unlike the positions above: 2 is the last character of "xyz" and 3
    // is already outside.
    EXPECT_EQ(CharAtOrZero(xyz, 2), u'z');
    EXPECT_EQ(CharAtOrZero(xyz, 3), QChar(0));
    EXPECT_EQ(TrimBlanks(u"  a b  "_s), u"a b"_s);
    // Only spaces count as blanks. The tabs at both ends stay, and they shield the spaces inside
    // them.
    EXPECT_EQ(TrimBlanks(u"\t a \t"_s), u"\t a \t"_s);
    // Trimmed in place: a shared text without blanks at its ends stays
    // shared, one with blanks is trimmed alone.
    for (const char* raw : {"a b", "  a b  ", " ", ""}) {
        const QString original = QString::fromUtf8(raw);  // allocated, unlike a literal
        QString text = original;
        TrimBlanksKeepingRoom(text);
        EXPECT_EQ(text, TrimBlanks(original)) << raw;
        // Equal size means nothing was trimmed, so the copy must still share its data with the
        // original. An empty text is expected to report no sharing.
        EXPECT_EQ(text.isSharedWith(original), text.size() == original.size() && !original.isEmpty()) << raw;
    }
    EXPECT_TRUE(IsEmptyAnsi(nullptr));
    EXPECT_TRUE(IsEmptyAnsi(""));
    EXPECT_FALSE(IsEmptyAnsi("a"));
    EXPECT_TRUE(IsEmptyWide(static_cast<const char16_t*>(nullptr)));
    EXPECT_TRUE(IsEmptyWide(u""));
    EXPECT_FALSE(IsEmptyWide(u"a"));
}

TEST(TextUtils, SearchingAndComparing)
{
    // The text sought comes first, the text searched second. "yz" occurs at 2 and 5, and the last
    // one counts.
    EXPECT_EQ(LastPos(u"yz"_s, u"xyzxyz"_s), 5);
    EXPECT_EQ(LastPos(u"xx"_s, u"xxx"_s), 2);  // overlapping occurrences count
    // An empty search text gives 0, the same answer as one that does not occur.
    EXPECT_EQ(LastPos(QString(), u"xyz"_s), 0);
    EXPECT_EQ(LastPos(u"q"_s, u"xyz"_s), 0);
    // Each character of the second argument is a delimiter by itself: the backslash is at 3 and
    // the slash at 5, so the result is 5.
    EXPECT_EQ(LastDelimiterPos(u"C:\\a/b.c"_s, u"\\/"_s), 5);
    EXPECT_EQ(LastDelimiterPos(u"abc"_s, u"\\/"_s), 0);
    EXPECT_EQ(CountCharOccurrences(u"a;b;;"_s, u';'), 3);
    // There is one part more than there are separators, so even an empty text has one part and
    // "x;y;" has an empty third.
    EXPECT_EQ(CountSeparatedParts(QString(), u';'), 1);
    EXPECT_EQ(CountSeparatedParts(u"x;y;"_s, u';'), 3);

    struct Case {
        QString text, other;
        bool contains, containsNoCase, starts, ends, endsCase;
    };
    // The starts and ends columns ignore case, also for "ü". An empty text is never contained,
    // though it counts as prefix and suffix.
    const Case cases[] = {
        {u"Müller"_s, u"MÜ"_s, false, true, true, false, false},
        {u"file.TXT"_s, u".txt"_s, false, true, false, true, false},
        {u"file.txt"_s, u".txt"_s, true, true, false, true, true},
        {u"ab"_s, u"abc"_s, false, false, false, false, false},
        {u"abc"_s, QString(), false, false, true, true, true},  // an empty prefix or suffix is always there
    };
    for (const auto& c : cases) {
        const std::string label = c.text.toStdString() + " / " + c.other.toStdString();
        EXPECT_EQ(ContainsSubtext(c.text, c.other), c.contains) << label;
        EXPECT_EQ(ContainsTextIgnoringCase(c.text, c.other), c.containsNoCase) << label;
        EXPECT_EQ(StartsWithText(c.text, c.other), c.starts) << label;
        EXPECT_EQ(EndsWithText(c.text, c.other), c.ends) << label;
        EXPECT_EQ(EndsWithCase(c.text, c.other), c.endsCase) << label;
    }
    EXPECT_EQ(EnsureEndsWith(u"C:\\x\\"_s, u"\\"_s), u"C:\\x\\"_s);
    EXPECT_EQ(EnsureEndsWith(u"C:\\x"_s, QString()), u"C:\\x"_s);
    // The ending is matched with case, so ".HTM" does not count as ".htm" and the ending is added
    // again.
    EXPECT_EQ(EnsureEndsWith(u"list.HTM"_s, u".htm"_s), u"list.HTM.htm"_s);
    // An empty path stays empty; a lone backslash would turn it into a root path.
    EXPECT_EQ(EnsureTrailingBackslash(QString()), QString());
    EXPECT_EQ(EnsureTrailingBackslash(u"C:\\x"_s), u"C:\\x\\"_s);
    EXPECT_EQ(EnsureTrailingBackslash(u"C:\\x\\"_s), u"C:\\x\\"_s);
}

TEST(TextUtils, WordsFieldsAndLines)
{
    EXPECT_EQ(GetFirstWord(u"Anna Maria"_s), u"Anna"_s);
    EXPECT_EQ(GetFirstWord(u"Anna"_s), u"Anna"_s);
    // Leading blanks are not skipped, so the first word ends before it begins.
    EXPECT_EQ(GetFirstWord(u" Anna"_s), QString());

    struct Before {
        QString text, sep, expected;
    };
    // When "=" stands before the separator, the result starts after it: "name=value;more" gives
    // "value". Without the separator the text runs to its end, and the result is trimmed.
    for (const Before& c : {Before{u" x = y "_s, u"="_s, u"x"_s}, Before{u"name=value;more"_s, u";"_s, u"value"_s},
                            Before{u" plain "_s, u";"_s, u"plain"_s}, Before{u"k= v "_s, u";"_s, u"v"_s}})
        EXPECT_EQ(GetTextBefore(c.text, c.sep), c.expected) << c.text.toStdString();

    EXPECT_EQ(GetTextAfter(u"RIN: 17"_s, u":"_s), u"17"_s);
    EXPECT_EQ(GetTextAfter(u" 17 "_s, u":"_s), u"17"_s);
    EXPECT_EQ(GetTextAfter(u"a::b"_s, u"::"_s), u":b"_s);  // after the separator's first character
    EXPECT_EQ(GetTextAfterLastChar(u"a;b;c"_s, u';'), u"c"_s);
    EXPECT_EQ(GetTextAfterLastChar(u"abc"_s, u';'), u"abc"_s);

    struct Word {
        QString text;
        int index;
        QString expected;
    };
    // Every single blank separates, so "x  y" has an empty word at index 1 and "y" at index 2.
    for (const Word& c : {Word{u"x  y"_s, 0, u"x"_s}, Word{u"x  y"_s, 1, QString()}, Word{u"x  y"_s, 2, u"y"_s},
                          Word{u"x  y"_s, 3, QString()}, Word{u"x "_s, 1, QString()}, Word{u" x"_s, 1, u"x"_s},
                          Word{QString(), 0, QString()}})
        EXPECT_EQ(GetWordAt(c.text, c.index), c.expected) << c.text.toStdString() << c.index;

    struct Field {
        int index;
        QString expected;
    };
    // A negative index gives the first field, while one past the last gives an empty text.
    for (const Field& c : {Field{2, u"z"_s}, Field{3, QString()}, Field{-1, u"x"_s}, Field{1, u"y"_s},
                           Field{1000000, QString()}})
        EXPECT_EQ(GetFieldAt(u"x;y;z"_s, c.index, u';'), c.expected) << c.index;
    EXPECT_EQ(GetFieldAt(u"a\tb"_s, 1, u'\t'), u"b"_s);

    EXPECT_EQ(CountLines(QString()), 1);
    EXPECT_EQ(CountLines(u"a\nb\n"_s), 3);
    const QString crlf = u"one\r\ntwo\r\n"_s;
    struct Line {
        QString text;
        int number;
        QString expected;
    };
    for (const Line& c : {Line{crlf, 1, u"one"_s}, Line{crlf, 2, u"two"_s}, Line{crlf, 3, QString()},
                          Line{crlf, 0, QString()}, Line{u"a\rb\nc"_s, 1, u"a"_s}, Line{u"a\rb\nc"_s, 2, u"c"_s}})
        EXPECT_EQ(GetLine(c.text, c.number), c.expected) << c.number;

    EXPECT_EQ(DeleteFirstLine(u"a\nb\nc"_s), u"b\nc"_s);
    // Without a line feed the whole text is the first line, so nothing remains.
    EXPECT_EQ(DeleteFirstLine(u"abc"_s), QString());
}

// A first letter or a fixed width takes whole characters: a surrogate pair
// and a letter with its marks stay together.
TEST(TextUtils, CutsAtWholeGraphemes)
{
    // The literal is split because a hex escape takes in every hex digit that follows, and "abc"
    // would be read as part of it.
    const QString astral = QString::fromUtf8("\xF0\xA0\xAE\xB7" "abc");   // U+20BB7
    const QString marked = QString::fromUtf8("e\xCC\x81" "f");            // e, combining acute
    struct Case {
        QString text;
        qsizetype count;
        QString left;
    };
    // The count is in UTF-16 units. The first grapheme is kept whole even when it exceeds the
    // count, so 1 gives both surrogates. A later one that does not fit is left out: "ab" plus a
    // pair, cut at 3, gives "ab".
    const Case cases[] = {
        {astral, 1, astral.left(2)}, {astral, 2, astral.left(2)}, {astral, 3, astral.left(3)},
        {marked, 1, marked.left(2)}, {marked, 2, marked.left(2)}, {QStringLiteral("ab") + astral, 3, QStringLiteral("ab")},
        {QString(), 1, QString()},   {QStringLiteral("abc"), 0, QString()}, {QStringLiteral("abc"), 9, QStringLiteral("abc")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeftWholeGraphemes(c.text, c.count), c.left) << qPrintable(c.text) << ' ' << c.count;
    EXPECT_EQ(FirstGrapheme(astral), astral.left(2));
    EXPECT_EQ(FirstGrapheme(marked), marked.left(2));
}
