// A child's parent pairs: the pedigree of each pair written as the boxes
// are left, the parents of a further pair chosen and removed, a pair made
// primary or deleted.  After every step each link has its other half and
// the data comes back the same from a GEDCOM file.

#include "GedcomRoundTrip.h"
#include "ParentPairsFixture.h"

#include "base/Clock.h"
#include "core/Family.h"
#include "core/ParentRelations.h"
#include "core/Person.h"
#include "fileio/GedcomReader.h"
#include "services/Language.h"

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

class ParentPairs : public ParentPairsFixture {
protected:
    // The lines below the person's FAMC of the pair and the family's CHIL
    // line of the person, as "TAG value" joined by "|".
    static QString Under(const TMyData* line)
    {
        QStringList parts;
        for (int i = 0; line && i < line->ChildCount(); ++i)
            parts << line->GetChild(i)->GetTag() + u' ' + line->GetChild(i)->GetValue();
        return parts.join(u'|');
    }
    void RoundTrip() { ExpectGedcomRoundTrip([] { return LinkProblems(); }); }
};

TEST_F(ParentPairs, PedigreeBoxesWriteTheLinesOfTheTable)
{
    struct Row {
        const char* what;
        int pair, father, mother;  // the boxes as the user left them (shown: both 0)
        const char* famc;          // below the FAMC line of the pair
        const char* chil;          // below the family's CHIL line of Clara
        int readFather, readMother;
    };
    const Row rows[] = {
        {"both adopted", 1, 1, 1, "PEDI adopted", "_MREL adopted|_FREL adopted", 1, 1},
        {"both foster", 1, 3, 3, "PEDI foster", "_MREL foster|_FREL foster", 3, 3},
        {"both sealed", 1, 6, 6, "PEDI sealing", "_MREL sealing|_FREL sealing", 6, 6},
        {"both step: no GEDCOM pedigree", 1, 2, 2, "", "_MREL step|_FREL step", 2, 2},
        {"father sealed alone", 1, 6, 0, "", "_FREL sealed", 6, 0},
        {"father step, mother adopted", 1, 2, 1, "", "_FREL step|_MREL adopted", 2, 1},
        {"primary pair: mother foster alone", 0, 0, 3, "", "_MREL foster", 0, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TearDown();
        SetUp();
        TPerson* clara = P("@I3@");
        TPedigreeBoxes boxes;
        boxes.fatherShown = boxes.motherShown = GetPedigreeIndex(clara, r.pair, QStringLiteral("_FREL"));
        boxes.father = r.father;
        boxes.mother = r.mother;
        boxes.fatherEnabled = boxes.motherEnabled = true;
        EXPECT_TRUE(StorePedigreeBoxes(clara, r.pair, boxes));
        TMyData* famc = clara->Data->FindChildN(u"FAMC", r.pair);
        EXPECT_EQ(Under(famc), QString::fromLatin1(r.famc));
        EXPECT_EQ(Under(F(r.pair ? "@F2@" : "@F1@")->FindChildWithValue(u"CHIL", QStringLiteral("@I3@"))),
                  QString::fromLatin1(r.chil));
        EXPECT_EQ(GetPedigreeIndex(clara, r.pair, QStringLiteral("_FREL")), r.readFather);
        EXPECT_EQ(GetPedigreeIndex(clara, r.pair, QStringLiteral("_MREL")), r.readMother);
        EXPECT_TRUE(DataModified);
        RoundTrip();
        // Read again from the file, the boxes show the same.
        EXPECT_EQ(GetPedigreeIndex(P("@I3@"), r.pair, QStringLiteral("_FREL")), r.readFather);
        EXPECT_EQ(GetPedigreeIndex(P("@I3@"), r.pair, QStringLiteral("_MREL")), r.readMother);
    }
}

TEST_F(ParentPairs, OneParentsRelationReplacesTheCommonPedigree)
{
    TPerson* clara = P("@I3@");
    EXPECT_TRUE(StorePedigree(clara, 1, QStringLiteral("PEDI"), prsAdopted));
    TPedigreeBoxes boxes{prsStep, prsAdopted, prsAdopted, prsAdopted, true, true};
    EXPECT_TRUE(StorePedigreeBoxes(clara, 1, boxes));
    EXPECT_EQ(Under(clara->Data->FindChildN(u"FAMC", 1)), QString());
    EXPECT_EQ(Under(F("@F2@")->FindChildWithValue(u"CHIL", QStringLiteral("@I3@"))),
              QStringLiteral("_MREL adopted|_FREL step"));
    // Birth for both deletes every line of the pair.
    TPedigreeBoxes birth{prsBirth, prsStep, prsBirth, prsAdopted, true, true};
    EXPECT_TRUE(StorePedigreeBoxes(clara, 1, birth));
    EXPECT_EQ(Under(F("@F2@")->FindChildWithValue(u"CHIL", QStringLiteral("@I3@"))), QString());
    // Boxes left as shown, or disabled, write nothing.
    clara->Modified = false;
    TPedigreeBoxes same{prsBirth, prsBirth, prsStep, prsStep, true, false};
    EXPECT_FALSE(StorePedigreeBoxes(clara, 1, same));
    EXPECT_FALSE(clara->Modified);
    RoundTrip();
}

TEST_F(ParentPairs, StoredWordsAreReadAsTheirBoxIndex)
{
    const struct {
        const char* word;
        int index;
    } words[] = {{"", 0},        {"birth", 0},      {"NATURAL", 0},    {"Family member", 0}, {"Adopted", 1},
                 {"step", 2},    {"foster", 3},     {"related", 4},    {"guardian", 5},      {"sealed", 6},
                 {"sealing", 6}, {"unknown", 7},    {"stepchild", -1}, {"natürlich", -1}};
    for (const auto& w : words)
        EXPECT_EQ(ParentRelationIndex(QString::fromUtf8(w.word)), w.index) << w.word;
    // The FAMC line's own _FREL is read only without a CHIL relation.
    TPerson* clara = P("@I3@");
    clara->Data->FindChildN(u"FAMC", 1)->AddChildByPath(u"_FREL", QStringLiteral("guardian"));
    EXPECT_EQ(GetPedigreeIndex(clara, 1, QStringLiteral("_FREL")), prsGuardian);
    F("@F2@")->FindChildWithValue(u"CHIL", QStringLiteral("@I3@"))->AddChildByPath(u"_FREL", QStringLiteral("step"));
    EXPECT_EQ(GetPedigreeIndex(clara, 1, QStringLiteral("_FREL")), prsStep);
    EXPECT_EQ(GetPedigreeIndex(clara, 5, QStringLiteral("_FREL")), prsBirth);
}

TEST_F(ParentPairs, DeletingAPairLeavesTheOtherChildrenOfItsParents)
{
    TPerson* clara = P("@I3@");
    TMyData* f2 = F("@F2@");
    EXPECT_TRUE(DeleteParentPair(clara, f2));
    EXPECT_TRUE(DataModified);
    EXPECT_EQ(Families(), QStringList({QStringLiteral("Anton+Berta:Clara"), QStringLiteral("Dieter+Edith:Fritz")}));
    EXPECT_EQ(clara->CountTag(u"FAMC"), 1);
    EXPECT_EQ(P("@I6@")->GetFather(), P("@I4@"));
    EXPECT_EQ(P("@I4@")->ChildCount(), 1);
    RoundTrip();
}

TEST_F(ParentPairs, RemovingTheParentsOfAPairOneByOne)
{
    TPerson* clara = P("@I3@");
    ASSERT_TRUE(RemoveParentFromPair(clara, 1, 1));  // Dieter leaves: Clara goes to Edith alone
    EXPECT_EQ(Families(), QStringList({QStringLiteral("-+Edith:Clara"), QStringLiteral("Anton+Berta:Clara"),
                                       QStringLiteral("Dieter+Edith:Fritz")}));
    TMyData* alone = clara->GetParentFamilyN(1);
    ASSERT_NE(alone, nullptr);
    ASSERT_TRUE(RemoveParentFromPair(clara, 1, 2));  // nobody left: Clara leaves the pair
    EXPECT_EQ(Families(), QStringList({QStringLiteral("-+Edith:"), QStringLiteral("Anton+Berta:Clara"),
                                       QStringLiteral("Dieter+Edith:Fritz")}));
    EXPECT_EQ(clara->CountTag(u"FAMC"), 1);
    EXPECT_EQ(P("@I4@")->GetChangeDateText().isEmpty(), false);
    RoundTrip();
}

TEST_F(ParentPairs, AParentChosenForANewPairMakesItsFamily)
{
    TPerson* clara = P("@I3@");
    TPerson* fritz = P("@I6@");
    TMyData* made = SetParentOfPair(clara, nullptr, 1, fritz);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(GetHusband(made), fritz);
    EXPECT_EQ(GetWife(made), nullptr);
    EXPECT_EQ(clara->CountTag(u"FAMC"), 3);
    EXPECT_EQ(clara->Data->FindChildN(u"FAMC", 2)->GetValue(), made->GetXrefId());
    // The mother of that pair: the family of the two is taken, the old one goes.
    TMyData* both = SetParentOfPair(clara, made, 2, P("@I2@"));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(GetHusband(both), fritz);
    EXPECT_EQ(GetWife(both), P("@I2@"));
    EXPECT_EQ(clara->CountTag(u"FAMC"), 3);
    EXPECT_TRUE(HasChildPerson(both, clara));
    RoundTrip();
}

TEST_F(ParentPairs, MakingAPairPrimarySwapsTheFamilyLinks)
{
    TPerson* clara = P("@I3@");
    EXPECT_EQ(clara->GetFather(), P("@I1@"));
    EXPECT_TRUE(MakePairPrimary(clara, 1));
    EXPECT_EQ(clara->Data->FindChildN(u"FAMC", 0)->GetValue(), QStringLiteral("@F2@"));
    EXPECT_EQ(clara->Data->FindChildN(u"FAMC", 1)->GetValue(), QStringLiteral("@F1@"));
    EXPECT_EQ(clara->GetFather(), P("@I4@"));
    EXPECT_FALSE(MakePairPrimary(clara, 0));
    RoundTrip();
}

TEST_F(ParentPairs, LabelsOfASameSexPair)
{
    QString father, mother;
    TMyData* f1 = F("@F1@");
    ParentPairLabels(f1, father, mother);
    EXPECT_EQ(father, TranslateKey(QStringLiteral("Father")) + u':');
    EXPECT_EQ(mother, TranslateKey(QStringLiteral("Mother")) + u':');
    f1->SetValueByPath(u"_TYPE", QStringLiteral("same-sex"));
    P("@I1@")->SetSex(2);
    ParentPairLabels(f1, father, mother);
    EXPECT_EQ(father, TranslateKey(QStringLiteral("Mother")) + u':');
    EXPECT_EQ(mother, TranslateKey(QStringLiteral("Mother")) + u':');
    // The next pair that is not same-sex is reset.
    ParentPairLabels(F("@F2@"), father, mother);
    EXPECT_EQ(father, TranslateKey(QStringLiteral("Father")) + u':');
    EXPECT_EQ(mother, TranslateKey(QStringLiteral("Mother")) + u':');
}

}  // namespace
}  // namespace wzk::test
