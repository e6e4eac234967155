/*
 * Plays back scripted HTTP answers on the loopback interface and records what was asked. Each
 * complete request takes the next queued reply, or the default one once the queue is empty, and
 * that reply may be sent at once, sent after a delay, withheld, or replaced by closing the
 * connection. Server and waiting test can share one thread, because waiting runs a nested event
 * loop in which the sockets go on working.
 */
#include "support/fake_http_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace tijorix::testing {

QByteArray RecordedRequest::header(const QByteArray& name) const {
    // The first match wins when a header is repeated. An absent header and an empty one both give
    // an empty value; hasHeader() tells them apart.
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QByteArray RecordedRequest::rawHead() const {
    // Rebuilt from the parsed parts, so the HTTP version is left out and the spacing around header
    // values is normalised; it suits searching for text, not comparing exact bytes.
    QByteArray out = method + ' ' + path + "\r\n";
    for (const auto& h : headers) out += h.first + ": " + h.second + "\r\n";
    return out;
}

ScriptedReply ScriptedReply::json(int status, const QByteArray& body) {
    ScriptedReply r;
    r.status = status;
    r.body = body;
    return r;
}

ScriptedReply ScriptedReply::chat(const QString& content) {
    QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                        {QStringLiteral("content"), content}};
    QJsonObject choice{{QStringLiteral("index"), 0}, {QStringLiteral("message"), message}};
    QJsonObject root{{QStringLiteral("choices"), QJsonArray{choice}}};
    return json(200, QJsonDocument(root).toJson(QJsonDocument::Compact));
}

ScriptedReply ScriptedReply::brokenJson() {
    // The text stops inside a string, but Content-Length is computed from this shortened body, so
    // the transfer itself succeeds and only parsing the JSON fails.
    return json(200, QByteArrayLiteral("{\"choices\":[{\"message\":{\"content\":\"Namaste"));
}

ScriptedReply ScriptedReply::closeWithoutAnswer() {
    ScriptedReply r;
    r.action = Action::close;
    return r;
}

// The reply is taken by value, so the caller's own copy keeps its delay.
ScriptedReply ScriptedReply::delayed(ScriptedReply reply, int delayMs) {
    reply.delayMs = delayMs;
    return reply;
}

ScriptedReply ScriptedReply::redirect(int status, const QByteArray& location) {
    ScriptedReply r = json(status, QByteArray());
    r.headers.append({QByteArrayLiteral("Location"), location});
    return r;
}

namespace {

// Per-connection read buffer, kept as a dynamic property of the socket.
constexpr const char* kBufferProperty = "fakeHttpBuffer";

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

}  // namespace

FakeHttpServer::FakeHttpServer() : server_(new QTcpServer(this)) {
    // A request nobody scripted gets a clear 404 instead of leaving the client waiting.
    default_ = ScriptedReply::json(404, QByteArrayLiteral("{\"error\":\"not scripted\"}"));
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
}

FakeHttpServer::~FakeHttpServer() { server_->close(); }

quint16 FakeHttpServer::port() const { return server_->serverPort(); }

QString FakeHttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void FakeHttpServer::enqueue(const ScriptedReply& reply) { queue_.append(reply); }

void FakeHttpServer::setDefaultReply(const ScriptedReply& reply) { default_ = reply; }

bool FakeHttpServer::waitForRequests(int n, int timeoutMs) {
    // Counts the requests held in the list, including those that came before this call, not n
    // further ones.
    return waitUntil([&] { return requests_.size() >= n; }, timeoutMs);
}

void FakeHttpServer::onNewConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FakeHttpServer::onReadyRead(QTcpSocket* socket) {
    // Earlier bytes are joined with the new ones. The property is written back only while the
    // request is incomplete.
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    RecordedRequest req;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    req.method = first.value(0);
    req.path = first.value(1);
    qsizetype length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        req.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
    }
    // With the blank line found at offset 80 and a Content-Length of 20, 104 bytes are needed: 80
    // of head, 4 for the separator and 20 of body. Without a Content-Length the body counts as
    // empty.
    if (buffer.size() < headEnd + 4 + length) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    req.body = buffer.mid(headEnd + 4, length);
    // Cleared so that the next read does not start with this request again. Bytes after the body
    // are not kept, in line with the one answer per connection that reply() gives.
    socket->setProperty(kBufferProperty, QByteArray());
    requests_.append(req);

    // The reply is picked on arrival, not when it is sent. If the first queued reply is delayed by
    // 200 ms and the second is not, a second request gets its own reply first, and the pairing
    // still follows the order of arrival.
    const ScriptedReply r = queue_.isEmpty() ? default_ : queue_.takeFirst();
    if (r.delayMs > 0) {
        // The client may give up during the delay and the socket be deleted; the guard is then
        // null and nothing is sent.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(r.delayMs, this, [this, guard, r] {
            if (guard) reply(guard, r);
        });
    } else {
        reply(socket, r);
    }
}

void FakeHttpServer::reply(QTcpSocket* socket, const ScriptedReply& r) {
    if (socket->state() != QAbstractSocket::ConnectedState) return;
    // The connection stays open with nothing written, so the client runs into its own timeout.
    if (r.action == ScriptedReply::Action::hold) return;
    if (r.action == ScriptedReply::Action::answer) {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reasonPhrase(r.status) + "\r\n";
        out += "Content-Type: " + r.contentType + "\r\n";
        out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        for (const auto& h : r.headers) out += h.first + ": " + h.second + "\r\n";
        out += "Connection: close\r\n\r\n";
        out += r.body;
        socket->write(out);
    }
    // Bytes already written are sent before the connection closes. The close action arrives here
    // with nothing written, so the client sees the connection end without an answer.
    socket->disconnectFromHost();
}

// Checks the condition every 5 ms while a local event loop keeps sockets and timers running. It is
// called repeatedly, so it should have no side effects. The last check after the loop decides the
// result, so a condition met right at the deadline still counts as success.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    if (done()) return true;
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) loop.quit();
    });
    poll.start();
    loop.exec();
    return done();
}

}  // namespace tijorix::testing
