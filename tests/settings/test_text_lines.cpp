/*
 * Checks helpers that join, clean, search and enclose texts, mostly with tables of inputs and
 * expected results run through a loop. Many helpers are tested by their arguments alone, but
 * newline replacement and the search that may ignore case also follow the global Options(), so
 * their tests reset the options on entry and exit through a scope object. The key prefix test has
 * to create and load the language lists first and frees them at its end. Failure messages mostly
 * carry the input, so that a broken row can be found.
 */
#include "settings/TextLines.h"
#include "services/Language.h"
#include "settings/Optionen.h"

#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

TEST(TextLines, JoinLines)
{
    struct Case {
        QString text, separator, expected;
    };
    // After a closing mark the separator loses its first character: ", " leaves a blank, ","
    // leaves nothing, hence "x.y". A separator of one blank trims nothing: " a b \n c d " keeps
    // the blank on either side of the break and gets three in a row. With it, two breaks give one
    // blank and three give two.
    const Case cases[] = {
        {QString(), u", "_s, QString()},
        {u"\r\n\n\r"_s, u", "_s, QString()},
        {u"x\ny"_s, u", "_s, u"x, y"_s},
        {u"x.\r\ny"_s, u", "_s, u"x. y"_s},          // a line ending in a mark gets the separator's rest
        {u"x,\ny"_s, u", "_s, u"x, y"_s},
        {u"x\n\ny"_s, u", "_s, u"x, y"_s},           // one empty line disappears
        {u"x\n\ny"_s, u" "_s, u"x y"_s},
        {u"x\n\n\ny"_s, u", "_s, u"x, y"_s},         // two empty lines
        {u"x\n\n\ny"_s, u" "_s, u"x  y"_s},
        {u" a b \n c d "_s, u", "_s, u"a b, c d"_s},  // blanks touching a break go, inner ones stay
        {u" a b \n c d "_s, u" "_s, u" a b   c d "_s},
        {u"x.\ny"_s, u","_s, u"x.y"_s},
        {u"a\r\nb\rc"_s, u"; "_s, u"a; b; c"_s},
        {u"\n\nx\n"_s, u"/"_s, u"x"_s},
        {u"a\n   \nb"_s, u", "_s, u"a, b"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinLines(c.text, c.separator), c.expected) << c.text.toStdString() << "|" << c.separator.toStdString();
    EXPECT_EQ(JoinLinesComma(u"Hauptstr. 1\n12345 Ort"_s), u"Hauptstr. 1, 12345 Ort"_s);
}

TEST(TextLines, LineBreaksAndComments)
{
    struct Case {
        QString text, expected;
    };
    // At most one break is taken off, and CR LF counts as one. "a\n\r" ends in two breaks, so only
    // the CR goes.
    for (const Case& c : {Case{u"a\n\n"_s, u"a\n"_s}, Case{u"a\r\n"_s, u"a"_s}, Case{u"\r"_s, QString()},
                          Case{u"\n"_s, QString()}, Case{u"a\n\r"_s, u"a\n"_s}, Case{u"a"_s, u"a"_s}})
        EXPECT_EQ(RemoveTrailingLineBreak(c.text), c.expected) << c.text.toStdString();

    // Breaks come out as CR LF whatever they were, and a final one is dropped. A comment must
    // start in the first column, so " //kept" stays. "\n\r" is two breaks and leaves an empty line
    // between.
    for (const Case& c : {Case{u"//a\r\n//b"_s, QString()}, Case{u"x\n//private\ny\n"_s, u"x\r\ny"_s},
                          Case{u" //kept\n//gone"_s, u" //kept"_s}, Case{u"a\rb"_s, u"a\r\nb"_s},
                          // Lines that end with CR LF already, with an empty line, a lone break, an
                          // ending break, a comment after the first line.
                          Case{u"a\r\nb"_s, u"a\r\nb"_s}, Case{u"\r\na\r\n\r\nb"_s, u"\r\na\r\n\r\nb"_s},
                          Case{u"a\r\nb\nc"_s, u"a\r\nb\r\nc"_s}, Case{u"a\r\nb\r\n"_s, u"a\r\nb"_s},
                          Case{u"a\r\n//b\r\nc"_s, u"a\r\nc"_s}, Case{u"a\n\rb"_s, u"a\r\n\r\nb"_s},
                          // Slashes that make no comment, and "//" inside a line.
                          Case{u"a/b\r\nc/"_s, u"a/b\r\nc/"_s}, Case{u"a/\r\n/b"_s, u"a/\r\n/b"_s},
                          Case{u"a\r\nb//c"_s, u"a\r\nb//c"_s}, Case{u"a\r\nb\r/"_s, u"a\r\nb\r\n/"_s},
                          Case{u"a\r\n//"_s, u"a"_s}})
        EXPECT_EQ(RemoveCommentLines(c.text), c.expected) << c.text.toStdString();

    // A limit of 10 less three dots leaves 7 characters, 4 from the start and 3 from the end. A
    // limit of 3 would leave none, yet one is kept on each side, so the result is 5 long and
    // exceeds the limit. Tabs and breaks become blanks.
    const QString twenty = u"abcdefghijklmnopqrst"_s;
    EXPECT_EQ(AbbreviateMiddle(twenty, 10), u"abcd...rst"_s);
    EXPECT_EQ(AbbreviateMiddle(twenty, 3), u"a...t"_s);
    EXPECT_EQ(AbbreviateMiddle(twenty, 20), twenty);
    EXPECT_EQ(AbbreviateMiddle(u"a\tb\nc"_s, 20), u"a b c"_s);
}

namespace {
// Sets the options for one test and puts the defaults back afterwards.
struct OptionsScope {
    // The options are global, so an earlier test may have changed them; hence the reset here as
    // well. The destructor also runs when a failed ASSERT leaves the test early.
    OptionsScope() { ResetOptionsToDefaults(); }
    ~OptionsScope() { ResetOptionsToDefaults(); }
};
}  // namespace

TEST(TextLines, ReplaceNewlinesFollowsThePrintOption)
{
    OptionsScope scope;
    const QString note = u"line one\r\nline two"_s;
    // The option is off by default, and then even a separator passed in has no effect. Once it is
    // on, ", " is used where none is given.
    EXPECT_EQ(ReplaceNewlinesIfOption(note), note);
    EXPECT_EQ(ReplaceNewlinesIfOptionWith(note, u"; "_s), note);
    Options().ReplaceNewlines = true;
    EXPECT_EQ(ReplaceNewlinesIfOption(note), u"line one, line two"_s);
    EXPECT_EQ(ReplaceNewlinesIfOptionWith(note, u"; "_s), u"line one; line two"_s);
}

TEST(TextLines, ReplaceAllTextFollowsTheSearchCaseOption)
{
    OptionsScope scope;
    // anyCase is expected with UpperLowerCase off and matchCase with it on, so true means that
    // case counts. In "aaa" the first "aa" becomes "a" and the search goes on behind it, which
    // gives "aa". An empty searched text changes nothing.
    struct Case {
        QString text, searched, replacement, anyCase, matchCase;
    };
    const Case cases[] = {
        {u"Berlin, BERLIN, berlin"_s, u"BERLIN"_s, u"Bonn"_s, u"Bonn, Bonn, Bonn"_s, u"Berlin, Bonn, berlin"_s},
        {u"Straße STRAßE"_s, u"straße"_s, u"Weg"_s, u"Weg Weg"_s, u"Straße STRAßE"_s},
        {u"aaa"_s, u"aa"_s, u"a"_s, u"aa"_s, u"aa"_s},  // replaced parts are not searched again
        {u"müller MÜLLER"_s, u"Müller"_s, u"X"_s, u"X X"_s, u"müller MÜLLER"_s},
        {QString(), u"x"_s, u"y"_s, QString(), QString()},
        {u"abc"_s, QString(), u"y"_s, u"abc"_s, u"abc"_s},
    };
    for (const auto& c : cases) {
        Options().UpperLowerCase = false;
        EXPECT_EQ(ReplaceAllText(c.text, c.searched, c.replacement), c.anyCase) << c.text.toStdString();
        Options().UpperLowerCase = true;
        EXPECT_EQ(ReplaceAllText(c.text, c.searched, c.replacement), c.matchCase) << c.text.toStdString();
    }
}

TEST(TextLines, ReplaceAllExact)
{
    struct Case {
        QString text, searched, replacement, expected;
    };
    // Unlike ReplaceAllText, this goes on until no occurrence is left: "aab" becomes "ab" and then
    // "b". With "+" replaced by "++" that would never end, so a replacement that holds the
    // searched text gets a single pass.
    const Case cases[] = {
        {u"%d of %d"_s, u"%d"_s, u"%.0n"_s, u"%.0n of %.0n"_s},
        {u"axxxxb xx"_s, u"xx"_s, u"x"_s, u"axb x"_s},  // restarts, so runs shrink to one
        {u"aab"_s, u"ab"_s, u"b"_s, u"b"_s},            // a replacement making a new occurrence
        {u"abc"_s, QString(), u"x"_s, u"abc"_s},
        {u"a+b"_s, u"+"_s, u"++"_s, u"a++b"_s},         // replacement holding the searched text: one pass
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceAllExact(c.text, c.searched, c.replacement), c.expected) << c.text.toStdString();
    EXPECT_EQ(RemovePlusSigns(u"+49 +1"_s), u"49 1"_s);
}

TEST(TextLines, Joining)
{
    // nonEmpty comes from the join that trims both pieces first, raw from the one that does not.
    // Two blanks therefore count as nothing in the first and as text in the second, which gives "
    // , y".
    struct Case {
        QString first, second, separator, nonEmpty, raw;
    };
    const Case cases[] = {
        {u"  "_s, u"y"_s, u", "_s, u"y"_s, u"  , y"_s},
        {u"x"_s, u"y"_s, u", "_s, u"x, y"_s, u"x, y"_s},
        {u"x "_s, u"y "_s, u" - "_s, u"x - y"_s, u"x  - y "_s},
        {u"x "_s, QString(), u", "_s, u"x"_s, u"x "_s},
        {QString(), QString(), u", "_s, QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinNonEmpty(c.first, c.second, c.separator), c.nonEmpty);
        EXPECT_EQ(JoinNonEmptyRaw(c.first, c.second, c.separator), c.raw);
    }
    EXPECT_EQ(JoinWithSpace(u" von "_s, u" Berg "_s), u"von Berg"_s);
    EXPECT_EQ(JoinWithSpace(QString(), u" Berg"_s), u"Berg"_s);
    EXPECT_EQ(JoinWithSpace(u"  "_s, QString()), QString());

    struct Mark {
        QString first, second, comma, semicolon;
    };
    // Each join recognises only its own mark at the end of the first text: "a," takes no second
    // comma, but the semicolon join makes "a,; b" of it. A line break there replaces the
    // separator, so trimming must spare it while it removes blanks.
    const Mark marks[] = {
        {u"a"_s, u"b"_s, u"a, b"_s, u"a; b"_s},
        {u"a,"_s, u"b"_s, u"a, b"_s, u"a,; b"_s},
        {u"a;"_s, u" b"_s, u"a;, b"_s, u"a; b"_s},
        {u"a\n"_s, u"b"_s, u"a\nb"_s, u"a\nb"_s},
        {u" a "_s, u"  "_s, u"a"_s, u"a"_s},
    };
    for (const auto& c : marks) {
        EXPECT_EQ(JoinWithComma(c.first, c.second), c.comma) << c.first.toStdString();
        EXPECT_EQ(JoinWithSemicolon(c.first, c.second), c.semicolon) << c.first.toStdString();
    }
}

// The joins in place give what the joins that copy give, whatever the text
// starts as: a plain text, one with room reserved, one shared with another
// text (which stays as it was), or the piece itself.
TEST(TextLines, JoiningInPlace)
{
    const QString texts[] = {QString(), u"  "_s, u"x"_s, u" x "_s, u"x,"_s, u"x\n"_s};
    const QString pieces[] = {QString(), u" "_s, u"y"_s, u" y "_s};
    for (const QString& first : texts) {
        for (const QString& second : pieces) {
            const std::string what = (first + u'|' + second).toStdString();
            QString plain = first;
            AppendJoined(plain, second, u"; ");
            EXPECT_EQ(plain, JoinNonEmpty(first, second, u"; "_s)) << what;
            // With room reserved the append can work within the existing buffer, while the plain
            // text may need a new one.
            QString roomy;
            roomy.reserve(64);
            roomy += first;
            AppendJoinedWithComma(roomy, second);
            EXPECT_EQ(roomy, JoinWithComma(first, second)) << what;
            const QString other = first;
            QString shared = other;
            AppendJoinedWithSpace(shared, second);
            EXPECT_EQ(shared, JoinWithSpace(first, second)) << what;
            EXPECT_EQ(other, first) << what;
        }
        QString self = first;
        // Text and piece are one object here, so the piece changes while it is being appended. "x"
        // must still give "x, x".
        AppendJoined(self, self, u", ");
        EXPECT_EQ(self, JoinNonEmpty(first, first, u", "_s)) << first.toStdString();
        self = first;
        AppendJoinedWithComma(self, self);
        EXPECT_EQ(self, JoinWithComma(first, first)) << first.toStdString();
    }
}

// The output codes are the characters 1-8, 16 and 17, found wherever they
// stand in a text of any length; their neighbours are no codes.
TEST(TextLines, OutputCodesAnywhere)
{
    // Holds the codes' edges with their neighbours 0, 9, 15 and 18. 0x8011 has the low byte of 17,
    // so a test of that byte alone would wrongly take it for a code.
    const char16_t characters[] = {0, 1, 5, 8, 9, 10, 13, 15, 16, 17, 18, u'a', 0x00A0, 0x8011, 0xFFFF};
    for (char16_t c : characters) {
        const bool code = (c >= 1 && c <= 8) || c == 16 || c == 17;
        // Trying every position in lengths 1 to 9 covers full blocks and remainders, should the
        // scan take several characters at a step.
        for (int length = 1; length <= 9; ++length) {
            for (int at = 0; at < length; ++at) {
                QString text(length, u'x');
                text[at] = QChar(c);
                EXPECT_EQ(HoldsOutputCodes(text), code) << int(c) << " " << length << " " << at;
                QString expected = text;
                if (code)
                    expected.remove(at, 1);
                EXPECT_EQ(RemoveOutputCodes(text), expected) << int(c) << " " << length << " " << at;
            }
        }
    }
    EXPECT_FALSE(HoldsOutputCodes(QString()));
    // QString() equals an empty text in a comparison, so only isNull shows that a null text stays
    // null.
    EXPECT_TRUE(RemoveOutputCodes(QString()).isNull());
}

TEST(TextLines, PrefixWithKeyText)
{
    // The lists are global: they must exist before texts are loaded into them, and are freed below
    // so that no later test finds them filled.
    CreateLanguageLists();
    LoadLanguageTexts(u"German"_s);
    // The key is looked up in the loaded language and the text is trimmed. An empty text gets no
    // prefix, and an unknown key stands for itself.
    EXPECT_EQ(PrefixWithKeyText(u"Protocol"_s, u" Seite 2 "_s), u"Protokoll: Seite 2"_s);
    EXPECT_EQ(PrefixWithKeyText(u"Protocol"_s, QString()), QString());
    EXPECT_EQ(PrefixWithKeyText(u"NoSuchKey"_s, u"x"_s), u"NoSuchKey: x"_s);
    FreeLanguageLists();
}

TEST(TextLines, EnclosingAndPlaceholders)
{
    struct Case {
        QString text;
        bool inParens;
        QString parenthesized, bracketed;
    };
    // A lone "(" is not enclosed, so Parenthesize adds a pair and gives "(()". Parentheses already
    // there are not doubled, whereas brackets are put around any text in the table but the empty
    // one.
    const Case cases[] = {
        {u"(1850)"_s, true, u"(1850)"_s, u"[(1850)]"_s},
        {u"(1850"_s, false, u"((1850)"_s, u"[(1850]"_s},
        {u"("_s, false, u"(()"_s, u"[(]"_s},
        {QString(), false, QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsInParentheses(c.text), c.inParens) << c.text.toStdString();
        EXPECT_EQ(Parenthesize(c.text), c.parenthesized);
        EXPECT_EQ(EncloseInBrackets(c.text), c.bracketed);
    }
    // Blanks and tabs alone count as empty, but a text with content comes back untrimmed.
    EXPECT_EQ(DotsIfEmpty(u" \t "_s), u"..."_s);
    EXPECT_EQ(DotsIfEmpty(QString()), u"..."_s);
    EXPECT_EQ(DotsIfEmpty(u" x "_s), u" x "_s);
    // Texts overlap when either contains the other; a shared letter, as in "ab" and "bc", is not
    // enough. An empty text is contained in every text, so it needs a rule of its own: it overlaps
    // only with another empty one.
    EXPECT_TRUE(TextsOverlap(u"x"_s, u"xyz"_s));
    EXPECT_TRUE(TextsOverlap(u"xyz"_s, u"yz"_s));
    EXPECT_FALSE(TextsOverlap(QString(), u"x"_s));
    EXPECT_TRUE(TextsOverlap(QString(), QString()));
    EXPECT_FALSE(TextsOverlap(u"ab"_s, u"bc"_s));
}
