// The book options dialog: OK without edits changes no option (and writes
// nothing), the tree and the kind pages, what the village-family-book
// option hides, the index kinds and their codes, lists clamped, the font
// size, the cover picture kept on Cancel, the options button, the filter
// choice, and the main window's book menu and button.  With
// WZK_SCREENSHOT_DIR set the dialog is saved as pictures in English and
// German.

#include "MainCommandsFixture.h"
#include "ModalScript.h"
#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "books/BookOptions.h"
#include "core/PlaceIndex.h"
#include "platform/SettingsFile.h"
#include "render/OutputDispatch.h"
#include "settings/OptionTable.h"
#include "settings/Optionen.h"
#include "settings/SettingsStore.h"
#include "ui/books/BookCommands.h"
#include "ui/books/BuchDruckForm.h"
#include "ui/lists/FilterSelectForm.h"
#include "ui/main/EigenschaftenForm.h"
#include "ui/widgets/LookupEdit.h"
#include "ui/options/OptionenForm.h"
#include "ui/widgets/CheckGroupBox.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/ImageData.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QIcon>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace wzk::test {
namespace {

// Looks a child up by object name and type. findChild accepts derived classes, so asking for
// QWidget finds a check box, label or list alike, which the visibility loops rely on. A missing
// child is recorded with its name and null goes back to the caller, as gtest's fatal assertions
// can't stand in a function that returns a value.
template <typename T> T* BookChild(QWidget* form, const char* name)
{
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// The tests share one dialog, the one BuchDruckForm() hands out, and one set of Options(). Both
// outlive a test, so what a test needs is set before Shown(), which brings the controls in line
// with the options.
class BookDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept in a member so that TearDown removes the same file again; a settings file left by
        // an earlier test would otherwise feed its values into LoadSettings().
        m_path = GetSettingsIniPath(true);
        QFile::remove(m_path);
        SetProgramSettingsPath(QStringLiteral(WZK_SOURCE_DIR "/resources/Settings.ini"));
        ResetOptionsToDefaults();
        TestUi().Reset();
    }
    void TearDown() override
    {
        // Several tests end with the dialog still open. It is hidden here because the next test
        // gets the same object and expects to show it itself.
        BuchDruckForm().hide();
        QFile::remove(m_path);
        SetProgramSettingsPath(std::nullopt);
        ResetOptionsToDefaults();
    }
    // The dialog as a show leaves it.
    static TBuchDruckForm& Shown()
    {
        // FormShow() is called directly, which fills the controls from Options() without opening a
        // window. Children of a window that isn't open report isVisible() as false, so tests that
        // stop here ask isHidden(); those that need real visibility, painting or popups call
        // show() as well.
        TBuchDruckForm& form = BuchDruckForm();
        form.FormShow();
        return form;
    }
    // Both helpers press the real buttons, so the dialog's own handlers decide what is stored and
    // what is dropped.
    static void Cancel(TBuchDruckForm& form) { BookChild<QPushButton>(&form, "Abbruch")->click(); }
    static void Ok(TBuchDruckForm& form) { BookChild<QPushButton>(&form, "OK")->click(); }

    QString m_path;
};

// Every book option away from its default (and the fonts of the Schrift section).
void SetOtherValues()
{
    // Numbers that go through a limited control have to stay inside its range: the ancestor
    // generations accept 2 to 99, so 17 survives, while a clamped value would come back changed
    // and break the comparison of the settings file. An option added to the dialog belongs here
    // too, or its round trip is tested with the default alone.
    TOptions& o = Options();
    o.BookType = 2;
    o.VFBAllGens = false;
    o.VFBMaxGens = 17;
    o.VFBSiblings = o.VFBProbandFamData = o.VFBImplex = true;
    o.VFBKekule = o.VFBColorCoding = false;
    o.VFBPagebreaks = 2;
    o.NFBAllGens = false;
    o.NFBMaxGens = 9;
    o.NFBPartner = true;
    o.NFBNumbers = 3;
    o.NFBPagebreaks = 1;
    o.FBSubheadings = 2;
    o.FBSorting = 1;
    o.FBTypicalOnly = false;
    o.FBDatenschutz = o.FBFamilyOnNewPage = o.FBFullChildID = o.FBShowMarrType = o.FBReliOccuEvent = true;
    o.FBKidsGenderSign = false;
    o.FBPlace = QStringLiteral("Lindenau");
    o.FBPlaceOption = 2;
    o.FBName = QStringLiteral("Meyer");
    o.FBNameOption = 0;
    o.BookUserTitle = true;
    o.BookUserTitleText = QStringLiteral("Die Chronik der Meyers");
    o.BookPicture = o.BookUserPicture = true;
    o.BookUserPictureText = QStringLiteral("/pictures/cover.png");
    o.BookCreator = false;
    o.ListNotes = o.ListSources = false;
    o.BookFileNote = true;
    o.BookShortenPlaces = false;
    o.BookShowPics = 1;
    o.BookMonochrome = o.BookProfileNotDoubled = true;
    o.BookProfilePicSquare = false;
    o.BookPicDpi = 3;
    o.BookFamilyTrees = false;
    o.BookAddEvenPages = true;
    o.BookTableOfContent = o.BookSourceIndex = false;
    o.BookOccuIndex2 = 3;
    o.BookPlaceIndex2 = 1;
    o.BookNameIndex = 1;
    o.BookNameIndexTwoColumns = false;
    o.FBMarriedIndex = 2;
    o.FBMarriedIndexTwoColumns = false;
    // A size that the font list may lack is kept as well: the dialog appends it as an entry of its
    // own, so 17 comes back as 17.
    o.PrintFontName = QStringLiteral("DejaVu Serif");
    o.PrintFontSize = QStringLiteral("17");
}

// Saves the options, loads them again, confirms the dialog and saves once more. Equal bytes after
// OK show that the dialog left the file alone; equal bytes after the second save show that the way
// from option to control and back lost nothing.
TEST_F(BookDialogTest, OkWithoutEditsLeavesTheSettingsFileByteIdentical)
{
    for (const bool other : {false, true}) {
        SCOPED_TRACE(other ? "other values" : "defaults");
        ResetOptionsToDefaults();
        LoadSettings();
        if (other)
            SetOtherValues();
        // Taken as the reference only after both save calls, since the same pair runs again after
        // OK and the two results are compared byte by byte.
        SaveGeneralSettings();
        SavePrintSettings();
        const QByteArray before = ReadBytes(m_path);
        // Two empty reads would compare equal and prove nothing, so the test stops if nothing was
        // written.
        ASSERT_FALSE(before.isEmpty());
        // a new start reads the file, the dialog is shown and confirmed
        ResetOptionsToDefaults();
        // The reset before this load makes sure that the values in the dialog come from the file
        // and not from what SetOtherValues() left in memory.
        LoadSettings();
        TBuchDruckForm& form = Shown();
        Ok(form);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(ReadBytes(m_path), before) << "the dialog writes nothing itself";
        SaveGeneralSettings();
        SavePrintSettings();
        EXPECT_EQ(ReadBytes(m_path), before) << "no option changed";
    }
}

// Tree nodes and pages are numbered differently: nodes 1, 2 and 4 stand for pages 0, 1 and 2,
// while nodes 0 and 3 are headings without a page. The page number is also the value kept in
// BookType.
TEST_F(BookDialogTest, TreeSelectsTheKindPageAndTheHeaderFollows)
{
    ShippedLanguage german(QStringLiteral("German"));
    // The shared dialog may already exist with texts of another language, so it is translated
    // again before the German captions are compared.
    TranslateForm(&BuchDruckForm());
    Options().BookType = 1;
    TBuchDruckForm& form = Shown();
    auto* header = BookChild<QLabel>(&form, "_Header");
    EXPECT_EQ(form.ActivePage(), 1);
    EXPECT_EQ(form.Tree()->currentItem(), form.NodeAt(2));
    EXPECT_EQ(header->text(), QStringLiteral("Nachfahrenbuch"));
    // "Standard" and "Komplett" are no pages: the shown page and its node stay
    for (const int node : {0, 3}) {
        // Setting the current item takes the place of the mouse; the handler that changes the page
        // is called by hand right after it. On a heading the handler also moves the selection back
        // to the node of the page still shown.
        form.Tree()->setCurrentItem(form.NodeAt(node));
        form.TabTreeViewClick();
        EXPECT_EQ(form.ActivePage(), 1);
        EXPECT_EQ(form.Tree()->currentItem(), form.NodeAt(2));
    }
    // The family book stands between the two other kinds so that its index of married names has to
    // appear and then to vanish again.
    const struct {
        int node, page;
        const char* caption;
        bool married;
    } nodes[] = {{1, 0, "Vorfahrenbuch", false}, {4, 2, "Familienbuch", true}, {2, 1, "Nachfahrenbuch", false}};
    for (const auto& n : nodes) {
        form.Tree()->setCurrentItem(form.NodeAt(n.node));
        form.TabTreeViewClick();
        EXPECT_EQ(form.ActivePage(), n.page);
        EXPECT_EQ(header->text(), QString::fromUtf8(n.caption));
        for (const char* name : {"cbFBMarriedIndex", "cbFBMarriedIndex2", "cbFBMarriedIndexTwoColumns"})
            EXPECT_EQ(!BookChild<QWidget>(&form, name)->isHidden(), n.married) << name;
    }
    // a stored kind beyond the pages shows the first
    Options().BookType = 7;
    // Kind 7 has no page, so page 0 is shown. Choosing node 4 then moves to page 2, and OK writes
    // that 2 over the 7.
    form.FormShow();
    EXPECT_EQ(form.ActivePage(), 0);
    form.Tree()->setCurrentItem(form.NodeAt(4));
    form.TabTreeViewClick();
    Ok(form);
    EXPECT_EQ(Options().BookType, 2);
}

// The check boxes say the opposite of the options: a box is checked when AllGens is false, and its
// spin box is enabled just then.
TEST_F(BookDialogTest, GenerationLimitIsEditableOnlyWhenChecked)
{
    Options().VFBAllGens = false;
    Options().VFBMaxGens = 6;
    Options().NFBAllGens = true;
    TBuchDruckForm& form = Shown();
    auto* vfb = BookChild<QSpinBox>(&form, "seVFBMaxGens");
    auto* nfb = BookChild<QSpinBox>(&form, "seNFBMaxGens");
    EXPECT_TRUE(vfb->isEnabled());
    EXPECT_FALSE(nfb->isEnabled());
    EXPECT_EQ(vfb->minimum(), 2);
    EXPECT_EQ(vfb->maximum(), 99);
    // Each click turns one box round: the ancestor limit becomes disabled and the descendant limit
    // enabled. A disabled limit is still kept, so VFBMaxGens is 6 after OK although VFBAllGens is
    // now true.
    BookChild<QCheckBox>(&form, "cbVFBNotAllGens")->click();
    BookChild<QCheckBox>(&form, "cbNFBNotAllGens")->click();
    EXPECT_FALSE(vfb->isEnabled());
    EXPECT_TRUE(nfb->isEnabled());
    nfb->setValue(12);
    Ok(form);
    EXPECT_TRUE(Options().VFBAllGens);
    EXPECT_FALSE(Options().NFBAllGens);
    EXPECT_EQ(Options().NFBMaxGens, 12);
    EXPECT_EQ(Options().VFBMaxGens, 6);
}

TEST_F(BookDialogTest, TypicalOnlyHidesTheUntypicalOptionsOfTheFamilyBook)
{
    // Labels are listed along with their controls, as a label left standing beside a hidden list
    // would look like a mistake in the dialog.
    const char* const untypical[] = {"cbBookFamilyTrees", "BookShowPicsLabel", "cbBookShowPics", "cbBookMonochrome",
                                     "cbBookProfilePicSquare", "cbBookProfileNotDoubled", "cbBookSourceIndex",
                                     "BookPicDpiLabel", "DpiLabel", "_cbBookPicDpi"};
    // Hiding needs both conditions, the option set and the family book chosen. The remaining rows
    // fulfil one of them and must leave the controls in place.
    const struct {
        bool typicalOnly;
        int bookType;
        bool hidden;
    } cases[] = {{true, 2, true}, {true, 0, false}, {true, 1, false}, {false, 2, false}};
    for (const auto& c : cases) {
        Options().FBTypicalOnly = c.typicalOnly;
        Options().BookType = c.bookType;
        Options().BookFamilyTrees = true;
        TBuchDruckForm& form = Shown();
        for (const char* name : untypical)
            EXPECT_EQ(BookChild<QWidget>(&form, name)->isHidden(), c.hidden) << name << " kind " << c.bookType;
        // OK is pressed in each round, also while the controls are hidden, to show that a hidden
        // check box still hands back its value instead of false.
        Ok(form);
        EXPECT_TRUE(Options().BookFamilyTrees) << "hidden controls keep their values";
    }
    // the check box switches at once, and so does a change of page
    Options().FBTypicalOnly = false;
    Options().BookType = 2;
    TBuchDruckForm& form = Shown();
    auto* trees = BookChild<QWidget>(&form, "cbBookFamilyTrees");
    // This time nothing is shown anew between the steps: the click itself hides the controls, and
    // going to the ancestor page brings them back although the box stays checked.
    BookChild<QCheckBox>(&form, "cbFBTypicalOnly")->click();
    EXPECT_TRUE(trees->isHidden());
    form.Tree()->setCurrentItem(form.NodeAt(1));
    form.TabTreeViewClick();
    EXPECT_FALSE(trees->isHidden());
}

// An index is a check box with a list beside it, stored as one number: 0 for an unchecked box,
// else the code of the list entry. For places the codes don't follow the order of the list,
// entries 0, 1 and 2 giving 1, 3 and 2, so an entry number must not be stored as it is.
TEST_F(BookDialogTest, IndexKindsAreStoredByTheirCodes)
{
    const struct {
        const char* box;
        const char* list;
        // A pointer to the member lets one loop set and read a different option in each row.
        int TOptions::*option;
        int entry, code;
    } cases[] = {
        {"cbBookPlaceIndex", "cbBookPlaceIndex2", &TOptions::BookPlaceIndex2, 0, 1},
        {"cbBookPlaceIndex", "cbBookPlaceIndex2", &TOptions::BookPlaceIndex2, 1, 3},
        {"cbBookPlaceIndex", "cbBookPlaceIndex2", &TOptions::BookPlaceIndex2, 2, 2},
        {"cbBookOccuIndex", "cbBookOccuIndex2", &TOptions::BookOccuIndex2, 1, 3},
        {"cbBookNameIndex", "cbBookNameIndex2", &TOptions::BookNameIndex, 0, 1},
        {"cbBookNameIndex", "cbBookNameIndex2", &TOptions::BookNameIndex, 1, 2},
        {"cbFBMarriedIndex", "cbFBMarriedIndex2", &TOptions::FBMarriedIndex, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " entry " << c.entry);
        // Starting from 0 gives an unchecked box and a disabled list, so the click below is what
        // enables the choice.
        Options().*c.option = 0;
        TBuchDruckForm& form = Shown();
        auto* box = BookChild<QCheckBox>(&form, c.box);
        auto* list = BookChild<QComboBox>(&form, c.list);
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(list->isEnabled());
        box->click();
        EXPECT_TRUE(list->isEnabled());
        list->setCurrentIndex(c.entry);
        Ok(form);
        EXPECT_EQ(Options().*c.option, c.code);
        // shown again as chosen
        Shown();
        // The pointers taken before OK are still good here, because Shown() returns the same
        // dialog with the same controls.
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(list->currentIndex(), c.entry);
        // The list keeps its entry when the box is unchecked, yet 0 is stored: the box decides
        // before the list is looked at.
        box->click();
        Ok(form);
        EXPECT_EQ(Options().*c.option, 0);
    }
    // the column lists follow their box and store entry 1 as two columns
    Options().BookNameIndex = 2;
    Options().BookNameIndexTwoColumns = true;
    TBuchDruckForm& form = Shown();
    auto* columns = BookChild<QComboBox>(&form, "cbBookNameIndexTwoColumns");
    EXPECT_EQ(columns->currentIndex(), 1);
    EXPECT_TRUE(columns->isEnabled());
    // The column entry is changed while the list is enabled and the index is switched off
    // afterwards. The disabled list still counts on OK, so two columns become one although no
    // index is wanted.
    columns->setCurrentIndex(0);
    BookChild<QCheckBox>(&form, "cbBookNameIndex")->click();
    EXPECT_FALSE(columns->isEnabled());
    Ok(form);
    EXPECT_FALSE(Options().BookNameIndexTwoColumns);
    EXPECT_EQ(Options().BookNameIndex, 0);
}

// Lists treat a number beyond their entries in two ways. The numbering and the picture list fall
// back to their last entry and OK stores that one, so 9 and 12 both become 4; the page break list
// selects nothing and leaves the stored number alone.
TEST_F(BookDialogTest, ListValuesOutOfRange)
{
    Options().NFBNumbers = 9;
    Options().BookShowPics = 12;
    Options().VFBKekule = true;
    TBuchDruckForm& form = Shown();
    EXPECT_EQ(BookChild<QComboBox>(&form, "cbNFBNumbers")->currentText(), QStringLiteral("d'Aboville"));
    EXPECT_EQ(BookChild<QComboBox>(&form, "cbBookShowPics")->currentIndex(), 4);
    // VFBKekule is a bool shown in a list: false and true are the entries 0 and 1, so nothing has
    // to be clamped here.
    EXPECT_EQ(BookChild<QComboBox>(&form, "cbVFBKekule")->currentIndex(), 1);
    Ok(form);
    EXPECT_EQ(Options().NFBNumbers, 4);
    EXPECT_EQ(Options().BookShowPics, 4);
    EXPECT_TRUE(Options().VFBKekule);
    // the other lists show nothing for a value beyond them and keep it
    Options().VFBPagebreaks = 7;
    Options().BookPicDpi = 9;
    Shown();
    // Index -1 is an empty selection. OK must not write it back, or the stored 7 would be lost
    // just by confirming the dialog.
    EXPECT_EQ(BookChild<QComboBox>(&form, "cbVFBPagebreaks")->currentIndex(), -1);
    Ok(form);
    EXPECT_EQ(Options().VFBPagebreaks, 7);
    EXPECT_EQ(Options().BookPicDpi, 9);
}

TEST_F(BookDialogTest, FontSizeTakesDigitsOnlyAndKeepsASizeOfItsOwn)
{
    Options().PrintFontName = QStringLiteral("DejaVu Sans");
    Options().PrintFontSize = QStringLiteral("17");
    TBuchDruckForm& form = Shown();
    auto* size = BookChild<QComboBox>(&form, "_cbFontSize");
    auto* font = BookChild<QComboBox>(&form, "_cbFontName");
    EXPECT_EQ(size->currentText(), QStringLiteral("17"));
    EXPECT_EQ(size->itemText(size->count() - 1), QStringLiteral("17")) << "appended to the list";
    // Until it is opened, the font list holds the current font alone; that is enough to show the
    // option and to store it unchanged.
    EXPECT_EQ(font->count(), 1);
    EXPECT_EQ(font->currentText(), QStringLiteral("DejaVu Sans"));
    size->lineEdit()->clear();
    // The keys are sent one by one as a user would type them, so the x is refused at its own
    // keystroke and the 3 still arrives: 1x3 leaves 13.
    QTest::keyClicks(size->lineEdit(), QStringLiteral("1x3"));
    EXPECT_EQ(size->currentText(), QStringLiteral("13"));
    Ok(form);
    EXPECT_EQ(Options().PrintFontSize, QStringLiteral("13"));
    EXPECT_EQ(Options().PrintFontName, QStringLiteral("DejaVu Sans"));
    Shown();
    EXPECT_EQ(size->currentText(), QStringLiteral("13"));
    // The typed size has become an entry of the list by the next show and is the selected one, not
    // mere text in the edit field.
    EXPECT_EQ(size->findText(QStringLiteral("13")), size->currentIndex());
}

// Path and use of the cover picture are stored at different times. Choosing a file writes
// BookUserPictureText at once, whereas BookUserPicture waits for OK, so Cancel keeps the new path
// and leaves the standard picture in use.
TEST_F(BookDialogTest, CoverPictureChosenStaysAfterCancelButNotItsUse)
{
    Options().BookUserPicture = false;
    Options().BookPicture = true;
    Options().BookUserPictureText = QStringLiteral("/old/cover.png");
    Options().Bilder = QStringLiteral("/pictures");
    TBuchDruckForm& form = Shown();
    auto* shown = BookChild<QLineEdit>(&form, "edBookUserPicture");
    // The field shows the file name without its folder; the full path stays in the option.
    EXPECT_EQ(shown->text(), QStringLiteral("cover.png"));
    EXPECT_TRUE(BookChild<QRadioButton>(&form, "rbBookStandardPicture")->isChecked());
    // cancelled choice: nothing changes
    BookChild<QToolButton>(&form, "SelectBookUserPicture")->click();
    EXPECT_EQ(Options().BookUserPictureText, QStringLiteral("/old/cover.png"));
    // The first click found no answer waiting and counted as a cancelled file dialog. It was
    // recorded as a request all the same, which is why two are expected below.
    TestUi().fileAnswers << FileDialogAnswer{QStringLiteral("/pictures/family/Hof 1910.jpg"), 6};
    BookChild<QToolButton>(&form, "SelectBookUserPicture")->click();
    ASSERT_EQ(TestUi().fileRequests.size(), 2);
    const FileDialogRequest& asked = TestUi().fileRequests.last();
    // The dialog starts in the picture folder of the options, not in /old, where the present
    // picture lies.
    EXPECT_EQ(asked.folder, QStringLiteral("/pictures"));
    // The filter index counts from 1, so an index of size - 1 means the last filter but one. With
    // five filters it would be 4, found at position 3 of the list. value() gives an empty text for
    // a position outside the list, so a wrong index fails the check without a crash.
    EXPECT_EQ(asked.filterIndex, asked.filters.size() - 1);
    EXPECT_TRUE(asked.filters.value(asked.filterIndex - 1).startsWith(QStringLiteral("Alle Bilddateien")));
    EXPECT_TRUE(asked.fileName.isEmpty());
    EXPECT_EQ(shown->text(), QStringLiteral("Hof 1910.jpg"));
    EXPECT_TRUE(BookChild<QRadioButton>(&form, "rbBookUserPicture")->isChecked());
    Cancel(form);
    EXPECT_EQ(Options().BookUserPictureText, QStringLiteral("/pictures/family/Hof 1910.jpg"));
    EXPECT_FALSE(Options().BookUserPicture);
}

TEST_F(BookDialogTest, OwnTitleTypedChoosesTheOwnTitle)
{
    Options().BookUserTitle = false;
    Options().BookUserTitleText = QStringLiteral("Mein Familienbuch");
    TBuchDruckForm& form = Shown();
    // Filling the field from the options must not count as typing, or each show would switch to
    // the own title.
    EXPECT_TRUE(BookChild<QRadioButton>(&form, "rbBookStandardTitle")->isChecked());
    // The cursor stands behind the text after the field is filled, so the typed characters are
    // added at its end. The first of them already moves the radio button.
    QTest::keyClicks(BookChild<QLineEdit>(&form, "edBookUserTitle"), QStringLiteral(" 2"));
    EXPECT_TRUE(BookChild<QRadioButton>(&form, "rbBookUserTitle")->isChecked());
    Ok(form);
    EXPECT_TRUE(Options().BookUserTitle);
    EXPECT_EQ(Options().BookUserTitleText, QStringLiteral("Mein Familienbuch 2"));
}

// The options button stores the controls before it opens the options dialog, so that both show the
// same values. That can't be taken back: a later Cancel leaves the unchecked notes box and the
// limit of 8 in the options.
TEST_F(BookDialogTest, OptionsButtonKeepsTheControlsAlsoAfterCancel)
{
    Options().ListNotes = true;
    Options().VFBMaxGens = 4;
    Options().VFBAllGens = false;
    TBuchDruckForm& form = Shown();
    form.show();
    BookChild<QCheckBox>(&form, "cbBookNotes")->setChecked(false);
    BookChild<QSpinBox>(&form, "seVFBMaxGens")->setValue(8);
    {
        // the options dialog opens at the list page; its notes box shows the
        // book dialog's value
        ModalScript script({{QStringLiteral("OptionenForm"), [](QWidget* w) {
                                 // The script has to exist before the button is clicked, as the
                                 // click returns only when the modal dialog is closed. Closing it
                                 // inside the script is therefore what lets the test go on.
                                 auto* options = static_cast<TOptionenForm*>(w);
                                 EXPECT_EQ(options->CurrentPage(), int(opDruckenListen));
                                 w->close();
                             }}});
        BookChild<QPushButton>(&form, "Optionen2")->click();
    }
    EXPECT_FALSE(BookChild<QCheckBox>(&form, "cbBookNotes")->isChecked());
    EXPECT_EQ(BookChild<QSpinBox>(&form, "seVFBMaxGens")->value(), 8);
    Cancel(form);
    EXPECT_FALSE(Options().ListNotes);
    EXPECT_EQ(Options().VFBMaxGens, 8);
}

TEST_F(BookDialogTest, FilterChoiceGoesBothWays)
{
    Options().FBPlace = QStringLiteral("Lind");
    Options().FBPlaceOption = 1;
    Options().FBName.clear();
    TBuchDruckForm& form = Shown();
    form.show();
    auto* place = BookChild<QLineEdit>(&form, "FBPlaceEdit");
    // Radio buttons count from 1 and the stored option from 0, so FBPlaceOption 1 is the second
    // button.
    EXPECT_TRUE(BookChild<QRadioButton>(&form, "rbPlaceOpt2")->isChecked());
    {
        ModalScript script({{QStringLiteral("FilterSelectForm"), [](QWidget* w) {
                                 auto& select = *static_cast<TFilterSelectForm*>(w);
                                 // First half of the way: text and match kind of the book dialog
                                 // have reached the chooser. The changes made next travel back on
                                 // accept(), giving enau and the third button.
                                 EXPECT_EQ(select.FilterEdit->text(), QStringLiteral("Lind"));
                                 EXPECT_TRUE(select.rbOpt2->isChecked());
                                 select.rbOpt3->setChecked(true);
                                 select.FilterEdit->setText(QStringLiteral("enau"));
                                 static_cast<QDialog*>(w)->accept();
                             }}});
        BookChild<QPushButton>(&form, "FBPlaceButton")->click();
    }
    EXPECT_EQ(place->text(), QStringLiteral("enau"));
    EXPECT_TRUE(BookChild<QRadioButton>(&form, "rbPlaceOpt3")->isChecked());
    // the filter tab's picture tells whether a filter is set
    auto* tabs = BookChild<QTabWidget>(&form, "FBPageControl");
    // Icons can't be compared with each other, so both sides are drawn at the same size and
    // compared as images.
    const auto tabPicture = [tabs] {
        return tabs->tabIcon(tabs->indexOf(tabs->findChild<QWidget*>(QStringLiteral("FBFilterTab")))).pixmap(16, 16).toImage();
    };
    const auto picture = [](const char* name) { return QIcon::fromTheme(QString::fromLatin1(name)).pixmap(16, 16).toImage(); };
    EXPECT_EQ(tabPicture(), picture("system-search"));
    // The name filter was empty from the start; the picture changes back once both fields are
    // empty.
    BookChild<QToolButton>(&form, "ClearNameEdit")->click();
    BookChild<QToolButton>(&form, "ClearPlaceEdit")->click();
    EXPECT_TRUE(place->text().isEmpty());
    EXPECT_EQ(tabPicture(), picture("edit-find"));
    BookChild<QRadioButton>(&form, "rbNameOpt1")->setChecked(true);
    Ok(form);
    EXPECT_TRUE(Options().FBPlace.isEmpty());
    // Clearing a filter removes its text but not its match kind: the third button is still checked
    // and is stored as 2.
    EXPECT_EQ(Options().FBPlaceOption, 2);
    EXPECT_EQ(Options().FBNameOption, 0);
}

// Every tab shows a picture of the icon theme by its meaning, no stand-in
// tile, and no two tabs of one row look alike.
TEST_F(BookDialogTest, TabsShowThemePicturesByMeaning)
{
    TBuchDruckForm& form = Shown();
    int tabs = 0;
    for (QTabWidget* row : form.findChildren<QTabWidget*>()) {
        // Collected anew for each tab row, so the same picture may appear in two different rows.
        QList<QImage> seen;
        for (int i = 0; i < row->count(); ++i) {
            const QIcon icon = row->tabIcon(i);
            if (icon.isNull())
                continue;
            ++tabs;
            // An icon has a name when it was taken from the icon theme; a drawn replacement has
            // none.
            EXPECT_FALSE(icon.name().isEmpty()) << row->objectName().toStdString() << " " << i;
            EXPECT_TRUE(QIcon::hasThemeIcon(icon.name())) << icon.name().toStdString();
            const QImage image = icon.pixmap(16, 16).toImage();
            EXPECT_FALSE(seen.contains(image)) << row->objectName().toStdString() << " " << i;
            seen << image;
        }
    }
    // Tabs without an icon are skipped above, so a dialog that lost its pictures would pass the
    // loop unnoticed. The lower bound on the count prevents that.
    EXPECT_GE(tabs, 7);
}

// "Reiter in allen Dialogen stärker hervorheben": at each show the tabs of
// the shared pages and of the family book's pages take the program's look
// (a steel-blue line under the active tab) and drop it once the option is
// off.
TEST_F(BookDialogTest, TabsFollowTheOptionToHighlightTabs)
{
    // Counts the pixels of exactly the line's colour in a picture of the tab bar. Each comparison
    // adds 0 or 1; with the option off the count must be 0, and with it on a line has to be longer
    // than 20 pixels in total.
    const auto steelBlueLine = [](QTabWidget* tabs) {
        const QImage bar = tabs->tabBar()->grab().toImage();
        int n = 0;
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x)
                n += bar.pixelColor(x, y) == QColor(70, 130, 180);
        return n;
    };
    // The family book is chosen because FBPageControl lies on its page, and tab bars of a hidden
    // page would fail the visibility check.
    Options().BookType = 2;
    // The third round proves that the look returns in the same dialog after it was dropped.
    for (const bool highlighted : {true, false, true}) {
        SCOPED_TRACE(highlighted);
        Options().OwnerDrawnTabs = highlighted;
        TBuchDruckForm& form = Shown();
        form.show();
        QApplication::processEvents();
        for (const char* name : {"PageControl2", "FBPageControl"}) {
            QTabWidget* tabs = BookChild<QTabWidget>(&form, name);
            ASSERT_TRUE(tabs->tabBar()->isVisible()) << name;
            if (highlighted)
                EXPECT_GT(steelBlueLine(tabs), 20) << name;
            else
                EXPECT_EQ(steelBlueLine(tabs), 0) << name;
        }
        Cancel(form);
    }
}

// The first show of the dialog shows the page of the kind asked for, with
// its controls, whichever kind it is (the last one too, where hiding the
// tabs left the page hidden).
TEST_F(BookDialogTest, FirstShowShowsThePageOfTheKind)
{
    const struct {
        int kind;
        const char* page;
        const char* control;
    } cases[] = {{2, "FamilienbuchTab", "cbFBTypicalOnly"},
                 {1, "NachfahrenbuchTab", "cbNFBPartner"},
                 {0, "VorfahrenbuchTab", "cbVFBSiblings"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Options().BookType = c.kind;
        // A dialog of its own for each kind: the shared one may have been shown before, and the
        // first show is what is tested here.
        TBuchDruckForm form(nullptr);
        form.FormShow();
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(BookChild<QWidget>(&form, c.page)->isVisible());
        EXPECT_TRUE(BookChild<QWidget>(&form, c.control)->isVisible());
        // A page can count as visible and still have no area on the screen, so the region that is
        // really shown is checked too.
        EXPECT_FALSE(BookChild<QWidget>(&form, c.page)->visibleRegion().isEmpty());
        form.reject();
    }
}

TEST_F(BookDialogTest, FilterEditsCompleteOnlyWithTheLookupListsOption)
{
    // The place list is shared by the whole program. The index returned here is needed to take the
    // entry out again at the end.
    const int added = PlaceLookupList.Add(QStringLiteral("Lindenau"));
    for (const bool lookup : {true, false}) {
        Options().UseLookupLists = lookup;
        TBuchDruckForm& form = Shown();
        auto* place = BookChild<TLookupEdit>(&form, "FBPlaceEdit");
        // The completion is the part still to be added, not the whole word: lind matches Lindenau
        // regardless of case and gives enau. With the option off it is empty.
        EXPECT_EQ(place->CompletionOf(QStringLiteral("lind")), lookup ? QStringLiteral("enau") : QString()) << lookup;
    }
    PlaceLookupList.Delete(added);
}

TEST_F(BookDialogTest, FontListIsReadOnceAtTheFirstDropDown)
{
    // A font that can't be installed makes the two states easy to tell apart: its name alone
    // before the list is opened, and the first installed font afterwards.
    Options().PrintFontName = QStringLiteral("No Such Font Anywhere");
    TBuchDruckForm& form = Shown();
    form.show();
    auto* font = BookChild<QComboBox>(&form, "_cbFontName");
    ASSERT_EQ(font->count(), 1);
    const QStringList installed = QFontDatabase::families();
    // Entry 2 is chosen further down, which takes at least three fonts.
    if (installed.size() < 3)
        GTEST_SKIP() << "too few fonts installed";
    font->showPopup();
    EXPECT_EQ(font->count(), installed.size());
    EXPECT_EQ(font->currentIndex(), 0) << "a font that is not installed gives the first";
    font->setCurrentIndex(2);
    font->hidePopup();
    font->showPopup();  // not read again: the choice stays
    EXPECT_EQ(font->currentIndex(), 2);
    font->hidePopup();
    Ok(form);
    // Compared by position, so the dialog's list has to keep the order in which Qt reports the
    // families.
    EXPECT_EQ(Options().PrintFontName, installed[2]);
    // the next show holds the chosen font alone
    Shown();
    EXPECT_EQ(font->count(), 1);
    EXPECT_EQ(font->currentText(), installed[2]);
}

// Typing into the font list opens it with every font and goes to the
// first font of the letter typed.
TEST_F(BookDialogTest, TypingOpensTheFontList)
{
    const QStringList installed = QFontDatabase::families();
    if (installed.size() < 3)
        GTEST_SKIP() << "too few fonts installed";
    Options().PrintFontName = installed.first();
    TBuchDruckForm& form = Shown();
    form.show();
    auto* font = BookChild<QComboBox>(&form, "_cbFontName");
    ASSERT_EQ(font->count(), 1);
    // Taken from the last font while the first one is selected, so the selection has to move
    // whenever the two begin with different letters.
    const QChar letter = installed.last().at(0);
    QTest::keyClick(font, letter.toLatin1());
    EXPECT_TRUE(font->view()->isVisible());
    EXPECT_EQ(font->count(), installed.size());
    EXPECT_TRUE(font->currentText().startsWith(letter, Qt::CaseInsensitive)) << font->currentText().toStdString();
    font->hidePopup();
    Cancel(form);
}

TEST_F(BookDialogTest, PrivacyCreatorAndNoteButtonsOpenTheirPages)
{
    TBuchDruckForm& form = Shown();
    form.show();
    {
        ModalScript script({{QStringLiteral("OptionenForm"), [](QWidget* w) {
                                 EXPECT_EQ(static_cast<TOptionenForm*>(w)->CurrentPage(), int(opDatenschutz));
                                 w->close();
                             }}});
        BookChild<QToolButton>(&form, "_DatenschutzButton")->click();
    }
    for (const auto& [button, page] : {std::pair{"_ErstellerButton", 0}, std::pair{"_NotizButton", 1}}) {
        // A copy under its own name, since C++17 doesn't let a lambda capture a structured
        // binding.
        const int expected = page;
        ModalScript script({{QStringLiteral("EigenschaftenForm"), [expected](QWidget* w) {
                                 EXPECT_EQ(w->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), expected);
                                 w->close();
                             }}});
        BookChild<QToolButton>(&form, button)->click();
    }
    Cancel(form);
}

// Runs the book commands inside a real main window: a menu entry or the tool button opens the
// dialog, OK hands a request to BookBuilder(), and a function of the test stands there in place of
// a real book.
class BookCommandsTest : public MainCommandsTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the menu lives in its window. The commands are
        // registered next, the menu is built, and the enabled states are worked out last, when the
        // entries exist.
        MainCommandsTest::SetUp();
        InstallBookCommands(MainFormHooks().Commands);
        RebuildBookMenu();
        m_form->UpdateMenuStates();
    }
    void TearDown() override
    {
        // What SetUp and the tests put into program-wide places is taken out before the window
        // goes. A builder left behind would hold references to local variables of a finished test.
        MainFormHooks().Commands.remove(QStringLiteral("TBBuchDrucken"));
        OutputDispatch().Install(TOutputKind::Book, nullptr);
        BookBuilder() = nullptr;
        MainCommandsTest::TearDown();
    }
};

TEST_F(BookCommandsTest, BookMenuOffersTheKindsAndBuildsTheChosenOne)
{
    auto* menu = m_form->findChild<QMenu*>(QStringLiteral("Buch1"));
    ASSERT_TRUE(menu);
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 3);
    TBuchDruckForm& form = BuchDruckForm();
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(entries[page]->text(), form.BookPages()->tabText(page) + QStringLiteral("..."));
        // The data of an entry is its page number plus one, so the three entries carry 1, 2 and 3.
        EXPECT_EQ(entries[page]->data().toInt(), page + 1);
    }
    EXPECT_TRUE(menu->menuAction()->isEnabled());

    QList<int> built;
    QList<TOutputTarget> targets;
    // Writes down the kind and target of each run. It also checks that the page in the request
    // agrees with the stored kind, whether the run came from the menu or from a repeat.
    BookBuilder() = [&](const TOutputRequest& request) {
        EXPECT_EQ(request.Page, Options().BookType);
        built << Options().BookType;
        targets << request.Target;
        Options().BookShowPics = 0;  // a builder's own change for its length
        return true;
    };
    // The stored kind differs from the entry triggered below, so page 1 in the dialog can only
    // come from the menu.
    Options().BookType = 0;
    Options().BookShowPics = 3;
    {
        ModalScript script({{QStringLiteral("BuchDruckForm"), [](QWidget* w) {
                                 auto* dialog = static_cast<TBuchDruckForm*>(w);
                                 EXPECT_EQ(dialog->ActivePage(), 1);
                                 dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                             }}});
        entries[1]->trigger();
    }
    EXPECT_EQ(built, QList<int>{1});
    EXPECT_EQ(Options().BookShowPics, 3) << "the run puts back what the builder changed";
    {
        // the menu's kind changed in the dialog: the dialog's kind is built
        ModalScript script({{QStringLiteral("BuchDruckForm"), [](QWidget* w) {
                                 auto* dialog = static_cast<TBuchDruckForm*>(w);
                                 // Entry 0 asks for the ancestor book, but node 4 moves to the
                                 // family book before OK, so kind 2 is added to the list and not
                                 // 0.
                                 dialog->Tree()->setCurrentItem(dialog->NodeAt(4));
                                 dialog->TabTreeViewClick();
                                 dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                             }}});
        entries[0]->trigger();
    }
    EXPECT_EQ(built, (QList<int>{1, 2}));
    Options().BookType = 1;
    {
        // Cancel builds nothing; the tool button keeps the stored kind
        ModalScript script({{QStringLiteral("BuchDruckForm"), [](QWidget* w) {
                                 EXPECT_EQ(static_cast<TBuchDruckForm*>(w)->ActivePage(), 1);
                                 w->findChild<QPushButton*>(QStringLiteral("Abbruch"))->click();
                             }}});
        Trigger("TBBuchDrucken");
    }
    EXPECT_EQ(built, (QList<int>{1, 2}));
    // the open preview's re-run builds again without asking
    EXPECT_TRUE(OutputDispatch().Rerun(TOutputTarget::File));
    // The repeat takes the stored kind, which is 1 since the cancelled dialog left it alone. No
    // script is waiting here, as no dialog may open.
    EXPECT_EQ(built, (QList<int>{1, 2, 1}));
    EXPECT_EQ(targets, (QList<TOutputTarget>{TOutputTarget::Preview, TOutputTarget::Preview, TOutputTarget::File}));
}

TEST_F(BookCommandsTest, FailedBookIsToldAndLeavesTheOptionsAsTheyWere)
{
    Options().BookType = 2;
    Options().BookShowPics = 3;
    Options().FamilyNameMode = 2;
    // Changes options in two ways before it fails, with a guard in place and by plain assignment,
    // so the error has to pass through both the guard and the run that called it.
    BookBuilder() = [](const TOutputRequest&) -> bool {
        TBookOptionsGuard guard;
        SetPersonalSheetOptions(guard);
        Options().BookShowPics = 0;
        Options().FamilyNameMode = 0;
        throw std::runtime_error("no paper");
    };
    TestUi().Reset();
    {
        ModalScript script({{QStringLiteral("BuchDruckForm"), [](QWidget* w) {
                                 w->findChild<QPushButton*>(QStringLiteral("OK"))->click();
                             }}});
        // The error must end inside Run(), which turns it into a message and returns false.
        EXPECT_FALSE(OutputDispatch().Run({TOutputKind::Book, -1, TOutputTarget::Preview, false, QString()}));
    }
    // Stops here if no message came, since the next line takes the first element of the list.
    ASSERT_EQ(TestUi().Keys(), QStringList{QStringLiteral("UnknownProblemCreatingBook")});
    EXPECT_TRUE(TestUi().messages.first().text.contains(QStringLiteral("no paper")));
    EXPECT_EQ(Options().BookType, 2);
    EXPECT_EQ(Options().BookShowPics, 3);
    EXPECT_EQ(Options().FamilyNameMode, 2);
}

TEST_F(BookCommandsTest, EveryTextReadableInEnglishAndGerman)
{
    CurrentPerson = nullptr;
    ResetOptionsToDefaults();
    for (const char* language : {"English", "German"}) {
        ShippedLanguage shipped(QString::fromLatin1(language));
        const QString suffix = language[0] == 'E' ? QStringLiteral("-en") : QStringLiteral("-de");
        TBuchDruckForm& form = BuchDruckForm();
        // The dialog is translated before the menu is rebuilt because the menu entries take their
        // texts from the dialog's tabs; the other way round they would keep the previous language.
        TranslateForm(&form);
        RebuildBookMenu();
        auto* menu = m_form->findChild<QMenu*>(QStringLiteral("Buch1"));
        EXPECT_EQ(menu->actions().value(2)->text(),
                  language[0] == 'E' ? QStringLiteral("Family book...") : QStringLiteral("Familienbuch..."));
        EXPECT_EQ(form.findChild<TCheckGroupBox*>(QStringLiteral("cbBookPicture"))->Caption(),
                  language[0] == 'E' ? QStringLiteral("Cover picture") : QStringLiteral("Titelbild"));
        // The second number is a code for the tab to open, not its index: 2 means the filter tab
        // of the family book, 3 and 4 mean tabs 2 and 3 of the shared pages, and 0 and 1 the first
        // shared tab.
        for (const auto& [kind, page, name] :
             {std::tuple{0, 0, "book-dialog-ancestors"}, std::tuple{1, 1, "book-dialog-descendants"},
              std::tuple{2, 0, "book-dialog-family"}, std::tuple{2, 2, "book-dialog-filter"},
              std::tuple{0, 3, "book-dialog-presentation"}, std::tuple{2, 4, "book-dialog-indexes"}}) {
            Options().BookType = kind;
            // Otherwise the family book would hide its untypical controls and their texts would
            // escape the check.
            Options().FBTypicalOnly = false;
            form.FormShow();
            if (page == 2)
                form.findChild<QTabWidget*>(QStringLiteral("FBPageControl"))->setCurrentIndex(2);
            else
                form.findChild<QTabWidget*>(QStringLiteral("PageControl2"))->setCurrentIndex(page == 4 ? 3 : page == 3 ? 2 : 0);
            form.show();
            // Lets the layout settle first, as clipped texts are judged by the final sizes of the
            // controls.
            QApplication::processEvents();
            EXPECT_EQ(ClippedTexts(&form), QStringList()) << name << suffix.toStdString();
            SaveScreenshot(&form, QString::fromLatin1(name) + suffix);
            form.hide();
        }
    }
}

}  // namespace
}  // namespace wzk::test
