// The person summary of lists and web pages, the navigator's short text and
// the name forms and online-match hint of a person.

#include "PersonFixture.h"
#include "TestEnv.h"
#include "core/FactLabels.h"
#include "core/NodeSearch.h"
#include "core/PersonSummary.h"
#include "core/Privacy.h"
#include "services/Language.h"

#include <functional>
#include <thread>
#include <vector>

namespace wzk::test {
namespace {

class PersonSummary : public PersonTest {
protected:
    void SetUp() override
    {
        PersonTest::SetUp();
        // The tests below change global options and do not all put them back, so each one starts
        // from the defaults.
        ResetOptionsToDefaults();
        // The word before a place is part of the expected texts, as in "1850 in Mainz", so it is
        // set here and does not depend on a default.
        Options().TextBeforePlace1 = QStringLiteral("in");
        Options().TextBeforePlace2 = QStringLiteral("in");
    }

    // A family of the two, with the marriage lines given.
    TMyData* Marry(TPerson* husband, TPerson* wife, const char* lines)
    {
        TMyData* fam = AllData->MakeFamily(husband, wife, true);
        BuildTree(fam, QString::fromUtf8(lines));
        return fam;
    }

    // The defaults ask for the person alone, without partner summaries, web marks or privacy,
    // under the open mask 31. The mask and privacyOn are separate: with the mask alone, a living
    // partner's family lines are not held back.
    static QString Summary(TPerson* p, bool partners = false, int mask = 31, QList<TPerson*>* list = nullptr,
                           bool web = false, bool privacyOn = false)
    {
        return GetPersonSummaryEx(p->Data, list, false, true, true, partners, web, mask, privacyOn);
    }
};

// Lets expected texts be written with visible characters: a backtick for the no-break space, angle
// brackets for the marks around a linked partner, braces for those around a web heading, and a
// plain line feed for CR LF. An expected text therefore cannot contain any of these characters as
// themselves.
QString Text(const char* text)
{
    return QString::fromUtf8(text)
        .replace(u'\n', QStringLiteral("\r\n"))
        .replace(u'`', QChar(0x00A0))
        .replace(u'<', QChar(16))
        .replace(u'>', QChar(17))
        .replace(u'{', QChar(7))
        .replace(u'}', QChar(8));
}

TEST_F(PersonSummary, NamesEventsFactsAndPartnerships)
{
    // The expected labels, such as "Education" and "Source", are the English ones, so this object
    // has to live until the last comparison.
    ShippedLanguage english(QStringLiteral("English"));
    TPerson* hans = Make(QStringLiteral("Hans"), 1, QStringLiteral("Berg"));
    BuildTree(hans->Data, "1 OCCU Schmied\n1 RELI rk\n1 BIRT\n2 DATE 1850\n2 PLAC Mainz\n1 DEAT\n2 DATE 1920\n"
                          "1 EDUC Lehre\n2 DATE 1864\n1 NOTE Ein Leben\n1 SOUR Kirchenbuch");
    TPerson* anna = Make(QStringLiteral("Anna"), 2, QStringLiteral("Kern"));
    BuildTree(anna->Data, "1 BIRT\n2 DATE 1852");
    TPerson* eva = Make(QStringLiteral("Eva"), 2, QStringLiteral("Lenz"));
    TPerson* rosa = Make(QStringLiteral("Rosa"), 2, QStringLiteral("Ort"));
    // Four kinds of partnership: with dated events, with a bare MARR Y, with a status of not
    // married, and without a partner. The two marriages are numbered I. and II.; the other two get
    // the sign o-o and no number.
    Marry(hans, anna, "1 MARR\n2 DATE 1875\n2 PLAC Mainz\n1 DIV\n2 DATE 1880");
    Marry(hans, eva, "1 MARR Y\n1 NOTE Zweite Ehe");
    Marry(hans, rosa, "1 _STAT NOT MARRIED");
    Marry(hans, nullptr, "1 _MARR N");

    // Notes and sources at the end (ListNoteSourceAtEnd), after an empty line
    // when partnerships were numbered.
    EXPECT_EQ(Summary(hans), Text("Berg, Hans, rk, Schmied\n"
                                  "*`1850 in Mainz\n"
                                  "+`1920\n\n"
                                  "Education: 1864 Lehre\n\n"
                                  "I. oo`1875 in Mainz: Kern, Anna\n"
                                  "o|o`1880\n\n"
                                  "II. oo Lenz, Eva\n"
                                  "Zweite Ehe\n\n"
                                  "o-o Ort, Rosa\n\n"
                                  "o-o ...\n\n"
                                  "Ein Leben\n"
                                  "Source: Kirchenbuch"));
    Options().ListNoteSourceAtEnd = false;
    // With the option off, the note and the source follow the person's own facts and stand in
    // front of the partnerships.
    EXPECT_TRUE(Summary(hans).startsWith(Text("Berg, Hans, rk, Schmied\n*`1850 in Mainz\n+`1920\n\n"
                                              "Education: 1864 Lehre\nEin Leben\nSource: Kirchenbuch\n\n"
                                              "I. oo`1875")));
    Options().ListNoteSourceAtEnd = true;
    // The sign is state outside the call. It reads "oo" here although the last partnerships
    // written had o-o, so that sign does not carry over into a later text.
    EXPECT_EQ(PendingMarriageSign(), "oo");

    // Privacy level 0: name and partnerships; level 1 adds occupation and
    // religion; level 2 the events without dates.
    EXPECT_EQ(Summary(anna, false, 0), Text("Kern, Anna\n\noo Berg, Hans"));
    EXPECT_EQ(Summary(hans, false, 1).section(QStringLiteral("\r\n"), 0, 0), "Berg, Hans, rk, Schmied");
    // Sections 0 to 2 are the first three lines. Without its date the birth keeps its place, while
    // the death has no place and shrinks to the bare sign.
    EXPECT_EQ(Summary(hans, false, 2).section(QStringLiteral("\r\n"), 0, 2),
              Text("Berg, Hans, rk, Schmied\n*`in Mainz\n+"));

    // With partners: each partner's own summary follows, without partnerships.
    EXPECT_EQ(Summary(anna, true), Text("Kern, Anna\n*`1852\n\noo`1875 in Mainz\no|o`1880\n\n"
                                        "Berg, Hans, rk, Schmied\n*`1850 in Mainz\n+`1920\n\n"
                                        "Education: 1864 Lehre\nEin Leben\nSource: Kirchenbuch"));
}

TEST_F(PersonSummary, NamesTypesReligionAndPrivacy)
{
    ShippedLanguage german(QStringLiteral("German"));
    TPerson* p = Make(QStringLiteral("Anna"), 2, QStringLiteral("Berg"));
    // BuildTree hangs level 1 lines below the node it is given, so this TYPE belongs to the name
    // line Make created and not to the person.
    BuildTree(p->Data->FindChild(u"NAME"), "1 TYPE birth");
    BuildTree(p->Data, "1 NAME\n2 GIVN Anni\n2 SURN Berg\n2 TYPE aka\n1 NAME\n2 SURN Bergh\n2 TYPE sort\n"
                       "1 NAME\n2 SURN Berck\n2 TYPE Sort\n1 RELI ev.\n2 DATE 1870");
    // A religion with a date is a fact of its own; sort names, whatever the
    // letter case of their type, are not shown.
    EXPECT_EQ(Summary(p), Text("Berg, Anna (Geburtsname) [Geburtsname], Berg, Anni (auch genannt)\n\n1870 ev."));
    // Without a name, and as a web page heading.
    BarePerson nameless;
    EXPECT_EQ(GetPersonSummaryEx(nameless.Data, nullptr, false, true, true, false, false, 31, false), "...");
    EXPECT_EQ(GetPersonSummaryEx(nameless.Data, nullptr, false, true, true, false, true, 31, false), Text("{...}"));
    EXPECT_EQ(GetPersonSummaryEx(p->Data, nullptr, false, true, true, false, true, 31, false),
              Text("{Berg, Anna (Geburtsname)}[Geburtsname], Berg, Anni (auch genannt)\n\n1870 ev."));

    // Only the first name line carries the record number.
    Options().NoAfterName2 = 3;
    // The names are asked for directly here, without a summary around them, so the test itself
    // sets the mark of the record to 0 first, and again before the second direct call.
    SetMark(p->Data, 0);
    EXPECT_EQ(GetNamesText(p->Data, QString(), false, true, QStringLiteral("; ")),
              "Berg, Anna [" + p->GetXrefId() + "] (Geburtsname); Berg, Anni (auch genannt)");
    Options().NoAfterName2 = 0;
    // The other names: the separator only between names, never in front.
    SetMark(p->Data, 0);
    const QString others = p->GetOtherNamesText(QStringLiteral("; "));
    EXPECT_FALSE(others.startsWith(u';')) << others.toStdString();
    EXPECT_EQ(others.count(QStringLiteral("; ")), 1) << others.toStdString();
    EXPECT_TRUE(others.contains(QStringLiteral("Anni"))) << others.toStdString();
    EXPECT_FALSE(others.contains(QStringLiteral("Berck"))) << others.toStdString();

    // A private person gives nothing; a private partner is left out while
    // the marriage stays.
    Options().NoPrintPrivacy = true;
    TPerson* secret = Make(QStringLiteral("Geheim"), 1, QStringLiteral("Kern"));
    // With NoPrintPrivacy on, this line makes the person private. His own summary is empty, and
    // Anna's shows the marriage as its date alone, without his name.
    secret->Data->AddChildByPath(u"RESN", QStringLiteral("confidential"));
    Marry(secret, p, "1 MARR\n2 DATE 1890");
    EXPECT_EQ(Summary(secret), "");
    EXPECT_EQ(Summary(p), Text("Berg, Anna (Geburtsname) [Geburtsname], Berg, Anni (auch genannt)\n\n1870 ev.\n\n"
                               "oo`1890"));
}

// A family belongs to both partners: with privacy on, a dead person's entry
// shows the marriage, family events, notes and sources of a partnership with
// a living partner only as the partner's privacy allows; with privacy off
// (the open mask alone) everything is shown.
TEST_F(PersonSummary, FamilyLinesFollowTheStricterPartner)
{
    ShippedLanguage english(QStringLiteral("English"));
    // Hans and Eva have death dates. Lena was born in 1990 and has none, so she is the living
    // partner whose privacy decides about the second family.
    TPerson* hans = Make(QStringLiteral("Hans"), 1, QStringLiteral("Berg"));
    BuildTree(hans->Data, "1 BIRT\n2 DATE 1850\n1 DEAT\n2 DATE 1900");
    TPerson* eva = Make(QStringLiteral("Eva"), 2, QStringLiteral("Lenz"));
    BuildTree(eva->Data, "1 DEAT\n2 DATE 1890");
    TPerson* lena = Make(QStringLiteral("Lena"), 2, QStringLiteral("Kern"));
    BuildTree(lena->Data, "1 BIRT\n2 DATE 1990\n1 NOTE Lenas Notiz");
    Marry(hans, eva, "1 MARR\n2 DATE 1875\n2 PLAC Mainz\n1 NOTE Erste Ehe\n1 SOUR Kirchenbuch");
    Marry(hans, lena, "1 ENGA\n2 DATE 2014\n1 MARR\n2 DATE 12 MAY 2015\n2 PLAC Hochzeitsort\n2 SOUR Trauregister\n"
                      "1 NOTE Familiennotiz\n1 SOUR Klinikakte");
    // Texts expected in the printed form whatever the case. Lena's name is among them, because
    // only the web pages hide it.
    const QStringList dead{"Lenz, Eva", "1875", "Mainz", "Erste Ehe", "Kirchenbuch", "Kern, Lena"};
    const QStringList living{"2014", "2015", "Hochzeitsort", "Trauregister", "Familiennotiz", "Klinikakte",
                             "Lenas Notiz"};
    // A copy, not a reference: each case changes the global options and has to start from the same
    // state again.
    const TOptions defaults = Options();
    // The setup runs after the options are put back. The hidden list names the texts that must be
    // missing; all others of both lists must be there.
    const struct {
        const char* name;
        bool privacyOn;
        std::function<void()> setup;
        QStringList hidden;
    } cases[] = {
        {"privacy on", true, [] {}, living},
        {"privacy off", false, [] {}, {}},
        // Places without dates, notes but no sources of the living.
        {"level 2 with notes", true,
         [] {
             // Together these settings let the place, the family note and Lena's own note through,
             // while both dates and both sources stay hidden.
             Options().DSLRB = 2;
             Options().DSLebende = true;
             Options().DSLAnmerkungen = 1;
         },
         {"2014", "2015", "Trauregister", "Klinikakte"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options() = defaults;
        c.setup();
        // Hans's own mask must be fully open. Otherwise a missing text could come from his
        // privacy, and the case would say nothing about that of the partner.
        ASSERT_EQ(GetPrivacyMask(hans), kPrivacyShowAll);
        // The web pages apply privacy with their own option, which also
        // hides a living partner's name.
        Options().HTMLDatenschutz = c.privacyOn;
        for (const bool web : {false, true}) {
            const QString text = Summary(hans, true, GetPrivacyMask(hans), nullptr, web, c.privacyOn);
            QStringList hidden = c.hidden;
            // The web page gives Lena neither name nor summary, so her note goes too, even in the
            // case whose settings let notes through.
            if (web && c.privacyOn)
                hidden << QStringLiteral("Kern, Lena") << QStringLiteral("Lenas Notiz");
            for (const QString& secret : dead + living)
                EXPECT_EQ(text.contains(secret), !hidden.contains(secret))
                    << qPrintable(secret) << "\n" << qPrintable(text);
        }
    }
}

TEST_F(PersonSummary, WebPagesLinkPartnersAndHideTheLiving)
{
    ShippedLanguage english(QStringLiteral("English"));
    TPerson* hans = Make(QStringLiteral("Hans"), 1, QStringLiteral("Berg"));
    BuildTree(hans->Data, "1 DEAT\n2 DATE 1900");
    TPerson* anna = Make(QStringLiteral("Anna"), 2, QStringLiteral("Kern"));
    TPerson* eva = Make(QStringLiteral("Eva"), 2, QStringLiteral("Lenz"));
    BuildTree(eva->Data, "1 DEAT\n2 DATE 1890");
    Marry(hans, anna, "1 MARR Y");
    Marry(hans, eva, "1 MARR Y");
    QList<TPerson*> list;
    // Anna has no death and no dates, so she appears as dots without a link, even though privacyOn
    // is false in this call. Eva has a death date and is linked. The first fact follows the
    // heading without a line break.
    EXPECT_EQ(Summary(hans, false, 31, &list, true),
              Text("{Berg, Hans}+`1900\n\nI. oo ...\n\nII. oo <Lenz, Eva>\n"));
    // The list gets both partners in the order of the families, also Anna, whose name is not
    // shown. It follows the partnerships and not the links.
    EXPECT_EQ(list, (QList<TPerson*>{anna, eva}));
}

TEST_F(PersonSummary, NavigatorShortText)
{
    ShippedLanguage english(QStringLiteral("English"));
    TPerson* hans = Make(QStringLiteral("Hans"), 1, QStringLiteral("Berg"));
    // Without any facts or families the text is the name alone, with no line break after it.
    EXPECT_EQ(BuildPersonShortText(hans), "Berg, Hans");
    BuildTree(hans->Data, "1 RELI rk\n1 BIRT\n2 DATE 1850\n2 PLAC Mainz\n1 CHR\n2 DATE 1850\n"
                          "1 DEAT\n2 DATE 1920\n1 BURI\n2 PLAC Mainz");
    TPerson* anna = Make(QStringLiteral("Anna"), 2, QStringLiteral("Kern"));
    TPerson* eva = Make(QStringLiteral("Eva"), 2, QStringLiteral("Lenz"));
    Marry(hans, anna, "1 MARR\n2 DATE 1875\n2 PLAC London,England\n1 DIV Y");
    Marry(hans, eva, "1 MARR Y");
    Marry(hans, nullptr, "1 _STAT NOT MARRIED");
    // Partnerships stand between the christening and the death. Unlike in the summary, the number
    // comes after the sign, the partner's given name comes first, and a divorce is a mark in
    // brackets at the end of the line, for which DIV Y is enough.
    EXPECT_EQ(BuildPersonShortText(hans), "Berg, Hans\r\nrk\r\n* 1850 in Mainz\r\n~ 1850\r\n"
                                          "oo I. 1875 in London,England: Anna Kern (o|o)\r\noo II. Eva Lenz\r\no-o ...\r\n"
                                          "+ 1920\r\n[] in Mainz");
    EXPECT_EQ(PendingMarriageSign(), "oo");
    BuildTree(anna->Data, "1 OCCU Näherin");
    // With one partnership the number is dropped. The divorce belongs to the shared family, so it
    // shows on Anna's side as well.
    EXPECT_EQ(BuildPersonShortText(anna), "Kern, Anna\r\nNäherin\r\noo 1875 in London,England: Hans Berg (o|o)");
}

TEST_F(PersonSummary, NameFormsAndOnlineMatches)
{
    ShippedLanguage english(QStringLiteral("English"));
    TPerson* p = Make(QStringLiteral("Anna Maria"), 2, QStringLiteral("Berg"));
    p->Data->SetValueByPath(u"NAME._MARNM", QStringLiteral("Schmidt"));
    Options().Geburtsname = QStringLiteral("née");
    struct Case {
        int mode;
        bool upper;
        const char* surname;
    } cases[] = {{0, false, "Berg"}, {1, false, "Schmidt"}, {2, false, "Schmidt née Berg"}, {2, true, "SCHMIDT née BERG"}};
    // Mode 0 gives the surname itself, mode 1 the married name, and mode 2 both, joined by the
    // text of the Geburtsname option. Capitals apply to the two names and leave the joining word
    // as it is.
    for (const Case& c : cases) {
        Options().FamilyNameMode = c.mode;
        Options().FNUppercase = c.upper;
        EXPECT_EQ(p->GetSurnameAsShown(), QString::fromUtf8(c.surname));
    }
    p->SetSurname(QString());
    // Mode 2 with capitals is still set from the last case. Without a surname there is nothing to
    // put after the joining word, so both drop out. GetPersonMarriedName does not apply the
    // capitals.
    EXPECT_EQ(p->GetSurnameAsShown(), "SCHMIDT");
    EXPECT_EQ(GetPersonMarriedName(p, false), "Schmidt");
    // As no call name is stored yet, the first of the two given names stands in.
    EXPECT_EQ(p->GetCallNameOrFirstGiven(), "Anna");
    p->Data->SetValueByPath(u"NAME._RUFNAME", QStringLiteral("Maria"));
    EXPECT_EQ(p->GetCallName(), "Maria");

    // -1 means that no count is known, which the hint shows as a question mark. It has to be kept
    // apart from 0, a known count without matches.
    EXPECT_EQ(p->OnlineMatchCount(), -1);
    EXPECT_EQ(p->GetOnlineMatchHint(), "Online search\nMyHeritage: ?");
    p->Data->SetValueByPath(u"_INET._MHRM", QStringLiteral("3"));
    EXPECT_EQ(p->OnlineMatchCount(), 3);
    p->Data->SetValueByPath(u"_INET._MHRM", QStringLiteral("x"));
    p->Data->SetValueByPath(u"_INET._MHSM", QStringLiteral("0"));
    // The "x" is no number and adds nothing, but the 0 in the other line is enough to make the
    // count known.
    EXPECT_EQ(p->OnlineMatchCount(), 0);
    EXPECT_EQ(p->GetOnlineMatchHint(), "Online search\nMyHeritage: 0");
}

// Summaries built on several threads at once, of persons that cite the same
// source and share families, come out as built one after the other.
TEST_F(PersonSummary, ThreadsGiveTheSameTexts)
{
    ShippedLanguage english(QStringLiteral("English"));
    // Options are global and read by all the threads, so they are set before the first one starts
    // and left alone while they run.
    Options().ListShortenSources = false;
    TMyData* source = AllData->NewRecord(QStringLiteral("SOUR"), QStringLiteral("@S1@"));
    BuildTree(source, "1 TITL Kirchenbuch\n1 NOTE Verfilmt");
    std::vector<TPerson*> persons;
    for (int i = 0; i < 24; ++i) {
        // Even numbers get sex 1 and odd ones 2, so each neighbouring pair can be husband and
        // wife.
        TPerson* p = Make(QStringLiteral("P%1").arg(i), 1 + i % 2, QStringLiteral("Berg"));
        BuildTree(p->Data, QStringLiteral("1 BIRT\n2 DATE %1\n2 SOUR @S1@\n3 PAGE %2\n1 SOUR @S1@").arg(1800 + i).arg(i));
        persons.push_back(p);
    }
    // Marries 0 with 1, 2 with 3 and so on. Thread t takes the persons t, t + 4, t + 8, so the two
    // partners of a family fall to different threads, which then read the same family record.
    for (int i = 0; i + 1 < 24; i += 2)
        Marry(persons[size_t(i)], persons[size_t(i + 1)], "1 MARR\n2 DATE 1830\n2 SOUR @S1@");
    // The reference texts are built on this thread alone, before any other starts.
    QStringList expected;
    for (TPerson* p : persons)
        expected << GetPersonSummary(p->Data, false, true, true, true);
    // Each thread writes to its own list, and the vector has its full size from the start, so the
    // results need no lock.
    std::vector<QStringList> results(4);
    std::vector<std::thread> threads;
    // The loop counter t is captured by value, because it moves on while the thread runs; the rest
    // is shared by reference and outlives the threads.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each thread builds its 6 summaries 20 times to make overlapping work likely, but
            // stores those of the last round only, so its list has one text per person.
            for (int round = 0; round < 20; ++round)
                for (size_t i = size_t(t); i < persons.size(); i += 4)
                    if (round == 19)
                        results[size_t(t)] << GetPersonSummary(persons[i]->Data, false, true, true, true);
                    else
                        GetPersonSummary(persons[i]->Data, false, true, true, true);
        });
    // The results may be read only after all the threads have ended.
    for (std::thread& th : threads)
        th.join();
    for (size_t i = 0; i < persons.size(); ++i)
        EXPECT_EQ(results[i % 4][qsizetype(i / 4)], expected[qsizetype(i)]) << i;
    // Equal texts could also be equally empty, so one is checked for its source: title, note and
    // then the page, which is 0 for the first person.
    EXPECT_TRUE(expected[0].contains(QStringLiteral("Source: Kirchenbuch; Verfilmt, 0")));
}

}  // namespace
}  // namespace wzk::test
