// The person pages: the web site, the single page and the help source.

#include "ListFixture.h"

#include "base/Clock.h"
#include "core/AllData.h"
#include "core/MyData.h"
#include "lists/PersonClipboard.h"
#include "lists/PersonPages.h"
#include "TestEnv.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

namespace wzk::test {
namespace {

// Each test opens a small or large GEDCOM file, exports it into a folder under m_dir and reads the
// written files back. The static helpers work on any export folder, so the same link and tidy
// walks serve the web site, the handheld site and the single page.
class PersonPagesTest : public ListTest {
protected:
    // The options are set before every test, so a test changes just what it is about. Privacy is
    // off here; tests of it switch it on themselves. The page title holds quotes and a tag on
    // purpose: an export that forgets to escape it fails the tag checks or tidy.
    void SetUp() override
    {
        ListTest::SetUp();
        ShowLivingPersonsInFull();
        TOptions& o = Options();
        o.HTMLNotes = o.HTMLSources = o.HTMLPics = true;
        o.HTMLDatenschutz = false;
        PersonPagesTitle() = QStringLiteral("Royal \"families\" <script>");
    }

    // A folder for one export (made, as the save dialog's folder exists).
    QString Site(const QString& sub = QStringLiteral("site")) const
    {
        // mkpath also succeeds when the folder is already there, so a test may call Site() again
        // and again for the same path. The result has no slash at its end; callers add "/name"
        // themselves.
        QDir().mkpath(m_dir.filePath(sub));
        return m_dir.filePath(sub);
    }

    // Writes the text as data.ged and opens it. The name is the same each time, so a second call
    // in one test replaces the first file, as if the user had edited and reopened it. False means
    // the write or the open failed, hence the ASSERT_TRUE around the calls.
    bool OpenText(const QByteArray& gedcom)
    {
        const QString path = m_dir.filePath(QStringLiteral("data.ged"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(gedcom) != gedcom.size())
            return false;
        // QFile buffers its writes; without closing first, Open could read a file that is still
        // short.
        f.close();
        return Open(path);
    }

    // Every file below the folder, relative to it.
    static QStringList FilesBelow(const QString& folder)
    {
        QStringList files;
        // Hidden files are listed too, so a temporary file left behind shows up in the
        // comparisons. Folders are not listed, so an empty one counts as nothing.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        // QDirIterator promises no order; sorting makes the lists comparable and keeps the digests
        // of the golden test stable.
        files.sort();
        return files;
    }

    // Gives an empty string for a file that cannot be opened, which the caller cannot tell from an
    // empty file.
    static QString Text(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Each href and src of every page must name a file of the export and,
    // after "#", an anchor of that page; nothing leaves the folder.
    static void ExpectLinksResolve(const QString& folder)
    {
        // Matches double-quoted attributes alone; group 1 is the raw value, still escaped for
        // HTML.
        static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
        static const QRegularExpression anchor(QStringLiteral("<a name=\"([^\"]*)\""));
        QHash<QString, QSet<QString>> anchors;
        QHash<QString, QString> texts;
        // A first pass gathers the anchors of all pages before any link is followed, because a
        // link may point to a page that comes later in name order. An anchor name may stand once
        // per page, but different pages may share it.
        for (const QString& file : FilesBelow(folder)) {
            if (!file.endsWith(u".htm"))
                continue;
            const QString text = Text(QDir(folder).filePath(file));
            texts.insert(file, text);
            QSet<QString>& names = anchors[file];
            for (auto m = anchor.globalMatch(text); m.hasNext();) {
                const QString name = m.next().captured(1);
                EXPECT_FALSE(names.contains(name)) << qPrintable(file) << " anchor twice: " << qPrintable(name);
                names.insert(name);
            }
        }
        ASSERT_FALSE(texts.isEmpty());
        int checked = 0;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            for (auto m = link.globalMatch(it.value()); m.hasNext();) {
                // The value is unescaped from HTML first and percent-decoded afterwards, the order
                // in which a browser undoes the two. The split at "#" must come before the
                // decoding, or a "%23" in a file name would be taken for the start of a fragment.
                const QString href = m.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
                if (href.startsWith(u"http") || href.startsWith(u"mailto:"))
                    continue;
                const QString path = QUrl::fromPercentEncoding(href.section(u'#', 0, 0).toUtf8());
                const QString fragment = href.section(u'#', 1);
                // A link with no path, such as "#x", means the page it stands on. Any other is
                // resolved against that page's folder: "../royal.htm" on "royal/zq_I1.htm" becomes
                // "royal/../royal.htm" and is cleaned to "royal.htm".
                const QString target = path.isEmpty() ? it.key()
                                                      : QDir::cleanPath(QFileInfo(it.key()).path() + u'/' + path);
                if (target.endsWith(u"back.jpg"))
                    continue;  // the optional background the user may add
                // cleanPath has removed every inner "..", so one that is left at the front means
                // the link climbs out of the export folder.
                ASSERT_FALSE(target.startsWith(u"..")) << qPrintable(it.key()) << ": " << qPrintable(href);
                ASSERT_TRUE(QFileInfo::exists(QDir(folder).filePath(target))) << qPrintable(it.key()) << ": " << qPrintable(href);
                if (!fragment.isEmpty()) {
                    // value() gives an empty set for a target that is no page, so a fragment on a
                    // picture, for example, fails here.
                    EXPECT_TRUE(anchors.value(target).contains(fragment)) << qPrintable(it.key()) << ": " << qPrintable(href);
                }
                ++checked;
            }
        }
        // Guards the walk itself: if the pattern stopped matching the way links are written, the
        // loops would find nothing and pass.
        EXPECT_GT(checked, 0);
    }

    // "tidy -errors" over every page (skipped when tidy is missing).
    static void ExpectTidy(const QString& folder)
    {
        const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
        // The skip returns from this helper, not from the calling test, whose remaining lines
        // still run. A failure there still counts; otherwise the test is reported as skipped.
        if (tidy.isEmpty())
            GTEST_SKIP() << "tidy is not installed";
        QStringList pages;
        for (const QString& file : FilesBelow(folder))
            if (file.endsWith(u".htm"))
                pages << QDir(folder).filePath(file);
        // The pages go to tidy in groups of 400 to keep each command line within the system's
        // length limit; 900 pages make runs of 400, 400 and 100, as mid() shortens the last one.
        for (qsizetype at = 0; at < pages.size(); at += 400) {
            QProcess process;
            process.start(tidy, QStringList{QStringLiteral("-errors"), QStringLiteral("-q")} + pages.mid(at, 400));
            // False after two minutes without an end, and also when the program could not be
            // started.
            ASSERT_TRUE(process.waitForFinished(120000));
            const QString out = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
            // tidy exits with 1 for warnings and 2 for errors, so a page with mere warnings fails
            // as well. The output is cut to 2000 characters to keep the failure message readable.
            EXPECT_EQ(process.exitCode(), 0) << qPrintable(out.left(2000));
            EXPECT_TRUE(out.trimmed().isEmpty()) << qPrintable(out.left(2000));
        }
    }
};

// Exports a large real file and checks it as a whole: the number of files, the name of a page
// without "_UID", the escaped title, then every link and the markup.
TEST_F(PersonPagesTest, RoyalSiteLinksResolveAndPagesAreValid)
{
    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged")));
    // One person without "_UID": a page of its own, named after its record.
    TPerson* withoutUid = ByXref("@I1@");
    ASSERT_TRUE(withoutUid);
    // The "_UID" is taken away after opening, because a person can have one made for him by the
    // import even if the file names none. The next line makes sure it is really gone, or the name
    // check below would test the wrong case.
    withoutUid->Data->DeleteByPath(u"_UID");
    ASSERT_TRUE(withoutUid->GetValueByPath(u"_UID").isEmpty());

    ASSERT_TRUE(ExportPersonPages(ppWebSite, Site() + QStringLiteral("/royal.htm")));
    const QStringList files = FilesBelow(Site());
    // One page for each listed person, plus the start page. Two persons sharing a page name would
    // make the count too small.
    EXPECT_EQ(files.size(), CountListedPersons(PersonListAnchor) + 1);
    EXPECT_TRUE(files.contains(QStringLiteral("royal/zq_I1.htm")));
    // PersonPageFileName gives the bare name, without the "royal/" folder, and must agree with the
    // name the export really used.
    EXPECT_EQ(PersonPageFileName(withoutUid), QStringLiteral("zq_I1.htm"));
    const QString start = Text(Site() + QStringLiteral("/royal.htm"));
    EXPECT_TRUE(start.contains(QStringLiteral("<title>Royal &quot;families&quot; &lt;script&gt;</title>")));
    EXPECT_FALSE(start.contains(QStringLiteral("<script")));
    ExpectLinksResolve(Site());
    ExpectTidy(Site());
}

// An HTML list written beside the folder of a web export links each entry
// to the person's page; the same list elsewhere has no such links.
TEST_F(PersonPagesTest, AnHtmlListBesideTheSiteLinksThePersonPages)
{
    ASSERT_TRUE(OpenFixture("cousins.ged"));
    // The site's folder takes the name of the start page without its ending: "our family.htm" puts
    // the person pages into "our family/". The blank is there to test the encoding of the links.
    ASSERT_TRUE(ExportPersonPages(ppWebSite, Site(QStringLiteral("web")) + QStringLiteral("/our family.htm")));
    const QByteArray page = PersonPageFileName(ByXref("@I1@")).toLatin1();
    ASSERT_FALSE(page.isEmpty());
    ASSERT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("web/our family/") + QString::fromLatin1(page))));
    // The list gets the same name as the start page, and that name is what leads it to the folder
    // "our family" beside it.
    const QByteArray beside = WriteList(ByXref("@I1@"), lfHtml, QStringLiteral("web/our family.htm"));
    // The href has no quotes, so a plain blank would end the value after "our"; it must be written
    // as "%20".
    EXPECT_TRUE(beside.contains("<td><a href=our%20family/" + page + ">")) << beside.constData();
    const qsizetype links = beside.count("<a href=our%20family/zq_");
    EXPECT_GT(links, 3);
    // The opening and closing tags are counted separately: equal numbers show that no link is left
    // open and that each entry's link ends with its table row.
    EXPECT_EQ(beside.count("</a></td></tr>"), links);
    const QByteArray elsewhere = WriteList(ByXref("@I1@"), lfHtml, QStringLiteral("elsewhere.htm"));
    EXPECT_FALSE(elsewhere.contains("zq_"));
    // An RTF list of the same base name, beside the same folder, gets no links: they belong to the
    // HTML format.
    EXPECT_FALSE(WriteList(ByXref("@I1@"), lfRtf, QStringLiteral("web/our family.rtf")).contains("zq_"));
}

TEST_F(PersonPagesTest, SinglePageAndHandheldSiteLinksResolve)
{
    ASSERT_TRUE(OpenFixture("family.ged"));
    ASSERT_TRUE(ExportPersonPages(ppSinglePage, Site(QStringLiteral("one")) + QStringLiteral("/all.html")));
    // The single page holds everything in one file; a folder of person pages beside it would show
    // up in this list.
    EXPECT_EQ(FilesBelow(Site(QStringLiteral("one"))), QStringList{QStringLiteral("all.html")});
    // The link walk reads ".htm" pages only.
    QFile::rename(Site(QStringLiteral("one")) + QStringLiteral("/all.html"), Site(QStringLiteral("one")) + QStringLiteral("/all.htm"));
    ExpectLinksResolve(Site(QStringLiteral("one")));
    ExpectTidy(Site(QStringLiteral("one")));

    ASSERT_TRUE(ExportPersonPages(ppHandheldSite, Site(QStringLiteral("palm")) + QStringLiteral("/p.htm")));
    ExpectLinksResolve(Site(QStringLiteral("palm")));
    ExpectTidy(Site(QStringLiteral("palm")));
    const QString start = Text(Site(QStringLiteral("palm")) + QStringLiteral("/p.htm"));
    // The handheld pages do without the nested indents. The next check stops after "Royal" because
    // the title goes on with a quote, which is escaped in the page.
    EXPECT_FALSE(start.contains(QStringLiteral("<blockquote><blockquote>")));
    EXPECT_TRUE(start.contains(QStringLiteral("<h2><b>Royal")));
}

// Every export of royal92 (a picture on some persons, privacy on and off,
// record numbers in names) byte for byte: one line per export in the golden
// file, the digest of its files' names and bytes in name order.  The small
// family's site stands there whole.
TEST_F(PersonPagesTest, ExportsStayByteForByte)
{
    // Kept so that every case starts from the same options, whatever the case before it changed.
    const TOptions defaults = Options();
    struct Case {
        const char* name;
        int kind;
        const char* file;
        std::function<void(TOptions&)> setup;
    };
    // The name of a case is its folder and also the first word of its line in the golden file, and
    // the order of the cases is the order of the lines. Renaming or moving a case therefore needs
    // a new golden file.
    const std::vector<Case> cases = {
        {"site", ppWebSite, "royal.htm", [](TOptions&) {}},
        {"site-privacy", ppWebSite, "royal.htm", [](TOptions& o) { o.HTMLDatenschutz = true; }},
        {"site-numbers", ppWebSite, "royal.htm", [](TOptions& o) { o.NumInOutputs = true; o.NoAfterName2 = 3; }},
        {"site-numbers-off", ppWebSite, "royal.htm", [](TOptions& o) { o.NumInOutputs = false; o.NoAfterName2 = 3; }},
        {"handheld", ppHandheldSite, "royal.htm", [](TOptions&) {}},
        {"single-page", ppSinglePage, "royal.htm", [](TOptions&) {}},
        {"single-page-privacy", ppSinglePage, "royal.htm", [](TOptions& o) { o.HTMLDatenschutz = true; }},
    };
    // The name goes into the hash before the bytes, so a page that is merely renamed changes the
    // digest too. The names are relative to the folder, which keeps the place of the test folder
    // out of it.
    const auto digestOf = [](const QString& folder) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const QString& file : FilesBelow(folder)) {
            hash.addData(file.toUtf8() + '\n');
            hash.addData(ReadBytes(QDir(folder).filePath(file)));
        }
        return QString::fromLatin1(hash.result().toHex());
    };
    // Joins the files into one text with a heading line for each, so a difference in the golden
    // file can be read page by page, which a digest does not allow.
    const auto wholeSite = [](const QString& folder) {
        QByteArray all;
        for (const QString& file : FilesBelow(folder))
            all += "==== " + file.toUtf8() + " ====\n" + ReadBytes(QDir(folder).filePath(file));
        return all;
    };
    // Setting the variable, even to nothing, rewrites the golden files from the current output.
    // The comparisons after it then compare the output with itself, so the changed files must be
    // looked through by hand.
    const bool update = qEnvironmentVariableIsSet("WZK_UPDATE_GOLDEN");

    ASSERT_TRUE(OpenFixture("family.ged"));
    // The number of the kind becomes part of the golden file's name, so renumbering the kinds
    // would make the test look for other files.
    for (const int kind : {ppWebSite, ppSinglePage}) {
        const QString folder = Site(QStringLiteral("family%1").arg(kind));
        ASSERT_TRUE(ExportPersonPages(kind, folder + QStringLiteral("/family.htm")));
        const QString golden = FixtureDir() + QStringLiteral("/lists/golden/pages-family-%1.txt").arg(kind);
        if (update)
            WriteBytes(golden, wholeSite(folder));
        EXPECT_EQ(wholeSite(folder), ReadBytes(golden)) << kind;
    }

    ASSERT_TRUE(Open(FixtureDir() + QStringLiteral("/real-gedcom/royal92.ged")));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(m_dir.filePath(QStringLiteral("face.png"))));
    int n = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->Next) {
        // Every 300th person in list order gets the picture: the 300th, the 600th, the 900th and
        // so on. The choice hangs on the order of the list alone, so it is the same in each run.
        if (++n % 300 != 0)
            continue;
        TMyData* media = p->Data->AddChildByPath(u"OBJE", QString());
        media->AddChildByPath(u"FILE", m_dir.filePath(QStringLiteral("face.png")));
        media->AddChildByPath(u"FORM", QStringLiteral("png"));
    }
    QString digests;
    for (const Case& c : cases) {
        Options() = defaults;
        c.setup(Options());
        const QString folder = Site(QString::fromLatin1(c.name));
        // A failed export is reported but does not stop the loop, so one run shows the state of
        // all cases.
        EXPECT_TRUE(ExportPersonPages(c.kind, folder + u'/' + QString::fromLatin1(c.file))) << c.name;
        digests += QString::fromLatin1(c.name) + u' ' + digestOf(folder) + u'\n';
    }
    Options() = defaults;
    const QString golden = FixtureDir() + QStringLiteral("/lists/golden/pages-royal-digests.txt");
    if (update)
        WriteBytes(golden, digests.toUtf8());
    EXPECT_EQ(digests, QString::fromUtf8(ReadBytes(golden)));
}

// Names, a place, a note and "_UID" values carry tags, quotes and paths that climb upwards. In the
// pages they must stand as plain text, and the page names made from them must stay inside the
// folder "index".
TEST_F(PersonPagesTest, HostileValuesStayTextAndFilesStayInTheFolder)
{
    ASSERT_TRUE(OpenText(
        "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
        "0 @I1@ INDI\n1 NAME Eve\" onmouseover=\"x <script>alert(1)</script> /\"><script>evil()</script>/\n"
        "1 _UID ../../outside\n1 BIRT\n2 DATE 1800\n2 PLAC ../<script>p</script>\"'\n"
        "1 NOTE <img src=x onerror=alert(2)> & \"quoted\"\n1 DEAT\n2 DATE 1850\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Adam /Ä../x/\n1 _UID ..\\\\..\\\\win\n1 DEAT\n2 DATE 1860\n1 FAMS @F1@\n"
        "0 @I3@ INDI\n1 NAME Kain /../\n1 DEAT\n2 DATE 1870\n1 FAMC @F1@\n"
        "0 @I4@ INDI\n1 NAME Abel /../\n1 DEAT\n2 DATE 1871\n1 FAMC @F1@\n"
        "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n1 CHIL @I4@\n"
        "0 @U1@ SUBM\n1 NAME Sub\n0 TRLR\n"));
    AllData->GetSubmitterRecord(true);
    Options().HTMLWithAuthorsAdress = true;
    ASSERT_TRUE(ExportPersonPages(ppWebSite, Site() + QStringLiteral("/index.htm")));
    const QStringList files = FilesBelow(Site());
    // The start page and one page for each of the four persons. Kain and Abel share the surname
    // ".." and have no "_UID", so a name clash between them would show as a missing file.
    EXPECT_EQ(files.size(), 5) << qPrintable(files.join(u' '));
    for (const QString& f : files)
        EXPECT_TRUE(f == u"index.htm" || f.startsWith(u"index/zq_")) << qPrintable(f);
    // Persons without "_UID" each get their own page.
    EXPECT_NE(PersonPageFileName(ByXref("@I3@")), PersonPageFileName(ByXref("@I4@")));
    for (const QString& f : files) {
        const QString text = Text(QDir(Site()).filePath(f));
        // The escaped forms begin with "&lt;", so these searches hit raw markup alone. The word
        // "onmouseover" itself may stay in the text; what must not follow it is an unescaped
        // quote.
        EXPECT_FALSE(text.contains(QStringLiteral("<script"))) << qPrintable(f);
        EXPECT_FALSE(text.contains(QStringLiteral("<img src=x"))) << qPrintable(f);
        EXPECT_FALSE(text.contains(QStringLiteral("onmouseover=\""))) << qPrintable(f);
    }
    const QString eve = Text(QDir(Site() + QStringLiteral("/index")).filePath(PersonPageFileName(ByXref("@I1@"))));
    EXPECT_TRUE(eve.contains(QStringLiteral("&lt;script&gt;"))) << qPrintable(eve);
    EXPECT_TRUE(eve.contains(QStringLiteral("&lt;img src=x onerror=alert(2)&gt; &amp; &quot;quoted&quot;")));
    ExpectLinksResolve(Site());
    ExpectTidy(Site());
}

TEST_F(PersonPagesTest, ReExportOfTheSameFileReplacesItsOwnPages)
{
    // Kain has no "_UID" in the file: the import makes him a new one every
    // time, his page is named after his record id all the same.
    const QByteArray head = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
    // Kain's page is named after his record id, "I1"; Abel's below after his "_UID". In the sorted
    // list "0A1B2C" comes before "I1".
    const QByteArray kain = "0 @I1@ INDI\n1 NAME Kain /Erde/\n1 DEAT\n2 DATE 1800\n";
    const QByteArray abel = "0 @I2@ INDI\n1 NAME Abel /Erde/\n1 _UID 0A1B2C\n1 DEAT\n2 DATE 1801\n";
    ASSERT_TRUE(OpenText(head + kain + abel + "0 TRLR\n"));
    ASSERT_TRUE(ExportPersonPages(ppWebSite, Site() + QStringLiteral("/index.htm")));
    const QStringList first = FilesBelow(Site());
    EXPECT_EQ(first, (QStringList{QStringLiteral("index.htm"), QStringLiteral("index/zq_0A1B2C.htm"),
                                  QStringLiteral("index/zq_I1.htm")}));
    // The file is read in again, not just exported twice, because only a new import gives Kain a
    // different "_UID". If page names followed that value, the second export would leave a second
    // page for him.
    ASSERT_TRUE(OpenText(head + kain + abel + "0 TRLR\n"));
    ASSERT_TRUE(ExportPersonPages(ppWebSite, Site() + QStringLiteral("/index.htm")));
    EXPECT_EQ(FilesBelow(Site()), first);

    // Abel is gone from the file: his page goes with the next export; files
    // the program did not write stay.
    WriteBytes(Site() + QStringLiteral("/index/notes.txt"), "mine");
    // This file carries the "zq_" prefix of the person pages but was not written by the export. It
    // must survive, so the prefix alone cannot be the reason to delete a file.
    WriteBytes(Site() + QStringLiteral("/index/zq_mine.htm"), "<html><body>mine</body></html>");
    ASSERT_TRUE(OpenText(head + kain + "0 TRLR\n"));
    ASSERT_TRUE(ExportPersonPages(ppWebSite, Site() + QStringLiteral("/index.htm")));
    EXPECT_EQ(FilesBelow(Site()), (QStringList{QStringLiteral("index.htm"), QStringLiteral("index/notes.txt"),
                                               QStringLiteral("index/zq_I1.htm"), QStringLiteral("index/zq_mine.htm")}));
}

TEST_F(PersonPagesTest, APageThatCannotBeWrittenLeavesNoEmptyFile)
{
    // Abel's page cannot take the place of a folder of that name: the
    // export says so, and no empty or half page, no temporary file is left.
    ASSERT_TRUE(OpenText("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                         "0 @I1@ INDI\n1 NAME Kain /Erde/\n1 DEAT\n2 DATE 1800\n"
                         "0 @I2@ INDI\n1 NAME Abel /Erde/\n1 DEAT\n2 DATE 1801\n0 TRLR\n"));
    // A folder in the place of Abel's page makes the writing of that one page fail, while Kain's
    // page and the folder around it can still be written.
    ASSERT_TRUE(QDir().mkpath(Site() + QStringLiteral("/index/zq_I2.htm")));
    TestUi().Reset();
    EXPECT_FALSE(ExportPersonPages(ppWebSite, Site() + QStringLiteral("/index.htm")));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("ProblemWhileSaving")));
    for (const QString& f : FilesBelow(Site())) {
        // The blocking folder also ends in ".htm", but FilesBelow lists no folders. A temporary
        // file left behind, hidden or not, would fail on its ending, and a half-started page on
        // its size.
        EXPECT_TRUE(f.endsWith(u".htm")) << qPrintable(f);
        EXPECT_GT(QFileInfo(QDir(Site()).filePath(f)).size(), 0) << qPrintable(f);
    }
}

TEST_F(PersonPagesTest, LivingPersonsFollowThePrivacyOptions)
{
    ASSERT_TRUE(OpenText("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                         "0 @I1@ INDI\n1 NAME Old /Root/\n1 BIRT\n2 DATE 1800\n1 DEAT\n2 DATE 1870\n1 FAMS @F1@\n"
                         "0 @I2@ INDI\n1 NAME Living /Child/\n1 BIRT\n2 DATE 1990\n1 FAMC @F1@\n1 FAMS @F2@\n"
                         "0 @I3@ INDI\n1 NAME Living /Spouse/\n1 BIRT\n2 DATE 1991\n1 FAMS @F2@\n"
                         "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n"
                         "0 @F2@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n0 TRLR\n"));
    TOptions& o = Options();
    // With privacy on and DSLebende off, living persons are to be left out altogether. The child
    // born in 1990 and the spouse born in 1991 have no death; the father died in 1870 and stays.
    o.HTMLDatenschutz = true;
    o.DSLebende = false;
    for (int kind : {int(ppSinglePage), int(ppWebSite), int(ppHandheldSite)}) {
        const QString folder = Site(QStringLiteral("k%1").arg(kind));
        ASSERT_TRUE(ExportPersonPages(kind, folder + QStringLiteral("/p.htm"))) << kind;
        QString all;
        for (const QString& f : FilesBelow(folder))
            all += Text(QDir(folder).filePath(f));
        // "Living" is the given name of both living persons and stands nowhere else in the data,
        // so a single hit in any file betrays one of them. "Root" shows that the dead father was
        // still written.
        EXPECT_FALSE(all.contains(QStringLiteral("Living"))) << kind;
        EXPECT_FALSE(all.contains(QStringLiteral("1990"))) << kind;
        EXPECT_TRUE(all.contains(QStringLiteral("Root"))) << kind;
        // The living child stands as "..." without a link in the father's table.
        EXPECT_TRUE(all.contains(QStringLiteral(":</b></td><td>...</td></tr>")) ||
                    all.contains(QStringLiteral(":</b></td><td>&nbsp;&nbsp;&nbsp;&nbsp;...</td></tr>")))
            << kind;
        if (kind != ppSinglePage) {
            // The start page and the father's page; a third file would be the page of a living
            // person. The single page is one file in any case and is left out here.
            EXPECT_EQ(FilesBelow(folder).size(), 2) << kind;
        }
    }

    // Nobody dead long enough: the message, and no file.
    TPerson* root = ByXref("@I1@");
    // Without a death and with a birth in 1980 the father now counts as living too, so there is
    // nobody left to export.
    root->Data->DeleteByPath(u"DEAT");
    root->Data->SetValueByPath(u"BIRT.DATE", QStringLiteral("1980"));
    TestUi().Reset();
    EXPECT_FALSE(ExportPersonPages(ppWebSite, Site(QStringLiteral("none")) + QStringLiteral("/p.htm")));
    EXPECT_TRUE(TestUi().Keys().contains(QStringLiteral("NoPersonFound")));
    EXPECT_TRUE(FilesBelow(Site(QStringLiteral("none"))).isEmpty());
}

TEST_F(PersonPagesTest, CancelledProgressLeavesNoStartPage)
{
    ASSERT_TRUE(OpenFixture("family.ged"));
    // The flag sits in the object that TestUi() hands to every caller, so it is set back right
    // after the export.
    TestUi().cancelProgress = true;
    EXPECT_FALSE(ExportPersonPages(ppWebSite, Site() + QStringLiteral("/index.htm")));
    TestUi().cancelProgress = false;
    EXPECT_FALSE(QFileInfo::exists(Site() + QStringLiteral("/index.htm")));
    // The caption proves that the progress display was reached, so the export ended through the
    // cancel and not through some earlier failure.
    EXPECT_TRUE(TestUi().progressCaptions.contains(TranslateKey(QStringLiteral("SaveFile"))));
}

TEST_F(PersonPagesTest, AddressLinesMailtoAndDate)
{
    ASSERT_TRUE(OpenFixture("family.ged"));
    TMyData* subm = AllData->GetSubmitterRecord(true);
    ASSERT_TRUE(subm);
    subm->SetValueByPath(u"NAME", QStringLiteral("Ann"));
    Options().HTMLWithAuthorsAdress = true;
    // A line with only an address becomes a mail link built as a URL; a
    // line with a blank stays text; the date placeholder is filled.  Every
    // line is shown: the name first, the mail address last.
    subm->SetValueByPath(u"ADDR", QStringLiteral("Mail me@example.org\n$date\na\"b@example.org"));
    ASSERT_TRUE(AllData->GetSubmitterText().endsWith(QStringLiteral("a\"b@example.org")))
        << qPrintable(AllData->GetSubmitterText());
    ASSERT_TRUE(ExportPersonPages(ppSinglePage, Site() + QStringLiteral("/one.htm")));
    const QString page = Text(Site() + QStringLiteral("/one.htm"));
    const QString today = Today().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_TRUE(page.contains(QStringLiteral("Ann<br />\r\nMail me@example.org<br />\r\n%1<br />\r\n"
                                             "<a href=\"mailto:a%22b@example.org\">a&quot;b@example.org</a><br />")
                                  .arg(today)))
        << qPrintable(page.left(3000));
    EXPECT_FALSE(page.contains(QStringLiteral("mailto:Mail")));
    EXPECT_FALSE(page.contains(QStringLiteral("$date"), Qt::CaseInsensitive));

    // The help source's title page: the same lines, centred.
    ASSERT_TRUE(ExportPersonPages(ppHelpSource, Site() + QStringLiteral("/help.hpj")));
    // The export is given the name of the project file and writes the text beside it under the
    // same base name, with the ending ".rtf".
    const QString rtf = Text(Site() + QStringLiteral("/help.rtf"));
    // "\qc" centres a paragraph in RTF and "\par" ends it, so each line must be a paragraph of its
    // own. A quote has no special meaning in RTF and stands as it is.
    for (const QString& line : {QStringLiteral("Ann"), QStringLiteral("Mail me@example.org"), today,
                                QStringLiteral("a\"b@example.org")})
        EXPECT_TRUE(rtf.contains(QStringLiteral("\\qc %1\\par").arg(line))) << qPrintable(line);
}

TEST_F(PersonPagesTest, HelpSourceTopicsAndDistinctPictures)
{
    // Two pictures of one name in two folders, both of one person.
    QDir(m_dir.path()).mkpath(QStringLiteral("a"));
    QDir(m_dir.path()).mkpath(QStringLiteral("b"));
    // One picture is wider than high, the other higher than wide, so the scaling is checked on
    // both shapes, and the two results can be told apart by their size.
    QImage wide(600, 400, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(m_dir.filePath(QStringLiteral("a/face.png"))));
    QImage tall(100, 300, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    ASSERT_TRUE(tall.save(m_dir.filePath(QStringLiteral("b/face.png"))));
    const QByteArray gedcom = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                              "0 @I1@ INDI\n1 NAME Hans /Bild/\n1 DEAT\n2 DATE 1900\n1 FAMC @F1@\n"
                              "1 OBJE\n2 FILE " + m_dir.filePath(QStringLiteral("a/face.png")).toUtf8() +
                              "\n2 FORM png\n1 OBJE\n2 FILE " + m_dir.filePath(QStringLiteral("b/face.png")).toUtf8() +
                              "\n2 FORM png\n0 @I2@ INDI\n1 NAME Vater /Bild/\n1 DEAT\n2 DATE 1880\n1 FAMS @F1@\n"
                              "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 TRLR\n";
    ASSERT_TRUE(OpenText(gedcom));
    ASSERT_TRUE(ExportPersonPages(ppHelpSource, Site() + QStringLiteral("/help.hpj")));
    const QString project = Text(Site() + QStringLiteral("/help.hpj"));
    EXPECT_TRUE(project.startsWith(QStringLiteral("[OPTIONS]\r\nTITLE=Wurzelkorb - ")));
    EXPECT_TRUE(project.endsWith(QStringLiteral("[FILES]\r\nhelp.rtf\r\n")));
    const QString rtf = Text(Site() + QStringLiteral("/help.rtf"));
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\pard\\plain\\ftnbj\r\n")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("#{\\footnote # page00001}")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("#{\\footnote # page00002}")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\uldb ")));
    EXPECT_TRUE(rtf.endsWith(QStringLiteral("}\r\n")));
    // The pictures: two files in one private folder, 225 x 150 and 50 x 150.
    static const QRegularExpression bmc(QStringLiteral("\\\\\\{bmc ([^}]*)\\\\\\}"));
    QStringList bmps;
    // The paths are escaped for RTF, where a backslash is doubled; they are put back to single
    // ones before the files are opened.
    for (auto m = bmc.globalMatch(rtf); m.hasNext();)
        bmps << m.next().captured(1).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    ASSERT_EQ(bmps.size(), 2) << qPrintable(rtf);
    // Both sources are called face.png, so a copy named after its source alone would overwrite the
    // first picture with the second.
    EXPECT_NE(bmps[0], bmps[1]);
    EXPECT_EQ(QFileInfo(bmps[0]).path(), QFileInfo(bmps[1]).path());
    EXPECT_NE(QFileInfo(bmps[0]).path(), QDir::tempPath());
    // Both pictures are brought to a height of 150 and keep their proportions: 600 x 400 is scaled
    // by 0.375 to 225 x 150, and 100 x 300 by 0.5 to 50 x 150.
    EXPECT_EQ(QImage(bmps[0]).size(), QSize(225, 150));
    EXPECT_EQ(QImage(bmps[1]).size(), QSize(50, 150));
    // The export leaves this folder in place, since the help source still refers to the pictures
    // in it. The test removes it, and must do so after the sizes have been read.
    QDir(QFileInfo(bmps[0]).path()).removeRecursively();
}

// The site's pictures: a kind browsers show is copied as it is, any other
// goes as a PNG of its own size; a picture cut short is neither copied nor
// linked, and named once after the export.
TEST_F(PersonPagesTest, SitePicturesOfEveryKindAreShownAndCutOnesLeftOut)
{
    const struct {
        const char* sample;
        const char* name;  // in the site's folder
    } kinds[] = {{"sample.jpg", "sample.jpg"}, {"sample.gif", "sample.gif"}, {"sample.webp", "sample.webp"},
                 {"sample.tif", "sample.png"}, {"sample.psd", "sample.png"}, {"sample.emf", "sample.png"},
                 {"sample.wmf", "sample.png"}, {"sample.pcx", "sample.png"}, {"sample.ppm", "sample.png"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.sample);
        const QByteArray bytes = ReadBytes(FixtureDir() + QStringLiteral("/media/kinds/") + QString::fromLatin1(kind.sample));
        const QString whole = m_dir.filePath(QString::fromLatin1(kind.sample));
        const QString cut = m_dir.filePath(QStringLiteral("cut-") + QString::fromLatin1(kind.sample));
        WriteBytes(whole, bytes);
        // The first half of the same bytes: the beginning of the file still looks like a picture
        // of its kind, but the data ends early.
        WriteBytes(cut, bytes.left(bytes.size() / 2));
        ASSERT_TRUE(OpenText("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Hans /Bild/\n1 DEAT\n"
                             "2 DATE 1900\n1 OBJE\n2 FILE " + whole.toUtf8() + "\n1 OBJE\n2 FILE " + cut.toUtf8() +
                             "\n0 TRLR\n"));
        // Each kind gets a site of its own. Several of them end up as sample.png, and in a shared
        // folder the picture of one round would hide or rename that of the next.
        const QString site = Site(QStringLiteral("kinds-") + QFileInfo(whole).suffix());
        TestUi().Reset();
        ASSERT_TRUE(ExportPersonPages(ppWebSite, site + QStringLiteral("/index.htm")));
        QStringList pictures;
        for (const QString& f : FilesBelow(site))
            if (!f.endsWith(u".htm"))
                pictures << f;
        const QString shown = QStringLiteral("index/") + QString::fromLatin1(kind.name);
        // The whole list is compared, so this also shows that the cut picture was not copied under
        // any name.
        EXPECT_EQ(pictures, QStringList{shown});
        EXPECT_EQ(QImage(QDir(site).filePath(shown)).size(), QSize(40, 30));
        QString pages;
        for (const QString& f : FilesBelow(site))
            if (f.endsWith(u".htm"))
                pages += Text(QDir(site).filePath(f));
        EXPECT_EQ(pages.count(QStringLiteral("<img src=")), 1);
        // The source has no "index/" in front, because the person's page lies in the same folder
        // as the picture.
        EXPECT_TRUE(pages.contains(QStringLiteral("<img src=\"%1\"").arg(QString::fromLatin1(kind.name))));
        // Exactly one message for the export, although the person has two pictures; the next line
        // checks that it names the cut file.
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("PictureNotReadable")});
        EXPECT_TRUE(TestUi().messages.value(0).text.contains(QFileInfo(cut).fileName()));
    }
}

// The sibling and child entries of a topic, in family order; a child line
// naming no person gives no entry.
TEST_F(PersonPagesTest, HelpSourceListsSiblingsAndChildren)
{
    // The family lists @I9@ between Hans and Grete, but no such record exists. It must leave
    // neither an empty entry nor a gap in the order.
    ASSERT_TRUE(OpenText("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                         "0 @I1@ INDI\n1 NAME Hans /Bild/\n1 DEAT\n2 DATE 1900\n1 FAMC @F1@\n"
                         "0 @I2@ INDI\n1 NAME Vater /Bild/\n1 DEAT\n2 DATE 1880\n1 FAMS @F1@\n"
                         "0 @I3@ INDI\n1 NAME Grete /Bild/\n1 DEAT\n2 DATE 1901\n1 FAMC @F1@\n"
                         "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n1 CHIL @I9@\n1 CHIL @I3@\n0 TRLR\n"));
    ASSERT_TRUE(ExportPersonPages(ppHelpSource, Site() + QStringLiteral("/help.hpj")));
    const QString rtf = Text(Site() + QStringLiteral("/help.rtf"));
    // The first half matches a bold caption such as "Father:", the second an indented jump with a
    // person's name. One pattern for both keeps captions and names in the order in which they
    // stand in the file.
    static const QRegularExpression entry(QStringLiteral("\\{\\\\b ([^:}]*):\\}|\\\\tab \\{\\\\uldb ([^}]*)\\}"));
    QStringList entries;
    for (auto m = entry.globalMatch(rtf); m.hasNext();) {
        const auto match = m.next();
        // The colon is put back on captions so that they differ from names in the joined text.
        entries << (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1) + u':');
    }
    // The topics follow in the order Grete, Hans, Vater. So the first "Sibling:" belongs to Grete
    // and names Hans, the second belongs to Hans and names Grete, and the father's topic ends the
    // list with both children.
    EXPECT_EQ(entries.join(u'|'), QStringLiteral("Father:|Vater Bild|Sibling:|Hans Bild|Father:|Vater Bild|Sibling:|Grete Bild|"
                                             "Children:|Hans Bild|Grete Bild"))
        << qPrintable(rtf);
}

TEST_F(PersonPagesTest, ClipboardTextIsTheFullListText)
{
    ASSERT_TRUE(OpenFixture("family.ged"));
    EXPECT_TRUE(BuildPersonClipboardText(nullptr).isEmpty());
    TPerson* heinrich = ByXref("@I1@");
    ASSERT_TRUE(heinrich);
    // Kept as the standard for the private record below, which must give exactly this text again.
    const QString text = BuildPersonClipboardText(heinrich);
    EXPECT_TRUE(text.contains(QStringLiteral("Meyer")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kirchenbuch"))) << qPrintable(text);
    // The control characters 1 to 8 must not reach the clipboard. Tab and line feed, 9 and 10, lie
    // outside the range and are allowed.
    for (char16_t code = 1; code <= 8; ++code)
        EXPECT_FALSE(text.contains(QChar(code))) << int(code);
    // The partner is named, without her own facts.
    EXPECT_TRUE(text.contains(QStringLiteral("Schulz")));
    EXPECT_FALSE(text.contains(QStringLiteral("Bonn"))) << qPrintable(text);

    // A private record: the full text while the caller has the option off.
    heinrich->Data->SetValueByPath(u"RESN", QStringLiteral("privacy"));
    Options().NoPrintPrivacy = true;
    EXPECT_TRUE(BuildPersonClipboardText(heinrich).isEmpty());
    {
        // The object lifts NoPrintPrivacy for as long as it lives, which is why it has a block of
        // its own. The check after the block shows that the option is on again once it is gone.
        const TFullPersonText full;
        EXPECT_EQ(BuildPersonClipboardText(heinrich), text);
    }
    EXPECT_TRUE(Options().NoPrintPrivacy);
}

}  // namespace
}  // namespace wzk::test
