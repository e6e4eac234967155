/*
 * Checks the stock analytics screen by saving items into the app state and reading the cards it
 * shows: valuation at cost and selling rate, reorder alerts and the most valuable stock. The
 * expected sums are worked out from the per-item figures noted beside the test data. Items may be
 * saved before or after open(), because an open screen is expected to follow each save.
 */
#include "inventory/inventory_analytics_screen.h"

#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/section_card.h"
#include "components/status_pill.h"
#include "inventory/stock_rows_view.h"
#include "screen_test.h"

namespace tijorix::ui::testing {
namespace {

using Row = StockRowsView::Row;

class InventoryAnalyticsScreenTest : public ScreenTest {
protected:
    // The shop must exist first, because item() stamps its id on what it saves.
    InventoryAnalyticsScreenTest() { ensureBusiness(); }

    Item item(const QString& name, double rate, double purchaseRate, double stock, double threshold,
              const QString& unit = QStringLiteral("pc")) {
        Item i;
        // The counter is raised before use, giving item_1, item_2 and so on. Each id is new within
        // a test, so a save adds an item and does not replace one.
        i.id = QStringLiteral("item_") + QString::number(++made_);
        i.businessId = state().businessId();
        i.name = name;
        i.rate = rate;
        i.purchaseRate = purchaseRate;
        i.stock = stock;
        i.reorderThreshold = threshold;
        i.unit = unit;
        state().saveItem(i);
        return i;
    }
    InventoryAnalyticsScreen& open(int width = 1280) {
        screen = std::make_unique<InventoryAnalyticsScreen>(ctx);
        show(*screen, width, 800);
        return *screen;
    }
    // Keeps the order of the rows, which lets a test check the ranking by names alone.
    static QStringList names(const StockRowsView* rows) {
        QStringList out;
        for (const Row& r : rows->rows()) out << r.name;
        return out;
    }

    int made_ = 0;
    std::unique_ptr<InventoryAnalyticsScreen> screen;
};

TEST_F(InventoryAnalyticsScreenTest, NoItemsShowsTheEmptyState) {
    open();
    EXPECT_EQ(screen->appBar()->title(), QStringLiteral("Stock Analytics"));
    ASSERT_TRUE(screen->emptyState()->isVisible());
    EXPECT_EQ(screen->emptyState()->title(), QStringLiteral("Koi Item Stock Data Nahi Hai"));
    EXPECT_EQ(screen->emptyState()->message(),
              QStringLiteral("Analytics dekhne ke liye pehle Items tab mein products add karein."));
    EXPECT_FALSE(screen->valuationCard()->isVisible());

    // The first item brings the figures.
    item(QStringLiteral("Atta"), 100, 0, 10, 0);
    EXPECT_FALSE(screen->emptyState()->isVisible());
    EXPECT_TRUE(screen->valuationCard()->isVisible());
    // A purchase rate of 0 is not a cost of nothing: the cost is then taken as 75% of the selling
    // rate, here 10 × 100 × 0.75 = 750.
    EXPECT_EQ(screen->costText(), QStringLiteral("₹750"));
}

TEST_F(InventoryAnalyticsScreenTest, ValuesTheStockAndListsReorderAndTopPositions) {
    item(QStringLiteral("Atta 10kg"), 100, 0, 10, 5, QStringLiteral("bag"));   // cost 750, worth 1000
    item(QStringLiteral("Basmati"), 120, 100, 4.6, 5, QStringLiteral("kg"));   // 460, 552; low
    item(QStringLiteral("Dal \"Toor\", 1kg"), 90, 70, 30, 0);                   // 2100, 2700
    item(QStringLiteral("घी 🧈"), 600, 500, 3, 3, QStringLiteral("ltr"));      // 1500, 1800; low
    item(QStringLiteral("Haldi"), 50, 40, 12, 0);                               // 480, 600
    item(QStringLiteral("Jeera"), 300, 250, 4, 0);                              // 1000, 1200
    // No stock and no reorder level: it counts among the 7 SKUs but appears in neither the reorder
    // nor the top list.
    item(QStringLiteral("Kesar"), 1000, 900, 0, 0);                             // nothing
    open();

    EXPECT_EQ(screen->valuationCard()->title(), QStringLiteral("Total Inventory Valuation (Cost)"));
    EXPECT_EQ(screen->skuBadge()->text(), QStringLiteral("7 Unique SKUs"));
    // 750 + 460 + 2100 + 1500 + 480 + 1000 = 6290, where Atta's 750 is the 75% estimate. Selling
    // comes to 1000 + 552 + 2700 + 1800 + 600 + 1200 = 7852, and the profit is the difference,
    // 1562.
    EXPECT_EQ(screen->costText(), QStringLiteral("₹6,290"));
    EXPECT_EQ(screen->sellingText(), QStringLiteral("₹7,852"));
    EXPECT_EQ(screen->profitText(), QStringLiteral("₹1,562"));
    const ThemeColors& c = AppTheme::colors(screen.get());
    EXPECT_EQ(screen->sellingColor(), c.success);
    EXPECT_EQ(screen->profitColor(), c.accent);

    ASSERT_TRUE(screen->reorderCard()->isVisible());
    EXPECT_EQ(screen->reorderCard()->title(), QStringLiteral("Low Stock & Reorder Alerts (2)"));
    // Quantities are rounded for display: Basmati is low because 4.6 is under 5, yet reads "Left:
    // 5 kg". घी is low with stock equal to its level, so the limit itself counts.
    EXPECT_EQ(screen->reorderRows()->rows(),
              (QList<Row>{{"Basmati", "Reorder Level: 5 kg", "Left: 5 kg", true, PillTone::Danger},
                          {"घी 🧈", "Reorder Level: 3 ltr", "Left: 3 ltr", true, PillTone::Danger}}));

    EXPECT_EQ(screen->topCard()->title(), QStringLiteral("Top Valued Stock Assets"));
    // Selling values fall along the list: 2700, 1800, 1200, 1000, 600, 552.
    EXPECT_EQ(names(screen->topRows()),
              (QStringList{"Dal \"Toor\", 1kg", "घी 🧈", "Jeera", "Atta 10kg", "Haldi", "Basmati"}));
    EXPECT_EQ(screen->topRows()->rows().at(0),
              (Row{"Dal \"Toor\", 1kg", "30 pc × ₹90", "₹2,700", false, PillTone::Neutral}));

    // The figures follow every save; with nothing left to reorder the card goes.
    const QList<Item> before = state().items();  // each save changes the state's list
    for (Item i : before) {
        i.reorderThreshold = 0;
        if (i.name == QStringLiteral("Kesar")) i.stock = 10;  // cost 9000, worth 10000
        if (i.name == QStringLiteral("Jeera")) i.rate = 10;   // worth 40 against a cost of 1000
        state().saveItem(i);
    }
    EXPECT_FALSE(screen->reorderCard()->isVisible());
    // Kesar adds 9000 to the earlier 6290. Selling gains 10000 and loses 1160 as Jeera drops from
    // 1200 to 40, giving 16692, so the profit is 1402.
    EXPECT_EQ(screen->costText(), QStringLiteral("₹15,290"));
    EXPECT_EQ(screen->sellingText(), QStringLiteral("₹16,692"));
    EXPECT_EQ(screen->profitText(), QStringLiteral("₹1,402"));
    EXPECT_EQ(names(screen->topRows()).first(), QStringLiteral("Kesar"));
}

TEST_F(InventoryAnalyticsScreenTest, NegativeProfitIsShownWithItsSign) {
    item(QStringLiteral("Tel"), 100, 150, 10, 0);  // cost 1500, worth 1000
    open(420);
    // 1000 - 1500 = -500, with the minus placed before the rupee sign. The loss does not keep the
    // item off the top list.
    EXPECT_EQ(screen->profitText(), QStringLiteral("-₹500"));
    EXPECT_EQ(names(screen->topRows()), (QStringList{"Tel"}));
    EXPECT_FALSE(screen->reorderCard()->isVisible());
}

}  // namespace
}  // namespace tijorix::ui::testing
