// The update window and command: a check that finds no newer version says
// so; the window shows both versions and the notes of the newer ones; the
// page "update" opens is an https page of the product's own site.

#include "OpenedUrls.h"
#include "ScriptedUi.h"
#include "Screenshots.h"
#include "TestEnv.h"

#include "ui/main/UpdateForm.h"
#include "base/Product.h"
#include "settings/Optionen.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace wzk;
using namespace wzk::test;

namespace {

// An accepted page comes back unchanged. A refused one is replaced by the start page of the site,
// with the flag choosing the domain: .de for true, .com for false. The refused rows each break one
// condition: plain http, a foreign host that merely begins with the right name, a user part, an
// explicit port, a file URL and an empty string.
TEST(UpdateNotice, OnlyTheProductsHttpsPagesOpen)
{
    struct Case { const char* page; bool german; const char* opened; };
    for (const Case& c : {Case{"https://www.wurzelkorb.de/download/", true, "https://www.wurzelkorb.de/download/"},
                          Case{"https://wurzelkorb.com/get", false, "https://wurzelkorb.com/get"},
                          Case{"http://www.wurzelkorb.de/download/", true, "https://www.wurzelkorb.de/"},
                          Case{"https://www.wurzelkorb.de.evil.example/x", false, "https://www.wurzelkorb.com/"},
                          Case{"https://user@www.wurzelkorb.de/x", true, "https://www.wurzelkorb.de/"},
                          Case{"https://www.wurzelkorb.de:8443/x", true, "https://www.wurzelkorb.de/"},
                          Case{"file:///tmp/setup.exe", false, "https://www.wurzelkorb.com/"},
                          Case{"", true, "https://www.wurzelkorb.de/"}})
        EXPECT_EQ(SafeDownloadPage(QString::fromLatin1(c.page), c.german), QString::fromLatin1(c.opened)) << c.page;
}

TEST(UpdateNotice, WindowShowsVersionsAndNewerNotes)
{
    for (const char* lang : {"English", "German"}) {
        // Declared before the form, so the language is in place when the form is built and
        // outlives it, as locals are destroyed in reverse order.
        ShippedLanguage language{QString::fromLatin1(lang)};
        TUpdateForm form;
        UpdateInfo info;
        info.Version = QStringLiteral("4.40");
        info.DownloadPage = QStringLiteral("https://www.wurzelkorb.de/download/");
        info.Changes = {QStringLiteral("4.40: Merkliste"), QStringLiteral("4.38: Eigenschaften"), QStringLiteral("4.34")};
        // The index is where the notes stop being new: entries 0 and 1 are expected in the memo,
        // while "4.34" at index 2 is left out.
        info.ChangesIndex = 2;
        form.SetInfo(info);
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("_ActVersion"))->text(), ProgramVersionText());
        EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("DetailsMemo"))->toPlainText(),
                  QStringLiteral("4.40: Merkliste\n4.38: Eigenschaften"));
        // The form is not shown yet, so isVisible() would be false for every child; isVisibleTo()
        // asks whether the button would appear along with the form.
        EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("UpdateButton"))->isVisibleTo(&form));
        form.show();
        SaveScreenshot(&form, QStringLiteral("update-%1").arg(QString::fromLatin1(lang)));
        EXPECT_EQ(ClippedTexts(&form), QStringList());
        // QWidget::focusWidget() gives the child that last received focus inside the form, so the
        // check does not depend on the window being active.
        EXPECT_EQ(form.focusWidget(), form.findChild<QPushButton*>(QStringLiteral("UpdateButton")));
        // The notes of the new version on the product's site, in the
        // interface's language.
        const bool german = QString::fromLatin1(lang) == u"German";
        // Must exist before the click. The comparison is with a list of one URL, so a second page
        // opened by the same click fails too.
        OpenedUrls pages({QStringLiteral("https")});
        QTest::mouseClick(form.findChild<QLabel*>(QStringLiteral("ChangesDetailsLink")), Qt::LeftButton);
        EXPECT_EQ(pages.opened, QList<QUrl>{QUrl(german ? QStringLiteral("https://www.wurzelkorb.de/changes4/")
                                                        : QStringLiteral("https://www.wurzelkorb.com/changes4/"))});
        form.reject();
        // The same version: nothing to update, the focus on "Close".
        info.Version = ProgramVersionText();
        // The same form is filled again with only the version changed; the notes and their index
        // stay, so the hidden button depends on the version alone.
        form.SetInfo(info);
        form.show();
        EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("UpdateButton"))->isVisibleTo(&form));
        EXPECT_EQ(form.focusWidget(), form.findChild<QPushButton*>(QStringLiteral("CloseButton")));
        form.reject();
    }
}

// A server on 127.0.0.1 naming this very version: the menu command says
// "UpToDate" and shows no window.
TEST(UpdateNotice, NoNewerVersionFromTheMenu)
{
    const TOptions saved = Options();
    QTcpServer server;
    // Port 0 lets the system pick a free port, which serverPort() reports only once listen() has
    // succeeded.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QByteArray body = "[Wurzelkorb]\r\nVersion=" + ProgramVersionText().toLatin1() + "\r\n";
    // The server lives in the test's own thread, so these handlers run only while SearchUpdate
    // processes events as it waits for the reply.
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, body] {
                // peek() leaves the bytes in the buffer, so a request arriving in pieces is looked
                // at from its start each time until the blank line ending the headers is there.
                if (!s->peek(8192).contains("\r\n\r\n"))
                    return;
                s->readAll();
                // The length is counted from the body itself: with version 4.40 it would be two
                // lines of 14 bytes, 28 in all.
                s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                // Closes only after the pending reply has been written, whereas abort() would
                // discard it.
                s->disconnectFromHost();
            });
        }
    });
    UpdateLimits limits;
    limits.TimeoutMs = 2000;
    SetUpdateServerForTesting(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()), limits);
    TestUi().Reset();
    SearchUpdate(true);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("UpToDate")});
    TestUi().Reset();
    SearchUpdate(false);  // the automatic check stays silent
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    SetUpdateServerForTesting({});
    Options() = saved;
}

// Nothing listens at the address: the menu command reports the failure
// instead of claiming the newest version; the automatic check stays silent.
TEST(UpdateNotice, UnreachableServerIsReportedAsAFailure)
{
    const TOptions saved = Options();
    quint16 port = 0;
    {
        // The probe finds a free port and gives it up when the block ends, so the search below
        // meets a port where nobody listens.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    UpdateLimits limits;
    limits.TimeoutMs = 2000;
    SetUpdateServerForTesting(QStringLiteral("http://127.0.0.1:%1").arg(port), limits);
    TestUi().Reset();
    SearchUpdate(true);
    EXPECT_EQ(TestUi().Keys(), QStringList{QStringLiteral("UpdateCheckFailed")});
    TestUi().Reset();
    SearchUpdate(false);
    EXPECT_TRUE(TestUi().Keys().isEmpty());
    SetUpdateServerForTesting({});
    Options() = saved;
}

}  // namespace

