/*
 * Turns rows of the items table into Item values and back. Both readers share one column list and
 * one converter, so a new column has to go into these and into the insert. save stores the stock
 * figure the caller holds, while the other stock writers compute or clamp it inside SQL. An update
 * or delete with an unknown id passes silently, except in stepStock.
 */
#include "db/item_repository.h"

#include "db/sqlite_connection.h"

#include <stdexcept>

namespace tijorix {

namespace {

// The order here fixes the indexes in readItem: id is 0 and barcode is 10. A column put in the
// middle shifts those after it.
#define TJX_ITEM_COLUMNS                                                                  \
    "SELECT id, business_id, name, hsn, rate, purchase_rate, gst_rate, stock, reorder_threshold, unit, " \
    "barcode FROM items "

Item readItem(Query& q) {
    Item i;
    i.id = q.requiredText(0);
    i.businessId = q.requiredText(1);
    i.name = q.requiredText(2);
    i.hsn = q.optText(3);
    i.rate = q.real(4);
    i.purchaseRate = q.real(5);
    // The fallbacks, 18 here and "pc" for the unit, match the column defaults of the items table.
    i.gstRate = q.real(6, 18);
    i.stock = q.real(7);
    i.reorderThreshold = q.real(8);
    i.unit = q.optText(9).value_or(QStringLiteral("pc"));
    i.barcode = q.optText(10);
    return i;
}

}  // namespace

QList<Item> ItemRepository::list(const QString& businessId) {
    Query q = conn_.query(QStringLiteral("getItems"), TJX_ITEM_COLUMNS "WHERE business_id = ? ORDER BY name ASC");
    q.bind(1, businessId);
    QList<Item> out;
    while (q.next()) out << readItem(q);
    return out;
}

std::optional<Item> ItemRepository::byId(const QString& id) {
    Query q = conn_.query(QStringLiteral("getItem"), TJX_ITEM_COLUMNS "WHERE id = ?");
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return readItem(q);
}

#undef TJX_ITEM_COLUMNS

void ItemRepository::save(const Item& i, const QString& updatedAt, WriteMode mode) {
#define TJX_ITEM_INSERT                                                                                              \
    " INTO items (id, business_id, name, hsn, rate, purchase_rate, gst_rate, stock, reorder_threshold, unit, "      \
    "updated_at, barcode) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"
    // REPLACE deletes the stored row and inserts a new one, so i must carry each field, stock
    // included; is_synced is not in the list and returns to its default 0.
    Query q = mode == WriteMode::Insert ? conn_.query(QStringLiteral("addItem"), "INSERT" TJX_ITEM_INSERT)
                                        : conn_.query(QStringLiteral("saveItem"), "INSERT OR REPLACE" TJX_ITEM_INSERT);
#undef TJX_ITEM_INSERT
    q.bind(1, i.id).bind(2, i.businessId).bind(3, i.name).bind(4, i.hsn).bind(5, i.rate).bind(6, i.purchaseRate);
    q.bind(7, i.gstRate).bind(8, i.stock).bind(9, i.reorderThreshold).bind(10, i.unit).bind(11, updatedAt);
    q.bind(12, i.barcode);
    q.run();
}

void ItemRepository::remove(const QString& id) {
    Query q = conn_.query(QStringLiteral("deleteItem"), "DELETE FROM items WHERE id = ?");
    q.bind(1, id);
    q.run();
}

void ItemRepository::adjustStock(const QString& id, double delta, const QString& updatedAt) {
    // The floor drops what does not fit: stock 3 with delta -5 becomes 0, and a later +5 gives 5,
    // not 3. There is no upper limit here.
    Query q = conn_.query(QStringLiteral("adjustItemStock"),
                          "UPDATE items SET stock = MAX(0.0, stock + ?), updated_at = ? WHERE id = ?");
    q.bind(1, delta).bind(2, updatedAt).bind(3, id);
    q.run();
}

double ItemRepository::stepStock(const QString& id, double delta, const QString& updatedAt) {
    // One statement: the step applies to the stored stock, whatever copy of
    // the item the caller holds, so quick steps never overwrite each other.
    Query q = conn_.query(QStringLiteral("stepItemStock"),
                          "UPDATE items SET stock = MIN(999999.0, MAX(0.0, stock + ?)), updated_at = ? WHERE id = ? "
                          "RETURNING stock");
    q.bind(1, delta).bind(2, updatedAt).bind(3, id);
    // The update returns a row only when the id matched, so no row means nothing was changed.
    if (!q.next()) throw std::invalid_argument("no such item");
    return q.real(0);
}

std::optional<QString> ItemRepository::idByName(const QString& businessId, const QString& name) {
    const QString key = name.trimmed();
    if (key.isEmpty()) return std::nullopt;
    {
        // The exact name goes first because "Rice" and "rice" may both be stored: a search for
        // "rice" finds its own row, where the folded query would give "Rice", which sorts first.
        // This form can also seek in the index on business_id and name.
        Query q = conn_.query(QStringLiteral("itemByName"),
                              "SELECT id FROM items WHERE business_id = ? AND name = ? ORDER BY name LIMIT 1");
        q.bind(1, businessId).bind(2, key);
        if (q.next()) return q.requiredText(0);
    }
    // Names typed with other capitals or spaces around them (letters beyond
    // ASCII compare as they are).
    Query q = conn_.query(QStringLiteral("itemByFoldedName"),
                          "SELECT id FROM items WHERE business_id = ? AND lower(trim(name)) = lower(?) "
                          "ORDER BY name LIMIT 1");
    q.bind(1, businessId).bind(2, key);
    if (q.next()) return q.requiredText(0);
    return std::nullopt;
}

void ItemRepository::setCountedStock(const QString& id, double stock, const std::optional<QString>& unit,
                                     const QString& updatedAt) {
    // COALESCE keeps the stored unit when NULL is bound for it. A count of -3 is stored as 0, and
    // 1200000 as 999999.
    Query q = conn_.query(QStringLiteral("setCountedStock"),
                          "UPDATE items SET stock = MIN(999999.0, MAX(0.0, ?)), unit = COALESCE(?, unit), "
                          "updated_at = ? WHERE id = ?");
    q.bind(1, stock).bind(2, unit).bind(3, updatedAt).bind(4, id);
    q.run();
}

}  // namespace tijorix
