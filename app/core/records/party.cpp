/*
 * Maps customers and suppliers to database rows and back. Both readers throw RowConversionError
 * when id, business_id or name is absent; contact columns may be absent, and an absent amount
 * counts as 0. The writers use the same column names, so a record can be written and read again.
 */
#include "records/party.h"

namespace tijorix {

using namespace rowread;

Customer Customer::fromRow(const Row& row) {
    Customer c;
    c.id = requiredText(row, QStringLiteral("id"));
    c.businessId = requiredText(row, QStringLiteral("business_id"));
    c.name = requiredText(row, QStringLiteral("name"));
    c.phone = optText(row, QStringLiteral("phone"));
    c.gstin = optText(row, QStringLiteral("gstin"));
    c.address = optText(row, QStringLiteral("address"));
    // Accepts 1500 or the text "1500" and gives 0 for NULL, but throws for text such as "abc"
    // rather than letting it pass as a zero.
    c.creditLimit = number(row, QStringLiteral("credit_limit"));
    c.balance = number(row, QStringLiteral("balance"));
    return c;
}

// An unset phone, gstin or address is written as NULL, which optText reads back as unset.
Row Customer::toRow() const {
    return Row{
        {QStringLiteral("id"), id},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("name"), name},
        {QStringLiteral("phone"), rowwrite::opt(phone)},
        {QStringLiteral("gstin"), rowwrite::opt(gstin)},
        {QStringLiteral("address"), rowwrite::opt(address)},
        {QStringLiteral("credit_limit"), creditLimit},
        {QStringLiteral("balance"), balance},
    };
}

Supplier Supplier::fromRow(const Row& row) {
    Supplier s;
    s.id = requiredText(row, QStringLiteral("id"));
    s.businessId = requiredText(row, QStringLiteral("business_id"));
    s.name = requiredText(row, QStringLiteral("name"));
    s.phone = optText(row, QStringLiteral("phone"));
    s.gstin = optText(row, QStringLiteral("gstin"));
    s.address = optText(row, QStringLiteral("address"));
    s.balance = number(row, QStringLiteral("balance"));
    return s;
}

Row Supplier::toRow() const {
    return Row{
        {QStringLiteral("id"), id},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("name"), name},
        {QStringLiteral("phone"), rowwrite::opt(phone)},
        {QStringLiteral("gstin"), rowwrite::opt(gstin)},
        {QStringLiteral("address"), rowwrite::opt(address)},
        {QStringLiteral("balance"), balance},
    };
}

}  // namespace tijorix
