#pragma once

#include "db/db_service.h"
#include "records/business.h"
#include "records/invoice.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "records/notices.h"
#include "records/party.h"
#include "sectors/sector_models.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

namespace tijorix {

// Everything ShopData holds of one business, read in one go (by ShopLoader,
// on a thread and connection of its own) and handed over whole. `versions`
// are the write counters read before the lists, so a write that lands
// between the two makes the lists look stale, never fresh.
struct ShopSnapshot {
    std::optional<Business> business;
    DbService::ListVersions versions;
    DashboardStats stats;
    QList<LedgerEntry> recentEntries;
    QList<Customer> customers;
    QList<Supplier> suppliers;
    QList<Item> items;
    QList<Invoice> invoices;
    SalesTrend salesTrend;
    SectorRecords sectors;
    // Set when the read failed: what failed, for the debug log. The snapshot
    // then holds nothing to adopt.
    QString error;
};

}  // namespace tijorix

Q_DECLARE_METATYPE(tijorix::ShopSnapshot)
