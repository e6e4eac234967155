/*
 * Finds the active business straight from the database and serves single look-ups and one kind of
 * write on it. The constructor has to settle the business first, since the look-ups compare
 * against its id and orphan entries are moved under it.
 */
#include "shop_reader.h"

#include "cli_support.h"

#include "auth/role.h"
#include "db/db_service.h"
#include "foundation/log.h"
#include "services/app_services.h"
#include "state/session_settings.h"
#include "state/write_result.h"

namespace tijorix::cli {

ShopReader::ShopReader(AppServices& services)
    : db_(services.db()), shop_(db_), billing_(db_), books_(db_, billing_, shop_) {
    shop_.setBusiness(db_.getBusiness(SessionSettings().activeBusinessId()));
    // Without this return, orphan entries would be adopted under the placeholder id.
    if (!shop_.business()) return;
    try {
        db_.adoptOrphanEntries(shop_.businessId());
    } catch (const std::exception& e) {
        // A failed adoption is logged and the command goes on; a failed read of the business above
        // is not caught here.
        debugLog(QStringLiteral("adoptOrphanEntries error: ") + QString::fromUtf8(e.what()));
    }
}

Customer ShopReader::customer(const QString& id) {
    // A record of another business gives the same failure as an unknown id.
    if (shop_.business())
        if (auto c = db_.getCustomer(id); c && c->businessId == shop_.businessId()) return *c;
    throw Failure(QStringLiteral("no customer with id ") + id);
}

Supplier ShopReader::supplier(const QString& id) {
    if (shop_.business())
        if (auto s = db_.getSupplier(id); s && s->businessId == shop_.businessId()) return *s;
    throw Failure(QStringLiteral("no supplier with id ") + id);
}

LedgerEntry ShopReader::addManual(EntryType type, const std::optional<QString>& description,
                                  const std::optional<QString>& category, double amount,
                                  const std::optional<QString>& customerId,
                                  const std::optional<QString>& supplierId) {
    // The command line writes as the login signed in on this computer.
    requirePermission(sessionRole(db_, SessionSettings().activeUserId()), Permission::writeBooks);
    return *books_.addManual(type, description, category, amount, customerId, supplierId).entry;
}

}  // namespace tijorix::cli
