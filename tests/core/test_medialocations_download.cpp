// Downloading web media files named in family data, against a small HTTP
// server on 127.0.0.1 that the test runs: only http(s), media extensions,
// a clean name inside the target folder, no overwrite, size and time limits.

#include "core/MediaDownload.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wzk {
namespace {

// Answers GET requests by path; a few paths misbehave on purpose.
class TestHttpServer : public QObject {
public:
    TestHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { Serve(s); });
            }
        });
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    QString HostPort() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    QStringList requests;

private:
    void Serve(QTcpSocket* s)
    {
        QByteArray& buffer = pending_[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QByteArray path = buffer.split(' ').value(1);
        buffer.clear();
        requests << QString::fromLatin1(path);
        auto reply = [s](const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
            s->write("HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers
                     + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            s->disconnectFromHost();
        };
        if (path == "/pic.jpg" || path == "/query.jpg?size=2" || path == "/pdf")
            reply("200 OK", "", "JPEGDATA");
        else if (path == "/other/pic.jpg")
            reply("200 OK", "", "DIFFERENT");
        else if (path == "/announced.jpg")
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 99999999\r\n\r\nJPEG");  // more than allowed
        else if (path == "/stream.jpg") {
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(64 * 1024, 'x'));
            s->disconnectFromHost();
        } else if (path == "/hang.jpg") {
            // Never answers.
        } else if (path == "/to-ftp.jpg")
            reply("302 Found", "Location: ftp://127.0.0.1/x.jpg\r\n", "");
        else if (path == "/moved.jpg")
            reply("302 Found", "Location: /pic.jpg\r\n", "");
        else
            reply("404 Not Found", "", "no");
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(MediaDownload, OnlySafeDownloadsLandInTheTargetFolder)
{
    TestHttpServer server;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    const QString folder = root + "/Tree.pics";
    QDir(root).mkdir("Tree.pics");
    MediaDownloadLimits limits;
    limits.MaxBytes = 1024;
    limits.TimeoutMs = 1500;
    limits.StallTimeoutMs = 1500;
    const QString base = server.Base();

    struct Row {
        QString url;
        QString hint;
        QString saved;       // file name in the folder; empty: refused or failed
        QByteArray content;
    };
    const std::vector<Row> rows = {
        {base + "/pic.jpg", "", "pic.jpg", "JPEGDATA"},
        {base + "/pic.jpg", "", "pic.jpg", "JPEGDATA"},          // the same bytes: the file it has
        {base + "/other/pic.jpg", "", "pic(2).jpg", "DIFFERENT"},  // never over another file
        {server.HostPort() + "/query.jpg?size=2", "", "query.jpg", "JPEGDATA"},  // "http://" tried too
        {base + "/moved.jpg", "", "moved.jpg", "JPEGDATA"},
        {base + "/pdf", "../../Escape.PDF", "Escape.PDF", "JPEGDATA"},  // the name stays inside
        {base + "/pdf", "sub\\.jpg", "media.jpg", "JPEGDATA"},
        {base + "/missing.jpg", "", "", ""},
        {base + "/announced.jpg", "", "", ""},
        {base + "/stream.jpg", "", "", ""},
        {base + "/hang.jpg", "", "", ""},
        {base + "/to-ftp.jpg", "", "", ""},
        {base + "/page.php?x=1", "", "", ""},
        {base + "/tool.exe", "", "", ""},
        {base + "/page.html", "", "", ""},
        {"ftp://127.0.0.1/x.jpg", "", "", ""},
        {"file:///etc/hosts.jpg", "", "", ""},
    };
    for (const Row& row : rows) {
        const QString result = DownloadWebMediaFile(row.url, folder, row.hint, limits);
        if (row.saved.isEmpty()) {
            EXPECT_EQ(result, "") << row.url.toStdString();
            continue;
        }
        EXPECT_EQ(result, folder + u'/' + row.saved) << row.url.toStdString();
        EXPECT_EQ(Contents(result), row.content) << row.url.toStdString();
    }
    EXPECT_EQ(Contents(folder + "/pic.jpg"), "JPEGDATA");
    // Nothing outside the folder, no partial files, only what was accepted.
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"Tree.pics"}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"Escape.PDF", "media.jpg", "moved.jpg", "pic(2).jpg", "pic.jpg", "query.jpg"}));
    // Refused addresses were never asked for.
    EXPECT_FALSE(server.requests.contains("/tool.exe"));
    EXPECT_FALSE(server.requests.contains("/page.php?x=1"));
    // A missing folder takes nothing.
    EXPECT_EQ(DownloadWebMediaFile(base + "/pic.jpg", root + "/none", "", limits), "");
}

}  // namespace
}  // namespace wzk
