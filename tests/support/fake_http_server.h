#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace tijorix::testing {

// One request as the server received it.
struct RecordedRequest {
    QByteArray method;
    QByteArray path;  // as sent, with any query
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The value of a header (name compared case-insensitively); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // The whole request as text, for checks that a secret appears nowhere else.
    QByteArray rawHead() const;
};

// What the server does with one request.
struct ScriptedReply {
    enum class Action { answer, close, hold };
    Action action = Action::answer;
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;  // wait this long before answering (or closing)
    QList<QPair<QByteArray, QByteArray>> headers;  // further answer headers


    static ScriptedReply json(int status, const QByteArray& body);
    // A chat-completion answer with choices[0].message.content = content.
    static ScriptedReply chat(const QString& content);
    static ScriptedReply brokenJson();  // status 200, a cut-off JSON body
    static ScriptedReply closeWithoutAnswer();
    static ScriptedReply delayed(ScriptedReply reply, int delayMs);
    // A redirect answer pointing at `location`.
    static ScriptedReply redirect(int status, const QByteArray& location);
};

// An HTTP/1.1 server on 127.0.0.1 at a free port. Records every request and
// answers them in arrival order from a queue of scripted replies; when the
// queue is empty the default reply is used (404 unless set). Each answer
// closes its connection.
class FakeHttpServer : public QObject {
public:
    FakeHttpServer();
    ~FakeHttpServer() override;

    quint16 port() const;
    QString baseUrl() const;  // "http://127.0.0.1:<port>"

    void enqueue(const ScriptedReply& reply);
    void setDefaultReply(const ScriptedReply& reply);

    const QList<RecordedRequest>& requests() const { return requests_; }
    // Runs the event loop until n requests arrived or the time ran out.
    bool waitForRequests(int n, int timeoutMs = 5000);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void reply(QTcpSocket* socket, const ScriptedReply& r);

    QTcpServer* server_;
    QList<ScriptedReply> queue_;
    ScriptedReply default_;
    QList<RecordedRequest> requests_;
};

// Runs the event loop until done() is true or timeoutMs passed; returns done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace tijorix::testing
