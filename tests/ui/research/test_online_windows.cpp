// The internet search window and the GEDBAS upload window on the main
// window's family, the services answered by a stand-in HTTPS server on
// 127.0.0.1.  With WZK_SCREENSHOT_DIR set both windows are saved as pictures
// in English and German.

#include "HttpsStandIn.h"
#include "MainCommandsFixture.h"
#include "Screenshots.h"
#include "base/Clock.h"
#include "core/MyData.h"
#include "fileio/OpenDispatcher.h"
#include "platform/SettingsFile.h"
#include "research/GedbasUpload.h"
#include "research/InternetSearch.h"
#include "research/OnlineMatching.h"
#include "settings/SettingsStore.h"
#include "ui/research/GedbasForm.h"
#include "ui/research/InternetSearchForm.h"
#include "ui/research/ResearchWiring.h"
#include "ui/widgets/FormSupport.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

namespace wzk::test {
namespace {

// Drives the internet search window and the upload window end to end against an HTTPS server run
// by the test itself. A test sets the server's answer, triggers a search, listing or upload, lets
// the event loop run until the result arrives, then checks the notices, the requests received, the
// tree and the opened links. Host settings steer the requests to that server, credentials live in
// a hash, and the clock stands at 16 December 2026. Windows, options and settings are shared by
// all tests, so the fixture resets much of that state after each one, and tests put back some
// options themselves.
class OnlineUrlCatcher : public QObject {
    Q_OBJECT
public:
    OnlineUrlCatcher()
    {
        // Qt calls the handler slot by its name, so "Open" has to stay a slot spelled exactly like
        // this. While the catcher lives, links of these three schemes land in the list instead of
        // starting a browser.
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~OnlineUrlCatcher() override
    {
        // Handlers are registered for the whole process, so the same three schemes must be
        // released here. A scheme added to the constructor belongs in this list too.
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Links in the order they were opened; a test that checks several cases clears it before each
    // one.
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

// Keeps secrets in memory, so a test neither reads nor changes the keyring of the machine it runs
// on.
class OnlineSecrets final : public ISecretStore {
public:
    // A name that was never stored yields an empty string inside the optional, not an empty
    // optional.
    std::optional<QString> Read(const QString& name) override { return values.value(name); }
    bool Write(const QString& name, const QString& value) override
    {
        values.insert(name, value);
        return true;
    }
    // True only if the name was stored before.
    bool Remove(const QString& name) override { return values.remove(name) > 0; }
    // Public so that tests can plant a secret before a window reads it and look up what a window
    // has written.
    QHash<QString, QString> values;
};

class OnlineWindowsTest : public MainCommandsTest {
protected:
    void SetUp() override
    {
        // The base comes first because the main window behind m_form is used a few lines further
        // down.
        MainCommandsTest::SetUp();
        // Search dates are written from this clock, which is why a test can expect the exact text
        // "16 DEC 2026".
        SetFixedNow(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        InstallResearchWindows();
        InstallMainCommands();
        m_form->UpdateMenuStates();
        SetSecretStore(&secrets);
        ForgetSessionSecrets();
        // Same day as the fixed clock. A match whose _RDATE is 16 DEC 2026 therefore counts as new
        // and gets its icon.
        TInternetSearchForm::DataLoadDate = QDate(2026, 12, 16);
    }
    void TearDown() override
    {
        // The search is released before the hit list and the windows it reports to are cleared and
        // hidden.
        FreeInternetSearch();
        InternetSearchForm().ClearHits();
        InternetSearchForm().hide();
        GedbasForm().hide();
        // The host settings name a server that exists only during one test, so they must not carry
        // over into the next.
        for (const char* key : {"MatchingHost", "MatchingWebHost"})
            WriteIniString(QStringLiteral("InternetSearch"), QString::fromLatin1(key), QString());
        WriteIniString(QStringLiteral("Gedbas"), QStringLiteral("RestHost"), QString());
        // The store is a member of this fixture. It has to be unhooked before the fixture is
        // destroyed, or a dangling pointer would remain.
        SetSecretStore(nullptr);
        ForgetSessionSecrets();
        ClearFixedNow();
        OnlineSearchActive = false;
        MainCommandsTest::TearDown();
    }
    // Writes stored search results under the person's _INET record. Each line is a tag, a blank
    // and the value.
    static void SetInet(TPerson* p, const QStringList& lines)
    {
        // An existing _INET record is extended, so a second call adds to the first instead of
        // creating another record.
        TMyData* inet = p->Data->FindChild(u"_INET");
        if (!inet)
            inet = p->Data->ForcePath(u"_INET");
        // Only the first blank separates: "_RDATE 16 DEC 2026" gives the path _RDATE and the value
        // "16 DEC 2026".
        for (const QString& l : lines)
            inet->SetValueByPath(l.section(u' ', 0, 0), l.section(u' ', 1));
    }
    // Points the matching service at the given server and supplies the four credentials. Call it
    // before a search starts.
    void UseStandIn(const HttpsStandIn& server)
    {
        WriteIniString(QStringLiteral("InternetSearch"), QStringLiteral("MatchingHost"), server.Host());
        // Differs from the request host on purpose: result links are opened only when they lead to
        // this web host, which the single person test checks.
        WriteIniString(QStringLiteral("InternetSearch"), QStringLiteral("MatchingWebHost"), QStringLiteral("www.example.org"));
        for (const char* name : {"MyHeritageClientKey", "MyHeritageTokenId", "MyHeritageTokenSecret", "MyHeritageSigningKey"})
            secrets.values.insert(QString::fromLatin1(name), QStringLiteral("x"));
    }
    // Texts of one column from top to bottom, in the order the tree currently shows, so it reveals
    // the effect of sorting.
    static QStringList Column(QTreeWidget* tree, int column)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(column);
        return out;
    }
    OnlineSecrets secrets;
};

TEST_F(OnlineWindowsTest, StoredMatchesAreListedAtOnceWithHintsTotalsAndOrder)
{
    // Three cases: 3 matches with a date and a note, zero matches, and 700 + 600 = 1300 matches
    // without a date.
    SetInet(Person("@I1@"), {QStringLiteral("_MHRM 3"), QStringLiteral("_RDATE 16 DEC 2026"), QStringLiteral("_MHAV new photos")});
    SetInet(Person("@I2@"), {QStringLiteral("_MHRM 0"), QStringLiteral("_MHSM 0")});
    SetInet(Person("@I3@"), {QStringLiteral("_MHRM 700"), QStringLiteral("_MHSM 600")});
    TInternetSearchForm& form = InternetSearchForm();
    form.show();
    QTreeWidget* tree = form.HitDataTree;
    // The person with two zero counts is not listed, so two of the three remain.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("_PersonCount"))->text(), QStringLiteral("2"));
    // 3 + 700 + 600 = 1303. The label groups digits by locale, so the expected text is built the
    // same way.
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("_MHMatchesCount"))->text(), QLocale().toString(1303));
    EXPECT_FALSE(form.Progress->isVisible());
    EXPECT_TRUE(form.Start->isEnabled());
    EXPECT_FALSE(form.Stop->isEnabled());
    EXPECT_FALSE(form.ShowResult->isEnabled());
    // the hint of a person without smart-match count; the new mark by date
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        // The initial row order is not assumed; the row is recognised by its match total.
        const bool karl = item->text(1) == u"3";
        EXPECT_EQ(item->toolTip(1), karl ? QStringLiteral("3 Record Matches\r\nnew photos")
                                         : QStringLiteral("700 Record Matches\r\n600 Smart Matches"));
        EXPECT_EQ(item->icon(2).isNull(), !karl);
    }
    // by matches, then by find date: without a date first
    tree->sortByColumn(1, Qt::AscendingOrder);
    // Shows that the column sorts by number: as text, "1300" would come before "3".
    EXPECT_EQ(Column(tree, 1), (QStringList{"3", "1300"}));
    tree->sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(Column(tree, 1), (QStringList{"1300", "3"}));
    tree->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(form.ShowResult->isEnabled());
    // a deleted person leaves the list
    NotifyPersonRemovedOrReplaced(Person("@I3@"), nullptr);
    // Both the tree and the list behind it must drop the person, or a row would point to a deleted
    // record.
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(InternetHitList().size(), 1);
}

TEST_F(OnlineWindowsTest, SinglePersonSearchOpensTheServicePageOrTells)
{
    HttpsStandIn server;
    UseStandIn(server);
    OnlineUrlCatcher urls;
    Options().InternetSearchVariant = 2;  // consent given in the options
    Options().InternetSearchNotLiving = false;
    TPerson* p = Person("@I1@");
    // Each row pairs a server reply with the notice expected, null for none, and whether a page
    // opens. The second row has 4 matches but a link to a foreign host, so nothing opens and no
    // notice appears.
    const struct {
        StandInReply reply;
        const char* notice;
        bool opens;
    } rows[] = {
        {{200, R"({"link":"https://www.example.org/res?id=1","record_matches":{"pending":2}})"}, nullptr, true},
        {{200, R"({"link":"https://evil.test/res?id=1","record_matches":{"pending":4}})"}, nullptr, false},
        {{200, R"({"record_matches":{"pending":0},"smart_matches":{"pending":0}})"}, "NoInternetMatchFound", false},
        {{429, ""}, "InternetServiceBusy", false},
        {{503, ""}, "NoInternetConnection", false},
    };
    for (const auto& r : rows) {
        // Capturing the row by reference is fine because the loop waits for the reply before
        // moving on.
        server.answer = [&r](const StandInRequest&) { return r.reply; };
        TestUi().Reset();
        urls.opened.clear();
        bool done = false;
        SearchPersonOnline(p, false, [&] { done = true; });
        ASSERT_TRUE(WaitFor([&] { return done; }));
        EXPECT_EQ(TestUi().Keys(), r.notice ? QStringList{QString::fromLatin1(r.notice)} : QStringList()) << r.reply.body.toStdString();
        EXPECT_EQ(urls.opened.size(), r.opens ? 1 : 0) << r.reply.body.toStdString();
    }
    EXPECT_EQ(p->GetValueByPath(u"_INET._SDATE"), QStringLiteral("16 DEC 2026"));
    // The third reply was the last to carry counts, and they were 0. The 429 and 503 replies after
    // it leave the stored count alone.
    EXPECT_EQ(p->GetValueByPath(u"_INET._MHRM"), QStringLiteral("0"));
    // a presumed living person is kept back while the options say so
    TPerson* living = Person("@I15@");
    living->Data->SetValueByPath(u"BIRT.DATE", QStringLiteral("1995"));
    // With a limit of 100 years, someone born in 1995 is 31 at the fixed date and so presumed
    // living. The old limit is put back below.
    const int maxAge = Options().DSmaxAlter;
    Options().DSmaxAlter = 100;
    ASSERT_TRUE(living->IsPresumedLiving());
    Options().InternetSearchNotLiving = true;
    // The rows above have already sent requests, so the count is compared with its value now
    // rather than with zero.
    const qsizetype before = server.requests.size();
    TestUi().Reset();
    SearchPersonOnline(living);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("LivingPersonNotSent")});
    // Gives a request that was queued by mistake the chance to show up before the count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests.size(), before);
    Options().DSmaxAlter = maxAge;
    // refused consent sends nothing and shows nothing
    Options().InternetSearchVariant = 0;
    OnlineSearchActive = false;
    const qsizetype sent = server.requests.size();
    TestUi().Reset();
    // Answers the consent question with No by its key, regardless of the order in which questions
    // come.
    TestUi().answersByKey.insert(QStringLiteral("InternetSearchInfoOnce"), IDNO);
    SearchPersonOnline(p);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests.size(), sent);
}

TEST_F(OnlineWindowsTest, StartRunsTheSearchAndTheButtonsFollowIt)
{
    HttpsStandIn server;
    UseStandIn(server);
    // Every person gets one match, so the number of requests and the number of listed hits must
    // both equal the number of persons.
    server.answer = [](const StandInRequest&) {
        return StandInReply{200, R"({"record_matches":{"pending":1},"smart_matches":{"pending":0}})"};
    };
    Options().InternetSearchVariant = 2;
    Options().InternetSearchNotLiving = false;
    TInternetSearchForm& form = InternetSearchForm();
    form.show();
    form.StartClick();
    // Checked right after the click, before events are processed: the flag and the buttons change
    // at once, not with the first reply.
    EXPECT_TRUE(OnlineSearchActive);
    EXPECT_FALSE(form.Start->isEnabled());
    EXPECT_TRUE(form.Stop->isEnabled());
    // A longer limit than elsewhere, since one request goes out for each person in the family.
    ASSERT_TRUE(WaitFor([] { return !InternetSearchRunning(); }, 60000));
    EXPECT_TRUE(form.Start->isEnabled());
    EXPECT_FALSE(form.Stop->isEnabled());
    EXPECT_FALSE(OnlineSearchActive);
    EXPECT_EQ(server.requests.size(), CountAllPersons());
    EXPECT_EQ(form.HitDataTree->topLevelItemCount(), CountAllPersons());
    EXPECT_EQ(m_form->findChild<QAction*>(QStringLiteral("TBInternet"))->property("image").toString(),
              QStringLiteral("internet_search_found"));
    // The matches belong to this family: another family, opened or new,
    // shows the plain button.
    struct Case {
        const char* name;
        std::function<void()> replace;
    };
    // The assertion inside the first lambda leaves only that lambda when it fails; the loop below
    // still goes on to its checks.
    const Case cases[] = {
        {"opened", [this] { ASSERT_TRUE(m_form->OpenFileByName(m_family)); }},
        {"new", [this] { m_form->ResetForNewData(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mark is set by hand for each case. Otherwise the second would start with the plain
        // button left by the first and prove nothing.
        m_form->findChild<QAction*>(QStringLiteral("TBInternet"))->setProperty("image", QStringLiteral("internet_search_found"));
        c.replace();
        EXPECT_EQ(m_form->findChild<QAction*>(QStringLiteral("TBInternet"))->property("image").toString(),
                  QStringLiteral("internet_search"));
    }
}

TEST_F(OnlineWindowsTest, ClosingWhileSearchingAsksUntilTheBoxIsUnticked)
{
    HttpsStandIn server;
    UseStandIn(server);
    // The test depends on the search staying unfinished from the start click to the stop click.
    server.answer = [](const StandInRequest&) { return StandInReply{200, "{}", "application/json", true}; };
    Options().InternetSearchVariant = 2;
    Options().CloseDialogWarning = true;
    TInternetSearchForm& form = InternetSearchForm();
    form.show();
    form.StartClick();
    ASSERT_TRUE(InternetSearchRunning());
    // a new start replaces the running search and keeps it switched on
    StartInternetSearch();
    EXPECT_TRUE(InternetSearchRunning());
    EXPECT_TRUE(OnlineSearchActive);
    TestUi().Reset();
    // Cancel in the question means the window stays open.
    TestUi().answers << IDCANCEL;
    form.Close->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("InternetSearchContinuesInBackground")});
    TestUi().Reset();
    TestUi().answers << IDOK;
    // OK closes the window, and the ticked box switches the warning off both in the options and in
    // the settings file.
    TestUi().dontShowAgainAnswer = true;
    form.Close->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(InternetSearchRunning());  // the search goes on
    EXPECT_FALSE(Options().CloseDialogWarning);
    // The default passed is 1, so reading 0 proves that the value was really written.
    EXPECT_EQ(ReadIniInteger(QStringLiteral("InternetSearch"), QStringLiteral("CloseDialogWarning"), 1), 0);
    form.show();
    TestUi().Reset();
    form.Close->click();
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    form.StopClick();
    EXPECT_FALSE(InternetSearchRunning());
    // Both places are restored, since the choice would otherwise silence the question in later
    // tests.
    Options().CloseDialogWarning = true;
    WriteIniInteger(QStringLiteral("InternetSearch"), QStringLiteral("CloseDialogWarning"), 1);
}

TEST_F(OnlineWindowsTest, GedbasWindowListsTicksOneAndUploads)
{
    HttpsStandIn server;
    WriteIniString(QStringLiteral("Gedbas"), QStringLiteral("RestHost"), server.Host());
    // The file listing is recognised by the end of its address; any other request, the upload
    // included, gets an empty object with status 200.
    server.answer = [](const StandInRequest& r) {
        if (r.target.endsWith("myFiles"))
            return StandInReply{200, R"([{"id":11,"title":"Berg","description":"a","status":"ok","last_updated":"2026-01-01","number_of_persons":12,"number_of_families":4,"views":1},
                                     {"id":12,"title":"Lenz","description":"b","status":"ok","last_updated":"2026-02-01","number_of_persons":1300,"number_of_families":400,"views":20}])"};
        return StandInReply{200, "{}"};
    };
    TGedbasForm& form = GedbasForm();
    form.show();
    // without a key nothing is sent and nothing can be
    EXPECT_FALSE(form.RefreshButton->isEnabled());
    EXPECT_FALSE(form.UploadButton->isEnabled());
    EXPECT_FALSE(form.ExchangeButton->isEnabled());
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(form.ApiKeyEdit->echoMode(), QLineEdit::Password);
    form.ApiKeyEdit->setText(QStringLiteral("key"));
    form.RefreshButtonClick();
    ASSERT_TRUE(WaitFor([&] { return form.GedbasList->topLevelItemCount() == 2; }));
    EXPECT_TRUE(form.RefreshButton->isEnabled());
    // Column 5 holds the number of persons, shown without digit grouping.
    EXPECT_EQ(form.GedbasList->topLevelItem(1)->text(5), QStringLiteral("1300"));
    form.GedbasList->topLevelItem(0)->setCheckState(0, Qt::Checked);
    form.GedbasList->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // Ticking the second entry has unticked the first: at most one file can be the target of an
    // exchange.
    EXPECT_EQ(form.GedbasList->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(form.TickedId(), QStringLiteral("12"));
    EXPECT_TRUE(form.ExchangeButton->isEnabled());
    form.GedbasList->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(form.ExchangeButton->isEnabled());
    // the upload leaves the open file as it was
    SetDataModified(true);
    const QString name = CurrentFileName;
    form.cbGedbasDS->setChecked(true);
    TestUi().Reset();
    // The id is passed directly, so the upload does not need the tick that was just removed.
    form.Upload(QStringLiteral("12"));
    ASSERT_TRUE(WaitFor([&] { return !TestUi().Keys().isEmpty(); }));
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("FileExchangeSuccessful")});
    // Request 0 was the listing, request 1 is the upload.
    const StandInRequest& up = server.requests[1];
    for (const StandInRequest& r : {server.requests[0], up})
        EXPECT_EQ(r.headers.value("accept"), QByteArray("application/json, text/plain; q=0.9, text/html;q=0.8,")) << r.target.constData();
    // Matches the whole form field, from its name over the blank line to the closing line break,
    // so an id such as 120 would not pass.
    EXPECT_TRUE(up.body.contains("name=\"id\"\r\n\r\n12\r\n"));
    EXPECT_TRUE(up.body.contains("name=\"title\"\r\n\r\n" + TGedbasForm::UploadTitle().toUtf8() + "\r\n"));
    EXPECT_EQ(CurrentFileName, name);
    EXPECT_TRUE(DataModified);
    // Close keeps the key in the keyring, the filter in the options
    form.CloseButtonClick();
    EXPECT_EQ(secrets.values.value(QStringLiteral("GedbasApiKey")), QStringLiteral("key"));
    EXPECT_TRUE(Options().GedbasDS);
    // Takes back the key and the filter, which would otherwise outlast this test.
    SetGedbasApiKey(QString());
    Options().GedbasDS = false;
}

TEST_F(OnlineWindowsTest, ScreenshotsInEnglishAndGerman)
{
    if (qEnvironmentVariableIsEmpty("WZK_SCREENSHOT_DIR"))
        GTEST_SKIP() << "pictures only when asked for";
    HttpsStandIn server;
    WriteIniString(QStringLiteral("Gedbas"), QStringLiteral("RestHost"), server.Host());
    server.answer = [](const StandInRequest&) {
        return StandInReply{200, R"([{"id":11,"title":"Familie Berg","description":"Hochgeladen","status":"online","last_updated":"2026-01-01","number_of_persons":1212,"number_of_families":404,"views":31}])"};
    };
    SetInet(Person("@I1@"), {QStringLiteral("_MHRM 3"), QStringLiteral("_RDATE 16 DEC 2026")});
    SetInet(Person("@I3@"), {QStringLiteral("_MHRM 12"), QStringLiteral("_MHSM 4")});
    for (const char* language : {"English", "German"}) {
        // Must come before the forms are translated, and lasts for one pass of the loop.
        ShippedLanguage shipped(QString::fromLatin1(language));
        const QString suffix = language[0] == 'E' ? QStringLiteral("-en") : QStringLiteral("-de");
        TranslateForm(&InternetSearchForm());
        TranslateForm(&GedbasForm());
        InternetSearchForm().show();
        // Selecting a row enables the button that shows the result, so the picture has it active.
        InternetSearchForm().HitDataTree->topLevelItem(0)->setSelected(true);
        SaveScreenshot(&InternetSearchForm(), QStringLiteral("internet-search") + suffix);
        EXPECT_EQ(ClippedTexts(&InternetSearchForm()), QStringList()) << language;
        InternetSearchForm().hide();
        secrets.values.insert(QStringLiteral("GedbasApiKey"), QStringLiteral("secret-key"));
        // The key was planted directly in the store, so values remembered for the session are
        // dropped before the window opens.
        ForgetSessionSecrets();
        GedbasForm().show();
        // No refresh click is needed here: with a key present, showing the window fetches the list
        // by itself.
        ASSERT_TRUE(WaitFor([] { return GedbasForm().GedbasList->topLevelItemCount() == 1; }));
        SaveScreenshot(&GedbasForm(), QStringLiteral("gedbas-upload") + suffix);
        EXPECT_EQ(ClippedTexts(&GedbasForm()), QStringList()) << language;
        GedbasForm().hide();
    }
}

}  // namespace
}  // namespace wzk::test

#include "test_online_windows.moc"
