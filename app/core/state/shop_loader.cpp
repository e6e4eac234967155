/*
 * Runs ShopData::read on a worker with a DbService opened there and brings the snapshot back
 * through `loaded`. An exception becomes a snapshot with `error` set, so success and failure reach
 * the receiver by the same signal.
 */
#include "state/shop_loader.h"

#include "platform/background_task.h"
#include "state/shop_data.h"

namespace tijorix {

ShopLoader::ShopLoader(QObject* parent) : QObject(parent) { qRegisterMetaType<tijorix::ShopSnapshot>(); }

void ShopLoader::start(const QString& dbPath, const QString& businessId, const QDate& today) {
    if (running_) return;
    running_ = true;
    runInBackground<ShopSnapshot>(
        this,
        [dbPath, businessId, today]() -> ShopSnapshot {
            try {
                DbService db(dbPath);
                ShopSnapshot s = ShopData::read(db, businessId, today);
                db.close();
                return s;
            } catch (const std::exception& e) {
                ShopSnapshot failed;
                failed.error = QString::fromUtf8(e.what());
                return failed;
            } catch (...) {
                ShopSnapshot failed;
                failed.error = QStringLiteral("unknown error");
                return failed;
            }
        },
        [this](ShopSnapshot s) {
            // Cleared before the signal, so a slot connected directly to `loaded` can call start()
            // again without being ignored.
            running_ = false;
            Q_EMIT loaded(std::move(s));
        });
}

}  // namespace tijorix
