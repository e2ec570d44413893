// The family-file search window: it lists what its worker finds with the
// person count and kind of each file, sorts by a header click once the walk
// has ended, hands back the chosen file, and stops its worker on close.

#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "ui/main/SearchFilesForm.h"
#include "dates/DateFormat.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "ui/widgets/FormSupport.h"
#include "settings/Optionen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <array>

using namespace wzk;
using namespace wzk::test;

namespace {

// A native family file whose header names the person count.
QByteArray NativeHeader(quint16 persons)
{
    QByteArray b("db\x6F\x00\x02\xCC\x02\x00", 8);
    b += char(persons & 0xFF);
    b += char(persons >> 8);
    return b;
}

class SearchFilesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(m_dir.filePath(QStringLiteral("a/b")));
        // Sizes: one.wzk 1,000 bytes, two.ged 150 and three.bak 120 (both "0 kB").
        Write("a/one.wzk", NativeHeader(5).leftJustified(1000, '\0'));
        Write("a/b/two.ged", QByteArray("0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n0 TRLR\n").leftJustified(150, '\n'));
        Write("a/b/three.bak", QByteArray("0 HEAD\n0 @I1@ INDI\n0 TRLR\n").leftJustified(120, '\n'));
        Write("a/b/other.bak", "[Settings]\n");  // neither kind: not listed
        Write("a/bad.wzk", "0 HEAD\n");          // no native file: not listed
        Write("a/readme.txt", "0 HEAD\n");
        m_savedRoots = TSearchFilesForm::SearchRoots;
        TSearchFilesForm::SearchRoots = {m_dir.path()};
        TOptions& o = Options();
        m_saved = {o.SearchWzk, o.SearchGed, o.SearchBak};
        o.SearchWzk = o.SearchGed = o.SearchBak = true;
        TestUi().Reset();
    }
    void TearDown() override
    {
        TSearchFilesForm::SearchRoots = m_savedRoots;
        Options().SearchWzk = m_saved[0];
        Options().SearchGed = m_saved[1];
        Options().SearchBak = m_saved[2];
    }
    void Write(const char* name, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The walk lists files by their real paths.
    QString Real(const char* name) const { return QFileInfo(m_dir.filePath(QString::fromLatin1(name))).canonicalFilePath(); }
    static bool RunSearch(TSearchFilesForm& form)
    {
        QEventLoop loop;
        bool finished = false;
        QObject::connect(&form, &TSearchFilesForm::Finished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // against a hang only
        form.findChild<QPushButton*>(QStringLiteral("Start"))->click();
        loop.exec();
        return finished;
    }
    // The column's texts from top to bottom.
    static QStringList Column(const TSearchFilesForm& form, int column)
    {
        QStringList texts;
        for (int r = 0; r < form.Files()->rowCount(); ++r)
            texts << form.Files()->At(r).Texts[column];
        return texts;
    }
    QTemporaryDir m_dir;
    QStringList m_savedRoots;
    std::array<bool, 3> m_saved{};
};

// Date and time follow one locale, the interface language's, whatever the
// program's date pattern is: never a German date beside a 12-hour time.
TEST(FoundFileTime, DateAndTimeInTheLanguagesLocale)
{
    const QDateTime when(QDate(2026, 3, 15), QTime(9, 32, 34));
    struct Case { const char* language; const char* pattern; const char* expected; };
    for (const Case& c : {Case{"German", "dd.mm.yyyy", "15.03.2026 09:32"}, Case{"German", "mm/dd/yyyy", "15.03.2026 09:32"},
                          Case{"English", "mm/dd/yyyy", "3/15/2026 9:32 AM"}, Case{"English", "dd.mm.yyyy", "3/15/2026 9:32 AM"}}) {
        ShippedLanguage language{QString::fromLatin1(c.language)};
        const QString pattern = QString::fromLatin1(c.pattern);
        ScopedDateSettings dates(pattern, pattern.at(2));
        // Newer locale data put a narrow no-break space before "AM".
        EXPECT_EQ(FoundFileTimeText(when).replace(QChar(0x202f), u' '), QString::fromLatin1(c.expected)) << c.language << ' ' << c.pattern;
    }
}

TEST_F(SearchFilesWindow, ListsCountsSortsAndChooses)
{
    for (const char* lang : {"English", "German"}) {
        ShippedLanguage language{QString::fromLatin1(lang)};
        TSearchFilesForm form;
        TranslateForm(&form);
        form.show();
        ASSERT_TRUE(RunSearch(form));
        EXPECT_FALSE(form.Searching());
        ASSERT_EQ(form.Files()->rowCount(), 3);
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("_FileCount"))->text(), QStringLiteral("3"));

        // By persons: a header click sorts ascending, the next descending.
        form.FileList()->header()->sectionClicked(3);
        EXPECT_EQ(Column(form, 0), (QStringList{"three.bak", "two.ged", "one.wzk"}));
        EXPECT_EQ(Column(form, 3), (QStringList{"1", "2", "5"}));
        const QString gedcom = TranslateKey(QStringLiteral("GedcomFile")), native = TranslateKey(QStringLiteral("WzkFile"));
        EXPECT_EQ(Column(form, 4), (QStringList{gedcom, gedcom, native}));
        EXPECT_EQ(Column(form, 2), (QStringList{"0 kB", "0 kB", "1 kB"}));
        form.FileList()->header()->sectionClicked(3);
        EXPECT_TRUE(form.SortDescending);
        EXPECT_EQ(Column(form, 3), (QStringList{"5", "2", "1"}));
        // By size: the bytes, not the rounded kilobytes.
        form.FileList()->header()->sectionClicked(2);
        EXPECT_FALSE(form.SortDescending);
        EXPECT_EQ(Column(form, 0), (QStringList{"three.bak", "two.ged", "one.wzk"}));
        // By folder, then by name.
        form.FileList()->header()->sectionClicked(5);
        EXPECT_EQ(Column(form, 5).first(), Real("a"));
        form.FileList()->header()->sectionClicked(0);
        EXPECT_EQ(Column(form, 0), (QStringList{"one.wzk", "three.bak", "two.ged"}));
        EXPECT_EQ(form.FileList()->header()->sortIndicatorSection(), 0);

        SaveScreenshot(&form, QStringLiteral("file-search-%1").arg(QString::fromLatin1(lang)));
        auto* openFile = form.findChild<QPushButton*>(QStringLiteral("OpenFile"));
        EXPECT_FALSE(openFile->isEnabled());
        form.FileList()->setCurrentIndex(form.Files()->index(1, 0));
        EXPECT_TRUE(openFile->isEnabled());
        openFile->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.ChosenFile, Real("a/b/three.bak"));
    }
    EXPECT_TRUE(TestUi().Keys().isEmpty());
}

// The check boxes choose the kinds at once and store them in the options.
TEST_F(SearchFilesWindow, FileKindsFollowTheCheckBoxes)
{
    TSearchFilesForm form;
    form.show();
    auto* ged = form.findChild<QCheckBox*>(QStringLiteral("GedFiles"));
    auto* bak = form.findChild<QCheckBox*>(QStringLiteral("BakFiles"));
    ged->click();
    EXPECT_FALSE(Options().SearchGed);
    ASSERT_TRUE(RunSearch(form));
    EXPECT_EQ(Column(form, 0), (QStringList{"one.wzk", "three.bak"}));

    form.findChild<QCheckBox*>(QStringLiteral("WzkFiles"))->click();
    bak->click();
    EXPECT_FALSE(Options().SearchWzk || Options().SearchGed || Options().SearchBak);
    form.StartClick();
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoFileTypeSelected")});
    EXPECT_FALSE(form.Searching());
    EXPECT_EQ(form.Files()->rowCount(), 2);  // the last list stays
}

// While the walk runs a header click changes nothing; closing stops it, no
// row arrives afterwards, and the next showing starts idle and empty.
TEST_F(SearchFilesWindow, CloseStopsTheWalk)
{
    TSearchFilesForm form;
    form.show();
    form.StartClick();
    ASSERT_TRUE(form.Searching());
    SaveScreenshot(&form, QStringLiteral("file-search-running"));
    form.FileListColumnClick(3);
    EXPECT_EQ(form.SortColumn, 0);
    EXPECT_FALSE(form.SortDescending);
    form.FileList()->setCurrentIndex(form.Files()->index(0, 0));
    form.reject();
    EXPECT_FALSE(form.Searching());
    EXPECT_TRUE(form.ChosenFile.isEmpty());
    // Whatever the stopped walk still sent arrives, and is dropped.
    TSearchFilesForm::JoinStoppedWorkers();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(form.Files()->rowCount(), 0);
    form.show();
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("Start"))->isEnabled());
    EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("Stop"))->isEnabled());
    EXPECT_EQ(form.Files()->rowCount(), 0);
}

// The start folders: the family-files folder, documents, the program's
// folder and its "Data", then the mounted file systems, none of the kernel's.
TEST_F(SearchFilesWindow, StartFoldersAreBuiltOnce)
{
    const QString savedFamilies = Options().Familien;
    Options().Familien = m_dir.filePath(QStringLiteral("a"));
    TSearchFilesForm::SearchRoots.clear();
    TSearchFilesForm::BuildSearchRoots();
    const QStringList roots = TSearchFilesForm::SearchRoots;
    ASSERT_GE(roots.size(), 3);
    EXPECT_EQ(roots.mid(0, 3), (QStringList{Options().Familien, GetDocumentsFolder(), GetProgramFolder()}));
    for (const QString& root : roots)
        EXPECT_FALSE(root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys"))) << root.toStdString();
    // Kept for the rest of the run.
    Options().Familien = m_dir.path();
    TSearchFilesForm::BuildSearchRoots();
    EXPECT_EQ(TSearchFilesForm::SearchRoots, roots);
    Options().Familien = savedFamilies;
}

// "Datei öffnen" and "Verzeichnis öffnen" without a chosen row say so.
TEST_F(SearchFilesWindow, FileCommandsNeedARow)
{
    TSearchFilesForm form;
    form.OpenDirClick();
    form.OpenFileClick();
    EXPECT_EQ(TestUi().Keys(), (QStringList{QStringLiteral("NoFileSelected"), QStringLiteral("NoFileSelected")}));
    EXPECT_TRUE(form.ChosenFile.isEmpty());
}

}  // namespace
