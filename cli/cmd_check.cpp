/*
 * Examines the data file on request and sorts commands into those that only read the shop and
 * those that may write. checkCommand takes the path from the services' DbService, has checkFile
 * examine it and turns the returned problems into JSON and an exit code. onlyReads decides from
 * the command's words alone.
 */
#include "cmd_check.h"

#include "db/db_service.h"

#include <QFileInfo>
#include <QTextStream>

namespace tijorix::cli {

CommandResult checkCommand(AppServices& services, const QStringList& raw, QTextStream& err) {
    const QString cmd = QStringLiteral("check");
    const Args a = parseArgs(raw, {}, cmd);
    expectPositional(a, 0, cmd);
    DbService& db = services.db();
    const QString path = db.filePath();
    // A missing file ends here as a Failure, which keeps it distinct from damage, reported in a
    // returned result.
    if (!QFileInfo::exists(path)) throw Failure(QStringLiteral("no data file at ") + path);
    const QStringList problems = DbService::checkFile(path);

    OrderedJson o = OrderedJson::object();
    o.set("file", path);
    o.set("ok", problems.isEmpty());
    OrderedJson list = OrderedJson::array();
    for (const QString& p : problems) list.append(p);
    o.set("problems", list);
    CommandResult r(o);
    // Damage is returned, not thrown, so the JSON keeps the full list of problems; err names just
    // the first.
    if (!problems.isEmpty()) {
        err << "tijorix-cli check: the data file is damaged (" << problems.first()
            << "); restore a backup before writing to it\n";
        r.exitCode = 1;
    }
    return r;
}

bool onlyReads(const QStringList& args) {
    // value() gives an empty string past the end, so an empty command line falls through to false.
    const QString command = args.value(0);
    const QString sub = args.value(1);
    if (command == QLatin1String("list") || command == QLatin1String("stats") || command == QLatin1String("check") ||
        command == QLatin1String("report") || command == QLatin1String("export") ||
        command == QLatin1String("credit") || command == QLatin1String("ask") || command == QLatin1String("summary") ||
        command == QLatin1String("receipt"))
        return true;
    if (command == QLatin1String("business")) return sub == QLatin1String("show");
    if (command == QLatin1String("invoice"))
        return sub == QLatin1String("next-no") || sub == QLatin1String("whatsapp");
    if (command == QLatin1String("voice") || command == QLatin1String("stock")) return sub == QLatin1String("parse");
    if (command == QLatin1String("item")) return sub == QLatin1String("list");
    if (command == QLatin1String("team")) return sub == QLatin1String("list");
    if (command == QLatin1String("restaurant") || command == QLatin1String("clinic"))
        return sub == QLatin1String("list");
    if (command == QLatin1String("pharmacy")) return sub == QLatin1String("list") || sub == QLatin1String("schedule-h");
    // The third word decides here: "workshop job list" reads, any other job word does not.
    if (command == QLatin1String("workshop")) return sub == QLatin1String("job") && args.value(2) == QLatin1String("list");
    if (command == QLatin1String("inventory")) return true;
    if (command == QLatin1String("supplier")) return sub == QLatin1String("list");
    // A command not matched above counts as writing, so a new reading command needs its own entry.
    return false;
}

}  // namespace tijorix::cli
