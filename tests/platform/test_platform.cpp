/*
 * Checks drive detection, the opening of links and files, the trash and the printer device without
 * needing a real stick or browser. The drive test builds a small /sys tree in a temporary folder
 * and hands its path to the probe; the opener test puts its own xdg-open scripts at the front of
 * PATH and runs the event loop until a failure is reported. PATH, the reporter and the opener
 * switch are process-wide, so the test that changes them puts them back. The trash test deletes
 * the data folder and therefore insists on a home of its own.
 */
#include "platform/Desktop.h"
#include "platform/Drives.h"
#include "ui/preview/Printers.h"
#include "services/Language.h"
#include "TestHome.h"

#include <QPaintDevice>
#include <QPrinterInfo>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QDBusMessage>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wzk;

namespace {

// The file is closed on return, so a script written here can be run straight away. A failed ASSERT
// ends this helper only, not the test that called it.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A block device in a fake /sys: the real folder under devices/ and the link
// in class/block/ that points at it, as the kernel lays them out.
void AddBlock(const QString& sys, const QString& devicePath, const QString& name, const char* removable,
              bool partition)
{
    const QString real = sys + "/devices/" + devicePath;
    QDir().mkpath(real);
    if (partition) {
        WriteFile(real + "/partition", "1\n");
        // A partition has no removable flag of its own; the flag belongs to the disk one folder
        // up. For .../block/sdb/sdb1 it is written to .../block/sdb/removable, so a probe that
        // starts at sdb1 has to climb one level.
        WriteFile(QFileInfo(real).path() + "/removable", QByteArray(removable) + "\n");
    } else {
        WriteFile(real + "/removable", QByteArray(removable) + "\n");
    }
    QDir().mkpath(sys + "/class/block");
    // The device name leads to this link, and its target gives the full hardware path, in which a
    // part such as usb2 can be seen.
    ASSERT_TRUE(QFile::link(real, sys + "/class/block/" + name));
}

}  // namespace

TEST(Drives, RemovableMediaAreRecognisedFromSys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sys = dir.path();
    AddBlock(sys, "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda/sda1", "sda1", "0", true);
    // The flag is 0, the same as for the internal disk above. What sets this one apart is the USB
    // part of its device path.
    AddBlock(sys, "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb/sdb1", "sdb1", "0",
             true);
    AddBlock(sys, "pci0000:00/0000:00:1f.2/ata3/host2/target2:0:0/2:0:0:0/block/sr0", "sr0", "1", false);
    AddBlock(sys, "platform/mmc/mmc0:0001/block/mmcblk0/mmcblk0p1", "mmcblk0p1", "1", true);
    // An encrypted volume is a virtual device with flag 0 and no hardware in its path. The link
    // below in slaves leads by way of class/block/sdb1 to the USB disk, and that chain is what
    // makes /dev/dm-0 removable.
    AddBlock(sys, "virtual/block/dm-0", "dm-0", "0", false);
    QDir().mkpath(sys + "/devices/virtual/block/dm-0/slaves");
    ASSERT_TRUE(QFile::link(sys + "/class/block/sdb1", sys + "/devices/virtual/block/dm-0/slaves/sdb1"));

    SystemDriveProbe probe(sys);
    struct Case { const char* device; const char* fs; bool removable; };
    const Case cases[] = {
        {"/dev/sda1", "ext4", false},       // internal disk
        {"/dev/sdb1", "vfat", true},        // USB disk that calls itself fixed
        {"/dev/sr0", "iso9660", true},      // optical disc
        {"/dev/mmcblk0p1", "exfat", true},  // card reader
        {"/dev/dm-0", "ext4", true},        // encrypted stick
        {"server:/export", "nfs4", false},
        {"//server/share", "cifs", false},
        {"tmpfs", "tmpfs", false},
        {"/dev/sdz9", "ext4", false},       // unknown device
    };
    // Sources without an entry in the tree, such as the shares, tmpfs and sdz9, must give false:
    // what cannot be found counts as fixed.
    for (const Case& c : cases)
        EXPECT_EQ(probe.IsRemovableMount(c.device, c.fs), c.removable) << c.device;

    // The longest fitting root has to win, and it must end at a folder border. The path
    // /media/u/STICK2/x also starts with the text /media/u/STICK but belongs to STICK2, and
    // /home/u is left to "/".
    const QList<SystemDriveProbe::Mount> mounts = {
        {"/", "/dev/sda1", "ext4"}, {"/media/u/STICK", "/dev/sdb1", "vfat"}, {"/media/u/STICK2", "/dev/sda2", "ext4"}};
    EXPECT_EQ(SystemDriveProbe::FindMount(mounts, "/media/u/STICK/wzk/app")->root, "/media/u/STICK");
    EXPECT_EQ(SystemDriveProbe::FindMount(mounts, "/media/u/STICK2/x")->root, "/media/u/STICK2");
    EXPECT_EQ(SystemDriveProbe::FindMount(mounts, "/home/u")->root, "/");
}

TEST(Desktop, OnlyWebMailAndPlainFilesAreOpened)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath("report.pdf");
    const QString script = dir.filePath("run.sh");
    const QString launcher = dir.filePath("evil.desktop");
    const QString program = dir.filePath("tool");
    WriteFile(doc, "%PDF");
    WriteFile(script, "#!/bin/sh\n");
    WriteFile(launcher, "[Desktop Entry]\n");
    // The literal is in two pieces because E is a hex digit: written together, the escape would
    // swallow it.
    WriteFile(program, "\x7f" "ELF");
    // This name has no extension that could give it away, so the file is made executable. The
    // script and the launcher are not, so their refusal cannot rest on the permission.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);

    struct Case { QString target; bool allowed; };
    const Case cases[] = {
        {"https://gedbas.example/person?id=1", true},
        {"http://example.org", true},
        {"www.example.org/a", true},
        {"mailto:info@example.org", true},
        {"mailto:a@example.org,b.c@example.de?subject=Hallo&body=Gru%C3%9F&cc=d@example.com", true},
        // Only plain addresses, subject, body and copies: a mail program can
        // attach and send a local file named in the address.
        {"mailto:info@example.org?attach=/home/user/.ssh/id_rsa", false},
        {"mailto:info@example.org?attachment=file:///etc/passwd", false},
        {"mailto:info@example.org?cc=not%20an%20address", false},
        {"mailto:", false},
        {"mailto:no-at-sign", false},
        {"mailto:a b@example.org", false},
        {"mailto:%3Cx@example.org%3E", false},
        {"mailto:x@localhost", false},
        {doc, true},
        {"file://" + doc, true},
        {script, false},
        {launcher, false},
        {program, false},
        {dir.filePath("missing.pdf"), false},
        {"report.pdf", false},          // relative
        {dir.path(), false},            // a folder
        {"javascript:alert(1)", false},
        {"ftp://example.org/a.jpg", false},
        {"smb://server/share/a.jpg", false},
        {"http://", false},
        {"", false},
    };
    // A refusal comes back as an invalid address, so a caller has to test for that before passing
    // it on.
    for (const Case& c : cases)
        EXPECT_EQ(SafeUrlToOpen(c.target).isValid(), c.allowed) << c.target.toStdString();
    // A refused target gives false at once. An opener that starts and then fails is a different
    // matter: the next test gets true for it and learns of the failure later.
    EXPECT_FALSE(OpenUrlOrFile(script));
}

namespace {
// Kept outside the test because the reporter is a plain function with no argument that could carry
// a list. It has to be cleared before each case.
QStringList g_notOpened;
void NoteNotOpened(const QString& target) { g_notOpened << target; }
}  // namespace

// A desktop whose opener finds no browser or viewer fails with an exit code;
// that is reported once it comes, a successful open never.
TEST(Desktop, OpenerThatFindsNothingIsReported)
{
    QTemporaryDir dir;
    const QString savedPath = qEnvironmentVariable("PATH");
    SetOpenFailureReporter(NoteNotOpened);
    // With Qt's opener off, the xdg-open found through PATH is run, and its exit code can be
    // observed.
    UseQtUrlOpener(false);
    QFile doc(dir.filePath("report.pdf"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    const struct {
        int exitCode;
        const char* target;
        bool reported;
    } cases[] = {{3, "https://example.org/support/", true}, {0, "https://example.org/", false},
                 {4, "mailto:info@example.org", true}, {2, "report.pdf", true}, {0, "report.pdf", false}};
    for (const auto& c : cases) {
        const QString bin = dir.filePath(QStringLiteral("bin%1").arg(c.exitCode));
        WriteFile(bin + "/xdg-open", QStringLiteral("#!/bin/sh\nexit %1\n").arg(c.exitCode).toUtf8());
        // The owner keeps the right to write because exit code 0 occurs twice: the fifth case
        // writes bin0/xdg-open again.
        QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Built from the saved PATH each time, so the folders of earlier cases do not pile up in
        // front.
        qputenv("PATH", (bin + u':' + savedPath).toLocal8Bit());
        g_notOpened.clear();
        // The table's report.pdf is replaced by the full path of the file made above, since a
        // relative name would be refused.
        const QString target = QString::fromLatin1(c.target) == "report.pdf" ? doc.fileName() : QString::fromLatin1(c.target);
        // True even for the failing codes: the result says that the opener was started, not that
        // it found anything.
        EXPECT_TRUE(OpenUrlOrFile(target)) << c.target;
        QDeadlineTimer deadline(60000);
        // A failing case waits until its report comes, for 60 seconds at most. A successful one
        // skips the loop, as there is no report to wait for.
        while (!deadline.hasExpired() && g_notOpened.isEmpty() && c.reported)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // One more round takes up events still pending, so a second report for the same target
        // would show in the comparison.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        EXPECT_EQ(g_notOpened, c.reported ? QStringList{target} : QStringList{}) << c.target;
    }
    qputenv("PATH", savedPath.toLocal8Bit());
    SetOpenFailureReporter(nullptr);
    UseQtUrlOpener(true);
}

// The file manager is asked to select the file: one URI, no start-up id.
TEST(Desktop, BoxAddressesBecomeOnlyMailOrWebLinks)
{
    const struct {
        const char* typed;
        const char* mail;  // empty: no mail link
        const char* web;   // empty: no web link
    } cases[] = {
        {"hof@example.org", "mailto:hof@example.org", ""},
        {"  hof@example.org ", "mailto:hof@example.org", ""},
        {"hof@example.org?attach=/etc/passwd", "", ""},
        {"a@b.de, c@d.de", "", ""},
        {"mailto:hof@example.org", "mailto:hof@example.org", ""},
        {"MAILTO:hof@example.org?subject=Hof", "mailto:hof@example.org?subject=Hof", ""},
        {"mailto:hof@example.org?attach=/etc/passwd", "", ""},
        {"example.org", "", "https://example.org"},
        {"example.org/hof?jahr=1850", "", "https://example.org/hof?jahr=1850"},
        {"hof", "", ""},
        {"C:/hof.html", "", ""},
        {"www.example.org/a b", "", ""},
        {"www.example.org/hof", "", "https://www.example.org/hof"},
        {"http://example.org", "", "http://example.org"},
        {"https://example.org/x?y=1", "", "https://example.org/x?y=1"},
        {"javascript:alert(1)", "", ""},
        {"file:///etc/passwd", "", ""},
        {"/etc/passwd", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(MailtoUrlFor(typed).toString(), QString::fromLatin1(c.mail));
        EXPECT_EQ(WebUrlFor(typed).toString(), QString::fromLatin1(c.web));
    }
}

TEST(Desktop, FileManagerSelectsTheFile)
{
    // The message is built but not sent, so neither the file nor a running file manager is needed.
    const QDBusMessage call = FileManagerShowItemsCall(QStringLiteral("/home/anna/Familie Korb.wzk"));
    EXPECT_EQ(call.service(), QStringLiteral("org.freedesktop.FileManager1"));
    EXPECT_EQ(call.path(), QStringLiteral("/org/freedesktop/FileManager1"));
    EXPECT_EQ(call.interface(), QStringLiteral("org.freedesktop.FileManager1"));
    EXPECT_EQ(call.member(), QStringLiteral("ShowItems"));
    // ASSERT, because the lines below read arguments 0 and 1.
    ASSERT_EQ(call.arguments().size(), 2);
    EXPECT_EQ(call.arguments().at(0).toStringList(), QStringList{QStringLiteral("file:///home/anna/Familie%20Korb.wzk")});
    EXPECT_EQ(call.arguments().at(1).toString(), QString());
}

TEST(Desktop, TrashTakesExistingFilesOnly)
{
    EXPECT_FALSE(MoveToTrash(QString()));
    QTemporaryDir dir;
    EXPECT_FALSE(MoveToTrash(dir.filePath("missing.txt")));
    const QString file = dir.filePath("old.txt");
    WriteFile(file, "x");
    // A new account has no data folder yet: the trash is made in it, and
    // the file does not end up in the working folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // This must stop the test and not just note a failure: the next line deletes the whole folder,
    // which has to lie inside the home made for the tests.
    ASSERT_TRUE(data.startsWith(test::OwnHomeRoot() + "/"));
    QDir(data).removeRecursively();
    ASSERT_TRUE(MoveToTrash(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(data + "/Trash/files/old.txt"));
    // The desktop trash keeps two files for each item: the content under files and a note under
    // info with .trashinfo added to the same name.
    EXPECT_TRUE(QFile::exists(data + "/Trash/info/old.txt.trashinfo"));
    EXPECT_FALSE(QFile::exists("files/old.txt"));
    // Nothing of it anywhere else in the home.
    QStringList trashed;
    // Hidden makes the walk enter dot folders such as .local. Without it the trash itself could be
    // missed, and so could a stray copy.
    QDirIterator it(test::OwnHomeRoot() + "/home", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (const QString path = it.next(); path.endsWith("/old.txt"))
            trashed << path;
    EXPECT_EQ(trashed, QStringList{data + "/Trash/files/old.txt"});
}

TEST(Printers, NameAndReferenceDeviceWithOrWithoutPrinter)
{
    QPaintDevice* device = GetPrinterOrScreenDC();
    ASSERT_NE(device, nullptr);
    EXPECT_GT(device->logicalDpiX(), 0);
    // Which branch runs depends on the machine. Without a printer the name is the translated text
    // for NoPrinter, so it is compared through the same key and not with fixed words.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        EXPECT_EQ(GetPrinterName(), TranslateKey("NoPrinter"));
    else
        EXPECT_FALSE(GetPrinterName().isEmpty());
}
