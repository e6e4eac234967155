#pragma once

#include "inventory/stock_voice_part.h"
#include "records/item.h"

#include <optional>

namespace tijorix {

// One counted line paired with the stored item it will set, or with none
// (a new item is then made for it).
struct StockUpdate {
    QString name;
    double quantity = 0;
    QString unit = QStringLiteral("pc");
    bool unitSpoken = false;
    std::optional<Item> matchedItem;

    static StockUpdate fromPart(const StockVoicePart& p) {
        StockUpdate u;
        u.name = p.name;
        u.quantity = p.quantity;
        u.unit = p.unit;
        u.unitSpoken = p.unitSpoken;
        return u;
    }
    bool operator==(const StockUpdate&) const = default;
};

}  // namespace tijorix
