#include "update_commands.h"

#include "settings/update_service.h"

#include <QEventLoop>

namespace tijorix::cli {

namespace {

OrderedJson text(const std::optional<QString>& value) { return value ? OrderedJson(*value) : OrderedJson(); }

OrderedJson settings(const UpdateService& service) {
    OrderedJson o = OrderedJson::object();
    o.set("installed", UpdateService::currentVersion().display());
    o.set("manifest_url", text(service.manifestUrl()));
    const auto last = service.lastCheckedAt();
    o.set("last_checked", last ? OrderedJson(last->toString(Qt::ISODate)) : OrderedJson());
    return o;
}

}  // namespace

CommandResult updateCommand(const QStringList& raw) {
    const QString cmd = QStringLiteral("update");
    const QString sub = raw.value(0);
    UpdateService service;
    service.init();
    if (sub == QLatin1String("show")) {
        if (!parseArgs(raw.mid(1), {}, cmd).positional.isEmpty())
            throw UsageError(QStringLiteral("update show takes no arguments"), commandHelp(cmd));
        return settings(service);
    }
    if (sub == QLatin1String("set-url")) {
        const Args a = parseArgs(raw.mid(1), {}, cmd);
        if (a.positional.size() != 1)
            throw UsageError(QStringLiteral("expected: update set-url URL (\"\" switches checks off)"), commandHelp(cmd));
        const QString refused = service.setManifestUrl(a.positional.first());
        if (!refused.isEmpty()) throw Failure(refused);
        return settings(service);
    }
    if (sub == QLatin1String("check")) {
        QStringList rest = raw.mid(1);
        const bool force = rest.removeAll(QStringLiteral("--force")) > 0;  // a flag without a value
        if (!parseArgs(rest, {}, cmd).positional.isEmpty())
            throw UsageError(QStringLiteral("expected: update check [--force]"), commandHelp(cmd));
        std::optional<UpdateCheck> result;
        QEventLoop loop;
        // The fetch has its own time limit, so the loop always ends.
        service.check(force, [&](const UpdateCheck& r) {
            result = r;
            loop.quit();
        });
        if (!result) loop.exec();
        if (result->outcome == UpdateCheck::Outcome::failed)
            throw Failure(QStringLiteral("update check failed: ") + result->error);
        OrderedJson o = OrderedJson::object();
        switch (result->outcome) {
        case UpdateCheck::Outcome::noAddress: o.set("status", "no-channel"); break;
        case UpdateCheck::Outcome::upToDate: o.set("status", "up-to-date"); break;
        default: o.set("status", "available"); break;
        }
        o.set("installed", UpdateService::currentVersion().display());
        if (result->release) {
            const ReleaseInfo& r = *result->release;
            o.set("version", r.version);
            o.set("mandatory", r.mandatory);
            o.set("published_at", text(r.publishedAt));
            o.set("notes", text(r.notes));
            o.set("url", text(r.url));
        }
        return o;
    }
    throw UsageError(QStringLiteral("expected: update show|check|set-url"), commandHelp(cmd));
}

}  // namespace tijorix::cli
