#pragma once

#include "records/business.h"
#include "records/invoice.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "records/notices.h"
#include "records/party.h"
#include "foundation/ordered_json.h"

namespace tijorix::cli {

// Records as JSON objects keyed by their database column names, in the
// column order of the tables; absent values are null.
OrderedJson toJson(const Business& b);
OrderedJson toJson(const Customer& c);
OrderedJson toJson(const Supplier& s);
OrderedJson toJson(const Item& i);
OrderedJson toJson(const LedgerEntry& e);
OrderedJson toJson(const Invoice& inv);
OrderedJson lineToJson(const InvoiceLine& line);
OrderedJson toJson(const DashboardStats& s);
OrderedJson toJson(const AppAlert& a);

// A list of records as a JSON array of their objects.
template <class T>
OrderedJson listJson(const QList<T>& list) {
    OrderedJson a = OrderedJson::array();
    for (const T& t : list) a.append(toJson(t));
    return a;
}

}  // namespace tijorix::cli
