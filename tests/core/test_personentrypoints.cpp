// The person entry points that hand the INDI tree to other parts: the
// record-matching JSON members, link remapping, the GEDCOM writer and the
// media files found again.

#include "PersonFixture.h"
#include "dates/DateFormat.h"
#include "fileio/GedcomLineWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

// Drives whole-person operations from small GEDCOM trees: export as JSON members or GEDCOM lines,
// and changes to links, media paths, duplicate facts and merged persons. Each test builds a tree
// in a person's Data, calls one entry point and then checks the text produced or the tree left
// behind. The read-only exports use bare persons, while the duplicate and merge tests use persons
// from the fixture's Make, which already carry lines such as NAME and SEX. Date order and the
// merge option are program settings, so a test sets them before the call that depends on them.
class PersonEntryPoints : public PersonTest {};

TEST_F(PersonEntryPoints, MatchRequestMembersWithAndWithoutEvents)
{
    // The day-first format decides how 03.04.1901 is read: as 3 APR 1901, not as 4 March.
    ScopedDateSettings dates(QStringLiteral("dd.MM.yyyy"), QLatin1Char('.'));
    BarePerson p;
    BuildTree(p.Data,
              "1 NAME Anna /Ma\"ier/\n2 GIVN Anna\n2 SURN Ma\"ier\n2 _MARNM Berg\n1 SEX F\n"
              "1 BIRT\n2 DATE 03.04.1901\n2 PLAC K\u00f6ln\n"
              "1 CHR Y\n"               // neither date nor place: left out
              "1 OCCU\n"                // an occupation always counts
              "1 RESI\n2 PLAC Bonn\n"   // not an event of the request
              "1 DEAT\n2 ADDR\n3 CITY Bonn");
    const QString full = p.GetMatchPersonJson();
    // The text has no enclosing braces and no comma or line break at its end, so the caller can
    // place it inside an object of its own. Events keep the order of the tree. The death has no
    // PLAC line, so its place comes from the city of the address.
    EXPECT_EQ(full.toStdString(),
              "  \"first_name\" : \"Anna\",\r\n"
              "  \"last_name\" : \"Ma\\\"ier\",\r\n"
              "  \"married_last_name\" : \"Berg\",\r\n"
              "  \"gender\" : \"F\",\r\n"
              "  \"events\" : [\r\n"
              "    {\r\n"
              "      \"event_type\" : \"BIRT\",\r\n"
              "      \"date\" : \"3 APR 1901\",\r\n"
              "      \"place\" : \"K\u00f6ln\"\r\n"
              "    },\r\n"
              "    {\r\n"
              "      \"event_type\" : \"OCCU\",\r\n"
              "      \"header\" : \"\"\r\n"
              "    },\r\n"
              "    {\r\n"
              "      \"event_type\" : \"DEAT\",\r\n"
              "      \"place\" : \"Bonn\"\r\n"
              "    }\r\n"
              "  ]");
    // The indented form puts the given text before the usual two blanks, here 4 + 2 = 6, and
    // leaves the events out.
    EXPECT_EQ(p.GetMatchPersonJsonIndented(QStringLiteral("    ")).toStdString(),
              "      \"first_name\" : \"Anna\",\r\n"
              "      \"last_name\" : \"Ma\\\"ier\",\r\n"
              "      \"married_last_name\" : \"Berg\",\r\n"
              "      \"gender\" : \"F\"");
    // A person without data gives an empty text, not an empty events array.
    BarePerson empty;
    EXPECT_EQ(empty.GetMatchPersonJson(), QString());
}

TEST_F(PersonEntryPoints, RemapLinksChangesOnlyListedLinksAtAnyDepth)
{
    BarePerson p;
    QString deep = QStringLiteral("1 EVEN\n");
    // Levels 2 to 25 each sit below the one before, which puts the NOTE at level 26. A remapping
    // that stops at some fixed depth would miss it.
    for (int level = 2; level <= 25; ++level)
        deep += QString::number(level) + QStringLiteral(" EVEN\n");
    deep += QStringLiteral("26 NOTE @N1@\n");
    BuildTree(p.Data, QStringLiteral("1 NOTE @N1@\n1 SOUR @S1@\n2 NOTE @N2@\n1 EMAIL a@N1@.de\n") + deep);
    // The two lists are paired by index. An empty new id, as for @N2@, leaves the link as it is.
    const QStringList oldIds{QStringLiteral("@N1@"), QStringLiteral("@N2@"), QStringLiteral("@S1@")};
    const QStringList newIds{QStringLiteral("@N7@"), QString(), QStringLiteral("@S3@")};
    // The three are the NOTE and SOUR at level 1 and the NOTE at level 26. Neither @N2@ nor the id
    // inside the e-mail address counts.
    EXPECT_EQ(p.RemapLinks(oldIds, newIds), 3);
    EXPECT_EQ(p.GetValueByPath(u"NOTE"), QStringLiteral("@N7@"));
    EXPECT_EQ(p.GetValueByPath(u"SOUR"), QStringLiteral("@S3@"));
    EXPECT_EQ(p.GetValueByPath(u"SOUR.NOTE"), QStringLiteral("@N2@"));  // no new id
    EXPECT_EQ(p.GetValueByPath(u"EMAIL"), QStringLiteral("a@N1@.de"));  // no link
    EXPECT_TRUE(DumpTree(p.Data).contains(QStringLiteral("26 NOTE @N7@")));
}

TEST_F(PersonEntryPoints, GedcomLinesAndMediaFilesFoundAgain)
{
    BarePerson p;
    BuildTree(p.Data, "1 NAME Anna /Alt/\n1 OBJE\n2 FILE C:\\alt\\bild.jpg\n3 _ALTPATH D:\\Fotos\\");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the writer's life before the buffer is read, so the check does not depend
        // on when the writer passes its lines on.
        TGedcomFile file(&buffer);
        p.WriteGedcom(file, true);
    }
    EXPECT_TRUE(buffer.data().contains("1 NAME Anna /Alt/\r\n"));

    QTemporaryDir dir;
    QFile picture(dir.filePath(QStringLiteral("bild.jpg")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("jpg");
    picture.close();
    // The family file itself is not created, since its folder is what matters: bild.jpg lies
    // there, and the bare file name from the old path is enough to find it.
    p.RelinkMediaFiles(dir.filePath(QStringLiteral("family.wzk")));
    const TMyData* fileLine = p.Data->FindChild(u"OBJE")->FindChild(u"FILE");
    EXPECT_EQ(fileLine->GetValue(), dir.filePath(QStringLiteral("bild.jpg")));
    // Once the file is found, the alternative path below it is dropped along with the old
    // location.
    EXPECT_FALSE(fileLine->HasChild(u"_ALTPATH"));
}

TEST_F(PersonEntryPoints, DuplicateFactsAreMergedTheLaterIntoTheEarlier)
{
    TPerson* p = Make("Anna", 2, "Alt");
    BuildTree(p->Data, "1 OCCU Bauer\n1 OCCU Bauer\n1 DEAT\n2 DATE 1950\n1 OCCU Bauer\n1 DEAT\n2 DATE 1950\n"
                       "1 BIRT\n2 PLAC Bonn");
    QStringList tags;
    p->CollectFactTags(tags);
    // Each tag appears once however often it occurs, in character order, which puts _UID after the
    // capital letters.
    EXPECT_EQ(tags, (QStringList{"BIRT", "DEAT", "NAME", "OCCU", "RIN", "SEX", "_UID"}));

    QStringList log;
    // A single BIRT has no partner to merge with. The two equal DEAT facts stay because the call
    // is limited to one tag.
    EXPECT_EQ(p->MergeDuplicateFactsOfTag(&log, QStringLiteral("BIRT")), 0);
    EXPECT_EQ(p->CountTag(u"DEAT"), 2);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(p->MergeDuplicateFactsOfTag(&log, QStringLiteral("OCCU")), 2);
    EXPECT_EQ(p->CountTag(u"OCCU"), 1);
    ASSERT_EQ(log.size(), 2);
    // Three equal lines need two merges, worked from the back: (1/2) comes first, then (0/1), with
    // positions counted from zero.
    EXPECT_TRUE(log[0].endsWith(": doppelte OCCU zusammengeführt (1/2)")) << log[0].toStdString();
    EXPECT_TRUE(log[1].endsWith(": doppelte OCCU zusammengeführt (0/1)")) << log[1].toStdString();
    // The log may be null. Just the DEAT pair is still equal after the step above, which gives 1.
    EXPECT_EQ(p->MergeDuplicateFacts(nullptr), 1);
    EXPECT_EQ(p->CountTag(u"DEAT"), 1);
    EXPECT_EQ(p->MergeDuplicateFacts(&log), 0);
    EXPECT_EQ(log.size(), 2);  // lines that all differ add nothing
}

TEST_F(PersonEntryPoints, MergedPersonKeepsOnePrimaryPicture)
{
    // With this option the two births become one, so the place from b joins the fact that a
    // already has.
    Options().MergeToOneEvent = true;
    TPerson* a = Make("Anna", 2, "Alt");
    TPerson* b = Make("Anna", 2, "Alt");
    BuildTree(a->Data, "1 OBJE\n2 FILE a.jpg\n2 _PRIM Y\n1 BIRT\n2 DATE 1900");
    BuildTree(b->Data, "1 OBJE\n2 FILE b.jpg\n2 _PRIM Y\n1 BIRT\n2 PLAC Bonn\n1 OCCU Bauer");
    a->MergeWith(b, nullptr, nullptr);
    EXPECT_EQ(a->CountTag(u"OBJE"), 2);
    // The picture of a stays first and keeps its mark. The one from b is added behind it and loses
    // _PRIM, since two primary pictures would contradict each other.
    EXPECT_TRUE(a->FindChildN(u"OBJE", 0)->FindChildN(u"_PRIM", 0));
    EXPECT_FALSE(a->FindChildN(u"OBJE", 1)->FindChildN(u"_PRIM", 0));
    EXPECT_EQ(a->CountTag(u"BIRT"), 1);
    EXPECT_EQ(a->GetValueByPath(u"BIRT.PLAC"), "Bonn");
    EXPECT_EQ(a->GetValueByPath(u"OCCU"), "Bauer");
    // Neither tree text above names CHAN, so the merge itself must leave this line.
    EXPECT_TRUE(a->HasTag(u"CHAN"));
}

}  // namespace
}  // namespace wzk::test
