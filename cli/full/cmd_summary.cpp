/*
 * Prints the day's figures with a written summary obtained from the AI service. The figures are
 * gathered first, then used for the question, for its context and for formatting the answer. The
 * service replies through a callback, so an event loop holds the command until the text arrives.
 */
#include "assistant_commands.h"

#include "ai/ai_service.h"
#include "ai/daily_summary.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <QEventLoop>

namespace tijorix::cli {

CommandResult summaryCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("summary");
    if (raw.value(0) != QLatin1String("daily"))
        throw UsageError(QStringLiteral("expected: summary daily"), commandHelp(cmd));
    const Args a = parseArgs(raw.mid(1), {}, cmd);
    expectPositional(a, 0, cmd);

    Session s(services);
    const DailyFigures f = DailySummary::figures(services.db(), s.state->business(), s.state->customers(),
                                                 Platform::clock().now().date());
    std::optional<QString> answer;
    QEventLoop loop;
    s.state->aiService().askBusiness(DailySummary::question(f), DailySummary::storeContext(f),
                                     [&](const QString& text) {
                                         answer = text;
                                         loop.quit();
                                     });
    // The callback may run before askBusiness returns. Its quit would then come before the loop
    // starts, and exec would wait with nothing left to end it, so the loop is entered just when no
    // answer is there yet.
    if (!answer) loop.exec();

    OrderedJson o = OrderedJson::object();
    o.set("date", f.day.toString(Qt::ISODate));
    o.set("business", f.businessName);
    o.set("sales", f.sales);
    o.set("expenses", f.expenses);
    o.set("purchases", f.purchases);
    o.set("profit", f.profit);
    o.set("pending_udhaar", f.udhaar);
    o.set("summary", DailySummary::formatSummaryText(answer.value_or(QString()), f));
    return o;
}

}  // namespace tijorix::cli
