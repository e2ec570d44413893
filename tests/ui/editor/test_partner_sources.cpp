// The partner page's sources and media tabs, the "..." buttons of the
// relatives lists and the shared order of the two fact lists, driven with
// clicks and keystrokes on the sample family.

#include "ModalScript.h"
#include "PartnerPageFixture.h"
#include "Screenshots.h"

#include "core/Family.h"
#include "core/Media.h"
#include "core/MediaAttach.h"
#include "ui/editor/FactSourceSheets.h"
#include "platform/PathsFolders.h"
#include "ui/widgets/ExtendedListBox.h"
#include "ui/widgets/WindowHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace wzk::test {
namespace {

// Drives the partner page of the person editor through real widgets and checks both what the form
// shows and which GEDCOM lines it leaves in the family. Tests that need extra data put it into the
// sample family before they open an Editor. They then click a fact, bring a tab to the front and
// edit. Edits reach the data when the fact or partner is left or the form is accepted, so the
// tests make such a step before they read the data. Answers to message boxes and file dialogs are
// queued in TestUi beforehand, because a click runs through its dialog before it returns.
class PartnerSourcesTest : public PartnerPageTest {
protected:
    // The marriage of @F1@ as the sample family has it. Expected lists begin with these three
    // lines, and after the citation and the medium are removed exactly these three must be left.
    static constexpr const char* kOriginalMarriage[] = {"1 MARR", "2 DATE 16 JAN 1831",
                                                        "2 PLAC Lindenau, Saxony, Germany"};
    // Cuts the marriage out of the family's lines, so a test can compare the fact with its
    // sublines in their stored order without the rest of the family.
    static QStringList MarriageLines()
    {
        QStringList lines = Lines(Family("@F1@"));
        QStringList out;
        bool in = false;
        for (const QString& l : lines) {
            // A level 1 line decides for itself and for the deeper lines after it: "1 MARR"
            // switches the copying on, any other level 1 line switches it off. With "1 MARR", "2
            // DATE 16 JAN 1831", "1 CHAN" the first two lines are kept. The comparison is exact,
            // so a marriage with a value on its own line, such as "1 MARR Y", would not be taken.
            if (l.startsWith(u"1 "))
                in = l == u"1 MARR";
            if (in)
                out << l;
        }
        return out;
    }
    // Switches the page directly instead of clicking the tab, so the test does not depend on where
    // the tab lies. The name is the object name of a page inside SpousePageControl.
    static void ShowTab(TEingabeForm& form, const char* name)
    {
        auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("SpousePageControl"));
        tabs->setCurrentWidget(form.findChild<QWidget*>(QString::fromLatin1(name)));
    }
    template <typename W>
    static W* Get(TEingabeForm& form, const char* name)
    {
        // A missing widget is recorded with its name, but the null pointer is still returned: an
        // ASSERT cannot be used in a function that returns a value.
        W* w = form.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

// A citation typed into the empty sources tab and a medium's title and
// category are stored when the user chooses another partner; the citation
// and the medium go again through their delete buttons.
TEST_F(PartnerSourcesTest, ACitationAndAMediumOfAMarriageAreEditedAndRemoved)
{
    TMyData* marr = Family("@F1@")->FindChild(u"MARR");
    // The medium must be in the data before the editor opens and shows the marriage.
    TMyData* medium = marr->AddChildByPath(u"OBJE", QString());
    medium->AddChildByPath(u"FILE", QStringLiteral("marriage.jpg"));
    medium->AddChildByPath(u"TITL", QStringLiteral("Urkunde"));
    TPerson* anna = AllData->GetPerson(QStringLiteral("@I2@"));
    // Without a change date at the start, the date found on the partner further down can only come
    // from this edit.
    anna->Data->DeleteByPath(u"CHAN");
    {
        Editor e(Johann(), 0);
        e.Click(marr);
        ShowTab(e.form, "SpouseSourcesTabSheet");
        auto* memo = Get<QPlainTextEdit>(e.form, "SpouseSourceMemo");
        ASSERT_TRUE(memo->isVisible());
        EXPECT_EQ(Get<QListWidget>(e.form, "SpouseSourceList")->count(), 0);
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("Heiratsregister Lindenau"));
        // The list position is one above the stored value here: position 4 is written as "3 QUAY
        // 3" below, and it must come back as position 4 when the fact is shown again.
        Get<QComboBox>(e.form, "SpouseSourceQualityComboBox")->setCurrentIndex(4);

        ShowTab(e.form, "SpousePicTabSheet");
        EXPECT_EQ(Get<QListWidget>(e.form, "SpousePicView")->currentItem()->text(), QStringLiteral("Urkunde"));
        // A fact's media have no date; the family's own entry has.
        EXPECT_FALSE(Get<QLineEdit>(e.form, "_SpousePicDate")->isVisible());
        e.Type("_SpousePicTitle", QStringLiteral("Heiratsurkunde"));
        // Position 6 is stored as "_CTYP document". It goes one level below FILE, not beside the
        // title, hence the "4" in the expected lines.
        Get<QComboBox>(e.form, "SpousePicCategoryCB")->setCurrentIndex(6);

        // Choosing the other partner leaves the marriage, and this alone must store the edits: the
        // form has not been accepted when the lines are compared.
        e.ChoosePartner(1);
        EXPECT_EQ(MarriageLines(),
                  (QStringList{kOriginalMarriage[0], kOriginalMarriage[1], kOriginalMarriage[2], "2 OBJE",
                               "3 FILE marriage.jpg", "4 _CTYP document", "3 TITL Heiratsurkunde",
                               "2 SOUR Heiratsregister Lindenau", "3 QUAY 3"}));
        EXPECT_TRUE(Johann()->Modified);
        // The other partner's change date follows.
        EXPECT_FALSE(anna->GetValueByPath(u"CHAN.DATE").isEmpty());

        // Back: the citation and the medium are shown and removed.
        e.ChoosePartner(0);
        e.Click(marr);
        ShowTab(e.form, "SpouseSourcesTabSheet");
        EXPECT_EQ(Get<QPlainTextEdit>(e.form, "SpouseSourceMemo")->toPlainText(),
                  QStringLiteral("Heiratsregister Lindenau"));
        EXPECT_EQ(Get<QComboBox>(e.form, "SpouseSourceQualityComboBox")->currentIndex(), 4);
        // The record of questions is emptied first, so the count of two RemoveLink questions below
        // covers just the two deletions that follow, one for the citation and one for the medium.
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("RemoveLink"), IDYES);
        auto* del = Get<QToolButton>(e.form, "SpouseSourceDel");
        ASSERT_TRUE(del->isVisible());
        QTest::mouseClick(del, Qt::LeftButton);
        EXPECT_TRUE(Get<QPlainTextEdit>(e.form, "SpouseSourceMemo")->toPlainText().isEmpty());
        ShowTab(e.form, "SpousePicTabSheet");
        QTest::mouseClick(Get<QToolButton>(e.form, "SpousePicDel"), Qt::LeftButton);
        EXPECT_EQ(Get<QListWidget>(e.form, "SpousePicView")->count(), 0);
        EXPECT_EQ(TestUi().Keys().count(QStringLiteral("RemoveLink")), 2);
        e.form.accept();
    }
    // Equal to the original lines means that the deletions left no empty SOUR or OBJE line behind.
    EXPECT_EQ(MarriageLines(), (QStringList{kOriginalMarriage[0], kOriginalMarriage[1], kOriginalMarriage[2]}));
    ExpectSoundRoundTrip();
}

// An empty medium removed from a citation: on the partner page the person
// counts as changed, on the facts page not.
TEST_F(PartnerSourcesTest, AnEmptyCitationMediumRemovedMarksThePersonOnlyOnThePartnerPage)
{
    // The same steps run on both pages; a row holds the object names of one page's widgets and
    // whether the fact belongs to the partnership. That flag is also the expected state of the
    // person's Modified mark.
    const struct {
        bool partnership;
        const char* tabs;
        const char* sourcesTab;
        const char* sourceList;
        const char* sourcePages;
        const char* picsTab;
        const char* view;
        const char* del;
    } cases[] = {
        {true, "SpousePageControl", "SpouseSourcesTabSheet", "SpouseSourceList", "SpouseSourcePageControl", "SpouseSourcesPicsTabSheet",
         "SpouseSourcePicView", "SpouseSourcePicDel"},
        {false, "FactsPageControl", "SourcesTabSheet", "FactSourceList", "FactSourcePageControl", "FactSourcesPicsTabSheet",
         "FactSourcePicView", "FactSourcePicDel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partnership ? "partnership" : "person");
        TMyData* fact = c.partnership ? Family("@F1@")->FindChild(u"MARR") : Johann()->Data->FindChild(u"BIRT");
        ASSERT_NE(fact, nullptr);
        TMyData* citation = fact->AddChildByPath(u"SOUR", QStringLiteral("Kirchenbuch"));
        // The medium has neither file nor title, so the citation holds nothing but an empty OBJE
        // line.
        citation->AddChildByPath(u"OBJE", QString());
        Editor e(Johann(), 0);
        if (c.partnership)
            e.form.ShowFamData(fact);
        else
            e.form.ShowIndiData(fact);
        Get<QTabWidget>(e.form, c.tabs)->setCurrentWidget(Get<QWidget>(e.form, c.sourcesTab));
        auto* citations = Get<QListWidget>(e.form, c.sourceList);
        // The fact may already have citations from the sample, so the one just added is picked as
        // the last row, not as row 0.
        citations->setCurrentRow(citations->count() - 1);
        Get<QTabWidget>(e.form, c.sourcePages)->setCurrentWidget(Get<QWidget>(e.form, c.picsTab));
        auto* view = Get<QListWidget>(e.form, c.view);
        ASSERT_EQ(view->count(), 1);
        view->setCurrentRow(0);
        // Cleared only after the form is filled and the rows are chosen, so that nothing but the
        // deletion can set the mark.
        Johann()->ClearModified();
        TestUi().answersByKey.insert(QStringLiteral("RemoveLink"), IDYES);
        QTest::mouseClick(Get<QToolButton>(e.form, c.del), Qt::LeftButton);
        EXPECT_EQ(view->count(), 0);
        EXPECT_EQ(citation->FindChild(u"OBJE"), nullptr);
        // The medium is gone from the data in both cases; only the mark differs, true for the
        // marriage and false for the birth.
        EXPECT_EQ(Johann()->Modified, c.partnership);
        e.form.accept();
    }
}

// Nothing typed into the sources tab leaves no citation behind; the
// family's own entry shows its media with their date.
TEST_F(PartnerSourcesTest, TheFamilysOwnEntryHasMediaWithADate)
{
    TMyData* family = Family("@F1@");
    TMyData* medium = family->AddChildByPath(u"OBJE", QString());
    medium->AddChildByPath(u"FILE", QStringLiteral("family.jpg"));
    medium->AddChildByPath(u"_DATE", QStringLiteral("1850"));
    // Taken after the medium was added, so these lines already hold its date of 1850.
    const QStringList before = Lines(family);
    {
        Editor e(Johann(), 0);
        e.Click(family);
        // The sources tab is opened and left with nothing typed. An empty citation made by that
        // would show up as an extra line in the comparison at the end.
        ShowTab(e.form, "SpouseSourcesTabSheet");
        ShowTab(e.form, "SpousePicTabSheet");
        auto* date = Get<QLineEdit>(e.form, "_SpousePicDate");
        ASSERT_TRUE(date->isVisible());
        EXPECT_EQ(date->text(), QStringLiteral("1850"));
        e.Type("_SpousePicDate", QStringLiteral("1851"));
        // Going to the marriage leaves the family's own entry, which stores the new date; the next
        // line reads it before the form is accepted.
        e.Click(family->FindChild(u"MARR"));
        EXPECT_EQ(family->GetValueByPath(u"OBJE._DATE"), QStringLiteral("1851"));
        e.form.accept();
    }
    // Closing tidies the family's lines; the same lines are there.
    QStringList after = before;
    // The date is the one line allowed to differ. It is at level 2, because the medium hangs
    // directly below the family.
    after.replaceInStrings(QStringLiteral("2 _DATE 1850"), QStringLiteral("2 _DATE 1851"));
    QStringList lines = Lines(family);
    // Both lists are sorted, so a changed order of the lines is accepted while a lost, added or
    // altered line still fails.
    std::sort(after.begin(), after.end());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, after);
}

// A dated medium of the partnership handed on to a fact of the person gives
// that fact its date and touches the partner; No keeps it on the family.
TEST_F(PartnerSourcesTest, ACopiedFamilyMediumGivesItsDateToTheTargetFact)
{
    TMyData* family = Family("@F1@");
    TMyData* medium = family->AddChildByPath(u"OBJE", QString());
    medium->AddChildByPath(u"FILE", QStringLiteral("family.jpg"));
    medium->AddChildByPath(u"_DATE", QStringLiteral("1850"));
    TMyData* occupation = Johann()->Data->FindChild(u"OCCU");
    ASSERT_NE(occupation, nullptr);
    // The occupation must start without a date; otherwise the 1850 found at the end would not
    // prove that it came from the medium.
    ASSERT_TRUE(occupation->GetValueByPath(u"DATE").isEmpty());
    TPerson* partner = GetOtherPartner(family, Johann());
    ASSERT_NE(partner, nullptr);
    // A fixed old change date makes a new one recognisable: the last check only asks that it is no
    // longer this value.
    partner->Data->SetValueByPath(u"CHAN.DATE", QStringLiteral("1 JAN 2000"));
    {
        Editor e(Johann(), 0);
        e.Click(family);
        ShowTab(e.form, "SpouseSourcesTabSheet");
        ShowTab(e.form, "SpousePicTabSheet");
        TestUi().Reset();
        TestUi().answersByKey.insert(QStringLiteral("DeletePictureHere"), IDNO);
        // The script must stand ready before the copy button is clicked, since the click does not
        // return until the modal dialog is closed. It ticks the occupation, found by its text, and
        // presses OK.
        ModalScript script({{QStringLiteral("CopyDataForm"), [](QWidget* dialog) {
                                 auto* facts = dialog->findChild<QListWidget*>(QStringLiteral("FactsListBox"));
                                 ASSERT_NE(facts, nullptr);
                                 for (int i = 0; i < facts->count(); ++i)
                                     if (facts->item(i)->text().contains(u"Farmer"))
                                         facts->item(i)->setCheckState(Qt::Checked);
                                 QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("OK")),
                                                   Qt::LeftButton);
                             }}});
        QTest::mouseClick(Get<QToolButton>(e.form, "SpousePicCopy"), Qt::LeftButton);
        EXPECT_EQ(TestUi().Keys().count(QStringLiteral("DeletePictureHere")), 1);
        e.form.accept();
    }
    EXPECT_EQ(occupation->GetValueByPath(u"DATE"), QStringLiteral("1850"));
    // The medium began as lines embedded in the family, with an empty OBJE value. Shared by two
    // owners it has become a record of its own, so family and occupation must both hold the same
    // "@...@" reference.
    const QString record = family->GetValueByPath(u"OBJE");
    EXPECT_TRUE(record.startsWith(u'@')) << record.toStdString();
    EXPECT_EQ(occupation->GetValueByPath(u"OBJE"), record);
    EXPECT_NE(partner->Data->GetValueByPath(u"CHAN.DATE"), QStringLiteral("1 JAN 2000"));
}

// The family file lives in a folder of its own; media stay where they are.
class PartnerMediaTest : public PartnerSourcesTest {
protected:
    // The file name is saved after the base class has set up and put back before it tears down, so
    // the base class finds its own value again.
    void SetUp() override
    {
        PartnerSourcesTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        saved = CurrentFileName;
        // The file itself is never created here; its name alone makes the temporary folder the
        // folder of the family.
        CurrentFileName = dir.filePath(QStringLiteral("family.wzk"));
        // With both options off there is no question about copying, which keeps the recorded
        // message keys exact, and the attached path stays that of the chosen file.
        Options().AskCopyToMediaDir = false;
        Options().CopyToMediaDir = false;
    }
    void TearDown() override
    {
        CurrentFileName = saved;
        PartnerSourcesTest::TearDown();
    }
    // The folder and the files in it are deleted with the fixture object, thus after TearDown has
    // put the file name back.
    QTemporaryDir dir;
    QString saved;
};

// The add button attaches a chosen file to the marriage; a file that is not
// there is named in a message and adds nothing.
TEST_F(PartnerMediaTest, AFileChosenIsAttachedToTheMarriage)
{
    const QString picture = dir.filePath(QStringLiteral("scan.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The picture must really exist on disk, as the other file name used here is refused just
    // because it does not.
    ASSERT_TRUE(image.save(picture));
    TMyData* marr = Family("@F1@")->FindChild(u"MARR");
    {
        Editor e(Johann(), 0);
        e.Click(marr);
        ShowTab(e.form, "SpousePicTabSheet");
        auto* add = Get<QToolButton>(e.form, "SpousePicAdd");
        TestUi().Reset();
        // The answers are used up in order: the first click on the add button gets the missing
        // file, the second the real picture.
        TestUi().fileAnswers = {FileDialogAnswer{dir.filePath(QStringLiteral("missing.png"))},
                                FileDialogAnswer{picture}};
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("CouldNotFindFile")});
        EXPECT_EQ(Get<QListWidget>(e.form, "SpousePicView")->count(), 0);
        QTest::mouseClick(add, Qt::LeftButton);
        ASSERT_EQ(Get<QListWidget>(e.form, "SpousePicView")->count(), 1);
        EXPECT_TRUE(Get<QLineEdit>(e.form, "_SpousePicTitle")->isVisible());
        // Index 1 is the second request. The dialog is expected to start in the family file's
        // folder after the failed attempt too.
        EXPECT_EQ(TestUi().fileRequests.value(1).folder, dir.path());
        e.form.accept();
    }
    // The full path is compared, which shows that the picture was attached where it lies and not
    // copied.
    EXPECT_EQ(GetMediaPath(marr, 0), picture);
}

// A picture in the clipboard is offered before the file dialog: taken, it
// is saved into the media folder and attached under the title typed.
TEST_F(PartnerMediaTest, AClipboardPictureIsAttachedWithItsTitle)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QGuiApplication::clipboard()->setImage(image);
    // The hooks are global, so a copy is kept and put back at the end; otherwise later tests in
    // the same process would get the fixed title.
    const TMediaAttachHooks hooks = MediaAttachHooks;
    // Stands in for the title dialog: the title goes out through the reference, and true means
    // that the user confirmed it.
    MediaAttachHooks.AskPictureTitle = [](const QImage&, QString& title) {
        title = QStringLiteral("Trauschein");
        return true;
    };
    TMyData* marr = Family("@F1@")->FindChild(u"MARR");
    {
        Editor e(Johann(), 0);
        e.Click(marr);
        ShowTab(e.form, "SpousePicTabSheet");
        TestUi().Reset();
        TestUi().answersByKey["PictureInClipboardFound"] = IDYES;
        QTest::mouseClick(Get<QToolButton>(e.form, "SpousePicAdd"), Qt::LeftButton);
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("PictureInClipboardFound")});
        EXPECT_TRUE(TestUi().fileRequests.isEmpty());  // no file dialog
        ASSERT_EQ(Get<QListWidget>(e.form, "SpousePicView")->count(), 1);
        e.form.accept();
    }
    // The file name is built from the title typed. Only the end of the path is compared, which
    // leaves the folder open; the next check makes sure that the file was written.
    EXPECT_TRUE(GetMediaPath(marr, 0).endsWith(QStringLiteral("Trauschein.jpg"))) << GetMediaPath(marr, 0).toStdString();
    EXPECT_TRUE(QFileInfo::exists(GetMediaPath(marr, 0)));
    EXPECT_EQ(GetMediaTitleAt(marr, 0), QStringLiteral("Trauschein"));
    MediaAttachHooks = hooks;
}

// The "..." button of a partner entry goes to the partner; a click beside
// it only chooses the entry.
TEST_F(PartnerSourcesTest, ThePartnerEntrysButtonGoesToThePartner)
{
    Editor e(Johann(), 0);
    auto* list = qobject_cast<TExtendedListBox*>(e.partners);
    ASSERT_NE(list, nullptr);
    // The geometry splits the entry of the second partner into a text part and a button part. Its
    // points are in viewport coordinates, so the clicks must go to the viewport and not to the
    // list itself.
    const TExtendedListBox::TRowGeometry g = list->RowGeometry(list->RowRect(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, g.text.center());
    EXPECT_EQ(e.form.State().CurrentPerson, Johann());
    EXPECT_EQ(list->currentRow(), 1);
    QTest::mouseMove(list->viewport(), g.button.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, g.button.center());
    EXPECT_EQ(e.form.State().CurrentPerson, Katharina());
    e.form.accept();
}

// A header click on either fact list sorts both the same way.
TEST_F(PartnerSourcesTest, BothFactListsFollowAHeaderClick)
{
    Editor e(Johann(), 0);
    auto* factTree = Get<QTreeView>(e.form, "IndiBasicDataTree");
    QHeaderView* own = factTree->header();
    QHeaderView* spouse = e.tree->header();
    // Clicks the middle of a header section: one that starts at 100 and is 48 wide is hit at x =
    // 124. Near an edge the press could start a resize instead of sorting.
    auto click = [](QHeaderView* h, int section) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
    };
    ASSERT_EQ(spouse->sortIndicatorSection(), own->sortIndicatorSection());
    click(spouse, fcFact);
    // The direction is read and not assumed, since it depends on what the lists were sorted by
    // before. The checks need only that both lists agree and that a second click turns it round.
    const Qt::SortOrder order = spouse->sortIndicatorOrder();
    EXPECT_EQ(own->sortIndicatorSection(), int(fcFact));
    EXPECT_EQ(own->sortIndicatorOrder(), order);
    EXPECT_EQ(e.form.FactModel()->SortColumn(), int(fcFact));
    click(spouse, fcFact);  // the same column again: the other direction
    EXPECT_NE(own->sortIndicatorOrder(), order);
    EXPECT_EQ(e.form.FactModel()->SortOrder(), spouse->sortIndicatorOrder());
    // The person's own fact list is on another main page, which must be in front before its header
    // is clicked. This tests the link the other way, from the own list to the partnership's.
    e.form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(1);
    click(own, fcDate);
    EXPECT_EQ(spouse->sortIndicatorSection(), int(fcDate));
    EXPECT_EQ(e.form.SpouseFactModel()->SortColumn(), int(fcDate));
    e.form.accept();
}

// A picture column sorted by is 20 pixels wider for its glyph, in both fact
// lists; the captioned columns keep their widths.
TEST_F(PartnerSourcesTest, ASortedPictureColumnIsWiderForItsGlyph)
{
    Editor e(Johann(), 0);
    QHeaderView* own = Get<QTreeView>(e.form, "IndiBasicDataTree")->header();
    QHeaderView* spouse = e.tree->header();
    auto click = [](QHeaderView* h, int section) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
    };
    // The age column is 12 pixels scaled to the screen and rounded, plus a fixed 28. At 96 dpi
    // that is 12 + 28 = 40, at 120 dpi 15 + 28 = 43.
    const int age = int(12 * GetScreenDpi() / 96.0 + 0.5) + 28;
    // Collects the widths from the age column to the last one, in the order of the six numbers in
    // each row of the table below.
    auto widths = [](QHeaderView* h) {
        QList<int> out;
        for (int i = fcAge; i < fcCount; ++i)
            out << h->sectionSize(i);
        return out;
    };
    // Measured before the first click, as the widths these two columns must keep through all
    // cases.
    const int date = spouse->sectionSize(fcDate), description = spouse->sectionSize(fcDescription);
    // The sorted picture column gets 28 + 20 = 48, the age column 40 + 20 = 60 at 96 dpi. The
    // cases run in one editor, so each also shows that the column sorted before has shrunk back;
    // after the date column none is widened.
    const struct {
        int column;
        QList<int> widths;
    } cases[] = {
        {fcNotes, {age, 28, 48, 28, 28, 28}},
        {fcAge, {age + 20, 28, 28, 28, 28, 28}},
        {fcPrivacy, {age, 28, 28, 28, 28, 48}},
        {fcDate, {age, 28, 28, 28, 28, 28}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        click(spouse, c.column);
        SaveScreenshot(&e.form, QStringLiteral("partner-sorted-%1").arg(c.column));
        EXPECT_EQ(widths(spouse), c.widths);
        // Only the partnership's header was clicked, so equal widths here show that the other list
        // follows.
        EXPECT_EQ(widths(own), c.widths);
        EXPECT_EQ(spouse->sectionSize(fcDate), date);
        EXPECT_EQ(spouse->sectionSize(fcDescription), description);
    }
    e.form.accept();
}

// The sources and media tabs in English and German show the marriage's
// citations and medium, with no text cut (pictures with WZK_SCREENSHOT_DIR).
TEST_F(PartnerSourcesTest, SourcesAndMediaTabsShowTheirEntriesUncut)
{
    Options().InputFormSplitterPos = 220;
    TMyData* marr = Family("@F2@")->FindChild(u"MARR");
    TMyData* medium = marr->AddChildByPath(u"OBJE", QString());
    medium->AddChildByPath(u"FILE", QStringLiteral("marriage.jpg"));
    medium->AddChildByPath(u"TITL", QStringLiteral("Heiratsurkunde"));
    // The marriage in the sample already has one citation, which gets a page number. The next line
    // adds a second, so the list shows two and row 1 is "Kirchenbuch St. Nikolai".
    marr->FindChild(u"SOUR")->AddChildByPath(u"PAGE", QStringLiteral("Nr. 17/1842"));
    marr->AddChildByPath(u"SOUR", QStringLiteral("Kirchenbuch St. Nikolai"))->AddChildByPath(u"QUAY", QStringLiteral("2"));
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        // Declared before the editor and therefore destroyed after it, so the form is gone before
        // the language object ends.
        ShippedLanguage lang{QString::fromLatin1(language)};
        Editor e(Johann(), 1);
        e.form.Retranslate();
        e.Click(marr);
        auto* tabs = Get<QTabWidget>(e.form, "SpousePageControl");
        ShowTab(e.form, "SpouseSourcesTabSheet");
        auto* sources = Get<QListWidget>(e.form, "SpouseSourceList");
        ASSERT_EQ(sources->count(), 2);
        sources->setCurrentRow(1);
        EXPECT_EQ(Get<QPlainTextEdit>(e.form, "SpouseSourceMemo")->toPlainText(), QStringLiteral("Kirchenbuch St. Nikolai"));
        // Pending layout and paint events are worked off first, so the picture and the search for
        // cut texts see the finished page.
        QApplication::processEvents();
        SaveScreenshot(&e.form, QStringLiteral("partner-sources-%1").arg(QString::fromLatin1(language)));
        // Comparing with an empty list, rather than testing for emptiness, prints the cut texts
        // themselves when the check fails.
        EXPECT_EQ(ClippedTexts(tabs), QStringList());
        ShowTab(e.form, "SpousePicTabSheet");
        ASSERT_NE(Get<QListWidget>(e.form, "SpousePicView")->currentItem(), nullptr);
        EXPECT_EQ(Get<QListWidget>(e.form, "SpousePicView")->currentItem()->text(), QStringLiteral("Heiratsurkunde"));
        QApplication::processEvents();
        SaveScreenshot(&e.form, QStringLiteral("partner-media-%1").arg(QString::fromLatin1(language)));
        EXPECT_EQ(ClippedTexts(tabs), QStringList());
        // The form is left with Cancel, as this test only looks; the second language then uses the
        // same marriage again.
        e.form.reject();
    }
}

}  // namespace
}  // namespace wzk::test
