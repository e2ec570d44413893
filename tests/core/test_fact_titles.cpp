/*
 * Checks the texts that name facts: event names, user-defined types, input modes, output titles,
 * clauses built from label, date, place and value, person links in web texts and surnames that
 * sort alike. The functions under test read global state: the options, the tag catalogue in
 * TagInfo, the current file name, the title hooks and the language. A test sets the state it needs
 * before the call and compares the complete resulting string. The fixture supplies common values
 * first and puts the file name and the hooks back afterwards.
 */
#include "PersonFixture.h"
#include "TestEnv.h"

#include "base/Encoding.h"
#include "base/HtmlText.h"
#include "core/BookNames.h"
#include "core/FactTitles.h"
#include "core/HtmlLinks.h"
#include "core/PlaceIndex.h"
#include "core/TagNames.h"
#include "platform/PathsFolders.h"
#include "settings/Optionen.h"

#include <QLocale>
#include <QMap>
#include <gtest/gtest.h>

using namespace wzk;
using namespace Qt::StringLiterals;

namespace {

// Expected between a label and what follows it, unless the label ends in a colon: "geb." is
// followed by this character, "Geburt:" by a plain blank. The two look alike in a failure message.
const QString kNbsp = QString(QChar(0x00A0));

class FactTitles : public test::PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        // In code page 1252 the characters U+00C3 and U+201E are the bytes C3 84, the UTF-8 form
        // of U+00C4. The misread key in UserDefinedFactTypes depends on this mapping.
        SetAnsiCodePage(1252);
        m_fileName = CurrentFileName;
        // The expected clauses use "in" under German and English alike, so the word is fixed here.
        Options().TextBeforePlace1 = u"in"_s;
        Options().TextBeforePlace2 = u"in"_s;
    }
    void TearDown() override
    {
        FreeTagNames();
        CurrentFileName = m_fileName;
        // OutputTitles installs a hook that returns a view with the title "Tafel"; without this
        // reset, later title calls would still get that view.
        OutputTitleHooks = TOutputTitleHooks{};
        PersonTest::TearDown();
    }
    QString m_fileName;
};

// Every event kind of the tag catalogue has a name in both languages, and
// the sentence built with it reads as the record texts show it.
TEST_F(FactTitles, EveryEventKindHasItsNameInEnglishAndGerman)
{
    // The id is the Windows language id passed to CreateTagNames, 1033 for English and 1031 for
    // German; file is the name passed to ShippedLanguage.
    struct Language {
        QString file;
        int id;
        QMap<QString, QString> spotChecks;
    };
    const Language languages[] = {
        {u"English"_s, 1033, {{u"BIRT"_s, u"Birth"_s}, {u"MARR"_s, u"Marriage"_s}, {u"EVEN"_s, u"Event"_s}}},
        {u"German"_s, 1031, {{u"BIRT"_s, u"Geburt"_s}, {u"MARR"_s, u"Heirat"_s}, {u"EVEN"_s, u"Ereignis"_s}}},
    };
    int events = 0;
    for (const Language& language : languages) {
        // The scope object lives until the end of the loop pass, so the names are both built and
        // looked up under this language.
        test::ShippedLanguage scope(language.file);
        CreateTagNames(language.id);
        for (int i = 0; i < TagInfo->GedcomKinds.Count(); ++i) {
            if (!TagInfo->GedcomKinds.Value(i).startsWith(u'E'))
                continue;
            const QString tag = TagInfo->GedcomKinds.Name(i);
            const QString name = GetFactTypeText(tag);
            const std::string where = language.file.toStdString() + " " + tag.toStdString();
            // GetFactTypeText hands back a key it does not know, as with XYZZY below, so a result
            // equal to the tag means that the name is missing.
            EXPECT_NE(name, tag) << where;
            EXPECT_FALSE(name.isEmpty()) << where;
            EXPECT_EQ(AppendDatePlace(u"Riro"_s, name, u"Berlin"_s, u"1900"_s), u"Riro, "_s + name + kNbsp + u"1900 in Berlin"_s)
                << where;
            ++events;
        }
        // The checks above would also accept names in the wrong language; these fixed pairs would
        // not.
        for (auto it = language.spotChecks.cbegin(); it != language.spotChecks.cend(); ++it)
            EXPECT_EQ(GetFactTypeText(it.key()), it.value());
    }
    // A catalogue without kinds starting with E would let the loops pass without a single check.
    EXPECT_GT(events, 0);
}

TEST_F(FactTitles, UserDefinedFactTypes)
{
    // Only the part before the tab is the name, so this entry yields "Taufpate".
    TagInfo->IndiFactTexts.Add(u"EVEN.Taufpate"_s, u"Taufpate\tbei einer Taufe"_s);
    // The entry holds a backslash and an n as two characters; the look-up turns them into a real
    // line break. It stands in the family list, yet the same call finds it.
    TagInfo->FamFactTexts.Add(u"EVEN.Verlobung"_s, u"Verlobung\\nfeierlich"_s);
    TagInfo->IndiFactTexts.Add(u"FACT.\u00C4rger"_s, u"\u00C4rger mit der Obrigkeit"_s);
    struct Case {
        QString key, text;
    };
    // The key is looked up without regard to case. An unlisted key falls back to the type behind
    // the dot, and "EVEN." with nothing behind it comes back whole. The misread key gives the
    // repaired type, not the long text listed for it, so the repair does not lead to a second
    // look-up.
    const Case cases[] = {
        {u"EVEN."_s, u"EVEN."_s},
        {u"EVEN.Auswanderung"_s, u"Auswanderung"_s},
        {u"EVEN.Taufpate"_s, u"Taufpate"_s},
        {u"EVEN.taufpate"_s, u"Taufpate"_s},
        {u"EVEN.Verlobung"_s, u"Verlobung\nfeierlich"_s},
        {u"FACT.Taufpate"_s, u"Taufpate"_s},  // not listed: the type itself
        {u"FACT.\u00C3\u201Erger"_s, u"\u00C4rger"_s},  // UTF-8 bytes once read as single characters
        {u"FACT.\u00C4rger"_s, u"\u00C4rger mit der Obrigkeit"_s},
        {u"XYZZY"_s, u"XYZZY"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFactTypeText(c.key), c.text) << c.key.toStdString();
}

TEST_F(FactTitles, InputModes)
{
    for (const auto& [language, texts] : {std::pair{u"English"_s, QStringList{u"read only"_s, u"simple input"_s, u"complete input"_s, QString()}},
                                          std::pair{u"German"_s, QStringList{u"nur lesen"_s, u"einfache Eingabe"_s, u"vollständige Eingabe"_s, QString()}}}) {
        test::ShippedLanguage scope(language);
        // Mode 3 lies one past the modes that have a text and must give an empty string.
        for (int mode = 0; mode < 4; ++mode) {
            Options().InputMode = mode;
            EXPECT_EQ(GetInputModeText(), texts[mode]) << mode;
        }
    }
}

TEST_F(FactTitles, OutputTitles)
{
    test::ShippedLanguage scope(u"German"_s);
    CurrentFileName = u"/daten/Familie Ridav.wzk"_s;
    struct Case {
        int liste;
        QString listTitle;
        TOutputView view;
        QString title;
    };
    // Preview tag 10 puts "Fächertafel - " before the chart title; with tag 0 the chart title
    // stands alone.
    TOutputView fan;
    fan.chartPreviewVisible = true;
    fan.chartPreviewTag = 10;
    fan.chartTitle = u"Ahnen von Riro"_s;
    TOutputView chart = fan;
    chart.chartPreviewTag = 0;
    TOutputView book;
    book.bookPreviewVisible = true;
    book.pagePrinterTag = 2;
    // No preview is visible here; printer tag 1 with chart page 11 leads to the fan title, which
    // also wins over the list title "Ignored".
    TOutputView printedFan;
    printedFan.pagePrinterTag = 1;
    printedFan.chartPage = 11;
    printedFan.chartTitle = u"Riro"_s;
    TOutputView oneSheet;
    oneSheet.singleSheetPerson = u"Riro Ridav"_s;
    // A list title may replace the file name or join it: "Familienbuch" keeps the file name behind
    // it, "Ortsbuch" does not. The path is cut down to "Familie Ridav", and "Sonderliste: A/B"
    // comes out as "Sonderliste A B".
    const Case cases[] = {
        {0, QString(), fan, u"Fächertafel - Ahnen von Riro"_s},
        {0, QString(), chart, u"Ahnen von Riro"_s},
        {0, QString(), book, u"Buch - Familie Ridav"_s},
        {0, u"Familienbuch"_s, book, u"Buch - Familienbuch - Familie Ridav"_s},
        {0, u"Ortsbuch"_s, book, u"Buch - Ortsbuch"_s},
        {1, u"Nachkommen von Riro"_s, {}, u"Nachkommen von Riro"_s},
        {2, u"Ignored"_s, printedFan, u"Fächertafel - Riro"_s},
        {0, QString(), {}, u"Familie Ridav - Ahnenliste"_s},
        {2, QString(), {}, u"Familie Ridav - Familienliste"_s},
        {4, QString(), {}, u"Familie Ridav - Personenblätter"_s},
        {4, QString(), oneSheet, u"Personenblatt - Riro Ridav"_s},
        {14, QString(), {}, u"Familie Ridav - Zeugenliste"_s},
        {9, u"Sonderliste: A/B"_s, {}, u"Familie Ridav - Sonderliste A B"_s},
    };
    for (const auto& c : cases) {
        Options().Liste = c.liste;
        TOutputView view = c.view;
        view.listTitle = c.listTitle;
        EXPECT_EQ(GetOutputTitle(view), c.title) << c.liste << " " << c.listTitle.toStdString();
    }
    // For this list the title is made from the switches that are on, joined by "+". With an empty
    // file name the part before " - " goes too.
    Options().Liste = 3;
    Options().GlGeburtstage = false;
    Options().GlHochzeitstage = true;
    Options().GlTodestage = false;
    EXPECT_EQ(GetCurrentOutputTitle(), u"Familie Ridav - Hochzeitstage"_s);
    Options().GlGeburtstage = Options().GlTodestage = true;
    CurrentFileName.clear();
    EXPECT_EQ(GetCurrentOutputTitle(), u"Geburtstage+Hochzeitstage+Todestage"_s);
    // Once the hook supplies a view with a visible chart, its title wins although Liste is still
    // 3.
    OutputTitleHooks.CurrentView = [] {
        TOutputView v;
        v.chartPreviewVisible = true;
        v.chartTitle = u"Tafel"_s;
        return v;
    };
    EXPECT_EQ(GetCurrentOutputTitle(), u"Tafel"_s);
}

TEST_F(FactTitles, DatePlaceClauses)
{
    struct Case {
        QString text, label, place, date;
        bool placeBeforeDate;
        QString expected;
    };
    // A comma and a blank separate text and clause, but a text already ending in a comma gets only
    // the blank, and after a line break or an empty text nothing is added. With neither place nor
    // date the label is dropped too. "Berlin,, Berlin" shrinks to "Berlin" because empty and
    // repeated parts go.
    const Case cases[] = {
        {u"Riro"_s, u"geb."_s, u"Berlin"_s, u"1900"_s, false, u"Riro, geb."_s + kNbsp + u"1900 in Berlin"_s},
        {u"Riro"_s, u"geb."_s, u"Berlin"_s, u"1900"_s, true, u"Riro, geb."_s + kNbsp + u"in Berlin 1900"_s},
        {u"Riro"_s, u"Geburt:"_s, u"Berlin"_s, u"1900"_s, false, u"Riro, Geburt: 1900 in Berlin"_s},
        {u" Riro "_s, u"geb."_s, QString(), QString(), false, u"Riro"_s},
        {u"Riro,"_s, u"geb."_s, QString(), u"1900"_s, false, u"Riro, geb."_s + kNbsp + u"1900"_s},
        {u"Riro\n"_s, u"geb."_s, u"Berlin"_s, QString(), false, u"Riro\ngeb."_s + kNbsp + u"in Berlin"_s},
        {QString(), u"geb."_s, u"Berlin,, Berlin"_s, QString(), false, u"geb."_s + kNbsp + u"in Berlin"_s},
        {u"Riro"_s, QString(), u"Berlin"_s, u"1900"_s, false, u"Riro, 1900 in Berlin"_s},
    };
    for (const auto& c : cases) {
        Options().PlaceBeforeDate = c.placeBeforeDate;
        EXPECT_EQ(AppendDatePlace(c.text, c.label, c.place, c.date), c.expected) << c.text.toStdString() << c.place.toStdString();
        // A place cleaned ahead gives the same clause.
        EXPECT_EQ(AppendCleanDatePlace(c.text, c.label, CleanPlaceParts(c.place), c.date), c.expected)
            << c.text.toStdString() << c.place.toStdString();
    }
    Options().PlaceBeforeDate = false;
    // With the last argument true the label stays even without place and date. The replace removes
    // the blank, so the expected text is "Rirogeb.".
    EXPECT_EQ(AppendDatePlaceLabel(u"Riro"_s, u"geb."_s, QString(), QString(), true), u"Riro geb."_s.replace(u' ', QString()));
    EXPECT_EQ(AppendDatePlaceSuffix(u"Riro"_s, u"geb."_s, u"Berlin"_s, u"1900"_s, u"(x)"_s),
              u"Riro, geb."_s + kNbsp + u"1900 in Berlin (x)"_s);
    EXPECT_EQ(AppendDatePlaceSuffix(u"Riro"_s, u"geb."_s, QString(), QString(), u"(x)"_s), u"Riro (x)"_s);
}

// Every piece loses its blanks at the ends; a piece of blanks only counts
// as no piece, but a place of blanks still calls for the text before it.
TEST_F(FactTitles, DatePlaceClausesTrimEveryPiece)
{
    struct Case {
        QString text, label, place, date, suffix, expected;
    };
    // A null date adds nothing, while a date of blanks still brings the label. In the last case
    // the text of blanks trims to nothing but still gets its comma, unlike the null text before
    // it.
    const Case cases[] = {
        {u"Riro"_s, u"geb."_s, u"  "_s, QString(), QString(), u"Riro, geb."_s + kNbsp + u"in"_s},
        {u"Riro"_s, u"geb."_s, QString(), u" 1900 "_s, QString(), u"Riro, geb."_s + kNbsp + u"1900"_s},
        {u"Riro"_s, u"geb."_s, QString(), u"  "_s, QString(), u"Riro, geb."_s},
        {u"Riro"_s, u"geb. "_s, u" Berlin "_s, u"1900"_s, QString(), u"Riro, geb."_s + kNbsp + u"1900 in Berlin"_s},
        {u" Riro"_s, u"Geburt:"_s, u"Berlin"_s, QString(), u" (x) "_s, u"Riro, Geburt: in Berlin (x)"_s},
        {QString(), QString(), QString(), QString(), u" (x) "_s, u"(x)"_s},
        {u"  "_s, QString(), QString(), u"1900"_s, QString(), u", 1900"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppendCleanDatePlace(c.text, c.label, c.place, c.date, c.suffix), c.expected)
            << c.text.toStdString() << "|" << c.place.toStdString() << "|" << c.date.toStdString();
    Options().DPVSortIndex = 1;
    EXPECT_EQ(AppendDatePlaceValue(u"Riro"_s, u"Beruf:"_s, u"Berlin"_s, u" 1900 "_s, u" Bauer "_s),
              u"Riro, Beruf: 1900 in Berlin Bauer"_s);
}

TEST_F(FactTitles, DatePlaceValueClauses)
{
    // The six orders of date, value and place, indexed by DPVSortIndex.
    const QString orders[] = {
        u"1900 Bauer in Berlin"_s, u"1900 in Berlin Bauer"_s, u"in Berlin 1900 Bauer"_s,
        u"in Berlin Bauer 1900"_s, u"Bauer 1900 in Berlin"_s, u"Bauer in Berlin 1900"_s,
    };
    for (int index = 0; index < 6; ++index) {
        Options().DPVSortIndex = index;
        EXPECT_EQ(AppendDatePlaceValue(u"Riro"_s, u"Beruf:"_s, u"Berlin"_s, u"1900"_s, u"Bauer"_s), u"Riro, Beruf: "_s + orders[index])
            << index;
    }
    // An index past the six orders leaves the label without any piece.
    Options().DPVSortIndex = 6;
    EXPECT_EQ(AppendDatePlaceValue(u"Riro"_s, u"Beruf:"_s, u"Berlin"_s, u"1900"_s, u"Bauer"_s), u"Riro, Beruf:"_s);
    Options().DPVSortIndex = 0;
    // In GEDCOM a value of "Y" only states that the event took place, so it is not printed.
    EXPECT_EQ(AppendDatePlaceValue(u"Riro"_s, u"geb."_s, u"Berlin"_s, u"1900"_s, u"Y"_s), AppendDatePlace(u"Riro"_s, u"geb."_s, u"Berlin"_s, u"1900"_s));
    EXPECT_EQ(AppendDatePlaceValue(u"Riro"_s, u"Beruf"_s, QString(), QString(), u"Bauer"_s), u"Riro, Beruf"_s + kNbsp + u"Bauer"_s);
}

TEST_F(FactTitles, PersonLinksInWebTexts)
{
    TPerson* ann = Make(u"Ann"_s);
    TPerson* bob = Make(u"Bob"_s);
    ann->SetValueByPath(u"_UID"_s, u"AB12"_s);
    // The quote would end the href attribute; the expected file name has an underscore in its
    // place.
    bob->SetValueByPath(u"_UID"_s, u"CD\"34"_s);
    ann->WorkNumber = 7;
    // This number needs 33 bits; its low 32 bits are all ones, which read as a signed number give
    // the anchor "#-1".
    bob->WorkNumber = 0x1FFFFFFFFLL;
    // The characters U+0010 and U+0011 enclose a name to be linked; the first pair belongs to the
    // first person in the list, the second pair to the next.
    const QString text = u"\u0010Ann\u0011 & \u0010Bob\u0011"_s;
    for (const int kind : {6, 7}) {
        // The call takes the used persons off the list, so it is filled anew for each kind.
        QList<TPerson*> links = {ann, bob};
        EXPECT_EQ(TextToHtmlWithLinks(text, &links, kind), u"<a href=\"zq_AB12.htm\">Ann</a> &amp; <a href=\"zq_CD_34.htm\">Bob</a>"_s);
        EXPECT_TRUE(links.isEmpty());
    }
    QList<TPerson*> links = {ann, bob};
    EXPECT_EQ(TextToHtmlWithLinks(text, &links, 0), u"<a href=\"#7\">Ann</a> &amp; <a href=\"#-1\">Bob</a>"_s);
    // A null at the head stops the linking: Bob gets no link either, and both entries stay in the
    // list. The markers still vanish and "&" is still escaped.
    QList<TPerson*> withNull = {nullptr, ann};
    EXPECT_EQ(TextToHtmlWithLinks(text, &withNull, 0), u"Ann &amp; Bob"_s);
    EXPECT_EQ(withNull.size(), 2);
    EXPECT_EQ(TextToHtmlWithLinks(text, nullptr, 0), u"Ann &amp; Bob"_s);
}

TEST_F(FactTitles, SurnamesThatSortAsOne)
{
    // A default-constructed QLocale copies the current default, which is put back at the end. The
    // checks between are EXPECT, so a failing one does not skip that step.
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QList<TPerson*> persons = {Make(u"A"_s, 1, u"Meyer"_s), Make(u"B"_s, 1, u"M\u00FCller"_s),
                                     Make(u"C"_s, 1, u"M\u00DCLLER"_s), nullptr, Make(u"D"_s, 1, u"Schmidt"_s),
                                     Make(u"E"_s, 1, u"M\u00FCller"_s)};
    // The spelling comes from the list, not from the argument, and the capitalised form that sorts
    // the same is not added as a second name.
    EXPECT_EQ(JoinSameSurnames(persons, 0, u"m\u00FCller"_s), u"M\u00FCller"_s);
    EXPECT_EQ(JoinSameSurnames(persons, 0, u"..."_s), u"..."_s);  // no surname
    EXPECT_EQ(JoinSameSurnames(persons, 5, u"M\u00FCller"_s), u"M\u00FCller"_s);
    EXPECT_EQ(JoinSameSurnames(persons, 0, u"Nobody"_s), QString());
    QLocale::setDefault(savedLocale);
}

}  // namespace
