#include "inventory/inventory_valuation.h"

#include <gtest/gtest.h>

namespace tijorix {
namespace {

Item item(const char* name, double rate, double purchaseRate, double stock, double threshold = 0) {
    Item i;
    i.id = QStringLiteral("item_") + QString::fromUtf8(name);
    i.name = QString::fromUtf8(name);
    i.rate = rate;
    i.purchaseRate = purchaseRate;
    i.stock = stock;
    i.reorderThreshold = threshold;
    return i;
}

QStringList names(const QList<Item>& items) {
    QStringList out;
    for (const Item& i : items) out << i.name;
    return out;
}

// What one item adds to the two valuations: its cost falls back to three
// quarters of the selling rate when no purchase rate is known, and negative
// stock lowers both.
TEST(InventoryValuation, EachItemAddsItsCostAndSellingWorth) {
    struct Case {
        const char* what;
        Item item;
        double cost, worth;
    };
    const Case cases[] = {
        {"no purchase rate", item("Atta", 100, 0, 10), 750, 1000},
        {"purchase rate known", item("Dal", 100, 80, 10), 800, 1000},
        {"negative purchase rate counts as none", item("Tel", 100, -5, 2), 150, 200},
        {"negative stock", item("Chini", 40, 30, -3), -90, -120},
        {"no stock", item("Namak", 20, 15, 0), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InventoryValuation v = InventoryValuation::of({c.item});
        EXPECT_DOUBLE_EQ(v.cost, c.cost);
        EXPECT_DOUBLE_EQ(v.sellingWorth, c.worth);
        EXPECT_DOUBLE_EQ(v.estimatedGrossProfit(), c.worth - c.cost);
        EXPECT_EQ(v.itemCount, 1);
    }
}

TEST(InventoryValuation, SumsTheShopAndListsReorderAndTopPositions) {
    const QList<Item> items = {
        item("Atta", 100, 0, 10, 5),       // 1000, not low
        item("Basmati", 120, 100, 5, 5),   // 600, low: at its level
        item("Chini", 40, 30, 0, 0),       // 0, alert off
        item("Dal", 90, 70, 30),           // 2700
        item("Elaichi", 2000, 1500, 1, 2), // 2000, low
        item("Ghee", 600, 500, 3),         // 1800
        item("Haldi", 50, 40, 12),         // 600, ties Basmati
        item("Jeera", 300, 250, 4),        // 1200
    };
    const InventoryValuation v = InventoryValuation::of(items);
    EXPECT_EQ(v.itemCount, 8);
    EXPECT_DOUBLE_EQ(v.sellingWorth, 1000 + 600 + 0 + 2700 + 2000 + 1800 + 600 + 1200);
    EXPECT_DOUBLE_EQ(v.cost, 750 + 500 + 0 + 2100 + 1500 + 1500 + 480 + 1000);
    EXPECT_EQ(names(v.reorder), (QStringList{"Basmati", "Elaichi"}));
    // Largest first, six of them; of the two worth 600 the earlier one.
    EXPECT_EQ(names(v.topValued), (QStringList{"Dal", "Elaichi", "Ghee", "Jeera", "Atta", "Basmati"}));

    // Fewer items than places: all of them, and an empty shop has none.
    EXPECT_EQ(InventoryValuation::of(items.mid(0, 3)).topValued.size(), 3);
    const InventoryValuation none = InventoryValuation::of({});
    EXPECT_EQ(none.itemCount, 0);
    EXPECT_TRUE(none.topValued.isEmpty());
    EXPECT_DOUBLE_EQ(none.estimatedGrossProfit(), 0);
}

}  // namespace
}  // namespace tijorix
