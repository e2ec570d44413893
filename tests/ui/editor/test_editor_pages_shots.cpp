// Pictures to look at: the basics page, the details dialog, the relatives
// overview and the parent-pairs page with the sample family, in English and
// in German (saved only when WZK_SCREENSHOT_DIR is set).

#include "PersonEditorFixture.h"
#include "Screenshots.h"

#include "core/ParentRelations.h"
#include "core/MyData.h"
#include "ui/editor/DetailsForm.h"
#include "ui/editor/EingabeForm.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Walks the editor and the details dialog through six views in each of two languages, up to twelve
// pictures. The family data is prepared once before the loop, while forms and dialog are built
// anew for each language so that they take up its texts. The first form shows Johann in simple
// mode and is closed before a second one shows Georg in complete mode. Apart from the checks on
// the sample data, nothing is asserted: the pictures are for the eye.
TEST_F(PersonEditorFormTest, ScreenshotsOfBasicsDetailsRelativesAndParentPairs)
{
    TPerson* johann = ByGivenName(QStringLiteral("Johann Friedrich"));
    TPerson* georg = ByGivenName(QStringLiteral("Georg"));
    ASSERT_TRUE(johann && georg);
    // Georg also grew up with foster parents: his uncle's family.
    TPerson* foster = ByGivenName(QStringLiteral("Jakob"));
    ASSERT_NE(foster, nullptr);
    // Pairs count from 0, so index 1 is a further pair beside Georg's own parents. The null family
    // asks for a new record, which is returned.
    TMyData* family = SetParentOfPair(georg, nullptr, 1, foster);
    ASSERT_NE(family, nullptr);
    // The pair must exist before its relation can be stored; the index is the same 1 as above.
    StorePedigree(georg, 1, QStringLiteral("PEDI"), prsFoster);
    for (const char* language : {"English", "German"}) {
        ShippedLanguage lang{QString::fromLatin1(language)};
        const QString l = QString::fromLatin1(language);
        Options().InputFormWidth = 960;
        Options().InputFormHeight = 640;
        Options().InputFormSplitterPos = 220;
        // Options are set before the form is built and the person shown.
        Options().InputMode = imSimple;
        TEingabeForm form;
        form.Retranslate();
        form.resize(960, 640);
        form.ShowPerson(johann);
        form.show();
        QApplication::processEvents();
        SaveScreenshot(&form, QStringLiteral("editor-basics-%1").arg(l));

        TDetailsForm details;
        // The dialog works on this person, so it is set before a fact is opened by its tag.
        details.Person = johann;
        details.resize(720, 420);
        details.OpenFact(QStringLiteral("Geburt"), QStringLiteral("BIRT"));
        details.show();
        SaveScreenshot(&details, QStringLiteral("details-birth-%1").arg(l));
        details.hide();
        // Two notes and two citations: the lists with their buttons.
        if (TMyData* birth = johann->Data->FindChild(u"BIRT"); birth && !birth->FindChild(u"NOTE")) {
            // The birth keeps these entries for the second language. The test for an existing NOTE
            // stops that round from adding them again, so both languages show the same lists.
            birth->AddChildByPath(u"NOTE", QStringLiteral("Taufbuch Sarata, S. 4"));
            birth->AddChildByPath(u"NOTE", QStringLiteral("Datum nach dem julianischen Kalender"));
            birth->AddChildByPath(u"SOUR", QStringLiteral("Familienbibel"));
        }
        // The fact is opened a second time so that the dialog reads the entries just added.
        details.OpenFact(QStringLiteral("Geburt"), QStringLiteral("BIRT"));
        auto* detailTabs = details.findChild<QTabWidget*>(QStringLiteral("FactsPageControl"));
        details.show();
        for (const char* tab : {"NotesTabSheet", "SourcesTabSheet"}) {
            // Pages are picked by object name, which stays the same in both languages, unlike the
            // captions.
            detailTabs->setCurrentWidget(details.findChild<QWidget*>(QString::fromLatin1(tab)));
            SaveScreenshot(&details, QStringLiteral("details-%1-%2").arg(QString::fromLatin1(tab), l));
        }
        details.hide();
        // Family index 0 is Johann's first partnership; the marriage is read from that family
        // record, not from his own.
        details.OpenFamilyFact(QStringLiteral("MARR"), 0);
        details.show();
        SaveScreenshot(&details, QStringLiteral("details-marriage-%1").arg(l));
        details.hide();
        form.accept();

        Options().InputMode = imComplete;
        TEingabeForm complete;
        complete.Retranslate();
        complete.resize(960, 640);
        // Georg is the one with two parent pairs, so his page has a further pair to show.
        complete.ShowPerson(georg);
        complete.show();
        complete.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(epParents);
        auto* pairs = complete.findChild<QTabWidget*>(QStringLiteral("ParentsPageControl"));
        pairs->setCurrentWidget(complete.findChild<QWidget*>(QStringLiteral("ParentsTabSheet")));
        // Pending layout and paint events are handled first, so the picture shows the page just
        // chosen.
        QApplication::processEvents();
        SaveScreenshot(&complete, QStringLiteral("editor-parent-pairs-%1").arg(l));
        complete.accept();
    }
}

}  // namespace
}  // namespace wzk::test
