#pragma once

#include "db/db_service.h"
#include "records/invoice.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "state/change_set.h"

#include <QStringList>
#include <optional>

namespace tijorix {

// What one committed bookkeeping operation wrote, so that the cached lists
// can follow it without reading whole tables again.
struct WriteResult {
    Changes changed;  // the lists the operation wrote
    Changes reload;   // of those, the ones to read again whole
    std::optional<LedgerEntry> entry;  // the entry stored (or replaced)
    std::optional<Invoice> invoice;    // the invoice stored
    QStringList customers;             // rows whose balance moved
    QStringList suppliers;
    QStringList items;                 // rows whose stock or fields moved (name unchanged)
    std::optional<Item> matchedItem;   // the item a spoken stock update matched
    // The write counters just before the operation's first write and just
    // after its last, read inside its transaction.
    DbService::ListVersions before;
    DbService::ListVersions after;
};

}  // namespace tijorix
