/*
 * Reads and writes customer and supplier rows through named queries on the connection the
 * repository was given. The lookups share one column list per table, and a private reader turns
 * the current row into a record by position. Saving writes a whole record, while the balance
 * adjustments change the stored balance in place. No transaction is opened here, so a caller that
 * pairs a save or an adjustment with other writes has to group them itself.
 */
#include "db/party_repository.h"

#include "db/sqlite_connection.h"

namespace tijorix {

namespace {

// The order of these columns is the order of the indexes in readCustomer and readSupplier, so a
// column added or moved here must be changed there too. The trailing space keeps the table name
// apart from the WHERE that each use appends.
#define TJX_CUSTOMER_COLUMNS "SELECT id, business_id, name, phone, gstin, address, credit_limit, balance FROM customers "
#define TJX_SUPPLIER_COLUMNS "SELECT id, business_id, name, phone, gstin, address, balance FROM suppliers "

// The query must already stand on a row, that is, next() has returned true. The phone, GSTIN and
// address may be missing and are read as optional.
Customer readCustomer(Query& q) {
    Customer c;
    c.id = q.requiredText(0);
    c.businessId = q.requiredText(1);
    c.name = q.requiredText(2);
    c.phone = q.optText(3);
    c.gstin = q.optText(4);
    c.address = q.optText(5);
    c.creditLimit = q.real(6);
    c.balance = q.real(7);
    return c;
}

Supplier readSupplier(Query& q) {
    Supplier s;
    s.id = q.requiredText(0);
    s.businessId = q.requiredText(1);
    s.name = q.requiredText(2);
    s.phone = q.optText(3);
    s.gstin = q.optText(4);
    s.address = q.optText(5);
    // Suppliers have no credit limit, so the balance sits at index 6 here and at 7 for a customer.
    s.balance = q.real(6);
    return s;
}

}  // namespace

QList<Customer> PartyRepository::customers(const QString& businessId) {
    Query q = conn_.query(QStringLiteral("getCustomers"), TJX_CUSTOMER_COLUMNS "WHERE business_id = ? ORDER BY name ASC");
    q.bind(1, businessId);
    QList<Customer> out;
    while (q.next()) out << readCustomer(q);
    return out;
}

QList<Supplier> PartyRepository::suppliers(const QString& businessId) {
    Query q = conn_.query(QStringLiteral("getSuppliers"), TJX_SUPPLIER_COLUMNS "WHERE business_id = ? ORDER BY name ASC");
    q.bind(1, businessId);
    QList<Supplier> out;
    while (q.next()) out << readSupplier(q);
    return out;
}

// An id that matches no row gives nullopt, so a missing customer is told apart from one with empty
// fields.
std::optional<Customer> PartyRepository::customer(const QString& id) {
    Query q = conn_.query(QStringLiteral("getCustomer"), TJX_CUSTOMER_COLUMNS "WHERE id = ?");
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return readCustomer(q);
}

std::optional<Supplier> PartyRepository::supplier(const QString& id) {
    Query q = conn_.query(QStringLiteral("getSupplier"), TJX_SUPPLIER_COLUMNS "WHERE id = ?");
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return readSupplier(q);
}

#undef TJX_CUSTOMER_COLUMNS
#undef TJX_SUPPLIER_COLUMNS

void PartyRepository::saveCustomer(const Customer& c, const QString& updatedAt, WriteMode mode) {
// The shared tail of both statements; its leading space separates it from INSERT or INSERT OR
// REPLACE. In SQLite, REPLACE deletes the row in conflict and inserts a new one, so a column not
// listed here falls back to its default.
#define TJX_CUSTOMER_INSERT                                                                                          \
    " INTO customers (id, business_id, name, phone, gstin, address, credit_limit, balance, updated_at) VALUES "      \
    "(?,?,?,?,?,?,?,?,?)"
    Query q = mode == WriteMode::Insert
                  ? conn_.query(QStringLiteral("addCustomer"), "INSERT" TJX_CUSTOMER_INSERT)
                  : conn_.query(QStringLiteral("saveCustomer"), "INSERT OR REPLACE" TJX_CUSTOMER_INSERT);
#undef TJX_CUSTOMER_INSERT
    q.bind(1, c.id).bind(2, c.businessId).bind(3, c.name).bind(4, c.phone).bind(5, c.gstin).bind(6, c.address);
    // A re-save overwrites the stored balance with c.balance, so the record must carry the current
    // one.
    q.bind(7, c.creditLimit).bind(8, c.balance).bind(9, updatedAt);
    q.run();
}

void PartyRepository::saveSupplier(const Supplier& s, const QString& updatedAt, WriteMode mode) {
#define TJX_SUPPLIER_INSERT                                                                                          \
    " INTO suppliers (id, business_id, name, phone, gstin, address, balance, updated_at) VALUES (?,?,?,?,?,?,?,?)"
    Query q = mode == WriteMode::Insert
                  ? conn_.query(QStringLiteral("addSupplier"), "INSERT" TJX_SUPPLIER_INSERT)
                  : conn_.query(QStringLiteral("saveSupplier"), "INSERT OR REPLACE" TJX_SUPPLIER_INSERT);
#undef TJX_SUPPLIER_INSERT
    q.bind(1, s.id).bind(2, s.businessId).bind(3, s.name).bind(4, s.phone).bind(5, s.gstin).bind(6, s.address);
    q.bind(7, s.balance).bind(8, updatedAt);
    q.run();
}

// SQLite adds to the stored value itself, so no earlier read can go stale: a balance of 500 with a
// delta of -120 becomes 380.
void PartyRepository::adjustCustomerBalance(const QString& id, double delta, const QString& updatedAt) {
    Query q = conn_.query(QStringLiteral("adjustCustomerBalance"),
                          "UPDATE customers SET balance = balance + ?, updated_at = ? WHERE id = ?");
    q.bind(1, delta).bind(2, updatedAt).bind(3, id);
    q.run();
}

void PartyRepository::adjustSupplierBalance(const QString& id, double delta, const QString& updatedAt) {
    Query q = conn_.query(QStringLiteral("adjustSupplierBalance"),
                          "UPDATE suppliers SET balance = balance + ?, updated_at = ? WHERE id = ?");
    q.bind(1, delta).bind(2, updatedAt).bind(3, id);
    q.run();
}

}  // namespace tijorix
