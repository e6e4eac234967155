#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace tijorix::testing {

// A cloud document store on 127.0.0.1 for tests and benchmarks. It speaks
// the REST shapes the backup uses:
//   PATCH  .../documents/<collection>/<id>   stores {"fields": ...}, answers 200
//   DELETE .../documents/<collection>/<id>   removes it, answers 200
//   GET    .../documents/<collection>        {"documents": [{"name", "fields"}, ...]}
//   GET    .../documents                     200 {} (the connection check)
//   POST   /v1/accounts:delete?key=K         200 when {"idToken"} is the known token
// Connections are kept open between requests (as a real server does), so a
// benchmark of many thousand requests does not run out of ports.
//
// Switches make it misbehave: a status for every request after the first n
// writes, a delay, a body that is not JSON, an answer that never comes.
class FakeDocStore : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;  // as sent, with the query
        QByteArray authorization;
        QByteArray body;
    };

    FakeDocStore();
    ~FakeDocStore() override;

    QString baseUrl() const;  // "http://127.0.0.1:<port>"

    // Documents by collection and (decoded) id.
    const QHash<QString, QHash<QString, QJsonObject>>& documents() const { return docs_; }
    int count(const QString& collection) const { return static_cast<int>(docs_.value(collection).size()); }
    QJsonObject fields(const QString& collection, const QString& id) const;
    // Puts a document in directly (as another device would have).
    void put(const QString& collection, const QString& id, const QJsonObject& fields);

    const QList<Request>& requests() const { return requests_; }
    int writes() const { return writes_; }
    void clearRequests() { requests_.clear(); }
    // Keep only the method and path of each request (benchmarks).
    void setRecordBodies(bool on) { recordBodies_ = on; }

    // After `okWrites` more successful writes, every request is answered
    // with `status` (0: back to normal).
    void failAfter(int okWrites, int status);
    void setDelayMs(int ms) { delayMs_ = ms; }
    void setBrokenListing(bool on) { brokenListing_ = on; }
    void setSilent(bool on) { silent_ = on; }  // read requests, never answer
    void setAccountToken(const QByteArray& token) { accountToken_ = token; }
    bool accountDeleted() const { return accountDeleted_; }

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void handle(QTcpSocket* socket, const Request& r);
    void answer(QTcpSocket* socket, int status, const QByteArray& body);

    QTcpServer* server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QHash<QString, QHash<QString, QJsonObject>> docs_;
    QList<Request> requests_;
    bool recordBodies_ = true;
    int writes_ = 0;
    int okWritesLeft_ = -1;
    int failStatus_ = 0;
    int delayMs_ = 0;
    bool brokenListing_ = false;
    bool silent_ = false;
    QByteArray accountToken_;
    bool accountDeleted_ = false;
};

}  // namespace tijorix::testing
