/*
 * Runs one of three cloud actions and returns its outcome as JSON. cloudCommand checks the
 * sub-command, opens one Session and passes it to the chosen helper. The backup and count helpers
 * start an asynchronous call and hold a local event loop until its callback has stored a result;
 * the status helper only gathers settings, the last saved outcome and the number of waiting
 * entries. Failures leave as exceptions, so a JSON result from backup means a complete one.
 */
#include "cloud_commands.h"

#include "session.h"

#include "cloud/cloud_backup_status.h"
#include "cloud/cloud_sync.h"
#include "db/cloud_backup_log.h"
#include "db/db_service.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/secret_store.h"
#include "settings/api_config.h"
#include "state/app_state.h"

#include <QEventLoop>

namespace tijorix::cli {

namespace {

OrderedJson reportJson(const CloudBackupReport& r) {
    OrderedJson o = OrderedJson::object();
    o.set("status", CloudBackupStatus::resultName(r.outcome));
    o.set("written", r.written);
    o.set("failed", r.failed);
    o.set("left", r.left);
    o.set("error", r.error.isEmpty() ? OrderedJson() : OrderedJson(r.error));
    return o;
}

CommandResult backup(Session& s) {
    s.business();
    std::optional<bool> done;
    QEventLoop loop;
    // Every request has its own time limit, so the loop always ends.
    s.state->syncWithCloud(false, [&](bool ok) {
        // The flag only records that the callback ran. Whether the backup succeeded is judged from
        // lastBackupReport() below, which also carries the counts and the error text.
        done = ok;
        loop.quit();
    });
    if (!done) loop.exec();
    const auto report = s.state->lastBackupReport();
    if (!report) throw Failure(QStringLiteral("cloud backup did not run"));
    // Tested before complete() so that a shop with no cloud project gets the set-up instruction
    // and not the general "incomplete" message.
    if (report->outcome == CloudBackupReport::Outcome::notConfigured)
        throw Failure(QStringLiteral("cloud backup is not set up: save a cloud project first "
                                     "(config set-cloud PROJECT [KEY]); nothing was sent"));
    if (!report->complete())
        throw Failure(QStringLiteral("cloud backup incomplete: ") + report->summary() +
                      (report->error.isEmpty() ? QString() : QStringLiteral(": ") + report->error));
    return reportJson(*report);
}

CommandResult status(AppServices& services, Session& s) {
    const ApiConfig& cfg = services.apiConfig();
    CloudSync& cloud = services.cloud();
    OrderedJson o = OrderedJson::object();
    o.set("configured", cloud.isConfigured());
    // Null unless a project was chosen, so a reader can tell "none chosen" from a project name.
    o.set("project", cfg.hasChosenCloudProject() ? OrderedJson(cfg.firebaseProject()) : OrderedJson());
    o.set("store_url", cfg.cloudStoreUrl());
    o.set("api_key_set", !cfg.firebaseApiKey().isEmpty());
    o.set("key_store", Platform::secrets().isSystemStore() ? "credential store" : "preferences file");
    o.set("signed_in", cloud.hasSignedInUser());
    const CloudBackupStatus last = CloudBackupStatus::load();
    o.set("last_backup_at", last.at.isEmpty() ? OrderedJson() : OrderedJson(last.at));
    o.set("last_backup_result", last.result.isEmpty() ? OrderedJson() : OrderedJson(last.result));
    o.set("last_backup_summary", last.summary.isEmpty() ? OrderedJson() : OrderedJson(last.summary));
    // Status also works before a shop exists. "waiting" is then null, which is not the same as 0:
    // zero means a shop with nothing left to send.
    if (s.state->business()) {
        CloudBackupLog log(services.db().connection(), cloud.target(), s.state->businessId(), {});
        o.set("waiting", log.pendingCount());
    } else {
        o.set("waiting", OrderedJson());
    }
    return o;
}

CommandResult pullCount(AppServices& services, Session& s) {
    const QString businessId = s.business().id;
    std::optional<CloudPullResult> result;
    QEventLoop loop;
    services.cloud().pullRemoteData(businessId, [&](const CloudPullResult& r) {
        result = r;
        loop.quit();
    });
    // The locals captured by reference must outlive the callback, so the function may not return
    // before result is set.
    if (!result) loop.exec();
    if (result->status == CloudPullResult::Status::offline)
        throw Failure(QStringLiteral("cloud backup is not set up: save a cloud project first"));
    if (!result->ok()) throw Failure(QStringLiteral("could not count the cloud's items: ") + result->error);
    OrderedJson o = OrderedJson::object();
    o.set("status", CloudPullResult::statusName(result->status));
    o.set("count", result->count);
    return o;
}

}  // namespace

CommandResult cloudCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("cloud");
    const Args a = parseArgs(raw, {}, cmd);
    expectPositional(a, 1, cmd);
    const QString sub = a.positional.at(0);
    // Checked before the Session is built, so a mistyped word ends in a usage error without
    // opening the shop. It also leaves pull-count as the only case for the last return.
    if (sub != QLatin1String("backup") && sub != QLatin1String("status") && sub != QLatin1String("pull-count"))
        throw UsageError(QStringLiteral("expected: cloud backup|status|pull-count"), commandHelp(cmd));
    Session s(services);
    if (sub == QLatin1String("backup")) return backup(s);
    if (sub == QLatin1String("status")) return status(services, s);
    return pullCount(services, s);
}

}  // namespace tijorix::cli
