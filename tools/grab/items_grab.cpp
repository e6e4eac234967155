/*
 * Renders the items screen, its add and edit sheets, the delete dialog and an empty search result
 * to PNG files. Four items are saved first, and everything after that reads them from the state.
 * The list is drawn in both themes at two sizes; the sheets, the dialog and the empty result are
 * drawn once each, in the light theme. Every save is checked, so a picture that cannot be written
 * fails the scene without stopping the ones after it.
 */
#include "grab_dir.h"
#include "inventory/item_delete_dialog.h"
#include "inventory/item_sheet.h"
#include "inventory/items_screen.h"
#include "screen_test.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace tijorix::ui::testing {
namespace {

// The items screen with a low, an empty, a long and a Devanagari item, its
// sheets and the delete confirmation, in both themes, wide and narrow.
class ItemsGrab : public ScreenTest {
protected:
    // Saves one item under the active business, so ensureBusiness() has to come first. An hsn of
    // std::nullopt leaves the item without a code.
    void item(const QString& name, double stock, double threshold, double rate, const std::optional<QString>& hsn,
              const QString& unit = QStringLiteral("pc")) {
        Item i;
        i.id = QStringLiteral("item_") + QString::number(++made_);
        i.businessId = state().businessId();
        i.name = name;
        i.stock = stock;
        i.reorderThreshold = threshold;
        i.rate = rate;
        // Set to 80 percent of the selling rate: a rate of 545 gives 436.
        i.purchaseRate = rate * 0.8;
        i.hsn = hsn;
        i.unit = unit;
        state().saveItem(i);
    }
    // Source of the ids item_1, item_2 and so on. gtest builds a new fixture for each test, so the
    // count starts at 0 in each.
    int made_ = 0;
};

TEST_F(ItemsGrab, ListSheetsAndDialogs) {
    const QString dir = grab::dir();
    ensureBusiness(QStringLiteral("Sharma Kirana"), QStringLiteral("sharma@okaxis"));
    // Stock 4 is under the threshold of 5, which makes this the low item; its long name also tests
    // the narrow layout.
    item(QStringLiteral("Aashirvaad Select Sharbati Atta 10kg Family Pack"), 4, 5, 545, QStringLiteral("1101"), QStringLiteral("pkt"));
    item(QStringLiteral("Fortune Tel 1L"), 24, 6, 150, QStringLiteral("1507"), QStringLiteral("ltr"));
    item(QStringLiteral("बासमती चावल"), 0, 0, 12.5, std::nullopt, QStringLiteral("kg"));
    // The large stock figure tests the column width, and the name carries quotes and a comma.
    item(QStringLiteral("Parle-G \"Gold\", 100g"), 999999, 10, 10, QStringLiteral("1905"));
    for (const bool dark : {false, true}) {
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{420, 860}}) {
            AppTheme::apply(*qApp, dark);
            ItemsScreen screen(ctx);
            AppTheme::applyTo(&screen, dark);
            show(screen, w, h);
            QApplication::processEvents();
            EXPECT_TRUE(screen.grab().save(QStringLiteral("%1/items_%2_%3.png")
                                               .arg(dir)
                                               .arg(w)
                                               .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))));
        }
    }
    // Back to light after the dark pass, for the pictures below and for later scenes.
    AppTheme::apply(*qApp, false);
    // at(2) needs at least three items in the list, so the items must be saved before this. An
    // item opens the sheet for editing; std::nullopt below opens it for adding.
    ItemSheet edit(state(), state().items().at(2));
    show(edit, 420, edit.sizeHint().height());
    EXPECT_TRUE(edit.grab().save(dir + QStringLiteral("/items_edit_sheet.png")));
    ItemSheet add(state(), std::nullopt);
    show(add, 420, add.sizeHint().height());
    EXPECT_TRUE(add.grab().save(dir + QStringLiteral("/items_add_sheet.png")));
    ItemDeleteDialog del(state(), state().items().at(0));
    show(del, 420, del.sizeHint().height());
    EXPECT_TRUE(del.grab().save(dir + QStringLiteral("/items_delete_dialog.png")));
    ItemsScreen screen(ctx);
    show(screen, 1280, 720);
    screen.setLowOnly(true);
    // No item name above contains "zzz", so the list comes out empty and the screen shows its
    // no-match state.
    screen.setQuery(QStringLiteral("zzz"));
    EXPECT_TRUE(screen.grab().save(dir + QStringLiteral("/items_nomatch.png")));
}

}  // namespace
}  // namespace tijorix::ui::testing
