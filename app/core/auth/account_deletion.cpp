/*
 * Deletes an account in separate steps and reports how each went. defaultSteps() binds the steps
 * to the real services, and run() carries them out in order: cloud account, database, lock
 * settings, legal acceptance, session. An exception from a step becomes an entry in the report and
 * the next step still runs. The report then chooses the notice for the owner from its failures and
 * notes. The steps hold references to the state and the services, so both must live until run()
 * has returned.
 */
#include "auth/account_deletion.h"

#include "auth/security_settings.h"

#include "db/db_service.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "cloud/cloud_sync.h"
#include "legal/legal_service.h"
#include "services/app_services.h"
#include "state/app_state.h"
#include "foundation/log.h"

#include <QEventLoop>

#include <optional>
#include <stdexcept>

namespace tijorix {

namespace {

// Reads the message as UTF-8, which matches the toStdString() used where errors are thrown in this
// code.
QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

const QStringList& AccountDeletion::lockKeys() {
    static const QStringList keys{
        QString::fromLatin1(SecuritySettings::kLockEnabled),
        QString::fromLatin1(SecuritySettings::kPin),
        QString::fromLatin1(SecuritySettings::kBiometricEnabled),
        QString::fromLatin1(SecuritySettings::kPrivacyMode),
    };
    return keys;
}

void AccountDeletion::clearLockSettings(PreferencesStore& prefs) {
    // Begins with the fixed keys and adds stored ones that carry the PIN prefix, skipping
    // duplicates. The list is complete before the first removal.
    QStringList keys = lockKeys();
    for (const QString& k : prefs.keys())
        if (k.startsWith(QLatin1String(kLockKeyPrefix)) && !keys.contains(k)) keys << k;
    for (const QString& k : keys) prefs.remove(k);
    QStringList left;
    // The removal loop looks at no result, so reading the store back is what reveals a key that
    // stayed. The exception then shows up in the report as a failed lockSettings step.
    for (const QString& k : keys)
        if (prefs.contains(k)) left << k;
    if (!left.isEmpty())
        throw std::runtime_error("still stored: " + left.join(QStringLiteral(", ")).toStdString());
}

// These names appear in the owner's message as well as in the log, so a change here changes what
// the owner reads.
QString AccountDeletion::stepName(Step step) {
    switch (step) {
    case Step::cloudAccount: return QStringLiteral("cloud account");
    case Step::database: return QStringLiteral("is device ka ledger database");
    case Step::lockSettings: return QStringLiteral("app lock PIN");
    case Step::legalAcceptance: return QStringLiteral("legal acceptance record");
    case Step::session: return QStringLiteral("logout");
    }
    return {};
}

bool AccountDeletion::Report::failed(Step step) const {
    for (const Failure& f : failures)
        if (f.step == step) return true;
    return false;
}

QString AccountDeletion::Report::message() const {
    // There are three outcomes: the fixed notice, success with the notes appended, or the list of
    // failed parts. In the last case the notes are left out.
    if (ok() && notes.isEmpty()) return successMessage();
    // Nothing is promised about a cloud copy that this program does not delete.
    if (ok()) return QStringLiteral("Account aur saara local data delete ho gaya. ") + notes.join(QLatin1Char(' '));
    QStringList parts;
    // Failures of the database and session steps read "is device ka ledger database, logout".
    for (const Failure& f : failures) parts << stepName(f.step);
    return QStringLiteral("Account poora delete nahi ho paya. Ye hissa delete nahi hua: %1. "
                          "Baaki data hata diya gaya hai; dobara koshish karein ya support se sampark karein.")
        .arg(parts.join(QStringLiteral(", ")));
}

AccountDeletion::Steps AccountDeletion::defaultSteps(AppState& state, AppServices& services) {
    Steps s;
    CloudSync& cloud = services.cloud();
    DbService& db = services.db();
    LegalService& legal = services.legal();
    s.deleteCloudAccount = [&cloud](QString* error) {
        // Returns with the error text untouched, so run() adds no note.
        if (!cloud.hasSignedInUser()) return true;  // nothing to delete
        // The deletion waits for the cloud's answer (the request has its own
        // time limit) so that the report can say whether it happened.
        std::optional<CloudAccountDeletion> result;
        QEventLoop loop;
        cloud.deleteAccount([&](const CloudAccountDeletion& d) {
            result = d;
            loop.quit();
        });
        // The callback may already have run inside deleteAccount(). A quit() before exec() has no
        // effect, so entering the loop then would wait for an answer that has already come.
        if (!result) loop.exec();
        if (result->accountDeleted) {
            // On success the error parameter carries the note about what stays; run() tells the
            // two uses apart by the returned bool.
            if (error && !result->documentsNote.isEmpty()) *error = result->documentsNote;
            return true;
        }
        if (error) {
            *error = result->error.isEmpty() ? QStringLiteral("the cloud account was not deleted") : result->error;
            if (!result->documentsNote.isEmpty()) *error += QStringLiteral(". ") + result->documentsNote;
        }
        return false;
    };
    s.wipeDatabase = [&db, &state] {
        // Asked while the session is still open, since signOut runs last. If this throws, the wipe
        // below is not reached and the database step is reported as failed.
        state.requirePermission(Permission::deleteRecords);
        db.wipeAll();
    };
    // The preferences store is looked up when the step runs, not when the steps are put together.
    s.clearLockSettings = [] { clearLockSettings(Platform::prefs()); };
    s.revokeLegalAcceptance = [&legal] { legal.revoke(); };
    s.signOut = [&state] { state.signOut(); };
    return s;
}

AccountDeletion::Report AccountDeletion::run(const Steps& steps) {
    Report report;
    // An empty step is skipped and does not count as a failure. The catch-all matters: an
    // exception that escaped here would keep the remaining steps, sign-out included, from running.
    auto attempt = [&report](Step step, const std::function<void()>& work) {
        if (!work) return;
        try {
            work();
        } catch (const std::exception& e) {
            report.failures << Failure{step, errorText(e)};
        } catch (...) {
            report.failures << Failure{step, QStringLiteral("unknown error")};
        }
    };

    // The emptiness test is made here because the lambda handed to attempt() is itself never
    // empty.
    if (steps.deleteCloudAccount) {
        attempt(Step::cloudAccount, [&] {
            QString error;
            const bool deleted = steps.deleteCloudAccount(&error);
            if (deleted && !error.isEmpty()) report.notes << error;
            // Turns the false result into an exception, so that this step is recorded the same way
            // as the others.
            if (!deleted)
                throw std::runtime_error(error.isEmpty() ? "cloud account not deleted" : error.toStdString());
        });
    }
    attempt(Step::database, steps.wipeDatabase);
    attempt(Step::lockSettings, steps.clearLockSettings);
    attempt(Step::legalAcceptance, steps.revokeLegalAcceptance);
    attempt(Step::session, steps.signOut);
    // Logged only after the last step, in the order in which the steps failed.
    for (const Failure& f : report.failures)
        debugLog(QStringLiteral("Account deletion: ") + stepName(f.step) + QStringLiteral(" failed: ") + f.error);
    return report;
}

}  // namespace tijorix
