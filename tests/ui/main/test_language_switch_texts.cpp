// A switch of the interface language at run time on what the open family
// and the options hold in the old language: the held dates take the new
// language's words, and option texts still at their language default follow.

#include "MainCommandsFixture.h"

#include "core/MyData.h"
#include "dates/DateDisplay.h"
#include "dates/DateKeywords.h"
#include "ui/options/OptionenForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>

namespace wzk::test {
namespace {

class LanguageSwitchTexts : public MainCommandsTest {
protected:
    // A failed assertion can leave the test in German with the options window open, so both are
    // put back here. This comes before the base class's teardown because LanguageItem reads
    // m_form.
    void TearDown() override
    {
        OptionenForm().hide();
        if (UiLangName() != QLatin1String("English"))
            LanguageItem("English")->trigger();
        MainCommandsTest::TearDown();
    }
    // Matches the language name stored in the action's data, not the menu text the user sees.
    // Gives null if no entry carries that name.
    QAction* LanguageItem(const char* name)
    {
        for (QAction* item : m_form->LanguageMenu()->actions())
            if (item->data().toString() == QLatin1String(name))
                return item;
        return nullptr;
    }
};

TEST_F(LanguageSwitchTexts, HeldDatesAndDefaultTitlesTakeTheNewLanguage)
{
    struct Case {
        const char* gedcom;
        const char* english;
        const char* german;
    };
    // The last row holds no keyword, so a switch must leave its text alone.
    const Case cases[] = {
        {"ABT 1905", "abt. 1905", "ca. 1905"},
        {"BET 1900 AND 1910", "bet. 1900 and 1910", "zw. 1900 und 1910"},
        {"BEF 1880", "bef. 1880", "vor 1880"},
        {"1853", "1853", "1853"},
    };
    TPerson* person = Person("@I1@");
    ASSERT_NE(person, nullptr);
    QList<TMyData*> dates;
    for (const Case& c : cases) {
        TMyData* date = person->Data->NewChild(u"EVEN")->NewChild(u"DATE");
        // The record holds the display text, not the GEDCOM form: "ABT 1905" is kept as "abt.
        // 1905". That is why a language switch has to rewrite it.
        date->SetValue(GedcomDateToDisplay(QString::fromLatin1(c.gedcom)));
        ASSERT_EQ(date->GetValue(), QString::fromLatin1(c.english)) << c.gedcom;
        // Keeps dates in the order of cases, so that index i below means the same row in both.
        dates << date;
    }
    // Free text without a date keyword, kept out of dates because it has no row to compare with;
    // it must survive the switch word for word.
    TMyData* phrase = person->Data->NewChild(u"EVEN")->NewChild(u"DATE");
    phrase->SetValue(QStringLiteral("in the spring"));
    // One title stands at the English default and must follow the language; the other is the
    // user's own and must stay.
    Options().TafelUeberschriftText = TranslateKey(QStringLiteral("ZoVivuva"));
    ASSERT_EQ(Options().TafelUeberschriftText, QStringLiteral("Our family"));
    Options().BookUserTitleText = QStringLiteral("The Zanders");

    ASSERT_NE(LanguageItem("German"), nullptr);
    LanguageItem("German")->trigger();
    for (qsizetype i = 0; i < dates.size(); ++i) {
        EXPECT_EQ(dates[i]->GetValue(), QString::fromUtf8(cases[i].german)) << cases[i].gedcom;
        // The rewritten text must still be readable as a date under the new language: "ca. 1905"
        // has to give "ABT 1905" again.
        EXPECT_EQ(HeldDateToGedcom(dates[i]->GetValue()), QString::fromLatin1(cases[i].gedcom));
    }
    EXPECT_EQ(phrase->GetValue(), QStringLiteral("in the spring"));
    EXPECT_EQ(Options().BookUserTitleText, QStringLiteral("The Zanders"));
    // The chart page of the options shows the German default title.
    TOptionenForm& options = OptionenForm();
    // Chosen before show(), so that the window opens on the page holding the title field.
    options.StartPageIndex = opStammtafel;
    options.show();
    QApplication::processEvents();
    auto* title = options.findChild<QLineEdit*>(QStringLiteral("TafelUeberschriftEdit"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Unsere Familie"));
    options.hide();

    // The way back starts from German texts, so "zw. 1900 und 1910" must become "bet. 1900 and
    // 1910" again, and the title must leave its German default too.
    LanguageItem("English")->trigger();
    for (qsizetype i = 0; i < dates.size(); ++i)
        EXPECT_EQ(dates[i]->GetValue(), QString::fromLatin1(cases[i].english)) << cases[i].gedcom;
    EXPECT_EQ(Options().TafelUeberschriftText, QStringLiteral("Our family"));
}

}  // namespace
}  // namespace wzk::test
