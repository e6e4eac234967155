#pragma once

#include "records/business.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "records/party.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace tijorix {

// The cloud backup as the application state sees it. The real client (the
// cloud document store) plugs in here; until a user signs in to the cloud,
// nothing is sent.
class CloudSync {
public:
    using CountCallback = std::function<void(bool ok, int records, const QString& error)>;
    using DoneCallback = std::function<void(bool ok, const QString& error)>;

    virtual ~CloudSync() = default;
    virtual bool hasSignedInUser() const = 0;
    virtual void backupAll(const Business& business, const QList<Customer>& customers,
                           const QList<LedgerEntry>& entries, const QList<Item>& items,
                           CountCallback done) = 0;
    virtual void pullRemoteData(const QString& businessId, DoneCallback done) = 0;
    virtual void signOut() = 0;
};

// No cloud account: never signed in; any call reports that.
class OfflineCloudSync final : public CloudSync {
public:
    bool hasSignedInUser() const override { return false; }
    void backupAll(const Business&, const QList<Customer>&, const QList<LedgerEntry>&,
                   const QList<Item>&, CountCallback done) override {
        done(false, 0, QStringLiteral("Not signed in to the cloud"));
    }
    void pullRemoteData(const QString&, DoneCallback done) override {
        done(false, QStringLiteral("Not signed in to the cloud"));
    }
    void signOut() override {}
};

// Thin facade over the cloud service used by the backup.
class Repository {
public:
    explicit Repository(CloudSync& cloud) : cloud_(cloud) {}
    void backupAllToCloud(const Business& b, const QList<Customer>& c, const QList<LedgerEntry>& e,
                          const QList<Item>& i, CloudSync::CountCallback done) {
        cloud_.backupAll(b, c, e, i, std::move(done));
    }
    void pullRemoteData(const QString& businessId, CloudSync::DoneCallback done) {
        cloud_.pullRemoteData(businessId, std::move(done));
    }
    CloudSync& cloud() { return cloud_; }

private:
    CloudSync& cloud_;
};

}  // namespace tijorix
