/*
 * Fills the app state with suppliers or stock items and saves the screens that list them, along
 * with the two supplier dialogs and the empty and no-match cases. Small helpers write the records
 * through the app state, and a template takes any screen that can be built from the context
 * through both themes and two sizes. A business has to exist before the helpers are called,
 * because each record takes its business id from the state.
 */
#include "grab_dir.h"
#include "inventory/inventory_analytics_screen.h"
#include "parties/supplier_add_dialog.h"
#include "parties/supplier_payment_dialog.h"
#include "parties/suppliers_screen.h"
#include "screen_test.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tijorix::ui::testing {
namespace {

// The suppliers screen (long, negative and Devanagari names, with and
// without phone and GSTIN), its dialogs and a search without a match; the
// stock analytics with a reorder list; both themes, wide and narrow.
class SuppliersGrab : public ScreenTest {
protected:
    // Phone and GSTIN stay unset unless given, which is how the pictures get suppliers with and
    // without them. The id comes from the shared counter, so the first record of a test is
    // "supp_1".
    void supplier(const QString& name, double balance, const std::optional<QString>& phone = std::nullopt,
                  const std::optional<QString>& gstin = std::nullopt) {
        Supplier s;
        s.id = QStringLiteral("supp_") + QString::number(++made_);
        s.businessId = state().businessId();
        s.name = name;
        s.phone = phone;
        s.gstin = gstin;
        s.balance = balance;
        state().saveSupplier(s);
    }
    // Four numbers of the same type follow each other: selling rate, purchase rate, stock, reorder
    // threshold. The compiler won't notice if two are swapped. Ids draw on the same counter as the
    // suppliers.
    void item(const QString& name, double rate, double purchaseRate, double stock, double threshold,
              const QString& unit) {
        Item i;
        i.id = QStringLiteral("item_") + QString::number(++made_);
        i.businessId = state().businessId();
        i.name = name;
        i.rate = rate;
        i.purchaseRate = purchaseRate;
        i.stock = stock;
        i.reorderThreshold = threshold;
        i.unit = unit;
        state().saveItem(i);
    }
    // Builds a new screen for each of the four pictures, after the application theme is set, so
    // nothing carries over from one theme or width to the next. The screen lives on the stack and
    // is gone before the next round.
    template <typename Screen>
    void grabBoth(const QString& name) {
        for (const bool dark : {false, true}) {
            for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{420, 860}}) {
                AppTheme::apply(*qApp, dark);  // as the application does
                Screen screen(ctx);
                AppTheme::applyTo(&screen, dark);
                show(screen, w, h);
                QApplication::processEvents();
                // Directory and name go in together, then width and theme, as in
                // suppliers_1280_light.png and suppliers_420_dark.png.
                EXPECT_TRUE(screen.grab().save(QStringLiteral("%1/%2_%3_%4.png")
                                                   .arg(grab::dir(), name)
                                                   .arg(w)
                                                   .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))));
            }
        }
        // The last round was dark; going back to light means that pictures taken after this call,
        // such as the dialogs, are light.
        AppTheme::apply(*qApp, false);
    }
    // Raised before each use and never reset, so no two records made in one test share a number.
    int made_ = 0;
};

TEST_F(SuppliersGrab, ListDialogsAndNoMatch) {
    const QString dir = grab::dir();
    ensureBusiness(QStringLiteral("Sharma Kirana"));
    supplier(QStringLiteral("Agarwal \"Bhai\", Traders & Wholesale Distributors"), 125000.4,
             QStringLiteral("+91 98765-43210"), QStringLiteral("27ABCDE1234F1Z5"));
    // The balances cover the three signs: this one is below zero, the next is zero and the others
    // are positive.
    supplier(QStringLiteral("Bharat Oil"), -200);
    supplier(QStringLiteral("Chawla Dairy"), 0, QStringLiteral("9123456789"));
    supplier(QStringLiteral("गुप्ता ट्रेडर्स 🚚"), 4800, QStringLiteral("9123456780"));
    grabBoth<SuppliersScreen>(QStringLiteral("suppliers"));

    // Needs at least one supplier in the state, which the calls above provide.
    SupplierPaymentDialog pay(state(), state().suppliers().at(0));
    // The width is fixed, while the height is what the dialog itself asks for, so its picture has
    // neither a cut edge nor a large empty area.
    show(pay, 420, pay.sizeHint().height());
    EXPECT_TRUE(pay.grab().save(dir + QStringLiteral("/suppliers_payment_dialog.png")));
    SupplierAddDialog add(state());
    show(add, 420, add.sizeHint().height());
    EXPECT_TRUE(add.grab().save(dir + QStringLiteral("/suppliers_add_dialog.png")));
    SuppliersScreen screen(ctx);
    show(screen, 1280, 720);
    // No supplier name above contains "zzz", so the search leaves nothing to list.
    screen.setQuery(QStringLiteral("zzz"));
    EXPECT_TRUE(screen.grab().save(dir + QStringLiteral("/suppliers_nomatch.png")));
}

TEST_F(SuppliersGrab, EmptySuppliersAndStockAnalytics) {
    ensureBusiness(QStringLiteral("Sharma Kirana"));
    {
        // This block ends the life of both empty screens before the first item is saved.
        SuppliersScreen screen(ctx);
        show(screen, 420, 860);
        EXPECT_TRUE(screen.grab().save(grab::dir() + QStringLiteral("/suppliers_empty.png")));
        InventoryAnalyticsScreen analytics(ctx);
        show(analytics, 420, 860);
        EXPECT_TRUE(analytics.grab().save(grab::dir() + QStringLiteral("/stock_analytics_empty.png")));
    }
    item(QStringLiteral("Aashirvaad Atta 10kg Whole Wheat Chakki Fresh"), 450, 0, 24, 5, QStringLiteral("bag"));
    // Three items are below their threshold: this one (4 of 5), the ghee (2 of 3) and Namak (0 of
    // 2). Haldi, Jeera and Kesar have a threshold of 0, and the other two have more than they
    // need.
    item(QStringLiteral("Basmati Rice"), 120, 100, 4, 5, QStringLiteral("kg"));
    item(QStringLiteral("Toor Dal"), 90, 70, 30, 10, QStringLiteral("kg"));
    item(QStringLiteral("देसी घी 🧈"), 600, 500, 2, 3, QStringLiteral("ltr"));
    item(QStringLiteral("Haldi"), 50, 40, 12, 0, QStringLiteral("pkt"));
    item(QStringLiteral("Jeera"), 300, 250, 4, 0, QStringLiteral("pkt"));
    item(QStringLiteral("Kesar"), 1000, 900, 1, 0, QStringLiteral("g"));
    item(QStringLiteral("Namak"), 20, 15, 0, 2, QStringLiteral("pkt"));
    grabBoth<InventoryAnalyticsScreen>(QStringLiteral("stock_analytics"));
}

}  // namespace
}  // namespace tijorix::ui::testing
