/*
 * Reads a stock count given as free text and shows the lines recognised in it, or also applies
 * them to the stored items. Both subcommands share the parsing step, so "parse" previews what
 * "apply" would work from. The apply step takes the parsed list as it stands and reports the
 * resulting items as well.
 */
#include "stock_commands.h"

#include "row_json.h"
#include "session.h"

#include "db/db_service.h"
#include "services/app_services.h"
#include "state/app_state.h"

namespace tijorix::cli {

namespace {

// One counted line: what was heard and the stored item it sets (null: a new
// item will be made).
OrderedJson lineJson(const StockUpdate& u) {
    OrderedJson o = OrderedJson::object();
    o.set("name", u.name);
    o.set("quantity", u.quantity);
    o.set("unit", u.unit);
    o.set("unit_spoken", u.unitSpoken);
    o.set("item", u.matchedItem ? toJson(*u.matchedItem) : OrderedJson());
    return o;
}

OrderedJson linesJson(const QList<StockUpdate>& updates) {
    OrderedJson a = OrderedJson::array();
    for (const StockUpdate& u : updates) a.append(lineJson(u));
    return a;
}

}  // namespace

CommandResult stockCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("stock");
    const QString sub = raw.value(0);
    if (sub != QLatin1String("parse") && sub != QLatin1String("apply"))
        throw UsageError(QStringLiteral("expected: stock parse|apply TEXT"), commandHelp(cmd));
    const Args a = parseArgs(raw.mid(1), {}, cmd);
    // "stock parse atta 5 bag" works as well as "stock parse 'atta 5 bag'".
    const QString text = a.positional.join(QLatin1Char(' ')).trimmed();
    if (text.isEmpty()) throw UsageError(QStringLiteral("TEXT is required"), commandHelp(cmd));

    Session s(services);
    const QList<StockUpdate> updates = s.state->parseStockCount(text);
    OrderedJson o = OrderedJson::object();
    o.set("lines", linesJson(updates));
    // Parsing stops here, before applyStockCount, and prints an empty list if nothing was
    // recognised. Applying treats that same case as a failure.
    if (sub == QLatin1String("parse")) return o;

    if (updates.isEmpty()) throw Failure(QStringLiteral("no stock line recognised in the text"));
    OrderedJson items = OrderedJson::array();
    for (const Item& applied : s.state->applyStockCount(updates)) {
        // Each item is read back from the database so the reply shows the stored row; if the row
        // is not found, the applied copy is printed instead.
        const std::optional<Item> stored = services.db().getItem(applied.id);
        items.append(toJson(stored.value_or(applied)));
    }
    o.set("items", items);
    return o;
}

}  // namespace tijorix::cli
