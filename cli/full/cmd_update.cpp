/*
 * Runs the update subcommands: shows or changes the manifest address, asks whether a newer release
 * exists, and fetches its installer. updateCommand makes one UpdateService per run, calls init()
 * on it first, and passes it by reference to the handler of the subcommand. The service answers
 * through callbacks, so check and download wait in a local event loop until the answer is stored,
 * then turn it into JSON. Wrong arguments end in UsageError with the command's help; work that
 * fails ends in Failure.
 */
#include "update_commands.h"

#include "settings/update_service.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

namespace tijorix::cli {

namespace {

// An absent value becomes a default-built OrderedJson, which keeps it apart from a present but
// empty string.
OrderedJson text(const std::optional<QString>& value) { return value ? OrderedJson(*value) : OrderedJson(); }

OrderedJson lastChecked(const UpdateService& service) {
    const auto last = service.lastCheckedAt();
    return last ? OrderedJson(last->toString(Qt::ISODate)) : OrderedJson();
}

OrderedJson settings(const UpdateService& service) {
    OrderedJson o = OrderedJson::object();
    o.set("installed", UpdateService::currentVersion().display());
    o.set("manifest_url", text(service.manifestUrl()));
    o.set("last_checked", lastChecked(service));
    return o;
}

// Runs a check to its end (the fetch has its own time limit, so the loop
// always ends).
UpdateCheck runCheck(UpdateService& service, bool force) {
    // The callback may already run inside check(), before the loop starts. A quit() at that point
    // would not stop a later exec(), so the loop is entered only while no answer is stored.
    std::optional<UpdateCheck> result;
    QEventLoop loop;
    service.check(force, [&](const UpdateCheck& r) {
        result = r;
        loop.quit();
    });
    if (!result) loop.exec();
    return *result;
}

// "--force" is a flag without a value: taken out before the options are read.
bool takeFlag(QStringList& args, const char* flag) { return args.removeAll(QString::fromLatin1(flag)) > 0; }

CommandResult setUrl(UpdateService& service, const QStringList& args, const QString& sub, const QString& cmd) {
    const Args a = parseArgs(args, {}, cmd);
    // Only the number of arguments is tested, so an empty string given as the one argument still
    // reaches setManifestUrl.
    if (a.positional.size() != 1)
        throw UsageError(QStringLiteral("expected: update ") + sub + QStringLiteral(" URL (\"\" switches checks off)"),
                         commandHelp(cmd));
    // The service answers with the reason for a refusal, or an empty string when it took the
    // address. The reply is then read back from the service, not from the argument.
    const QString refused = service.setManifestUrl(a.positional.first());
    if (!refused.isEmpty()) throw Failure(refused);
    return settings(service);
}

CommandResult check(UpdateService& service, QStringList args, const QString& cmd) {
    // The list is taken by value because takeFlag edits it; --force given twice counts the same as
    // once.
    const bool force = takeFlag(args, "--force");
    if (!parseArgs(args, {}, cmd).positional.isEmpty())
        throw UsageError(QStringLiteral("expected: update check [--force]"), commandHelp(cmd));
    OrderedJson o = OrderedJson::object();
    // Without --force a manifest fetched less than a day ago is not fetched again.
    if (!force && service.manifestUrl() && service.checkedRecently()) {
        // Answered from what the service already holds, without a loop or any release keys. With
        // no address set this branch is passed over, so that runCheck can report no-channel.
        o.set("status", "checked-recently");
        o.set("installed", UpdateService::currentVersion().display());
        o.set("last_checked", lastChecked(service));
        return o;
    }
    const UpdateCheck result = runCheck(service, force);
    if (result.outcome == UpdateCheck::Outcome::failed)
        throw Failure(QStringLiteral("update check failed: ") + result.error);
    // The failed outcome has already been thrown above, so default stands for a found release. A
    // new Outcome value would also print "available" until it gets its own case.
    switch (result.outcome) {
    case UpdateCheck::Outcome::noAddress: o.set("status", "no-channel"); break;
    case UpdateCheck::Outcome::upToDate: o.set("status", "up-to-date"); break;
    default: o.set("status", "available"); break;
    }
    o.set("installed", UpdateService::currentVersion().display());
    if (result.release) {
        const ReleaseInfo& r = *result.release;
        o.set("version", r.version);
        o.set("mandatory", r.mandatory);
        o.set("published_at", text(r.publishedAt));
        o.set("notes", text(r.notes));
        o.set("url", text(r.url));
        o.set("signed", result.signatureVerified);
    }
    return o;
}

// Fetches the newest release's installer into the temporary folder (or
// --out DIR), keeps it only when its SHA-256 is the manifest's, and prints
// where it is. The installer is never started.
CommandResult download(UpdateService& service, const QStringList& args, const QString& cmd) {
    const Args a = parseArgs(args, {"--out"}, cmd);
    if (!a.positional.isEmpty()) throw UsageError(QStringLiteral("expected: update download [--out DIR]"), commandHelp(cmd));
    if (const auto out = a.optional("--out")) {
        if (out->trimmed().isEmpty()) throw UsageError(QStringLiteral("--out needs a folder"), commandHelp(cmd));
        // A relative folder counts from the current directory: "a/../pkg" run in /home/x becomes
        // /home/x/pkg.
        const QString dir = QDir::cleanPath(QDir::current().absoluteFilePath(*out));
        if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir())
            throw Failure(QStringLiteral("update download failed: cannot create the folder ") + dir);
        // The folder is set on the service, not passed with the request, so this has to come
        // before service.download. Without --out the service keeps its own folder.
        service.setDownloadDir(dir);
    }
    if (!service.manifestUrl())
        throw Failure(QStringLiteral("update download failed: no release manifest address (set one with update "
                                     "set-manifest-url URL)"));
    // Asked for by name: a skipped version is fetched too.
    const UpdateCheck result = runCheck(service, true);
    if (result.outcome == UpdateCheck::Outcome::failed)
        throw Failure(QStringLiteral("update download failed: ") + result.error);
    if (!result.release)
        throw Failure(QStringLiteral("update download failed: no newer release than ") +
                      UpdateService::currentVersion().display());
    // A reference into result, which therefore has to stay alive until the reply is built.
    const ReleaseInfo& release = *result.release;
    if (!release.url) throw Failure(QStringLiteral("update download failed: the manifest has no download for this system"));

    // Waits in the same way as runCheck: an answer given before the loop starts must not lead into
    // exec().
    std::optional<UpdateService::Downloaded> done;
    QEventLoop loop;
    service.download(release, {}, [&](const UpdateService::Downloaded& d) {
        done = d;
        loop.quit();
    });
    if (!done) loop.exec();
    if (!done->path) throw Failure(QStringLiteral("update download failed: ") + done->error + QStringLiteral("; nothing kept"));

    OrderedJson o = OrderedJson::object();
    o.set("status", "downloaded");
    o.set("version", release.version);
    o.set("mandatory", release.mandatory);
    o.set("path", QDir::toNativeSeparators(*done->path));
    o.set("sha256", release.sha256->trimmed().toLower());
    // Measured on the file on disk, not taken from the manifest.
    o.set("bytes", static_cast<qint64>(QFileInfo(*done->path).size()));
    o.set("signed", result.signatureVerified);
    return o;
}

}  // namespace

CommandResult updateCommand(const QStringList& raw) {
    const QString cmd = QStringLiteral("update");
    // With no arguments this is an empty string, which matches no subcommand and ends in the
    // UsageError at the bottom.
    const QString sub = raw.value(0);
    UpdateService service;
    service.init();
    if (sub == QLatin1String("show")) {
        if (!parseArgs(raw.mid(1), {}, cmd).positional.isEmpty())
            throw UsageError(QStringLiteral("update show takes no arguments"), commandHelp(cmd));
        return settings(service);
    }
    // Both names do the same; sub is passed along so that the usage message repeats the one that
    // was typed.
    if (sub == QLatin1String("set-url") || sub == QLatin1String("set-manifest-url"))
        return setUrl(service, raw.mid(1), sub, cmd);
    if (sub == QLatin1String("check")) return check(service, raw.mid(1), cmd);
    if (sub == QLatin1String("download")) return download(service, raw.mid(1), cmd);
    throw UsageError(QStringLiteral("expected: update show|check|download|set-manifest-url"), commandHelp(cmd));
}

}  // namespace tijorix::cli
