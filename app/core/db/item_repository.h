#pragma once

#include "db/write_mode.h"

#include "records/item.h"

#include <QList>
#include <optional>

namespace tijorix {

class SqliteConnection;

// The items table.
class ItemRepository {
public:
    explicit ItemRepository(SqliteConnection& conn) : conn_(conn) {}

    // One business's items, ordered by name.
    QList<Item> list(const QString& businessId);
    // One item by id, or none.
    std::optional<Item> byId(const QString& id);
    // A new item (Insert: a stored id is an error) or a deliberate re-save by
    // id (Replace), stamped with updatedAt.
    void save(const Item& i, const QString& updatedAt, WriteMode mode);
    void remove(const QString& id);
    // stock = MAX(0, stock + delta): never below zero.
    void adjustStock(const QString& id, double delta, const QString& updatedAt);
    // stock = clamp(stock + delta, 0, 999999) in one statement; returns the
    // stock stored. Throws std::invalid_argument when no item has the id.
    double stepStock(const QString& id, double delta, const QString& updatedAt);
    // The business's item a bill line names: the same name, else the same
    // name trimmed and with other capitals (first by name); none for a blank
    // name or no such item.
    std::optional<QString> idByName(const QString& businessId, const QString& name);
    // A counted stock: stock = the count clamped to 0..999999, and the unit
    // when one is given; the rest of the row stays as stored.
    void setCountedStock(const QString& id, double stock, const std::optional<QString>& unit,
                         const QString& updatedAt);

private:
    SqliteConnection& conn_;
};

}  // namespace tijorix
