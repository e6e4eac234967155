/*
 * Finds, fetches and starts program updates. An address accepted by init() or setManifestUrl() is
 * held in manifestUrl_; check() fetches the manifest there, optionally verifies its signature, and
 * reports a release newer than the running version. The caller passes that release to download(),
 * which writes and hashes the file as it arrives and hands back a path only after the digest
 * matches, and install() then starts the file at that path. Results come through the done
 * callbacks, which can run before check() or download() has returned. The last check time and the
 * skipped version live in the preferences, so they carry over between runs.
 */
#include "settings/update_service.h"

#include "foundation/log.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/net_address.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "settings/release_signature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>

namespace tijorix {

namespace {

// Shared by init() and setManifestUrl(), so a stored address is held to the same rule as a typed
// one. StrictMode leaves a malformed address as an invalid QUrl, where Qt's tolerant mode would
// try to repair it.
std::optional<QString> allowedAddress(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (!isSecureOrLoopbackUrl(QUrl(t, QUrl::StrictMode))) return std::nullopt;
    return t;
}

// The body as text in the answer's declared character set (Latin-1 when none
// is declared), as the manifest is read.
QByteArray asUtf8(const QByteArray& body, const QByteArray& contentType) {
    // The search runs on a lower-case copy, while the value is cut from the original at the same
    // offset; the 8 is the length of "charset=". For `text/plain; charset="utf-8"; x=1` the value
    // goes from `"utf-8"; x=1` to `"utf-8"` at the semicolon, and then to `utf-8` without its
    // quotes.
    const int at = contentType.toLower().indexOf("charset=");
    if (at < 0) return QString::fromLatin1(body).toUtf8();
    QByteArray charset = contentType.mid(at + 8).trimmed();
    if (const int semi = charset.indexOf(';'); semi >= 0) charset.truncate(semi);
    charset = charset.trimmed();
    if (charset.startsWith('"')) charset = charset.mid(1, charset.size() - 2);
    QStringDecoder decoder(charset.constData());
    // A character set Qt has no decoder for is read as Latin-1, which gives a character for each
    // byte and so cannot fail. A body that was really something else shows up later, as a JSON or
    // signature failure or as odd text.
    if (!decoder.isValid()) return QString::fromLatin1(body).toUtf8();
    return QString(decoder.decode(body)).toUtf8();
}

}  // namespace

UpdateService::UpdateService() : releaseKey_(releasesig::builtInKey()) {}

// A function-local static is built on the first call, and C++ guarantees that happens once even
// with several threads. Tests can still construct separate instances, as the constructor is
// public.
UpdateService& UpdateService::shared() {
    static UpdateService instance;
    return instance;
}

void UpdateService::init() {
    const auto stored = Platform::prefs().getString(QString::fromLatin1(kManifestUrlPref));
    manifestUrl_ = stored ? allowedAddress(*stored) : std::nullopt;
    // A blank preference is the normal way of having no address, so a note is logged just for text
    // that was present and refused.
    if (stored && !stored->trimmed().isEmpty() && !manifestUrl_)
        debugLog(QStringLiteral("Update manifest address ignored: not an https address"));
}

QString UpdateService::setManifestUrl(const QString& text) {
    const QString t = text.trimmed();
    const std::optional<QString> address = allowedAddress(t);
    if (!t.isEmpty() && !address)
        return QStringLiteral("Sirf https:// address chalega (jaise https://example.com/latest.json).");
    // The new address takes effect in memory after the store has accepted it. If writing throws,
    // the method returns before manifestUrl_ is assigned, so the previous address stays in use for
    // this run. Blank text is stored as an empty string, which init() reads back as no address.
    try {
        PreferencesStore& prefs = Platform::prefs();
        prefs.setString(QString::fromLatin1(kManifestUrlPref), address.value_or(QString()));
        prefs.checkWritten();
    } catch (const std::exception& e) {
        return QStringLiteral("Setting save nahi ho payi: ") + QString::fromUtf8(e.what());
    }
    manifestUrl_ = address;
    return {};
}

std::optional<QDateTime> UpdateService::lastCheckedAt() const {
    try {
        const auto ms = Platform::prefs().getInt(QString::fromLatin1(kLastCheckPref));
        // A missing, zero or negative time means no check has been recorded, so the date is not
        // shown as 1970.
        if (!ms || *ms <= 0) return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime();
    } catch (const std::exception&) {
        return std::nullopt;  // unreadable: shown as never checked
    }
}

bool UpdateService::checkedRecently() const {
    const std::optional<QDateTime> last = lastCheckedAt();
    if (!last) return false;
    // The interval is 86,400,000 ms. A check 23 hours ago gives 82,800,000 and counts as recent;
    // one exactly 24 hours ago does not, because the upper bound is exclusive. With the clock set
    // back an hour after a check the age is -3,600,000, which is refused by the first test.
    const qint64 age = Platform::clock().now().millis() - last->toMSecsSinceEpoch();
    return age >= 0 && age < kAutomaticCheckIntervalMs;  // a check "in the future" (clock set back) counts as old
}

void UpdateService::skipVersion(const QString& version) {
    // Called from a button: a store that cannot be written costs only the
    // reminder, which comes again at the next check.
    try {
        // One version is remembered at a time: skipping another replaces it. check() compares this
        // text with the manifest's version text, so it must be stored exactly as the manifest
        // spells it.
        Platform::prefs().setString(QString::fromLatin1(kSkippedVersionPref), version);
        Platform::prefs().sync();
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("Update skip not stored: ") + QString::fromUtf8(e.what()));
    }
}

void UpdateService::check(bool force, std::function<void(const UpdateCheck&)> done) {
    if (!manifestUrl_) {
        // With no address, done runs before check() returns, and the default-built result already
        // carries the noAddress outcome.
        done(UpdateCheck{});
        return;
    }
    HttpClient::Request request;
    request.url = QUrl(*manifestUrl_);
    request.headers = {{QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache")}};
    request.timeoutMs = kCheckTimeoutMs;
    request.expectJson = false;
    // The callback captures no `this`, just copies of what it needs, so it does not depend on this
    // object still existing. The key is the one in force when the check began; setReleaseKey()
    // during the request affects the next check.
    HttpClient::forThisThread().send(request, [force, key = releaseKey_, done = std::move(done)](const HttpResponse& r) {
        UpdateCheck result;
        // Starting from failed means that each early return below reports a failure without having
        // to set it. The outcome changes once the manifest has passed its checks.
        result.outcome = UpdateCheck::Outcome::failed;
        // These two errors come with an HTTP status worth showing. The remaining ones are handled
        // next as a timeout or an unreachable server.
        if (r.error == HttpResponse::Error::status || r.error == HttpResponse::Error::redirectRefused) {
            debugLog(QStringLiteral("Update check failed: HTTP %1").arg(r.status));
            result.error = QStringLiteral("Server ne HTTP %1 diya").arg(r.status);
            done(result);
            return;
        }
        if (!r.ok()) {
            debugLog(QStringLiteral("Update check error: ") + r.errorText);
            result.error = r.error == HttpResponse::Error::timeout ? QStringLiteral("Server se jawab nahi aaya")
                                                                   : QStringLiteral("Server tak pahunch nahi paye");
            done(result);
            return;
        }
        QJsonParseError parseError{};
        const QJsonDocument doc = QJsonDocument::fromJson(asUtf8(r.body, r.contentType), &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            debugLog(QStringLiteral("Update check error: the manifest is not a JSON object"));
            result.error = QStringLiteral("Release manifest padha nahi gaya");
            done(result);
            return;
        }
        if (key) {
            // A signed channel: nothing from a manifest the release key did not sign is used.
            const QString refused = releasesig::verify(doc.object(), *key);
            if (!refused.isEmpty()) {
                debugLog(QStringLiteral("Update check error: manifest signature refused: ") + refused);
                result.error = refused;
                done(result);
                return;
            }
            result.signatureVerified = true;
        }
        const UpdateManifest manifest = UpdateManifest::fromObject(doc.object());
        const AppVersion running = currentVersion();
        // The preferences are written from a network callback: a failing store
        // must not end the program, only leave the time of the check unstored.
        std::optional<QString> skipped;
        // The time is stored after the manifest has been parsed and, with a key, verified, so a
        // failed check does not make checkedRecently() hold back the next attempt. If the store
        // throws before the skipped version is read, `skipped` stays empty and the release is
        // offered.
        try {
            Platform::prefs().setInt(QString::fromLatin1(kLastCheckPref), Platform::clock().now().millis());
            Platform::prefs().sync();
            skipped = Platform::prefs().getString(QString::fromLatin1(kSkippedVersionPref));
        } catch (const std::exception& e) {
            debugLog(QStringLiteral("Update check time not stored: ") + QString::fromUtf8(e.what()));
        }
        result.outcome = UpdateCheck::Outcome::upToDate;
        // An empty `skipped` differs from any text, so nothing is held back by it. With 1.3.0 as a
        // newer release and "1.3.0" skipped, an unforced check says upToDate and a forced one says
        // available; with "1.2.5" skipped both say available.
        if (manifest.latest.isNewerThan(running) && (force || skipped != manifest.latest.text)) {
            result.outcome = UpdateCheck::Outcome::available;
            result.release = ReleaseInfo::from(manifest, running);
        }
        done(result);
    });
}

QString UpdateService::downloadFileName(const QString& url) {
    // The query and fragment go first, since they may contain slashes of their own:
    // `/files/app-2.exe?next=a/b` gives `app-2.exe`, not `b`. An address ending in a slash leaves
    // an empty name and gets the fallback below.
    QString name = url.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    name = name.section(QLatin1Char('/'), -1);
    // A name only: nothing that climbs out of the folder or hides.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QLatin1Char('%')))
        return QStringLiteral("tijorix_update");
    return name;
}

// The handle is returned even when the download is refused at the start; in those cases done has
// already run with the reason before the caller receives it.
std::shared_ptr<UpdateService::Download> UpdateService::download(const ReleaseInfo& release,
                                                                  std::function<void(double)> onProgress,
                                                                  std::function<void(const Downloaded&)> done) {
    auto handle = std::make_shared<Download>();
    auto fail = [done](const QString& why) { done(Downloaded{std::nullopt, why}); };
    if (!release.url) {
        fail(QStringLiteral("no download address"));
        return handle;
    }
    // The address comes from the manifest, not from the owner, so it is put through the same rule
    // as the manifest's own address.
    const QUrl url(*release.url, QUrl::StrictMode);
    if (!isSecureOrLoopbackUrl(url)) {
        debugLog(QStringLiteral("Update download error: not an https address"));
        fail(QStringLiteral("not an https address"));
        return handle;
    }
    if (!release.sha256) {
        // Nothing to verify it against: never kept, so not fetched at all.
        debugLog(QStringLiteral("Update download error: the release carries no SHA-256"));
        fail(QStringLiteral("the release carries no SHA-256"));
        return handle;
    }
    const QString dir = downloadDir_.isEmpty() ? Platform::paths().tempDir() : downloadDir_;
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(downloadFileName(*release.url));
    // QSaveFile writes to a temporary file and renames it to `path` on commit(), so an earlier
    // download of that name stays intact until the new one has passed its check.
    auto file = std::make_shared<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        debugLog(QStringLiteral("Update download error: ") + file->errorString());
        fail(file->errorString());
        return handle;
    }
    // The hooks and the completion callback work on the same file, hash and flag, and
    // std::function needs copyable captures, so these are held by shared_ptr and live until the
    // last callback is released.
    auto hash = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);
    auto writeFailed = std::make_shared<bool>(false);
    HttpClient::Request request;
    request.url = url;
    request.timeoutMs = kDownloadTimeoutMs;
    HttpClient::DownloadHooks hooks;
    hooks.onData = [file, hash, writeFailed](const QByteArray& chunk) {
        // After a short write the rest is ignored, since both file and hash would be of no use.
        // Hashing chunk by chunk avoids holding the file in memory or reading it again.
        if (*writeFailed) return;
        hash->addData(chunk);
        if (file->write(chunk) != chunk.size()) *writeFailed = true;
    };
    hooks.onProgress = [onProgress = std::move(onProgress)](qint64 received, qint64 total) {
        if (!onProgress) return;
        // 30 of 120 bytes gives 0.25, and 130 of 120 is held at 1.0. A total of zero or less gives
        // -1 and also avoids a division by zero.
        onProgress(total >= 1 ? std::clamp(double(received) / double(total), 0.0, 1.0) : -1.0);
    };
    hooks.keepGoing = [handle, writeFailed] { return !handle->cancelled() && !*writeFailed; };
    // toHex() produces lower-case digits, so the manifest's digest is brought to the same form
    // before comparing.
    const QString expected = release.sha256->trimmed().toLower();
    HttpClient::forThisThread().download(
        request, std::move(hooks), [file, hash, writeFailed, expected, path, handle, fail, done](const HttpResponse& r) {
            if (handle->cancelled()) {
                // Cancellation is tested first, so a cancel() that comes after the last byte still
                // discards the file. After cancelWriting(), commit() does not publish anything: it
                // deletes the temporary file and returns false.
                file->cancelWriting();
                file->commit();
                fail(QStringLiteral("cancelled"));
                return;
            }
            if (!r.ok() || *writeFailed) {
                // The reason is read before cancelWriting(), which sets an error of its own on the
                // file. A write failure is named ahead of the network error, because keepGoing
                // turning false may be what ended the transfer.
                const QString why = *writeFailed ? file->errorString()
                                    : r.error == HttpResponse::Error::status ? QStringLiteral("HTTP %1").arg(r.status)
                                                                               : r.errorText;
                file->cancelWriting();
                file->commit();
                debugLog(QStringLiteral("Update download error: ") + why);
                fail(why);
                return;
            }
            const QString got = QString::fromLatin1(hash->result().toHex());
            if (got != expected) {
                debugLog(QStringLiteral("Update hash mismatch: got ") + got);
                file->cancelWriting();
                file->commit();
                fail(QStringLiteral("SHA-256 does not match"));
                return;
            }
            // Writes are buffered, so a full disk may show up only here. The path is therefore
            // reported after commit() has succeeded and the file stands under its final name.
            if (!file->commit()) {
                debugLog(QStringLiteral("Update download error: ") + file->errorString());
                fail(file->errorString());
                return;
            }
            done(Downloaded{path, {}});
        });
    return handle;
}

// A missing file is refused before a replaced starter is asked. True means that a process was
// started, not that the installation succeeded, as nothing waits for it to end.
bool UpdateService::install(const QString& path) {
    QString error;
    bool started = false;
    if (!QFile::exists(path)) {
        error = QStringLiteral("no file at ") + path;
    } else if (starter_) {
        started = starter_(path);
        if (!started) error = QStringLiteral("the installer could not be started");
    } else {
#ifdef Q_OS_WIN
        started = QProcess::startDetached(path, {});
#else
        started = QProcess::startDetached(QStringLiteral("xdg-open"), {path});
#endif
        if (!started) error = QStringLiteral("the installer could not be started");
    }
    if (!started) debugLog(QStringLiteral("Update install error: ") + error);
    return started;
}

}  // namespace tijorix
