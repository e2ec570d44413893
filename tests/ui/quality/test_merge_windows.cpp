// The windows of the duplicate search and the change history, driven from
// the main window's commands in both languages: the candidate list, the
// merge report and the change history, with their texts readable.

#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "Screenshots.h"

#include "quality/ChangeHistory.h"
#include "quality/DuplicateSearch.h"
#include "quality/RecordMerge.h"
#include "ui/quality/HistorieForm.h"
#include "ui/quality/MergeWiring.h"
#include "ui/quality/VerschmelzerForm.h"
#include "ui/quality/VerschmelzlisteForm.h"
#include "ui/widgets/FormSupport.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace wzk::test {
namespace {

class MergeWindows : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        InstallRecordMergeHooks();
        InstallMergeWindows();
        InstallMainCommands();
        m_ask = TVerschmelzlisteForm::AskTwoPersons;
        TVerschmelzlisteForm::AskTwoPersons = [this](const QString&, TPerson*& a, TPerson*& b) {
            a = Person(m_first);
            b = Person(m_second);
            return true;
        };
    }
    void TearDown() override
    {
        TVerschmelzlisteForm::AskTwoPersons = m_ask;
        MergeCandidates().ClearPairs();
        MainFormHooks().Commands.remove(QStringLiteral("Aenderungshistorie"));
        MainCommandsTest::TearDown();
    }
    static QString Shot(const char* language, const char* name)
    {
        return QStringLiteral("merge-%1-%2").arg(QString::fromLatin1(language), QString::fromLatin1(name));
    }
    std::function<bool(const QString&, TPerson*&, TPerson*&)> m_ask;
    const char* m_first = "@I13@";  // the pair added by hand
    const char* m_second = "@I14@";
};

TEST_F(MergeWindows, CandidateListMergeAndReportInBothLanguages)
{
    struct Case {
        const char* language;
        const char* start;
        const char* mergedTab;
        const char* first;
        const char* second;
    };
    const Case cases[] = {{"English", "&Start", "merged", "@I13@", "@I14@"},
                          {"German", "&Start", "zusammengeführt", "@I12@", "@I15@"}};
    int persons = CountAllPersons();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const ShippedLanguage language(QString::fromLatin1(c.language));
        m_first = c.first;
        m_second = c.second;
        TranslateForm(&VerschmelzlisteForm());
        TranslateForm(&VerschmelzerForm());
        ModalScript script({
            {QStringLiteral("VerschmelzlisteForm"),
             [&](QWidget* w) {
                 auto* form = static_cast<TVerschmelzlisteForm*>(w);
                 form->HinzufuegenClick();
                 EXPECT_EQ(form->List()->count(), 1);
                 EXPECT_TRUE(form->windowTitle().endsWith(u"]")) << form->windowTitle().toStdString();
                 EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("OK"))->text(), QString::fromUtf8(c.start));
                 SaveScreenshot(form, Shot(c.language, "candidates"));
                 EXPECT_EQ(ClippedTexts(form), QStringList());
                 EXPECT_EQ(form->FileLines().size(), 6);
                 form->OKClick();
             }},
            {QStringLiteral("VerschmelzerForm"),
             [&](QWidget* w) {
                 auto* form = static_cast<TVerschmelzerForm*>(w);
                 EXPECT_EQ(form->Pages()->tabText(0), QString::fromUtf8(c.mergedTab));
                 EXPECT_EQ(form->MergedList()->count(), 1);
                 EXPECT_EQ(form->NotMergedList()->count(), CountAllPersons() - 1);
                 SaveScreenshot(form, Shot(c.language, "report"));
                 EXPECT_EQ(ClippedTexts(form), QStringList());
                 form->done(IDOK);
             }},
        });
        Trigger("Verschmelzen");
        EXPECT_EQ(CountAllPersons(), --persons);
    }
}

TEST_F(MergeWindows, ACancelledListChangesNothing)
{
    const int persons = CountAllPersons();
    ModalScript script({{QStringLiteral("VerschmelzlisteForm"), [](QWidget* w) {
                             auto* form = static_cast<TVerschmelzlisteForm*>(w);
                             form->HinzufuegenClick();
                             form->findChild<QPushButton*>(QStringLiteral("Abbruch"))->click();
                         }}});
    Trigger("Verschmelzen");
    EXPECT_EQ(CountAllPersons(), persons);
    EXPECT_EQ(MergeCandidates().Count(), 0);
}

TEST_F(MergeWindows, SavingTheListReportsAFailure)
{
    TVerschmelzlisteForm& form = VerschmelzlisteForm();
    MergeCandidates().ClearPairs();
    MergeCandidates().AddPair(Person("@I13@"), Person("@I14@"), true);
    form.Fill(&MergeCandidates());
    TestUi().Reset();
    EXPECT_FALSE(form.SaveListTo(m_dir.filePath(QStringLiteral("no-such-folder/list.txt"))));
    EXPECT_FALSE(TestUi().Keys().isEmpty());
    TestUi().Reset();
    TestUi().answers = {IDNO};
    const QString path = m_dir.filePath(QStringLiteral("list.txt"));
    EXPECT_TRUE(form.SaveListTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("[X] ")) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
}

TEST_F(MergeWindows, ChangeHistoryInBothLanguages)
{
    Person("@I5@")->SetValueByPath(QStringLiteral("CHAN.DATE"), QStringLiteral("5 MAR 2021"));
    Person("@I5@")->SetValueByPath(QStringLiteral("CHAN.DATE.TIME"), QStringLiteral("10:00:00"));
    Person("@I6@")->SetValueByPath(QStringLiteral("CHAN.DATE"), QStringLiteral("12 MAR 2021"));
    Person("@I7@")->SetValueByPath(QStringLiteral("CHAN.DATE"), QStringLiteral("MAR 2021"));
    SetDataModified(true);
    for (const char* lang : {"English", "German"}) {
        SCOPED_TRACE(lang);
        const ShippedLanguage language(QString::fromLatin1(lang));
        TranslateForm(&HistorieForm());
        ModalScript script({{QStringLiteral("HistorieForm"), [&](QWidget* w) {
                                 auto* form = static_cast<THistorieForm*>(w);
                                 QTreeWidget* tree = form->Tree();
                                 ASSERT_GE(tree->topLevelItemCount(), 3);
                                 // Newest first; month and year only sorts before every full date.
                                 EXPECT_TRUE(tree->topLevelItem(0)->text(1).contains(u"Fritz"));
                                 EXPECT_TRUE(tree->topLevelItem(1)->text(1).contains(u"Emma"));
                                 EXPECT_TRUE(tree->topLevelItem(tree->topLevelItemCount() - 1)->text(1).contains(u"Greta"));
                                 SaveScreenshot(form, Shot(lang, "history"));
                                 EXPECT_EQ(ClippedTexts(form), QStringList());
                                 form->Count()->setCurrentIndex(0);
                                 EXPECT_LE(tree->topLevelItemCount(), 10);
                                 form->Count()->setCurrentIndex(4);
                                 form->reject();
                             }}});
        Trigger("Aenderungshistorie");
    }
    EXPECT_EQ(Options().MaxHistorie, 4);
    // Choosing a row closes with the person, who becomes the current one.
    TPerson* chosen = nullptr;
    MainCommandDialogs().OpenPersonEditor = [&](TPerson* p, bool) { chosen = p; };
    ModalScript script({{QStringLiteral("HistorieForm"), [](QWidget* w) {
                             auto* form = static_cast<THistorieForm*>(w);
                             emit form->Tree()->itemClicked(form->Tree()->topLevelItem(1), 0);
                         }}});
    Trigger("Aenderungshistorie");
    EXPECT_EQ(chosen, Person("@I5@"));
    EXPECT_EQ(CurrentPerson, Person("@I5@"));
}

TEST(ChangeDateKeys, GedcomAndNumericForms)
{
    struct Row {
        const char* date;
        const char* key;
    };
    const Row rows[] = {{"5 MAR 2021", "20210305"}, {"12 MAR 2021", "20210312"}, {"MAR 2021", "00202103"},
                        {"1.3.2021", "20210301"},   {"01/03/2021", "20210301"},  {"01-03-2021", "20210301"},
                        {"", "00000000"}};
    for (const Row& r : rows)
        EXPECT_EQ(ChangeDateKey(QString::fromLatin1(r.date)), QString::fromLatin1(r.key)) << r.date;
}

}  // namespace
}  // namespace wzk::test
