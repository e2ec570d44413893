// The replace buttons of the partner page and of the fact page, clicked:
// the question, the chooser under its own caption, the fact under its new
// kind with every line it had.

#include "../core/GedcomRoundTrip.h"
#include "PartnerPageFixture.h"
#include "Screenshots.h"

#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonFactModel.h"
#include "core/FactTypeModel.h"
#include "core/TagInfo.h"
#include "ui/editor/FactSelectForm.h"
#include "ui/options/NewFactForm.h"
#include "ModalScript.h"
#include "services/Language.h"
#include "ui/editor/EingabeForm.h"
#include "ui/widgets/FormSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

using FactReplaceButtonsTest = PartnerPageTest;

// One MARR goes through the same button three times: declined at the first question, refused for
// an incompatible kind, then accepted. The order matters, since the first two passes must leave
// the tag at MARR for the third to start from.
TEST_F(FactReplaceButtonsTest, AMarriageBecomesAnEngagementWithItsDatePlaceAndSource)
{
    TMyData* f2 = Family("@F2@");
    // This pointer is used before and after the replacement: the fact gets its new tag in place,
    // so the same node answers MARR first and ENGA at the end.
    TMyData* marr = f2->FindChild(u"MARR");
    {
        // The editor has a block of its own, so it is accepted and destroyed before the family's
        // lines are read below.
        Editor e(Johann(), 1);
        e.Click(marr);
        // The text as the box shows it, kept for the comparison after the replacement. It must not
        // be empty, or two empty boxes would pass as a date that was kept.
        const QString date = e.form.findChild<QLineEdit*>(QStringLiteral("_SpouseFaktDate"))->text();
        EXPECT_FALSE(date.isEmpty());
        auto* replace = e.form.findChild<QToolButton*>(QStringLiteral("SpouseFactReplace"));
        ASSERT_TRUE(replace);
        EXPECT_TRUE(replace->isEnabled());
        // Declined at the first question: the chooser is never asked.
        bool asked = false;
        e.form.ChooseFamilyFactKind = [&](TPerson*, int s) {
            asked = true;
            EXPECT_EQ(s, 1);
            return QStringLiteral("ENGA");
        };
        TestUi().answers = {IDNO};
        QTest::mouseClick(replace, Qt::LeftButton);
        EXPECT_FALSE(asked);
        EXPECT_EQ(marr->GetTag(), QStringLiteral("MARR"));
        // An incompatible kind is named and refused.
        e.form.ChooseFamilyFactKind = [](TPerson*, int) { return QStringLiteral("NCHI"); };
        // Reset empties the record of questions, so Keys() below lists what this click asked and
        // not the declined one before it.
        TestUi().Reset();
        TestUi().answers = {IDYES};
        QTest::mouseClick(replace, Qt::LeftButton);
        // The order shows where the chooser runs: ChangeEventNow comes before it,
        // NotCompatibleFacts after it, because that message depends on the kind it returned.
        EXPECT_EQ(TestUi().Keys(), (QStringList{"ChangeEventNow", "NotCompatibleFacts"}));
        EXPECT_EQ(marr->GetTag(), QStringLiteral("MARR"));
        e.form.ChooseFamilyFactKind = [](TPerson*, int) { return QStringLiteral("ENGA"); };
        TestUi().Reset();
        // Two answers, taken in order: the first for ChangeEventNow, the second for
        // ReplaceThisFact, which is asked once the chooser has returned a kind that fits.
        TestUi().answers = {IDYES, IDYES};
        QTest::mouseClick(replace, Qt::LeftButton);
        EXPECT_EQ(TestUi().Keys(), (QStringList{"ChangeEventNow", "ReplaceThisFact"}));
        EXPECT_EQ(marr->GetTag(), QStringLiteral("ENGA"));
        // The page must go on with the same node: still selected, and still found in the list's
        // model under its new tag.
        EXPECT_EQ(e.form.State().SelectedSpouseFact, marr);
        EXPECT_GE(e.form.SpouseFactModel()->RowOf(marr), 0);
        EXPECT_EQ(e.form.findChild<QLineEdit*>(QStringLiteral("_SpouseFaktDate"))->text(), date);
        e.form.accept();
    }
    // Just the level 1 tag differs from the marriage: DATE, PLAC and SOUR stand below ENGA as they
    // stood below MARR.
    EXPECT_EQ(Lines(f2), (QStringList{"1 HUSB @I1@", "1 WIFE @I3@", "1 CHIL @I6@", "1 ENGA", "2 DATE 5 MAY 1842",
                                      "2 PLAC Lindenau, Saxony, Germany", "2 SOUR @S2@"}));
    EXPECT_TRUE(DataModified);
    ExpectSoundRoundTrip();
}

// The real chooser, shown under the caption "ReplaceFact", in both languages.
TEST_F(FactReplaceButtonsTest, TheChooserCarriesTheReplaceCaption)
{
    for (const char* language : {"English", "German"}) {
        // Declared before the editor and therefore destroyed after it, so the language outlives
        // the window that uses it.
        ShippedLanguage lang{QString::fromLatin1(language)};
        Editor e(Johann(), 1);
        e.form.Retranslate();
        e.Click(Family("@F2@")->FindChild(u"MARR"));
        QString caption;
        // Queued before the click, because the click does not return while the modal chooser is
        // open. The timer fires inside the chooser's own event loop, reads the caption and rejects
        // the dialog; without that reject the test would hang.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == u"FactSelectForm" && d->isVisible()) {
                    caption = d->windowTitle();
                    SaveScreenshot(d, QStringLiteral("fact-replace-chooser-%1").arg(QString::fromLatin1(language)));
                    d->reject();
                }
        });
        TestUi().Reset();
        // One answer is enough: it opens the chooser, and the chooser is cancelled before
        // ReplaceThisFact could be asked.
        TestUi().answers = {IDYES};
        QTest::mouseClick(e.form.findChild<QToolButton*>(QStringLiteral("SpouseFactReplace")), Qt::LeftButton);
        EXPECT_EQ(caption, TranslateKey(QStringLiteral("ReplaceFact")));
        // If the dialog was not found the caption is still empty, and an empty translation would
        // then equal it.
        EXPECT_FALSE(caption.isEmpty());
        SaveScreenshot(&e.form, QStringLiteral("fact-replace-partner-%1").arg(QString::fromLatin1(language)));
        e.form.accept();
    }
}

// The chooser itself: counts, the description, favourites marked, added,
// moved and kept after Cancel, a double click choosing.
TEST_F(FactReplaceButtonsTest, TheFactTypeChooserCountsChoosesAndKeepsFavourites)
{
    ASSERT_NE(TagInfo, nullptr);
    // Puts the favourites back even when an ASSERT leaves the test early. It is built before the
    // list is changed, and it outlives the forms declared below, which write to that list when
    // they are closed.
    struct Keep {
        QStringList saved = TagInfo->IndiFavTags;
        ~Keep() { TagInfo->IndiFavTags = saved; }
    } keep;
    // SEX is put in on purpose: the chooser does not offer it, so it must drop out and leave BIRT
    // and DEAT.
    TagInfo->IndiFavTags = {QStringLiteral("BIRT"), QStringLiteral("DEAT"), QStringLiteral("SEX")};
    TFactSelectForm form(nullptr, false);
    form.Setup(Johann()->Data);
    form.show();
    // The clicks below aim at row rectangles, which need a window that is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 60000));
    auto* all = form.findChild<QTreeView*>(QStringLiteral("FactListTree"));
    auto* favTree = form.findChild<QTreeView*>(QStringLiteral("FavoritListTree"));
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("ButtonOK"));
    auto* favourite = form.findChild<QCheckBox*>(QStringLiteral("FavoritCheckBox"));
    ASSERT_TRUE(all && favTree && ok && favourite);
    EXPECT_FALSE(ok->isEnabled());
    TFactTypeModel* model = form.AllModel();
    // SEX is never offered; EVEN neither.
    EXPECT_LT(model->RowOfKey(QStringLiteral("SEX")), 0);
    EXPECT_LT(model->RowOfKey(QStringLiteral("EVEN")), 0);
    const int birt = model->RowOfKey(QStringLiteral("BIRT"));
    ASSERT_GE(birt, 0);
    // The count column has an X for the birth Johann has; for EDUC further down the cell is empty,
    // not 0.
    EXPECT_EQ(model->index(birt, TFactTypeModel::ftCount).data().toString(), QStringLiteral("X"));
    EXPECT_FALSE(model->index(birt, TFactTypeModel::ftFavourite).data().toString().isEmpty());
    const int educ = model->RowOfKey(QStringLiteral("EDUC"));
    ASSERT_GE(educ, 0);
    EXPECT_EQ(model->index(educ, TFactTypeModel::ftCount).data().toString(), QString());
    // A row outside the viewport has a rectangle outside it too, and a click there would miss, so
    // the row is scrolled into view first.
    all->scrollTo(model->index(educ, 0));
    QTest::mouseClick(all->viewport(), Qt::LeftButton, {}, all->visualRect(model->index(educ, 0)).center());
    EXPECT_EQ(form.SelectedTag, QStringLiteral("EDUC"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(favourite->isChecked());
    QTest::mouseClick(favourite, Qt::LeftButton);
    // A new favourite goes to the end: BIRT, DEAT, then EDUC in row 2, the row clicked on the
    // favourites page below.
    EXPECT_EQ(form.FavouriteModel()->Keys(), (QStringList{"BIRT", "DEAT", "EDUC"}));
    // On the favourites page EDUC moves up one place.
    form.findChild<QTabWidget*>(QStringLiteral("FaktPageControl"))->setCurrentIndex(1);
    TFactTypeModel* favs = form.FavouriteModel();
    QTest::mouseClick(favTree->viewport(), Qt::LeftButton, {}, favTree->visualRect(favs->index(2, 0)).center());
    EXPECT_EQ(form.SelectedTag, QStringLiteral("EDUC"));
    // A press without a release: the arrow acts as soon as it is pressed. EDUC goes from row 2 to
    // row 1 and DEAT takes row 2.
    QTest::mousePress(form.findChild<QToolButton*>(QStringLiteral("FavFaktUp")), Qt::LeftButton);
    EXPECT_EQ(favs->Keys(), (QStringList{"BIRT", "EDUC", "DEAT"}));
    form.findChild<QPushButton*>(QStringLiteral("ButtonNein"))->click();
    // Cancel clears the choice made in the lists, while the order of the favourites is still
    // written back.
    EXPECT_TRUE(form.SelectedTag.isEmpty());
    // Cancel keeps the order; the favourite that cannot be chosen is gone.
    EXPECT_EQ(TagInfo->IndiFavTags, (QStringList{"BIRT", "EDUC", "DEAT"}));

    // A double click chooses.
    TFactSelectForm again(nullptr, false);
    again.Setup(Johann()->Data);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again, 60000));
    auto* tree = again.findChild<QTreeView*>(QStringLiteral("FactListTree"));
    const QModelIndex deat = again.AllModel()->index(again.AllModel()->RowOfKey(QStringLiteral("DEAT")), 0);
    tree->scrollTo(deat);
    // Taken after the scrolling, which moves the row; both the click and the double click use this
    // point.
    const QPoint at = tree->visualRect(deat).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(again.result(), int(QDialog::Accepted));
    EXPECT_EQ(again.SelectedTag, QStringLiteral("DEAT"));
}

// A type of the user's own is edited and deleted in the chooser; a
// read-only one offers neither.
TEST_F(FactReplaceButtonsTest, OwnFactTypesAreEditedAndDeletedInTheChooser)
{
    ASSERT_NE(TagInfo, nullptr);
    QTemporaryDir dir;
    // Writes a type file into the temporary folder and registers it. The file is closed first, so
    // its whole text is on disk when AddFactType gets the path.
    auto writeType = [&](const char* file, const char* body) {
        const QString path = dir.filePath(QString::fromLatin1(file));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        f.close();
        TagInfo->AddFactType(path, true);
        return path;
    };
    const QString lang = QString::number(TagInfo->LangId());
    // The key is made of the section and the Type line: [EVEN] with Type=Pilgrimage gives
    // EVEN.Pilgrimage, and [FACT] with Type=Locked gives FACT.Locked.
    const QString own = writeType("Pilgrimage.ini", ("[EVEN]\nLangID=" + lang + "\nType=Pilgrimage\nDescription=A journey\n").toUtf8());
    writeType("Locked.ini", ("[FACT]\nLangID=" + lang + "\nType=Locked\nDescription=x\nReadOnly=1\n").toUtf8());
    // Clears the catalogue wherever the test stops, so it names the key before the renaming and
    // the one after it. Declared after the folder, it runs while the folder still exists.
    struct Keep {
        QStringList saved = TagInfo->IndiFavTags;
        ~Keep() {
            TagInfo->IndiFavTags = saved;
            for (const char* k : {"EVEN.Pilgrimage", "EVEN.Wallfahrt", "FACT.Locked"})
                TagInfo->RemoveFactType(QString::fromLatin1(k), true);
        }
    } keep;
    // Made a favourite so that the renaming and the deletion can be followed in the favourites
    // list as well. The saved list was copied before this line.
    TagInfo->IndiFavTags << QStringLiteral("EVEN.Pilgrimage");

    TFactSelectForm form(nullptr, false);
    form.Setup(Johann()->Data);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 60000));
    auto* tree = form.findChild<QTreeView*>(QStringLiteral("FactListTree"));
    auto* edit = form.findChild<QPushButton*>(QStringLiteral("EditButton"));
    auto* remove = form.findChild<QPushButton*>(QStringLiteral("DeleteButton"));
    ASSERT_TRUE(tree && edit && remove);
    auto choose = [&](const char* key) {
        const int row = form.AllModel()->RowOfKey(QString::fromLatin1(key));
        EXPECT_GE(row, 0) << key;
        tree->setCurrentIndex(form.AllModel()->index(row, 0));
    };
    // A kind that is not the user's own has no edit button. The form must be shown for these
    // checks, since isVisible() is false for any child of a hidden window.
    choose("BIRT");
    EXPECT_FALSE(edit->isVisible());
    choose("FACT.Locked");
    EXPECT_FALSE(edit->isVisible());
    EXPECT_FALSE(remove->isVisible());
    choose("EVEN.Pilgrimage");
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(remove->isVisible());
    for (const char* language : {"English", "German"}) {
        const ShippedLanguage lang{QString::fromLatin1(language)};
        TranslateForm(&form);
        SaveScreenshot(&form, QStringLiteral("fact-type-own-%1").arg(QString::fromLatin1(language)));
    }

    // Set up before the click, which waits for the type dialog to close. The step first checks
    // that the dialog opened with the old name and kind, then renames the type.
    ModalScript script({{QStringLiteral("NewFactForm"), [](QWidget* w) {
                             auto* f = static_cast<TNewFactForm*>(w);
                             EXPECT_EQ(f->NameEdit()->text(), QStringLiteral("Pilgrimage"));
                             EXPECT_TRUE(f->EventButton()->isChecked());
                             f->NameEdit()->setText(QStringLiteral("Wallfahrt"));
                             f->accept();
                         }}});
    edit->click();
    // The name is part of the key, so renaming turns EVEN.Pilgrimage into EVEN.Wallfahrt.
    // Selection, list and favourites must all move to the new key, while the file keeps its old
    // name Pilgrimage.ini.
    EXPECT_EQ(form.SelectedTag, QStringLiteral("EVEN.Wallfahrt"));
    EXPECT_LT(form.AllModel()->RowOfKey(QStringLiteral("EVEN.Pilgrimage")), 0);
    EXPECT_TRUE(form.FavouriteModel()->Keys().contains(QStringLiteral("EVEN.Wallfahrt")));
    EXPECT_EQ(TagInfo->IndiFactFiles.ValueOf(QStringLiteral("EVEN.Wallfahrt")), own);  // the same file

    TestUi().Reset();
    TestUi().answers = {IDNO};
    remove->click();
    EXPECT_GE(form.AllModel()->RowOfKey(QStringLiteral("EVEN.Wallfahrt")), 0);
    // No Reset between the two clicks, so Keys() below holds the declined question and the
    // accepted one: RemoveLink twice.
    TestUi().answers = {IDYES};
    remove->click();
    EXPECT_EQ(TestUi().Keys(), (QStringList{"RemoveLink", "RemoveLink"}));
    EXPECT_LT(form.AllModel()->RowOfKey(QStringLiteral("EVEN.Wallfahrt")), 0);
    EXPECT_FALSE(form.FavouriteModel()->Keys().contains(QStringLiteral("EVEN.Wallfahrt")));
    // Deleting the type removes its file from disk too, not just its entries in the two lists.
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_FALSE(edit->isVisible());
    form.reject();
}

}  // namespace
}  // namespace wzk::test
