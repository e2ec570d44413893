/*
 * Checks FormatText, which fills percent directives from a list of typed arguments, and
 * FormatSignature, which reduces a format to the kinds of arguments it takes. Valid formats are
 * compared with the exact text, while formats that do not fit their arguments must throw
 * ConversionError. Number separators depend on process-wide language settings, so the formatting
 * cases run inside a LocaleScope that sets them and then returns to US English.
 */
#include "services/Language.h"
#include "services/TextFormat.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

// The destructor sets fixed defaults and not the values it found, so scopes must not be nested:
// the end of an inner one would also end the outer setting.
struct LocaleScope {
    // Numbers follow the interface language.
    explicit LocaleScope(const QLocale& l)
    {
        QLocale::setDefault(l);
        SetUiLangID(LanguageIdOfLocale(l));
    }
    ~LocaleScope()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SetUiLangID(kDefaultLangId);
    }
};

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

}  // namespace

TEST(TextFormat, DirectivesFormatTheirArguments)
{
    struct Case {
        QString format;
        QList<FormatArg> args;
        QLocale locale;
        QString expected;
    };
    // Argument indexes count from zero, so "%1:s, %0:s" puts Paul first. "%*d" takes its width
    // from the list before its value: 4 and 7 give three blanks and a 7. "%u" reads -1 as 32 bits
    // without a sign, which is 4294967295, and "%f" without a precision shows two decimals.
    const Case cases[] = {
        {u"%d persons"_s, {42}, kEnglish, u"42 persons"_s},
        {u"%d"_s, {-7}, kEnglish, u"-7"_s},
        {u"[%5d]"_s, {42}, kEnglish, u"[   42]"_s},
        {u"[%-5d]"_s, {42}, kEnglish, u"[42   ]"_s},
        {u"%.3d"_s, {7}, kEnglish, u"007"_s},
        {u"%x"_s, {255}, kEnglish, u"FF"_s},
        {u"%u"_s, {-1}, kEnglish, u"4294967295"_s},
        {u"%s and %s"_s, {u"Anna"_s, u"Paul"_s}, kEnglish, u"Anna and Paul"_s},
        {u"%1:s, %0:s"_s, {u"Anna"_s, u"Paul"_s}, kEnglish, u"Paul, Anna"_s},
        {u"%.2s"_s, {u"abc"_s}, kEnglish, u"ab"_s},
        {u"%s"_s, {QString()}, kEnglish, QString()},
        {u"100%% done"_s, {}, kEnglish, u"100% done"_s},
        {u"%*d"_s, {4, 7}, kEnglish, u"   7"_s},
        {u"%.0n bytes"_s, {1234567.0}, kEnglish, u"1,234,567 bytes"_s},
        {u"%.0n bytes"_s, {1234567.0}, kGerman, u"1.234.567 bytes"_s},
        {u"%.2n"_s, {-1234.5}, kEnglish, u"-1,234.50"_s},
        {u"%.2f"_s, {3.14159}, kEnglish, u"3.14"_s},
        {u"%.2f"_s, {3.14159}, kGerman, u"3,14"_s},
        {u"%f"_s, {2.0}, kEnglish, u"2.00"_s},
        {u"%e"_s, {1234.5}, kEnglish, u"1.23450000000000E+003"_s},
        {u"%g"_s, {0.5}, kEnglish, u"0.5"_s},
        {u"%g"_s, {1234.0}, kEnglish, u"1234"_s},
        {u"%D and %S"_s, {1, u"x"_s}, kEnglish, u"1 and x"_s},
    };
    for (const Case& c : cases) {
        // The scope ends with each turn of the loop, so a German row cannot change the separators
        // of the row after it.
        LocaleScope scope(c.locale);
        EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format.toStdString();
    }
}

TEST(TextFormat, ReadsOnlyTheArgumentsGivenAndRejectsMismatches)
{
    struct Case {
        QString format;
        QList<FormatArg> args;
    };
    // The type of the literal matters: 5 is an integer and 5.0 a floating-point number, and
    // neither is converted to suit the directive.
    const Case cases[] = {
        {u"%d"_s, {}},                       // no argument at all
        {u"%s and %s"_s, {u"one"_s}},       // one argument short
        {u"%5:s"_s, {u"x"_s}},              // index beyond the arguments
        {u"%d"_s, {u"text"_s}},             // text for an integer
        {u"%s"_s, {1}},                      // integer for a text
        {u"%5d"_s, {5.0}},                   // a count meets an integer directive with a width
        {u"%.0n"_s, {5}},                    // an integer for a number directive
        {u"%p"_s, {1}},                      // unknown type
        {u"%n %x"_s, {1.0}},                 // "%n" consumes the only argument
        {u"50%"_s, {}},                      // a lone percent sign
        {u"%*d"_s, {u"w"_s, 1}},            // width taken from a text
    };
    for (const Case& c : cases)
        EXPECT_THROW(FormatText(c.format, c.args), ConversionError) << c.format.toStdString();
}

TEST(TextFormat, SignatureListsPlaceholderKindsInArgumentOrder)
{
    struct Case {
        QString format;
        QString signature;
    };
    // The letters follow the argument index and not the place in the text. "%1:d items in %0:s"
    // gives "sd" because argument 0 is the text, so it takes the same arguments as "File %s is %d
    // bytes".
    const Case cases[] = {
        {u"No placeholder, 100%% sure"_s, QString()},
        {u"File %s is %d bytes"_s, u"sd"_s},
        {u"%1:d items in %0:s"_s, u"sd"_s},
        {u"%.0n persons"_s, u"f"_s},
        {u"%s %s %s"_s, u"sss"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSignature(c.format), c.signature) << c.format.toStdString();
    // Argument 1 is wanted both as an integer and as a text, which no single value can satisfy.
    EXPECT_THROW(FormatSignature(u"%1:d and %1:s"_s), ConversionError);
}
