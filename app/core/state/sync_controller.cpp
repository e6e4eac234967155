/*
 * Runs one cloud backup at a time: the timer or a caller enters syncWithCloud(), which sends the
 * waiting records and, only if all were written, asks for the cloud's item count. Each run that
 * gets past the first check ends in finish(), which resets the running state, stores the report
 * and raises the notice if one was asked for. `syncing_` keeps runs from overlapping, and `alive_`
 * lets late callbacks notice that the controller is gone.
 */
#include "state/sync_controller.h"

#include "cloud/cloud_backup_status.h"
#include "cloud/cloud_sync.h"
#include "db/cloud_backup_log.h"
#include "db/db_service.h"
#include "foundation/money.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "state/shop_data.h"

#include <QTimer>

namespace tijorix {

namespace {

// How often a running backup announces its progress at most.
constexpr int kProgressEveryMs = 200;

QString nowText() { return Platform::clock().now().toString(); }

}  // namespace

SyncController::SyncController(CloudSync& cloud, DbService& db, const ShopData& shop, std::function<void()> changed,
                               Alert alert, QObject* parent)
    : QObject(parent), cloud_(cloud), db_(db), repository_(std::make_unique<Repository>(cloud)), shop_(shop),
      changed_(std::move(changed)), alert_(std::move(alert)) {}

SyncController::~SyncController() {
    *alive_ = false;
    if (timer_) timer_->stop();
}

// The first tick comes a full interval after this call (90 * 1000 = 90000 ms), not at once.
// Calling it again reuses the timer and restarts the wait; the unique connection keeps tick() from
// running twice per timeout.
void SyncController::startTimer() {
    if (timer_) timer_->stop();
    else timer_ = new QTimer(this);
    timer_->setInterval(kAutoSyncSeconds * 1000);
    connect(timer_, &QTimer::timeout, this, &SyncController::tick, Qt::UniqueConnection);
    timer_->start();
}

// Sign-in and setup are checked here because syncWithCloud() does not check them itself. A tick
// that fails the test starts no run, so the last report and the saved status stay as they were.
void SyncController::tick() {
    if (shop_.business() && cloud_.hasSignedInUser() && cloud_.isConfigured() && !syncing_)
        syncWithCloud(false, {});
}

void SyncController::syncWithCloud(bool notifyUser, std::function<void(bool)> done) {
    if (!shop_.business() || syncing_) {
        if (done) done(false);
        return;
    }
    // Copied, because the active business may change while the run is going; the backup and the
    // count after it must concern the same one.
    const QString businessId = shop_.business()->id;
    std::shared_ptr<CloudBackupLog> source;
    try {
        // Built before `syncing_` is set, so a failure here ends through finish() without a run
        // ever having been announced.
        source = std::make_shared<CloudBackupLog>(db_.connection(), cloud_.target(), businessId, &nowText);
    } catch (const std::exception& e) {
        CloudBackupReport r;
        r.error = QStringLiteral("the books could not be read: ") + QString::fromUtf8(e.what());
        finish(r, notifyUser, {});
        if (done) done(false);
        return;
    }
    syncing_ = true;
    sent_ = 0;
    total_ = 0;
    sinceProgress_.start();
    changed_();
    // The callbacks hold a weak reference. Once this object is destroyed, expired() is true and
    // they return before touching a member; `done` is then not called.
    std::weak_ptr<bool> alive = alive_;
    auto progress = [this, alive](int sent, int total) {
        if (alive.expired()) return;
        sent_ = sent;
        total_ = total;
        // The counts are stored on every call but announced at most every 200 ms, except at the
        // start and the end. With 500 documents, 0 and 500 are announced at once, while 120
        // arriving 50 ms after the last announcement is only stored.
        if (sent == 0 || sent == total || sinceProgress_.elapsed() >= kProgressEveryMs) {
            sinceProgress_.restart();
            changed_();
        }
    };
    repository_->backupAllToCloud(
        source, progress,
        [this, alive, businessId, notifyUser, done](const CloudBackupReport& report) {
            if (alive.expired()) return;
            if (!report.complete()) {
                finish(report, notifyUser, {});
                if (done) done(false);
                return;
            }
            repository_->pullRemoteData(businessId, [this, alive, report, notifyUser,
                                                     done](const CloudPullResult& pull) {
                if (alive.expired()) return;
                QString note;
                // A failed count only adds a note to the notice; the backup itself was complete,
                // so `done` still gets true.
                if (!pull.ok())
                    note = QStringLiteral(" (the cloud's item count could not be read: %1)")
                               .arg(pull.error.isEmpty() ? CloudPullResult::statusName(pull.status) : pull.error);
                finish(report, notifyUser, note);
                if (done) done(true);
            });
        });
}

// The state is reset and the report stored before changed_(), so whoever it calls sees an idle
// controller with the new result. Quiet runs save their status too, and `lastSyncedAt_` moves only
// on a complete backup.
void SyncController::finish(const CloudBackupReport& report, bool notifyUser, const QString& pullNote) {
    syncing_ = false;
    sent_ = 0;
    total_ = 0;
    lastReport_ = report;
    const Timestamp now = Platform::clock().now();
    if (report.complete()) lastSyncedAt_ = now;
    CloudBackupStatus::save(report, now.toString());
    changed_();
    if (!notifyUser) return;
    AppAlert a;
    switch (report.outcome) {
    case CloudBackupReport::Outcome::complete:
        a.title = QStringLiteral("Cloud Backup Complete");
        a.message = money::grouped(report.written, 0) + QStringLiteral(" records synced to Firebase Firestore") +
                    pullNote;
        a.icon = AlertIcon::sync;
        a.color = alertcolors::teal();
        a.tag = QStringLiteral("Firebase");
        break;
    case CloudBackupReport::Outcome::notConfigured:
        a.title = QStringLiteral("Cloud Backup Not Set Up");
        a.message = QStringLiteral("Nothing was sent. Save a cloud project in Cloud & AI Setup to back up the books.");
        a.icon = AlertIcon::warning;
        a.color = alertcolors::red();
        break;
    case CloudBackupReport::Outcome::incomplete:
    case CloudBackupReport::Outcome::failed:
        a.title = report.outcome == CloudBackupReport::Outcome::incomplete ? QStringLiteral("Cloud Backup Incomplete")
                                                                           : QStringLiteral("Cloud Sync Failed");
        a.message = report.summary() + (report.error.isEmpty() ? QString() : QStringLiteral(": ") + report.error) +
                    QStringLiteral(". The next backup continues from here.");
        a.icon = AlertIcon::warning;
        a.color = alertcolors::red();
        break;
    }
    alert_(a);
}

}  // namespace tijorix
