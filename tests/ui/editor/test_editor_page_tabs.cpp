// The editor's page tabs after the language changed while the window was
// open and painted: the longer captions are cut, never pushed out of sight.

#include "PersonEditorFixture.h"
#include "TestEnv.h"

#include "ui/widgets/FormSupport.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Measures the main page tabs against the width of their tab bar, before and after the language
// changes under an open form. A fresh form is built for each of eight cases: two widths, two input
// modes and two starting languages. The form must be laid out and painted before each measurement,
// because tab rectangles follow from the layout.
class EditorPageTabsTest : public PersonEditorFormTest {};

TEST_F(EditorPageTabsTest, EveryPageTabStaysInSightAfterALanguageSwitch)
{
    TPerson* p = ByGivenName(QStringLiteral("Johann Friedrich"));
    auto outOfSight = [](TEingabeForm& form) {
        QTabBar* bar = form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->tabBar();
        QStringList out;
        // QRect::right() is the last pixel inside, so in a bar 800 wide a tab ending at 799 fits
        // and one ending at 800 does not. Hidden tabs are skipped.
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i) && (bar->tabRect(i).left() < 0 || bar->tabRect(i).right() >= bar->width()))
                out << QStringLiteral("%1 (%2-%3 of %4)")
                           .arg(bar->tabText(i))
                           .arg(bar->tabRect(i).left())
                           .arg(bar->tabRect(i).right())
                           .arg(bar->width());
        return out.join(u'|').toStdString();
    };
    for (int width : {800, 1000})
        for (int mode : {imComplete, imSimple})
            for (const char* language : {"English", "German"}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(width).arg(mode).arg(QString::fromLatin1(language)).toStdString());
                ShippedLanguage lang{QString::fromLatin1(language)};
                Options().InputMode = mode;
                Options().InputFormWidth = width;
                Options().InputFormHeight = 680;
                Options().InputFormSplitterPos = 220;
                TEingabeForm form;
                form.Retranslate();
                form.ShowPerson(p);
                form.resize(width, 680);
                form.show();
                // As wide as asked, also beyond the small screen of the tests.
                form.resize(width, 680);
                QApplication::processEvents();
                (void)form.grab();
                // If the window were not as wide as asked, the tab check would measure another
                // case than the trace names.
                ASSERT_EQ(form.width(), width);
                EXPECT_EQ(outOfSight(form), "");
                // The QByteArray makes this a comparison of text; two const char pointers would be
                // compared by address.
                ShippedLanguage other{QString::fromLatin1(language == QByteArray("English") ? "German" : "English")};
                TranslateForm(&form);
                QEvent change(QEvent::LanguageChange);
                // sendEvent delivers the change at once; the processEvents after it lets the
                // posted layout work finish before measuring.
                QApplication::sendEvent(&form, &change);
                QApplication::processEvents();
                (void)form.grab();
                EXPECT_EQ(outOfSight(form), "");
                form.accept();
            }
    // Options() outlives the test, and the loop ends in simple mode.
    Options().InputMode = imComplete;
}

}  // namespace
}  // namespace wzk::test
