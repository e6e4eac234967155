/*
 * Turns a database row into an offline account and back, with the same column names both ways. Id,
 * email and the stored credential must be present or the read throws; other columns fall back.
 */
#include "records/local_user.h"

#include "platform/clock.h"
#include "platform/platform.h"

namespace tijorix {

using namespace rowread;

LocalUser LocalUser::fromRow(const Row& row) {
    LocalUser u;
    u.id = requiredText(row, QStringLiteral("id"));
    u.email = requiredText(row, QStringLiteral("email"));
    u.password = requiredText(row, QStringLiteral("password"));
    u.name = text(row, QStringLiteral("name"), QString());
    u.shopName = text(row, QStringLiteral("shop_name"), QString());
    // A created_at that is missing or does not parse becomes the current time, so two reads of
    // such a row can differ.
    const auto ts = Timestamp::parse(text(row, QStringLiteral("created_at"), QString()));
    u.createdAt = ts ? *ts : Platform::clock().now();
    // A missing role reads as owner, but a name roleFromName does not know becomes Role::ca.
    u.role = roleFromName(text(row, QStringLiteral("role"), QStringLiteral("owner"))).value_or(Role::ca);
    const QString business = text(row, QStringLiteral("business_id"), QString());
    if (!business.isEmpty()) u.businessId = business;
    return u;
}

Row LocalUser::toRow() const {
    return Row{
        {QStringLiteral("id"), id},
        {QStringLiteral("email"), email},
        {QStringLiteral("password"), password},
        {QStringLiteral("name"), name},
        {QStringLiteral("shop_name"), shopName},
        {QStringLiteral("created_at"), createdAt.toString()},
        {QStringLiteral("role"), roleName(role)},
        {QStringLiteral("business_id"), businessId ? QVariant(*businessId) : QVariant()},
    };
}

}  // namespace tijorix
