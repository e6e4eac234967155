#pragma once

#include "cloud/cloud_document.h"
#include "foundation/timestamp.h"
#include "records/notices.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace tijorix {

class CloudSync;
class DbService;
class Repository;
class ShopData;

// The cloud backup: a sync on request and the quiet 90-second tick. Each run
// sends what changed since the last confirmed document (every record of the
// business: the profile, items, customers, suppliers, entries, invoices and
// their lines, and deletions), then counts the cloud's items. Reports its
// running state and progress through `changed` and its outcome through
// notices; "Cloud Backup Complete" only when every waiting document was
// written.
class SyncController : public QObject {
    Q_OBJECT
public:
    static constexpr int kAutoSyncSeconds = 90;
    using Alert = std::function<void(const AppAlert&)>;

    SyncController(CloudSync& cloud, DbService& db, const ShopData& shop, std::function<void()> changed,
                   Alert alert, QObject* parent = nullptr);
    ~SyncController() override;

    bool syncing() const { return syncing_; }
    std::optional<Timestamp> lastSyncedAt() const { return lastSyncedAt_; }
    // Documents sent and waiting in the running backup (0, 0 when none runs).
    int progressSent() const { return sent_; }
    int progressTotal() const { return total_; }
    const std::optional<CloudBackupReport>& lastReport() const { return lastReport_; }

    // Backs up what changed, then counts the cloud's items; done(true) only
    // when every waiting document was written. Without a business, or while
    // a run is going, done(false) at once.
    void syncWithCloud(bool notify, std::function<void(bool)> done);
    void startTimer();
    // One tick: syncs quietly when a business is active, a cloud user is
    // signed in and no sync is running.
    void tick();

private:
    void finish(const CloudBackupReport& report, bool notifyUser, const QString& pullNote);

    CloudSync& cloud_;
    DbService& db_;
    std::unique_ptr<Repository> repository_;
    const ShopData& shop_;
    std::function<void()> changed_;
    Alert alert_;
    QTimer* timer_ = nullptr;
    bool syncing_ = false;
    int sent_ = 0;
    int total_ = 0;
    QElapsedTimer sinceProgress_;
    std::optional<Timestamp> lastSyncedAt_;
    std::optional<CloudBackupReport> lastReport_;
    // Guards the callbacks of a run against this object going first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tijorix
