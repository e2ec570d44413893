// The watch list with a family open: three persons added, saved as a
// family file and opened again come back in their order; removing persons
// in the window marks the data modified; a row click chooses the person.

#include "MainCommandsFixture.h"
#include "Screenshots.h"

#include "ui/main/MerklisteForm.h"
#include "core/Watchlist.h"
#include "fileio/NativeWriter.h"
#include "ui/widgets/FormSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace wzk;
using namespace wzk::test;

namespace {

using WatchlistTest = MainCommandsTest;

QStringList Ids(const QList<TPerson*>& persons)
{
    QStringList ids;
    for (TPerson* p : persons)
        ids << p->GetXrefId();
    return ids;
}

TEST_F(WatchlistTest, AddSaveReopenRemove)
{
    for (const char* id : {"@I9@", "@I2@", "@I14@"})
        EXPECT_TRUE(AddToWatchlist(Person(id)));
    EXPECT_TRUE(DataModified);
    EXPECT_EQ(TestUi().statusTexts.size(), 3);
    // A second add changes nothing.
    ClearDataModified();
    EXPECT_FALSE(AddToWatchlist(Person("@I2@")));
    EXPECT_FALSE(DataModified);
    EXPECT_FALSE(RemoveFromWatchlistEx(Person("@I3@"), false));
    EXPECT_FALSE(DataModified);

    const QString wzk = m_dir.filePath(QStringLiteral("watched.wzk"));
    ASSERT_TRUE(SaveWzkFile(wzk, false, false));
    WatchList.clear();
    ASSERT_TRUE(m_form->OpenFileByName(wzk));
    // The file marks the persons: they come back in the file's order.
    EXPECT_EQ(Ids(WatchList), (QStringList{QStringLiteral("@I2@"), QStringLiteral("@I9@"), QStringLiteral("@I14@")}));
    ClearDataModified();

    // The window: rows in name order, one checked and removed.
    TMerklisteForm& form = MerklisteForm();
    form.FormShow();
    QTreeWidget* tree = form.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(1), GetPersonListName(Person("@I2@")));
    EXPECT_EQ(tree->topLevelItem(0)->text(2), QStringLiteral("1856"));
    EXPECT_EQ(tree->topLevelItem(0)->text(3), QStringLiteral("..."));
    tree->topLevelItem(1)->setCheckState(0, Qt::Checked);
    form.findChild<QPushButton*>(QStringLiteral("DelButton"))->click();
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(Ids(WatchList), (QStringList{QStringLiteral("@I2@"), QStringLiteral("@I14@")}));
    EXPECT_TRUE(DataModified);

    // Emptying asks first.
    TestUi().answersByKey.insert(QStringLiteral("DeleteWholeWatchlist"), IDNO);
    form.ClearButtonClick();
    EXPECT_EQ(WatchList.size(), 2);
    TestUi().answersByKey.insert(QStringLiteral("DeleteWholeWatchlist"), IDYES);
    form.ClearButtonClick();
    EXPECT_TRUE(WatchList.isEmpty());
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("DelButton"))->isEnabled());
}

// Deleting a listed person takes it off the list; the saved watch list
// holds the listed persons alone.
TEST_F(WatchlistTest, DeletedPersonsLeaveAndTheListSavesAlone)
{
    for (const char* id : {"@I4@", "@I5@", "@I6@"})
        AddToWatchlistEx(Person(id), false);
    TestUi().answersByKey.insert(QStringLiteral("DeleteThisPerson"), IDYES);
    DeleteContextPerson(Person("@I5@"), {}, nullptr);
    EXPECT_EQ(Ids(WatchList), (QStringList{QStringLiteral("@I4@"), QStringLiteral("@I6@")}));

    TMerklisteForm& form = MerklisteForm();
    form.FormShow();
    const QString out = m_dir.filePath(QStringLiteral("only-watched.wzk"));
    TestUi().fileAnswers << FileDialogAnswer{out, 1};
    ASSERT_TRUE(form.SaveButtonClick());
    ASSERT_TRUE(m_form->OpenFileByName(out));
    EXPECT_EQ(CountAllPersons(), 2);
}

TEST_F(WatchlistTest, RowClickChoosesThePerson)
{
    AddToWatchlistEx(Person("@I8@"), false);
    TMerklisteForm& form = MerklisteForm();
    form.FormShow();
    QTreeWidget* tree = form.Tree();
    emit tree->itemClicked(tree->topLevelItem(0), 0);  // the check box column
    EXPECT_EQ(form.CloseAction, 0);
    emit tree->itemClicked(tree->topLevelItem(0), 1);
    EXPECT_EQ(form.CloseAction, 2);
    EXPECT_EQ(form.ChosenPerson, Person("@I8@"));
}

// Every listed person is a row with its dates, the count below, the header
// and buttons in the language of the interface.
TEST_F(WatchlistTest, ShowsEveryListedPersonInBothLanguages)
{
    for (const char* id : {"@I9@", "@I2@", "@I14@", "@I11@"})
        AddToWatchlistEx(Person(id), false);
    QStringList headers;
    for (const char* lang : {"English", "German"}) {
        ShippedLanguage language{QString::fromLatin1(lang)};
        TMerklisteForm& form = MerklisteForm();
        TranslateForm(&form);
        form.FormShow();
        form.Tree()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        form.show();
        EXPECT_EQ(form.Tree()->topLevelItemCount(), 4);
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("_PersonsCount"))->text(), QStringLiteral("4"));
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(form.Tree()->topLevelItem(i)->text(1).isEmpty());
        EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("DelButton"))->isEnabled());
        headers << form.Tree()->headerItem()->text(2);
        SaveScreenshot(&form, QStringLiteral("watchlist-%1").arg(QString::fromLatin1(lang)));
        form.hide();
    }
    EXPECT_NE(headers.value(0), headers.value(1)) << "the date column in both languages";
}

}  // namespace
