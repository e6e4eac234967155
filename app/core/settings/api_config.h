#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

namespace tijorix {

// The service settings the rest of the app reads: the cloud AI (Groq) key, the
// cloud backup's project id and web API key, and the base address of the cloud
// AI service. One shared instance for the whole process, loaded at start-up by
// init() and changed by the settings screen; every AI call reads the key at
// its start, so a new key takes effect at once.
//
// Keys are secrets: entered by the owner (none built in), kept in the secret
// store (the system's credential store when one is reachable, else the
// owner-only preferences file) and never written to the debug log. The
// project id and the base address are plain preferences.
class ApiConfig {
public:
    static constexpr const char* kGroqKeyPref = "api_config_groq_key";
    static constexpr const char* kFirebaseProjectPref = "api_config_firebase_project";
    static constexpr const char* kFirebaseApiKeyPref = "api_config_firebase_api_key";
    static constexpr const char* kAiBaseUrlPref = "api_config_ai_base_url";
    static constexpr const char* kCloudStoreUrlPref = "api_config_cloud_store_url";
    static constexpr const char* kCloudIdentityUrlPref = "api_config_cloud_identity_url";
    // The preference keys this class keeps.
    static QStringList keys() {
        return {QString::fromLatin1(kGroqKeyPref), QString::fromLatin1(kFirebaseProjectPref),
                QString::fromLatin1(kFirebaseApiKeyPref), QString::fromLatin1(kAiBaseUrlPref),
                QString::fromLatin1(kCloudStoreUrlPref), QString::fromLatin1(kCloudIdentityUrlPref)};
    }

    static QString defaultFirebaseProject();  // "tijorix-cloud"
    static QString defaultAiBaseUrl();        // "https://api.groq.com"
    static QString defaultCloudStoreUrl();    // "https://firestore.googleapis.com"
    static QString defaultCloudIdentityUrl(); // "https://identitytoolkit.googleapis.com"
    static QString chatCompletionsPath();     // "/openai/v1/chat/completions"
    static QString transcriptionsPath();      // "/openai/v1/audio/transcriptions"


    // Reads the settings from Platform::prefs(). Stored values are trimmed; a
    // value that is absent, not text or blank keeps the default. A stored AI
    // base address that is not an http(s) address keeps the default. Any
    // failure is swallowed and logged with the prefix "ApiConfig init error: ".
    void init();

    QString groqKey() const;
    QString firebaseProject() const;
    QString firebaseApiKey() const;
    QString aiBaseUrl() const;  // without a trailing "/"
    bool hasGroqKey() const;    // the AI key is not empty
    // The owner saved a cloud project (the built-in default alone does not
    // count): only then are the shop's records sent anywhere.
    bool hasChosenCloudProject() const;
    QString cloudStoreUrl() const;     // the document store's host, without a trailing "/"
    QString cloudIdentityUrl() const;  // the sign-in service's host

    // Trims, keeps and stores the key (an empty key switches the AI off) in
    // the secret store (Platform::secrets()). The value is kept in memory
    // even if storing fails; then FileWriteError is thrown.
    void setGroqKey(const QString& key);
    // Trims, keeps and stores both (the key in the secret store, the project
    // id in the preferences); a blank project id means the default one.
    // Throws FileWriteError when the key could not be stored.
    void setFirebaseConfig(const QString& projectId, const QString& apiKey);
    // Trims; accepts only an https address with a host and without query or
    // fragment (a path prefix is allowed), or an http one on this computer
    // (localhost, 127.0.0.1, ::1: the key is never sent in the clear across
    // a network), and stores it. The same rule applies to a stored address
    // read at start. A blank
    // text restores the default. Returns false, keeping the old value, for
    // anything else.
    bool setAiBaseUrl(const QString& url);
    // The cloud hosts, under the same rule as the AI base address (blank:
    // the default). False, keeping both old values, when either is refused.
    bool setCloudUrls(const QString& storeUrl, const QString& identityUrl);

    // The base address with the fixed paths appended.
    QUrl chatCompletionsUrl() const;
    QUrl transcriptionsUrl() const;

private:
    static std::optional<QString> normaliseBaseUrl(const QString& url);
    void store(const char* key, const QString& value);

    mutable QMutex mutex_;
    QString groqKey_;
    QString firebaseProject_ = defaultFirebaseProject();
    QString firebaseApiKey_;
    QString aiBaseUrl_ = defaultAiBaseUrl();
    QString cloudStoreUrl_ = defaultCloudStoreUrl();
    QString cloudIdentityUrl_ = defaultCloudIdentityUrl();
    bool chosenProject_ = false;
};

}  // namespace tijorix
