// The manager commands on small files made to lose data: each row runs one
// command, checks what must stay, then the link check, a GEDCOM write and a
// re-read that finds the same.

#include "PlaceFixture.h"

#include "managers/PlaceEditor.h"
#include "managers/SourceRecords.h"

#include <functional>

namespace wzk::test {
namespace {

class ManagerKeepsData : public PlaceTest {
protected:
    static TMyData* Record(const char* type, const char* id)
    {
        return AllData->GetRecord(QString::fromLatin1(type), QString::fromLatin1(id));
    }
    static QStringList Broken()
    {
        QStringList broken;
        AllData->ReportBrokenLinks(&broken);
        return broken;
    }
};

TEST_F(ManagerKeepsData, EachCommandKeepsWhatIsStillUsed)
{
    struct Row {
        const char* file;
        std::function<void()> command;
        std::function<void()> check;  // after the command and again after the re-read
    };
    const Row rows[] = {
        // A place used only by a family without partners is in use: it is
        // not removed, and renaming it reaches the family's event.
        {"family-without-partners-place.ged",
         [] {
             EXPECT_EQ(TPlaceEditor::UnusedPlaces(), QStringList{QStringLiteral("Leer")});
             EXPECT_EQ(TPlaceEditor::DeleteUnusedPlaces(), 1);
             TPlaceEditor editor;
             TPlaceFields f = editor.ShowPlace(QStringLiteral("Altdorf"));
             f.Name.SetModified(QStringLiteral("Neudorf"));
             TestUi().answersByKey[QStringLiteral("ChangePlaceQuestion")] = IDYES;
             editor.StorePlace(f, true);
         },
         [] {
             ASSERT_TRUE(Loc("@L1@"));
             EXPECT_EQ(Loc("@L1@")->GetValueByPath(u"NOTE"), QStringLiteral("Kirchdorf am Hang"));
             EXPECT_EQ(Loc("@L1@")->GetValueByPath(u"MAP.LATI"), QStringLiteral("N50.1"));
             EXPECT_EQ(Loc("@L2@"), nullptr);
             EXPECT_EQ(Record("FAM", "@F1@")->GetValueByPath(u"RESI.PLAC"), QStringLiteral("Neudorf"));
             EXPECT_EQ(Loc("@L1@")->GetValueByPath(u"NAME"), QStringLiteral("Neudorf"));
             EXPECT_EQ(Ids(QStringLiteral("Neudorf")), QStringList{QStringLiteral("@F1@")});
             EXPECT_TRUE(TPlaceEditor::UnusedPlaces().isEmpty());
         }},
        // A source cited only by a family without partners is in use.
        {"family-without-partners-source.ged",
         [] {
             TSourceCitations citations;
             citations.Build();
             EXPECT_EQ(DeleteSources(UnusedSources(AllSources(), citations)), 1);
         },
         [] {
             EXPECT_TRUE(Record("SOUR", "@S1@"));
             EXPECT_EQ(Record("SOUR", "@S2@"), nullptr);
             EXPECT_EQ(Record("FAM", "@F1@")->GetValueByPath(u"CENS.SOUR"), QStringLiteral("@S1@"));
         }},
        // Merging two sources moves every line the kept one lacks.
        {"source-merge-lines.ged",
         [] { EXPECT_EQ(MergeSources(Record("SOUR", "@S1@"), Record("SOUR", "@S2@")), 1); },
         [] {
             const TMyData* s = Record("SOUR", "@S1@");
             ASSERT_TRUE(s);
             EXPECT_EQ(Record("SOUR", "@S2@"), nullptr);
             EXPECT_TRUE(s->FindChildWithValue(u"REPO", QStringLiteral("@R1@")));
             const TMyData* repo = s->FindChildWithValue(u"REPO", QStringLiteral("@R2@"));
             ASSERT_TRUE(repo);
             EXPECT_EQ(repo->GetValueByPath(u"CALN"), QStringLiteral("17/3"));
             EXPECT_EQ(repo->GetValueByPath(u"CALN.MEDI"), QStringLiteral("Book"));
             EXPECT_EQ(s->GetValueByPath(u"REFN"), QStringLiteral("4711"));
             EXPECT_EQ(s->GetValueByPath(u"REFN.TYPE"), QStringLiteral("Signatur"));
             EXPECT_EQ(s->GetValueByPath(u"DATA.AGNC"), QStringLiteral("Bistum Mainz"));
             EXPECT_TRUE(s->GetValueByPath(u"DATA.EVEN.DATE").contains(QStringLiteral("1800 "))) << "a date range";
             EXPECT_EQ(s->GetValueByPath(u"_UID"), QStringLiteral("6B1A0D1E2F3A4B5C6D7E8F9A0B1C2D3E"));
             EXPECT_EQ(s->GetValueByPath(u"_ARCHIVNR"), QStringLiteral("A-99"));
             EXPECT_EQ(s->GetValueByPath(u"NOTE"), QStringLiteral("Abschrift von 1950"));
             EXPECT_EQ(s->GetValueByPath(u"TITL"), QStringLiteral("Kirchenbuch Altdorf"));
             EXPECT_EQ(s->GetValueByPath(u"AUTH"), QStringLiteral("Pfarramt Altdorf"));
             EXPECT_EQ(s->GetValueByPath(u"PUBL"), QStringLiteral("Altdorf 1700 ; Mainz 1950"));
             EXPECT_EQ(P("@I1@")->GetValueByPath(u"BIRT.SOUR"), QStringLiteral("@S1@"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        ASSERT_TRUE(Read(QStringLiteral(WZK_FIXTURE_DIR "/managers/") + QString::fromLatin1(row.file)));
        row.command();
        row.check();
        EXPECT_TRUE(Broken().isEmpty()) << Broken().join(u'|').toStdString();
        WriteAndReadBack();
        row.check();
        EXPECT_TRUE(Broken().isEmpty()) << Broken().join(u'|').toStdString();
    }
}

}  // namespace
}  // namespace wzk::test
