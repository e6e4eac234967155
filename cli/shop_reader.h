#pragma once

#include "billing/billing_service.h"
#include "records/ledger_entry.h"
#include "records/party.h"
#include "state/bookkeeping.h"
#include "state/shop_data.h"

#include <optional>

namespace tijorix {
class AppServices;
class DbService;
}  // namespace tijorix

namespace tijorix::cli {

// The active business of the data folder without the application state, for
// the commands that print one figure or one list, or write one entry: it
// reads only what the command asks for, where a Session loads every list of
// the shop. It finds the business as the application state does (the stored
// active business, else the first one) and adopts orphan entries into it, so
// a command prints the same through either. Unlike a Session, a failed read
// is the command's failure.
class ShopReader {
public:
    explicit ShopReader(AppServices& services);

    const std::optional<Business>& business() const { return shop_.business(); }
    // The active business's id, or the placeholder id when none is set up.
    QString businessId() const { return shop_.businessId(); }
    DbService& db() { return db_; }

    // A customer or supplier of the active business, or Failure.
    Customer customer(const QString& id);
    Supplier supplier(const QString& id);

    // A typed-in day-book entry with its balance moves, as the screens record it.
    LedgerEntry addManual(EntryType type, const std::optional<QString>& description,
                          const std::optional<QString>& category, double amount,
                          const std::optional<QString>& customerId, const std::optional<QString>& supplierId);

private:
    DbService& db_;
    ShopData shop_;
    BillingService billing_;
    Bookkeeping books_;
};

}  // namespace tijorix::cli
