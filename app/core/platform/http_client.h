#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

namespace tijorix {

// What came of one HTTP request.
struct HttpResponse {
    enum class Error {
        none,             // a 2xx answer (and, when JSON was asked for, a readable one)
        timeout,          // no complete answer within the time limit
        network,          // no answer: refused, unreachable, reset, TLS, ...
        status,           // an answer with a status outside 2xx; body kept
        badJson,          // a 2xx answer whose body is not JSON
        redirectRefused,  // a 3xx answer; redirects are never followed
        cancelled,        // the caller stopped a download (DownloadHooks::keepGoing)
    };

    Error error = Error::none;
    int status = 0;          // the HTTP status when an answer arrived
    QByteArray body;         // the answer body as received
    QByteArray contentType;  // the answer's Content-Type header, when one came
    QJsonDocument json;      // the parsed body when JSON was asked for and read
    QString errorText;       // what went wrong; never holds a secret of the request

    bool ok() const { return error == Error::none; }
    // An answer arrived (with any status), as opposed to a failure on the way.
    bool answered() const { return error == Error::none || error == Error::status ||
                                   error == Error::badJson || error == Error::redirectRefused; }
};

// The one HTTP client of the app, over QNetworkAccessManager.
//
// - Every request has a time limit; when it passes the request is aborted
//   and reported as a time-out.
// - Redirects are refused: a 3xx answer is reported, never followed, so a
//   key in a header never travels to another host.
// - Results arrive by callback on the thread that made the request, always
//   after the call has returned, exactly once. A request outlives the object
//   that asked for it; a caller with a shorter life guards its captures.
// - Secrets are never logged: the value of an Authorization header, and the
//   value of a "key"/"api_key"/"token"/"access_token" query item, are blanked
//   out of every error text and log line.
//
// Base addresses belong to the callers (their settings); the client takes
// whole URLs.
class HttpClient {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    using Done = std::function<void(const HttpResponse&)>;

    struct Request {
        QByteArray method = "GET";  // GET, POST, PATCH, PUT, DELETE
        QUrl url;
        Headers headers;
        QByteArray body;           // sent for POST, PATCH and PUT
        int timeoutMs = 30000;
        bool expectJson = true;    // parse a 2xx body as JSON (badJson when it is not)
        QString logPrefix;         // e.g. "Firestore syncBusiness"; failures are logged under it
    };

    // Hooks of a streamed download; each is optional.
    struct DownloadHooks {
        // Each piece of the body as it arrives (2xx answers only).
        std::function<void(const QByteArray& chunk)> onData;
        // Bytes received so far and the total (-1 when unknown).
        std::function<void(qint64 received, qint64 total)> onProgress;
        // Asked as each piece arrives: false stops the download, which then
        // ends as cancelled.
        std::function<bool()> keepGoing;
    };

    // The client of the calling thread (one per thread, living as long as the
    // application or the thread).
    static HttpClient& forThisThread();

    // A request with a JSON (or empty) body; sets Content-Type to
    // application/json when a body is sent and none was given.
    void send(const Request& request, Done done);

    // Convenience for the common JSON calls.
    void getJson(const QUrl& url, const Headers& headers, int timeoutMs, Done done);
    void postJson(const QUrl& url, const QByteArray& body, const Headers& headers, int timeoutMs, Done done);
    void patchJson(const QUrl& url, const QByteArray& body, const Headers& headers, int timeoutMs, Done done);
    void deleteResource(const QUrl& url, const Headers& headers, int timeoutMs, Done done);

    // A multipart/form-data POST. The client takes ownership of `multi`.
    // The answer is parsed as JSON when expectJson is set in `request`
    // (method and body of `request` are ignored).
    void postMultipart(const Request& request, QHttpMultiPart* multi, Done done);

    // A GET whose body is handed to the hooks as it arrives instead of being
    // kept (the response's body stays empty on success).
    void download(const Request& request, DownloadHooks hooks, Done done);

    // `text` with every secret of the request blanked: the header values
    // given and the values of key-like query items, in any URL in the text.
    static QString redact(const QString& text, const QList<QByteArray>& secrets = {});
    // The URL as it may appear in a log line: key-like query values blanked.
    static QString safeUrl(const QUrl& url);
    // A short name of an error class, for log lines ("time-out", ...).
    static QString errorName(HttpResponse::Error error);

    QNetworkAccessManager& manager() { return *nam_; }

private:
    explicit HttpClient(QNetworkAccessManager* nam) : nam_(nam) {}
    void watch(QNetworkReply* reply, const Request& request, DownloadHooks hooks, Done done);

    QNetworkAccessManager* nam_;
};

}  // namespace tijorix
