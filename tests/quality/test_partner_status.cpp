// The partner status: which couples the two lists hold, and how a move
// rewrites the family's marriage lines.  Records are written with ";"
// between lines; the family looked at is always @F1@.

#include "PlausiFixture.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "quality/PartnerStatus.h"

namespace wzk::test {
namespace {

#define PARTNER_STATUS_PAIR "0 @I1@ INDI;1 NAME Otto /Alt/;1 SEX M;1 FAMS @F1@;0 @I2@ INDI;1 NAME Anna /Alt/;1 SEX F;1 FAMS @F1@;"

struct PartnerStatusCase {
    const char* family;  // the lines of @F1@ after its partners
    TPartnerStatus status;
};

const PartnerStatusCase kPartnerStatusCases[] = {
    {"1 HUSB @I1@;1 WIFE @I2@;1 MARR Y", TPartnerStatus::MarriedWithoutData},
    {"1 HUSB @I1@;1 MARR Y", TPartnerStatus::MarriedWithoutData},  // one partner is enough
    {"1 HUSB @I1@;1 WIFE @I2@;1 MARR;2 DATE 1900", TPartnerStatus::Other},
    {"1 HUSB @I1@;1 WIFE @I2@;1 MARR;2 PLAC Bonn", TPartnerStatus::Other},
    {"1 HUSB @I1@;1 WIFE @I2@", TPartnerStatus::Unmarried},
    {"1 HUSB @I1@;1 WIFE @I2@;1 MARR", TPartnerStatus::Unmarried},
    // The not-married test runs first: a status "married" without a MARR line still counts as unmarried.
    {"1 HUSB @I1@;1 WIFE @I2@;1 _STAT MARRIED", TPartnerStatus::Unmarried},
    {"1 HUSB @I1@;1 WIFE @I2@;1 _STAT NOT MARRIED;1 MARR;2 NOTE met in Bonn", TPartnerStatus::Unmarried},
    {"1 CHIL @I1@", TPartnerStatus::Other},  // no partner line at all
};

TEST_F(PlausiTest, PartnerStatusOfFamilies)
{
    for (const PartnerStatusCase& c : kPartnerStatusCases) {
        SCOPED_TRACE(c.family);
        ASSERT_TRUE(Open(Lines(PARTNER_STATUS_PAIR "0 @F1@ FAM;") + Lines(c.family)));
        TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
        EXPECT_EQ(GetPartnerStatus(family), c.status);
        QList<TMyData*> married, unmarried;
        CollectPartnerStatusFamilies(married, unmarried);
        EXPECT_EQ(married.contains(family), c.status == TPartnerStatus::MarriedWithoutData);
        EXPECT_EQ(unmarried.contains(family), c.status == TPartnerStatus::Unmarried);
    }
}

// The family's lines below the partners, as "TAG value" with sub-lines in brackets.
QString PartnerStatusLines(const TMyData* node)
{
    QStringList lines;
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TMyData* line = node->GetChild(i);
        if (line->GetTag() == u"HUSB" || line->GetTag() == u"WIFE")
            continue;
        QString text = line->GetTag();
        if (!line->GetValue().isEmpty())
            text += u' ' + line->GetValue();
        if (line->ChildCount() > 0)
            text += u'[' + PartnerStatusLines(line) + u']';
        lines << text;
    }
    return lines.join(u';');
}

struct PartnerMoveCase {
    const char* family;
    bool married;        // moved to the married list, else to the unmarried one
    const char* after;   // the family's lines afterwards
};

const PartnerMoveCase kPartnerMoveCases[] = {
    {"1 HUSB @I1@;1 WIFE @I2@;1 _STAT NOT MARRIED;1 _MARR N", true, "MARR Y"},
    {"1 HUSB @I1@;1 WIFE @I2@;1 MARR", true, "MARR Y"},
    // A marriage line with content stays as it is.
    {"1 HUSB @I1@;1 WIFE @I2@;1 _STAT NOT MARRIED;1 MARR;2 NOTE met in Bonn", true, "MARR[NOTE met in Bonn]"},
    {"1 HUSB @I1@;1 WIFE @I2@;1 MARR Y", false, "MARR;_STAT NOT MARRIED;_MARR N"},
    {"1 HUSB @I1@;1 WIFE @I2@;1 MARR Y;2 TYPE civil", false, "MARR;_STAT NOT MARRIED;_MARR N"},
};

TEST_F(PlausiTest, PartnerStatusMovesRewriteTheMarriageLines)
{
    for (const PartnerMoveCase& c : kPartnerMoveCases) {
        SCOPED_TRACE(c.family);
        ASSERT_TRUE(Open(Lines(PARTNER_STATUS_PAIR "0 @F1@ FAM;") + Lines(c.family)));
        TMyData* family = AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@"));
        ClearDataModified();
        if (c.married)
            MarkFamilyMarried(family);
        else
            MarkFamilyUnmarried(family);
        EXPECT_EQ(PartnerStatusLines(family), QString::fromUtf8(c.after));
        EXPECT_TRUE(DataModified);
        for (const char* id : {"@I1@", "@I2@"})
            EXPECT_NE(FindPersonById(QString::fromLatin1(id))->Data->FindChild(u"CHAN"), nullptr) << id;
    }
}

}  // namespace
}  // namespace wzk::test
