// The update check against a plain-HTTP stand-in on 127.0.0.1: newer, same
// and older versions, a malformed file, an oversized one, a server that
// never answers, and redirects (followed on the stand-in, never to plain
// http elsewhere).  Also the rule for when a check is due and the title.

#include "TestEnv.h"
#include "base/Clock.h"
#include "core/ProgramUpdate.h"
#include "settings/Optionen.h"

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace wzk::test {
namespace {

// Answers GETs by path; a path it does not know is never answered.
class StandIn : public QObject {
public:
    struct Answer {
        QByteArray head;  // status line and headers, without the empty line
        QByteArray body;
    };
    QHash<QByteArray, Answer> answers;
    // A path is noted before its answer is looked up, so requests that get no answer are listed
    // here too.
    QList<QByteArray> asked;

    StandIn()
    {
        // Port 0 lets the system pick a free port, which Address() reads back afterwards; a fixed
        // number could collide with another program or a parallel run.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // Peeking leaves the bytes in the buffer, so a request that arrives in pieces
                    // is looked at again from its start at the next signal. Nothing is consumed
                    // until the empty line that ends the headers is there.
                    const QByteArray request = s->peek(8192);
                    if (!request.contains("\r\n\r\n"))
                        return;
                    // The request line "GET /version4.ini HTTP/1.1" split at spaces has the path
                    // at index 1; value() gives an empty path when there is no second part.
                    const QByteArray path = request.split(' ').value(1);
                    asked << path;
                    s->readAll();
                    auto it = answers.constFind(path);
                    if (it == answers.cend())
                        return;  // slow: never answers
                    // The head is stored without its final line break, so the closing header and
                    // the empty line are added here. For an answer without Content-Length, closing
                    // the connection is what tells the client that the body has ended.
                    s->write(it->head + "\r\nConnection: close\r\n\r\n" + it->body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString Address() const { return QString("http://127.0.0.1:%1").arg(server.serverPort()); }
    void Ok(const QByteArray& path, const QByteArray& body)
    {
        answers[path] = {"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()), body};
    }

private:
    QTcpServer server;
};

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options are global, so the whole set is copied before the first change and written
        // back in TearDown; otherwise later tests would see these values.
        saved = Options();
        UpdateLimits limits;
        // The short timeout keeps the case without an answer quick, and the size limit is low
        // enough for a body of about 8000 bytes to exceed it.
        limits.TimeoutMs = 400;
        limits.MaxBytes = 4096;
        SetUpdateServerForTesting(server.Address(), limits);
        SetFixedNow(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        Options().LastUpdateCheck = -1;
        Options().LastKnownVersion.clear();
    }
    void TearDown() override
    {
        SetUpdateServerForTesting({});
        ClearFixedNow();
        Options() = saved;
    }
    TOptions saved;
    StandIn server;
};

TEST_F(UpdateCheck, AnswersOfTheStandIn)
{
    const QByteArray changes = "Fixed the charts 4.4\nNew: media 4.35\nEverything else 4.34\nOlder 4.33\n";
    server.Ok("/changes.txt", changes);
    server.answers["/moved.ini"] = {"HTTP/1.1 302 Found\r\nLocation: /version4.ini\r\nContent-Length: 0", ""};
    const QByteArray big(8000, 'x');
    struct Case {
        const char* name;
        StandIn::Answer answer;
        bool answered;   // the stand-in answers at all
        bool newer;
        bool remembered; // the check counts (last check day, known version)
    };
    auto ok = [](const QByteArray& body) {
        return StandIn::Answer{"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()), body};
    };
    const QByteArray info = "InfoURL=" + server.Address().toUtf8() + "/changes.txt\r\n";
    // The comparison is against the running version 4.34. "4.100" counts as older, so the part
    // after the point is not compared as the whole number 100 against 34. Same and older versions
    // still count as a completed check; a bad file, a refused redirect, an error status or a
    // timeout leaves the stored state alone.
    const Case cases[] = {
        {"newer",
         ok("[Wurzelkorb]\r\nVersion=4.4\r\nDownloadURL=https://example.org/setup.exe\r\n"
            "DownloadPage=https://example.org/download\r\nNextVersion=5.0\r\nNextLink=https://example.org/5\r\n" +
            info),
         true, true, true},
        {"same", ok("[Wurzelkorb]\r\nVersion=4.34\r\n" + info), true, false, true},
        {"older", ok("[Wurzelkorb]\r\nVersion=4.100\r\n"), true, false, true},
        {"malformed", ok("<html><body>Not found</body></html>"), true, false, false},
        {"binary", ok(QByteArray("\x00\x01[Wurzelkorb]\r\nVersion=9\r\n", 24)), true, false, false},
        {"oversized", ok("[Wurzelkorb]\r\nVersion=4.4\r\n;" + big), true, false, false},
        {"oversized, no length", {"HTTP/1.1 200 OK", "[Wurzelkorb]\r\nVersion=4.4\r\n;" + big}, true, false, false},
        {"slow", {}, false, false, false},
        {"error status",
         {"HTTP/1.1 500 Oops\r\nContent-Length: 26", "[Wurzelkorb]\r\nVersion=4.4\r\n"},
         true,
         false,
         false},
        {"redirect to http",
         {"HTTP/1.1 302 Found\r\nLocation: http://updates.example.org/version4.ini\r\nContent-Length: 0", ""},
         true,
         false,
         false},
        {"redirect to ftp",
         {"HTTP/1.1 301 Moved\r\nLocation: ftp://127.0.0.1/version4.ini\r\nContent-Length: 0", ""},
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The values -1 and "old" are markers: if they are still there after the check, it has
        // stored nothing. They are set again for each case because a successful one overwrites
        // them.
        Options().LastUpdateCheck = -1;
        Options().LastKnownVersion = "old";
        Options().NV.clear();
        // Without this the slow case would get the answer of the case before it instead of running
        // into the timeout.
        server.answers.remove("/version4.ini");
        if (c.answered)
            server.answers["/version4.ini"] = c.answer;
        UpdateInfo got;
        EXPECT_EQ(CheckForUpdateEx(false, got), c.newer);
        EXPECT_EQ(Options().LastUpdateCheck, c.remembered ? DayNumber(QDate(2026, 3, 10)) : -1);
        EXPECT_EQ(Options().LastKnownVersion != "old", c.remembered);
        if (QByteArray(c.name) == "newer") {
            EXPECT_EQ(got.Version, "4.4");
            EXPECT_EQ(got.DownloadPage, "https://example.org/download");
            EXPECT_EQ(got.DownloadUrl, "https://example.org/setup.exe");
            EXPECT_EQ(got.ChangesIndex, 2);
            EXPECT_EQ(got.Changes.mid(0, 2), QStringList({"Fixed the charts 4.4", "New: media 4.35"}));
            EXPECT_EQ(Options().NV, "5.0");
            EXPECT_EQ(Options().NL, "https://example.org/5");
            EXPECT_EQ(Options().LastKnownVersion, "4.4");
        }
    }
    // Only the stand-in was asked; the installer was never fetched.
    EXPECT_FALSE(server.asked.contains("/setup.exe"));

    // Interactive: details also for the same version.
    server.Ok("/version4.ini", "[Wurzelkorb]\r\nVersion=4.34\r\nDownloadPage=https://example.org/download\r\n" + info);
    UpdateInfo same;
    EXPECT_FALSE(CheckForUpdateEx(true, same));
    EXPECT_EQ(same.DownloadPage, "https://example.org/download");
    EXPECT_EQ(same.ChangesIndex, 2);

    // A redirect on the stand-in itself is followed.
    EXPECT_TRUE(IsAllowedUpdateAddress(server.Address() + "/moved.ini"));
    QByteArray body;
    // The relative Location leads to /version4.ini, whose content was replaced just above. The
    // section name at the start of the body shows that the target was read, not the empty redirect
    // answer.
    EXPECT_TRUE(HttpGetLimited(server.Address() + "/moved.ini", {400, 4096, 3}, body));
    EXPECT_TRUE(body.startsWith("[Wurzelkorb]"));
}

TEST_F(UpdateCheck, OnlyHttpsOutsideTheStandIn)
{
    EXPECT_TRUE(IsAllowedUpdateAddress("https://update.example.org/version4.ini"));
    EXPECT_FALSE(IsAllowedUpdateAddress("http://update.example.org/version4.ini"));
    EXPECT_FALSE(IsAllowedUpdateAddress("ftp://127.0.0.1/version4.ini"));
    EXPECT_FALSE(IsAllowedUpdateAddress("https://user:pw@update.example.org/"));
    SetUpdateServerForTesting({});
    EXPECT_FALSE(IsAllowedUpdateAddress(server.Address() + "/version4.ini"));
    EXPECT_TRUE(UpdateFileAddress().startsWith("https://"));
    EXPECT_TRUE(UpdateFileAddress().endsWith("/version4.ini"));
}

TEST_F(UpdateCheck, DueAfterAWeekOrWhileANewerVersionIsKnown)
{
    const int today = DayNumber(QDate(2026, 3, 10));
    // This pins the start of the day count, on which the stored day of the last check depends.
    EXPECT_EQ(DayNumber(QDate(1899, 12, 31)), 1);
    struct Case {
        int last;
        // The limit is inclusive: seven days after the last check the next one is due, six days
        // after it is not. Both -1 and 0 count as not checked yet.
        bool due;
    } cases[] = {{-1, true}, {0, true}, {today - 6, false}, {today - 7, true}, {today, false}};
    for (const Case& c : cases) {
        Options().LastUpdateCheck = c.last;
        EXPECT_EQ(IsUpdateCheckDue(), c.due) << c.last;
    }
    Options().LastKnownVersion.clear();
    // An empty known version counts as newer, while one equal to the running 4.34 does not.
    EXPECT_TRUE(IsNextVersionNewer());
    Options().LastKnownVersion = "4.4";
    EXPECT_TRUE(IsNextVersionNewer());
    Options().LastKnownVersion = "4.34";
    EXPECT_FALSE(IsNextVersionNewer());
    EXPECT_EQ(GetProgramTitle(), "Wurzelkorb 4.34");
}

}  // namespace
}  // namespace wzk::test
