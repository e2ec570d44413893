// The sheets from the main window: the list dialog's two sheet lists show
// their choice (the person group and the multiple choice, or the
// partnerships) and build what is checked; the navigator's popup builds the
// popup person's sheet and the sheet of the partnership shown beside it.
// The choice dialogs are pictured in English and German.

#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "Screenshots.h"

#include "books/BookDocument.h"
#include "books/BookSheets.h"
#include "core/PersonList.h"
#include "render/OutputDispatch.h"
#include "core/PersonQueries.h"
#include "core/Watchlist.h"
#include "quality/PersonGroups.h"
#include "ui/books/BookOutputCommands.h"
#include "ui/books/BuchDruckForm.h"
#include "ui/books/DocumentPreviewForm.h"
#include "ui/lists/FamAuswahlForm.h"
#include "ui/preview/PrinterSelectForm.h"
#include "ui/main/MainCommands.h"
#include "ui/quality/GroupForms.h"
#include "ui/search/ChoiceLists.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/widgets/FormSupport.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace wzk::test {
namespace {

// Runs the sheet and book commands on a small family file loaded through the main window, with a
// recorder standing where the preview would open. A test scripts the modal dialogs, where it
// expects any, with ModalScript and starts a command such as RunSheetList or RunBookOutput. It
// then reads the titles offered for preview from m_shown and the paragraphs built from m_doc. The
// recorder appends, so a test that expects no preview, or just one, after an earlier run has to
// clear m_shown first. SetUp must load the file before it installs the hooks, and TearDown undoes
// this in the opposite order.
class SheetCommands : public MainCommandsTest {
protected:
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        // A file of several partnerships, one person with two of them.
        const QString file = m_dir.filePath(QStringLiteral("sheets-family.ged"));
        // The program opens a copy in the test's own folder, so the shared fixture file is never
        // the one being worked on.
        ASSERT_TRUE(QFile::copy(FixtureDir() + QStringLiteral("/gedcom/navigator-family.ged"), file));
        // The answer has to be queued before the command is triggered, because the file question
        // comes up while the command runs.
        TestUi().fileAnswers << FileDialogAnswer{file, FileTypeIndexOfCode(fdOpenData, 2)};
        Trigger("GEDCOMDatei1");
        ClearDataModified();
        // Drops what was recorded while the file was loaded, so that a test sees only the messages
        // and file requests of its own commands.
        TestUi().Reset();
        InstallBookOutputCommands(MainFormHooks().Commands);
        // Both hooks capture this fixture. The commands build into m_doc, and ShowPreview answers
        // true as if the preview had opened, so no window is needed.
        BookOutputHooks().Document = [this] { return &m_doc; };
        BookOutputHooks().ShowPreview = [this](const QString& title) {
            m_shown << title;
            return true;
        };
    }
    void TearDown() override
    {
        // The hooks still point into this fixture, so they are replaced by empty ones before it is
        // destroyed; a later call would otherwise reach a dead object.
        BookOutputHooks() = TBookOutputHooks{};
        // The command table outlives the fixture, so the entries are taken out by name before the
        // base class cleans up.
        for (const char* name : {"TBBuchDrucken", "Personenblattdrucken", "Familienblattdrucken"})
            MainFormHooks().Commands.remove(QString::fromLatin1(name));
        MainCommandsTest::TearDown();
    }
    // Sheets in the document: one more than its page breaks.
    int Sheets() const
    {
        int breaks = 0;
        const TAXWLogParas& body = m_doc.Editor.Paras;
        for (int i = 0; i < body.Count(); ++i)
            if (const TAXWLogPara* p = body.ParaAtIndex(i))
                for (const TAXWInline& c : p->Content())
                    breaks += c.kind == TAXWInline::Break && c.BreakType == acrbtPageBreak;
        // Three sheets are parted by two page breaks, which gives 2 + 1 = 3. An empty document has
        // no breaks either and would count as one sheet without the separate case for 0.
        return body.Count() > 0 ? breaks + 1 : 0;
    }
    // Paragraphs are joined by line feeds, so a searched name cannot be matched by the end of one
    // paragraph running into the start of the next.
    QString BodyText() const
    {
        QStringList out;
        ForEachPara(m_doc.Editor.Paras, [&](const TAXWLogPara& p) {
            out << p.PlainText();
            return true;
        });
        return out.join(u'\n');
    }
    TDOCXReadWrite m_doc;
    QStringList m_shown;
};

// The ancestor book asks for its start person in the person choice,
// captioned with the book dialog's page and proposing the youngest person;
// the chosen person heads the book; cancelling makes nothing.
TEST_F(SheetCommands, AncestorBookAsksForItsStartPerson)
{
    const ShippedLanguage english(QStringLiteral("English"));
    const QTabWidget* pages = BuchDruckForm().BookPages();
    ASSERT_TRUE(pages);
    // Purpose and caption are copied out while the dialog is open, because the checks on them come
    // after the run has returned.
    int purpose = 0;
    QString caption;
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), [&](QWidget* d) {
                                 auto* form = static_cast<TPersSuche3Form*>(d);
                                 purpose = form->Purpose;
                                 caption = d->windowTitle();
                                 form->PageControl()->setCurrentWidget(d->findChild<QWidget*>(QStringLiteral("AllPersons")));
                                 auto* edit = d->findChild<QLineEdit*>(QStringLiteral("LEPerson"));
                                 QTest::keyClicks(edit, QStringLiteral("Berger, Johann"));
                                 d->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                             }}});
        EXPECT_TRUE(RunBookOutput({TOutputKind::Book, 0, TOutputTarget::Preview, false, QString()}));
    }
    EXPECT_EQ(purpose, 1);
    // The expected caption is read from the book dialog's current page after the run, so it holds
    // no fixed text and follows the language in force.
    EXPECT_EQ(caption, pages->tabText(pages->currentIndex()));
    EXPECT_TRUE(m_doc.Editor.FDocumentProps.FTitle.contains(QStringLiteral("Johann"))) << m_doc.Editor.FDocumentProps.FTitle.toStdString();
    // The first run has left its title here; without clearing it the check for an empty list below
    // could not show that the cancelled run offered nothing.
    m_shown.clear();
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), [](QWidget* d) {
                                 d->findChild<QPushButton*>(QStringLiteral("Abbruch"))->click();
                             }}});
        EXPECT_FALSE(RunBookOutput({TOutputKind::Book, 1, TOutputTarget::Preview, false, QString()}));
    }
    EXPECT_TRUE(m_shown.isEmpty());
}

// The person choice answered with Johann Berger from all persons.
void ChooseJohannBerger(QWidget* d)
{
    auto* form = static_cast<TPersSuche3Form*>(d);
    form->PageControl()->setCurrentWidget(d->findChild<QWidget*>(QStringLiteral("AllPersons")));
    QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("LEPerson")), QStringLiteral("Berger, Johann"));
    d->findChild<QPushButton*>(QStringLiteral("OK"))->click();
}

// A book for the preview checks the printer after the person question (a
// printer to choose when none is the default); cancelling that choice builds
// nothing.  The sheet lists check it before their choices.
TEST_F(SheetCommands, BooksCheckThePrinterAfterThePersonQuestion)
{
    // The printer functions are shared by the whole program, so a copy is kept and put back at the
    // end of the test.
    const TPrinterSystem saved = PrinterSystem();
    PrinterSystem().InstalledPrinters = [] { return QStringList{QStringLiteral("Office")}; };
    // A printer is installed but none is the default, which is the state in which the choice
    // dialog comes up.
    PrinterSystem().DefaultPrinter = [] { return QString(); };
    PrinterSystem().MakeDefault = [](const QString&) {};
    const auto cancelPrinter = [](QWidget* d) { d->findChild<QPushButton*>(QStringLiteral("Abbruch"))->click(); };
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), ChooseJohannBerger},
                            {QStringLiteral("PrinterSelectForm"), cancelPrinter}});
        EXPECT_FALSE(RunBookOutput({TOutputKind::Book, 0, TOutputTarget::Preview, false, QString()}));
    }
    {
        // The family book asks for no person, only the printer.
        ModalScript script({{QStringLiteral("PrinterSelectForm"), cancelPrinter}});
        EXPECT_FALSE(RunBookOutput({TOutputKind::Book, 2, TOutputTarget::Preview, false, QString()}));
    }
    {
        ModalScript script({{QStringLiteral("PrinterSelectForm"), cancelPrinter}});
        EXPECT_FALSE(RunSheetList(21));
    }
    EXPECT_TRUE(m_shown.isEmpty());
    // The document is new for each test, so a count of 0 shows that none of the three cancelled
    // runs got as far as building.
    EXPECT_EQ(m_doc.Editor.Paras.Count(), 0);
    // With a default printer nothing is asked.
    PrinterSystem().DefaultPrinter = [] { return QStringLiteral("Office"); };
    // No script is set up for this run because no dialog may appear: the default printer settles
    // one question and the family book has no person to ask for.
    EXPECT_TRUE(RunBookOutput({TOutputKind::Book, 2, TOutputTarget::Preview, false, QString()}));
    EXPECT_EQ(m_shown.size(), 1);
    PrinterSystem() = saved;
}

// A book's preview also saves the persons of the book as a family file;
// sheets offer DOCX, PDF and text only.
TEST_F(SheetCommands, BookPreviewSavesItsPersonsAsAFamilyFile)
{
    {
        ModalScript script({{QStringLiteral("PersSuche3Form"), ChooseJohannBerger}});
        ASSERT_TRUE(RunBookOutput({TOutputKind::Book, 0, TOutputTarget::Preview, false, QString()}));
    }
    // A person belongs to the book just built when its WorkNumber is not 0.
    int inBook = 0;
    for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext())
        inBook += p->WorkNumber != 0;
    ASSERT_GT(inBook, 0);
    // The book must leave somebody out, or its persons would be the same as the whole family.
    ASSERT_LT(inBook, CountAllPersons());
    TDocumentPreviewForm preview;
    preview.ShowDocument(&m_doc, QStringLiteral("Ahnen"));
    const QString path = m_dir.filePath(QStringLiteral("book-persons.wzk"));
    TestUi().Reset();
    // File types are counted from 1 in the order DOCX, PDF, text, family file, so 4 picks the
    // family file, and the dialog must offer four filters.
    TestUi().fileAnswers = {FileDialogAnswer{path, 4}};
    preview.Button(QStringLiteral("TBPPExport"))->click();
    ASSERT_EQ(TestUi().fileRequests.size(), 1);
    EXPECT_EQ(TestUi().fileRequests.front().filters.size(), 4);
    EXPECT_GT(QFileInfo(path).size(), 0);
    // Sheets: no family file among the types.
    PersonenAuswahlForm2().FillPersons({FirstPerson(PersonListAnchor)});
    // ShowDocument is not called again after this run, so the same preview has to drop the family
    // file type because sheets were the last output made.
    ASSERT_TRUE(OutputDispatch().Run({TOutputKind::Sheet, 0, TOutputTarget::Preview, true, QString()}));
    TestUi().Reset();
    TestUi().fileAnswers = {FileDialogAnswer{m_dir.filePath(QStringLiteral("sheet.txt")), 3}};
    preview.Button(QStringLiteral("TBPPExport"))->click();
    ASSERT_EQ(TestUi().fileRequests.size(), 1);
    EXPECT_EQ(TestUi().fileRequests.front().filters.size(), 3);
}

TEST_F(SheetCommands, FamilySheetListBuildsTheCheckedPartnerships)
{
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        const ShippedLanguage shipped(QString::fromLatin1(language));
        // The titles of the English pass would otherwise still be listed in the German one, and
        // the comparison with a single title would fail.
        m_shown.clear();
        QString husband;
        {
            ModalScript script({{QStringLiteral("FamAuswahlForm"), [&](QWidget* w) {
                                     auto* form = static_cast<TFamAuswahlForm*>(w);
                                     // Rows 1 and 2 are used below, so the list needs at least
                                     // three rows.
                                     ASSERT_GT(form->Tree()->rowCount(), 2);
                                     TranslateForm(form);  // as the language switch does
                                     SaveScreenshot(form, QStringLiteral("family-sheets-%1").arg(QLatin1String(language)));
                                     // All checks are taken off first, so exactly the two rows set
                                     // next remain and the document must hold two sheets.
                                     form->SetAllChecks(false);
                                     form->Tree()->item(1, 0)->setCheckState(Qt::Checked);
                                     form->Tree()->item(2, 0)->setCheckState(Qt::Checked);
                                     husband = form->Tree()->item(1, 1)->text();
                                     form->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                                 }}});
            EXPECT_TRUE(RunSheetList(21));
        }
        EXPECT_EQ(m_shown, QStringList{TranslateKey(QStringLiteral("FamilySheet"))});
        EXPECT_EQ(Sheets(), 2);
        // Only the part before the first comma is looked for: "Berger, Johann" gives "Berger". The
        // sheet may therefore write the name in another order than the list does.
        EXPECT_TRUE(BodyText().contains(husband.section(u',', 0, 0))) << husband.toStdString();
    }
    // Cancel builds nothing.
    m_shown.clear();
    {
        ModalScript script({{QStringLiteral("FamAuswahlForm"), [](QWidget* w) {
                                 w->findChild<QPushButton*>(QStringLiteral("Abbruch"))->click();
                             }}});
        EXPECT_FALSE(RunSheetList(21));
    }
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(SheetCommands, PersonalSheetListAsksForTheGroupThenThePersons)
{
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        const ShippedLanguage shipped(QString::fromLatin1(language));
        m_shown.clear();
        QStringList chosen;
        {
            ModalScript script(
                {{QStringLiteral("GLoeschenForm"),
                  [](QWidget* w) {
                      static_cast<TGLoeschenForm*>(w)->Criterion(glEverybody)->setChecked(true);
                      w->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                  }},
                 {QStringLiteral("PersonenAuswahlForm2"), [&](QWidget* w) {
                      auto* form = static_cast<TPersonenAuswahlForm2*>(w);
                      // The group was chosen as everybody, so the list must show as many rows as
                      // there are persons in the file.
                      ASSERT_EQ(form->List()->count(), CountAllPersons());
                      SaveScreenshot(form, QStringLiteral("personal-sheets-%1").arg(QLatin1String(language)));
                      form->UncheckAll();
                      for (int row : {3, 7, 9}) {
                          form->List()->item(row)->setCheckState(Qt::Checked);
                          chosen << form->List()->item(row)->text();
                      }
                      form->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                  }}});
            EXPECT_TRUE(RunSheetList(4));
        }
        EXPECT_EQ(m_shown, QStringList{TranslateKey(QStringLiteral("PersonalSheet"))});
        EXPECT_EQ(Sheets(), 3);
        EXPECT_EQ(PersonSelection, nullptr) << "the group is let go after the sheets";
    }
    // Cancel in the multiple choice lets the group go and builds nothing.
    m_shown.clear();
    {
        // The group question is answered with OK, so the second dialog is reached with a group
        // already chosen, and cancelling there has something to let go.
        ModalScript script({{QStringLiteral("GLoeschenForm"),
                             [](QWidget* w) {
                                 static_cast<TGLoeschenForm*>(w)->Criterion(glEverybody)->setChecked(true);
                                 w->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                             }},
                            {QStringLiteral("PersonenAuswahlForm2"), [](QWidget* w) {
                                 w->findChild<QPushButton*>(QStringLiteral("Abbruch"))->click();
                             }}});
        EXPECT_FALSE(RunSheetList(4));
    }
    EXPECT_TRUE(m_shown.isEmpty());
    EXPECT_EQ(PersonSelection, nullptr);
}

TEST_F(SheetCommands, PopupSheetsTakeThePersonAndThePartnershipShown)
{
    // A person with two partnerships.
    TPerson* person = nullptr;
    // Both partners must be known, not just both partnerships, because the cases below pass the
    // partners as the persons shown. The search stops at the first person that fits.
    for (TPerson* p = FirstPerson(PersonListAnchor); p && !person; p = p->Next)
        if (p->FamilyCount() >= 2 && p->GetSpouse(0) && p->GetSpouse(1))
            person = p;
    ASSERT_TRUE(person);
    EXPECT_TRUE(RunPersonalSheetOf(person));
    EXPECT_EQ(Sheets(), 1);
    // The popup asks nothing, yet it goes through the choice dialog's list and leaves just this
    // person checked there.
    EXPECT_EQ(PersonenAuswahlForm2().CheckedPersons(), QList<TPerson*>{person});

    struct Case {
        const char* what;
        QList<TPerson*> shown;
        QList<TMyData*> families;
    };
    TPerson* second = person->GetSpouse(1);
    // Each case pairs the partners shown with the partnerships expected. A null entry stands for a
    // place with no partner, so the second partner alone selects family 1. With both shown, family
    // 0 wins. An empty list means no restriction and gives both families, hence two sheets.
    const Case cases[] = {
        {"the second partner shown", {nullptr, second}, {person->GetFamily(1)}},
        {"both shown: the first one only", {person->GetSpouse(0), second}, {person->GetFamily(0)}},
        {"from the main menu: every partnership", {}, {person->GetFamily(0), person->GetFamily(1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(RunFamilySheetsOf(person, c.shown));
        EXPECT_EQ(FamAuswahlForm().CheckedFamilies(), c.families);
        EXPECT_EQ(Sheets(), int(c.families.size()));
    }
    // No partner of his shown: the message, no sheet.
    TestUi().Reset();
    m_shown.clear();
    // The list is not empty but holds only the person himself, who is not his own partner. Unlike
    // the empty list above, this matches no partnership and must not fall back to printing all of
    // them.
    EXPECT_FALSE(RunFamilySheetsOf(person, {person}));
    EXPECT_TRUE(TestUi().Keys().contains(u"NoPersonChoosenForPrinting"_qs));
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(SheetCommands, WatchListPrintsTheSheetsOfItsPersons)
{
    // Puts the listed persons into the choice dialog's list, which is where the checked persons
    // are read back from below.
    MainCommandDialogs().PreparePersonalSheets = [](const QList<TPerson*>& persons) {
        PersonenAuswahlForm2().FillPersons(persons);
    };
    QList<TPerson*> listed;
    for (TPerson* p = FirstPerson(PersonListAnchor); p && listed.size() < 3; p = p->Next) {
        ASSERT_TRUE(AddToWatchlist(p));
        listed << p;
    }
    {
        ModalScript script({{QStringLiteral("MerklisteForm"), [](QWidget* w) {
                                 auto* print = w->findChild<QPushButton*>(QStringLiteral("PrintButton"));
                                 ASSERT_TRUE(print);
                                 EXPECT_TRUE(print->isEnabled());
                                 print->click();
                             }}});
        Trigger("Merkliste");
    }
    EXPECT_EQ(m_shown, QStringList{TranslateKey(QStringLiteral("PersonalSheet"))});
    EXPECT_EQ(Sheets(), 3);
    QList<TPerson*> chosen = PersonenAuswahlForm2().CheckedPersons();
    // The order of the persons does not matter here, so both lists are sorted by address just to
    // make them comparable.
    std::sort(chosen.begin(), chosen.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(chosen, listed);
    // The watch list is not part of the fixture, so the entries are removed here to keep them out
    // of later tests.
    ClearWatchlist();
}

}  // namespace
}  // namespace wzk::test
