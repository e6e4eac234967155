/*
 * Converts the shop profile to and from a stored row, and copies it for another owner. Reading
 * fills gaps with the same defaults the struct declares, and only the id is required. Writing uses
 * one spelling for each column, so a profile read from a variant spelling is normalised when it is
 * written again.
 */
#include "records/business.h"

namespace tijorix {

using namespace rowread;

Business Business::fromRow(const Row& row) {
    Business b;
    b.id = requiredText(row, QStringLiteral("id"));
    b.ownerId = text(row, QStringLiteral("owner_id"), QStringLiteral("local_user"));
    b.name = text(row, QStringLiteral("name"), QStringLiteral("My Business"));
    b.gstin = optText(row, QStringLiteral("gstin"));
    b.address = optText(row, QStringLiteral("address"));
    b.stateCode = text(row, QStringLiteral("state_code"), QStringLiteral("27"));
    b.email = optText(row, QStringLiteral("email"));
    b.phone = optText(row, QStringLiteral("phone"));
    b.upiId = optText(row, QStringLiteral("upi_id"));
    // The second spelling is tried only when upi_id gave no value, so upi_id wins when a row has
    // both. toRow writes upi_id alone.
    if (!b.upiId) b.upiId = optText(row, QStringLiteral("upiId"));
    // An absent sector reaches parseSector as empty text, matches no name and becomes retail.
    b.sector = parseSector(text(row, QStringLiteral("sector"), QString()));
    b.city = optText(row, QStringLiteral("city"));
    b.pinCode = optText(row, QStringLiteral("pin_code"));
    b.fssaiNo = optText(row, QStringLiteral("fssai_no"));
    return b;
}

// Optional fields in this first list keep their key in the row even when they have no value.
Row Business::toRow() const {
    Row r{
        {QStringLiteral("id"), id},
        {QStringLiteral("owner_id"), ownerId},
        {QStringLiteral("name"), name},
        {QStringLiteral("gstin"), rowwrite::opt(gstin)},
        {QStringLiteral("address"), rowwrite::opt(address)},
        {QStringLiteral("state_code"), stateCode},
        {QStringLiteral("email"), rowwrite::opt(email)},
        {QStringLiteral("phone"), rowwrite::opt(phone)},
        {QStringLiteral("upi_id"), rowwrite::opt(upiId)},
        {QStringLiteral("sector"), sectorName(sector)},
    };
    // Written only when filled in, so a profile without them reads as before.
    if (city) r.insert(QStringLiteral("city"), *city);
    if (pinCode) r.insert(QStringLiteral("pin_code"), *pinCode);
    if (fssaiNo) r.insert(QStringLiteral("fssai_no"), *fssaiNo);
    return r;
}

// Changes the owner only: the copy keeps the same id, so it still stands for the same shop.
Business Business::copyWith(const QString& newOwnerId) const {
    Business b = *this;
    b.ownerId = newOwnerId;
    return b;
}

}  // namespace tijorix
