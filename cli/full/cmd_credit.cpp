/*
 * Scores the shop's readiness for credit from its own books and returns the score with its parts
 * and its inputs. ShopReader gives the database and shop id, factsOf reads the figures, and assess
 * turns them into the score, limit and rate.
 */
#include "credit_commands.h"

#include "credit/credit_underwriting_service.h"
#include "shop_reader.h"

namespace tijorix::cli {

CommandResult creditCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("credit");
    const Args a = parseArgs(raw, {}, cmd);
    expectPositional(a, 1, cmd);
    // "score" is the one accepted word; anything else stops here, before the shop's data is
    // opened.
    if (a.positional.at(0) != QLatin1String("score"))
        throw UsageError(QStringLiteral("unknown credit command \"") + a.positional.at(0) + QLatin1Char('"'),
                         commandHelp(cmd));
    ShopReader shop(services);
    const CreditFacts facts = CreditUnderwritingService::factsOf(shop.db(), shop.businessId());
    const CreditAssessment c = CreditUnderwritingService::assess(facts);

    OrderedJson o = OrderedJson::object();
    o.set("score", c.score);
    o.set("band", c.band);
    o.set("advice", c.advice);
    o.set("eligible_limit", c.eligibleLimit);
    o.set("monthly_rate_percent", c.monthlyRatePercent);
    OrderedJson points = OrderedJson::object();
    points.set("sales", c.salesPoints);
    points.set("activity", c.activityPoints);
    points.set("credit_recovery", c.recoveryPoints);
    points.set("network", c.networkPoints);
    o.set("points", std::move(points));
    // These are the same facts that assess was given, not a second read, so the printed inputs
    // match the printed score.
    OrderedJson from = OrderedJson::object();
    from.set("total_sales", facts.totalSales);
    from.set("recent_entries", facts.recentEntries);
    from.set("receivables", facts.receivables);
    from.set("customers", facts.customers);
    from.set("items", facts.items);
    o.set("from_books", std::move(from));
    o.set("note", QStringLiteral("Indicative cash-flow readiness from this shop's own books, not a bureau score. "
                                 "No lender is contacted and no money moves."));
    return o;
}

}  // namespace tijorix::cli
