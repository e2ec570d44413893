// The chart dialog: OK stores what was changed in the settings file, Cancel
// leaves the file byte for byte as it was; the variants preset each other,
// the page tree and the checks of OK; pictures of every page.
#include "../core/PersonFixture.h"
#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"
#include "base/IniFile.h"
#include "charts/ChartOptions.h"
#include "charts/FanGeometry.h"
#include "core/CoreGlobals.h"
#include "core/AllData.h"
#include "render/PageRecording.h"
#include "platform/SettingsFile.h"
#include "services/Language.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "ui/charts/ChartCommands.h"
#include "ui/charts/FormatForm.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/widgets/WindowHelpers.h"
#include "ui/options/OptionenForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace wzk;
using namespace wzk::test;

namespace {

class ChartDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = GetSettingsIniPath(true);
        QFile::remove(m_path);
        TestUi().Reset();
        Options() = TOptions();
        LoadSettings();
        ChartOptions().Load();
        ChartOptions().FrameFont = ChartOptions().HeaderFont = QStringLiteral("DejaVu Sans");
        ASSERT_TRUE(ChartOptions().Save());
        ChartPageIndex() = 0;
        m_form = std::make_unique<TTafelDruckForm>();
        m_form->show();
        m_form->FormShow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_form.reset();
        QFile::remove(m_path);
        Options() = TOptions();
        ChartOptions() = TChartOptions();
    }
    QByteArray FileBytes() const { return ReadBytes(m_path); }
    template <typename T> T* Find(const char* name) { return m_form->findChild<T*>(QString::fromLatin1(name)); }

    QString m_path;
    std::unique_ptr<TTafelDruckForm> m_form;
};

// "highlight the tabs": both chart windows draw their visible tabs in the
// program's look, with the steel-blue line under the active tab, at the
// next showing, and the desktop's again once the option is off.
TEST_F(ChartDialogTest, TheChartWindowsTabsFollowTheOptionToHighlightTabs)
{
    const auto steelBlueLines = [](QWidget* window) {
        QList<int> lines;
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            if (!tabs->tabBar()->isVisible())
                continue;
            const QImage bar = tabs->tabBar()->grab().toImage();
            int n = 0;
            for (int y = 0; y < bar.height(); ++y)
                for (int x = 0; x < bar.width(); ++x)
                    n += bar.pixelColor(x, y) == QColor(70, 130, 180);
            lines << n;
        }
        return lines;
    };
    TFormatForm format;
    const struct {
        const char* window;
        QWidget* widget;
        std::function<void()> show;
    } windows[] = {
        {"chart dialog", m_form.get(), [this] { m_form->FormShow(); }},
        {"format dialog", &format, [&format] { format.show(); format.FormShow(); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        for (bool on : {true, false}) {
            Options().OwnerDrawnTabs = on;
            w.show();
            QApplication::processEvents();
            const QList<int> lines = steelBlueLines(w.widget);
            ASSERT_FALSE(lines.isEmpty());
            for (int n : lines) {
                if (on)
                    EXPECT_GT(n, 20);
                else
                    EXPECT_EQ(n, 0);
            }
        }
    }
}

TEST_F(ChartDialogTest, OkStoresTheChangedOptionsInTheSettingsFile)
{
    ASSERT_FALSE(ChartOptions().NurJahreszahlen);
    Find<QCheckBox>("NurJahreszahlen")->setChecked(true);
    Find<QSpinBox>("RahmenBreite")->setValue(55);
    m_form->DataList()->item(3)->setCheckState(Qt::Checked);  // occupation
    m_form->SetActivePage(cpDescendant);
    m_form->accept();
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    EXPECT_TRUE(ChartOptions().NurJahreszahlen);
    EXPECT_EQ(ChartOptions().PosterFrameWidth, 55);
    EXPECT_EQ(ChartPageIndex(), int(cpDescendant));
    const IniFile ini(m_path);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Tafel"), QStringLiteral("NurJahreszahlen"), 0), 1);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("AhnenPoster"), QStringLiteral("RahmenBreite"), 0), 55);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Ahnentafel"), QStringLiteral("TafelArt"), 0), 2);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Tafel"), QStringLiteral("TafelDaten3")).mid(0, 4), QStringLiteral("0111"));
    EXPECT_TRUE(TestUi().messages.isEmpty());
}

// Cancel writes nothing.  The next showing takes back the stored data
// items, variants, picture switch and frame width; the option check boxes,
// start positions, line-chart boxes and spin edits keep what the user left
// in them until an OK stores it.  A colour chosen holds at once.
TEST_F(ChartDialogTest, CancelLeavesTheSettingsFileByteIdentical)
{
    const QByteArray before = FileBytes();
    ASSERT_FALSE(before.isEmpty());
    const TChartOptions options = ChartOptions();
    const TOptionsDialogHooks saved = OptionsDialogHooks();
    OptionsDialogHooks().chooseColour = [](const QColor&, QWidget*) { return QColor(Qt::red); };
    m_form->SelectFCClick();
    OptionsDialogHooks() = saved;
    EXPECT_EQ(ChartOptions().FrameFontColor, 0x0000FF);
    struct Left {
        const char* name;
        bool stays;  // what the user left is there at the next showing
    };
    const Left checks[] = {{"NurJahreszahlen", true}, {"GeburtsnameZuerst", true}, {"GVAlleElterncb", true},
                           {"VSAlleGeschwistercb", true}, {"NichtAlleGen", true}, {"MitBild", false},
                           {"cbfcRounded", false}};
    QHash<QString, bool> stored;
    for (const Left& c : checks) {
        auto* box = Find<QCheckBox>(c.name);
        stored.insert(QString::fromLatin1(c.name), box->isChecked());
        box->setChecked(!box->isChecked());
    }
    Find<QComboBox>("StartPosVS")->setCurrentIndex(0);
    Find<QSpinBox>("AnzGen")->setValue(6);
    Find<QSpinBox>("RahmenBreite")->setValue(77);
    Find<QComboBox>("ATStilCB")->setCurrentIndex(8);
    m_form->DataList()->item(0)->setCheckState(Qt::Checked);
    m_form->SetActivePage(cpFanChart);
    m_form->reject();
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(ChartOptions().DataItemText(), options.DataItemText());
    EXPECT_EQ(ChartOptions().PosterFrameWidth, options.PosterFrameWidth);
    EXPECT_FALSE(ChartOptions().NurJahreszahlen);
    EXPECT_EQ(ChartOptions().FrameFontColor, 0x0000FF);

    ChartPageIndex() = cpAncestor;
    m_form->FormShow();
    for (const Left& c : checks) {
        SCOPED_TRACE(c.name);
        const bool was = stored.value(QString::fromLatin1(c.name));
        EXPECT_EQ(Find<QCheckBox>(c.name)->isChecked(), c.stays ? !was : was);
    }
    EXPECT_EQ(Find<QComboBox>("StartPosVS")->currentIndex(), 0);
    EXPECT_EQ(Find<QSpinBox>("AnzGen")->value(), 6);
    EXPECT_EQ(Find<QSpinBox>("RahmenBreite")->value(), options.PosterFrameWidth);
    EXPECT_EQ(Find<QComboBox>("ATStilCB")->currentIndex(), Options().ATStil4);
    EXPECT_EQ(m_form->DataList()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(m_form->Edit.FrameFontColor, 0x0000FF);
    // the next OK stores what was left
    m_form->accept();
    EXPECT_TRUE(ChartOptions().NurJahreszahlen);
    EXPECT_EQ(ChartOptions().AnzGenSeite, 6);
    EXPECT_EQ(IniFile(m_path).ReadInteger(QStringLiteral("Tafel"), QStringLiteral("NurJahreszahlen"), 0), 1);
}

TEST_F(ChartDialogTest, FrameWidthBelongsToThePageShown)
{
    m_form->SetActivePage(cpFanChart);
    EXPECT_EQ(Find<QSpinBox>("RahmenBreite")->value(), 30);
    EXPECT_EQ(m_form->findChild<QLabel*>(QStringLiteral("_Label9"))->text(),
              TranslateKey(QStringLiteral("CenterCircleDiameter")));
    Find<QSpinBox>("RahmenBreite")->setValue(50);
    m_form->accept();
    EXPECT_EQ(ChartOptions().Fan.FrameWidth, 50);
    EXPECT_EQ(ChartOptions().PosterFrameWidth, 40);
    // the page-based pages have no frame width
    m_form->SetActivePage(cpAncestorPages);
    EXPECT_TRUE(Find<QGroupBox>("PosterGroupBox")->isHidden());
}

TEST_F(ChartDialogTest, VariantsPresetTheOptionsAndEachOther)
{
    struct Case {
        int page;
        const char* combo;
        int index;
        int ancestorShown, descendantShown;
    } cases[] = {
        // the complete kinship chart on the ancestor page takes the descendant variant along
        {cpAncestor, "ATStilCB", 8, 8, 5},
        // a larger kinship chart on the descendant page
        {cpDescendant, "STStilCB", 4, 7, 4},
        {cpAncestor, "ATStilCB", 0, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        m_form->FormShow();
        m_form->SetActivePage(c.page);
        Find<QComboBox>(c.combo)->setCurrentIndex(c.index);
        m_form->VariantChanged(Find<QComboBox>(c.combo));
        m_form->accept();
        EXPECT_EQ(Find<QComboBox>("ATStilCB")->currentIndex(), c.ancestorShown);
        EXPECT_EQ(Find<QComboBox>("SUATStilCB")->currentIndex(), c.ancestorShown);
        EXPECT_EQ(Find<QComboBox>("STStilCB")->currentIndex(), c.descendantShown);
        EXPECT_EQ(Options().ATStil4, c.ancestorShown);
        EXPECT_EQ(Options().STStil2, c.descendantShown);
    }
    EXPECT_FALSE(Options().ATAllePersonen);
    EXPECT_TRUE(Options().STMehrNachkommen);
}

TEST_F(ChartDialogTest, UserDefinedVariantUntilAPresetIsChosen)
{
    Options().ATStil4 = -1;
    Options().ATGeschwister = true;  // set in the options dialog
    m_form->FormShow();
    auto* at = Find<QComboBox>("ATStilCB");
    auto* twin = Find<QComboBox>("SUATStilCB");
    const QString userDefined = TranslateKey(QStringLiteral("UserDefined"));
    EXPECT_EQ(at->currentText(), userDefined);
    EXPECT_EQ(twin->currentText(), userDefined);
    m_form->ApplyChartVariants();
    EXPECT_TRUE(Options().ATGeschwister);  // left as the user set it
    at->setCurrentIndex(0);
    m_form->VariantChanged(at);
    EXPECT_EQ(at->count(), 9);
    EXPECT_EQ(twin->count(), 9);
    EXPECT_EQ(twin->currentIndex(), 0);
}

TEST_F(ChartDialogTest, PagesAndTheirTree)
{
    ChartPageIndex() = 12;
    m_form->FormShow();
    EXPECT_EQ(m_form->ActivePage(), 0);
    QTreeWidget* tree = m_form->TabTree();
    EXPECT_EQ(tree->topLevelItemCount(), 6);
    // "Seitenbasiert" is a group: the page stays, its node is selected again
    QTreeWidgetItem* group = tree->topLevelItem(4);
    m_form->TabTreeViewClick(group);
    EXPECT_EQ(m_form->ActivePage(), 0);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(0));
    m_form->TabTreeViewClick(group->child(1));
    EXPECT_EQ(m_form->ActivePage(), int(cpFanChartPages));
    EXPECT_EQ(m_form->findChild<QLabel*>(QStringLiteral("_Header"))->text(), m_form->Pages()->tabText(cpFanChartPages));
    EXPECT_TRUE(Find<QCheckBox>("MitBild")->isHidden());
    EXPECT_FALSE(Find<QGroupBox>("FanChartStyles")->isHidden());
}

class ChartOfPersonsTest : public PersonTest {};

TEST_F(ChartOfPersonsTest, TheKinshipPagesYoungestGenerationPlacesItsChart)
{
    TPerson* father = Make(QStringLiteral("Vater"), 1, QStringLiteral("Alt"));
    TPerson* child = Make(QStringLiteral("Kind"), 1, QStringLiteral("Alt"));
    AllData->SetParents(father, nullptr, child);
    ChartOptions().Load();
    ChartOptions().FrameFont = ChartOptions().HeaderFont = QStringLiteral("DejaVu Sans");
    ChartOptions().KinshipVariant = 0;
    TTafelDruckForm& form = TafelDruckForm();
    auto textY = [](const QString& text) {
        for (const TPageItem& item : LastChart()->Items)
            if (item.kind == TPageItem::Text && item.text == text)
                return item.p1.y();
        return -1.0;
    };
    for (int pos : {1, 0}) {
        SCOPED_TRACE(pos);
        ChartPageIndex() = cpKinship;
        form.show();
        form.FormShow();
        ASSERT_EQ(form.ActivePage(), int(cpKinship));
        form.findChild<QComboBox*>(QStringLiteral("StartPosVWT"))->setCurrentIndex(pos);
        // one option, shown on the hourglass page as well
        EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("StartPosSU"))->currentIndex(), pos);
        ASSERT_TRUE(form.OKClick());
        form.hide();
        EXPECT_EQ(ChartOptions().HourglassStartPos, pos);
        ASSERT_TRUE(ShowChart(cpKinship, child, false));
        const double childY = textY(QStringLiteral("Kind")), fatherY = textY(QStringLiteral("Vater"));
        ASSERT_GE(childY, 0);
        ASSERT_GE(fatherY, 0);
        if (pos == 1)
            EXPECT_GT(childY, fatherY);  // the youngest generation at the bottom
        else
            EXPECT_LT(childY, fatherY);
    }
}

// A person with more lines than a fan segment holds: the notice comes once
// per poster (not on the redraws of a display option), while its option is
// on; its check box turns the option off.
TEST_F(ChartOfPersonsTest, TooManyLinesOfAFanChartAreToldOncePerPoster)
{
    TPerson* root = Make(QStringLiteral("Kind"), 1, QStringLiteral("Alt"));
    root->SetBirthDate(QStringLiteral("1900"));
    root->SetDeathDate(QStringLiteral("1980"));
    root->SetOccupation(QStringLiteral("Korbmacher"));
    AllData->SetParents(Make(QStringLiteral("Vater"), 1, QStringLiteral("Alt")), nullptr, root);
    ChartOptions().Load();
    ChartOptions().FrameFont = ChartOptions().HeaderFont = QStringLiteral("DejaVu Sans");
    ChartOptions().DataItemChecked.fill(false);
    for (size_t i = 0; i < DataItems().size(); ++i)
        if (QList<int>{diGivenNames, diSurname, diBirthDate, diDeathDate, diOccupation}.contains(DataItems()[i].code))
            ChartOptions().DataItemChecked[i] = true;
    const QString key = QStringLiteral("TooManyPersonsData");
    const struct {
        bool optionOn, notify, keepShowing;
        int shown;
        bool optionAfter;
    } cases[] = {
        {true, true, true, 1, true},
        {true, true, false, 1, false},  // the box unchecked: not again
        {true, false, true, 0, true},   // a redraw
        {false, true, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.optionOn << c.notify << c.keepShowing);
        Options().fcShowTooManyData = c.optionOn;
        TestUi().Reset();
        TestUi().dontShowAgainAnswer = !c.keepShowing;
        ASSERT_TRUE(ShowChart(cpFanChart, root, c.notify));
        EXPECT_EQ(TestUi().Keys().count(key), c.shown) << TestUi().Keys().join(u',').toStdString();
        EXPECT_EQ(Options().fcShowTooManyData, c.optionAfter);
    }
}

TEST_F(ChartOfPersonsTest, TheFormatDialogMeasuresTheChartOnItsOwnDevice)
{
    // without a printer the chart is drawn at its own resolution: the dialog
    // shows its size, not one measured at the screen's
    TPerson* father = Make(QStringLiteral("Vater"), 1, QStringLiteral("Alt"));
    TPerson* mother = Make(QStringLiteral("Mutter"), 2, QStringLiteral("Alt"));
    TPerson* child = Make(QStringLiteral("Kind"), 1, QStringLiteral("Alt"));
    AllData->SetParents(father, mother, child);
    ChartOptions().Load();
    ChartOptions().FrameFont = ChartOptions().HeaderFont = QStringLiteral("DejaVu Sans");
    ASSERT_TRUE(ShowChart(cpAncestor, child, false));
    const double widthMm = LastChart()->SizePx.width() * 25.4 / LastChart()->DpiX;
    const double heightMm = LastChart()->SizePx.height() * 25.4 / LastChart()->DpiY;
    double shownWidth = 0, shownHeight = 0;
    QString printer, paper;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFormatForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const int unit = dialog->findChild<QComboBox*>(QStringLiteral("Masseinheit"))->currentIndex();
        shownWidth = ConvertLength(dialog->Gesamtbreite()->value(), unit, 2);
        shownHeight = ConvertLength(dialog->Gesamthoehe()->value(), unit, 2);
        printer = dialog->findChild<QLabel*>(QStringLiteral("PrinterName"))->text();
        paper = dialog->findChild<QLabel*>(QStringLiteral("PaperSize"))->text();
        dialog->reject();
    });
    FormatChartCommand();
    EXPECT_NEAR(shownWidth, widthMm, widthMm / 100);
    EXPECT_NEAR(shownHeight, heightMm, heightMm / 100);
    EXPECT_EQ(printer, TranslateKey(QStringLiteral("NoPrinter")));
    EXPECT_NE(printer, QStringLiteral("-"));
    EXPECT_FALSE(paper.isEmpty());
}

// The locale's paper is the sheet the dialog names without a printer; here
// A4, the sheet of a German locale.
class A4Locale {
public:
    A4Locale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~A4Locale() { QLocale::setDefault(m_before); }

private:
    QLocale m_before;
};

// Pages of a W x H mm chart on A4 counted by hand: 200 mm a page across and
// 287 down once a centimetre of every page but the first is glued under.
int PagesByHand(double mm, double sheetMm, double contentMm)
{
    return contentMm <= sheetMm ? 1 : int(std::ceil((mm - 10) / (sheetMm - 10)));
}

// The fan chart in the format dialog: its pages counted on the sheet the
// dialog names, its centre circle fitted to A0 when A0 is chosen, and to a
// width typed in; OK draws it again at the size chosen.
TEST_F(ChartOfPersonsTest, TheFormatDialogFitsTheFanChart)
{
    const A4Locale a4;
    TPerson* father = Make(QStringLiteral("Vater"), 1, QStringLiteral("Alt"));
    TPerson* mother = Make(QStringLiteral("Mutter"), 2, QStringLiteral("Alt"));
    TPerson* child = Make(QStringLiteral("Kind"), 1, QStringLiteral("Alt"));
    AllData->SetParents(father, mother, child);
    ChartOptions().Load();
    ChartOptions().FrameFont = ChartOptions().HeaderFont = QStringLiteral("DejaVu Sans");
    ChartOptions().Fan.FrameWidth = 100;  // wider than a sheet
    Options().MindestRandAbstand = 20;
    ASSERT_TRUE(ShowChart(cpFanChart, child, false));
    const double dpi = LastChart()->DpiX;
    const auto mm = [dpi](int px) { return px * 25.4 / dpi; };
    const double widthMm = mm(LastChart()->SizePx.width()), heightMm = mm(LastChart()->SizePx.height());
    QString label, paper;
    int across = 0, down = 0, fitted = 0, typed = 0, choice = -1;
    bool typing = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFormatForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        label = dialog->findChild<QLabel*>(QStringLiteral("_RahmenbreiteLabel"))->text();
        paper = dialog->findChild<QLabel*>(QStringLiteral("PaperSize"))->text();
        across = dialog->Seitenbreite()->value();
        down = dialog->Seitenhoehe()->value();
        dialog->Pages()->setCurrentIndex(1);
        dialog->Masseinheit()->setCurrentIndex(2);
        // A0 chosen from the list, as a person does
        dialog->Formatwahl()->setCurrentIndex(4);
        emit dialog->Formatwahl()->activated(4);
        fitted = dialog->Rahmenbreite()->value();
        // a width typed in
        dialog->activateWindow();
        dialog->Gesamtbreite()->setFocus();
        QApplication::processEvents();
        typing = dialog->Gesamtbreite()->hasFocus();
        dialog->Gesamtbreite()->setValue(600);
        typed = dialog->Rahmenbreite()->value();
        choice = dialog->Formatwahl()->currentIndex();
        // back to A0 for OK
        dialog->Formatwahl()->setFocus();
        dialog->Formatwahl()->setCurrentIndex(4);
        emit dialog->Formatwahl()->activated(4);
        dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    FormatChartCommand();
    EXPECT_EQ(label, TranslateKey(QStringLiteral("CenterCircleDiameter")));
    EXPECT_EQ(paper, QStringLiteral("A4"));
    // the fan between its margins measured on A4, as by hand
    EXPECT_EQ(across, PagesByHand(widthMm, 210, widthMm - 40));
    EXPECT_EQ(down, PagesByHand(heightMm, 297, heightMm - 40));
    EXPECT_GT(across * down, 1);
    // A0 turned to the wide fan: the circle whose poster fills it, one
    // millimetre more would not fit
    const QSize a0(14043, 9933);  // 1189 x 841 mm at 300 dpi
    ASSERT_EQ(dpi, 300);
    const int margin = FanRound(dpi * 20 / 25.4);
    const TFanGeometry geometry(ChartOptions().Fan, Options().TafelUeberschrift, false);
    const auto poster = [&](int diameterMm) { return geometry.PosterSize(FanRound(dpi * diameterMm / 25.4), margin); };
    EXPECT_LE(poster(fitted).width(), a0.width());
    EXPECT_LE(poster(fitted).height(), a0.height());
    EXPECT_TRUE(poster(fitted + 1).width() > a0.width() || poster(fitted + 1).height() > a0.height());
    // typed: a width of its own, the list on its last item
    ASSERT_TRUE(typing) << "the total width did not take the focus";
    EXPECT_EQ(choice, kPaperFormatCount);
    EXPECT_LT(typed, fitted);
    EXPECT_LE(mm(poster(typed).width()), 600);
    // OK on the size page: the fan made again at A0, with the circle fitted
    EXPECT_EQ(ChartOptions().Fan.FrameWidth, fitted);
    EXPECT_EQ(LastChart()->SizePx, a0);
}

TEST_F(ChartDialogTest, NoDataItemsAsksAndNoKeepsTheDialogOpen)
{
    for (int i = 0; i < m_form->DataList()->count(); ++i)
        m_form->DataList()->item(i)->setCheckState(Qt::Unchecked);
    TestUi().answersByKey.insert(QStringLiteral("NoDataSelected"), IDNO);
    m_form->accept();
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("NoDataSelected")});
    EXPECT_TRUE(m_form->isVisible());
    // the options are stored all the same
    EXPECT_TRUE(ChartOptions().DataItemCodes().isEmpty());
    TestUi().answersByKey.insert(QStringLiteral("NoDataSelected"), IDYES);
    m_form->accept();
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
}

TEST_F(ChartDialogTest, DesignListAndArrows)
{
    QComboBox* designs = m_form->DesignCombo();
    ASSERT_GE(designs->count(), 2);
    EXPECT_EQ(designs->currentText(), QStringLiteral("Standard"));
    EXPECT_FALSE(m_form->Design.MalePicture.isEmpty());
    auto* prev = Find<QPushButton>("_PRLinks");
    auto* next = Find<QPushButton>("_PRRechts");
    designs->setCurrentIndex(0);
    m_form->KastenwahlChange();
    EXPECT_FALSE(prev->isEnabled());
    m_form->PRLinksClick();
    EXPECT_EQ(designs->currentIndex(), 0);
    designs->setCurrentIndex(designs->count() - 1);
    m_form->KastenwahlChange();
    EXPECT_FALSE(next->isEnabled());
    m_form->PRRechtsClick();
    EXPECT_EQ(designs->currentIndex(), designs->count() - 1);
    m_form->PRLinksClick();
    EXPECT_EQ(designs->currentIndex(), designs->count() - 2);
    EXPECT_TRUE(next->isEnabled());
    const QString chosen = designs->currentText();
    m_form->accept();
    EXPECT_EQ(ChartOptions().FrameDesign, chosen);
}

// A language switch lists the designs anew under the names of the new
// language at the next showing, selecting the design the dialog was made
// with, not one chosen since; a design named only in the other language
// falls back to "Standard".
TEST_F(ChartDialogTest, ALanguageSwitchListsTheDesignsInTheNewLanguage)
{
    const int language = UiLangID();
    SetUiLangID(1033);
    ChartOptions().FrameDesign = QStringLiteral("Classic");
    ASSERT_TRUE(ChartOptions().Save());
    m_form = std::make_unique<TTafelDruckForm>();
    m_form->show();
    m_form->FormShow();
    QComboBox* designs = m_form->DesignCombo();
    const auto names = [designs] {
        QStringList list;
        for (int i = 0; i < designs->count(); ++i)
            list << designs->itemText(i);
        return list;
    };
    const auto switchTo = [this](int id) {
        SetUiLangID(id);
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(m_form.get(), &change);
        m_form->FormShow();
    };
    ASSERT_EQ(designs->currentText(), QStringLiteral("Classic"));
    designs->setCurrentIndex(designs->findText(QStringLiteral("Standard")));
    m_form->KastenwahlChange();
    const struct {
        int language;
        const char* listed;
        const char* gone;
        const char* selected;
    } steps[] = {
        {1031, "Klassisch", "Classic", "Standard"},  // named otherwise: the fallback
        {1033, "Classic", "Klassisch", "Classic"},   // the design the dialog was made with
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.language);
        switchTo(step.language);
        EXPECT_TRUE(names().contains(QString::fromUtf8(step.listed))) << names().join(u',').toStdString();
        EXPECT_FALSE(names().contains(QString::fromUtf8(step.gone)));
        EXPECT_EQ(designs->currentText(), QString::fromUtf8(step.selected));
        EXPECT_TRUE(Find<QPushButton>("_PRRechts")->isEnabled() || Find<QPushButton>("_PRLinks")->isEnabled());
    }
    SetUiLangID(language);
}

// A chart that came out empty offers the design "Standard"; taking it
// shows "Standard" in the chart dialog too, so that its next OK keeps it.
TEST_F(ChartDialogTest, TheStandardDesignOfferedForAnEmptyChartIsTheDialogsChoice)
{
    TTafelDruckForm& form = TafelDruckForm();
    form.show();
    form.FormShow();
    QComboBox* designs = form.DesignCombo();
    ASSERT_GT(designs->count(), 1);
    const int other = designs->findText(QStringLiteral("Standard")) == 0 ? 1 : 0;
    designs->setCurrentIndex(other);
    form.KastenwahlChange();
    ASSERT_TRUE(form.OKClick());
    form.hide();
    ASSERT_NE(ChartOptions().FrameDesign, QStringLiteral("Standard"));
    ApplyEmptyPosterRemedy(QStringLiteral("SetStandardFrame"));
    EXPECT_EQ(designs->currentText(), QStringLiteral("Standard"));
    form.show();
    form.FormShow();
    ASSERT_TRUE(form.OKClick());
    form.hide();
    EXPECT_EQ(ChartOptions().FrameDesign, QStringLiteral("Standard"));
    EXPECT_EQ(CurrentFrameDesign().MalePicture, form.Design.MalePicture);
}

// Each design's two pictures show a sample person in the frame colour
// inside the frame, not an empty frame.
TEST_F(ChartDialogTest, DesignPicturesShowASamplePersonInTheFrameColour)
{
    QComboBox* designs = m_form->DesignCombo();
    ASSERT_GE(designs->count(), 1);
    m_form->Edit.FrameFontColor = 0x0000FF;  // red, far from every frame's colours
    const QColor red = ColorFromValue(m_form->Edit.FrameFontColor);
    for (int i = 0; i < designs->count(); ++i) {
        SCOPED_TRACE(designs->itemText(i).toStdString());
        designs->setCurrentIndex(i);
        m_form->KastenwahlChange();
        for (const char* name : {"_ImageM", "_ImageW"}) {
            const QImage shown = Find<QLabel>(name)->pixmap().toImage();
            ASSERT_FALSE(shown.isNull()) << name;
            int inked = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    inked += c.red() > 180 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
                }
            EXPECT_GT(inked, 20) << name << " shows no sample in " << red.name().toStdString();
        }
    }
}

TEST_F(ChartDialogTest, FontsAndColoursFromTheirDialogs)
{
    const TOptionsDialogHooks saved = OptionsDialogHooks();
    OptionsDialogHooks().chooseColour = [](const QColor&, QWidget*) { return QColor(Qt::red); };
    OptionsDialogHooks().chooseFont = [](QFont& font, QWidget*) {
        EXPECT_EQ(font.pointSize(), 20);
        font.setFamily(QStringLiteral("DejaVu Serif"));
        return true;
    };
    m_form->SelectFCClick();
    m_form->SelectHFClick();
    EXPECT_EQ(Find<QLineEdit>("HeaderFont")->text(), QStringLiteral("DejaVu Serif"));
    m_form->accept();
    OptionsDialogHooks() = saved;
    EXPECT_EQ(ChartOptions().FrameFontColor, 255);
    EXPECT_EQ(ChartOptions().HeaderFont, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(ChartOptions().HeaderColor, 0);
}

// The fan pages: 360 degrees clears partners and children, partners and
// children move the angle off 360; a style sets the colours and design
// boxes, a design box of one's own clears the style; the page shown takes
// the other fan page's values.
// OK on the page-based fan page stores that page's values: they are the
// fan options both pages show.
TEST_F(ChartDialogTest, OkOnThePageBasedFanPageStoresItsValues)
{
    m_form->SetActivePage(cpFanChartPages);
    const bool noEmpty = Find<QCheckBox>("cbfcpNoEmpty")->isChecked();
    Find<QSpinBox>("sefcpGen")->setValue(4);
    Find<QCheckBox>("cbfcpNoEmpty")->setChecked(!noEmpty);
    Find<QComboBox>("cbfcpDegree")->setCurrentIndex(0);  // 90 degrees
    m_form->accept();
    EXPECT_EQ(ChartOptions().Fan.Generations, 4);
    EXPECT_EQ(ChartOptions().Fan.NoEmpty, !noEmpty);
    EXPECT_EQ(ChartOptions().Fan.StartAngle, 45);
    const IniFile ini(m_path);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FanChart"), QStringLiteral("fcGen"), 0), 4);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("FanChart"), QStringLiteral("fcStartAngle"), 0), 45);
}

TEST_F(ChartDialogTest, FanPagesKeepTheirControlsConsistent)
{
    m_form->SetActivePage(cpFanChart);
    auto* degree = Find<QComboBox>("cbfcDegree");
    auto* partner = Find<QCheckBox>("cbfcPartner");
    auto* children = Find<QCheckBox>("cbfcChildren");
    children->click();
    EXPECT_TRUE(partner->isChecked());
    degree->setCurrentIndex(6);  // 360 degrees
    EXPECT_FALSE(partner->isChecked());
    EXPECT_FALSE(children->isChecked());
    EXPECT_EQ(Find<QComboBox>("cbfcHalf")->currentIndex(), 1);  // full circle
    partner->click();
    EXPECT_EQ(degree->currentIndex(), 5);  // 260 degrees
    partner->click();
    EXPECT_FALSE(children->isChecked());

    auto* style = Find<QComboBox>("cbfcStyle");
    style->setCurrentIndex(3);
    EXPECT_TRUE(Find<QCheckBox>("cbfcColorCoding")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("cbfcThickerEdge")->isChecked());
    EXPECT_EQ(m_form->Edit.Fan.MaleColour1, 0xF2F2F2);
    Find<QPushButton>("_FCDLeft")->click();
    EXPECT_EQ(style->currentIndex(), 2);
    EXPECT_EQ(m_form->Edit.Fan.FemaleColour1, 0xA5B8F8);
    EXPECT_FALSE(Find<QCheckBox>("cbfcColorCoding")->isChecked());
    Find<QPushButton>("_FCDLeft")->click();  // the light classic style: 40 lighter
    EXPECT_EQ(m_form->Edit.Fan.FemaleColour1, 0xCDE0FF);
    Find<QCheckBox>("cbfcBrighter")->click();
    EXPECT_EQ(style->currentIndex(), -1);

    Find<QSpinBox>("sefcGen")->setValue(7);
    Find<QCheckBox>("cbfcRounded")->setChecked(false);
    m_form->SetActivePage(cpFanChartPages);
    EXPECT_EQ(Find<QSpinBox>("sefcpGen")->value(), 7);
    EXPECT_FALSE(Find<QCheckBox>("cbfcpRounded")->isChecked());
    Find<QSpinBox>("sefcpGen")->setValue(3);
    m_form->SetActivePage(cpFanChart);
    EXPECT_EQ(Find<QSpinBox>("sefcGen")->value(), 3);
}

// The chart menu lists every chart page in the order of the dialog's tree,
// each with its translated caption.
TEST_F(ChartDialogTest, ChartKindMenuFollowsTheTree)
{
    QMenu menu;
    BuildChartKindMenu(&menu);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), int(cpPageCount));
    const int expected[] = {cpAncestor, cpDescendant, cpHourglass, cpKinship, cpMaleLine, cpFemaleLine,
                            cpOldestAncestor, cpCommonAncestor, cpRelationship, cpAncestorPages, cpFanChartPages,
                            cpFanChart};
    for (int i = 0; i < int(cpPageCount); ++i) {
        EXPECT_EQ(actions[i]->data().toInt(), expected[i] + 1) << i;
        EXPECT_EQ(actions[i]->text(), TafelDruckForm().Pages()->tabText(expected[i]) + QStringLiteral("..."));
    }
    BuildChartKindMenu(&menu);  // rebuilt, not appended
    EXPECT_EQ(menu.actions().size(), int(cpPageCount));
}

// Outside the high-contrast mode the pages' descriptions are navy and the
// data items white; the fan pages' descriptions keep the navy always.
TEST_F(ChartDialogTest, DescriptionsAndDataItemsInTheirColours)
{
    if (IsHighContrast())
        GTEST_SKIP() << "the desktop runs in high contrast";
    const QColor navy(0, 0, 0x80);
    const char* const descriptions[] = {"Label8",    "Label10",   "Label15",    "Label2",     "TntLabel4", "TntLabel1",
                                        "TntLabel5", "TntLabel8", "TntLabel12", "TntLabel15", "fcInfo",    "fcpInfo"};
    QTabWidget* pages = m_form->Pages();
    ASSERT_EQ(pages->count(), int(std::size(descriptions)));
    for (int page = 0; page < pages->count(); ++page) {
        QWidget* tab = pages->widget(page);
        auto* text = tab->findChild<QLabel*>(QString::fromLatin1(descriptions[page]));
        ASSERT_NE(text, nullptr) << page;
        EXPECT_EQ(text->palette().color(QPalette::WindowText), navy) << page;
    }
    EXPECT_EQ(m_form->DataList()->palette().color(QPalette::Base), QColor(Qt::white));
    // a change of the system colours sets them again
    m_form->DataList()->setPalette(QPalette(Qt::red));
    QEvent change(QEvent::ApplicationPaletteChange);
    QApplication::sendEvent(m_form.get(), &change);
    EXPECT_EQ(m_form->DataList()->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(ChartDialogTest, PicturesOfEveryPage)
{
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang(QString::fromLatin1(language));
        auto form = std::make_unique<TTafelDruckForm>();
        form->show();
        form->FormShow();
        for (int page = 0; page < cpPageCount; ++page) {
            form->SetActivePage(page);
            SaveScreenshot(form.get(), QStringLiteral("chart-dialog-%1-%2").arg(QString::fromLatin1(language)).arg(page, 2, 10, QLatin1Char('0')));
        }
        form->SetActivePage(cpAncestor);
        form->SwitchButtonClick();
        SaveScreenshot(form.get(), QStringLiteral("chart-dialog-%1-data").arg(QString::fromLatin1(language)));
        EXPECT_EQ(form->windowTitle(),
                  QString::fromLatin1(language) == QLatin1String("German") ? QStringLiteral("Erstellen einer Tafel")
                                                                           : QStringLiteral("Create a chart"));
    }
}

}  // namespace
