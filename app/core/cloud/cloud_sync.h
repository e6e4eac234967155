#pragma once

#include "cloud/cloud_document.h"

#include <QString>
#include <functional>
#include <memory>

namespace tijorix {

// The cloud backup as the application state sees it. The real client (the
// cloud document store) plugs in here; an offline stand-in keeps the program
// honest where no cloud is wanted.
class CloudSync {
public:
    using Progress = std::function<void(int sent, int total)>;
    using BackupDone = std::function<void(const CloudBackupReport&)>;
    using PullDone = std::function<void(const CloudPullResult&)>;
    using DeleteDone = std::function<void(const CloudAccountDeletion&)>;

    virtual ~CloudSync() = default;
    // Restores a stored cloud session (at start, after the settings are read).
    virtual void restoreSession() {}
    // A cloud session is held (the quiet timer only backs up then).
    virtual bool hasSignedInUser() const = 0;
    // A cloud project is set: a backup can be attempted.
    virtual bool isConfigured() const = 0;
    // The backup target; what was sent to one target is not remembered for
    // another.
    virtual QString target() const = 0;
    // Sends what `source` has waiting, in order, one document at a time,
    // remembering each success in `source` (a later run resumes after it).
    // The run keeps `source` until it is done.
    virtual void backup(std::shared_ptr<CloudBackupSource> source, Progress progress, BackupDone done) = 0;
    // Counts the business's item documents in the cloud.
    virtual void pullRemoteData(const QString& businessId, PullDone done) = 0;
    virtual void signOut() = 0;
    // Deletes the cloud sign-in account; always ends signed out.
    virtual void deleteAccount(DeleteDone done) = 0;
};

// No cloud: never signed in, never configured; every call says so.
class OfflineCloudSync final : public CloudSync {
public:
    bool hasSignedInUser() const override { return false; }
    bool isConfigured() const override { return false; }
    QString target() const override { return {}; }
    void backup(std::shared_ptr<CloudBackupSource>, Progress, BackupDone done) override {
        CloudBackupReport r;
        r.outcome = CloudBackupReport::Outcome::notConfigured;
        r.error = QStringLiteral("Cloud backup is not set up");
        done(r);
    }
    void pullRemoteData(const QString&, PullDone done) override {
        CloudPullResult r;
        r.status = CloudPullResult::Status::offline;
        done(r);
    }
    void signOut() override {}
    void deleteAccount(DeleteDone done) override {
        CloudAccountDeletion d;
        d.error = QStringLiteral("no cloud account on this computer");
        done(d);
    }
};

// Thin facade over the cloud service used by the backup.
class Repository {
public:
    explicit Repository(CloudSync& cloud) : cloud_(cloud) {}
    void backupAllToCloud(std::shared_ptr<CloudBackupSource> source, CloudSync::Progress progress,
                          CloudSync::BackupDone done) {
        cloud_.backup(std::move(source), std::move(progress), std::move(done));
    }
    void pullRemoteData(const QString& businessId, CloudSync::PullDone done) {
        cloud_.pullRemoteData(businessId, std::move(done));
    }
    CloudSync& cloud() { return cloud_; }

private:
    CloudSync& cloud_;
};

}  // namespace tijorix
