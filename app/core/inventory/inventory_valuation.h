#pragma once

#include "records/item.h"

#include <QList>

namespace tijorix {

// What the shop's stock is worth: at cost, at the selling rates, the gross
// profit locked in it, the items to reorder and the most valuable stock
// positions. Computed in one pass over the items (the list the application
// state already holds whole), plus a partial sort for the top positions.
struct InventoryValuation {
    static constexpr int kTopCount = 6;

    int itemCount = 0;
    double cost = 0;          // sum of unit cost × stock
    double sellingWorth = 0;  // sum of rate × stock
    QList<Item> reorder;      // the low-stock items, in list order
    QList<Item> topValued;    // by stock × rate, largest first; at most kTopCount

    double estimatedGrossProfit() const { return sellingWorth - cost; }

    // The purchase rate when it is above zero; otherwise three quarters of
    // the selling rate (a shop that never typed its cost still gets a value).
    static double unitCost(const Item& item);
    // Stock at the selling rate.
    static double valueOf(const Item& item) { return item.stock * item.rate; }

    // Items of equal value keep their list order among the top positions.
    static InventoryValuation of(const QList<Item>& items, int top = kTopCount);
};

}  // namespace tijorix
