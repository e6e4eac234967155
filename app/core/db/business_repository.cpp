/*
 * Turns rows of the businesses table into Business records and back. The three lookups share one
 * column list and end in one(), which gives nullopt when no row matches; save writes the same
 * columns in the same order, plus the time stamp.
 */
#include "db/business_repository.h"

#include "db/sqlite_connection.h"

namespace tijorix {

namespace {

// The order is a contract: readBusiness reads these as 0 to 12 and save binds them as 1 to 13,
// with updated_at as 14. A new column belongs at the end here, in both of those places, and as one
// more placeholder.
#define TJX_BUSINESS_COLUMNS \
    "id, owner_id, name, gstin, address, state_code, phone, email, upi_id, sector, city, pin_code, fssai_no"

// Only the id is demanded; a NULL owner, name or state code is replaced by a default, while the
// other optional texts stay unset.
Business readBusiness(const Query& q) {
    Business b;
    b.id = q.requiredText(0);
    b.ownerId = q.optText(1).value_or(QStringLiteral("local_user"));
    b.name = q.optText(2).value_or(QStringLiteral("My Business"));
    b.gstin = q.optText(3);
    b.address = q.optText(4);
    b.stateCode = q.optText(5).value_or(QStringLiteral("27"));
    b.phone = q.optText(6);
    b.email = q.optText(7);
    b.upiId = q.optText(8);
    b.sector = parseSector(q.text(9));
    b.city = q.optText(10);
    b.pinCode = q.optText(11);
    b.fssaiNo = q.optText(12);
    return b;
}

std::optional<Business> one(Query& q) {
    if (!q.next()) return std::nullopt;
    return readBusiness(q);
}

}  // namespace

std::optional<Business> BusinessRepository::byId(const QString& id) {
    Query q = conn_.query(QStringLiteral("getBusiness"),
                          "SELECT " TJX_BUSINESS_COLUMNS " FROM businesses WHERE id = ? LIMIT 1");
    q.bind(1, id);
    return one(q);
}

std::optional<Business> BusinessRepository::first() {
    Query q = conn_.query(QStringLiteral("getBusiness"),
                          "SELECT " TJX_BUSINESS_COLUMNS " FROM businesses ORDER BY rowid LIMIT 1");
    return one(q);
}

std::optional<Business> BusinessRepository::byOwner(const QString& ownerId) {
    Query q = conn_.query(QStringLiteral("getBusinessByOwner"),
                          "SELECT " TJX_BUSINESS_COLUMNS " FROM businesses WHERE owner_id = ? LIMIT 1");
    q.bind(1, ownerId);
    return one(q);
}

int BusinessRepository::count() {
    Query q = conn_.query(QStringLiteral("countBusinesses"), "SELECT COUNT(*) AS c FROM businesses");
    return q.next() ? static_cast<int>(q.int64(0)) : 0;
}

// Rewrites the whole row, so an unset optional field overwrites the value stored before.
void BusinessRepository::save(const Business& b, const QString& updatedAt) {
    Query q = conn_.query(QStringLiteral("saveBusiness"),
                          "INSERT OR REPLACE INTO businesses (" TJX_BUSINESS_COLUMNS
                          ", updated_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    q.bind(1, b.id).bind(2, b.ownerId).bind(3, b.name).bind(4, b.gstin).bind(5, b.address).bind(6, b.stateCode);
    q.bind(7, b.phone).bind(8, b.email).bind(9, b.upiId).bind(10, sectorName(b.sector));
    q.bind(11, b.city).bind(12, b.pinCode).bind(13, b.fssaiNo).bind(14, updatedAt);
    q.run();
}

}  // namespace tijorix
