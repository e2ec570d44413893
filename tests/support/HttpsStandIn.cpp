/*
 * Accepts TLS connections on a free local port and answers each from the test's own function. The
 * constructor sets up the certificate, starts listening and makes the program's requests accept
 * that certificate; the destructor takes this back. Each connection goes to Serve, which collects
 * bytes until a request is whole, records it, asks for the reply, writes it and disconnects. All
 * of it runs in signal handlers on the test's thread, so nothing moves unless the event loop
 * turns.
 */
#include "HttpsStandIn.h"

#include "TestEnv.h"
#include "research/OnlineRequests.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QThread>

namespace wzk::test {

namespace {

QSslCertificate StandInCertificate()
{
    return QSslCertificate(ReadBytes(FixtureDir() + QStringLiteral("/standin/server.crt")), QSsl::Pem);
}

QByteArray ReasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 302: return "Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}  // namespace

HttpsStandIn::HttpsStandIn() : server_(std::make_unique<QSslServer>())
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(StandInCertificate());
    tls.setPrivateKey(QSslKey(ReadBytes(FixtureDir() + QStringLiteral("/standin/server.key")), QSsl::Rsa, QSsl::Pem));
    // The server asks the client for no certificate; the client's check of the server is not
    // affected.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(tls);
    // One signal can stand for several waiting connections, hence the loop until none is left.
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (auto* socket = qobject_cast<QSslSocket*>(server_->nextPendingConnection()))
            Serve(socket);
    });
    // Port 0 lets the system pick a free port, which Port() then reports.
    server_->listen(QHostAddress::LocalHost, 0);
    SetExtraServiceCertificates({StandInCertificate()});
}

HttpsStandIn::~HttpsStandIn()
{
    SetExtraServiceCertificates({});
    server_->close();
}

bool HttpsStandIn::Listening() const { return server_->isListening(); }
quint16 HttpsStandIn::Port() const { return server_->serverPort(); }
QString HttpsStandIn::Host() const { return QStringLiteral("127.0.0.1:%1").arg(Port()); }

void HttpsStandIn::Serve(QSslSocket* socket)
{
    // Shared with the handler below, so bytes of one request survive between readyRead signals.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        // A request may arrive in pieces; without the blank line the head is incomplete and the
        // next readyRead tries again.
        const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        StandInRequest request;
        // Splitting at LF leaves a CR on each line, which trimmed() removes.
        const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // With the head ending at 100 and a Content-Length of 20, the request is whole at 124
        // bytes: 100 + 4 for the blank line + 20.
        if (buffer->size() < headEnd + 4 + length)
            return;
        request.body = buffer->mid(headEnd + 4, length);
        buffer->clear();
        // Recorded before the answer is chosen, so the answer function can already count this
        // request.
        requests.append(request);
        const StandInReply reply = answer(request);
        // The socket stays open without a reply, so the client runs into its own time-out.
        if (reply.hang)
            return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + ReasonOf(reply.status) + "\r\n";
        out += "Content-Type: " + reply.contentType + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
               "\r\nConnection: close\r\n" + reply.headers + "\r\n" + reply.body;
        socket->write(out);
        // Closes only after the pending bytes are written; the disconnected signal then deletes
        // the socket.
        socket->disconnectFromHost();
    });
}

}  // namespace wzk::test
