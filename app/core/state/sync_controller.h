#pragma once

#include "foundation/timestamp.h"
#include "records/notices.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace tijorix {

class CloudSync;
class Repository;
class ShopData;

// The cloud backup: a sync on request and the quiet 90-second tick. Reports
// its running state through `changed` and its outcome through notices.
class SyncController : public QObject {
    Q_OBJECT
public:
    static constexpr int kAutoSyncSeconds = 90;
    using Alert = std::function<void(const AppAlert&)>;

    SyncController(CloudSync& cloud, const ShopData& shop, std::function<void()> changed, Alert alert,
                   QObject* parent = nullptr);
    ~SyncController() override;

    bool syncing() const { return syncing_; }
    std::optional<Timestamp> lastSyncedAt() const { return lastSyncedAt_; }

    // Backs up the business, its customers, the entries held and the items,
    // then pulls; false without a business or on any failure.
    void syncWithCloud(bool notify, std::function<void(bool)> done);
    void startTimer();
    // One tick: syncs quietly when a business is active, a cloud user is
    // signed in and no sync is running.
    void tick();

private:
    CloudSync& cloud_;
    std::unique_ptr<Repository> repository_;
    const ShopData& shop_;
    std::function<void()> changed_;
    Alert alert_;
    QTimer* timer_ = nullptr;
    bool syncing_ = false;
    std::optional<Timestamp> lastSyncedAt_;
};

}  // namespace tijorix
