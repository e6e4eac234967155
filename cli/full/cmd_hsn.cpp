#include "billing_commands.h"

#include "settings/api_config.h"
#include "billing/hsn_service.h"

#include <QEventLoop>

namespace tijorix::cli {

CommandResult hsnCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("hsn");
    if (raw.value(0) != QLatin1String("find")) throw UsageError(QStringLiteral("expected: hsn find NAME"), commandHelp(cmd));
    const Args a = parseArgs(raw.mid(1), {}, cmd);
    // "hsn find cold drink" works as well as "hsn find 'cold drink'".
    const QString name = a.positional.join(QLatin1Char(' ')).trimmed();
    if (name.isEmpty()) throw UsageError(QStringLiteral("NAME is required"), commandHelp(cmd));

    services.apiConfig().init();  // the AI key, if one is configured
    std::optional<HsnService::Lookup> result;
    QEventLoop loop;
    // The AI step has its own time limit, so the loop always ends.
    HsnService().lookupDetailed(name, [&](const HsnService::Lookup& l) {
        result = l;
        loop.quit();
    });
    if (!result) loop.exec();

    OrderedJson o = OrderedJson::object();
    o.set("code", result->match.code);
    o.set("description", result->match.description);
    o.set("gst_rate", result->match.gstRate);
    o.set("source", HsnService::sourceName(result->source));
    return o;
}

}  // namespace tijorix::cli
