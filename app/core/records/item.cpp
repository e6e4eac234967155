/*
 * Converts a stock item to and from its stored row. The id, business and name are required when
 * reading, since an item cannot be told apart without them; the other columns may be missing.
 */
#include "records/item.h"

namespace tijorix {

using namespace rowread;

Item Item::fromRow(const Row& row) {
    Item i;
    i.id = requiredText(row, QStringLiteral("id"));
    i.businessId = requiredText(row, QStringLiteral("business_id"));
    i.name = requiredText(row, QStringLiteral("name"));
    i.hsn = optText(row, QStringLiteral("hsn"));
    i.rate = number(row, QStringLiteral("rate"));
    i.purchaseRate = number(row, QStringLiteral("purchase_rate"));
    // Only this number names its own fallback, 18 percent, matching the struct's default.
    i.gstRate = number(row, QStringLiteral("gst_rate"), 18);
    i.stock = number(row, QStringLiteral("stock"));
    i.reorderThreshold = number(row, QStringLiteral("reorder_threshold"));
    i.unit = text(row, QStringLiteral("unit"), QStringLiteral("pc"));
    i.barcode = optText(row, QStringLiteral("barcode"));
    return i;
}

// An absent hsn keeps its key in the row, while an absent barcode has no key at all. An item whose
// barcode was removed therefore gives a row that does not mention the column.
Row Item::toRow() const {
    Row row{
        {QStringLiteral("id"), id},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("name"), name},
        {QStringLiteral("hsn"), rowwrite::opt(hsn)},
        {QStringLiteral("rate"), rate},
        {QStringLiteral("purchase_rate"), purchaseRate},
        {QStringLiteral("gst_rate"), gstRate},
        {QStringLiteral("stock"), stock},
        {QStringLiteral("reorder_threshold"), reorderThreshold},
        {QStringLiteral("unit"), unit},
    };
    // Only an item that has a code carries the column: rows of items without
    // one read the same in older readers.
    if (barcode) row.insert(QStringLiteral("barcode"), *barcode);
    return row;
}

}  // namespace tijorix
