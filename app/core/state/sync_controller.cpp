#include "state/sync_controller.h"

#include "cloud/cloud_sync.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "state/shop_data.h"

#include <QTimer>

namespace tijorix {

SyncController::SyncController(CloudSync& cloud, const ShopData& shop, std::function<void()> changed, Alert alert,
                               QObject* parent)
    : QObject(parent), cloud_(cloud), repository_(std::make_unique<Repository>(cloud)), shop_(shop),
      changed_(std::move(changed)), alert_(std::move(alert)) {}

SyncController::~SyncController() {
    if (timer_) timer_->stop();
}

void SyncController::startTimer() {
    if (timer_) timer_->stop();
    else timer_ = new QTimer(this);
    timer_->setInterval(kAutoSyncSeconds * 1000);
    connect(timer_, &QTimer::timeout, this, &SyncController::tick, Qt::UniqueConnection);
    timer_->start();
}

void SyncController::tick() {
    if (shop_.business() && cloud_.hasSignedInUser() && !syncing_) syncWithCloud(false, {});
}

void SyncController::syncWithCloud(bool notifyUser, std::function<void(bool)> done) {
    if (!shop_.business()) {
        if (done) done(false);
        return;
    }
    syncing_ = true;
    changed_();
    auto fail = [this, notifyUser, done](const QString& error) {
        syncing_ = false;
        changed_();
        if (notifyUser) {
            AppAlert a;
            a.title = QStringLiteral("Cloud Sync Failed");
            a.message = error;
            a.icon = AlertIcon::warning;
            a.color = alertcolors::red();
            alert_(a);
        }
        if (done) done(false);
    };
    const Business business = *shop_.business();
    repository_->backupAllToCloud(
        business, shop_.customers(), shop_.recentEntries(), shop_.items(),
        [this, bid = business.id, notifyUser, done, fail](bool ok, int count, const QString& error) {
            if (!ok) {
                fail(error);
                return;
            }
            repository_->pullRemoteData(bid, [this, count, notifyUser, done, fail](bool ok2, const QString& err2) {
                if (!ok2) {
                    fail(err2);
                    return;
                }
                lastSyncedAt_ = Platform::clock().now();
                syncing_ = false;
                changed_();
                if (notifyUser) {
                    AppAlert a;
                    a.title = QStringLiteral("Cloud Backup Complete");
                    a.message = QString::number(count) + QStringLiteral(" records synced to Firebase Firestore");
                    a.icon = AlertIcon::sync;
                    a.color = alertcolors::teal();
                    a.tag = QStringLiteral("Firebase");
                    alert_(a);
                }
                if (done) done(true);
            });
        });
}

}  // namespace tijorix
