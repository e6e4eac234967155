#pragma once

#include "records/business.h"

namespace tijorix {

class SqliteConnection;

// The businesses table.
class BusinessRepository {
public:
    explicit BusinessRepository(SqliteConnection& conn) : conn_(conn) {}

    std::optional<Business> byId(const QString& id);
    // The first row in storage order.
    std::optional<Business> first();
    std::optional<Business> byOwner(const QString& ownerId);
    int count();
    // Insert or replace by id, stamped with updatedAt.
    void save(const Business& b, const QString& updatedAt);

private:
    SqliteConnection& conn_;
};

}  // namespace tijorix
