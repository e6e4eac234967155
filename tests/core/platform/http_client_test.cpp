/*
 * Runs HttpClient against a scripted fake server and checks both ends of the exchange. A typical
 * test queues a reply, sends a request through the fixture's run(), and compares the returned
 * HttpResponse with what the server recorded. The reply has to be queued before the request goes
 * out, since the server answers from its queue. run() turns the asynchronous callback into a
 * return value and also checks how often and when the callback fires. LogCapture stands beside
 * this for the duration of a scope, so that log output can be searched for secrets.
 */
#include "platform/http_client.h"

#include "support/fake_http_server.h"

#include <QHttpMultiPart>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkRequest>
#include <QStringList>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <optional>

namespace tijorix {
namespace {

using testing::FakeHttpServer;
using testing::ScriptedReply;
using testing::waitUntil;

using Error = HttpResponse::Error;

// The replies in SecretsNeverInErrorTextsOrLogLines spell this value out again as plain text.
// Change them together, or the test would search for a string the server no longer echoes.
const QByteArray kSecret = "sk_live_topsecret_42";

// Every log line written while an instance lives.
class LogCapture {
public:
    // The line list is static and outlives the instance, so it is emptied before the new handler
    // can add to it.
    LogCapture() {
        lines().clear();
        // Qt takes a plain function pointer here, so the lambda cannot capture; that is why the
        // list and the mutex are reached through static functions. The previous handler is stored
        // but not called, so messages do not reach the usual output while an instance lives.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
            // Qt calls the handler on whichever thread logs, so access to the list is locked.
            QMutexLocker lock(&mutex());
            lines() << msg;
        });
    }
    // Puts back the handler found at construction. Nested instances must therefore end in reverse
    // order, as scopes do.
    ~LogCapture() { qInstallMessageHandler(previous_); }
    QStringList all() const {
        // The copy is made under the lock; the caller can then walk it while other threads go on
        // logging.
        QMutexLocker lock(&mutex());
        return lines();
    }

private:
    static QStringList& lines() {
        static QStringList l;
        return l;
    }
    static QMutex& mutex() {
        static QMutex m;
        return m;
    }
    QtMessageHandler previous_ = nullptr;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Sends and runs the event loop until the answer came; checks that the
    // callback runs once and never inside the call.
    HttpResponse run(const std::function<void(HttpClient::Done)>& start) {
        // Stays empty until the callback runs. The separate counter is needed because a second
        // answer would overwrite the first unnoticed.
        std::optional<HttpResponse> result;
        int calls = 0;
        start([&](const HttpResponse& r) {
            result = r;
            ++calls;
        });
        EXPECT_EQ(calls, 0) << "callback ran inside the call";
        // Ten seconds is more than the longest time limit set in this file, 5000 ms, so a request
        // that times out still reports through its callback before this wait gives up.
        EXPECT_TRUE(waitUntil([&] { return calls > 0; }, 10000)) << "no answer";
        // The condition is never true, so the event loop runs on for the full 30 ms and a wrong
        // second callback gets its chance to show up in the count below.
        waitUntil([] { return false; }, 30);
        EXPECT_EQ(calls, 1);
        // EXPECT does not end the function, so this line is also reached without an answer; a
        // default response is returned instead of reading an empty optional.
        return result.value_or(HttpResponse{});
    }
    HttpResponse send(HttpClient::Request r) {
        return run([&](HttpClient::Done done) { HttpClient::forThisThread().send(r, std::move(done)); });
    }
    QUrl url(const QString& path) const { return QUrl(server.baseUrl() + path); }
    HttpClient::Request secretRequest(const QString& path = QStringLiteral("/v1/doc")) const {
        HttpClient::Request r;
        r.method = "POST";
        // The secret goes into the query here and into the header below, the two places from which
        // it could leak into a text. The path must not have a query of its own, because "?key=" is
        // appended to it.
        r.url = url(path + QStringLiteral("?key=") + QString::fromLatin1(kSecret));
        r.headers = {{"Authorization", "Bearer " + kSecret}};
        r.body = R"({"a":1})";
        r.timeoutMs = 2000;
        r.logPrefix = QStringLiteral("Test upload");
        return r;
    }

    // GoogleTest builds a new fixture for each test, so every test starts with its own server, and
    // counts of requests cover that test alone.
    FakeHttpServer server;
};

TEST_F(HttpClientTest, JsonRequestsCarryMethodBodyAndHeaders) {
    struct Case {
        QByteArray method;
        QByteArray body;
        bool expectsContentType;
    };
    // Only the two cases with a body expect the JSON content type; GET and DELETE send none.
    const Case cases[] = {
        {"GET", {}, false},
        {"POST", R"({"x":1})", true},
        {"PATCH", R"({"y":2})", true},
        {"DELETE", {}, false},
    };
    for (const Case& c : cases) {
        server.enqueue(ScriptedReply::json(200, R"({"ok":true})"));
        HttpClient::Request r;
        r.method = c.method;
        r.url = url(QStringLiteral("/docs/1"));
        r.body = c.body;
        r.headers = {{"X-Trace", "t1"}};
        const HttpResponse a = send(r);
        ASSERT_TRUE(a.ok()) << c.method.constData() << " " << a.errorText.toStdString();
        EXPECT_EQ(a.status, 200);
        EXPECT_TRUE(a.json.object().value(QLatin1String("ok")).toBool());
        // Requests pile up over the loop, so the last one belongs to this case.
        const auto& got = server.requests().last();
        EXPECT_EQ(got.method, c.method);
        EXPECT_EQ(got.path, QByteArray("/docs/1"));
        EXPECT_EQ(got.body, c.body);
        EXPECT_EQ(got.header("X-Trace"), QByteArray("t1"));
        // Comparing two booleans checks both directions: the header must be application/json for
        // POST and PATCH, and must not be for GET and DELETE.
        EXPECT_EQ(got.header("Content-Type") == "application/json", c.expectsContentType) << c.method.constData();
    }
}

TEST_F(HttpClientTest, ErrorClasses) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        Error error;
        int status;
        QByteArray body;
    };
    // A status that did arrive is kept beside the error: 503, 200 and 302. The time-out case
    // delays its reply by 2000 ms against a limit of 300 ms, so no status arrives and 0 is
    // expected.
    const Case cases[] = {
        {"status error keeps the body", ScriptedReply::json(503, R"({"error":"busy"})"), Error::status, 503,
         R"({"error":"busy"})"},
        {"2xx that is not JSON", ScriptedReply::brokenJson(), Error::badJson, 200, {}},
        {"redirect refused", ScriptedReply::redirect(302, "http://127.0.0.1:1/elsewhere"), Error::redirectRefused,
         302, {}},
        {"time-out", ScriptedReply::delayed(ScriptedReply::json(200, "{}"), 2000), Error::timeout, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(c.reply);
        HttpClient::Request r;
        r.url = url(QStringLiteral("/x"));
        r.timeoutMs = 300;
        const HttpResponse a = send(r);
        EXPECT_EQ(a.error, c.error) << a.errorText.toStdString();
        EXPECT_EQ(a.status, c.status);
        // An empty body in the table means "not checked", not "must be empty".
        if (!c.body.isEmpty()) {
            EXPECT_EQ(a.body, c.body);
        }
        EXPECT_FALSE(a.errorText.isEmpty());
    }
    // The redirect target was never asked for: one request per case.
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(HttpClientTest, NetworkErrorWhenNothingListens) {
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Closing the socket again leaves a port number on
    // which nothing listens, so the connection is refused rather than left to time out.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    HttpClient::Request r;
    r.url = QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
    r.timeoutMs = 3000;
    const HttpResponse a = send(r);
    EXPECT_EQ(a.error, Error::network);
    EXPECT_FALSE(a.answered());
}

TEST_F(HttpClientTest, SecretsNeverInErrorTextsOrLogLines) {
    // Qt's own error texts name the whole URL, query included; the server
    // echoes the key in its body too.
    struct Case {
        const char* name;
        ScriptedReply reply;
    };
    const Case cases[] = {
        {"status", ScriptedReply::json(401, R"({"error":"bad key sk_live_topsecret_42"})")},
        {"redirect", ScriptedReply::redirect(307, "http://127.0.0.1:1/?key=sk_live_topsecret_42")},
        {"dropped", ScriptedReply::closeWithoutAnswer()},
        {"time-out", ScriptedReply::delayed(ScriptedReply::json(200, "{}"), 3000)},
    };
    // Used when the queue is empty, so an unplanned extra request is dropped and cannot turn a
    // case into a success.
    server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One capture for each case, made before the request, so that the "logged once" count
        // below covers this case alone.
        LogCapture log;
        server.enqueue(c.reply);
        HttpClient::Request r = secretRequest();
        // Lowers the 2000 ms of secretRequest(); the delayed reply takes 3000 ms, so the time-out
        // case ends after about 400 ms.
        r.timeoutMs = 400;
        const HttpResponse a = send(r);
        EXPECT_FALSE(a.ok());
        EXPECT_FALSE(a.errorText.contains(QString::fromLatin1(kSecret))) << a.errorText.toStdString();
        const QStringList lines = log.all();
        // The text searched for is the request's logPrefix followed by " error: ".
        EXPECT_EQ(lines.filter(QStringLiteral("Test upload error: ")).size(), 1) << "logged once";
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QString::fromLatin1(kSecret))) << line.toStdString();
    }
    // The secret still went where it belongs.
    EXPECT_EQ(server.requests().first().header("Authorization"), "Bearer " + kSecret);
}

TEST_F(HttpClientTest, RedactBlanksKeysInAnyForm) {
    const QString text = QStringLiteral(
        "Error transferring http://h/p?alpha=1&key=abc123XYZ&token=t0k - Authorization: Bearer gsk_zz9");
    // Only gsk_zz9 is handed over as a known secret. The values of key and token are not in that
    // list, so redact() has to find them by their place in the text, while alpha=1 and the host
    // must survive.
    const QString out = HttpClient::redact(text, {"gsk_zz9"});
    EXPECT_FALSE(out.contains(QStringLiteral("abc123XYZ")));
    EXPECT_FALSE(out.contains(QStringLiteral("t0k")));
    EXPECT_FALSE(out.contains(QStringLiteral("gsk_zz9")));
    EXPECT_TRUE(out.contains(QStringLiteral("alpha=1")));
    EXPECT_TRUE(out.contains(QStringLiteral("http://h/p")));
}

TEST_F(HttpClientTest, MultipartUpload) {
    server.enqueue(ScriptedReply::json(200, R"({"text":"namaste"})"));
    // Qt reads the parts while the upload runs, so the object has to outlive the postMultipart()
    // call; a local on the stack of the lambda would not.
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"model\""));
    part.setBody("whisper");
    multi->append(part);
    HttpClient::Request r;
    r.url = url(QStringLiteral("/upload"));
    r.timeoutMs = 2000;
    const HttpResponse a =
        run([&](HttpClient::Done done) { HttpClient::forThisThread().postMultipart(r, multi, std::move(done)); });
    ASSERT_TRUE(a.ok()) << a.errorText.toStdString();
    EXPECT_EQ(a.json.object().value(QLatin1String("text")).toString(), QStringLiteral("namaste"));
    const auto& got = server.requests().last();
    EXPECT_EQ(got.method, QByteArray("POST"));
    // Only the start is compared, because the boundary follows it.
    EXPECT_TRUE(got.header("Content-Type").startsWith("multipart/form-data"));
    EXPECT_TRUE(got.body.contains("name=\"model\""));
    EXPECT_TRUE(got.body.contains("whisper"));
}

TEST_F(HttpClientTest, StreamedDownloadHandsOverEveryByte) {
    const QByteArray payload(200 * 1024, 'z');
    ScriptedReply reply = ScriptedReply::json(200, payload);
    // json() serves only to build a 200 reply here. With the content type replaced and a payload
    // of 204800 letters, a download that tried to parse its data would fail.
    reply.contentType = "application/octet-stream";
    server.enqueue(reply);
    QByteArray received;
    qint64 lastProgress = 0;
    HttpClient::DownloadHooks hooks;
    hooks.onData = [&](const QByteArray& chunk) { received += chunk; };
    // Progress is a running total, so its last value must equal the payload size, 204800. The
    // second argument is not used.
    hooks.onProgress = [&](qint64 got, qint64) { lastProgress = got; };
    HttpClient::Request r;
    r.url = url(QStringLiteral("/setup.exe"));
    r.timeoutMs = 5000;
    const HttpResponse a = run(
        [&](HttpClient::Done done) { HttpClient::forThisThread().download(r, hooks, std::move(done)); });
    ASSERT_TRUE(a.ok()) << a.errorText.toStdString();
    EXPECT_EQ(received, payload);
    EXPECT_EQ(lastProgress, payload.size());
    // The bytes went to onData and are not held a second time in the response.
    EXPECT_TRUE(a.body.isEmpty());
}

TEST_F(HttpClientTest, DownloadOfAnErrorKeepsTheBodyOutOfTheHooks) {
    server.enqueue(ScriptedReply::json(404, R"({"error":"gone"})"));
    QByteArray received;
    HttpClient::DownloadHooks hooks;
    // On a 404 this hook must stay silent, so that an error page is not written out as if it were
    // the file; the page is in the response body instead. onProgress is left unset.
    hooks.onData = [&](const QByteArray& chunk) { received += chunk; };
    HttpClient::Request r;
    r.url = url(QStringLiteral("/setup.exe"));
    r.timeoutMs = 2000;
    const HttpResponse a = run(
        [&](HttpClient::Done done) { HttpClient::forThisThread().download(r, hooks, std::move(done)); });
    EXPECT_EQ(a.error, Error::status);
    EXPECT_EQ(a.body, QByteArray(R"({"error":"gone"})"));
    EXPECT_TRUE(received.isEmpty());
}

}  // namespace
}  // namespace tijorix
