/*
 * Asks a cloud AI service for business answers, HSN codes, receipt text, transcripts and voice
 * entries, and falls back to fixed texts or a keyword parser where it can. A chat call goes from a
 * body builder into postChat, which checks the key and posts; watch() waits for the reply, and
 * fromRaw and chatContent turn it into an AiReply. transcribe() follows the same route with a
 * multipart form in place of JSON. Results arrive through the done callback, so the calling thread
 * needs a running event loop. The time limits are shared by all threads behind a mutex, while each
 * thread has its own network manager.
 */
#include "ai/ai_service.h"

#include "settings/api_config.h"
#include "foundation/log.h"
#include "foundation/ordered_json.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <memory>

namespace tijorix {

namespace {

// ---- time limits -----------------------------------------------------------------

QMutex& limitsMutex() {
    static QMutex m;
    return m;
}

// Call this only while holding limitsMutex(), because it hands out a reference to the shared
// limits.
AiTimeLimits& limitsSlot() {
    static AiTimeLimits limits;
    return limits;
}

// ---- transport -------------------------------------------------------------------

// One network manager per thread, living as long as the application (or the
// thread), so a request outlives the AiService that started it.
QNetworkAccessManager& network() {
    // The QPointer turns null when the manager is destroyed by its parent or by deleteLater, so a
    // later call builds a new one instead of using a dangling pointer.
    static thread_local QPointer<QNetworkAccessManager> nam;
    if (!nam) {
        nam = new QNetworkAccessManager();
        QCoreApplication* app = QCoreApplication::instance();
        // A QObject may only have a parent that lives in its own thread. Other threads therefore
        // tie the manager to the end of the thread instead of to the application.
        if (app && app->thread() == QThread::currentThread())
            nam->setParent(app);
        else
            QObject::connect(QThread::currentThread(), &QThread::finished, nam.data(),
                             &QObject::deleteLater);
        // The key travels in a header; never follow a redirect to another host.
        nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *nam;
}

// Runs fn on the event loop, after the current call has returned.
void later(std::function<void()> fn) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The queue belongs to the thread of the application object, so fn runs there whichever
        // thread called later().
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
    } else {
        // Without an application object there is no queue to post to, so fn runs at once, before
        // later() returns.
        fn();
    }
}

// Starts out as a failure, and only watch() clears that once an HTTP status has arrived. status
// and body mean something only when failed is false; otherwise error holds the reason.
struct RawAnswer {
    bool failed = true;
    int status = 0;
    QByteArray body;
    QString error;
};

// Errors of the connection itself, as opposed to an HTTP answer that carries
// an error status (those keep their status and body).
bool isTransportError(QNetworkReply::NetworkError e) {
    const int code = static_cast<int>(e);
    // Qt groups its error codes by range. A 404 is ContentNotFoundError (203) and a 500 is
    // InternalServerError (401); both lie outside these two ranges, so they count as answers.
    // NoError (0) does too.
    return (code >= 1 && code <= 199) || (code >= 301 && code <= 399);
}

// Watches one reply: gives up after timeoutMs and reports exactly once.
void watch(QNetworkReply* reply, int timeoutMs, std::function<void(const RawAnswer&)> done) {
    // Shared by the two lambdas below, so that the finished handler can tell a timeout from other
    // aborted or broken connections.
    auto timedOut = std::make_shared<bool>(false);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        // abort() makes the reply emit finished, possibly before it returns, so the flag has to be
        // set first. With the order reversed, the timeout would be reported as a plain cancelled
        // operation.
        reply->abort();
    });
    // Both the timeout and the normal end lead here, which is why done has a single call site. The
    // timer and this connection belong to the reply and disappear with it.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, timer, timedOut, timeoutMs, done = std::move(done)] {
                         timer->stop();
                         RawAnswer a;
                         const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                         // The timeout is tested first because an aborted reply also carries an
                         // error code of its own. A reply without an HTTP status counts as failed
                         // even when Qt names no connection error.
                         if (*timedOut) {
                             a.error = QStringLiteral("no answer within %1 ms").arg(timeoutMs);
                         } else if (isTransportError(reply->error()) || !status.isValid() ||
                                    status.toInt() <= 0) {
                             a.error = reply->errorString();
                         } else {
                             a.failed = false;
                             a.status = status.toInt();
                             a.body = reply->readAll();
                         }
                         // This runs inside a signal of the reply, so the reply must not be
                         // deleted directly. Deferred deletion keeps it alive until control is
                         // back in the event loop, after done has run.
                         reply->deleteLater();
                         done(a);
                     });
    // The timer is started once and not restarted by progress, so the limit covers upload, waiting
    // and download together.
    timer->start(timeoutMs);
}

// A key fit for a header line: nothing that could end or split the line.
bool isUsableKey(const QString& key) {
    if (key.isEmpty()) return false;
    // Carriage return (0x0d) and line feed (0x0a) fall under the first test. Blanks and non-ASCII
    // letters pass, and requestFor() sends the latter as UTF-8.
    for (const QChar c : key)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

// With redirects set to manual, a 3xx answer is not followed but arrives as it is. fromRaw() then
// reports it as httpError, since its status is not 200.
QNetworkRequest requestFor(const QUrl& url, const QString& key) {
    QNetworkRequest req(url);
    req.setRawHeader("Authorization", "Bearer " + key.toUtf8());
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return req;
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

// An answer that arrived: the status and body, or ok with what ok-answers carry.
AiReply fromRaw(const RawAnswer& a) {
    if (a.failed) return failedReply(a.error);
    AiReply r;
    r.status = a.status;
    r.body = a.body;
    // Only 200 counts as ok; a 201 or 204 becomes httpError. The body is kept in both cases, and
    // text stays unset for the caller to fill.
    r.outcome = a.status == 200 ? AiReply::Outcome::ok : AiReply::Outcome::httpError;
    return r;
}

// choices[0].message.content of a chat answer (the body is read as UTF-8).
std::optional<QString> chatContent(const QByteArray& body, QString* error) {
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &pe);
    if (pe.error != QJsonParseError::NoError) {
        *error = QStringLiteral("answer is not JSON: ") + pe.errorString();
        return std::nullopt;
    }
    // Missing members and an out-of-range index yield undefined values or empty containers in Qt's
    // JSON classes, so the chain runs through on an answer of any shape. The single isString()
    // test at its end catches them all. A null content is refused too, while an empty string is
    // accepted as text.
    const QJsonValue content =
        doc.object().value(QLatin1String("choices")).toArray().at(0).toObject()
            .value(QLatin1String("message")).toObject().value(QLatin1String("content"));
    if (!content.isString()) {
        *error = QStringLiteral("answer has no choices[0].message.content text");
        return std::nullopt;
    }
    return content.toString();
}

OrderedJson message(const char* role, const QString& content) {
    OrderedJson m = OrderedJson::object();
    m.set(QStringLiteral("role"), role);
    m.set(QStringLiteral("content"), content);
    return m;
}

// The two messages of a chat request: the instructions, then the user's text.
OrderedJson systemAndUser(const QString& system, const QString& user) {
    OrderedJson messages = OrderedJson::array();
    messages.append(message("system", system));
    messages.append(message("user", user));
    return messages;
}

// The HSN and voice bodies use this. Both also ask for JSON in their prompt, and their callers
// parse the returned text as JSON, so the three belong together.
OrderedJson jsonObjectFormat() {
    OrderedJson f = OrderedJson::object();
    f.set(QStringLiteral("type"), "json_object");
    return f;
}

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// A file name safe inside a quoted Content-Disposition parameter.
QString headerSafeFileName(const QString& path) {
    // Only the last part of the path is sent, so local folder names stay on the device.
    // Replacement is one for one and leaves the extension alone: a"b.m4a becomes a_b.m4a.
    QString name = QFileInfo(path).fileName();
    for (QChar& c : name)
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    return name;
}

QHttpPart textPart(const char* name, const QString& value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(QLatin1String(name)));
    part.setBody(value.toUtf8());
    return part;
}

}  // namespace

// ---- time limits -----------------------------------------------------------------

AiTimeLimits AiService::timeLimits() {
    QMutexLocker lock(&limitsMutex());
    // Returns a copy made under the lock. A request reads its limit once when it starts, so a
    // later setTimeLimits() does not change requests already under way.
    return limitsSlot();
}

void AiService::setTimeLimits(const AiTimeLimits& limits) {
    QMutexLocker lock(&limitsMutex());
    // The whole set is replaced under one lock, so a reader cannot see a mix of old and new
    // limits.
    limitsSlot() = limits;
}

// ---- fixed texts -----------------------------------------------------------------

QString AiService::chatModel() { return QStringLiteral("llama-3.3-70b-versatile"); }
QString AiService::visionModel() { return QStringLiteral("llama-3.2-11b-vision-preview"); }
QString AiService::transcriptionModel() { return QStringLiteral("whisper-large-v3-turbo"); }

QString AiService::businessPrompt() {
    // askBusinessBody() appends the store context directly to this text, so the closing label and
    // its line break must stay at the very end.
    return QStringLiteral(
        "You are Tijorix Sahayak, a smart Indian Kirana & MSME business assistant and Chartered "
        "Accountant (CA) consultant. Always answer directly in polite, conversational Hinglish "
        "(Hindi written in English script) with emojis and clean structured Markdown. Use bold "
        "text (**₹5,000**), bullet points, and headers (###) to make figures easy to read for the "
        "shopkeeper. NEVER reply with JSON, curly braces {}, or raw code blocks. Merchant Store "
        "Context:\n");
}

QString AiService::hsnPrompt() {
    // classifyHsn() reads exactly the members hsn and gst and turns down a gst that is not a
    // number. Its own defaults repeat the 9983 and 18 given here for unsure cases; change them
    // together.
    return QStringLiteral(
        R"TJX(You are an Indian GST expert. Given an item name, reply ONLY JSON: {"hsn":"6-digit code","gst":number}. If unsure, reply {"hsn":"9983","gst":18}.)TJX");
}

QString AiService::receiptPrompt() {
    return QStringLiteral(
        "Read every line of text from this invoice or store receipt image verbatim. Do not "
        "summarize or format. Return the plain text lines one per line.");
}

QString AiService::voicePrompt() {
    // The answer is handed to DraftEntry::fromJson, so the member names and type words must stay
    // in step with what that function reads. The six types correspond to the six EntryType values
    // that defaultTitle() handles.
    return QStringLiteral(R"TJX(You are Tijorix, an intelligent commerce & accounting voice assistant for Indian Kirana & MSME shopkeepers.
Understand natural spoken Hindi, Hinglish, and English dialects.
Classify spoken requests into one of these types:
- "inventory_add": When merchant wants to add or register an item/product to inventory/stock (e.g. "20 ka biscuit inventory mein dalo", "10 packet Parle-G add karo rate 10 stock 50").
- "stock_update": When merchant updates stock quantity of an existing item (e.g. "Maggie ka stock 30 kar do", "Atta 5 packet badhao").
- "sale": Customer purchases or sales (e.g. "Ramesh ko 2 packet tel 240 cash diya", "Tirmal ji ko 650 ka saman diya udhaar").
- "payment_received": Customer pays back udhaar or cash payment (e.g. "Tirmal ji ne 500 rupaye jama kiye", "Ramesh paid 1200").
- "expense": Shop operational expenses (e.g. "Dukaan ka bijli bill 1200 bhara", "Chai 40 rupaye kharch").
- "purchase": Goods bought from wholesaler/supplier (e.g. "Wholesaler se 5000 ka maal kharida").

Reply ONLY valid JSON format:
{
  "type": "sale|expense|purchase|inventory_add|stock_update|payment_received",
  "amount": <number>,
  "quantity": <number, default 1>,
  "rate": <number, unit price>,
  "unit": "<pkt|kg|liter|pcs|box>",
  "item": "<item or product name>",
  "category": "<sales|general|rent|salary|electricity|transport|grocery|dairy|staples>",
  "party": "<customer or supplier name if mentioned>"
}
)TJX");
}

QString AiService::transcriptionPrompt() {
    // Whisper treats its prompt as preceding context rather than as an instruction. A sample of
    // shop vocabulary nudges it towards these words and this spelling.
    return QStringLiteral(
        "Dukaan ki hisaab-kitaab ki entry: sale, purchase, expense, udhaar, rupaye, kilo, packet, "
        "customer ka naam.");
}

QString AiService::offlineReport(const QString& context) {
    // The context is joined with + and not through arg(), so a percent sign in the store data, as
    // in "18%", is left untouched. It follows a bullet mark, so it reads best as a single line.
    return QStringLiteral("### 📊 AI Sahayak Dukaan Report (Offline Mode)\n\n"
                          "**Aapke Khate ka Taaza Summary:**\n"
                          "• ") +
           context +
           QStringLiteral(
               "\n\n"
               "**Kirana Sahayak Salah:**\n"
               "• Dukaandaar bhai, niyamit roop se udhaar grahakon ko WhatsApp reminder bhejein "
               "taaki cash flow maintain rahe.\n"
               "• Low-stock items ko samay par reorder karein taaki customer khali hath na laute.\n"
               "• GSTR-1 file karne ke liye CA Tax Hub se monthly JSON report download karein.\n\n"
               "> 💡 *Tip: Groq Cloud AI ke zariye aur detailed conversational jawab ke liye "
               "Settings mein jakar Groq API key add karein.*\n");
}

QString AiService::retryAnswer(const QString& context) {
    // Shares its heading with offlineModeAnswer(); only the closing note differs. askBusiness()
    // uses this one when the service answered with an error status, and the other when no usable
    // answer came.
    return QStringLiteral("### 📊 Dukaan Context (Offline Fallback)\n\n"
                          "• **Aapka Store Hisab:** ") +
           context +
           QStringLiteral("\n\n*Sahayak connection retry kar raha hai. Aapka data 100% surakshit "
                          "local device par hai.*\n");
}

QString AiService::offlineModeAnswer(const QString& context) {
    return QStringLiteral("### 📊 Dukaan Context (Offline Fallback)\n\n"
                          "• **Aapka Store Hisab:** ") +
           context +
           QStringLiteral("\n\n*Sahayak offline mode mein kaam kar raha hai. Aapka hisab bilkul "
                          "theek hai.*\n");
}

bool AiService::isTranscriptionLanguage(const QString& code) {
    // The comparison is exact, so the caller must pass trimmed lower-case codes. "HI" or "hi-IN"
    // would be refused; transcribe() normalises case and blanks before asking.
    static const QStringList codes = {
        QStringLiteral("en"), QStringLiteral("hi"), QStringLiteral("mr"), QStringLiteral("gu"),
        QStringLiteral("ta"), QStringLiteral("te"), QStringLiteral("bn"), QStringLiteral("kn"),
        QStringLiteral("ml"), QStringLiteral("pa"), QStringLiteral("ur")};
    return codes.contains(code);
}

// ---- request bodies --------------------------------------------------------------

QByteArray AiService::askBusinessBody(const QString& question, const QString& storeContext) {
    // The store data travels in the system message and the merchant's question alone in the user
    // message.
    OrderedJson messages = systemAndUser(businessPrompt() + storeContext, question);
    OrderedJson body = OrderedJson::object();
    body.set(QStringLiteral("model"), chatModel())
        .set(QStringLiteral("temperature"), 0.3)
        .set(QStringLiteral("max_tokens"), 450)
        .set(QStringLiteral("messages"), std::move(messages));
    return body.toJson();
}

QByteArray AiService::classifyHsnBody(const QString& itemName) {
    // For the item Tata Salt the user message reads: Item: "Tata Salt". The quotes mark for the
    // model where the name begins and ends.
    OrderedJson messages = systemAndUser(hsnPrompt(), QStringLiteral("Item: ") + quoted(itemName));
    OrderedJson body = OrderedJson::object();
    body.set(QStringLiteral("model"), chatModel())
        .set(QStringLiteral("response_format"), jsonObjectFormat())
        .set(QStringLiteral("temperature"), 0.1)
        .set(QStringLiteral("messages"), std::move(messages));
    return body.toJson();
}

QByteArray AiService::voiceParseBody(const QString& spokenText) {
    OrderedJson messages = systemAndUser(voicePrompt(), QStringLiteral("Spoken merchant text: ") + quoted(spokenText));
    OrderedJson body = OrderedJson::object();
    body.set(QStringLiteral("model"), chatModel())
        .set(QStringLiteral("response_format"), jsonObjectFormat())
        .set(QStringLiteral("temperature"), 0.1)
        .set(QStringLiteral("messages"), std::move(messages));
    return body.toJson();
}

QByteArray AiService::connectionTestBody() {
    OrderedJson messages = OrderedJson::array();
    // A single short message and a limit of 5 tokens keep the check cheap. The test still passes
    // through postChat(), so it succeeds only on status 200 with a text in the first choice.
    messages.append(message("user", QStringLiteral("ping")));
    OrderedJson body = OrderedJson::object();
    body.set(QStringLiteral("model"), chatModel())
        .set(QStringLiteral("max_tokens"), 5)
        .set(QStringLiteral("messages"), std::move(messages));
    return body.toJson();
}

QByteArray AiService::receiptBody(const QByteArray& jpegBytes) {
    OrderedJson textItem = OrderedJson::object();
    textItem.set(QStringLiteral("type"), "text").set(QStringLiteral("text"), receiptPrompt());
    OrderedJson url = OrderedJson::object();
    // The picture is sent inside the JSON as a data URL. Base64 turns every 3 bytes into 4
    // characters, so a 3 MB photo adds about 4 MB to the body. The media type is fixed, so the
    // bytes must already be JPEG.
    url.set(QStringLiteral("url"), QString(QStringLiteral("data:image/jpeg;base64,") +
                                           QString::fromLatin1(jpegBytes.toBase64())));
    OrderedJson imagePart = OrderedJson::object();
    imagePart.set(QStringLiteral("type"), "image_url").set(QStringLiteral("image_url"), std::move(url));
    // With an image, content is an array of typed parts instead of a plain string. The instruction
    // is the first part of the same user message; no system message is sent.
    OrderedJson content = OrderedJson::array();
    content.append(std::move(textItem));
    content.append(std::move(imagePart));
    OrderedJson user = OrderedJson::object();
    user.set(QStringLiteral("role"), "user").set(QStringLiteral("content"), std::move(content));
    OrderedJson messages = OrderedJson::array();
    messages.append(std::move(user));
    OrderedJson body = OrderedJson::object();
    body.set(QStringLiteral("model"), visionModel())
        .set(QStringLiteral("temperature"), 0.1)
        .set(QStringLiteral("messages"), std::move(messages));
    return body.toJson();
}

// ---- requests --------------------------------------------------------------------

void AiService::postChat(const QByteArray& body, const QString& key, int timeoutMs,
                         std::function<void(const AiReply&)> done) {
    // A missing key and an unusable key are reported differently: the first as noKey, the second
    // as failed. Both are delivered through later(), so callers see the same order of events as
    // with a real request.
    if (key.isEmpty()) {
        later([done = std::move(done)] { done(noKeyReply()); });
        return;
    }
    if (!isUsableKey(key)) {
        later([done = std::move(done)] {
            done(failedReply(QStringLiteral("the AI key contains control characters")));
        });
        return;
    }
    QNetworkRequest req = requestFor(ApiConfig::instance().chatCompletionsUrl(), key);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = network().post(req, body);
    // The callback captures done but no AiService, which is what allows the service object to be
    // destroyed while the request runs. Keep it free of this.
    watch(reply, timeoutMs, [done = std::move(done)](const RawAnswer& a) {
        AiReply r = fromRaw(a);
        if (r.outcome == AiReply::Outcome::ok) {
            QString error;
            r.text = chatContent(r.body, &error);
            // A 200 answer without usable text is downgraded to failed, although status and body
            // stay filled in. Callers rely on this: when postChat() reports ok, text has a value
            // and may be dereferenced.
            if (!r.text) {
                r.outcome = AiReply::Outcome::failed;
                r.error = error;
            }
        }
        done(r);
    });
}

void AiService::testConnection(const QString& key, std::function<void(const AiReply&)> done) const {
    // The key comes from the caller and not from ApiConfig, so one that is not yet stored can be
    // tried. It is trimmed first, so a key of blanks ends as noKey.
    postChat(connectionTestBody(), key.trimmed(), timeLimits().connectionTestMs, std::move(done));
}

void AiService::readReceipt(const QByteArray& jpegBytes,
                            std::function<void(const AiReply&)> done) const {
    // There is no key check here because postChat() reports an empty key as noKey.
    postChat(receiptBody(jpegBytes), ApiConfig::instance().groqKey(), timeLimits().receiptMs,
             std::move(done));
}

void AiService::transcribe(const QString& filePath, const QString& language,
                           std::function<void(const AiReply&)> done) const {
    // The form upload does not go through postChat(), so its two key checks are repeated here.
    // They come before the file is opened, so without a key the recording is not touched.
    const QString key = ApiConfig::instance().groqKey();
    if (key.isEmpty()) {
        later([done = std::move(done)] { done(noKeyReply()); });
        return;
    }
    if (!isUsableKey(key)) {
        later([done = std::move(done)] {
            done(failedReply(QStringLiteral("the AI key contains control characters")));
        });
        return;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // The error text is copied into the lambda because file is gone by the time the lambda
        // runs.
        later([done = std::move(done), error = file.errorString()] {
            done(failedReply(QStringLiteral("cannot read the recording: ") + error));
        });
        return;
    }
    // The whole recording is read into memory and the form part keeps the bytes, so the request no
    // longer needs the file once it has been closed.
    const QByteArray audio = file.readAll();
    file.close();

    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multi->append(textPart("model", transcriptionModel()));
    multi->append(textPart("response_format", QStringLiteral("json")));
    multi->append(textPart("temperature", QStringLiteral("0")));
    const QString lang = language.trimmed().toLower();
    // The hint is optional. " HI " is sent as "hi", while "fr" is left out and Whisper detects the
    // language itself.
    if (isTranscriptionLanguage(lang)) multi->append(textPart("language", lang));
    multi->append(textPart("prompt", transcriptionPrompt()));
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"")
                           .arg(headerSafeFileName(filePath)));
    // The type is generic, so apart from the bytes themselves only the extension in the file name
    // tells the audio format.
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    filePart.setBody(audio);
    multi->append(filePart);

    // No Content-Type is set on this request. Qt adds multipart/form-data with the matching
    // boundary itself, and a value set by hand would lack that boundary.
    QNetworkReply* reply = network().post(requestFor(ApiConfig::instance().transcriptionsUrl(), key), multi);
    // Qt reads the form while it uploads, so the form must live as long as the reply. Making it a
    // child of the reply ensures that and frees both together.
    multi->setParent(reply);
    watch(reply, timeLimits().transcriptionMs, [done = std::move(done)](const RawAnswer& a) {
        AiReply r = fromRaw(a);
        if (r.outcome == AiReply::Outcome::ok) {
            QJsonParseError pe{};
            const QJsonDocument doc = QJsonDocument::fromJson(r.body, &pe);
            if (pe.error != QJsonParseError::NoError) {
                r.outcome = AiReply::Outcome::failed;
                r.error = QStringLiteral("answer is not JSON: ") + pe.errorString();
            } else {
                const QJsonValue text = doc.object().value(QLatin1String("text"));
                // Unlike in postChat(), a JSON answer without a text member keeps the outcome ok
                // and leaves text unset. Callers must test text before using it.
                if (text.isString()) r.text = text.toString();
            }
        }
        done(r);
    });
}

void AiService::askBusiness(const QString& question, const QString& storeContext,
                            std::function<void(const QString&)> done) const {
    const QString key = ApiConfig::instance().groqKey();
    if (key.isEmpty()) {
        // The report is built now and moved into the lambda, so nothing depends on storeContext
        // after the return.
        later([done = std::move(done), answer = offlineReport(storeContext)] { done(answer); });
        return;
    }
    postChat(askBusinessBody(question, storeContext), key, timeLimits().askBusinessMs,
             [storeContext, done = std::move(done)](const AiReply& r) {
                 switch (r.outcome) {
                 case AiReply::Outcome::ok: {
                     // The dereference relies on postChat() giving ok only together with a text.
                     // That text can still be empty or blank, which is why it is trimmed and
                     // checked.
                     const QString answer = r.text->trimmed();
                     if (!answer.isEmpty()) {
                         done(answer);
                         return;
                     }
                     debugLog(QStringLiteral("AiService askBusiness error: empty answer"));
                     break;
                 }
                 case AiReply::Outcome::httpError:
                     debugLog(QStringLiteral("AiService askBusiness error: HTTP %1").arg(r.status));
                     done(retryAnswer(storeContext));
                     // Returns instead of breaking, because the line after the switch would call
                     // done a second time with the other fallback text.
                     return;
                 default:
                     debugLog(QStringLiteral("AiService askBusiness error: ") + r.error);
                     break;
                 }
                 done(offlineModeAnswer(storeContext));
             });
}

void AiService::classifyHsn(const QString& itemName,
                            std::function<void(std::optional<HsnMatch>)> done) const {
    const QString key = ApiConfig::instance().groqKey();
    if (key.isEmpty()) {
        later([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    // itemName is captured because the description of the match is the merchant's own wording, not
    // something the model returned.
    postChat(classifyHsnBody(itemName), key, timeLimits().classifyHsnMs,
             [itemName, done = std::move(done)](const AiReply& r) {
                 if (r.outcome != AiReply::Outcome::ok) {
                     debugLog(QStringLiteral("AiService classifyHsn error: ") +
                              (r.outcome == AiReply::Outcome::httpError
                                   ? QStringLiteral("HTTP %1").arg(r.status)
                                   : r.error));
                     done(std::nullopt);
                     return;
                 }
                 // This is the second round of parsing: postChat() has already unpacked the outer
                 // answer, and its text is itself meant to be a JSON object. An array or a bare
                 // value is turned down.
                 QJsonParseError pe{};
                 const QJsonDocument doc = QJsonDocument::fromJson(r.text->toUtf8(), &pe);
                 if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
                     debugLog(QStringLiteral("AiService classifyHsn error: content is not a JSON object"));
                     done(std::nullopt);
                     return;
                 }
                 const QJsonObject obj = doc.object();
                 HsnMatch match;
                 match.description = itemName;
                 // The code is accepted in whatever JSON form the model chose and turned into
                 // text. The string "1905" and the bare number 1905 both give "1905"; a missing or
                 // null member gives 9983.
                 const QJsonValue hsn = obj.value(QLatin1String("hsn"));
                 if (hsn.isUndefined() || hsn.isNull())
                     match.code = QStringLiteral("9983");
                 else if (hsn.isString())
                     match.code = hsn.toString();
                 else if (hsn.isDouble())
                     match.code = QString::number(hsn.toDouble(), 'g', QLocale::FloatingPointShortest);
                 else if (hsn.isBool())
                     match.code = hsn.toBool() ? QStringLiteral("true") : QStringLiteral("false");
                 else if (hsn.isArray())
                     match.code = QString::fromUtf8(QJsonDocument(hsn.toArray()).toJson(QJsonDocument::Compact));
                 else
                     match.code = QString::fromUtf8(QJsonDocument(hsn.toObject()).toJson(QJsonDocument::Compact));
                 // The rate is handled more strictly than the code. {"hsn":"1905"} gives 18,
                 // {"hsn":"1905","gst":0} gives 0, but a rate in quotes, as in "gst":"5", discards
                 // the whole match.
                 const QJsonValue gst = obj.value(QLatin1String("gst"));
                 if (gst.isUndefined() || gst.isNull()) {
                     match.gstRate = 18.0;
                 } else if (gst.isDouble() && std::isfinite(gst.toDouble())) {
                     match.gstRate = gst.toDouble();
                 } else {
                     debugLog(QStringLiteral("AiService classifyHsn error: \"gst\" is not a number"));
                     done(std::nullopt);
                     return;
                 }
                 done(match);
             });
}

void AiService::_parseWithGroq(const QString& text, std::function<void(const GroqParse&)> done) const {
    postChat(voiceParseBody(text), ApiConfig::instance().groqKey(), timeLimits().voiceParseMs,
             [done = std::move(done)](const AiReply& r) {
                 // The result carries a draft or an error text. An HTTP error status sets neither
                 // and is logged in its own case, so the caller has to decide by the draft and not
                 // by the error.
                 GroqParse p;
                 switch (r.outcome) {
                 case AiReply::Outcome::ok: {
                     QString error;
                     p.draft = DraftEntry::fromJson(*r.text, &error);
                     if (!p.draft) p.error = QStringLiteral("model answer: ") + error;
                     break;
                 }
                 case AiReply::Outcome::httpError:
                     debugLog(QStringLiteral("AiService voice parse error: HTTP %1").arg(r.status));
                     break;
                 default:
                     p.error = r.error;
                     break;
                 }
                 if (p.failed()) debugLog(QStringLiteral("AiService voice parse error: ") + p.error);
                 done(p);
             });
}

void AiService::parseVoiceToEntry(const QString& text,
                                  std::function<void(std::optional<DraftEntry>)> done) const {
    const QString spoken = text.trimmed();
    // Blank text is the one case that ends without a draft. Otherwise the caller gets one, from
    // the model or from the offline rules.
    if (spoken.isEmpty()) {
        later([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    if (!ApiConfig::instance().hasGroqKey()) {
        // The parsing happens right here; only the delivery is put off.
        later([done = std::move(done), draft = _parseOfflineRuleEngine(spoken)] { done(draft); });
        return;
    }
    // spoken is captured so that the offline rules can still work on the same text when the model
    // gives no draft, whatever the reason.
    _parseWithGroq(spoken, [spoken, done = std::move(done)](const GroqParse& p) {
        if (p.draft) done(p.draft);
        else done(_parseOfflineRuleEngine(spoken));
    });
}

// ---- offline parser --------------------------------------------------------------

namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> words) {
    // Matches parts of words, so "kharch" also finds "kharche". The case must agree: callers pass
    // lowered text and lower-case words.
    for (const char* w : words)
        if (text.contains(QLatin1String(w))) return true;
    return false;
}

QString defaultTitle(EntryType t) {
    // There is no default case, so a compiler can warn when a new EntryType has no title. The
    // return below covers values outside the named ones.
    switch (t) {
    case EntryType::sale: return QStringLiteral("Bikri / Sale");
    case EntryType::expense: return QStringLiteral("Dukaan Kharcha");
    case EntryType::purchase: return QStringLiteral("Maal Purchase");
    case EntryType::inventoryAdd: return QStringLiteral("New Inventory Item");
    case EntryType::stockUpdate: return QStringLiteral("Stock Adjustment");
    case EntryType::paymentReceived: return QStringLiteral("Payment Received");
    }
    return QStringLiteral("Bikri / Sale");
}

// A positive finite number, or none.
std::optional<double> positiveNumber(const QString& digits) {
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // Zero is refused as well as unreadable text, and a run of digits too long for a double fails
    // the first or second test.
    if (!ok || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

}  // namespace

// Builds a draft by keywords and patterns alone, and some draft always results. "Ramesh ko 2
// packet tel 240 cash diya" matches no special rule and becomes a sale: quantity 2, unit pkt,
// amount 240, rate 120, item "Ramesh tel", party Ramesh.
DraftEntry AiService::_parseOfflineRuleEngine(const QString& text) {
    // The look-behinds below only skip start positions that cannot give a
    // different number (inside a run of digits, or inside a run of blanks);
    // they keep the scan linear on long inputs.
    static const QRegularExpression quantityRe(
        QStringLiteral("(?<!\\d)(\\d+(?:\\.\\d+)?)\\s*"
                       "(packet|pkt|packets|kg|kilo|grams|gm|liter|ltr|litre|piece|pcs|box|peti|nag|dabba)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression amountRe(
        QStringLiteral("(?<!\\s)(?:₹|rs\\.?|inr)?\\s*(\\d+(?:\\.\\d+)?)\\s*(?:rupaye|rupee|rs|ka|ki|ke|cash)?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numberWordRe(QStringLiteral("\\b\\d+(?:\\.\\d+)?\\b"));
    // The word boundaries make sure that only whole words are removed: "ko" goes, but the start of
    // "kota" stays.
    static const QRegularExpression fillerRe(
        QStringLiteral("\\b(?:inventory|mein|dalo|daalo|add|karo|update|stock|badhao|packet|pkt|kg|"
                       "kilo|pcs|piece|rupaye|rupee|rupees|rs|inr|cash|udhaar|udhar|jama|diya|liye|"
                       "mile|kharida|bheja|becha|rate|bhav|ke|ka|ki|ko|se|wali|wala|dukaan|shop)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blankRunRe(QStringLiteral("\\s{2,}"));
    static const QRegularExpression partyRe(
        QStringLiteral("\\b([A-Z][a-z]+(?:\\s+[A-Z][a-z]+)?)\\s+(?:ji|ko|ne|se)\\b"));

    // Keywords and numbers are looked up in the lowered copy. The item and party steps use the
    // original text, since the party pattern depends on capital letters and the item should keep
    // its spelling.
    const QString lower = text.toLower();
    auto has = [&](const char* w) { return lower.contains(QLatin1String(w)); };

    // 1. Type and category; the first matching rule wins.
    DraftEntry d;
    QString category;
    // The order of the rules matters because their words overlap. "Stock mein chai dalo" contains
    // the expense word "chai", yet becomes an inventory entry since that rule is tested earlier.
    if (containsAny(lower, {"stock update", "stock badhao", "stock badha do", "stock kam karo",
                            "stock badhana", "stock kar do"})) {
        d.type = EntryType::stockUpdate;
        category = QStringLiteral("stock");
    } else if (containsAny(lower, {"inventory", "item add", "add item", "stock me dalo", "stock mein dalo",
                                   "stock me daalo", "stock mein daalo", "stock me add", "stock mein add"}) ||
               (has("stock") && containsAny(lower, {"add", "dalo", "daalo"})) ||
               (has("stock mein") && !has("bikri")) || (has("stock me") && !has("bikri")) ||
               has("soochi") || has("catalog")) {
        // The word "bikri" stops a mere mention of stock from counting as an addition: "stock mein
        // se 2 packet ki bikri" falls through to a sale.
        d.type = EntryType::inventoryAdd;
        category = QStringLiteral("grocery");
    } else if (containsAny(lower, {"jama", "udhar chukaya", "udhaar chukaya", "payment aaya", "payment mila",
                                   "paisa diya", "paid back", "settle kiya"})) {
        d.type = EntryType::paymentReceived;
        category = QStringLiteral("payments");
    } else if (containsAny(lower, {"kharch", "kharcha", "petrol", "chai", "rent", "kiraya", "salary", "bijli",
                                   "bill diya"})) {
        d.type = EntryType::expense;
        // Again the first hit decides, so a text naming both chai and bijli is filed under
        // chai/food. With only "kharch" in it, the category is general.
        if (has("petrol")) category = QStringLiteral("transport");
        else if (has("chai")) category = QStringLiteral("chai/food");
        else if (has("rent") || has("kiraya")) category = QStringLiteral("rent");
        else if (has("salary")) category = QStringLiteral("salary");
        else if (has("bijli")) category = QStringLiteral("electricity");
        else category = QStringLiteral("general");
    } else if (containsAny(lower, {"kharida", "maal", "purchase", "supplier se"})) {
        d.type = EntryType::purchase;
        category = QStringLiteral("general");
    } else {
        d.type = EntryType::sale;
        category = QStringLiteral("sales");
    }
    d.category = category;

    // 2. Quantity and unit: the first number followed by a unit word.
    d.quantity = 1.0;
    d.unit = QStringLiteral("pkt");
    const QRegularExpressionMatch q = quantityRe.match(lower);
    if (q.hasMatch()) {
        bool ok = false;
        const double n = q.captured(1).toDouble(&ok);
        // A number too large for a double falls back to 1, so the later division does not meet an
        // infinite value.
        d.quantity = ok && std::isfinite(n) ? n : 1.0;
        const QString u = q.captured(2).toLower();
        // Words without a branch here, such as packet or dabba, keep the default pkt set above.
        if (u.contains(QLatin1String("kg")) || u.contains(QLatin1String("kilo")))
            d.unit = QStringLiteral("kg");
        else if (u == QLatin1String("liter") || u == QLatin1String("ltr") || u == QLatin1String("litre"))
            d.unit = QStringLiteral("ltr");
        else if (u == QLatin1String("piece") || u == QLatin1String("pcs") || u == QLatin1String("nag"))
            d.unit = QStringLiteral("pcs");
        else if (u == QLatin1String("box") || u == QLatin1String("peti"))
            d.unit = QStringLiteral("box");
    }

    // 3. Amount candidates, in text order.
    QList<double> candidates;
    // The currency mark and the trailing word are optional in the pattern, so the quantity usually
    // turns up among the candidates too. Step 4 takes it out again.
    QRegularExpressionMatchIterator it = amountRe.globalMatch(lower);
    while (it.hasNext()) {
        if (const auto v = positiveNumber(it.next().captured(1))) candidates << *v;
    }

    // 4. Amount.
    double amount = 0.0;
    if (candidates.isEmpty()) {
        // Reached when the text has no positive number in digits. The words are tried in this
        // order, so "pachas" alone gives 50; if none is found, the amount stays 0 for now.
        if (has("sau") || has("so")) amount = 100;
        else if (has("hazar") || has("hajaar")) amount = 1000;
        else if (has("pachas")) amount = 50;
        else if (has("bees")) amount = 20;
    } else if (candidates.size() == 1) {
        amount = candidates.first();
    } else {
        const qsizetype i = candidates.indexOf(d.quantity);
        // Comparing doubles exactly works because both values were converted from the same digits.
        // Only the first occurrence goes: "5 packet 5 rupaye" keeps one 5 as the amount. At least
        // one candidate remains, so last() is valid.
        if (i >= 0) candidates.removeAt(i);
        // Of several remaining numbers the last one wins: in "rate 10 total 200" the amount is
        // 200.
        amount = candidates.last();
    }
    // A stock update may have no amount, so "Atta stock badhao" keeps 0. The other types get 50 as
    // a placeholder.
    if (amount <= 0 && d.type != EntryType::stockUpdate) amount = 50;
    // The amount is read as the total, so 240 for 2 packets gives a rate of 120 below. For an
    // inventory addition it is read as the price of one unit, so rate and amount are equal there.
    d.amount = amount;

    // 5. Rate.
    if (d.type != EntryType::inventoryAdd && d.quantity > 1 && amount > d.quantity)
        d.rate = amount / d.quantity;
    else
        d.rate = amount;

    // 6. Item text: what is left after numbers and filler words.
    QString item = text;
    // Only free-standing numbers are removed, so digits joined to letters, as in 7up, stay part of
    // the name. The gaps left by both removals are closed by the blank-run replacement.
    item.remove(numberWordRe);
    item.remove(fillerRe);
    item = item.trimmed();
    item.replace(blankRunRe, QStringLiteral(" "));
    item = item.trimmed();
    // If nothing but numbers and filler words was said, the type supplies the title: "200 rupaye
    // jama" becomes "Payment Received". The check also guarantees a first character for the
    // capitalisation below.
    if (item.isEmpty()) item = defaultTitle(d.type);
    else item[0] = item[0].toUpper();
    d.item = item;

    // 7. Party: one or two capitalised words before "ji", "ko", "ne" or "se".
    const QRegularExpressionMatch p = partyRe.match(text);
    // "Tirmal ji ko 650 ka saman diya" gives Tirmal, while "ramesh ko" in lower case gives no
    // party. Without a match the field keeps its initial value.
    if (p.hasMatch()) d.party = p.captured(1).trimmed();
    return d;
}

}  // namespace tijorix
