// A fact given another kind, and a marriage's witnesses, citations and
// media edited: each step survives writing GEDCOM, reading it again and
// the link check.

#include "CoreFixture.h"
#include "GedcomRoundTrip.h"
#include "PersonFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"

#include "core/EventLinks.h"
#include "core/FactEdits.h"
#include "core/FactSourceEdits.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/TagInfo.h"
#include "dates/DateKeywords.h"
#include "settings/UserFactTypes.h"
#include "services/UiService.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace wzk::test {
namespace {

// Edits facts of an imported family file and checks that each edit outlives an export and a new
// import. SetUp copies the file into a temporary folder, imports it there and clears the scripted
// answers. The long test is a table of steps run in order on the same data, so later rows build on
// earlier ones, as when a witness or citation is added, changed and removed. Persons and facts are
// looked up again in every step and check, because the data is read anew in between. The second
// test covers the requests that must leave the fact alone.
class FactReplaceTest : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        TestUi().Reset();
        ASSERT_TRUE(dir.isValid());
        const QString family = dir.filePath(QStringLiteral("family.ged"));
        // The import and all later round trips work with this copy in the temporary folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(WZK_FIXTURE_DIR "/person-editor/family.ged"), family));
        // Two yes answers are queued for the import. The reset after it clears the script, so the
        // tests see only the questions they cause themselves.
        TestUi().answers = {IDYES, IDYES};
        ASSERT_TRUE(ImportGedcomFile(family, gimOpen, true));
        RunAfterReadSteps(gimOpen);
        TestUi().Reset();
        ASSERT_NE(TagInfo, nullptr);
    }
    // Returns the first person whose given names match in full, so "Johann" would not find "Johann
    // Friedrich". Without a match it returns nullptr, and most callers use the result at once, so
    // a name must exist in the imported file.
    static TPerson* Named(const char* given)
    {
        const TRecordList* persons = AllData->GetRecordList(QStringLiteral("INDI"));
        for (int i = 0; i < persons->Count(); ++i)
            if (persons->PersonAt(i)->GetGivenNames() == QString::fromUtf8(given))
                return persons->PersonAt(i);
        return nullptr;
    }
    // The marriage of the first family. The step that turns a marriage into an engagement uses
    // family 1, so this one stays a MARR for all later rows.
    static TMyData* Marriage() { return Named("Johann Friedrich")->FindFamily(0)->FindChild(u"MARR"); }
    QTemporaryDir dir;
};

TEST_F(FactReplaceTest, ReplacedKindsWitnessesCitationsAndMediaSurviveGedcomAndTheLinkCheck)
{
    // A step makes the edit and its check only looks at the data, which is why the check can run a
    // second time after the round trip.
    const struct {
        const char* name;
        std::function<void()> step;
        std::function<void()> check;
    } steps[] = {
        {"an own kind made, given the fields of a birth in its file, renamed and read back",
         [&] {
             const QString folder = dir.filePath(QStringLiteral("EVEN_INDI"));
             QString file;
             // The file name goes in empty and comes back filled. The second call gets that same
             // name and so renames the kind instead of making another. The returned key is "EVEN."
             // followed by the name.
             EXPECT_EQ(WriteFactFile(folder, {QStringLiteral("Geburt daheim"), QStringLiteral("d"), false}, file),
                       QStringLiteral("EVEN.Geburt daheim"));
             {
                 // The block closes the file before AddFactType reads it; otherwise the appended
                 // line could still sit in the buffer.
                 QFile f(file);
                 ASSERT_TRUE(f.open(QIODevice::Append));
                 f.write("Attr=100100110001110001000\r\n");
             }
             TagInfo->AddFactType(file, true);
             EXPECT_GE(TagInfo->IndiTags.IndexOfName(QStringLiteral("EVEN.Geburt daheim")), 0);
             EXPECT_EQ(WriteFactFile(folder, {QStringLiteral("Hausgeburt"), QStringLiteral("d"), false}, file),
                       QStringLiteral("EVEN.Hausgeburt"));
             TUserFactType back;
             ASSERT_TRUE(ReadFactFile(file, back));
             EXPECT_EQ(back.name, QStringLiteral("Hausgeburt"));
             TagInfo->AddFactType(file, true);
             // Renamed in place: the old key is gone, the attributes stay.
             EXPECT_LT(TagInfo->IndiTags.IndexOfName(QStringLiteral("EVEN.Geburt daheim")), 0);
             // This shows that the attribute line outlived the renaming. The next step needs it,
             // since a kind that is not compatible with BIRT would be refused.
             EXPECT_TRUE(TagInfo->IndiTagsCompatible(QStringLiteral("EVEN.Hausgeburt"), QStringLiteral("BIRT")));
             TPerson* p = Named("Georg");
             TMyData* even = AddFactOfKind(p, QStringLiteral("EVEN.Hausgeburt"));
             ASSERT_NE(even, nullptr);
             even->SetValue(QStringLiteral("im Pfarrhaus"));
             p->SetModified(true);
         },
         [] {
             const TMyData* even = Named("Georg")->Data->FindChild(u"EVEN");
             ASSERT_NE(even, nullptr);
             EXPECT_EQ(even->GetValueByPath(u"TYPE"), QStringLiteral("Hausgeburt"));
         }},
        {"that EVEN with its value becomes a BIRT: the value, date and place stay",
         [] {
             TPerson* p = Named("Georg");
             TMyData* even = p->Data->FindChild(u"EVEN");
             ASSERT_NE(even, nullptr);
             even->AddChildByPath(u"DATE", QStringLiteral("3 MAR 1833"));
             even->AddChildByPath(u"PLAC", QStringLiteral("Lindenau"));
             // Existing births are removed so that the check's FindChild can only meet the
             // converted fact. The node is searched anew on each pass, because the one just
             // deleted must not be used again.
             for (TMyData* birt = p->Data->FindChild(u"BIRT"); birt; birt = p->Data->FindChild(u"BIRT"))
                 p->Data->DeleteChildAt(p->Data->IndexOfChild(birt));
             TestUi().answers = {IDYES};
             EXPECT_EQ(ReplaceFactKind(p, even, QStringLiteral("BIRT"), true), TFactReplacement::Replaced);
             // The stored key shows that the queued yes answered the question about replacing and
             // not some other prompt.
             EXPECT_EQ(TestUi().Keys().value(0), QStringLiteral("ReplaceThisFact"));
             EXPECT_TRUE(p->Modified);
         },
         [] {
             const TMyData* birt = Named("Georg")->Data->FindChild(u"BIRT");
             ASSERT_NE(birt, nullptr);
             EXPECT_EQ(birt->GetValue(), QStringLiteral("im Pfarrhaus"));
             // The TYPE line named the user's own kind; a BIRT is named by its tag, so the line
             // must be gone.
             EXPECT_EQ(birt->FindChild(u"TYPE"), nullptr);
             EXPECT_EQ(birt->GetValueByPath(u"PLAC"), QStringLiteral("Lindenau"));
         }},
        {"an own EVEN kind becomes another own kind: the type changes, the value stays",
         [] {
             TPerson* p = Named("Elisabeth");
             TMyData* even = p->Data->AddChildByPath(u"EVEN", QStringLiteral("Lehrerseminar"));
             even->AddChildByPath(u"TYPE", QStringLiteral("Ausbildung"));
             even->AddChildByPath(u"DATE", QStringLiteral("1850"));
             TestUi().answers = {IDYES};
             // The target key has two parts: EVEN is the tag, which stays, and Studium goes into
             // the TYPE line in place of Ausbildung.
             EXPECT_EQ(ReplaceFactKind(p, even, QStringLiteral("EVEN.Studium"), true), TFactReplacement::Replaced);
         },
         [] {
             const TMyData* even = Named("Elisabeth")->Data->FindChild(u"EVEN");
             ASSERT_NE(even, nullptr);
             EXPECT_EQ(even->GetValue(), QStringLiteral("Lehrerseminar"));
             EXPECT_EQ(even->GetValueByPath(u"TYPE"), QStringLiteral("Studium"));
             EXPECT_EQ(even->GetValueByPath(u"DATE"), QStringLiteral("1850"));
         }},
        {"a marriage becomes an engagement; its source stays",
         [] {
             TPerson* p = Named("Johann Friedrich");
             TMyData* marr = p->FindFamily(1)->FindChild(u"MARR");
             TestUi().answers = {IDYES};
             EXPECT_EQ(ReplaceFactKind(p, marr, QStringLiteral("ENGA"), true), TFactReplacement::Replaced);
         },
         [] {
             const TMyData* enga = Named("Johann Friedrich")->FindFamily(1)->FindChild(u"ENGA");
             ASSERT_NE(enga, nullptr);
             EXPECT_EQ(enga->GetValueByPath(u"SOUR"), QStringLiteral("@S2@"));
             // The date in memory need not have GEDCOM form, so it is converted before it is
             // compared.
             EXPECT_EQ(HeldDateToGedcom(enga->GetValueByPath(u"DATE")), QStringLiteral("5 MAY 1842"));
         }},
        {"a marriage witness is added",
         [] {
             TPerson* p = Named("Johann Friedrich");
             // The last argument is true in the calls that add, count, fetch and remove, so all of
             // them work on the same set of links.
             EXPECT_NE(AddPersonLink(p, Marriage(), Named("Jakob"), true), nullptr);
         },
         [] {
             ASSERT_EQ(CountPersonLinks(Marriage(), true), 1);
             EXPECT_EQ(GetLinkedPersonAt(Marriage(), 0, true), Named("Jakob"));
         }},
        {"the witness is removed",
         [] { EXPECT_TRUE(RemovePersonLink(Named("Johann Friedrich"), Marriage(), 0, true)); },
         [] { EXPECT_EQ(CountPersonLinks(Marriage(), true), 0); }},
        {"a citation of the marriage is added",
         [] {
             TPerson* p = Named("Johann Friedrich");
             TCitationInput in;
             in.text = QStringLiteral("Kirchenbuch Lindenau");
             // The quality is one higher than the stored QUAY, because 0 stands for no quality at
             // all. So 3 is written as 2.
             in.quality = 3;
             // With no citation given, the call creates one below the marriage and returns it.
             EXPECT_NE(StoreShownCitation(p, Marriage(), nullptr, in), nullptr);
         },
         [] {
             const TMyData* sour = Marriage()->FindChild(u"SOUR");
             ASSERT_NE(sour, nullptr);
             EXPECT_EQ(sour->GetValue(), QStringLiteral("Kirchenbuch Lindenau"));
             EXPECT_EQ(sour->GetValueByPath(u"QUAY"), QStringLiteral("2"));
         }},
        {"the citation is changed",
         [] {
             // Reading first matters because storing writes every field: a fresh input with only
             // the text would drop the quality.
             TCitationInput in = ReadCitation(Marriage()->FindChild(u"SOUR"));
             in.text = QStringLiteral("Kirchenbuch Lindenau 1831, S. 12");
             EXPECT_TRUE(StoreCitationInput(Named("Johann Friedrich"), Marriage()->FindChild(u"SOUR"), in));
         },
         [] {
             EXPECT_EQ(Marriage()->GetValueByPath(u"SOUR"), QStringLiteral("Kirchenbuch Lindenau 1831, S. 12"));
         }},
        {"a medium of the marriage is added",
         [] {
             TMyData* obje = Marriage()->AddChildByPath(u"OBJE", QString());
             obje->AddChildByPath(u"FILE", QStringLiteral("trauung.jpg"))->AddChildByPath(u"FORM", QStringLiteral("jpg"));
             Named("Johann Friedrich")->SetModified(true);
         },
         [] {
             EXPECT_EQ(Marriage()->GetValueByPath(u"OBJE.FILE"), QStringLiteral("trauung.jpg"));
         }},
        {"the medium's title and category are changed",
         [] {
             TMediaBoxes in;
             in.title = QStringLiteral("Trauschein");
             // Without this flag the title counts as not typed and is not written.
             in.titleModified = true;
             in.category = 2;
             EXPECT_TRUE(StoreMediaBoxes(Named("Johann Friedrich"), Marriage(), 0, in));
         },
         [] { EXPECT_EQ(Marriage()->GetValueByPath(u"OBJE.TITL"), QStringLiteral("Trauschein")); }},
        {"the medium and the citation are removed",
         [] {
             TPerson* p = Named("Johann Friedrich");
             // The last argument turns off the question, so no answer is queued here.
             EXPECT_TRUE(RemoveFactMedium(p, Marriage(), 0, false));
             DeleteCitation(p, Marriage()->FindChild(u"SOUR"));
         },
         [] {
             EXPECT_EQ(Marriage()->FindChild(u"OBJE"), nullptr);
             EXPECT_EQ(Marriage()->FindChild(u"SOUR"), nullptr);
             // After all the edits to witnesses, citations and media, the marriage still has its
             // own date.
             EXPECT_EQ(HeldDateToGedcom(Marriage()->GetValueByPath(u"DATE")), QStringLiteral("16 JAN 1831"));
         }},
    };
    // The first check shows that the edit worked, the second that nothing was lost in writing and
    // reading. The trace names the row, which helps because one failed step can upset the rows
    // after it.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        s.check();
        ExpectGedcomRoundTrip(&LinkProblems, dir.path());
        s.check();
    }
}

TEST_F(FactReplaceTest, NothingChangesForTheSameKindAnIncompatibleKindOrANo)
{
    TPerson* p = Named("Georg");
    TMyData* birt = p->Data->FindChild(u"BIRT");
    ASSERT_NE(birt, nullptr);
    const QString before = birt->GetTag();
    p->SetModified(false);
    // Asking for the kind the fact already has ends before any question, so the list of prompts
    // stays empty.
    EXPECT_EQ(ReplaceFactKind(p, birt, QStringLiteral("BIRT"), true), TFactReplacement::Nothing);
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    // An incompatible kind brings a message instead of the question.
    EXPECT_EQ(ReplaceFactKind(p, birt, QStringLiteral("SEX"), true), TFactReplacement::Incompatible);
    EXPECT_EQ(TestUi().Keys().value(0), QStringLiteral("NotCompatibleFacts"));
    // CHR is compatible with BIRT, so this time the question comes and the no decides. Tag and
    // Modified flag must be as before after all three calls.
    TestUi().answers = {IDNO};
    EXPECT_EQ(ReplaceFactKind(p, birt, QStringLiteral("CHR"), true), TFactReplacement::Declined);
    EXPECT_EQ(birt->GetTag(), before);
    EXPECT_FALSE(p->Modified);
    // The record itself has no kind to change.
    EXPECT_EQ(ReplaceFactKind(p, p->Data, QStringLiteral("CHR"), true), TFactReplacement::Nothing);
}

}  // namespace
}  // namespace wzk::test
