/*
 * Runs three passes over a single person's record: removing HTML tags, testing whether the texts
 * need Unicode, and normalising dates. The two that can change the record return whether they did,
 * and leave the log empty when they did not.
 */
#include "PersonFixture.h"

#include "base/StringList.h"
#include "services/Language.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class PersonPassesTest : public PersonTest {};

TEST_F(PersonPassesTest, HtmlRemovalPutsItsHeadingAboveTheChangedLines)
{
    TPerson* p = Make(QStringLiteral("Anna"));
    p->Data->AddChildByPath(QStringLiteral("NOTE"), QStringLiteral("<b>Bold</b> note"));
    TStringList log;
    log.Add(QStringLiteral("earlier line"));
    EXPECT_TRUE(p->StripHtmlTags(&log));
    EXPECT_EQ(p->Data->GetValueByPath(QStringLiteral("NOTE")), QStringLiteral("Bold note"));
    ASSERT_GE(log.Count(), 3);
    EXPECT_EQ(log[0], QStringLiteral("earlier line"));
    // The heading goes behind the lines the log already had and in front of those on the changes,
    // hence index 1 and at least 3 lines.
    EXPECT_EQ(log[1], QStringLiteral("- ") + TranslateKey(QStringLiteral("RemovedHTMLTags")));

    TStringList second;
    EXPECT_FALSE(p->StripHtmlTags(&second));
    EXPECT_EQ(second.Count(), 0);
}

TEST_F(PersonPassesTest, UnicodeNeedFollowsTheTexts)
{
    TPerson* p = Make(QStringLiteral("Anna"), 2, QStringLiteral("Müller"));
    // The umlaut in the surname is not enough; the Cyrillic place is.
    EXPECT_FALSE(p->NeedsUnicode());
    p->Data->AddChildByPath(QStringLiteral("BIRT.PLAC"), QStringLiteral("Жуков"));
    EXPECT_TRUE(p->NeedsUnicode());
}

TEST_F(PersonPassesTest, DateNormalisationWithoutChangesLeavesTheLogEmpty)
{
    TPerson* p = Make(QStringLiteral("Anna"));
    TStringList log;
    EXPECT_FALSE(p->NormalizeDateValues(&log));
    EXPECT_EQ(log.Count(), 0);
}

}  // namespace
}  // namespace wzk::test
