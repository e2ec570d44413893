// Link check and repair over the whole store: renumbering overlong ids,
// deleting and reporting links that name nothing, normalising links,
// redirecting or removing the links to a person, and the person-level
// entry points built on them.

#include "TestEnv.h"
#include "PersonFixture.h"
#include "core/Godparents.h"
#include "core/LinkCheck.h"
#include "core/PersonSearch.h"
#include "services/Language.h"
#include "ScriptedUi.h"

namespace wzk::test {
namespace {

// Runs the store-wide link functions of AllData on small hand-built stores and compares the
// resulting trees, return counts and report lines. Persons come from Make(), other records from
// Record(), and the calls inside a test stand in a fixed order because later checks build on the
// state the earlier calls left. SetUp clears the scripted UI once the base fixture is ready, so
// the progress counts belong to one test alone. Two tests repeat a pass and expect 0, which shows
// that the first pass left nothing for the second.
class LinkCheck : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        InstallGodparentHooks();
        TestUi().Reset();
    }

    // The text in lines carries level numbers, with level 1 directly below the new record; without
    // it the record has no lines. The pointer is the store's own node, so once a test lets the
    // record be deleted it may be compared but no longer followed.
    TMyData* Record(const QString& type, const QString& id, const QString& lines = QString())
    {
        TMyData* r = AllData->NewRecord(type, id);
        BuildTree(r, lines);
        return r;
    }
};

TEST_F(LinkCheck, ShorteningOverlongIds)
{
    struct Row {
        QString id;
        QString shortened;
    };
    // The store holds @I1@ and @I2@ and the ids of the earlier rows as changes.
    const QString x22 = QString(22, u'X');
    // A leading run of three or more equal characters becomes the character and its length: 22 X's
    // and I17 give X22I17, 23 A's and a 1 give A231. A run further back, as after I1, does not
    // count. Otherwise the id gets a number, which in these rows is the two stored persons plus
    // the changes so far plus one: 2 + 1 + 1 = 4 in the second row. The expected values therefore
    // depend on the order of the rows.
    const Row rows[] = {
        {"@" + x22 + "I17@", "@X22I17@"},
        {"@" + x22 + "i17@", "@I4@"},                    // @X22i17@ equals a change ignoring case
        {"@ABCDEFGHIJKLMNOPQRSTU@", "@I5@"},             // no run of three
        {"@" + QString(23, u'A') + "1@", "@A231@"},
        {"@" + QString(20, QChar(0xC4)) + "@", "@I7@"},  // the run is of a character above 127
        {"@XXXI234567890123456789@", "@I8@"},            // @X3I234567890123456789@ would be too long
        {"@I1XXXXXXXXXXXXXXXXXXX@", "@I9@"},
        {"@" + QString(19, u'Z') + "@", "@Z19@"},        // 21 characters
    };
    Make("A");
    Make("B");
    TIdChanges changes;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id.toStdString());
        const QString shortened = AllData->ShortenXrefId(QStringLiteral("INDI"), row.id, changes);
        EXPECT_EQ(shortened, row.shortened);
        // Entered before the next row runs, since a new id must differ from the changes as well as
        // from the ids in the store.
        changes.Add(row.id, shortened);
    }
    // An id counts as taken whatever its case, be it held by the store (@I2@) or only by a change
    // (@X22I17@). @I3@ is still free because the first number given out above was 4.
    EXPECT_FALSE(AllData->IsXrefIdFree(QStringLiteral("@i2@"), changes));
    EXPECT_FALSE(AllData->IsXrefIdFree(QStringLiteral("@x22I17@"), changes));
    EXPECT_TRUE(AllData->IsXrefIdFree(QStringLiteral("@I3@"), changes));
}

TEST_F(LinkCheck, CorrectLinksRenumbersAndRedirectsEveryLinkToTheRecord)
{
    const QString longPerson = u'@' + QString(22, u'X') + QStringLiteral("I17@");
    const QString longNote = u'@' + QString(22, u'N') + QStringLiteral("1@");
    auto* withRin = new TPerson(longPerson);
    const QString longP = u'@' + QString(21, u'P') + u'@';
    auto* withoutRin = new TPerson(longP);
    // A person made with an id carries a RIN line. Deleting it here gives one person for each
    // path: an existing RIN stays as it is, a missing one is written from the new id.
    withoutRin->Data->DeleteByPath(u"RIN");
    TPerson* shortId = Make("Short");
    // The same long id names a note and a person: each line keeps pointing
    // at the record its tag names.
    Record("NOTE", longPerson, "1 TEXT the note");
    Record("NOTE", longNote, "1 TEXT other");
    // The HUSB link is in lower case, so the old id must be matched without regard to case. The
    // CHIL link names a short id and has to come through unchanged.
    TMyData* family = Record("FAM", "@F1@",
                             "1 HUSB " + longPerson.toLower() + "\n1 WIFE " + longP + "\n1 NOTE " +
                                 longPerson + "\n1 CHIL " + shortId->XrefId);
    // A link far below its record.
    TMyData* deep = shortId->Data;
    // Twenty-five nested levels make sure that the walk reaches links at any such depth and not
    // just the first few levels below a record.
    for (int i = 0; i < 25; ++i)
        deep = deep->NewChild(u"EVEN");
    deep->NewChild(u"NOTE")->SetValueRaw(longNote);
    shortId->Data->NewChild(u"ASSO")->SetValueRaw(longPerson);
    Record("_LOC", "@L1@", "1 NAME Short id stays");

    const int changed = AllData->CorrectLinks();
    // Matches the links that change, not the ids: HUSB, WIFE and NOTE in the family, the deep NOTE
    // and the ASSO make five, while four records get a new id.
    EXPECT_EQ(changed, 5);
    EXPECT_EQ(withRin->XrefId, "@X22I17@");
    EXPECT_EQ(AllData->GetPerson("@X22I17@"), withRin);
    // The lookup by id has to follow the renumbering, so the old id finds nobody any more.
    EXPECT_EQ(AllData->GetPerson(longPerson), nullptr);
    EXPECT_EQ(withRin->GetValueByPath(u"RIN"), "ZQ:XXXXXXXXXXXXXXXXXXXXXXI17");  // kept
    EXPECT_EQ(withoutRin->XrefId, "@P21@");
    EXPECT_EQ(withoutRin->GetValueByPath(u"RIN"), "ZQ:P21");                  // added
    // The id stands in the person and in its root node; both must change together.
    EXPECT_EQ(withoutRin->Data->GetXrefId(), "@P21@");
    // The note under the person's old id cannot take the person's new one.
    EXPECT_EQ(AllData->GetRecord("NOTE", "@N4@")->GetValueByPath(u"TEXT"), "the note");
    // The run of 22 N's becomes N22 and the 1 behind it stays, which reads N221.
    EXPECT_EQ(AllData->GetRecord("NOTE", "@N221@")->GetValueByPath(u"TEXT"), "other");
    EXPECT_EQ(AllData->GetRecord("NOTE", longNote), nullptr);
    EXPECT_EQ(DumpTree(family), "1 HUSB @X22I17@\n1 WIFE @P21@\n1 NOTE @N4@\n1 CHIL " + shortId->XrefId);
    EXPECT_EQ(deep->GetValueByPath(u"NOTE"), "@N221@");
    EXPECT_EQ(shortId->GetValueByPath(u"ASSO"), "@X22I17@");
    EXPECT_EQ(TestUi().progressCaptions, QStringList{"CorrectingLinks"});
    EXPECT_EQ(TestUi().progressEnds, 1);

    // Nothing is left to do the second time.
    EXPECT_EQ(AllData->CorrectLinks(), 0);
}

TEST_F(LinkCheck, CheckRecordsDeletesAndReportsEveryLinkThatNamesNothing)
{
    TPerson* p = Make("P");
    Record("SUBM", "@U1@", "1 NAME Submitter");
    Record("NOTE", "@N1@");
    Record("OBJE", "@M1@");
    struct Row {
        const char* line;
        bool kept;
    };
    // The links hang below an EVEN line of the person, not directly below the root. A link stays
    // when its id names a record, even if case or tag differ from what one would expect; @F9@,
    // @S1@ and @I9@ name nothing at this point.
    const Row rows[] = {
        {"1 ANCI @U1@", true},   // a submitter, named by a tag of another name
        {"1 DESI @u1@", true},
        {"1 NOTE @N1@", true},
        {"1 OBJE @M1@", true},
        {"1 ASSO @I1@", true},
        {"1 _TODO @N1@", true},  // an unknown tag naming some record
        {"1 FAMS @F9@", false},
        {"1 SOUR @S1@", false},
        {"1 _ASSO @I9@", false},
        {"1 NOTE a@b.c", true},  // no link
    };
    QString lines;
    for (const Row& row : rows)
        lines += QString::fromLatin1(row.line) + u'\n';
    BuildTree(p->Data->NewChild(u"EVEN"), lines);
    TMyData* broken = Record("NOTE", "@N2@");
    broken->SetValueRaw(QStringLiteral("@N7@"));  // the record itself points nowhere
    Record("FAM", "@F1@", "1 HUSB @I7@\n1 NOTE @N1@");

    // The report lines are compared as text, so the language has to be fixed first.
    ShippedLanguage english(QStringLiteral("English"));
    QStringList report{QStringLiteral("earlier line")};
    // Three links of the rows, the HUSB of the family and the note @N2@ itself make five.
    EXPECT_EQ(AllData->CheckRecords(&report), 5);
    const TMyData* even = p->Data->FindChild(u"EVEN");
    // Each row is split at its blanks: section 1 is the tag and everything from section 2 on is
    // the value, which together find the line again.
    for (int i = 0; i < int(std::size(rows)); ++i)
        EXPECT_EQ(even->FindChildWithValue(QString::fromLatin1(rows[i].line).section(u' ', 1, 1),
                                          QString::fromLatin1(rows[i].line).section(u' ', 2)) != nullptr,
                  rows[i].kept)
            << rows[i].line;
    // Where the record's own value is the broken link, the whole record goes, not just the value.
    EXPECT_EQ(AllData->GetRecord("NOTE", "@N2@"), nullptr);
    EXPECT_EQ(DumpTree(AllData->GetRecord("FAM", "@F1@")), "1 NOTE @N1@");
    // The report is appended to: one earlier line plus one for each of the five deletions.
    ASSERT_EQ(report.size(), 6);
    EXPECT_EQ(report[0], "earlier line");
    EXPECT_TRUE(report.contains("@I1@: link @F9@ [FAMS] to a missing record deleted")) << report.join(u'|').toStdString();
    EXPECT_TRUE(report.contains("@F1@: link @I7@ [HUSB] to a missing record deleted"));
    EXPECT_TRUE(report.contains("@N2@: link @N7@ [NOTE] to a missing record deleted"));
    // The report may be null, and a second pass finds nothing more to delete.
    EXPECT_EQ(AllData->CheckRecords(nullptr), 0);
}

TEST_F(LinkCheck, ReportAndNormaliseLinks)
{
    TPerson* p = Make("P");
    BuildTree(p->Data, "1 ASSO @i1@\n1 NOTE  @n1@ \n1 EMAIL a@b.c\n1 NOTE @@\n1 SOUR @S9@\n1 _X @I1@");
    Record("NOTE", "@N1@", "1 SOUR @s1@");
    QStringList report;
    AllData->ReportBrokenLinks(&report);
    // The links @i1@ and @n1@ are not reported, so the lookup ignores case and the blanks around a
    // link. @s1@ appears as stored because the report runs before the normalising.
    EXPECT_EQ(report, QStringList{"@S9@ [SOUR]"} << "@s1@ [SOUR]");
    // Counts the changed links: ASSO, the NOTE with blanks around it, and the SOUR of the note.
    // The last is put in upper case although it names no record.
    EXPECT_EQ(AllData->NormalizeAllXrefCase(), 3);
    EXPECT_EQ(p->GetValueByPath(u"ASSO"), "@I1@");
    EXPECT_EQ(p->GetValueByPath(u"NOTE"), "@N1@");
    EXPECT_EQ(p->Data->FindChildN(u"NOTE", 1)->GetValue(), "@@");
    EXPECT_EQ(p->GetValueByPath(u"EMAIL"), "a@b.c");
    EXPECT_EQ(AllData->GetRecord("NOTE", "@N1@")->GetValueByPath(u"SOUR"), "@S1@");
}

TEST_F(LinkCheck, ReplacingAndRemovingTheLinksToAPerson)
{
    TPerson* father = Make("F", 1);
    TPerson* mother = Make("M", 2);
    TPerson* child = Make("C");
    TPerson* other = Make("O", 1);
    AllData->SetParents(father, mother, child);
    TMyData* lone = AllData->MakeFamily(other, nullptr, true);
    TPerson* kid = Make("K");
    // Has the same shape as the parents' family will have once both parents are gone, a single
    // child. It must survive, because the clean-up concerns families that the call itself has
    // emptied.
    TMyData* empty = Record("FAM", "@F9@", "1 CHIL " + kid->XrefId);  // empty, but not by the changes below
    other->Data->NewChild(u"ASSO")->SetValueRaw(father->XrefId.toLower());
    other->Data->NewChild(u"_ASSO")->SetValueRaw(father->XrefId);
    other->Data->NewChild(u"NOTE")->SetValueRaw(father->XrefId);  // no person link
    // Confirms the starting point, so that the later checks on FatherCache tell of the replacement
    // and not of a wrong setup.
    ASSERT_EQ(child->GetFather(), father);

    AllData->ReplacePersonLinks(father, other);
    // The new father stands in the family exactly once.
    EXPECT_EQ(DumpTree(child->GetParentFamily()).count(other->XrefId), 1);
    EXPECT_EQ(other->FindChildN(u"ASSO", 0)->GetValue(), other->XrefId);
    EXPECT_EQ(child->FatherCache, other);

    // A null replacement removes the links instead of redirecting them. The family of this person
    // alone then has nobody left and is deleted too.
    AllData->ReplacePersonLinks(other, nullptr);
    AllData->ReplacePersonLinks(mother, nullptr);  // the parents' family is left with a lone child
    EXPECT_EQ(child->GetParentFamily(), nullptr);
    EXPECT_EQ(child->FatherCache, nullptr);
    EXPECT_FALSE(other->HasTag(u"ASSO"));
    EXPECT_FALSE(other->HasTag(u"_ASSO"));
    // The id under NOTE is the same text, but that tag does not link a person, so neither call may
    // touch it.
    EXPECT_EQ(other->GetValueByPath(u"NOTE"), father->XrefId);
    EXPECT_EQ(AllData->GetRecordList("FAM")->IndexOfRecord(lone), -1);
    EXPECT_EQ(AllData->GetRecord("FAM", "@F9@"), empty);
    // Without a person to replace, the call only has to return.
    AllData->ReplacePersonLinks(nullptr, other);

    Record("NOTE", "@N1@", "1 ASSO " + child->XrefId + "\n1 SOUR @S1@");
    child->Data->NewChild(u"ASSO")->SetValueRaw(child->XrefId.toLower());
    // Takes ids of different record kinds in one list, and @S1@ need not exist in the store. The
    // lower-case ASSO below the child is matched as well.
    AllData->RemoveLinksToIds(QStringList{child->XrefId} << "@S1@");
    EXPECT_EQ(DumpTree(AllData->GetRecord("NOTE", "@N1@")), "");
    EXPECT_FALSE(child->HasTag(u"ASSO"));
}

TEST_F(LinkCheck, PersonRecordEntryPoints)
{
    TPerson* p = Make("P", 1, "Alt");
    TPerson* q = Make("Q", 2);
    TMyData* family = AllData->MakeFamily(p, q, true);
    BuildTree(family, "1 MARR\n2 PLAC Bonn");
    // The search covers the person's families too: the place stands in the MARR of the shared
    // family and not in the person's own tree. The value is compared with case.
    EXPECT_EQ(p->FindNodeWithValue(u"PLAC", u"Bonn"), family->FindChild(u"MARR")->FindChild(u"PLAC"));
    EXPECT_EQ(p->FindNodeWithValue(u"PLAC", u"bonn"), nullptr);
    EXPECT_FALSE(p->HasNoPlace());
    EXPECT_TRUE(Make("R")->HasNoPlace());

    struct Row {
        const char* surname1;
        const char* given1;
        const char* surname2;
        const char* given2;
        bool same;
    };
    // Case and the underscores around a call name do not matter. Equal names still do not match
    // when the surname or the given name is a single letter, or when the surname begins with a
    // digit.
    const Row rows[] = {
        {"Meier", "Anna _Maria_", "MEIER", "anna maria", true},
        {"M", "Anna", "M", "Anna", false},
        {"1er", "Anna", "1er", "Anna", false},
        {"Meier", "A", "Meier", "A", false},
        {"Meier", "Anna", "Meyer", "Anna", false},
    };
    for (const Row& row : rows) {
        TPerson a(false);
        TPerson b(false);
        a.SetSurname(row.surname1);
        a.SetGivenNames(row.given1);
        b.SetSurname(row.surname2);
        b.SetGivenNames(row.given2);
        EXPECT_EQ(a.HasSameNameAs(&b), row.same) << row.surname1 << " " << row.given1;
    }

    Record("SOUR", "@S1@", "1 TITL Kirchenbuch");
    TMyData* second = Record("SOUR", "@S2@", "1 TITL Taufregister");
    EXPECT_EQ(AllData->FindSourceByTitle("Taufregister"), second);
    EXPECT_EQ(AllData->FindSourceByTitle("taufregister"), nullptr);

    BuildTree(p->Data, "1 OBJE\n2 _ASSO x\n3 RELA Godparent");
    // The text is found two levels below and without regard to case, yet the result is the direct
    // OBJE child that contains it, not the RELA node.
    EXPECT_EQ(p->FindChildContaining("OBJE", "RELA", "godparent"), p->FindChildN(u"OBJE", 0));
    // The missing nodes of the path are made, and the last one is returned.
    TMyData* date = p->ForcePath(u"BIRT.DATE");
    EXPECT_EQ(date, p->FindChildN(u"BIRT", 0)->FindChild(u"DATE"));

    // Search and replace stamps the person only when something was replaced.
    WordSearchHooks.ReplaceSearchText = [](TMyData* node, const QString& find, const QString& by) {
        TMyData* occu = node->FindChild(u"OCCU");
        if (!occu || !occu->GetValue().contains(find))
            return 0;
        occu->SetValueRaw(QString(occu->GetValue()).replace(find, by));
        return 1;
    };
    q->SetValueByPath("OCCU", "Bauer");
    // Cleared because the setup above may have set it; the next check must see only what the
    // search does.
    DataModified = false;
    EXPECT_EQ(q->ReplaceSearchText("Schmied", "Müller"), 0);
    EXPECT_FALSE(DataModified || q->HasTag(u"CHAN"));
    EXPECT_EQ(q->ReplaceSearchText("Bauer", "Landwirt"), 1);
    EXPECT_TRUE(DataModified && q->HasTag(u"CHAN"));
    EXPECT_EQ(q->GetValueByPath(u"OCCU"), "Landwirt");
    // The hooks are global, so they are put back for the tests that run later.
    WordSearchHooks = TWordSearchHooks{};

    // A person whose root is itself a link that names nothing gets an empty root.
    p->Data->SetValueRaw(QStringLiteral("@X9@"));
    // The root cannot just vanish as the note record did, since the person still needs one. Its
    // lines, OBJE and BIRT among them, go, while the id and the tag INDI stay.
    EXPECT_EQ(p->DeleteBrokenLinks(nullptr), 1);
    EXPECT_EQ(p->Data->ChildCount(), 0);
    EXPECT_EQ(p->Data->GetXrefId(), p->XrefId);
    EXPECT_EQ(p->Data->GetTag(), "INDI");
}

}  // namespace
}  // namespace wzk::test
