// The main tool bar: the visibility string, the customising dialog, the
// popup's options; the update notice button and the quiet check at start;
// the e-mail command handing the saved file to the mail program.

#include "MainCommandsFixture.h"
#include "Screenshots.h"

#include "ui/main/MainToolBarCommands.h"
#include "ui/main/TBAnpassenForm.h"
#include "ui/main/UpdateForm.h"
#include "base/Product.h"
#include "core/ProgramUpdate.h"

#include <QApplication>
#include <QDesktopServices>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <QDir>
#include "ui/widgets/FormSupport.h"

using namespace wzk;
using namespace wzk::test;

namespace {

// Catches the addresses the program hands to the desktop.
class ToolbarUrlCatcher : public QObject {
    Q_OBJECT
public:
    // Registers the slot Open for four schemes, so that QDesktopServices::openUrl() calls it
    // instead of starting a browser or mail program. Qt finds the slot by its name, which is why
    // the class needs Q_OBJECT and the moc include at the end.
    ToolbarUrlCatcher()
    {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    // Gives the same four schemes back to the desktop before the object is gone. The list has to
    // match the constructor's, or a scheme would stay registered for a catcher that no longer
    // exists.
    ~ToolbarUrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

class ToolBarTest : public MainCommandsTest {
protected:
    // Commands, the notice callback and the options are global and outlive the window of one test.
    // They are cleared before the base class tears down, and the emptied visibility string lets
    // the next test start from the default buttons.
    void TearDown() override
    {
        for (const char* name : {"AnpassenItem", "AnpassenItem2", "BigIconsItem", "BigIconsItem2", "IconTextItem", "IconTextItem2",
                                 "ShowInternetSymbol", "TBUpdateNotice", "HTML1"})
            MainFormHooks().Commands.remove(QString::fromLatin1(name));
        UpdateNoticeChanged = nullptr;
        Options().TBButtonVisibility6.clear();
        MainCommandsTest::TearDown();
    }
    QToolBar* Bar() { return m_form->findChild<QToolBar*>(QStringLiteral("MainToolBar")); }
    // Lists what is shown from left to right, with each visible separator as "|", so one string
    // comparison covers buttons and separators together.
    QStringList VisibleNames()
    {
        QStringList names;
        for (QAction* a : Bar()->actions())
            if (a->isVisible())
                names << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        return names;
    }
};

// A tool bar of six buttons with separators between the pairs.
struct SmallBar {
    // The actions run: separator, b1, b2, separator, b3, b4, separator, b5, b6, separator. There
    // is a separator at each end, so the tidying is tested at the edges as well.
    QToolBar bar;
    QList<QAction*> buttons;
    SmallBar()
    {
        bar.addSeparator();
        for (int i = 1; i <= 6; ++i) {
            buttons << bar.addAction(QStringLiteral("b%1").arg(i));
            buttons.last()->setObjectName(QStringLiteral("b%1").arg(i));
            if (i % 2 == 0)
                bar.addSeparator();
        }
    }
    // Drops the "b" of each caption, so a bar with everything visible and the leading separator
    // hidden reads "12|34|56|".
    QString Shown()
    {
        QString s;
        for (QAction* a : bar.actions())
            if (a->isVisible())
                s += a->isSeparator() ? QStringLiteral("|") : a->text().mid(1);
        return s;
    }
};

TEST(ToolBarVisibility, StringShowsButtonsAndTidiesSeparators)
{
    struct Case { const char* visibility; const char* shown; };
    // A separator stays only if a visible button has come since the last one shown. In "110011"
    // the pair 3 and 4 is hidden along with the separator behind it, which gives "12|56|". Any
    // character but '1' hides its button, as does a string that ends too early; in "0000011" the
    // seventh character has no button and is ignored.
    for (const Case& c : {Case{"111111", "12|34|56|"}, Case{"1101", "12|4|"}, Case{"", ""}, Case{"000000", ""},
                          Case{"110011", "12|56|"}, Case{"0000011", "6|"}, Case{"1x1", "1|3|"}}) {
        SmallBar small;
        ApplyToolBarVisibility(&small.bar, QString::fromLatin1(c.visibility));
        EXPECT_EQ(small.Shown(), QString::fromLatin1(c.shown)) << c.visibility;
    }
    SmallBar small;
    // Slots count buttons only: b1 is the second action of the bar, after the leading separator,
    // but has slot 0. Separators and actions of other bars give -1.
    EXPECT_EQ(FindToolButtonSlot(&small.bar, small.buttons.first()), 0);
    EXPECT_EQ(FindToolButtonSlot(&small.bar, small.buttons.last()), 5);
    QAction elsewhere(QStringLiteral("x"));
    EXPECT_EQ(FindToolButtonSlot(&small.bar, &elsewhere), -1);
    EXPECT_EQ(FindToolButtonSlot(&small.bar, small.bar.actions().first()), -1);  // a separator

    // A stored string of an older, shorter tool bar: the new buttons take
    // their defaults; a longer one is cut.
    EXPECT_EQ(FitToolBarVisibility(QString(), 21), DefaultToolBarVisibility());
    // The four stored characters are kept and the default string is used from its fifth character
    // on.
    EXPECT_EQ(FitToolBarVisibility(QStringLiteral("0000"), 21), QStringLiteral("0000") + DefaultToolBarVisibility().mid(4));
    EXPECT_EQ(FitToolBarVisibility(QString(30, u'0'), 21), QString(21, u'0'));
}

TEST_F(ToolBarTest, StartsWithTheDefaultButtons)
{
    QStringList plain;
    for (QAction* a : PlainToolButtons(Bar()))
        plain << a->objectName();
    // The order matters as much as the names, because a button's position here is its position in
    // the visibility string. TBUpdateNotice is not among the 21.
    EXPECT_EQ(plain, (QStringList{"TBDateiOeffnen", "TBDateiSpeichern", "TBStartperson", "TBPersonEingeben", "TBGeheZu",
                                  "TBMerkliste", "TBPlausi", "TBAngleichen", "TBSortieren", "TBOrtsverwaltung",
                                  "TBQuellenverwaltung", "TBAufgabenverwaltung", "TBAdressverwaltung", "TBListeDrucken",
                                  "TBTafelDrucken", "TBBuchDrucken", "TBSuchenNach", "TBKennzeichen", "TBInternet", "TBHilfe",
                                  "ToolButton2"}));
    // No key in the settings: start person, correction and sorting hidden.
    EXPECT_EQ(ToolBarVisibilityString(Bar()), QStringLiteral("110111100111111111111"));
    EXPECT_FALSE(m_form->findChild<QAction*>(QStringLiteral("TBUpdateNotice"))->isVisible());
}

// Distinct commands never share one picture.
TEST_F(ToolBarTest, EveryButtonHasAPictureOfItsOwn)
{
    QList<QPair<QString, QImage>> pictures;
    for (QAction* a : PlainToolButtons(Bar())) {
        const QImage image = a->icon().pixmap(24, 24).toImage();
        // A missing icon has to stop the test here, as two empty images would only be reported as
        // looking alike.
        ASSERT_FALSE(image.isNull()) << a->objectName().toStdString();
        // Compares the pixels with every earlier button's picture, so each pair is looked at once.
        for (const auto& [other, seen] : std::as_const(pictures))
            EXPECT_NE(image, seen) << a->objectName().toStdString() << " looks like " << other.toStdString();
        pictures.append({a->objectName(), image});
    }
}

TEST_F(ToolBarTest, CustomisingDialogAppliesAndStores)
{
    for (const char* lang : {"English", "German"}) {
        ShippedLanguage language{QString::fromLatin1(lang)};
        // The main window already exists when the language changes, so it is translated again
        // before the dialog takes its captions from the bar. Row 3, TBPersonEingeben, shows
        // whether that worked.
        TranslateForm(m_form.get());
        TTBAnpassenForm form(Bar(), m_form.get());
        form.show();
        ASSERT_EQ(form.List()->count(), 21);
        EXPECT_EQ(form.List()->item(3)->text(), QString::fromLatin1(lang) == QLatin1String("German") ? "Neu" : "New");
        SaveScreenshot(&form, QStringLiteral("toolbar-customising-%1").arg(QString::fromLatin1(lang)));
        form.reject();
    }

    // Through the Extras menu: untick "Gehe zu" and "Merkliste" and the
    // group "Orte".."Adressen".
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TTBAnpassenForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        for (int row : {4, 5, 9, 10, 11, 12})
            form->List()->item(row)->setCheckState(Qt::Unchecked);
        form->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    Trigger("AnpassenItem2");
    // The default 110111100111111111111 with positions 4, 5 and 9 to 12 set to 0. The bar, the
    // options and the settings file must all hold the same string.
    const QString expected = QStringLiteral("110100100000011111111");
    EXPECT_EQ(ToolBarVisibilityString(Bar()), expected);
    EXPECT_EQ(Options().TBButtonVisibility6, expected);
    EXPECT_EQ(ReadIniString(QStringLiteral("Allgemein"), QStringLiteral("TBButtonVisibility6"), QString()), expected);
    // The hidden group leaves one separator, not two.
    EXPECT_EQ(VisibleNames().join(u' '),
              QStringLiteral("TBDateiOeffnen TBDateiSpeichern | TBPersonEingeben | TBPlausi | TBListeDrucken TBTafelDrucken "
                             "TBBuchDrucken | TBSuchenNach TBKennzeichen TBInternet TBHilfe ToolButton2 |"));

    // Cancel changes nothing; everything unticked hides every separator.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TTBAnpassenForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        for (int row = 0; row < form->List()->count(); ++row)
            form->List()->item(row)->setCheckState(Qt::Unchecked);
        form->reject();
    });
    Trigger("AnpassenItem2");
    EXPECT_EQ(ToolBarVisibilityString(Bar()), expected);
    // This dialog is driven without being shown, so its list is filled by a direct call and the OK
    // handler is called the same way.
    TTBAnpassenForm form(Bar(), m_form.get());
    form.FillButtonList();
    for (int row = 0; row < form.List()->count(); ++row)
        form.List()->item(row)->setCheckState(Qt::Unchecked);
    form.ButtonOKClick();
    EXPECT_EQ(Options().TBButtonVisibility6, QString(21, u'0'));
    EXPECT_TRUE(VisibleNames().isEmpty());
}

TEST_F(ToolBarTest, PopupOptionsAndInternetButton)
{
    auto* popup = m_form->findChild<QMenu*>(QStringLiteral("ToolBarPopup"));
    ASSERT_NE(popup, nullptr);
    // The online-search button's character follows its menu command at once.
    QAction* tbInternet = m_form->findChild<QAction*>(QStringLiteral("TBInternet"));
    ASSERT_TRUE(tbInternet->isVisible());
    Trigger("ShowInternetSymbol");
    EXPECT_FALSE(tbInternet->isVisible());
    // Position 18, counted from 0, belongs to TBInternet. Each trigger must reach the settings
    // file at once, not only the bar.
    EXPECT_EQ(ReadIniString(QStringLiteral("Allgemein"), QStringLiteral("TBButtonVisibility6"), QString()).at(18), u'0');
    Trigger("ShowInternetSymbol");
    EXPECT_TRUE(tbInternet->isVisible());
    EXPECT_EQ(ReadIniString(QStringLiteral("Allgemein"), QStringLiteral("TBButtonVisibility6"), QString()).at(18), u'1');

    // A checkable item flips its own tick when triggered, so options and ticks have to agree
    // first. From off, the first trigger turns big icons on (32 pixels) and the later one turns
    // them off again (16).
    Options().BigIcons = false;
    Options().IconText = false;
    emit popup->aboutToShow();  // the popup shows the options when it opens
    m_form->UpdateMenuStates();  // and so does the View menu
    Trigger("BigIconsItem2");  // checks itself
    EXPECT_TRUE(Options().BigIcons);
    EXPECT_EQ(Bar()->iconSize(), QSize(32, 32));
    // The tool bar popup and the View menu each have an item for the same option; triggering one
    // must tick the other.
    EXPECT_TRUE(m_form->findChild<QAction*>(QStringLiteral("BigIconsItem"))->isChecked());
    Trigger("IconTextItem");
    EXPECT_TRUE(Options().IconText);
    EXPECT_EQ(Bar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(m_form->findChild<QAction*>(QStringLiteral("IconTextItem2"))->isChecked());
    EXPECT_EQ(ReadIniString(QStringLiteral("Allgemein"), QStringLiteral("IconText"), QString()), QStringLiteral("1"));
    Trigger("BigIconsItem2");
    EXPECT_FALSE(Options().BigIcons);
    EXPECT_EQ(Bar()->iconSize(), QSize(16, 16));
}

// At start the commands are installed before the main window is made: the
// window still takes the stored look, shows the captions, has the popup, and
// the View menu's items change the bar.
TEST_F(ToolBarTest, TheStoredLookHoldsAtStartAndTheViewItemsChangeIt)
{
    // The old window goes first and the options change while there is none, so the new window can
    // get its look only from the stored options.
    m_form.reset();
    Options().BigIcons = true;
    Options().IconText = true;
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    m_form->FormShow();
    EXPECT_NE(m_form->findChild<QMenu*>(QStringLiteral("ToolBarPopup")), nullptr);
    EXPECT_EQ(Bar()->iconSize(), QSize(32, 32));
    EXPECT_EQ(Bar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QAction* open = m_form->findChild<QAction*>(QStringLiteral("TBDateiOeffnen"));
    // The bar makes this widget itself for the action. It is checked directly because a style set
    // on the bar alone would not prove that the button follows.
    auto* button = qobject_cast<QToolButton*>(Bar()->widgetForAction(open));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(button->text().isEmpty());
    // A button with its caption under the picture is taller than the picture.
    EXPECT_GT(button->sizeHint().height(), 32 + button->fontMetrics().height());
    // Brings the tick in line with the option, which is on, so that the trigger turns it off and
    // does not set it again.
    m_form->UpdateMenuStates();
    EXPECT_TRUE(Action("IconTextItem2")->isChecked());
    Trigger("IconTextItem2");
    EXPECT_FALSE(Options().IconText);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    Trigger("BigIconsItem2");
    EXPECT_EQ(button->iconSize(), QSize(16, 16));
}

TEST_F(ToolBarTest, UpdateNoticeOpensOnlyTheProductsPages)
{
    // Has to exist before the first trigger, so that no address reaches the real desktop.
    ToolbarUrlCatcher catcher;
    const TOptions saved = Options();
    Options().NV.clear();
    ShowUpdateNotice();
    QAction* notice = Action("TBUpdateNotice");
    EXPECT_FALSE(notice->isVisible());
    Options().NV = QStringLiteral("4.40");
    Options().NL = QStringLiteral("https://www.wurzelkorb.de/neu/4.40/");
    ShowUpdateNotice();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->toolTip(), QStringLiteral("Version 4.40 is available"));
    Trigger("TBUpdateNotice");
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first().toString(), QStringLiteral("https://www.wurzelkorb.de/neu/4.40/"));
    // A link elsewhere opens the home page, which is kept.
    Options().NL = QStringLiteral("http://download.example/setup.exe");
    Trigger("TBUpdateNotice");
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened.last().toString(), QStringLiteral("https://www.wurzelkorb.com/"));
    EXPECT_EQ(Options().NL, QStringLiteral("https://www.wurzelkorb.com/"));
    Options() = saved;
}

// A stand-in update server on 127.0.0.1 answering every request with one body.
class StandIn : public QTcpServer {
public:
    explicit StandIn(QByteArray body, int delayMs = 0)
        : m_body(std::move(body))
        , m_delay(delayMs)
    {
        // Port 0 lets the system pick a free port, which Address() reads back afterwards, so no
        // fixed port can be in use already.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in several pieces. peek() leaves the bytes in the
                    // buffer, so this looks again on each arrival until the blank line that ends
                    // the HTTP headers is there; only then is the request read and counted.
                    if (!s->peek(8192).contains("\r\n\r\n"))
                        return;
                    s->readAll();
                    ++requests;
                    // The socket is the timer's context object: if it is destroyed during the
                    // delay, as when the server goes out of scope in the slow case, the answer is
                    // dropped and no dead socket is written to.
                    QTimer::singleShot(m_delay, s, [this, s] {
                        s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_body.size())
                                 + "\r\nConnection: close\r\n\r\n" + m_body);
                        // Closes only after the pending bytes have been written, so the client
                        // gets the whole body.
                        s->disconnectFromHost();
                    });
                });
            }
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    // Counted before the delay, so a request that the client gives up on is included.
    int requests = 0;

private:
    QByteArray m_body;
    int m_delay;
};

TEST_F(ToolBarTest, QuietCheckAtStart)
{
    const TOptions saved = Options();
    struct Case { const char* name; QByteArray body; int delayMs; bool window; };
    const QByteArray newer = "[Wurzelkorb]\r\nVersion=99.0\r\nNextVersion=99.0\r\nNextLink=https://www.wurzelkorb.de/neu/\r\n"
                             "DownloadPage=https://www.wurzelkorb.de/download/\r\n";
    // Only the first case may open the window. The "huge" answer does name a newer version but
    // carries another 204800 bytes, and the "slow" one comes after 3000 ms against a limit of
    // 1000; both must be treated like no answer. "same" takes its number from the running program,
    // so it stays equal when the version changes.
    const Case cases[] = {
        {"newer", newer, 0, true},
        {"same", "[Wurzelkorb]\r\nVersion=" + ProgramVersionText().toLatin1() + "\r\n", 0, false},
        {"malformed", "<html><body>Not found</body></html>", 0, false},
        {"huge", "[Wurzelkorb]\r\nVersion=99.0\r\n" + QByteArray(200 * 1024, ';'), 0, false},
        {"slow", newer, 3000, false},
    };
    for (const Case& c : cases) {
        StandIn server(c.body, c.delayMs);
        UpdateLimits limits;
        limits.TimeoutMs = 1000;
        SetUpdateServerForTesting(server.Address(), limits);
        // Every round starts from the same options and a hidden notice, so nothing found in an
        // earlier round can pass for this one's result.
        Options().AutoCheckUpdates = true;
        Options().LastUpdateCheck = 0;
        Options().NV.clear();
        ShowUpdateNotice();
        bool windowShown = false;
        // The update window would block AutomaticUpdateCheck() until closed. It appears only after
        // the answer has come, so the timer repeats every 20 ms until it finds the window.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* form = qobject_cast<TUpdateForm*>(QApplication::activeModalWidget())) {
                windowShown = true;
                form->reject();  // nothing is downloaded or opened
            }
        });
        closer.start(20);
        AutomaticUpdateCheck();
        closer.stop();
        // A newer version: the update command asks once more for its details.
        const int asked = c.window ? 2 : 1;
        EXPECT_EQ(server.requests, asked) << c.name;
        EXPECT_EQ(windowShown, c.window) << c.name;
        EXPECT_EQ(Action("TBUpdateNotice")->isVisible(), c.window) << c.name;
        // Switched off: no request at all.
        Options().AutoCheckUpdates = false;
        Options().LastUpdateCheck = 0;
        AutomaticUpdateCheck();
        EXPECT_EQ(server.requests, asked) << c.name;
    }
    // Server address, limits and options are global; both are put back so that later tests do not
    // talk to a server that has gone.
    SetUpdateServerForTesting({});
    Options() = saved;
}

// The e-mail command hands the saved file to xdg-email, each argument on its
// own; here a stand-in program on the PATH writes down what it got.
TEST_F(ToolBarTest, MailCommandSavesFirstAndAttachesTheFile)
{
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString record = m_dir.filePath(QStringLiteral("mail-args.txt"));
    // Each start adds a line to the runs, after its arguments are whole.
    const QString runs = m_dir.filePath(QStringLiteral("mail-runs.txt"));
    QFile script(bin + QStringLiteral("/xdg-email"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes one argument per line, so a path with spaces would still show as one argument. The
    // record is overwritten by each start while the runs file is appended to, which makes a second
    // start visible.
    script.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + "'\necho run >> '" + runs +
                  "'\n")
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // The test's folder goes in front, so its script is found before an installed xdg-email.
    qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath);

    // No: nothing is saved, nothing sent.
    Person("@I3@")->SetGivenNames(QStringLiteral("Änne; rm -rf ~"));
    SetDataModified(true);
    TestUi().answersByKey.insert(QStringLiteral("SaveChangedFileAndSend"), IDNO);
    Trigger("SendenperMail");
    EXPECT_FALSE(QFile::exists(record));
    EXPECT_TRUE(DataModified);

    TestUi().answersByKey.insert(QStringLiteral("SaveChangedFileAndSend"), IDYES);
    Trigger("SendenperMail");
    EXPECT_FALSE(DataModified);
    // The mail program runs as a process of its own, so the test waits for it. The runs file is
    // the one to wait for, as it appears only after the arguments have been written completely.
    const bool ran = WaitFor([&] { return QFile::exists(runs); });
    // Put back before the assertion, since a failing ASSERT leaves the test at once and the
    // changed PATH would remain for the tests that follow.
    qputenv("PATH", oldPath);
    ASSERT_TRUE(ran);
    // One start: the answer No started nothing.
    EXPECT_EQ(ReadBytes(runs), "run\n");
    // The whole record is compared, so there are exactly two arguments: the option and the path of
    // the data file.
    EXPECT_EQ(QString::fromUtf8(ReadBytes(record)), QStringLiteral("--attach\n") + GetDataFilePath() + u'\n');
    // What was sent is what was saved.
    EXPECT_TRUE(ReadBytes(GetDataFilePath()).contains("rm -rf"));
}

}  // namespace

#include "test_main_commands_toolbar.moc"
