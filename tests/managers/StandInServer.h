#pragma once
// A web server on 127.0.0.1 for tests: answers GETs by path (the query left
// aside) with a fixed body, records every request with the time it came,
// and can hold the answer of one request back for a while.

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace wzk::test {

class StandInServer : public QObject {
public:
    struct Request {
        QByteArray head;  // request line and headers
        QByteArray path;  // without the query
        QByteArray query;
        qint64 atMs = 0;
    };
    QList<Request> requests;
    QHash<QByteArray, QByteArray> bodies;      // by path
    QHash<QByteArray, QByteArray> types;       // content type by path
    QByteArray otherBody;                      // for every other path, when set
    QByteArray otherType = "image/png";
    int holdBackRequest = -1;                  // index of a request answered late
    int holdBackMs = 0;

    StandInServer()
    {
        clock_.start();
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { Serve(s); });
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    quint16 Port() const { return server_.serverPort(); }

private:
    void Serve(QTcpSocket* s)
    {
        const QByteArray data = s->peek(16384);
        if (!data.contains("\r\n\r\n"))
            return;
        s->readAll();
        Request r;
        r.head = data.left(data.indexOf("\r\n\r\n"));
        const QByteArray target = r.head.split(' ').value(1);
        const qsizetype q = target.indexOf('?');
        r.path = q < 0 ? target : target.left(q);
        r.query = q < 0 ? QByteArray() : target.mid(q + 1);
        r.atMs = clock_.elapsed();
        const int index = int(requests.size());
        requests << r;
        const bool known = bodies.contains(r.path);
        const QByteArray body = known ? bodies.value(r.path) : otherBody;
        const QByteArray type = known ? types.value(r.path, "application/json") : otherType;
        const QByteArray status = known || !otherBody.isEmpty() ? "200 OK" : "404 Not Found";
        const QByteArray answer = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n\r\n" + body;
        auto send = [s, answer] {
            s->write(answer);
            s->disconnectFromHost();
        };
        if (index == holdBackRequest)
            QTimer::singleShot(holdBackMs, s, send);
        else
            send();
    }

    QTcpServer server_;
    QElapsedTimer clock_;
};

}  // namespace wzk::test
