#pragma once

#include "cloud/cloud_sync.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QUrl>
#include <functional>

namespace tijorix {

class ApiConfig;

// The cloud backup over the document store's REST interface: one document
// per record, written with PATCH (created when missing, replaced otherwise),
// one request at a time. Records deleted here are deleted there. Nothing is
// ever read back into the books; the "pull" only counts the business's item
// documents in the cloud.
//
// The cloud session (an ID token) is restored at start from the secret store;
// the program has no cloud sign-in of its own. The token value "local_token"
// marks a session that is not a real cloud session.
class FirebaseSyncService final : public CloudSync {
public:
    static constexpr const char* kTokenKey = "firebase_id_token";
    static constexpr const char* kUidPref = "firebase_user_uid";
    static constexpr const char* kEmailPref = "firebase_user_email";
    static constexpr int kBatchSize = 200;
    static constexpr int kRequestTimeoutMs = 15000;

    explicit FirebaseSyncService(ApiConfig& config);

    // Restores the session when the token, the user id and the e-mail are all
    // stored (a token an older version left in the preferences file moves to
    // the secret store first).
    void init();
    void restoreSession() override { init(); }

    bool hasSignedInUser() const override;
    bool isConfigured() const override;
    QString target() const override;
    void backup(std::shared_ptr<CloudBackupSource> source, Progress progress, BackupDone done) override;
    void pullRemoteData(const QString& businessId, PullDone done) override;
    void signOut() override;
    void deleteAccount(DeleteDone done) override;

    // The time limit of each request (tests shorten it).
    void setRequestTimeoutMs(int ms) { timeoutMs_ = ms; }

    // Writes (or, for a removal, deletes) one document.
    void syncDocument(const CloudDocument& doc, std::function<void(bool ok, const QString& error)> done);

    // The pieces of a request, for the tests and the connection check.
    static QByteArray documentBody(const QList<CloudField>& fields);
    QUrl documentsUrl() const;
    QUrl documentUrl(const QString& collection, const QString& id) const;
    QUrl collectionUrl(const QString& collection) const;
    // How many documents of a listing belong to the business.
    static int countBusinessDocuments(const QJsonDocument& listing, const QString& businessId);
    // A token fit for a header: printable ASCII without blanks.
    static bool isUsableToken(const QString& token);

private:
    QByteArray keyQuery() const;
    QList<QPair<QByteArray, QByteArray>> authHeaders() const;

    ApiConfig& config_;
    QString token_;
    int timeoutMs_ = kRequestTimeoutMs;
};

}  // namespace tijorix

namespace tijorix {

// The services' cloud client for the programs (AppServices::Options::makeCloud).
std::shared_ptr<CloudSync> makeFirebaseSync(ApiConfig& config);

}  // namespace tijorix
