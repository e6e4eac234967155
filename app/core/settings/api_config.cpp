/*
 * Holds the addresses, project name and keys of the AI and cloud services in memory under one
 * mutex, backed by two stores: the secret store for the keys and the preferences for the rest.
 * init() fills the memory from both; the setters clean their input, update the memory under the
 * lock and save after releasing it. Getters return copies, so a later setter does not alter a
 * value a caller already has.
 */
#include "settings/api_config.h"

#include "platform/net_address.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "platform/secret_store.h"
#include "foundation/log.h"

#include <QUrl>
#include <exception>

namespace tijorix {

namespace {

// A stored text, trimmed; none when absent, of another kind or blank.
std::optional<QString> storedText(const PreferencesStore& prefs, const char* key) {
    const auto v = prefs.getString(QString::fromLatin1(key));
    if (!v) return std::nullopt;
    const QString t = v->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

// A key from the secret store; one still in the preferences file (it could
// not be moved) keeps working.
std::optional<QString> secretText(SecretStore& secrets, const PreferencesStore& prefs, const char* key) {
    // The secret store takes precedence; a blank entry there counts as absent and the lookup goes
    // on to the preferences.
    if (const auto v = secrets.read(QString::fromLatin1(key))) {
        const QString t = v->trimmed();
        if (!t.isEmpty()) return t;
    }
    return storedText(prefs, key);
}

}  // namespace

QString ApiConfig::defaultFirebaseProject() { return QStringLiteral("tijorix-cloud"); }
QString ApiConfig::defaultAiBaseUrl() { return QStringLiteral("https://api.groq.com"); }
QString ApiConfig::defaultCloudStoreUrl() { return QStringLiteral("https://firestore.googleapis.com"); }
QString ApiConfig::defaultCloudIdentityUrl() { return QStringLiteral("https://identitytoolkit.googleapis.com"); }
// The request paths begin with a slash because they are appended to a base address whose trailing
// slashes have been removed.
QString ApiConfig::chatCompletionsPath() { return QStringLiteral("/openai/v1/chat/completions"); }
QString ApiConfig::transcriptionsPath() { return QStringLiteral("/openai/v1/audio/transcriptions"); }


std::optional<QString> ApiConfig::normaliseBaseUrl(const QString& text) {
    QString t = text.trimmed();
    while (t.endsWith(QLatin1Char('/'))) t.chop(1);
    // Strict mode refuses malformed text instead of repairing it, so what passes is what the user
    // typed.
    const QUrl url(t, QUrl::StrictMode);
    // The host check also catches a missing scheme: "localhost:8080" parses as scheme "localhost"
    // with path "8080" and no host.
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    // The key travels in every request: plain http only to this computer (a
    // local proxy, a test server), never across a network.
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host())) return std::nullopt;
    // A path appended after a query or fragment would become part of it, and user info would put
    // credentials into the address.
    if (url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty()) return std::nullopt;
    // Returns the trimmed text, not a form rebuilt from the parsed URL, so letter case stays as
    // entered.
    return t;
}

void ApiConfig::init() {
    try {
        // The keys live in the secret store; a key an older version (or a run
        // without a credential store) left in the preferences file moves there.
        SecretStore& secrets = Platform::secrets();
        // Moving comes before reading so that the reads below find the keys in the secret store;
        // where a key stayed behind, secretText() still falls back to the preferences.
        moveSecretOutOfPreferences(secrets, QString::fromLatin1(kGroqKeyPref));
        moveSecretOutOfPreferences(secrets, QString::fromLatin1(kFirebaseApiKeyPref));
        const PreferencesStore& prefs = Platform::prefs();
        const auto groq = secretText(secrets, prefs, kGroqKeyPref);
        const auto project = storedText(prefs, kFirebaseProjectPref);
        const auto fbKey = secretText(secrets, prefs, kFirebaseApiKeyPref);
        const auto base = storedText(prefs, kAiBaseUrlPref);
        // A stored cloud address that fails the check is logged by its key name and treated like
        // an absent one, so the address already in memory stays.
        auto hostUrl = [&prefs](const char* key) -> std::optional<QString> {
            const auto stored = storedText(prefs, key);
            if (!stored) return std::nullopt;
            auto url = normaliseBaseUrl(*stored);
            if (!url) debugLog(QStringLiteral("ApiConfig init error: not an http(s) address in ") + QLatin1String(key));
            return url;
        };
        const auto storeUrl = hostUrl(kCloudStoreUrlPref);
        const auto identityUrl = hostUrl(kCloudIdentityUrlPref);
        std::optional<QString> baseUrl;
        if (base) {
            baseUrl = normaliseBaseUrl(*base);
            if (!baseUrl)
                debugLog(QStringLiteral("ApiConfig init error: not an http(s) address in ") +
                         QLatin1String(kAiBaseUrlPref) + QStringLiteral(", using ") + defaultAiBaseUrl());
        }
        // Reading and checking are finished before the lock is taken, so getters do not wait on
        // the stores and see the new values together. An exception during the reads skips this
        // block and leaves the fields untouched; an absent value leaves its own field as it was.
        QMutexLocker lock(&mutex_);
        if (groq) groqKey_ = *groq;
        if (project) firebaseProject_ = *project;
        // Records whether a project was stored at all, so a stored name equal to the default still
        // counts as chosen.
        chosenProject_ = project.has_value();
        if (storeUrl) cloudStoreUrl_ = *storeUrl;
        if (identityUrl) cloudIdentityUrl_ = *identityUrl;
        if (fbKey) firebaseApiKey_ = *fbKey;
        if (baseUrl) aiBaseUrl_ = *baseUrl;
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("ApiConfig init error: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        debugLog(QStringLiteral("ApiConfig init error: unknown error"));
    }
}

QString ApiConfig::groqKey() const {
    QMutexLocker lock(&mutex_);
    return groqKey_;
}

QString ApiConfig::firebaseProject() const {
    QMutexLocker lock(&mutex_);
    return firebaseProject_;
}

QString ApiConfig::firebaseApiKey() const {
    QMutexLocker lock(&mutex_);
    return firebaseApiKey_;
}

QString ApiConfig::aiBaseUrl() const {
    QMutexLocker lock(&mutex_);
    return aiBaseUrl_;
}

bool ApiConfig::hasChosenCloudProject() const {
    QMutexLocker lock(&mutex_);
    // Both conditions are read under one lock, so the flag and the name belong to the same update.
    return chosenProject_ && !firebaseProject_.isEmpty();
}

QString ApiConfig::cloudStoreUrl() const {
    QMutexLocker lock(&mutex_);
    return cloudStoreUrl_;
}

QString ApiConfig::cloudIdentityUrl() const {
    QMutexLocker lock(&mutex_);
    return cloudIdentityUrl_;
}

bool ApiConfig::setCloudUrls(const QString& storeUrl, const QString& identityUrl) {
    // Blank text selects the default address, while text that is present but invalid gives no
    // value and makes the whole call fail.
    auto pick = [](const QString& text, const QString& fallback) -> std::optional<QString> {
        if (text.trimmed().isEmpty()) return fallback;
        return normaliseBaseUrl(text);
    };
    const auto store = pick(storeUrl, defaultCloudStoreUrl());
    const auto identity = pick(identityUrl, defaultCloudIdentityUrl());
    // Both addresses are checked before either is kept, so one bad address leaves the pair
    // unchanged in memory and in the preferences.
    if (!store || !identity) return false;
    {
        QMutexLocker lock(&mutex_);
        cloudStoreUrl_ = *store;
        cloudIdentityUrl_ = *identity;
    }
    // The local variable store hides the method of the same name, hence the explicit this. A
    // default picked for blank input is saved like an entered address.
    this->store(kCloudStoreUrlPref, *store);
    this->store(kCloudIdentityUrlPref, *identity);
    return true;
}

bool ApiConfig::hasGroqKey() const {
    QMutexLocker lock(&mutex_);
    return !groqKey_.isEmpty();
}

// A failed save is logged and goes no further: the setters have already updated the memory, so the
// new value holds for this run.
void ApiConfig::store(const char* key, const QString& value) {
    try {
        Platform::prefs().setString(QString::fromLatin1(key), value);
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("ApiConfig save error: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        debugLog(QStringLiteral("ApiConfig save error: unknown error"));
    }
}

void ApiConfig::setGroqKey(const QString& key) {
    // A key of only spaces becomes empty, after which hasGroqKey() returns false.
    const QString k = key.trimmed();
    {
        QMutexLocker lock(&mutex_);
        groqKey_ = k;
    }
    Platform::secrets().write(QString::fromLatin1(kGroqKeyPref), k);
}

void ApiConfig::setFirebaseConfig(const QString& projectId, const QString& apiKey) {
    QString project = projectId.trimmed();
    // A blank id stands for the default project, yet chosenProject_ is still set below. The
    // default name is saved as well, so once stored it counts as chosen in a later init() too.
    if (project.isEmpty()) project = defaultFirebaseProject();
    const QString key = apiKey.trimmed();
    {
        QMutexLocker lock(&mutex_);
        firebaseProject_ = project;
        firebaseApiKey_ = key;
        chosenProject_ = true;
    }
    store(kFirebaseProjectPref, project);
    Platform::secrets().write(QString::fromLatin1(kFirebaseApiKeyPref), key);
}

bool ApiConfig::setAiBaseUrl(const QString& url) {
    QString value;
    if (url.trimmed().isEmpty()) {
        value = defaultAiBaseUrl();
    } else {
        const auto normal = normaliseBaseUrl(url);
        // Returns before the lock and the save, so a refused address changes nothing.
        if (!normal) return false;
        value = *normal;
    }
    {
        QMutexLocker lock(&mutex_);
        aiBaseUrl_ = value;
    }
    store(kAiBaseUrlPref, value);
    return true;
}

// The getter locks and copies, so the joining needs no lock; a base ending in "/proxy" gives
// "/proxy/openai/v1/chat/completions".
QUrl ApiConfig::chatCompletionsUrl() const { return QUrl(aiBaseUrl() + chatCompletionsPath()); }

QUrl ApiConfig::transcriptionsUrl() const { return QUrl(aiBaseUrl() + transcriptionsPath()); }

}  // namespace tijorix
