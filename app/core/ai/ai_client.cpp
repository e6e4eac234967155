/*
 * Sends chat and audio requests to the cloud AI service and turns what comes back into an AiReply.
 * postChat and transcribe take the same path: checkKey, then requestFor for address, bearer header
 * and time limit, then HttpClient, then fromResponse to sort the answer before its text is read
 * from the JSON. Refusals known before sending go through later instead of calling back directly.
 * The shared time limits sit behind a mutex; the two sending calls do not read them but take their
 * limit as a parameter.
 */
#include "ai/ai_client.h"

#include "services/app_services.h"
#include "ai/ai_prompts.h"
#include "platform/http_client.h"
#include "settings/api_config.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkRequest>

namespace tijorix {

namespace {

QMutex& limitsMutex() {
    static QMutex m;
    return m;
}

// Gives out the shared limits without locking. Whoever uses the reference must hold limitsMutex,
// as timeLimits and setTimeLimits do.
AiTimeLimits& limitsSlot() {
    static AiTimeLimits limits;
    return limits;
}

// A key fit for a header line: nothing that could end or split the line.
bool isUsableKey(const QString& key) {
    if (key.isEmpty()) return false;
    for (const QChar c : key)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

AiReply failedReply(const QString& error) {
    AiReply r;
    r.outcome = AiReply::Outcome::failed;
    r.error = error;
    return r;
}

AiReply noKeyReply() {
    AiReply r;
    r.outcome = AiReply::Outcome::noKey;
    r.error = QStringLiteral("no AI key configured");
    return r;
}

// Refuses a key that is missing or cannot travel in a header; true when the
// call may go ahead.
bool checkKey(const QString& key, AiClient::Done& done) {
    // done is taken by reference and moved from only on refusal. After true the caller still has
    // it to pass on; after false it is spent and the caller must return at once.
    if (key.isEmpty()) {
        AiClient::later([done = std::move(done)] { done(noKeyReply()); });
        return false;
    }
    if (!isUsableKey(key)) {
        AiClient::later([done = std::move(done)] {
            done(failedReply(QStringLiteral("the AI key contains control characters")));
        });
        return false;
    }
    return true;
}

// The part both calls share. No Content-Type is set here, because postChat sends JSON and
// transcribe sends multipart data.
HttpClient::Request requestFor(const QUrl& url, const QString& key, int timeoutMs) {
    HttpClient::Request r;
    r.method = "POST";
    r.url = url;
    r.headers = {{QByteArrayLiteral("Authorization"), "Bearer " + key.toUtf8()}};
    r.timeoutMs = timeoutMs;
    r.expectJson = true;
    return r;
}

// The service's answer: ok only for status 200 with a JSON body; any other
// status (redirects included) is an HTTP error with its body; everything else
// a failure.
AiReply fromResponse(const HttpResponse& a) {
    if (!a.answered()) return failedReply(a.errorText);
    AiReply r;
    r.status = a.status;
    r.body = a.body;
    // Tested before the JSON error, so an HTML page sent with status 502 is reported as httpError
    // with its status and body, not as unreadable JSON.
    if (a.status != 200) {
        r.outcome = AiReply::Outcome::httpError;
        return r;
    }
    if (a.error == HttpResponse::Error::badJson) {
        r.outcome = AiReply::Outcome::failed;
        r.error = a.errorText;
        return r;
    }
    r.outcome = AiReply::Outcome::ok;
    return r;
}

// A file name safe inside a quoted Content-Disposition parameter.
QString headerSafeFileName(const QString& path) {
    // The folders are dropped and only the last part of the path is sent. A quote or backslash
    // would break the quoted parameter, so a"b.wav becomes a_b.wav.
    QString name = QFileInfo(path).fileName();
    for (QChar& c : name)
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    return name;
}

// The name goes between the quotes unescaped, so it must be a plain literal such as "model".
QHttpPart textPart(const char* name, const QString& value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(QLatin1String(name)));
    part.setBody(value.toUtf8());
    return part;
}

}  // namespace

// The copy is made while the lock is held, so a reader never gets half of a concurrent
// setTimeLimits.
AiTimeLimits AiClient::timeLimits() {
    QMutexLocker lock(&limitsMutex());
    return limitsSlot();
}

void AiClient::setTimeLimits(const AiTimeLimits& limits) {
    QMutexLocker lock(&limitsMutex());
    limitsSlot() = limits;
}

void AiClient::later(std::function<void()> fn) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The queued connection makes fn wait for the event loop of the application object's
        // thread, even when called from that same thread.
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
    } else {
        // Without an application object there is no loop to queue on, so fn runs inside this call.
        fn();
    }
}

void AiClient::postChat(const QByteArray& body, const QString& key, int timeoutMs, Done done) {
    if (!checkKey(key, done)) return;
    HttpClient::Request req = requestFor(AppServices::current().apiConfig().chatCompletionsUrl(), key, timeoutMs);
    req.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    req.body = body;
    HttpClient::forThisThread().send(req, [done = std::move(done)](const HttpResponse& a) {
        AiReply r = fromResponse(a);
        if (r.outcome != AiReply::Outcome::ok) {
            done(r);
            return;
        }
        // Qt's JSON classes give an undefined or empty value for a missing key, a wrong type or an
        // index past the end. The chain therefore needs no checks between its steps, and any other
        // shape ends in the isString test below.
        const QJsonValue content = a.json.object().value(QLatin1String("choices")).toArray().at(0).toObject()
                                       .value(QLatin1String("message")).toObject().value(QLatin1String("content"));
        if (content.isString()) {
            r.text = content.toString();
        } else {
            r.outcome = AiReply::Outcome::failed;
            r.error = QStringLiteral("answer has no choices[0].message.content text");
        }
        done(r);
    });
}

void AiClient::transcribe(const QString& filePath, const QString& language, const QString& key, int timeoutMs,
                          Done done) {
    if (!checkKey(key, done)) return;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // The error text is copied into the callback because file is gone by the time it runs.
        later([done = std::move(done), error = file.errorString()] {
            done(failedReply(QStringLiteral("cannot read the recording: ") + error));
        });
        return;
    }
    const QByteArray audio = file.readAll();
    file.close();

    // On the heap because the request outlives this function, which does not touch it after
    // handing it to postMultipart.
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multi->append(textPart("model", AiPrompts::transcriptionModel()));
    multi->append(textPart("response_format", QStringLiteral("json")));
    multi->append(textPart("temperature", QStringLiteral("0")));
    const QString lang = language.trimmed().toLower();
    // An unlisted language is left out rather than sent: "HI " goes as "hi", while "hi-IN" sends
    // no language field.
    if (AiPrompts::isTranscriptionLanguage(lang)) multi->append(textPart("language", lang));
    multi->append(textPart("prompt", AiPrompts::transcriptionPrompt()));
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(headerSafeFileName(filePath)));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    filePart.setBody(audio);
    multi->append(filePart);

    HttpClient::forThisThread().postMultipart(
        requestFor(AppServices::current().apiConfig().transcriptionsUrl(), key, timeoutMs), multi,
        [done = std::move(done)](const HttpResponse& a) {
            AiReply r = fromResponse(a);
            if (r.outcome == AiReply::Outcome::ok) {
                const QJsonValue text = a.json.object().value(QLatin1String("text"));
                // Unlike in postChat, a missing text leaves the outcome ok, so callers must test
                // text as well as outcome.
                if (text.isString()) r.text = text.toString();
            }
            done(r);
        });
}

}  // namespace tijorix
