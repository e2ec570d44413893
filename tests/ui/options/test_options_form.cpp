// The options dialog: showing and OK leave the file alone, every control of
// the option map reaches its option (and the file) on OK and nothing on
// Cancel, the checks keep the dialog open, pages open where callers ask.

#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"
#include "base/IniFile.h"
#include "ui/files/ImportReportForm.h"
#include "platform/PathsFolders.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "ui/widgets/CheckGroupBox.h"
#include "settings/OptionMap.h"
#include "settings/OptionTable.h"
#include "settings/Optionen.h"
#include "settings/SettingsStore.h"
#include "ui/options/OptionenForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace wzk;
using namespace wzk::test;

namespace {

// Drives the one shared options dialog with scripted input and compares three places: the state of
// its controls, the global Options() and the bytes of the settings file. The fixture writes a
// complete settings file before each test and puts the globals back afterwards, so tests can
// change options freely. Most tests follow the same path: set options, show the form on a page,
// change controls, then accept or reject and check the options, sometimes after a reload from the
// file. Because the form object outlives each show, a test must close it before showing it again,
// and child pointers fetched once stay usable across shows.
class MemorySecrets final : public ISecretStore {
public:
    // Answers with an empty string, not with nullopt, so a caller sees a successful read of an
    // empty value. Write reports success but keeps nothing, so a secret written during a test is
    // not found again by a later Read.
    std::optional<QString> Read(const QString&) override { return QString(); }
    bool Write(const QString&, const QString&) override { return true; }
    bool Remove(const QString&) override { return true; }
};

// Holds what the tests share: the path of the settings file, the secret store lent to the program
// and a copy of the dialog hooks that were installed before the test.
class OptionsFormTest : public ::testing::Test {
protected:
    // The order matters. The old file is removed and the screen, program settings path and secret
    // store are set before Reload, so that loading does not pick up values left by an earlier
    // test. Only then are the session, general and print settings saved, which gives later byte
    // comparisons a full file to start from.
    void SetUp() override
    {
        m_path = GetSettingsIniPath(true);
        QFile::remove(m_path);
        // A fixed screen description, so that settings depending on the screen do not vary with
        // the machine running the tests.
        SetSettingsScreen(TSettingsScreen{1920, 1080, 1040, 1920, 1080, 96});
        SetProgramSettingsPath(QStringLiteral(WZK_SOURCE_DIR "/resources/Settings.ini"));
        SetSecretStore(&m_secrets);
        m_hooks = OptionsDialogHooks();
        TestUi().Reset();
        Reload();
        // the file as the program leaves it after a run
        SaveSessionSettings();
        SaveGeneralSettings();
        SavePrintSettings();
    }
    // Hides the form first, because a test that stopped at a failed assertion may have left it
    // open. The secret store has to be unset here: it points to a member of this fixture, which is
    // destroyed right after.
    void TearDown() override
    {
        OptionenForm().hide();
        QFile::remove(m_path);
        SetSettingsScreen(std::nullopt);
        SetProgramSettingsPath(std::nullopt);
        SetSecretStore(nullptr);
        Options() = TOptions();
        OptionsDialogHooks() = m_hooks;
    }
    // Every option as a new start of the program reads it.
    static void Reload()
    {
        // Starts from default values, so an option missing from the file shows its default and not
        // what the test last put in memory.
        Options() = TOptions();
        LoadSettings();
        // Options marked AtOnce are read one by one in addition to LoadSettings. The visitor calls
        // ReadOptionNow for bool, int and QString members only; the if constexpr drops other
        // member types at compile time.
        for (const OptionDef& d : OptionTable()) {
            if (d.load != OptLoad::AtOnce)
                continue;
            std::visit([](auto m) {
                if constexpr (std::is_same_v<decltype(m), bool TOptions::*> || std::is_same_v<decltype(m), int TOptions::*>
                              || std::is_same_v<decltype(m), QString TOptions::*>)
                    ReadOptionNow(m);
            }, d.member);
        }
    }
    QByteArray FileBytes() const { return ReadBytes(m_path); }
    // Shows the shared form and returns it. With a page of -1 the StartPageIndex is left
    // untouched, so a request the test made itself still counts, and without one the form decides
    // where to open. Events are processed before returning, so that work queued by the show is
    // done when the test looks at the controls.
    static TOptionenForm& ShownForm(int page = -1)
    {
        TOptionenForm& f = OptionenForm();
        if (page >= 0)
            f.StartPageIndex = page;
        f.show();
        QApplication::processEvents();
        return f;
    }

    QString m_path;
    MemorySecrets m_secrets;
    // A copy taken in SetUp; tests overwrite single hooks and TearDown puts the whole set back.
    TOptionsDialogHooks m_hooks;
};

// A control state other than the shown one, valid for the option.
QVariant OtherState(const OptionBinding& b, const QVariant& shown, const QString& picture)
{
    // Dereferenced in the Text case without a check, so callers must make sure first that the
    // binding has an option.
    const OptionDef* d = b.Option();
    switch (b.kind) {
    case BindKind::Check:
    case BindKind::ListEntry:
    case BindKind::CheckInt: return 1 - shown.toInt();
    // Steps to the next entry and wraps round: with a count of 3, entry 2 gives (2 + 1) % 3 = 0.
    // When nothing is chosen (-1) it takes entry 1.
    case BindKind::Index: return shown.toInt() < 0 ? 1 : (shown.toInt() + 1) % b.count;
    case BindKind::BoolIndex: return 1 - shown.toInt();
    case BindKind::Spin:
    // Goes up by one, except at the maximum, where it goes down so that the value stays in range:
    // with a maximum of 100, 100 gives 99 and 40 gives 41.
    case BindKind::Percent: return shown.toInt() >= b.maximum ? shown.toInt() - 1 : shown.toInt() + 1;
    case BindKind::Digits:
    // An empty or unreadable text counts as 0 here and gives 7.
    case BindKind::StrictInt: return QString::number(shown.toString().toInt() + 7);
    case BindKind::Margin: return QStringLiteral("3.25");
    // Exclusive or with a mask that is not zero changes every colour: 0 becomes 0x102030, and
    // 0x102030 becomes 0.
    case BindKind::Colour: return shown.toInt() ^ 0x102030;
    case BindKind::File: return picture;
    case BindKind::Sign: return QStringLiteral("\\F\"Arial\"&");
    case BindKind::Text:
        // A folder option gets the temporary folder, a real path, since a text with an x added
        // would name a folder that need not exist.
        if (d->rule == OptRule::DataFolder || d->rule == OptRule::PicturesFolder)
            return QDir::tempPath();
        if (d->kind == OptKind::FontSize)
            return QString::number(shown.toString().toInt() + 2);
        return shown.toString() + QStringLiteral("x");
    }
    return {};
}

TEST_F(OptionsFormTest, OkWithoutChangesLeavesTheSettingsFileAsItWas)
{
    const QByteArray before = FileBytes();
    ASSERT_FALSE(before.isEmpty());
    // Repeats the check from several start pages, as the page being shown must not decide what OK
    // writes. The bytes are compared with the state from before the first round, so a small change
    // in any round also fails the later ones.
    for (int page : {int(opAllgemein), int(opDruckenAllgemein), int(opGedcom), int(opTextbausteine)}) {
        TOptionenForm& f = ShownForm(page);
        f.accept();
        EXPECT_EQ(f.result(), QDialog::Accepted) << "page " << page;
        EXPECT_EQ(FileBytes(), before) << "page " << page;
    }
    EXPECT_TRUE(TestUi().messages.isEmpty());
}

TEST_F(OptionsFormTest, EveryMappedControlReachesItsOptionOnOkAndNothingOnCancel)
{
    // a picture for the three picture choices
    const QString picture = QDir::tempPath() + QStringLiteral("/chosen.png");
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    for (const OptionBinding& b : OptionMap()) {
        SCOPED_TRACE(b.control.toStdString() + " " + b.OptionName().toStdString());
        const OptionDef* d = b.Option();
        ASSERT_NE(d, nullptr);
        // Read anew for each binding, because the values accepted in earlier rounds stay in the
        // options and in the file.
        const QString stored = OptionValueText(b, Options());
        const QByteArray fileBefore = FileBytes();

        TOptionenForm& f = ShownForm(b.page);
        // The other state is worked out from the state on show, before anything is changed, and
        // used again after the Cancel, so both halves of the round enter the same value.
        const QVariant other = OtherState(b, f.ControlState(b), picture);
        f.SetControlState(b, other);
        f.reject();
        EXPECT_EQ(OptionValueText(b, Options()), stored) << "Cancel";
        EXPECT_EQ(FileBytes(), fileBefore) << "Cancel";

        ShownForm(b.page);
        f.SetControlState(b, other);
        TOptions expected = Options();
        // The expected value comes from the control's state after the change, not from the value
        // passed in, so a control that adjusts its input is compared with what it really holds.
        // ApplyValue works on a copy and leaves the global options alone.
        ApplyValue(b, f.ControlState(b), expected);
        const QString want = OptionValueText(b, expected);
        // Guards against an empty test: if the new value had the same text as the stored one, the
        // checks after OK would pass even if the control were not connected.
        ASSERT_NE(want, stored);
        f.accept();
        ASSERT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(OptionValueText(b, Options()), want);
        // options only the end of the program writes
        if (!(d->savers & (SvGeneral | SvPrint)))
            SaveSessionSettings();
        if (d->rule == OptRule::ClearAfterLoad) {
            // read back as off whatever the file holds: the file has the value
            const IniFile ini(m_path, IniEncoding::Utf8OrAnsi);
            EXPECT_EQ(ini.ReadString(d->WriteSection(), d->WriteKey()), want);
            continue;
        }
        Reload();
        EXPECT_EQ(OptionValueText(b, Options()), want) << "after reload";
    }
}

TEST_F(OptionsFormTest, StoredValuesOutsideTheChoicesAreShownAndStoredAsTheirNearestChoice)
{
    // Each case gives the value put into the option, the state the control then shows and the
    // value after OK. The outcome depends on the control: a stored 5 becomes 0 for the first group
    // and 2 for the second. In the last case no button is chosen (-1), and OK stores 0.
    struct Case { const char* control; int TOptions::*member; int stored; int shown; int after; };
    const Case cases[] = {
        {"IsNever,IsAsk,IsAlways", &TOptions::InternetSearchVariant, 5, 0, 0},
        {"_IsMyHeritageRM,_IsMyHeritageSM,IsMyHeritageAll", &TOptions::MyHeritageOption, 5, 2, 2},
        {"NameKennzeichen", &TOptions::NoAfterName2, 9, 3, 3},
        {"rbFNBIRTH,rbFNMARR,rbFNMARRBIRTH", &TOptions::FamilyNameMode, 3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Options().*c.member = c.stored;
        TOptionenForm& f = ShownForm();
        // Several control names joined by commas are the name of a single binding, a group of
        // buttons whose state is the index of the chosen one.
        EXPECT_EQ(f.ControlState(*FindBinding(QString::fromLatin1(c.control))).toInt(), c.shown);
        f.accept();
        EXPECT_EQ(Options().*c.member, c.after);
    }
    // chart percentages come back as stored; no backups means no copy
    Options().GroesseUeberschrift = 0.29;
    // Such fractions are sensitive to rounding. In binary, 0.29 * 100 is slightly below 29, so
    // cutting off the decimals on the way to a whole percentage would give 28 and bring back 0.28.
    Options().TextVerkleinerAnteil = 0.07;
    Options().PlatzZwischenRahmen = 1.0;
    Options().BackupNum = 0;
    ShownForm().accept();
    Reload();
    EXPECT_DOUBLE_EQ(Options().GroesseUeberschrift, 0.29);
    EXPECT_DOUBLE_EQ(Options().TextVerkleinerAnteil, 0.07);
    EXPECT_DOUBLE_EQ(Options().PlatzZwischenRahmen, 1.0);
    EXPECT_FALSE(Options().Kopie);
}

// A bad margin or number keeps the dialog open whichever page is shown.
TEST_F(OptionsFormTest, BadNumbersAreRefusedOnEveryPage)
{
    // Names the edit, the text to enter and the page the dialog must turn to. An empty text and a
    // negative margin are refused with the same message as letters.
    struct Case { const char* edit; const char* text; int page; };
    const Case cases[] = {{"RRechts", "abc", opDruckenAllgemein},
                          {"RUnten", "-1", opDruckenAllgemein},
                          {"EditIsPersonCount", "", opInternet},
                          {"EditIsDayInterval", "12x", opInternet}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        TestUi().Reset();
        const TOptions before = Options();
        const QByteArray file = FileBytes();
        // Opens on the general page, which holds none of these edits, so the page check below
        // proves that the refusal itself turned to the faulty field.
        TOptionenForm& f = ShownForm(opAllgemein);
        f.findChild<QLineEdit*>(QString::fromLatin1(c.edit))->setText(QString::fromLatin1(c.text));
        f.accept();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.CurrentPage(), c.page);
        EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("ValueIsNotNumeric")});
        EXPECT_EQ(FileBytes(), file);
        EXPECT_EQ(Options().MarginRight, before.MarginRight);
        // The refused OK left the form open; closing it with Cancel drops the bad text before the
        // next case.
        f.reject();
    }
    // a comma or a point: both are numbers
    TOptionenForm& f = ShownForm(opAllgemein);
    f.findChild<QLineEdit*>(QStringLiteral("RLinks"))->setText(QStringLiteral("1,5"));
    f.findChild<QLineEdit*>(QStringLiteral("RRechts"))->setText(QStringLiteral("1.5"));
    f.accept();
    EXPECT_FALSE(f.isVisible());
    // The margin is kept as the text that was typed; the comma is not turned into a point.
    EXPECT_EQ(Options().MarginLeft, QStringLiteral("1,5"));
}

TEST_F(OptionsFormTest, AnEmptyChoiceOfSearchFieldsIsRefusedOnlyWhileFieldsAreChosen)
{
    // The same empty choice is tried twice. With the group checked, OK is refused and the search
    // page comes up; with it unchecked, OK goes through, AllFields is set and the cleared field is
    // stored as off.
    for (bool onlySome : {true, false}) {
        TestUi().Reset();
        TOptionenForm& f = ShownForm(opAllgemein);
        f.findChild<QPushButton*>(QStringLiteral("MarkKeine"))->click();
        f.findChild<TCheckGroupBox*>(QStringLiteral("Suchbereich"))->SetChecked(onlySome);
        f.accept();
        EXPECT_EQ(f.isVisible(), onlySome);
        if (onlySome) {
            EXPECT_EQ(f.CurrentPage(), opSuche);
            EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoSearchAreaSelected")});
            f.reject();
        } else {
            EXPECT_TRUE(Options().AllFields);
            EXPECT_FALSE(Options().SearchName);
        }
    }
}

TEST_F(OptionsFormTest, PagesOpenWhereTheCallerAsks)
{
    TOptionenForm& f = OptionenForm();
    // The request is set directly and ShownForm is called without a page, the way a caller of the
    // dialog would do it.
    f.StartPageIndex = opHintergrund;
    ShownForm();
    EXPECT_EQ(f.CurrentPage(), opHintergrund);
    f.reject();
    // asking for the chart page while its child is shown keeps the child
    ShownForm(opDruckenTafeln);
    EXPECT_EQ(f.CurrentPage(), opHintergrund);
    f.reject();
    // without a request the last page stays
    ShownForm();
    EXPECT_EQ(f.CurrentPage(), opHintergrund);
    f.reject();
    // the links of the print page go to the page below
    f.findChild<QTreeWidget*>(QStringLiteral("TabTreeView"))->setCurrentItem(nullptr);
    ShownForm(opDrucken);
    f.UnterkategorieClick(6);
    EXPECT_EQ(f.CurrentPage(), opAhnentafel);
    f.reject();

    // the import report's button opens the GEDCOM page
    int shownPage = -1;
    // The timer has to be queued before OptionenClick, since its function must run while that call
    // has the dialog open; the reject then lets the call return. If it never ran, shownPage would
    // still be -1 and the check would fail.
    QTimer::singleShot(0, [&] {
        shownPage = f.CurrentPage();
        f.reject();
    });
    ImportReportForm().OptionenClick();
    EXPECT_EQ(shownPage, opGedcom);
}

// The arrow keys in the page tree change the page as a click does, also
// into and out of the print branch.
TEST_F(OptionsFormTest, ArrowKeysInThePageTreeChangeThePage)
{
    TOptionenForm& f = ShownForm(opSuche);
    auto* tree = f.findChild<QTreeWidget*>(QStringLiteral("TabTreeView"));
    // Key events act on the tree's current item, so each step starts from the page the step before
    // it reached.
    tree->setFocus();
    const struct {
        Qt::Key key;
        int page;
    } steps[] = {{Qt::Key_Down, opDrucken}, {Qt::Key_Down, opDruckenAllgemein}, {Qt::Key_Up, opDrucken},
                 {Qt::Key_Up, opSuche},     {Qt::Key_Up, opVerzeichnisse},      {Qt::Key_Home, opAllgemein}};
    for (const auto& step : steps) {
        QTest::keyClick(tree, step.key);
        EXPECT_EQ(f.CurrentPage(), step.page) << "after key " << step.key;
    }
    f.reject();
}

TEST_F(OptionsFormTest, MaximumAgesOfPrivacyAndPlausibilityStayInStep)
{
    TOptionenForm& f = ShownForm(opPlausi);
    f.findChild<QLineEdit*>(QStringLiteral("EditPlausiMaxAlter"))->setText(QStringLiteral("99"));
    // Moving to another page carries the typed age over to the second edit, before anything is
    // stored. OK then writes 99 to both options.
    f.TabTreeViewClick(f.findChild<QTreeWidget*>(QStringLiteral("TabTreeView"))->topLevelItem(5));
    ASSERT_EQ(f.CurrentPage(), opDatenschutz);
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("EditDSmaxAlter"))->text(), QStringLiteral("99"));
    f.accept();
    EXPECT_EQ(Options().DSmaxAlter, 99);
    EXPECT_EQ(Options().PlausiMaxAlter, 99);
}

TEST_F(OptionsFormTest, NavigatorColoursChangeAtOnceAndStayAfterCancel)
{
    QList<TOptionsApplied> told;
    // The handler refers to the local list told, so it has to be removed before the test returns.
    const int id = AddOptionsAppliedHandler([&](const TOptionsApplied& a) { told << a; });
    OptionsDialogHooks().chooseColour = [](const QColor&, QWidget*) { return QColor(1, 2, 3); };
    TOptionenForm& f = ShownForm(opAllgemein);
    f.NavigatorColourClick(0);
    // The option holds the colour with red in the lowest byte: red 1, green 2, blue 3 gives 3 *
    // 65536 + 2 * 256 + 1 = 0x030201.
    EXPECT_EQ(Options().NavigatorColor, 0x030201);
    f.reject();
    EXPECT_EQ(Options().NavigatorColor, 0x030201);
    // Exactly one notice: the colour click sends it, and the Cancel adds none.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].navigatorColours);

    // changing the upper-case names redraws, refreshes, but does not re-sort
    told.clear();
    ShownForm();
    f.findChild<QCheckBox*>(QStringLiteral("cbFNUppercase"))->toggle();
    f.accept();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].namesChanged);
    EXPECT_TRUE(told[0].refreshPersonWindows);
    EXPECT_FALSE(told[0].resortPersons);
    // the order of place and date only rebuilds the person text
    told.clear();
    ShownForm();
    // The list has two entries, so 1 minus the current value picks the other one, whichever is
    // set.
    f.findChild<QComboBox*>(QStringLiteral("cbDataSort1"))->setCurrentIndex(1 - Options().PlaceBeforeDate);
    f.accept();
    ASSERT_EQ(told.size(), 1);
    EXPECT_FALSE(told[0].namesChanged);
    EXPECT_TRUE(told[0].personTextChanged);
    RemoveOptionsAppliedHandler(id);
}

TEST_F(OptionsFormTest, FileAssociationButtonsRegisterOrSayWhyTheyCannot)
{
    const TOptionsDialogHooks saved = OptionsDialogHooks();
    OptionsDialogHooks().registerNativeFileType = nullptr;
    TOptionenForm& f = ShownForm(opDateiverknuepfung);
    auto* wzk = f.findChild<QPushButton*>(QStringLiteral("LinkWzk"));
    EXPECT_FALSE(wzk->isEnabled());
    EXPECT_FALSE(wzk->toolTip().isEmpty());
    f.reject();
    int registered = 0;
    // The comma expression counts the call and then returns false, so the hook reports a failed
    // registration.
    OptionsDialogHooks().registerNativeFileType = [&] { return ++registered, false; };
    // Whether the button is enabled is settled when the dialog is shown, so the new hook takes
    // effect only after another show.
    ShownForm();
    ASSERT_TRUE(wzk->isEnabled());
    wzk->click();
    EXPECT_EQ(registered, 1);
    f.reject();
    OptionsDialogHooks() = saved;
}

TEST_F(OptionsFormTest, InputDateFormatIsShownAndWrittenOnlyWhenChanged)
{
    // Separator and format go straight into the file, because the dialog takes them from there and
    // not from Options().
    WriteIniString(QStringLiteral("GedcomDate"), QStringLiteral("GedcomDateSeparator"), QStringLiteral(":"));
    WriteIniString(QStringLiteral("GedcomDate"), QStringLiteral("GedcomShortDateFormat"), QStringLiteral("yyyy:MM:dd:"));
    TOptionenForm& f = ShownForm(opGedcom);
    auto* seps = f.findChild<QComboBox*>(QStringLiteral("_cbDatumstrenner"));
    EXPECT_EQ(seps->count(), 4);
    EXPECT_EQ(seps->currentText(), QStringLiteral(":"));
    // The trailing colon of the stored format is shown by the check box, and the rest of it
    // selects entry 2. Clearing the box and choosing the first format and separator makes OK write
    // dd.MM.yyyy without a sign at the end.
    EXPECT_EQ(f.findChild<QComboBox*>(QStringLiteral("cbDatumsformat"))->currentIndex(), 2);
    EXPECT_TRUE(f.findChild<QCheckBox*>(QStringLiteral("cbDateSeparatorAtEnd"))->isChecked());
    f.findChild<QComboBox*>(QStringLiteral("cbDatumsformat"))->setCurrentIndex(0);
    seps->setCurrentIndex(0);
    f.findChild<QCheckBox*>(QStringLiteral("cbDateSeparatorAtEnd"))->setChecked(false);
    f.accept();
    EXPECT_EQ(ReadIniString(QStringLiteral("GedcomDate"), QStringLiteral("GedcomShortDateFormat"), {}),
              QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(ReadIniString(QStringLiteral("GedcomDate"), QStringLiteral("GedcomDateSeparator"), {}), QStringLiteral("."));
}

TEST_F(OptionsFormTest, GenealogicalSignsWithTheirOwnFont)
{
    // A text module is a list separated by commas. An entry may begin with a font in the form
    // \F"name"; the combo box shows only the sign, and the font goes to the controls beside it.
    Options().TextModules[0] = QStringLiteral("oo,\\F\"Segoe UI Symbol\"\u26AD");
    Options().GenSignBorn = QStringLiteral("oo");
    TOptionenForm& f = ShownForm(opTextbausteine);
    auto* signs = f.findChild<QComboBox*>(QStringLiteral("_TbsBorn"));
    ASSERT_EQ(signs->count(), 2);
    EXPECT_EQ(signs->itemText(1), QStringLiteral("\u26AD"));
    signs->setCurrentIndex(1);
    // setCurrentIndex does not send activated, which Qt keeps for choices made by the user, so the
    // test sends it to have the font controls follow.
    emit signs->activated(1);
    EXPECT_TRUE(f.findChild<QCheckBox*>(QStringLiteral("cbFontSelect1"))->isChecked());
    EXPECT_EQ(f.findChild<QComboBox*>(QStringLiteral("_cbFontName1"))->currentText(), QStringLiteral("Segoe UI Symbol"));
    // a sign typed anew is stored and joins the list in memory
    auto* died = f.findChild<QComboBox*>(QStringLiteral("_TbsDied"));
    died->setEditText(QStringLiteral("\u271F"));
    f.accept();
    // On OK the font is put in front of the sign again, so the stored text equals the list entry
    // it came from.
    EXPECT_EQ(Options().GenSignBorn, QStringLiteral("\\F\"Segoe UI Symbol\"\u26AD"));
    EXPECT_EQ(Options().GenSignDied, QStringLiteral("\u271F"));
    EXPECT_TRUE(Options().TextModules[5].endsWith(QStringLiteral(",\u271F")));
}

// "Reiter in allen Dialogen stärker hervorheben": the dialog's own tabs get
// the program's look at the next show, with the steel-blue line under the
// active tab, and lose it again once the option is off.
TEST_F(OptionsFormTest, ItsTabsFollowTheOptionToHighlightTabs)
{
    // Counts the pixels of the tab bar that have exactly the line's colour. A plain count is
    // enough, as the test only tells a line (more than 20 pixels) from no line at all.
    const auto steelBlueLine = [](TOptionenForm& f) {
        const QImage bar = f.findChild<QTabWidget*>(QStringLiteral("TBSPageControl"))->tabBar()->grab().toImage();
        int n = 0;
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x)
                n += bar.pixelColor(x, y) == QColor(70, 130, 180);
        return n;
    };
    Options().OwnerDrawnTabs = true;
    TOptionenForm& f = ShownForm(opTextbausteine);
    EXPECT_GT(steelBlueLine(f), 20);
    f.reject();
    Options().OwnerDrawnTabs = false;
    ShownForm(opTextbausteine);
    EXPECT_EQ(steelBlueLine(f), 0);
    f.reject();
}

// A change on a chart page drops the chart's chosen style; showing does not count.
TEST_F(OptionsFormTest, ChangesOnTheChartPagesDropTheChosenStyle)
{
    Options().ATStil4 = 3;
    Options().STStil2 = 2;
    TOptionenForm& f = ShownForm(opAhnentafel);
    // Filling the controls during the show must not count as a change, or a plain OK would drop
    // the style.
    EXPECT_EQ(f.ChangeCounter(opAhnentafel), 0);
    f.accept();
    EXPECT_EQ(Options().ATStil4, 3);
    ShownForm(opAhnentafel);
    f.findChild<QCheckBox*>(QStringLiteral("StiefelternAT"))->toggle();
    EXPECT_EQ(f.ChangeCounter(opAhnentafel), 1);
    f.accept();
    EXPECT_EQ(Options().ATStil4, -1);
    // Only the chart whose page was changed loses its style, set to -1; the other chart keeps its
    // 2.
    EXPECT_EQ(Options().STStil2, 2);
}

TEST_F(OptionsFormTest, SwitchingOffTheOnlineSearchSetsEveryControlButStoresOnlyOnOk)
{
    Options().InternetSearchVariant = 2;
    Options().MyHeritageEmail = QStringLiteral("a@example.org");
    TOptionenForm& f = ShownForm(opInternet);
    f.IsInternetOffClick();
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("AllOptionsDeactivated")});
    // Up to here only the controls have changed; the option still has its old value, so a Cancel
    // would lose nothing.
    EXPECT_EQ(Options().InternetSearchVariant, 2);
    f.accept();
    EXPECT_EQ(Options().InternetSearchVariant, 0);
    EXPECT_TRUE(Options().InternetSearchNotLiving);
    EXPECT_EQ(Options().InternetPersonButton, 0);
    EXPECT_TRUE(Options().MyHeritageEmail.isEmpty());
    EXPECT_FALSE(Options().InternetSearchWhenOpen);
}

// The standard set the shown pictures come from stands chosen in its list;
// pictures of the user's own leave the list without a choice.
TEST_F(OptionsFormTest, TheStandardSetOfTheShownPicturesIsChosen)
{
    TOptionenForm& f = ShownForm(opBilder);
    auto* sets = f.findChild<QComboBox*>(QStringLiteral("_DefProfwahl"));
    ASSERT_GT(sets->count(), 0);
    EXPECT_GE(sets->currentIndex(), 0);
    EXPECT_FALSE(sets->currentText().isEmpty());
    f.reject();
    // The folder is deleted with this object, so it must live until the form has been shown with
    // the picture in it.
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("own.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(own));
    Options().MaleProfileFile = own;
    ShownForm(opBilder);
    EXPECT_EQ(sets->currentIndex(), -1);
    f.reject();
}

TEST_F(OptionsFormTest, PicturesOfEveryPage)
{
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(QString::fromLatin1(language));
        // Each language gets a form of its own, built while lang is in place and deleted before
        // lang goes out of scope, so no texts of the other language remain in it.
        auto* f = new TOptionenForm;
        f->show();
        for (int page = 0; page < opPageCount; ++page) {
            f->StartPageIndex = page;
            // Called directly to turn the visible form to the requested page without hiding and
            // showing it for each picture.
            f->FormShow();
            // The page number is padded to two digits, so page 3 in English is saved as
            // options-English-03 and the pictures sort in page order.
            SaveScreenshot(f, QStringLiteral("options-%1-%2").arg(QString::fromLatin1(language)).arg(page, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(ClippedTexts(f), QStringList());
        }
        f->StartPageIndex = opTextbausteine;
        f->FormShow();
        // The page of text modules has tabs inside it; the loop above saves only the tab it opens
        // with, so the second one is pictured here.
        f->findChild<QTabWidget*>(QStringLiteral("TBSPageControl"))->setCurrentIndex(1);
        SaveScreenshot(f, QStringLiteral("options-%1-15-signs").arg(QString::fromLatin1(language)));
        EXPECT_EQ(ClippedTexts(f), QStringList());
        delete f;
    }
}

}  // namespace
