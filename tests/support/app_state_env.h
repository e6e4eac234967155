#pragma once

#include "cloud/cloud_sync.h"
#include "state/app_state.h"
#include "support/test_env.h"

#include <QList>
#include <memory>

namespace tijorix::testing {

// A cloud that can be told whether a user is signed in and whether calls
// succeed; records what was backed up.
class FakeCloudSync final : public CloudSync {
public:
    bool signedIn = false;
    bool failBackup = false;
    int backups = 0;
    int lastEntries = 0;
    bool hasSignedInUser() const override { return signedIn; }
    void backupAll(const Business&, const QList<Customer>& c, const QList<LedgerEntry>& e,
                   const QList<Item>& i, CountCallback done) override {
        ++backups;
        lastEntries = static_cast<int>(e.size());
        if (failBackup) done(false, 0, QStringLiteral("PERMISSION_DENIED"));
        else done(true, static_cast<int>(1 + c.size() + e.size() + i.size()), {});
    }
    void pullRemoteData(const QString&, DoneCallback done) override { done(true, {}); }
    void signOut() override { signedIn = false; }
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
