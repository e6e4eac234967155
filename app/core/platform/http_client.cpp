/*
 * Sends HTTP requests through Qt and turns each reply into an HttpResponse for the caller's
 * callback. The verb helpers go through send, while multipart posts and downloads build their own
 * request; all of them end in watch, which handles time-out, cancelling, streaming and the sorting
 * of errors. Calls return at once, and the callback runs later from the event loop of the client's
 * thread. Redirects are not followed, and known secrets are blanked in error texts and log lines.
 */
#include "platform/http_client.h"

#include "foundation/log.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

namespace tijorix {

namespace {

// The key pattern in redact lists the same names; a name added here belongs there too.
const QStringList& keyLikeQueryItems() {
    static const QStringList names{QStringLiteral("key"), QStringLiteral("api_key"), QStringLiteral("apikey"),
                                   QStringLiteral("token"), QStringLiteral("access_token"),
                                   QStringLiteral("id_token")};
    return names;
}

// Errors of the connection itself, as opposed to an answer that carries an
// error status (those keep their status and body).
// A failure on the way. Qt also reports some answers as protocol errors (a
// 400 as ProtocolInvalidOperationError): with a status those are answers.
bool isTransportError(QNetworkReply::NetworkError e, bool hasStatus) {
    // In Qt, codes 1 to 99 are connection errors and 101 to 199 proxy errors, so a connection that
    // breaks after the status line still counts as a failure. A 404 is reported as 203 and stays
    // an answer.
    const int code = static_cast<int>(e);
    return (code >= 1 && code <= 199) || (!hasStatus && code >= 301 && code <= 399);
}

// Everything of a request that must never be shown: Authorization header
// values (whole and without the scheme word) and key-like query values.
QList<QByteArray> secretsOf(const HttpClient::Request& request) {
    QList<QByteArray> out;
    for (const auto& h : request.headers) {
        if (h.first.compare("Authorization", Qt::CaseInsensitive) != 0 &&
            h.first.compare("X-Api-Key", Qt::CaseInsensitive) != 0)
            continue;
        // "Bearer abc" is listed whole and as "abc", because a text may quote the token without
        // its scheme.
        out << h.second;
        const qsizetype space = h.second.indexOf(' ');
        if (space > 0) out << h.second.mid(space + 1).trimmed();
    }
    const QUrlQuery query(request.url);
    for (const auto& item : query.queryItems(QUrl::FullyEncoded)) {
        if (!keyLikeQueryItems().contains(item.first, Qt::CaseInsensitive)) continue;
        // Both forms are kept, since a message may show either: "a%2Fb" is also listed as "a/b".
        out << item.second.toUtf8();
        out << QUrl::fromPercentEncoding(item.second.toUtf8()).toUtf8();
    }
    return out;
}

QNetworkRequest networkRequest(const HttpClient::Request& r) {
    QNetworkRequest req(r.url);
    for (const auto& h : r.headers) req.setRawHeader(h.first, h.second);
    // A 3xx then finishes as an ordinary reply, which watch reports as a refused redirect.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return req;
}

// Header names are case-insensitive in HTTP, so a caller's "content-type" also counts.
bool hasHeader(const HttpClient::Headers& headers, const QByteArray& name) {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

// A QNetworkAccessManager may be used only on the thread it lives in, hence one per thread. The
// QPointer turns null when the manager is deleted, and the next call then builds manager and
// client together, so the client is not left with a dead pointer. The reference is for use on the
// calling thread.
HttpClient& HttpClient::forThisThread() {
    static thread_local QPointer<QNetworkAccessManager> nam;
    static thread_local std::unique_ptr<HttpClient> client;
    if (!nam) {
        nam = new QNetworkAccessManager();
        QCoreApplication* app = QCoreApplication::instance();
        // On the application's thread the manager goes with the application object; on another
        // thread it is deleted when that thread finishes.
        if (app && app->thread() == QThread::currentThread())
            nam->setParent(app);
        else
            QObject::connect(QThread::currentThread(), &QThread::finished, nam.data(), &QObject::deleteLater);
        nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        client.reset(new HttpClient(nam.data()));
    }
    return *client;
}

QString HttpClient::errorName(HttpResponse::Error error) {
    switch (error) {
    case HttpResponse::Error::none: return QStringLiteral("ok");
    case HttpResponse::Error::timeout: return QStringLiteral("time-out");
    case HttpResponse::Error::network: return QStringLiteral("network error");
    case HttpResponse::Error::status: return QStringLiteral("HTTP status");
    case HttpResponse::Error::badJson: return QStringLiteral("answer is not JSON");
    case HttpResponse::Error::redirectRefused: return QStringLiteral("redirect refused");
    case HttpResponse::Error::cancelled: return QStringLiteral("cancelled");
    }
    return QStringLiteral("error");
}

// Listed secrets go first, as they stand and percent-encoded; the two patterns then catch keys and
// bearer tokens that nobody listed. "?key=abc&x=1" becomes "?key=***&x=1".
QString HttpClient::redact(const QString& text, const QList<QByteArray>& secrets) {
    static const QRegularExpression keyQuery(
        QStringLiteral("([?&;](?:key|api_key|apikey|token|access_token|id_token)=)[^&\\s#\"']*"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bearer(QStringLiteral("(Bearer\\s+)\\S+"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    for (const QByteArray& s : secrets) {
        if (s.size() < 3) continue;  // too short to be a secret, and would blank everything
        out.replace(QString::fromUtf8(s), QStringLiteral("***"));
        out.replace(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(s))), QStringLiteral("***"));
    }
    out.replace(keyQuery, QStringLiteral("\\1***"));
    out.replace(bearer, QStringLiteral("\\1***"));
    return out;
}

QString HttpClient::safeUrl(const QUrl& url) {
    // User info could hold a password, so it is dropped whole. Full encoding keeps a space inside
    // a key value from ending the pattern's match early.
    QUrl u = url.adjusted(QUrl::RemoveUserInfo);
    return redact(u.toString(QUrl::FullyEncoded));
}

void HttpClient::send(const Request& request, Done done) {
    // Copied because a header may be added. The JSON content type is only a default; one given by
    // the caller stays.
    Request r = request;
    const bool hasBody = r.method == "POST" || r.method == "PATCH" || r.method == "PUT";
    if (hasBody && !hasHeader(r.headers, "Content-Type"))
        r.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    const QNetworkRequest req = networkRequest(r);
    QNetworkReply* reply = nullptr;
    if (r.method == "GET") reply = nam_->get(req);
    else if (r.method == "POST") reply = nam_->post(req, r.body);
    else if (r.method == "PUT") reply = nam_->put(req, r.body);
    else if (r.method == "DELETE") reply = nam_->deleteResource(req);
    else reply = nam_->sendCustomRequest(req, r.method, r.body);
    watch(reply, r, {}, std::move(done));
}

void HttpClient::getJson(const QUrl& url, const Headers& headers, int timeoutMs, Done done) {
    send({QByteArrayLiteral("GET"), url, headers, {}, timeoutMs, true, {}}, std::move(done));
}

void HttpClient::postJson(const QUrl& url, const QByteArray& body, const Headers& headers, int timeoutMs,
                          Done done) {
    send({QByteArrayLiteral("POST"), url, headers, body, timeoutMs, true, {}}, std::move(done));
}

void HttpClient::patchJson(const QUrl& url, const QByteArray& body, const Headers& headers, int timeoutMs,
                           Done done) {
    send({QByteArrayLiteral("PATCH"), url, headers, body, timeoutMs, true, {}}, std::move(done));
}

void HttpClient::deleteResource(const QUrl& url, const Headers& headers, int timeoutMs, Done done) {
    // Unlike the JSON helpers this does not ask for a JSON answer, so an empty body after a
    // successful delete is no error.
    send({QByteArrayLiteral("DELETE"), url, headers, {}, timeoutMs, false, {}}, std::move(done));
}

// The content type is left to Qt, which must write the multipart boundary into it; the JSON
// default of send would break the upload.
void HttpClient::postMultipart(const Request& request, QHttpMultiPart* multi, Done done) {
    Request r = request;
    r.method = "POST";
    QNetworkReply* reply = nam_->post(networkRequest(r), multi);
    // Qt reads the parts while sending, so they must live as long as the reply. The reply owns
    // them from here on and the caller must not delete them.
    multi->setParent(reply);
    watch(reply, r, {}, std::move(done));
}

void HttpClient::download(const Request& request, DownloadHooks hooks, Done done) {
    Request r = request;
    r.method = "GET";
    // The file's bytes are not parsed. Without an onData hook they are collected in the response
    // body instead.
    r.expectJson = false;
    watch(nam_->get(networkRequest(r)), r, std::move(hooks), std::move(done));
}

// Connects everything that can happen to the reply. Data already given to onData is not taken back
// when the transfer later fails, so a receiver must wait for the final response before it relies
// on what it got.
void HttpClient::watch(QNetworkReply* reply, const Request& request, DownloadHooks hooks, Done done) {
    const QList<QByteArray> secrets = secretsOf(request);
    const bool streamed = static_cast<bool>(hooks.onData);
    // Shared between the lambdas, which hold copies. The flag is set before abort(), because
    // abort() emits finished at once and the handler there reads it.
    auto timedOut = std::make_shared<bool>(false);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    // Without a status the value is 0, so this is false until an answer's status has arrived.
    auto is2xx = [reply] {
        const int s = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return s >= 200 && s < 300;
    };
    auto cancelled = std::make_shared<bool>(false);
    if (hooks.keepGoing) {
        // Connected before the data hook, and slots run in that order, so a chunk that arrives
        // after the caller wants to stop is not passed on. The question is asked only when data
        // comes in; during silence the timer alone ends the request.
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, cancelled, keepGoing = hooks.keepGoing] {
            if (*cancelled || keepGoing()) return;
            *cancelled = true;
            reply->abort();
        });
    }
    if (streamed) {
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, is2xx, cancelled, onData = hooks.onData] {
            // The body of an error answer is left in the reply, so it ends up in the response and
            // not in the receiver's file. The flag is checked because this slot still runs after
            // the one above has aborted.
            if (is2xx() && !*cancelled) onData(reply->readAll());
        });
    }
    if (hooks.onProgress) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [onProgress = hooks.onProgress](qint64 got, qint64 total) { onProgress(got, total); });
    }
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, timer, timedOut, cancelled, streamed, is2xx, onData = hooks.onData, secrets,
         timeoutMs = request.timeoutMs, expectJson = request.expectJson, method = request.method,
         url = request.url, logPrefix = request.logPrefix, done = std::move(done)] {
            timer->stop();
            HttpResponse r;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // Cancelling and time-out are tested first: both abort the reply, which Qt reports as
            // an error of its own that would otherwise pass for a network failure.
            if (*cancelled) {
                r.error = HttpResponse::Error::cancelled;
                r.errorText = QStringLiteral("cancelled");
            } else if (*timedOut) {
                r.error = HttpResponse::Error::timeout;
                r.errorText = QStringLiteral("no answer within %1 ms").arg(timeoutMs);
            } else if (!status.isValid() || status.toInt() <= 0 || isTransportError(reply->error(), true)) {
                // Status and body stay unset here, even if part of an answer had come. Qt's error
                // text can quote the request's URL, so it is redacted.
                r.error = HttpResponse::Error::network;
                r.errorText = redact(reply->errorString(), secrets);
            } else {
                r.status = status.toInt();
                r.contentType = reply->rawHeader(QByteArrayLiteral("Content-Type"));
                // Hands over what is left since the last readyRead, which may be an empty array.
                if (streamed && is2xx()) onData(reply->readAll());
                else r.body = reply->readAll();
                if (r.status >= 300 && r.status < 400) {
                    // Never followed: the request's key would go wherever it points.
                    r.error = HttpResponse::Error::redirectRefused;
                    r.errorText = QStringLiteral("redirect (HTTP %1) refused").arg(r.status);
                } else if (r.status < 200 || r.status >= 300) {
                    // The status and body read above are kept, so the caller can look at the
                    // server's own error message.
                    r.error = HttpResponse::Error::status;
                    r.errorText = QStringLiteral("HTTP %1").arg(r.status);
                } else if (expectJson && !streamed) {
                    QJsonParseError pe{};
                    // An empty body is not valid JSON, so a 204 to a request that expects JSON
                    // ends as badJson. The raw body stays available either way.
                    r.json = QJsonDocument::fromJson(r.body, &pe);
                    if (pe.error != QJsonParseError::NoError) {
                        r.error = HttpResponse::Error::badJson;
                        r.errorText = QStringLiteral("answer is not JSON: ") + pe.errorString();
                    }
                }
            }
            if (!r.ok() && !logPrefix.isEmpty())
                debugLog(logPrefix + QStringLiteral(" error: ") + QString::fromLatin1(method) + QLatin1Char(' ') +
                         safeUrl(url) + QStringLiteral(": ") + redact(r.errorText, secrets));
            // Deleted later because this code runs inside the reply's own signal. The response
            // holds its own data, so the callback may keep it.
            reply->deleteLater();
            done(r);
        });
    // Started once and not restarted by incoming data, so the limit covers the whole transfer:
    // with 30000 ms, a download still running after 30 seconds is aborted.
    timer->start(request.timeoutMs);
}

}  // namespace tijorix
