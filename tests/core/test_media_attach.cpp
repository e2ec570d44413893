// Attaching media files: copies into the family file's media folder, copies
// between a removable drive (faked) and the hard disk, the same file twice,
// and a clipboard picture written as a JPEG file.

#include "CoreFixture.h"
#include "PersonFixture.h"
#include "ScriptedUi.h"
#include "TestEnv.h"
#include "core/MediaAttach.h"
#include "core/MediaLocations.h"
#include "platform/Paths.h"
#include "dates/DateFormat.h"
#include "core/MyData.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "platform/Drives.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "settings/Optionen.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QClipboard>
#include <QTemporaryDir>

namespace wzk::test {
namespace {

// Stands in for the real drive query: a folder of the test's temporary directory plays the
// removable drive. The comparison adds "/" to the folder, so "stick/photos/Oma.jpg" is removable,
// while a neighbour such as "stick2/Oma.jpg" is not and belongs to the root "/".
class StickDrives : public IDriveProbe {
public:
    // Must be set before the probe is installed: with an empty string the prefix would be "/", and
    // every absolute path would count as removable.
    QString stick;
    bool IsRemovable(const QString& path) override { return path.startsWith(stick + "/"); }
    QString MountRoot(const QString& path) override { return path.startsWith(stick + "/") ? stick : "/"; }
};

// Gives each test a temporary tree with a family file, a faked removable drive and an empty record
// as the target. The picture folder is only named in the options, not created, so a test can check
// that a refused copy leaves nothing there.
class AttachMedia : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // A copy of all options, because the calls under test change them too: a Yes to the media
        // folder question switches CopyToMediaDir on.
        saved = Options();
        drives.stick = dir.filePath("stick");
        QDir().mkpath(drives.stick);
        QDir().mkpath(dir.filePath("family"));
        SetDriveProbe(&drives);
        family = dir.filePath("family/Stammbaum.wzk");
        WriteBytes(family, "0 HEAD\n");
        // The expected media folder follows from this path: "family/Stammbaum.wzk" gives
        // "family/Stammbaum Media".
        CurrentFileName = family;
        Options().Bilder = dir.filePath("pictures");
        // Both questions start switched on, so a test that expects no question has to switch off
        // the one concerned.
        Options().RemovableDrivePicCopy = true;
        Options().AskCopyToMediaDir = true;
        Options().CopyToMediaDir = false;
        record = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
        TestUi().Reset();
        // Cleared in addition to Reset(), so that no answer of an earlier test decides a question
        // here.
        TestUi().answersByKey.clear();
    }
    void TearDown() override
    {
        // The hooks are global and may still hold a test's lambda, so they go back to their
        // defaults.
        MediaAttachHooks = TMediaAttachHooks{};
        Options() = saved;
        CurrentFileName.clear();
        // The probe is a member of this fixture and must be taken out before the fixture is
        // destroyed.
        SetDriveProbe(nullptr);
        TestUi().Reset();
        CoreTest::TearDown();
    }
    // Writes a file at a path relative to the temporary directory, creating its folders first, and
    // returns the full path.
    QString Make(const QString& rel, const QByteArray& bytes)
    {
        const QString path = dir.filePath(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteBytes(path, bytes);
        return path;
    }
    // Spelled out by hand instead of calling GetMediaFolder(), so the expected paths do not depend
    // on the code under test.
    QString MediaFolder() const { return dir.filePath("family/Stammbaum Media"); }

    TOptions saved;
    QTemporaryDir dir;
    StickDrives drives;
    QString family;
    TMyData* record = nullptr;
};

TEST_F(AttachMedia, CopiesIntoTheMediaFolderUnderAFreeName)
{
    TestUi().answersByKey["CopyToMediaDirOfFile"] = IDYES;
    const QString a = Make("downloads/Hochzeit-1950.jpg", "first picture");
    ASSERT_TRUE(AddMediaFiles(a, record));
    const QString copy = MediaFolder() + "/Hochzeit-1950.jpg";
    EXPECT_EQ(ReadBytes(copy), QByteArray("first picture"));
    // The title is the file name with "-" turned into a blank, and _ALTPATH is the folder of the
    // copy relative to the family file's folder.
    EXPECT_EQ(DumpTree(record), "1 OBJE\n"
                                "2 FILE " + copy + "\n"
                                "3 FORM jpg\n"
                                "3 _ALTPATH Stammbaum Media/\n"
                                "2 TITL Hochzeit 1950");
    // SetUp switched this off, so the Yes answer has set it.
    EXPECT_TRUE(Options().CopyToMediaDir);

    // Another file of the same name: copied beside it as "(2)", never over it.
    const QString b = Make("elsewhere/Hochzeit-1950.jpg", "another picture");
    ASSERT_TRUE(AddMediaFiles(b, record));
    EXPECT_EQ(ReadBytes(copy), QByteArray("first picture"));
    EXPECT_EQ(ReadBytes(MediaFolder() + "/Hochzeit-1950(2).jpg"), QByteArray("another picture"));

    // The same file again: the copy already there is the same file, and the
    // record already has it.
    TestUi().Reset();
    EXPECT_FALSE(AddMediaFiles(a, record));
    // The order matters: the copy question comes first, although the option is on by now, and only
    // then is the entry found to be a duplicate.
    EXPECT_EQ(TestUi().Keys(), QStringList({"CopyToMediaDirOfFile", "FileAlreadyExists"}));

    // A file already in the media folder is attached as it is, unasked.
    TestUi().Reset();
    const QString inside = Make("family/Stammbaum Media/Scan.PDF", "%PDF");
    ASSERT_TRUE(AddMediaFiles(inside, record));
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    // Only the end is compared, since the record still holds the two earlier entries. The
    // extension "PDF" is stored as "pdf" and brings the category "document".
    EXPECT_TRUE(DumpTree(record).endsWith("2 FILE " + inside +
                                          "\n3 FORM pdf\n3 _CTYP document\n3 _ALTPATH Stammbaum Media/\n2 TITL Scan"))
        << DumpTree(record).toStdString();
}

TEST_F(AttachMedia, NamesFromOutsideAreCleanedBeforeTheCopy)
{
    TestUi().answersByKey["CopyToMediaDirOfFile"] = IDYES;
    // A colon, quotes, a bar and a control character. Each run of them, with the blanks beside it,
    // ends up as one blank, including the one left before ".jpg".
    const QString odd = Make("downloads/Oma: \"Anna\"|\x01.jpg", "grandma");
    ASSERT_TRUE(AddMediaFiles(odd, record));
    EXPECT_EQ(record->GetValueByPath(u"OBJE.FILE"), MediaFolder() + "/Oma Anna .jpg");
    EXPECT_EQ(ReadBytes(MediaFolder() + "/Oma Anna .jpg"), QByteArray("grandma"));
    // Neither the folder steps nor the leading dot survive, so a name cannot lead out of the media
    // folder.
    EXPECT_EQ(CleanMediaFileName("../../.hidden"), QString("hidden"));
    // Nothing usable remains. The comparison accepts a null string as well as an empty one.
    EXPECT_EQ(CleanMediaFileName(" .. "), QString());
}

TEST_F(AttachMedia, WithoutCopyingFilesStayWhereTheyAre)
{
    // CopyToMediaDir is already off from SetUp; with the question off too, the entry points to the
    // original file.
    Options().AskCopyToMediaDir = false;
    const QString a = Make("family/scans/letter", "no extension");
    ASSERT_TRUE(AddMediaFiles(a, record));
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    // Without an extension the format is "unknown". The alternative path is still filled, because
    // "scans" lies below the family file's folder.
    EXPECT_EQ(DumpTree(record), "1 OBJE\n2 FILE " + a + "\n3 FORM unknown\n3 _ALTPATH scans/\n2 TITL letter");
}

TEST_F(AttachMedia, FromARemovableDriveAsksAndCopiesToThePictureFolder)
{
    const QString onStick = Make("stick/photos/Oma.jpg", "grandma");
    // A No abandons the whole attachment: no copy is made and the record gets no entry pointing to
    // the drive.
    TestUi().answersByKey["MakeCopyOnHarddisk"] = IDNO;
    EXPECT_FALSE(AddMediaFiles(onStick, record));
    EXPECT_EQ(record->ChildCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("pictures/Oma.jpg")));

    // Yes, and the user clears "show always": the option is written at once
    // and the next copy is made without asking.
    TestUi().answersByKey["MakeCopyOnHarddisk"] = IDYES;
    TestUi().dontShowAgainAnswer = true;
    ASSERT_TRUE(AddMediaFiles(onStick, record));
    EXPECT_EQ(ReadBytes(dir.filePath("pictures/Oma.jpg")), QByteArray("grandma"));
    EXPECT_FALSE(Options().RemovableDrivePicCopy);
    // The default passed here is 1, so a 0 can only come from the settings file.
    EXPECT_EQ(ReadIniInteger(QStringLiteral("Allgemein"), QStringLiteral("RemovableDrivePicCopy"), 1), 0);
    EXPECT_EQ(record->GetValueByPath(u"OBJE.FILE"), dir.filePath("pictures/Oma.jpg"));

    // A different file of that name already in the picture folder is not overwritten.
    TestUi().Reset();
    const QString other = Make("stick/more/Oma.jpg", "someone else");
    // Unlike in the media folder, a taken name gets no "(2)" here: the call reports the clash and
    // fails.
    EXPECT_FALSE(AddMediaFiles(other, record));
    EXPECT_EQ(TestUi().Keys(), QStringList({"FileAlreadyExists"}));
    EXPECT_EQ(ReadBytes(dir.filePath("pictures/Oma.jpg")), QByteArray("grandma"));
}

// The editor's way: a file from the removable drive goes into the family
// file's media folder, and another file of that name gets a free name.
TEST_F(AttachMedia, TheEditorCopiesFromARemovableDriveIntoTheMediaFolder)
{
    // With this option off the copy from the drive is made without a question.
    Options().RemovableDrivePicCopy = false;
    const QString onStick = Make("stick/photos/Oma.jpg", "grandma");
    ASSERT_TRUE(AddMediaFileTo(onStick, record, nullptr));
    const QString media = GetMediaFolder(family);
    EXPECT_EQ(record->GetValueByPath(u"OBJE.FILE"), JoinPath(media, "Oma.jpg"));
    // The same file again is the same entry; another of its name is kept apart.
    TestUi().Reset();
    EXPECT_FALSE(AddMediaFileTo(onStick, record, nullptr));
    EXPECT_EQ(TestUi().Keys(), QStringList({"FileAlreadyExists"}));
    const QString other = Make("stick/more/Oma.jpg", "someone else");
    // The second file goes to a child node, so its entry is read from there and not from the
    // record.
    TMyData* fact = record->AddChildByPath(u"NOTE", QString());
    ASSERT_TRUE(AddMediaFileTo(other, fact, nullptr));
    EXPECT_EQ(fact->GetValueByPath(u"OBJE.FILE"), JoinPath(media, "Oma(2).jpg"));
    EXPECT_EQ(ReadBytes(JoinPath(media, "Oma.jpg")), QByteArray("grandma"));
    EXPECT_EQ(ReadBytes(JoinPath(media, "Oma(2).jpg")), QByteArray("someone else"));
}

TEST_F(AttachMedia, ClipboardPictureBecomesAJpegInTheMediaFolder)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QGuiApplication::clipboard()->setImage(picture);
    // Replaces the title dialog. The title depends on the size of the picture handed over, so a
    // wrong picture would give an empty title and miss the expected file name.
    MediaAttachHooks.AskPictureTitle = [](const QImage& shown, QString& title) {
        title = shown.size() == QSize(40, 20) ? QStringLiteral("Wedding: *day*") : QString();
        return true;
    };
    TestUi().answersByKey["PictureInClipboardFound"] = IDYES;
    const QString first = PastePictureFromClipboard();
    EXPECT_EQ(first, MediaFolder() + "/Wedding day.jpg");
    // Reading the file back proves that it is a usable picture. Only the size is compared, as JPEG
    // does not keep colours exactly.
    QImage saved(first);
    EXPECT_EQ(saved.size(), QSize(40, 20));
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());

    // The same title again: a fresh name.
    EXPECT_EQ(PastePicture(picture), MediaFolder() + "/Wedding day(2).jpg");

    // Declined: nothing made and the clipboard emptied; cancelled title: ".".
    TestUi().answersByKey["PictureInClipboardFound"] = IDNO;
    QGuiApplication::clipboard()->setImage(picture);
    EXPECT_EQ(PastePictureFromClipboard(), QString());
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    TestUi().answersByKey["PictureInClipboardFound"] = IDYES;
    MediaAttachHooks.AskPictureTitle = [](const QImage&, QString&) { return false; };
    // "." tells a cancelled title from a declined picture, which gives an empty string.
    EXPECT_EQ(PastePicture(picture), QStringLiteral("."));
    // The two files made above are still the only ones, so neither the refusal nor the cancelled
    // title left a file behind.
    EXPECT_EQ(QDir(MediaFolder()).entryList(QDir::Files).size(), 2);
}

// Covers calls without a target node, where the current person receives the entry, and file names
// that carry the person's name.
class AttachToPerson : public PersonTest {
protected:
    void TearDown() override
    {
        MediaAttachHooks = TMediaAttachHooks{};
        // Cleared before the base class tears down, so the global does not outlast the test's
        // person.
        CurrentPerson = nullptr;
        CurrentFileName.clear();
        TestUi().Reset();
        TestUi().answersByKey.clear();
        PersonTest::TearDown();
    }
    QTemporaryDir dir;
};

TEST_F(AttachToPerson, TheCurrentPersonGetsTheEntryWithItsDate)
{
    ScopedDateSettings dates(QStringLiteral("dd.MM.yyyy"), QLatin1Char('.'));
    Options().AskCopyToMediaDir = false;
    Options().CopyToMediaDir = false;
    // No current person: nothing is attached.
    const QString photo = dir.filePath("Taufe.jpg");
    // The fixture carries an Exif description and date. Under the name "Taufe.jpg" it shows that
    // the title comes from the description and not from the file name.
    ASSERT_TRUE(QFile::copy(FixtureDir() + "/media/exif-portrait.jpg", photo));
    EXPECT_FALSE(AddMediaFiles(photo, nullptr));

    TPerson* anna = Make("Anna", 2, "Berg");
    // Clears the mark first, so that Modified can only have been set by the attachment.
    anna->ClearModified();
    CurrentPerson = anna;
    ASSERT_TRUE(AddMediaFiles(photo, nullptr));
    EXPECT_EQ(anna->Data->GetValueByPath(u"OBJE.FILE"), photo);
    EXPECT_EQ(anna->Data->GetValueByPath(u"OBJE.TITL"), "Wedding of Anna");
    EXPECT_EQ(anna->Data->GetValueByPath(u"OBJE._DATE"), "03.05.2001");
    EXPECT_TRUE(anna->Modified);
    EXPECT_FALSE(AddMediaFiles(photo, nullptr));
    // The only message of the whole test: with both copy options off, the earlier calls asked
    // nothing.
    EXPECT_EQ(TestUi().Keys(), QStringList({"FileAlreadyExists"}));
}

TEST_F(AttachToPerson, PastedPictureNamedAfterThePersonInTheEditor)
{
    const QString family = dir.filePath("Familie.wzk");
    WriteBytes(family, "0 HEAD\n");
    CurrentFileName = family;
    CurrentPerson = Make("Anna", 2, "Berg");
    // With the person editor reported as visible, the file name starts with the current person's
    // display name, followed by " - " and the title.
    MediaAttachHooks.PersonEditorVisible = [] { return true; };
    MediaAttachHooks.AskPictureTitle = [](const QImage&, QString& title) {
        title = QStringLiteral("Wedding");
        return true;
    };
    TestUi().answersByKey["PictureInClipboardFound"] = IDYES;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString made = PastePicture(picture);
    EXPECT_EQ(made, dir.filePath("Familie Media/") + GetPersonDisplayName(CurrentPerson) + " - Wedding.jpg");
    EXPECT_TRUE(QFileInfo::exists(made));
}

}  // namespace
}  // namespace wzk::test
