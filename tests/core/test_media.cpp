// Media entries: positions over "OBJE" and "FILE" children, links to media
// records, titles, categories, written entries, the person's picture and
// the resolution of stored files.

#include "CoreFixture.h"
#include "core/CoreMessages.h"
#include "core/Media.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace wzk::test {
namespace {

class Media : public CoreTest {
protected:
    // A media record "OBJE" with the id and lines.
    static TMyData* MediaRecord(const QString& id, const QString& lines)
    {
        TMyData* r = AllData->NewRecord(QStringLiteral("OBJE"), id);
        BuildTree(r, lines);
        return r;
    }
};

TEST_F(Media, PositionsCountObjeAndFileChildrenAlike)
{
    TMyData* record = MediaRecord("@O1@", "1 FILE a.jpg\n1 FILE b.jpg");
    BarePerson p;
    BuildTree(p.Data, "1 OBJE\n2 FILE inline.png\n1 NAME x\n1 FILE direct.gif\n1 OBJE @O1@\n1 OBJE @O9@");

    // Every entry that has a position is counted: the count and the
    // positions agree.
    EXPECT_EQ(MediaCount(p.Data), 4);
    EXPECT_EQ(p.MediaCount(), 4);
    EXPECT_EQ(GetMediaNode(p.Data, 0), p.Data->FindChild(u"OBJE"));
    EXPECT_EQ(GetMediaNode(p.Data, 1), p.Data);
    EXPECT_EQ(GetMediaNode(p.Data, 2), record);
    EXPECT_EQ(GetMediaNode(p.Data, 3), nullptr);  // the linked record is missing
    EXPECT_EQ(GetMediaNode(p.Data, 4), nullptr);
    EXPECT_EQ(GetMediaNode(p.Data, -1), nullptr);
    EXPECT_EQ(GetMediaLinkLine(p.Data, 2)->GetValue(), "@O1@");
    EXPECT_EQ(GetMediaFileNameAt(p.Data, 1), "direct.gif");
    // A record with two FILE lines: both positions give the record, whose
    // file is its first FILE line.
    EXPECT_EQ(MediaCount(record), 2);
    EXPECT_EQ(GetMediaNode(record, 1), record);
    EXPECT_EQ(GetMediaFileNameAt(record, 1), "a.jpg");
    EXPECT_EQ(GetNthChildWithTag(p.Data, u"OBJE", 1)->GetValue(), "@O1@");

    // Deleting by media position takes the entry at that position.
    p.DeleteMedia(1);
    EXPECT_EQ(MediaCount(p.Data), 3);
    EXPECT_FALSE(p.Data->HasChild(u"FILE"));
    p.DeleteMedia(2);
    EXPECT_EQ(DumpTree(p.Data), "1 OBJE\n2 FILE inline.png\n1 NAME x\n1 OBJE @O1@");
    p.DeleteMedia(5);
    EXPECT_EQ(MediaCount(p.Data), 2);
}

TEST_F(Media, TitlesAreReadAndWrittenWhereTheEntryKeepsThem)
{
    MediaRecord("@O1@", "1 FILE a.jpg\n2 TITL\n1 TITL record title");
    struct Row {
        const char* lines;      // below a person's root
        const char* title;      // read at position 0
        const char* written;    // title written at position 0
        const char* tree;       // the person's tree afterwards
    };
    const Row rows[] = {
        {"1 OBJE\n2 NOTE line one", "line one", "New", "1 OBJE\n2 TITL New"},
        {"1 OBJE\n2 TITL T\n2 NOTE n\n2 FILE f.jpg\n3 TITL FT", "T", "", "1 OBJE\n2 TITL\n2 NOTE n\n2 FILE f.jpg"},
        {"1 OBJE\n2 FILE f.jpg\n3 TITL FT", "FT", "X", "1 OBJE\n2 FILE f.jpg\n2 TITL X"},
        {"", "", "Fresh", "1 OBJE\n2 TITL Fresh"},
        {"", "", "", ""},
    };
    for (const Row& row : rows) {
        BarePerson p;
        BuildTree(p.Data, QString::fromUtf8(row.lines));
        EXPECT_EQ(p.GetMediaTitleAt(0), QString::fromUtf8(row.title)) << row.lines;
        p.SetMediaTitle(0, QString::fromUtf8(row.written));
        EXPECT_EQ(DumpTree(p.Data), QString::fromUtf8(row.tree)) << row.lines;
    }

    // A note of two lines is the title on one line.
    BarePerson q;
    BuildTree(q.Data, "1 OBJE");
    q.Data->FindChild(u"OBJE")->AddChildByPath(u"NOTE", "first\r\nsecond");
    EXPECT_EQ(q.GetMediaTitleAt(0), "first second");

    // A linked record: its FILE.TITL, else TITL; writing moves it to FILE.TITL.
    BarePerson r;
    BuildTree(r.Data, "1 OBJE @O1@");
    EXPECT_EQ(r.GetMediaTitleAt(0), "record title");
    r.SetMediaTitle(0, "renamed");
    EXPECT_EQ(DumpTree(AllData->GetRecord("OBJE", "@O1@")), "1 FILE a.jpg\n2 TITL renamed");

    // Dates: on the media node, or a new entry.
    r.SetMediaDate(0, "1900");
    EXPECT_EQ(r.GetMediaDateAt(0), "1900");
    r.SetMediaDate(3, "1901");
    EXPECT_EQ(r.GetMediaDateAt(1), "1901");
    r.SetMediaDate(7, "");
    EXPECT_EQ(r.MediaCount(), 2);
}

TEST_F(Media, CategoriesByNameIgnoringCase)
{
    BarePerson p;
    BuildTree(p.Data, "1 OBJE\n2 FILE a.jpg\n3 _CTYP Person\n1 OBJE\n2 FILE b.pdf\n3 _CTYP DOCUMENT\n"
                      "1 OBJE\n2 FILE c.jpg\n3 _CTYP holiday\n1 OBJE\n2 FILE d.jpg");
    const int expected[] = {0, 5, -1, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.GetMediaCategoryAt(i), expected[i]) << i;
    EXPECT_FALSE(IsDocumentOrIgnoredAt(p.Data, 0));
    EXPECT_TRUE(IsDocumentOrIgnoredAt(p.Data, 1));
    p.SetMediaCategoryAt(3, 7);
    EXPECT_EQ(GetMediaNode(p.Data, 3)->GetValueByPath(u"FILE._CTYP"), "ignore");
    EXPECT_TRUE(IsDocumentOrIgnoredAt(p.Data, 3));
    for (int bad : {8, -1}) {
        p.SetMediaCategoryAt(0, bad);
        EXPECT_FALSE(GetMediaNode(p.Data, 0)->HasPath(u"FILE._CTYP"));
    }
    EXPECT_EQ(GetMediaCategoryAt(p.Data, 9), -1);
}

TEST_F(Media, WritingEntries)
{
    BarePerson p;
    // A new entry: extension lower-cased as its format; an empty folder
    // gives way to the alternative folder.
    TMyData* added = SetMediaEntry(p.Data, 0, "", "/alt", "Photo.JPG", "");
    EXPECT_EQ(DumpTree(p.Data), "1 OBJE\n2 FILE /alt/Photo.JPG\n3 FORM jpg");
    EXPECT_EQ(added, p.Data->FindChild(u"OBJE"));
    // An existing entry gets every field, empty ones emptied.
    SetMediaEntry(p.Data, 0, "C:\\Bilder", "D:\\Alt", "scan", "Title");
    EXPECT_EQ(DumpTree(p.Data),
              "1 OBJE\n2 FILE C:\\Bilder\\scan\n3 FORM\n3 _ALTPATH D:\\Alt\n2 TITL Title");
    // Nothing without a file name at a position without entry.
    EXPECT_EQ(SetMediaEntry(p.Data, 4, "/x", "", "", "t"), nullptr);
    EXPECT_EQ(p.MediaCount(), 1);
    // The person's path setter splits folder and name and clears the rest.
    p.SetMediaFile(0, "/home/u/pics/oma.png");
    EXPECT_EQ(p.GetMediaFolderPart(0), "/home/u/pics/");
    EXPECT_EQ(p.GetMediaFileNamePart(0), "oma.png");
    EXPECT_EQ(GetMediaNode(p.Data, 0)->GetValueByPath(u"TITL"), "");
    EXPECT_EQ(GetMediaNode(p.Data, 0)->GetValueByPath(u"FILE._ALTPATH"), "");
}

TEST_F(Media, ThePersonsPictureAndImageNumbers)
{
    MediaRecord("@O1@", "1 FILE linked.jpg\n2 _CTYP person");
    struct Row {
        const char* lines;
        int primary;
    };
    const Row rows[] = {
        {"1 OBJE\n2 FILE a.jpg\n3 _CTYP group\n1 OBJE\n2 FILE b.jpg\n1 OBJE\n2 FILE c.jpg\n3 _CTYP person", 2},
        {"1 OBJE\n2 FILE a.jpg\n3 _CTYP group\n2 _PRIM Y\n1 OBJE\n2 FILE b.jpg\n1 OBJE\n2 FILE c.jpg\n3 _CTYP person",
         0},
        {"1 OBJE\n2 FILE a.jpg\n3 _CTYP group\n2 _PRIM y\n1 OBJE\n2 FILE b.jpg", 1},
        {"1 OBJE\n2 FILE t.jpg\n3 _CTYP tombstone", -1},
        {"1 OBJE\n2 FILE doc.pdf\n2 _PRIM Y\n1 OBJE @O1@", 1},
        {"1 OBJE\n2 FILE a.txt\n1 FILE direct.png\n1 _PRIM Y", 1},
        {"", -1},
    };
    for (const Row& row : rows) {
        BarePerson p;
        BuildTree(p.Data, QString::fromUtf8(row.lines));
        EXPECT_EQ(p.PrimaryPictureIndex(), row.primary) << row.lines;
    }

    BarePerson p;
    BuildTree(p.Data, "1 OBJE\n2 FILE notes.txt\n1 OBJE\n2 FILE a.JPG\n1 OBJE @O9@\n1 OBJE\n2 FILE b.webp");
    EXPECT_EQ(p.CountImageMedia(), 2);
    EXPECT_EQ(p.MediaIndexOfImage(0), 1);
    EXPECT_EQ(p.MediaIndexOfImage(1), 3);
    EXPECT_EQ(p.MediaIndexOfImage(2), -1);
    EXPECT_EQ(p.ImageIndexOfMedia(1), 0);
    EXPECT_EQ(p.ImageIndexOfMedia(3), 1);
    EXPECT_EQ(p.ImageIndexOfMedia(0), -1);
    EXPECT_EQ(p.ImageIndexOfMedia(2), -1);

    // The same after hundreds of other lines, asked again and again (as a
    // book asks for the picture of a person of thousands of families).
    const QString before = QStringLiteral("1 NOTE n\n").repeated(300);
    for (const Row& row : rows) {
        BarePerson q;
        BuildTree(q.Data, before + QString::fromUtf8(row.lines));
        for (int ask = 0; ask < 5; ++ask)
            EXPECT_EQ(q.PrimaryPictureIndex(), row.primary) << row.lines;
    }
    BarePerson q;
    BuildTree(q.Data, before + "1 OBJE\n2 FILE notes.txt\n1 OBJE\n2 FILE a.JPG\n1 NOTE m\n1 FILE direct.png\n1 OBJE @O9@\n"
                               "1 OBJE\n2 FILE b.webp");
    for (int ask = 0; ask < 5; ++ask) {
        EXPECT_EQ(q.CountImageMedia(), 3);
        EXPECT_EQ(q.MediaIndexOfImage(0), 1);
        EXPECT_EQ(q.MediaIndexOfImage(1), 2);
        EXPECT_EQ(q.MediaIndexOfImage(2), 4);
        EXPECT_EQ(q.MediaIndexOfImage(3), -1);
        EXPECT_EQ(q.ImageIndexOfMedia(1), 0);
        EXPECT_EQ(q.ImageIndexOfMedia(4), 2);
        EXPECT_EQ(q.ImageIndexOfMedia(0), -1);
        EXPECT_EQ(q.ImageIndexOfMedia(3), -1);
    }
}

TEST_F(Media, StoredWindowsPathsResolveBesideTheFamilyFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path();
    QDir(base).mkpath("Tree Media");
    QDir(base).mkpath("Bilder");
    auto touch = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    touch(base + "/Tree Media/oma.jpg");
    touch(base + "/Bilder/Opa.JPG");
    const QString savedFile = CurrentFileName;
    const QString savedPictures = Options().Bilder;
    CurrentFileName = base + "/Tree.wzk";
    Options().Bilder.clear();

    BarePerson p;
    BuildTree(p.Data, "1 OBJE\n2 FILE C:\\Users\\Ich\\Fam\\oma.jpg\n"
                      "1 OBJE\n2 FILE D:\\Alt\\Bilder\\opa.jpg\n"
                      "1 OBJE\n2 FILE .\\Bilder\\Opa.JPG\n"
                      "1 OBJE\n2 FILE http://example.org/pic.jpg\n"
                      "1 OBJE\n2 FILE C:\\Nowhere\\missing.jpg\n"
                      "1 OBJE\n2 FILE gone.jpg\n3 _ALTPATH /elsewhere/Bilder");
    EXPECT_EQ(p.GetMediaPath(0), base + "/Tree Media/oma.jpg");
    EXPECT_EQ(p.GetMediaPath(1), base + "/Bilder/Opa.JPG");  // last folder name; name case from the disk
    EXPECT_EQ(p.GetMediaPath(2), base + "/Bilder/Opa.JPG");
    EXPECT_EQ(p.GetMediaPath(3), "http://example.org/pic.jpg");
    EXPECT_EQ(p.GetMediaPath(4), "");
    EXPECT_EQ(p.GetMediaPath(5), "");
    EXPECT_TRUE(p.HasLocalMediaFile());
    EXPECT_TRUE(p.HasImageFile());
    EXPECT_TRUE(p.HasMainPictureFile());  // the first image without category

    // Web files and linked records do not count as local files.
    BarePerson q;
    BuildTree(q.Data, "1 BIRT\n2 OBJE\n3 FILE http://example.org/pic.jpg\n1 OBJE @O1@");
    MediaRecord("@O1@", "1 FILE " + base + "/Bilder/Opa.JPG");
    EXPECT_FALSE(q.HasLocalMediaFile());
    BarePerson r;
    BuildTree(r.Data, "1 OBJE\n2 FILE C:\\gone\\a.jpg\n1 OBJE\n2 FILE C:\\x\\oma.jpg\n3 _CTYP tombstone");
    EXPECT_TRUE(r.HasImageFile());
    EXPECT_FALSE(r.HasMainPictureFile());  // the main picture's file is gone
    BuildTree(q.Data, "1 DEAT\n2 OBJE\n3 FILE C:\\x\\oma.jpg");
    EXPECT_TRUE(q.HasLocalMediaFile());

    CurrentFileName = savedFile;
    Options().Bilder = savedPictures;
}

}  // namespace
}  // namespace wzk::test
