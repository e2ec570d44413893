/*
 * Checks how a tab-separated list of filter entries becomes a short summary with one entry per
 * line, and how a text is compared with the filter text held in the options. The summary cases run
 * under the German language texts, with a hook that counts its calls in a shared counter. The
 * matching cases write the filter text and its mode into the global options before each
 * comparison. Hook, options and default locale outlive a test, so each test puts back what it
 * changed.
 */
#include "settings/FilterTexts.h"

#include "settings/Optionen.h"
#include "TestEnv.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

QString Entries(int n)
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list += u"E%1"_s.arg(i);
    return list.join(u'\t');
}

QString Lines(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list += u"E%1"_s.arg(i);
    return list.join(u'\n');
}

int g_unchecked = 0;

}  // namespace

TEST(FilterTexts, Summaries)
{
    test::ShippedLanguage german(u"German"_s);
    g_unchecked = 0;
    FilterTextHooks.UncheckChoices = [] { ++g_unchecked; };
    struct Case {
        QString list;
        QString summary;
    };
    // Up to ten entries are listed in full. From eleven on, nine are shown and the rest counted,
    // 11 - 9 = 2, so "+1" does not occur. Empty entries are left out of the lines but still count:
    // nine entries and two trailing tabs make eleven. An unset list means no restriction, while a
    // lone tab gives an empty text.
    const Case cases[] = {
        {QString(), u"alle"_s},
        {u"Ridav"_s, u"Ridav"_s},
        {u"A\tB"_s, u"A\nB"_s},
        {u"A\t"_s, u"A"_s},
        {u"\t\tA"_s, u"A"_s},
        {u" A \t B "_s, u"A\nB"_s},
        {Entries(9), Lines(1, 9)},
        {Entries(10), Lines(1, 10)},
        {Entries(11), Lines(1, 9) + u"\n+2"_s},
        {Entries(12), Lines(1, 9) + u"\n+3"_s},
        {Entries(9) + u"\t\t"_s, Lines(1, 9) + u"\n+2"_s},
        {u"\t"_s, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFilterSummary(c.list), c.summary) << c.list.toStdString();
    EXPECT_GT(g_unchecked, 0);
    // Translated: the entries are keys; a key without text adds nothing.
    EXPECT_EQ(FormatFilterSummaryTranslated(u"Contact\tNoSuchKeyAtAll\tIn"_s), u"Kontakt\nin"_s);
    FilterTextHooks = TFilterTextHooks{};
}

TEST(FilterTexts, FamilyBookFilters)
{
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        int mode;
        QString text;
        bool matches;
    };
    // Mode 0 wants the whole text, 1 its beginning and 2 a match anywhere, each ignoring letter
    // case; 3 and -1 match nothing. An umlaut is not equated with its base vowel.
    const Case cases[] = {
        {1, u"Berlin"_s, true},  {1, u"berlin"_s, true},     {1, u"Heidelberg"_s, false},
        {2, u"Berlin"_s, true},  {2, u"berlin"_s, true},     {2, u"Heidelberg"_s, true},
        {0, u"ber"_s, true},     {0, u"BER"_s, true},        {0, u"Berlin"_s, false},
        {3, u"Ber"_s, false},    {-1, u"Ber"_s, false},      {1, QString(), false},
        {2, u"B\u00E4r"_s, false},
    };
    const TOptions saved = Options();
    for (const auto& c : cases) {
        Options().FBPlace = Options().FBName = u"Ber"_s;
        Options().FBPlaceOption = Options().FBNameOption = c.mode;
        EXPECT_EQ(MatchesFilterText(c.text), c.matches) << c.mode << " " << c.text.toStdString();
        EXPECT_EQ(MatchesNameFilterText(c.text), c.matches) << c.mode << " " << c.text.toStdString();
    }
    Options().FBPlace = QString();
    Options().FBPlaceOption = 2;
    // An empty filter text matches nothing, although every text contains the empty one.
    EXPECT_FALSE(MatchesFilterText(u"Berlin"_s));
    Options() = saved;
    QLocale::setDefault(savedLocale);
}
