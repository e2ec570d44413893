#pragma once
// A stand-in HTTPS server on 127.0.0.1 for the online services: TLS with the
// test certificate in tests/fixtures/standin (trusted by the program's
// requests while the stand-in lives), every request recorded, every answer
// chosen by the test.  It runs on the test's thread: wait with QTRY_* or
// WaitFor while the event loop turns.

#include "TestEnv.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSslServer;
class QSslSocket;

namespace wzk::test {

struct StandInRequest {
    QByteArray method, target, body;   // target: path and query
    QHash<QByteArray, QByteArray> headers;  // names in lower case
};

struct StandInReply {
    int status = 200;
    QByteArray body{};
    QByteArray contentType = "application/json";
    bool hang = false;  // never answer (time-outs)
    QByteArray headers{};  // further header lines, each ending in CR LF
};

class HttpsStandIn : public QObject {
public:
    HttpsStandIn();
    ~HttpsStandIn() override;
    bool Listening() const;
    quint16 Port() const;
    QString Host() const;  // "127.0.0.1:port"
    std::function<StandInReply(const StandInRequest&)> answer = [](const StandInRequest&) { return StandInReply(); };
    QList<StandInRequest> requests;

private:
    void Serve(QSslSocket* socket);
    std::unique_ptr<QSslServer> server_;
};

}  // namespace wzk::test
