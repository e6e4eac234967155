#include "inventory/inventory_valuation.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tijorix {

double InventoryValuation::unitCost(const Item& item) {
    return item.purchaseRate > 0 ? item.purchaseRate : item.rate * 0.75;
}

InventoryValuation InventoryValuation::of(const QList<Item>& items, int top) {
    InventoryValuation v;
    v.itemCount = static_cast<int>(items.size());
    for (const Item& i : items) {
        v.cost += unitCost(i) * i.stock;
        v.sellingWorth += valueOf(i);
        if (i.isLowStock()) v.reorder << i;
    }
    // Only the first few positions are wanted: a partial sort of indices,
    // ties broken by list order so the answer never depends on the sort.
    std::vector<qsizetype> order(static_cast<size_t>(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    const auto shown = static_cast<std::ptrdiff_t>(std::clamp<qsizetype>(top, 0, items.size()));
    std::partial_sort(order.begin(), order.begin() + shown, order.end(), [&items](qsizetype a, qsizetype b) {
        const double va = valueOf(items.at(a)), vb = valueOf(items.at(b));
        return va != vb ? va > vb : a < b;
    });
    for (std::ptrdiff_t k = 0; k < shown; ++k) v.topValued << items.at(order[static_cast<size_t>(k)]);
    return v;
}

}  // namespace tijorix
