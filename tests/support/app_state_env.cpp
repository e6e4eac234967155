/*
 * Runs tests against an AppState whose cloud is a fake that drains the backup source in memory.
 * The fixture's constructor puts that fake into the services, then builds a state over them and
 * loads it at once. Whenever the services are replaced, the state over them is dropped first and a
 * new one built afterwards. The add helpers save through the state, while the balance and stock
 * helpers read the database, so a test sees what was stored.
 */
#include "support/app_state_env.h"

#include "cloud/firebase_sync_service.h"
#include "sectors/sector_service.h"
#include "payments/upi_listener_service.h"
#include "foundation/ids.h"

namespace tijorix::testing {

void FakeCloudSync::backup(std::shared_ptr<CloudBackupSource> source, Progress progress, BackupDone done) {
    ++backups;
    CloudBackupReport r;
    if (!configured) {
        r.outcome = CloudBackupReport::Outcome::notConfigured;
        done(r);
        return;
    }
    // Read once, so progress keeps the same total while documents are being marked sent.
    const int total = source->pendingCount();
    for (QList<CloudDocument> batch = source->nextBatch(50); !batch.isEmpty(); batch = source->nextBatch(50)) {
        for (const CloudDocument& doc : batch) {
            // Checked for each document, so a test can switch it on midway, for example from the
            // progress callback. Set beforehand, the first document ends the run as failed with
            // written at 0; set after three were sent, it ends as incomplete with written at 3. An
            // empty source still reports complete.
            if (failBackup) {
                r.failed = 1;
                r.error = QStringLiteral("PERMISSION_DENIED");
                r.outcome = r.written > 0 ? CloudBackupReport::Outcome::incomplete : CloudBackupReport::Outcome::failed;
                r.left = source->pendingCount();
                done(r);
                return;
            }
            sent << doc;
            source->markSent(doc);
            ++r.written;
            if (progress) progress(r.written, total);
        }
    }
    r.outcome = CloudBackupReport::Outcome::complete;
    done(r);
}

AppStateTest::AppStateTest() : cloud(std::make_shared<FakeCloudSync>()) {
    AppServices::Options options;
    options.cloud = cloud;
    env.restartServices(std::move(options));
    restart();
}

AppStateTest::~AppStateTest() { state_.reset(); }

void AppStateTest::restart() {
    state_.reset();
    AppState::Options o;
    o.loadOnStart = false;
    o.autoSync = false;
    state_ = std::make_unique<AppState>(env.services(), o);
    // Connected before the load so that alerts raised during it are caught too. The list is not
    // cleared here, so it spans restarts.
    QObject::connect(state_.get(), &AppState::alertRaised, state_.get(),
                     [this](const AppAlert& a) { alerts << a; });
    state_->_loadInitialState();
}

void AppStateTest::useRealCloud() {
    // The state was built over the current services, so it goes before they are replaced.
    state_.reset();
    AppServices::Options options;
    options.makeCloud = &makeFirebaseSync;
    env.restartServices(std::move(options));
    restart();
}

void AppStateTest::reopen() {
    state_.reset();
    AppServices::Options options;
    options.cloud = cloud;
    env.restartServices(std::move(options));
    restart();
}

Customer AppStateTest::addCustomer(const QString& name, double balance) {
    Customer c;
    c.id = ids::micro(QStringLiteral("cust_"));
    c.businessId = state_->businessId();
    c.name = name;
    c.balance = balance;
    state_->saveCustomer(c);
    return c;
}

Supplier AppStateTest::addSupplier(const QString& name, double balance) {
    Supplier s;
    s.id = ids::micro(QStringLiteral("supp_"));
    s.businessId = state_->businessId();
    s.name = name;
    s.balance = balance;
    state_->saveSupplier(s);
    return s;
}

Item AppStateTest::addItem(const QString& name, double stock, double rate, const QString& unit) {
    Item i;
    i.id = ids::micro(QStringLiteral("item_"));
    i.businessId = state_->businessId();
    i.name = name;
    i.stock = stock;
    i.rate = rate;
    i.unit = unit;
    state_->saveItem(i);
    return i;
}

double AppStateTest::customerBalance(const QString& id) {
    for (const Customer& c : env.db().getCustomers(state_->businessId()))
        if (c.id == id) return c.balance;
    // The failure is recorded but the test goes on with 0 as the balance.
    ADD_FAILURE() << "no customer " << id.toStdString();
    return 0;
}

double AppStateTest::supplierBalance(const QString& id) {
    for (const Supplier& s : env.db().getSuppliers(state_->businessId()))
        if (s.id == id) return s.balance;
    ADD_FAILURE() << "no supplier " << id.toStdString();
    return 0;
}

double AppStateTest::itemStock(const QString& id) {
    for (const Item& i : env.db().getItems(state_->businessId()))
        if (i.id == id) return i.stock;
    ADD_FAILURE() << "no item " << id.toStdString();
    return 0;
}

}  // namespace tijorix::testing
