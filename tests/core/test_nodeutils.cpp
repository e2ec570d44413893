// Counting, moving, copying, bulk changes, trimming and text matches over
// record trees.

#include "PersonFixture.h"
#include "base/StringList.h"
#include "core/NodeUtils.h"
#include "services/Language.h"

namespace wzk::test {
namespace {

// Builds small trees from level-numbered text, runs one group of tree helpers on them and checks
// the result by counts, node pointers or a one-line dump. Bare persons serve where the record
// stands alone; tests that follow links put sources, media or families into the shared AllData
// first. The fixture adds nothing to PersonTest. Several tests depend on child positions, so the
// order of lines in the built text matters.
class NodeUtils : public PersonTest {};

// Puts the dump on one line so that a whole tree fits in one literal. A line break inside a value
// becomes a bar as well. The root isn't part of the dump.
QString OneLineDump(const TMyData* node) { return DumpTree(node).replace(u'\n', u'|'); }

TEST_F(NodeUtils, CountsAndFinds)
{
    BarePerson p;
    BuildTree(p.Data,
              "1 NOTE a\n1 NOTE b\n2 NOTE c\n1 NOTE\n1 EVEN\n2 TYPE Taufpate\n1 EVEN\n2 TYPE Taufpate\n2 DATE 1900\n"
              "1 EVEN x\n2 TYPE Taufpate\n1 birt");
    // Only direct children count, so "NOTE c" below the second note is left out; CountTagDeep
    // includes it and gives 4.
    EXPECT_EQ(CountChildren(p.Data, u"NOTE"), 3);
    // Tags are compared with their case: the "birt" line is no BIRT.
    EXPECT_EQ(CountChildren(p.Data, u"BIRT"), 0);
    EXPECT_EQ(CountChildren(p.Data->GetChild(3), u"NOTE"), 0);
    EXPECT_EQ(CountTagEntries(p.Data, u"EVEN"), 3);
    EXPECT_EQ(CountSameTagSiblings(p.Data->GetChild(1)), 3);
    // A line counts itself among its siblings, so the root, which has none, gives 1.
    EXPECT_EQ(CountSameTagSiblings(p.Data), 1);
    EXPECT_EQ(CountTagDeep(p.Data, u"NOTE"), 4);
    EXPECT_TRUE(HasTagDeep(p.Data, u"TYPE"));
    EXPECT_FALSE(HasTagDeep(p.Data, u"SOUR"));
    EXPECT_EQ(CountChildrenOfKind(p.Data, u"EVEN", QStringLiteral("Taufpate")), 3);
    // The third note is the first without a value. Index 2 therefore shows that notes with text
    // are passed over.
    EXPECT_EQ(FindEmptyChild(p.Data, u"NOTE"), p.Data->GetChild(2));
    // Bare means no value and nothing below except the TYPE. All three EVEN lines have the type,
    // but the second also has a DATE and the third the value x.
    EXPECT_EQ(FindBareFactWithType(p.Data, u"EVEN", QStringLiteral("Taufpate")), p.Data->GetChild(3));
    EXPECT_EQ(FindBareFactWithType(p.Data, u"EVEN", QStringLiteral("taufpate")), nullptr);
    EXPECT_EQ(GetTagWithType(p.Data->GetChild(3)), "EVEN.Taufpate");
    EXPECT_EQ(GetTagWithType(p.Data->GetChild(0)), "NOTE");
}

TEST_F(NodeUtils, BareFactSkipsFactsWithMoreLinesOrAValue)
{
    BarePerson p;
    BuildTree(p.Data, "1 EVEN\n2 TYPE T\n2 DATE 1900\n1 EVEN v\n2 TYPE T");
    EXPECT_EQ(FindBareFactWithType(p.Data, u"EVEN", QStringLiteral("T")), nullptr);
}

TEST_F(NodeUtils, AdoptChildMovesOnceAndRefusesLoops)
{
    BarePerson p;
    BuildTree(p.Data, "1 BIRT\n2 SOUR s\n3 PAGE 1\n1 DEAT");
    TMyData* birth = p.Data->GetChild(0);
    TMyData* death = p.Data->GetChild(1);
    TMyData* source = birth->GetChild(0);
    EXPECT_TRUE(AdoptChild(death, source));
    EXPECT_EQ(OneLineDump(p.Data), "1 BIRT|1 DEAT|2 SOUR s|3 PAGE 1");
    // Adopting a line that is already there succeeds without adding it twice.
    EXPECT_TRUE(AdoptChild(death, source));
    EXPECT_EQ(death->ChildCount(), 1);
    // The source now lies below the death, so this move would close a loop. A line can't adopt
    // itself either, and a whole record held by AllData is refused as a child.
    EXPECT_FALSE(AdoptChild(source, death));
    EXPECT_FALSE(AdoptChild(source, source));
    EXPECT_FALSE(AdoptChild(death, nullptr));
    EXPECT_FALSE(AdoptChild(death, AllData->NewRecord(QStringLiteral("NOTE"), QStringLiteral("@N1@"))));
}

TEST_F(NodeUtils, AppendCopyJoinsContinuationLines)
{
    BarePerson from, to;
    BuildTree(from.Data, "1 NOTE erste\n2 CONT zweite\n2 CONC +\n1 BIRT\n2 DATE 1900\n2 PLAC Ulm");
    // The result counts the line copied, not those below it: BIRT comes with two lines and still
    // gives 1.
    EXPECT_EQ(AppendCopy(to.Data, from.Data->GetChild(0)), 1);
    EXPECT_EQ(AppendCopy(to.Data, from.Data->GetChild(1)), 1);
    EXPECT_EQ(AppendCopy(to.Data, nullptr), 0);
    // CONT starts a new line in the value and CONC joins on without a break, so "zweite" and "+"
    // become "zweite+".
    EXPECT_EQ(OneLineDump(to.Data), "1 NOTE erste|zweite+|1 BIRT|2 DATE 1900|2 PLAC Ulm");
}

TEST_F(NodeUtils, SettingsAndReplacementsReachEveryMatchingLine)
{
    BarePerson p;
    BuildTree(p.Data, "1 BIRT\n2 PLAC Ulm\n3 _LOC @L1@\n1 DEAT\n2 PLAC Ulm\n1 BURI\n2 PLAC Bonn\n3 _LOC @L2@");
    TStringList settings;
    // Each setting is a path below the matching line, an equals sign and a value. Missing steps
    // are created, here MAP and then LATI, and an empty value removes the line, as with _LOC under
    // the birth.
    settings.Add(QStringLiteral("MAP.LATI=N48.4"));
    settings.Add(QStringLiteral("_LOC="));
    ApplyValuesWhere(p.Data, u"PLAC", QStringLiteral("Ulm"), settings);
    EXPECT_EQ(OneLineDump(p.Data),
              "1 BIRT|2 PLAC Ulm|3 MAP|4 LATI N48.4|1 DEAT|2 PLAC Ulm|3 MAP|4 LATI N48.4|1 BURI|2 PLAC Bonn|"
              "3 _LOC @L2@");

    TStringList table(true);
    auto* bonn = new TStringList;
    bonn->Add(QStringLiteral("MAP.LONG=E7.1"));
    // The key is the place value to look for and the attached list holds the settings for it, so
    // one pass can treat each place differently.
    table.AddObject(QStringLiteral("Bonn"), bonn);
    ApplyValuesFromTable(p.Data, u"PLAC", table);
    EXPECT_EQ(p.Data->GetValueByPath(u"BURI.PLAC.MAP.LONG"), "E7.1");
    delete bonn;

    ReplaceValueWhere(p.Data, u"PLAC", QStringLiteral("Ulm"), QStringLiteral("Neu-Ulm"));
    EXPECT_EQ(p.Data->GetValueByPath(u"BIRT.PLAC"), "Neu-Ulm");
    EXPECT_EQ(p.Data->GetValueByPath(u"DEAT.PLAC"), "Neu-Ulm");
    EXPECT_EQ(p.Data->GetValueByPath(u"BURI.PLAC"), "Bonn");
}

TEST_F(NodeUtils, TrimValuesLogsEachChangeUnderOneHeading)
{
    TPerson* p = Make(QStringLiteral("Riro"));
    // Making the person may already have set this global flag; it is cleared so that the checks
    // below see only what TrimValues does.
    DataModified = false;
    TStringList log;
    log.Add(QStringLiteral("before"));
    EXPECT_FALSE(p->TrimValues(&log));
    // With nothing to trim, not even the heading is logged.
    EXPECT_EQ(log.Count(), 1);
    EXPECT_FALSE(DataModified);

    p->Data->SetValueByPath(u"BIRT.PLAC", QStringLiteral("  Ulm\t"));
    p->Data->SetValueByPath(u"OCCU", QStringLiteral("Bauer \r\n"));
    EXPECT_TRUE(p->TrimValues(&log));
    EXPECT_TRUE(DataModified);
    EXPECT_EQ(p->GetValueByPath(u"BIRT.PLAC"), "Ulm");
    EXPECT_EQ(p->GetValueByPath(u"OCCU"), "Bauer");
    // The earlier entry, one heading and one line for each of the two changes.
    ASSERT_EQ(log.Count(), 4);
    EXPECT_EQ(log[1], "- " + TranslateKey(QStringLiteral("RemovedSpaces")));
    // The tab after "Ulm" appears as a space in the log, which keeps the entry on one line.
    EXPECT_EQ(log[2], "  > INDI / BIRT / PLAC / '  Ulm ' => 'Ulm'");
    EXPECT_TRUE(log[3].startsWith(QStringLiteral("  > INDI / OCCU / 'Bauer")));
    EXPECT_FALSE(TrimValues(p->Data, nullptr));
}

TEST_F(NodeUtils, TextMatchesCountLinkedSourcesOncePerCitation)
{
    TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
    BuildTree(source, "1 TITL Kirchenbuch Ulm\n1 TEXT Ulm 1900");
    TPerson* p = Make(QStringLiteral("Riro"));
    BuildTree(p->Data, "1 BIRT\n2 PLAC Ulm\n2 SOUR @S1@\n1 DEAT\n2 SOUR @S1@\n1 _UID Ulm\n1 ASSO @I9@");
    TStringList lines;
    // The birth place gives 1, and each of the two citations gives 2, for the title and the text
    // of the source: 1 + 2 + 2 = 5. The _UID value isn't counted. The list has one line per
    // citation, so it is shorter than the count.
    EXPECT_EQ(CountTextMatches(p->Data, QStringLiteral("Ulm"), &lines, 0), 5);
    EXPECT_EQ(lines.ToStringList(),
              QStringList({QStringLiteral(" - BIRT: Ulm"), QStringLiteral(" - BIRT: @S1@"),
                           QStringLiteral(" - DEAT: @S1@")}));
    EXPECT_EQ(CountTextMatches(p->Data, QStringLiteral("Ulm"), nullptr, 20), 0);
    EXPECT_EQ(CountTextMatches(p->Data, QStringLiteral("ulm"), nullptr, 0), 0);
}

TEST_F(NodeUtils, TextMatchesFollowTheFamilies)
{
    TPerson* a = Make(QStringLiteral("Riro"), 1);
    TPerson* b = Make(QStringLiteral("Ria"), 2);
    TMyData* family = AllData->MakeFamily(a, b, true);
    family->SetValueByPath(u"MARR.PLAC", QStringLiteral("Kiel"));
    // The place stands only in the family record, so the hit proves that the search follows FAMS.
    // The partner's link to the same family adds no second hit.
    EXPECT_EQ(CountTextMatches(a->Data, QStringLiteral("Kiel"), nullptr, 0), 1);
}

TEST_F(NodeUtils, MediaLookups)
{
    BuildTree(AllData->NewRecord(QStringLiteral("OBJE"), QStringLiteral("@O1@")), "1 FILE scan.PDF");
    BuildTree(AllData->NewRecord(QStringLiteral("OBJE"), QStringLiteral("@O2@")), "1 FILE c:\\bilder\\Foto.PNG");
    BarePerson p;
    BuildTree(p.Data, "1 OBJE\n2 FILE a.jpg\n1 OBJE @O1@\n1 OBJE @O2@\n1 OBJE @O9@\n1 NOTE x.jpg");
    // File names match without regard to case, both for a FILE directly below OBJE and for one in
    // a linked record. A name in a NOTE is no media file.
    EXPECT_TRUE(HasMediaFile(p.Data, QStringLiteral("A.JPG")));
    EXPECT_TRUE(HasMediaFile(p.Data, QStringLiteral("c:\\BILDER\\foto.png")));
    EXPECT_FALSE(HasMediaFile(p.Data, QStringLiteral("x.jpg")));
    EXPECT_FALSE(HasMediaFile(p.Data, QString()));
    // a.jpg and Foto.PNG count. The PDF is no image, and @O9@ names a record that doesn't exist.
    EXPECT_EQ(CountImageMedia(p.Data), 2);
    EXPECT_EQ(CountImageMedia(nullptr), 0);
}

}  // namespace
}  // namespace wzk::test
