/*
 * Serves a small in-memory document store over HTTP on the loopback interface, driven by Qt's
 * event loop. Bytes from each socket collect in a buffer of its own until a whole request is
 * there; the request is then recorded, checked against the failure switches and routed by method
 * and path. Stores and deletes change the document table and count as writes, which is also what
 * uses up the allowance set for a scripted failure. Connections stay open, so one socket can carry
 * many requests.
 */
#include "support/fake_doc_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace tijorix::testing {

namespace {

QByteArray reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    default: return "Error";
    }
}

const QByteArray kDocumentsMarker = "/databases/(default)/documents";

}  // namespace

FakeDocStore::FakeDocStore() : server_(new QTcpServer(this)) {
    // Port 0 lets the system pick a free port, so several stores can run side by side; baseUrl()
    // reports the one chosen.
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_, &QTcpServer::newConnection, this, [this] { onNewConnection(); });
}

FakeDocStore::~FakeDocStore() = default;

QString FakeDocStore::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_->serverPort()); }

QJsonObject FakeDocStore::fields(const QString& collection, const QString& id) const {
    return docs_.value(collection).value(id).value(QStringLiteral("fields")).toObject();
}

// Goes straight into the table: it is not counted in writes_ and uses up none of the writes left
// before a scripted failure.
void FakeDocStore::put(const QString& collection, const QString& id, const QJsonObject& fields) {
    docs_[collection][id] = QJsonObject{{QStringLiteral("fields"), fields}};
}

void FakeDocStore::failAfter(int okWrites, int status) {
    failStatus_ = status;
    // The value -1 means no limit. With failAfter(2, 429) the counter goes 2, 1, 0 over two stored
    // or deleted documents, and from then on requests get 429, reads included. With okWrites at 0
    // the very next request is refused.
    okWritesLeft_ = status == 0 ? -1 : okWrites;
}

void FakeDocStore::onNewConnection() {
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadyRead(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            // The buffer is keyed by the socket's address, so it is dropped here; a later socket
            // at the same address would otherwise start with old bytes.
            buffers_.remove(s);
            s->deleteLater();
        });
    }
}

void FakeDocStore::onReadyRead(QTcpSocket* socket) {
    QByteArray& buf = buffers_[socket];
    buf += socket->readAll();
    // One read may bring part of a request or several at once, so the loop takes whole requests
    // off the front until what is left is incomplete.
    for (;;) {
        const qsizetype headEnd = buf.indexOf("\r\n\r\n");
        if (headEnd < 0) return;
        const QList<QByteArray> lines = buf.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        Request r;
        r.method = first.value(0);
        r.path = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon < 0) continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") length = value.toLongLong();
            else if (name == "authorization") r.authorization = value;
        }
        // The body has not fully arrived. The buffer is left untouched and the head is parsed
        // again at the next read.
        if (buf.size() < headEnd + 4 + length) return;
        r.body = buf.mid(headEnd + 4, length);
        buf.remove(0, headEnd + 4 + length);
        handle(socket, r);
    }
}

void FakeDocStore::handle(QTcpSocket* socket, const Request& r) {
    Request kept = r;
    // Only the recorded copy loses its body; the routing below still reads it from r. Recording
    // comes before the silent and failure checks, so unanswered and refused requests are listed
    // too.
    if (!recordBodies_) kept.body.clear();
    requests_ << kept;
    if (silent_) return;
    auto reply = [this, socket](int status, const QByteArray& body) {
        if (delayMs_ <= 0) {
            answer(socket, status, body);
            return;
        }
        // The socket may be deleted during the delay; the guarded pointer is then null and the
        // answer is dropped. Only the answer waits: the table and counters have already changed by
        // then.
        QPointer<QTcpSocket> s(socket);
        QTimer::singleShot(delayMs_, this, [this, s, status, body] {
            if (s) answer(s, status, body);
        });
    };
    if (okWritesLeft_ == 0) {
        reply(failStatus_, QByteArrayLiteral("{\"error\":{\"message\":\"refused\"}}"));
        return;
    }
    const QByteArray pathOnly = r.path.left(r.path.indexOf('?') < 0 ? r.path.size() : r.path.indexOf('?'));
    if (r.method == "POST" && pathOnly.endsWith("/v1/accounts:delete")) {
        const QJsonObject o = QJsonDocument::fromJson(r.body).object();
        // Without a token set by the test, each deletion is refused, even one that sends an empty
        // idToken.
        if (!accountToken_.isEmpty() && o.value(QStringLiteral("idToken")).toString().toUtf8() == accountToken_) {
            accountDeleted_ = true;
            reply(200, "{}");
        } else {
            reply(400, "{\"error\":{\"message\":\"INVALID_ID_TOKEN\"}}");
        }
        return;
    }
    const qsizetype at = pathOnly.indexOf(kDocumentsMarker);
    if (at < 0) {
        reply(404, "{}");
        return;
    }
    // For "/items/a%2Fb" the parts are "", "items" and "a%2Fb", three in all. Decoding comes after
    // the split so that the encoded slash stays inside the id, giving "a/b".
    const QList<QByteArray> parts = pathOnly.mid(at + kDocumentsMarker.size()).split('/');
    // parts[0] is empty (the path goes on with "/")
    const QString collection = QUrl::fromPercentEncoding(parts.value(1));
    const QString id = QUrl::fromPercentEncoding(parts.value(2));
    if (parts.size() == 3 && r.method == "PATCH") {
        const QJsonDocument doc = QJsonDocument::fromJson(r.body);
        if (!doc.isObject() || !doc.object().value(QStringLiteral("fields")).isObject()) {
            reply(400, "{\"error\":{\"message\":\"bad document\"}}");
            return;
        }
        // The sent document replaces the stored one whole; fields missing from the request are not
        // carried over.
        docs_[collection][id] = doc.object();
        ++writes_;
        if (okWritesLeft_ > 0) --okWritesLeft_;
        reply(200, r.body);
        return;
    }
    if (parts.size() == 3 && r.method == "DELETE") {
        // Removing an id that is not held also answers 200 and counts as a write.
        docs_[collection].remove(id);
        ++writes_;
        if (okWritesLeft_ > 0) --okWritesLeft_;
        reply(200, "{}");
        return;
    }
    if (r.method == "GET" && parts.size() <= 1) {
        reply(200, "{}");
        return;
    }
    if (r.method == "GET" && parts.size() == 2) {
        if (brokenListing_) {
            reply(200, "{\"documents\": [");
            return;
        }
        QJsonArray list;
        const QHash<QString, QJsonObject> held = docs_.value(collection);
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            QJsonObject d = it.value();
            // The name is just collection and decoded id, such as "items/a/b", without a longer
            // resource path before it.
            d.insert(QStringLiteral("name"), collection + QLatin1Char('/') + it.key());
            list.append(d);
        }
        QJsonObject body;
        // An empty or unknown collection answers {} with no "documents" key, so the client must
        // cope with the key being absent.
        if (!list.isEmpty()) body.insert(QStringLiteral("documents"), list);
        reply(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
        return;
    }
    reply(404, "{}");
}

void FakeDocStore::answer(QTcpSocket* socket, int status, const QByteArray& body) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    out += "Content-Type: application/json\r\n";
    // The connection stays open, so this length is what tells the client where the body ends.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    out += body;
    socket->write(out);
}

}  // namespace tijorix::testing
