/*
 * Sends the shop's records to a Firestore project over its REST interface, and holds the sign-in
 * token that goes with the requests. A backup is a chain of callbacks: BackupRun takes a batch
 * from the source, hands one document to syncDocument(), and the answer either marks it sent and
 * starts the next or ends the run. Configuration is read anew for each request, while the token
 * lives in token_, filled by init() and cleared by signOut(). Results and failures reach the
 * caller through the done callbacks.
 */
#include "cloud/firebase_sync_service.h"

#include "foundation/log.h"
#include "platform/http_client.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "platform/secret_store.h"
#include "settings/api_config.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <cmath>

namespace tijorix {

namespace {

// Encodes a slash too, so a value stays one path segment: an id "a/b" becomes "a%2Fb" and cannot
// change which document the URL names.
QByteArray segment(const QString& text) { return QUrl::toPercentEncoding(text); }

// Gives the HTTP number only when the server did answer; a timeout and a failed connection have no
// useful status, so they are told in words.
QString failureText(const HttpResponse& r) {
    if (r.error == HttpResponse::Error::status || r.error == HttpResponse::Error::redirectRefused)
        return QStringLiteral("the cloud answered HTTP %1").arg(r.status);
    if (r.error == HttpResponse::Error::timeout) return QStringLiteral("the cloud did not answer in time");
    if (r.errorText.isEmpty()) return QStringLiteral("the cloud could not be reached");
    return QStringLiteral("the cloud could not be reached: ") + r.errorText;
}

// One backup run: asks the source for a batch, sends its documents one after
// another, remembers each success, and stops at the first failure so that
// the next run resumes there.
struct BackupRun : std::enable_shared_from_this<BackupRun> {
    // Not owned: the service has to outlive the run, which calls it again for each document.
    FirebaseSyncService* service = nullptr;
    std::shared_ptr<CloudBackupSource> source;
    CloudSync::Progress progress;
    CloudSync::BackupDone done;
    QList<CloudDocument> batch;
    // Position in batch of the document being sent; it moves on only after that document has been
    // marked as sent.
    int index = 0;
    // Waiting documents counted once at the start; the source may gain more while the run goes on.
    int total = 0;
    CloudBackupReport report;

    void start() {
        try {
            total = source->pendingCount();
        } catch (const std::exception& e) {
            finish(QStringLiteral("the books could not be read: ") + QString::fromUtf8(e.what()));
            return;
        }
        if (progress) progress(0, total);
        nextBatch();
    }

    void nextBatch() {
        try {
            // Relies on markSent() having moved the source forward; otherwise the same documents
            // would come back here without end.
            batch = source->nextBatch(FirebaseSyncService::kBatchSize);
        } catch (const std::exception& e) {
            finish(QStringLiteral("the books could not be read: ") + QString::fromUtf8(e.what()));
            return;
        }
        index = 0;
        // Nothing left to send is the only way a run ends as complete.
        if (batch.isEmpty()) {
            finish({});
            return;
        }
        sendNext();
    }

    void sendNext() {
        if (index >= batch.size()) {
            nextBatch();
            return;
        }
        // The callback's shared pointer keeps the run alive while the request is under way, as
        // backup() drops its own on returning. This needs the run to be made with make_shared.
        auto self = shared_from_this();
        service->syncDocument(batch[index], [self](bool ok, const QString& error) { self->sent(ok, error); });
    }

    void sent(bool ok, const QString& error) {
        if (!ok) {
            // The run stops at the first refusal, so this count is never more than 1. Going on
            // would break the order: marking a later document as sent also covers those of its
            // collection before it.
            report.failed = 1;
            finish(error);
            return;
        }
        try {
            // Comes before the counting and before index moves, so that batch[index] is still the
            // document just answered for and written counts only what the source has remembered.
            source->markSent(batch[index]);
        } catch (const std::exception& e) {
            // Written, but not remembered: it goes again next time.
            finish(QStringLiteral("the backup's progress could not be saved: ") + QString::fromUtf8(e.what()));
            return;
        }
        ++report.written;
        // Records added during the run can push written past the first count: with a total of 5,
        // the sixth document is reported as 6 of 6, not 6 of 5.
        if (progress) progress(report.written, std::max(total, report.written));
        ++index;
        sendNext();
    }

    // An empty error means success. With an error, 12 documents written make the run incomplete
    // and 0 make it failed.
    void finish(const QString& error) {
        report.error = error;
        if (error.isEmpty()) {
            report.outcome = CloudBackupReport::Outcome::complete;
            report.left = 0;
        } else {
            report.outcome = report.written > 0 ? CloudBackupReport::Outcome::incomplete
                                                : CloudBackupReport::Outcome::failed;
            // The source may be the very thing that failed, so counting can throw again. The
            // estimate then is the first count less those written, 10 - 4 = 6, held at 0 because
            // written can exceed total.
            try {
                report.left = source->pendingCount();
            } catch (...) {
                report.left = std::max(0, total - report.written);
            }
        }
        // The callback is taken out before it is called, so it can run only once, and clearing
        // both members releases whatever they captured. The explicit nullptr is needed because a
        // moved-from std::function has no guaranteed state.
        auto d = std::move(done);
        done = nullptr;
        progress = nullptr;
        if (d) d(report);
    }
};

}  // namespace

FirebaseSyncService::FirebaseSyncService(ApiConfig& config) : config_(config) {}

void FirebaseSyncService::init() {
    try {
        SecretStore& secrets = Platform::secrets();
        // Has to come before the read below, so that a token moved by this call is found in the
        // secret store.
        moveSecretOutOfPreferences(secrets, QString::fromLatin1(kTokenKey));
        const PreferencesStore& prefs = Platform::prefs();
        const auto token = secrets.read(QString::fromLatin1(kTokenKey));
        const auto uid = prefs.getString(QString::fromLatin1(kUidPref));
        const auto email = prefs.getString(QString::fromLatin1(kEmailPref));
        // A session is taken up only when token, user id and email are all stored; a partial one
        // leaves token_ as it was.
        if (token && !token->isEmpty() && uid && email) token_ = *token;
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("Firebase session restore error: ") + QString::fromUtf8(e.what()));
    }
}

bool FirebaseSyncService::hasSignedInUser() const { return !token_.isEmpty(); }

bool FirebaseSyncService::isConfigured() const {
    return config_.hasChosenCloudProject() && !config_.firebaseProject().trimmed().isEmpty();
}

// Joins store address and project, so changing either gives a different target and earlier
// progress does not count for it.
QString FirebaseSyncService::target() const {
    return config_.cloudStoreUrl() + QStringLiteral("/") + config_.firebaseProject().trimmed();
}

// Accepts visible ASCII only, from '!' to '~'. Spaces, line breaks and control characters would
// damage the header line, and with other characters ruled out toLatin1() loses nothing.
bool FirebaseSyncService::isUsableToken(const QString& token) {
    if (token.isEmpty()) return false;
    for (QChar c : token)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e) return false;
    return true;
}

// Empty without a key, so that URLs then carry no query at all.
QByteArray FirebaseSyncService::keyQuery() const {
    const QString key = config_.firebaseApiKey();
    if (key.isEmpty()) return {};
    return QByteArrayLiteral("?key=") + segment(key);
}

QList<QPair<QByteArray, QByteArray>> FirebaseSyncService::authHeaders() const {
    QList<QPair<QByteArray, QByteArray>> h;
    // A token that would break the header line is not sent at all.
    if (isUsableToken(token_) && token_ != QLatin1String("local_token"))
        h.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token_.toLatin1()});
    return h;
}

// The URL is put together from encoded bytes and parsed with fromEncoded(), so the escapes made by
// segment() are kept and not encoded a second time.
QUrl FirebaseSyncService::documentsUrl() const {
    const QByteArray base = QUrl(config_.cloudStoreUrl()).toEncoded();
    return QUrl::fromEncoded(base + "/v1/projects/" + segment(config_.firebaseProject().trimmed()) +
                                 "/databases/(default)/documents",
                             QUrl::StrictMode);
}

QUrl FirebaseSyncService::collectionUrl(const QString& collection) const {
    return QUrl::fromEncoded(documentsUrl().toEncoded() + '/' + segment(collection) + keyQuery(), QUrl::StrictMode);
}

// The key query has to stay last, since anything appended after it would become part of the query
// and not of the path.
QUrl FirebaseSyncService::documentUrl(const QString& collection, const QString& id) const {
    return QUrl::fromEncoded(documentsUrl().toEncoded() + '/' + segment(collection) + '/' + segment(id) + keyQuery(),
                             QUrl::StrictMode);
}

// Each value is wrapped in an object naming its type: a text field name = "Ram" becomes
// {"fields":{"name":{"stringValue":"Ram"}}}. Two fields of the same name would leave only the
// later one.
QByteArray FirebaseSyncService::documentBody(const QList<CloudField>& fields) {
    // QJsonObject sorts its keys; the store does not care about the order.
    QJsonObject f;
    for (const CloudField& field : fields) {
        QJsonObject v;
        // JSON has no form for NaN or infinity, so such a number is sent as 0.
        if (field.isNumber) v.insert(QStringLiteral("doubleValue"), std::isfinite(field.number) ? field.number : 0.0);
        else v.insert(QStringLiteral("stringValue"), field.text);
        f.insert(field.name, v);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("fields"), f}}).toJson(QJsonDocument::Compact);
}

// Qt's JSON lookups give an undefined or empty value for a missing member, so a document without a
// businessId text is passed over, and a listing without documents counts as 0.
int FirebaseSyncService::countBusinessDocuments(const QJsonDocument& listing, const QString& businessId) {
    int n = 0;
    const QJsonArray docs = listing.object().value(QStringLiteral("documents")).toArray();
    for (const QJsonValue& d : docs) {
        const QJsonValue bid = d.toObject()
                                   .value(QStringLiteral("fields"))
                                   .toObject()
                                   .value(QStringLiteral("businessId"))
                                   .toObject()
                                   .value(QStringLiteral("stringValue"));
        if (bid.isString() && bid.toString() == businessId) ++n;
    }
    return n;
}

// Calls done at once when no project is set, otherwise when the answer arrives.
void FirebaseSyncService::syncDocument(const CloudDocument& doc,
                                       std::function<void(bool ok, const QString& error)> done) {
    if (!isConfigured()) {
        done(false, QStringLiteral("Cloud backup is not set up"));
        return;
    }
    HttpClient::Request request;
    request.url = documentUrl(doc.collection, doc.id);
    request.headers = authHeaders();
    request.timeoutMs = timeoutMs_;
    // Success is judged by the status alone, so a body that is not JSON must not turn a good
    // answer into an error.
    request.expectJson = false;
    request.logPrefix = QStringLiteral("Firestore sync ") + doc.collection;
    if (doc.remove) {
        request.method = "DELETE";
    } else {
        // PATCH names the document by its id, so sending a record again, as happens when its
        // progress could not be saved, writes the same document and adds no second one.
        request.method = "PATCH";
        request.body = documentBody(doc.fields);
        request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    }
    // Copied because doc is a reference that need not exist any more when the answer comes.
    const bool removal = doc.remove;
    HttpClient::forThisThread().send(request, [done = std::move(done), removal](const HttpResponse& r) {
        // A document already gone is as good as deleted.
        if (r.status == 200 || (removal && r.status == 404)) done(true, {});
        else done(false, failureText(r));
    });
}

void FirebaseSyncService::backup(std::shared_ptr<CloudBackupSource> source, Progress progress, BackupDone done) {
    if (!isConfigured()) {
        CloudBackupReport r;
        r.outcome = CloudBackupReport::Outcome::notConfigured;
        r.error = QStringLiteral("Cloud backup is not set up: no cloud project is saved");
        // The count is only extra information here; if the books cannot be read, left stays 0 and
        // the report still goes out.
        try {
            r.left = source->pendingCount();
        } catch (...) {
        }
        done(r);
        return;
    }
    // Held by a shared pointer from the start, because sendNext() calls shared_from_this().
    auto run = std::make_shared<BackupRun>();
    run->service = this;
    run->source = std::move(source);
    run->progress = std::move(progress);
    run->done = std::move(done);
    run->start();
}

void FirebaseSyncService::pullRemoteData(const QString& businessId, PullDone done) {
    if (!isConfigured()) {
        CloudPullResult r;
        r.status = CloudPullResult::Status::offline;
        done(r);
        return;
    }
    HttpClient::Request request;
    request.url = collectionUrl(QStringLiteral("items"));
    request.headers = authHeaders();
    request.timeoutMs = timeoutMs_;
    request.logPrefix = QStringLiteral("Firestore pullRemoteData");
    HttpClient::forThisThread().send(request, [done = std::move(done), businessId](const HttpResponse& r) {
        CloudPullResult result;
        // A 200 whose JSON is an array, for example, is ok() but no listing, so it must not be
        // counted as an empty one.
        if (r.ok() && r.json.isObject()) {
            result.status = CloudPullResult::Status::success;
            result.count = countBusinessDocuments(r.json, businessId);
        } else {
            // An answer that cannot be counted is a failure, never "0 in the cloud".
            result.status = CloudPullResult::Status::error;
            result.error = r.error == HttpResponse::Error::badJson || (r.ok() && !r.json.isObject())
                               ? QStringLiteral("the cloud's answer could not be read")
                               : failureText(r);
            debugLog(QStringLiteral("Firestore pullRemoteData error: ") + result.error);
        }
        done(result);
    });
}

void FirebaseSyncService::signOut() {
    // Cleared first, so the session in memory ends even if the stores below fail.
    token_.clear();
    try {
        Platform::secrets().remove(QString::fromLatin1(kTokenKey));
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("Firebase sign-out: the session token could not be removed: ") +
                 QString::fromUtf8(e.what()));
    }
    // A separate try, so that a failure in the secret store does not keep the preferences from
    // being cleared. The token key is removed here too, because init() allows for a token stored
    // in the preferences.
    try {
        PreferencesStore& prefs = Platform::prefs();
        prefs.remove(QString::fromLatin1(kTokenKey));
        prefs.remove(QString::fromLatin1(kUidPref));
        prefs.remove(QString::fromLatin1(kEmailPref));
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("Firebase sign-out: ") + QString::fromUtf8(e.what()));
    }
}

void FirebaseSyncService::deleteAccount(DeleteDone done) {
    const QString key = config_.firebaseApiKey();
    // Key, token and note are collected before signOut(), which clears token_; the request below
    // could not name the account without this copy.
    const QString token = token_;
    CloudAccountDeletion base;
    base.documentsNote = isConfigured()
                             ? QStringLiteral("The shop's backup documents stay in the cloud project \"%1\"; "
                                              "delete them from the project's console.")
                                   .arg(config_.firebaseProject().trimmed())
                             : QString();
    signOut();  // in every case the session ends here
    // The missing key is reported first when both are missing. In either case no request is made
    // and accountDeleted stays false.
    if (key.isEmpty() || !isUsableToken(token) || token == QLatin1String("local_token")) {
        base.error = key.isEmpty() ? QStringLiteral("no cloud API key is set")
                                   : QStringLiteral("no cloud session on this computer");
        done(base);
        return;
    }
    HttpClient::Request request;
    request.method = "POST";
    request.url = QUrl::fromEncoded(QUrl(config_.cloudIdentityUrl()).toEncoded() + "/v1/accounts:delete?key=" +
                                        segment(key),
                                    QUrl::StrictMode);
    request.body = QJsonDocument(QJsonObject{{QStringLiteral("idToken"), token}}).toJson(QJsonDocument::Compact);
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    request.timeoutMs = timeoutMs_;
    request.expectJson = false;
    request.logPrefix = QStringLiteral("Firebase deleteAccount");
    // Capturing base carries the note about the remaining documents into the result, whether or
    // not the deletion succeeds.
    HttpClient::forThisThread().send(request, [done = std::move(done), base](const HttpResponse& r) {
        CloudAccountDeletion d = base;
        d.accountDeleted = r.status == 200;
        if (!d.accountDeleted) {
            d.error = failureText(r);
            debugLog(QStringLiteral("Firebase deleteAccount failed: ") + QString::number(r.status));
        }
        done(d);
    });
}

}  // namespace tijorix

namespace tijorix {

// The service keeps a reference to config, so config has to outlive the returned object.
std::shared_ptr<CloudSync> makeFirebaseSync(ApiConfig& config) { return std::make_shared<FirebaseSyncService>(config); }

}  // namespace tijorix
