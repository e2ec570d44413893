// The source manager's model: the citation index, showing and storing a
// source, and adding, editing, merging and deleting sources, each checked
// with the link check and a GEDCOM round trip.

#include "PlaceFixture.h"

#include "core/NodeUtils.h"
#include "core/PersonList.h"
#include "core/RecordTexts.h"
#include "managers/SourceRecords.h"

namespace wzk::test {
namespace {

// S1 cited by Anna's birth, Bernd and a note record; S2 only inside the
// family of both; S3 empty and unused; S4 a short title without long
// title; S5 cited by a place record only.  (The reader gives an empty
// source the short title "." and drops empty notes: such records are made
// in the tests themselves.)
const char* kSourceFamily = R"(0 HEAD
1 CHAR UTF-8
1 GEDC
2 VERS 5.5.1
0 @I1@ INDI
1 NAME Anna /Alt/
1 BIRT
2 DATE 1900
2 SOUR @S1@
3 PAGE 12
1 FAMS @F1@
0 @I2@ INDI
1 NAME Bernd /Bau/
1 SOUR @S1@
1 FAMS @F1@
0 @I3@ INDI
1 NAME Carl /Cramer/
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 MARR
2 SOUR @S2@
0 @N1@ NOTE Aus dem Kirchenbuch
1 SOUR @S1@
0 @S1@ SOUR
1 TITL Kirchenbuch Köln
2 CONT Band 2
1 TEXT eins
1 TEXT
1 TEXT drei
0 @S2@ SOUR
1 ABBR Standesamt
1 TITL Standesamt Berlin
1 NOTE echte Notiz
0 @S3@ SOUR
1 ABBR .
0 @S4@ SOUR
1 ABBR Nur Kurz
0 @S5@ SOUR
1 TITL Ortsquelle
0 @L1@ _LOC
1 NAME Koeln
1 SOUR @S5@
0 TRLR
)";

class SourceRecordsTest : public PlaceTest {
protected:
    void SetUp() override
    {
        PlaceTest::SetUp();
        Load(kSourceFamily);
        ClearDataModified();
    }
    static TMyData* S(const char* id) { return AllData->GetRecord(QStringLiteral("SOUR"), QString::fromLatin1(id)); }
    static TMyData* EmptySource() { return AllData->CreateRecord(QStringLiteral("SOUR")); }
    static QString Lf(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
    // Every line of the whole store that cites the id.
    static int CitationsOf(const QString& id)
    {
        int n = 0;
        std::function<void(const TMyData*)> walk = [&](const TMyData* node) {
            for (int i = 0; i < node->ChildCount(); ++i) {
                const TMyData* c = node->GetChild(i);
                n += c->GetTag() == u"SOUR" && c->GetValue() == id;
                walk(c);
            }
        };
        for (int t = 0; t < AllData->RecordTypeCount(); ++t) {
            const TRecordList* list = AllData->RecordListAt(t);
            for (int i = 0; i < list->Count(); ++i)
                walk(list->RecordAt(i));
        }
        return n;
    }
    // The link check finds nothing, and the data reads back the same.
    void CheckAndReread()
    {
        QStringList broken;
        AllData->ReportBrokenLinks(&broken);
        EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
        const int sources = int(AllSources().size());
        WriteAndReadBack();
        EXPECT_EQ(int(AllSources().size()), sources);
        broken.clear();
        AllData->ReportBrokenLinks(&broken);
        EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
    }
};

TEST_F(SourceRecordsTest, OneWalkFindsEveryCitation)
{
    TSourceCitations c;
    c.Build();
    EXPECT_EQ(c.Persons(QStringLiteral("@S1@")), (QList<TPerson*>{P("@I1@"), P("@I2@")}));
    // Through the family both partners cite it.
    EXPECT_EQ(c.Persons(QStringLiteral("@S2@")), (QList<TPerson*>{P("@I1@"), P("@I2@")}));
    EXPECT_EQ(c.OtherRecordCount(QStringLiteral("@S1@")), 1);
    EXPECT_FALSE(c.IsUsed(QStringLiteral("@S3@")));
    EXPECT_TRUE(c.IsUsed(QStringLiteral("@S5@")));  // by the place record
    EXPECT_EQ(PersonsCitingSource(QStringLiteral("@S2@")).size(), 2);
    EXPECT_EQ(UnusedSources(AllSources(), c), (QList<TMyData*>{S("@S3@"), S("@S4@")}));
}

TEST_F(SourceRecordsTest, ShowingASource)
{
    TSourceEditor e;
    TSourceFields f = e.Show(S("@S1@"));
    EXPECT_EQ(f.ShortTitle.Text, QStringLiteral("Kirchenbuch Köln"));
    EXPECT_TRUE(f.ShortTitle.Modified);  // taken from the long title
    EXPECT_EQ(f.Citation.Text, QStringLiteral("eins\ndrei"));
    EXPECT_FALSE(DataModified);
    // Two empty notes before a filled one go when the source is shown.
    TMyData* notes = EmptySource();
    notes->SetValueByPath(u"TITL", QStringLiteral("Notizen"));
    notes->NewChild(u"NOTE");
    notes->NewChild(u"NOTE");
    notes->AddChildByPath(u"NOTE", QStringLiteral("echte Notiz"));
    ClearDataModified();
    f = e.Show(notes);
    EXPECT_EQ(f.Note.Text, QStringLiteral("echte Notiz"));
    EXPECT_EQ(CountChildren(notes, u"NOTE"), 1);
    EXPECT_TRUE(DataModified);
    EXPECT_EQ(GetSourceShortTitle(EmptySource()), QStringLiteral("..."));
}

// Only the user's changes count: the short title made from the long one is
// written with them, never on its own.
TEST_F(SourceRecordsTest, TheMadeShortTitleIsNoChangeOfTheUsers)
{
    TSourceEditor e;
    TSourceFields f = e.Show(S("@S1@"));
    EXPECT_FALSE(e.UserChanged(f));
    EXPECT_EQ(e.Store(f), S("@S1@"));
    EXPECT_TRUE(S("@S1@")->GetValueByPath(u"ABBR").isEmpty());
    EXPECT_FALSE(DataModified);
    f.ShortTitle.SetModified(QStringLiteral("KB Köln"));
    EXPECT_TRUE(e.UserChanged(f));
    f = e.Show(S("@S1@"));
    f.Note.SetModified(QStringLiteral("neu"));
    EXPECT_TRUE(e.UserChanged(f));
}

TEST_F(SourceRecordsTest, EditingStoresTheChangedFields)
{
    TSourceEditor e;
    TSourceFields f = e.Show(S("@S1@"));
    f.Citation.SetModified(QStringLiteral("eins\ndrei"));
    f.Author.SetModified(QStringLiteral("Pfarrer Weiß"));
    TSourceEditor::Outcome outcome;
    EXPECT_EQ(e.Store(f, &outcome), S("@S1@"));
    EXPECT_EQ(outcome, TSourceEditor::Outcome::Stored);
    EXPECT_EQ(S("@S1@")->GetValueByPath(u"ABBR"), QStringLiteral("Kirchenbuch Köln"));
    EXPECT_EQ(CountChildren(S("@S1@"), u"TEXT"), 1);
    EXPECT_EQ(S("@S1@")->GetValueByPath(u"AUTH"), QStringLiteral("Pfarrer Weiß"));
    // No title at all: refused, nothing written.
    TMyData* untitled = EmptySource();
    f = e.Show(untitled);
    f.Publication.SetModified(QStringLiteral("Verlag"));
    EXPECT_EQ(e.Store(f, &outcome), nullptr);
    EXPECT_EQ(outcome, TSourceEditor::Outcome::MissingTitle);
    EXPECT_TRUE(untitled->GetValueByPath(u"PUBL").isEmpty());
    DeleteSourceWithCitations(untitled);
    CheckAndReread();
    EXPECT_EQ(S("@S1@")->GetValueByPath(u"AUTH"), QStringLiteral("Pfarrer Weiß"));
    EXPECT_EQ(Lf(S("@S1@")->GetValueByPath(u"TEXT")), QStringLiteral("eins\ndrei"));
}

TEST_F(SourceRecordsTest, AddingANewSource)
{
    TSourceEditor e;
    e.StartNew();
    TSourceFields f;
    f.Author.SetModified(QStringLiteral("nur Autor"));
    TSourceEditor::Outcome outcome;
    const int before = int(AllSources().size());
    EXPECT_EQ(e.Store(f, &outcome), nullptr);
    EXPECT_EQ(outcome, TSourceEditor::Outcome::MissingTitle);
    EXPECT_EQ(int(AllSources().size()), before);

    f.LongTitle.SetModified(QStringLiteral("Ortssippenbuch\nTeil 1"));
    bool titles = false;
    TMyData* made = e.Store(f, &outcome, &titles);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(titles);
    EXPECT_EQ(e.SourceState, 1);
    EXPECT_EQ(Lf(DumpTree(made)), QStringLiteral("1 ABBR Ortssippenbuch\n1 TITL Ortssippenbuch\nTeil 1\n1 AUTH nur Autor"));
    // A second store goes into the same record.
    f.Publication.SetModified(QStringLiteral("1990"));
    EXPECT_EQ(e.Store(f), made);
    EXPECT_EQ(int(AllSources().size()), before + 1);
    const QString id = made->GetXrefId();
    CheckAndReread();
    EXPECT_EQ(AllData->GetRecord(QStringLiteral("SOUR"), id)->GetValueByPath(u"PUBL"), QStringLiteral("1990"));
}

TEST_F(SourceRecordsTest, DeletingLeavesNoCitationBehind)
{
    struct Case {
        const char* id;
        int persons;
    } cases[] = {{"@S1@", 2}, {"@S2@", 2}, {"@S5@", 0}, {"@S3@", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        ASSERT_NE(S(c.id), nullptr);
        EXPECT_EQ(DeleteSourceWithCitations(S(c.id)), c.persons);
        EXPECT_EQ(S(c.id), nullptr);
        EXPECT_EQ(CitationsOf(id), 0);
        CheckAndReread();
        EXPECT_EQ(CitationsOf(id), 0);
    }
    // The family and its marriage stay; the citation's lines went with it.
    EXPECT_NE(AllData->GetRecord(QStringLiteral("FAM"), QStringLiteral("@F1@")), nullptr);
    EXPECT_EQ(P("@I1@")->Data->GetValueByPath(u"BIRT.DATE"), QStringLiteral("1900"));
    EXPECT_FALSE(P("@I1@")->Data->HasDescendant(u"PAGE"));
}

TEST_F(SourceRecordsTest, DeletingAnEmptySourceKeepsTheDataUnchanged)
{
    DeleteSourceWithCitations(EmptySource());
    EXPECT_FALSE(DataModified);
    DeleteSourceWithCitations(S("@S4@"));
    EXPECT_TRUE(DataModified);
}

TEST_F(SourceRecordsTest, CleaningCommands)
{
    TSourceCitations c;
    c.Build();
    EXPECT_EQ(DeleteSources(UnusedSources(AllSources(), c)), 2);
    EXPECT_EQ(S("@S3@"), nullptr);
    CheckAndReread();

    // S4 is gone already; S3 as well: add one with a short title only again.
    TMyData* shortOnly = AllData->CreateRecord(QStringLiteral("SOUR"));
    shortOnly->SetValueByPath(u"ABBR", QStringLiteral("Kurz"));
    P("@I3@")->AddChildByPath(u"SOUR", shortOnly->GetXrefId());
    const QString shortId = shortOnly->GetXrefId();
    EXPECT_EQ(DeleteSourcesWithoutTitle(AllSources()), 1);
    EXPECT_EQ(CitationsOf(shortId), 0);
    CheckAndReread();

    EmptyCitationTexts(AllSources());
    EXPECT_EQ(DumpTree(S("@S1@")).count(QStringLiteral("TEXT")), 2);
    EXPECT_TRUE(S("@S1@")->GetValueByPath(u"TEXT").isEmpty());
    EXPECT_TRUE(S("@S2@")->HasChild(u"TEXT"));
    CheckAndReread();
}

TEST_F(SourceRecordsTest, MergingRedirectsEveryCitation)
{
    S("@S2@")->SetValueByPath(u"AUTH", QStringLiteral("Amt"));
    EXPECT_EQ(MergeSources(S("@S1@"), S("@S2@")), 1);
    EXPECT_EQ(S("@S2@"), nullptr);
    EXPECT_EQ(CitationsOf(QStringLiteral("@S2@")), 0);
    EXPECT_EQ(CitationsOf(QStringLiteral("@S1@")), 4);
    EXPECT_EQ(S("@S1@")->GetValueByPath(u"AUTH"), QStringLiteral("Amt"));
    TSourceCitations c;
    c.Build();
    EXPECT_EQ(c.PersonCount(QStringLiteral("@S1@")), 2);
    CheckAndReread();
    EXPECT_EQ(CitationsOf(QStringLiteral("@S1@")), 4);
}

}  // namespace
}  // namespace wzk::test
