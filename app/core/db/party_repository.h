#pragma once

#include "db/write_mode.h"

#include "records/party.h"

#include <QList>
#include <optional>

namespace tijorix {

class SqliteConnection;

// The customers and suppliers tables. Lists are for one business, ordered
// by name.
class PartyRepository {
public:
    explicit PartyRepository(SqliteConnection& conn) : conn_(conn) {}

    QList<Customer> customers(const QString& businessId);
    QList<Supplier> suppliers(const QString& businessId);
    // One record by id, or none.
    std::optional<Customer> customer(const QString& id);
    std::optional<Supplier> supplier(const QString& id);
    // A new record (Insert: a stored id is an error) or a deliberate re-save
    // by id (Replace), stamped with updatedAt.
    void saveCustomer(const Customer& c, const QString& updatedAt, WriteMode mode);
    void saveSupplier(const Supplier& s, const QString& updatedAt, WriteMode mode);
    // balance += delta in one statement; an unknown id changes nothing.
    void adjustCustomerBalance(const QString& id, double delta, const QString& updatedAt);
    void adjustSupplierBalance(const QString& id, double delta, const QString& updatedAt);

private:
    SqliteConnection& conn_;
};

}  // namespace tijorix
