/*
 * Prints the stock valuation and the supplier list of the shop as JSON. Both commands check their
 * words first, then read through a ShopReader, and both accept a data folder with no shop: they
 * work on an empty list and do not fail.
 */
#include "inventory_commands.h"

#include "row_json.h"
#include "shop_reader.h"

#include "db/db_service.h"
#include "foundation/money.h"
#include "inventory/inventory_valuation.h"

namespace tijorix::cli {

namespace {

QList<Item> shopItems(ShopReader& shop) {
    return shop.business() ? shop.db().getItems(shop.businessId()) : QList<Item>{};
}

}  // namespace

CommandResult inventoryCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("inventory");
    // The sub-word is tested on the raw list and then cut off with mid(1), which is why no
    // positional word may remain after parsing.
    if (raw.value(0) != QLatin1String("valuation"))
        throw UsageError(QStringLiteral("expected: inventory valuation"), commandHelp(cmd));
    const Args a = parseArgs(raw.mid(1), {}, cmd);
    expectPositional(a, 0, cmd);
    ShopReader shop(services);
    const InventoryValuation v = InventoryValuation::of(shopItems(shop));

    OrderedJson o = OrderedJson::object();
    o.set("items", v.itemCount);
    // Sums of many amounts carry binary noise; the figures are money.
    o.set("cost_valuation", money::roundPaise(v.cost));
    o.set("selling_worth", money::roundPaise(v.sellingWorth));
    // Rounding happens only on the way out; v itself is left as it was computed.
    o.set("estimated_gross_profit", money::roundPaise(v.estimatedGrossProfit()));
    OrderedJson reorder = OrderedJson::array();
    for (const Item& i : v.reorder) reorder.append(toJson(i));
    o.set("reorder", reorder);
    OrderedJson top = OrderedJson::array();
    for (const Item& i : v.topValued) {
        OrderedJson row = toJson(i);
        // Adds one more key to the usual item fields, so top_valued rows have stock_value and
        // reorder rows do not get it here.
        row.set("stock_value", money::roundPaise(InventoryValuation::valueOf(i)));
        top.append(row);
    }
    o.set("top_valued", top);
    return o;
}

CommandResult supplierList(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("supplier");
    const Args a = parseArgs(raw, {}, cmd);
    expectPositional(a, 0, cmd);
    ShopReader shop(services);
    OrderedJson out = OrderedJson::array();
    if (shop.business())
        for (const Supplier& s : shop.db().getSuppliers(shop.businessId())) out.append(toJson(s));
    return out;
}

}  // namespace tijorix::cli
