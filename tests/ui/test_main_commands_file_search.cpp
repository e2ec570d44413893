// The family-file search window lists what its worker finds and hands back
// the chosen file; closing it while the search runs stops the worker.

#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "app/ui/SearchFilesForm.h"
#include "services/ui/FormSupport.h"

#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace wzk;
using namespace wzk::test;

namespace {

TEST(SearchFilesWindow, ListsAndChooses)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/x/y");
    for (const char* name : {"/x/one.wzk", "/x/y/two.ged", "/x/y/readme.txt"}) {
        QFile f(dir.path() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0 HEAD\n");
    }
    for (const char* lang : {"English", "German"}) {
        ShippedLanguage language{QString::fromLatin1(lang)};
        TSearchFilesForm form;
        TranslateForm(&form);
        QEventLoop loop;
        bool finished = false;
        QObject::connect(&form, &TSearchFilesForm::Finished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        form.StartSearch({dir.path()});
        loop.exec();
        ASSERT_TRUE(finished);
        ASSERT_EQ(form.List()->topLevelItemCount(), 2);
        form.List()->sortItems(0, Qt::AscendingOrder);
        form.show();
        SaveScreenshot(&form, QStringLiteral("file-search-%1").arg(QString::fromLatin1(lang)));
        form.List()->setCurrentItem(form.List()->topLevelItem(0));
        form.accept();
        EXPECT_EQ(form.ChosenFile, dir.path() + "/x/one.wzk");
    }
    // Cancel chooses nothing, even with a row selected.
    TSearchFilesForm form;
    form.StartSearch({dir.path()});
    form.reject();  // stops and waits for the worker
    EXPECT_FALSE(form.Searching());
    EXPECT_TRUE(form.ChosenFile.isEmpty());
}

// "Verzeichnis öffnen" without a chosen row says so and opens nothing.
TEST(SearchFilesWindow, OpenFolderNeedsARow)
{
    TSearchFilesForm form;
    TestUi().Reset();
    form.OpenDirClick();
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoFileSelected")});
}

}  // namespace
