#pragma once

#include "cloud/cloud_sync.h"
#include "state/app_state.h"
#include "support/test_env.h"

#include <QList>
#include <memory>

namespace tijorix::testing {

// A cloud that can be told whether a user is signed in, whether it is set
// up and whether writes succeed; drains the backup source like the real
// client (marking each document sent) and records what it sent.
class FakeCloudSync final : public CloudSync {
public:
    bool signedIn = false;
    bool configured = true;
    bool failBackup = false;
    bool deleteSucceeds = false;
    int backups = 0;
    QList<CloudDocument> sent;
    bool hasSignedInUser() const override { return signedIn; }
    bool isConfigured() const override { return configured; }
    QString target() const override { return QStringLiteral("fake-cloud"); }
    void backup(std::shared_ptr<CloudBackupSource> source, Progress progress, BackupDone done) override;
    void pullRemoteData(const QString&, PullDone done) override {
        CloudPullResult r;
        r.status = CloudPullResult::Status::success;
        done(r);
    }
    void signOut() override { signedIn = false; }
    void deleteAccount(DeleteDone done) override {
        signedIn = false;
        CloudAccountDeletion d;
        d.accountDeleted = deleteSucceeds;
        if (!deleteSucceeds) d.error = QStringLiteral("the cloud refused (fake)");
        done(d);
    }
};

// TestEnv whose services use a fake cloud, plus an AppState over them that
// has done its initial load (no timers started).
class AppStateTest : public EnvTest {
protected:
    AppStateTest();
    ~AppStateTest() override;

    AppState& state() { return *state_; }
    AppServices& services() { return env.services(); }
    // Recreates the state object (as at the next start of the app).
    void restart();
    // Fresh services whose cloud is the real document-store client, and a
    // fresh state over them.
    void useRealCloud();
    // Closes the file and opens it again with a fresh set of services and a
    // fresh state, as at the next start of the program.
    void reopen();
    Customer addCustomer(const QString& name, double balance = 0);
    Supplier addSupplier(const QString& name, double balance = 0);
    Item addItem(const QString& name, double stock, double rate = 10, const QString& unit = QStringLiteral("pc"));
    double customerBalance(const QString& id);
    double supplierBalance(const QString& id);
    double itemStock(const QString& id);

    std::shared_ptr<FakeCloudSync> cloud;
    QList<AppAlert> alerts;

private:
    std::unique_ptr<AppState> state_;
};

}  // namespace tijorix::testing
