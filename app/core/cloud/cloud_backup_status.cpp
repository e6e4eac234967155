/*
 * Keeps the outcome of the last backup as three plain texts in the preferences: save() turns a
 * report into them and load() reads them back. A std::exception from the store ends in the log in
 * both, so the caller needs no handling of its own.
 */
#include "cloud/cloud_backup_status.h"

#include "foundation/log.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

QString CloudBackupStatus::resultName(CloudBackupReport::Outcome outcome) {
    switch (outcome) {
    case CloudBackupReport::Outcome::complete: return QStringLiteral("complete");
    case CloudBackupReport::Outcome::incomplete: return QStringLiteral("incomplete");
    case CloudBackupReport::Outcome::failed: return QStringLiteral("failed");
    case CloudBackupReport::Outcome::notConfigured: return QStringLiteral("not configured");
    }
    // Reached only by a value outside the enumeration; with no default case above, the compiler
    // can warn when a new outcome has no name.
    return {};
}

CloudBackupStatus CloudBackupStatus::load() {
    CloudBackupStatus s;
    try {
        const PreferencesStore& prefs = Platform::prefs();
        // A preference that was never written reads as an empty text.
        s.at = prefs.getString(QString::fromLatin1(kAtPref)).value_or(QString());
        s.result = prefs.getString(QString::fromLatin1(kResultPref)).value_or(QString());
        s.summary = prefs.getString(QString::fromLatin1(kSummaryPref)).value_or(QString());
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("Cloud backup status could not be read: ") + QString::fromUtf8(e.what()));
    }
    return s;
}

void CloudBackupStatus::save(const CloudBackupReport& report, const QString& at) {
    QString summary = report.summary();
    // A stopped run may read "12 written, 1 failed, 340 left for the next backup (the cloud did
    // not answer in time)".
    if (!report.error.isEmpty()) summary += QStringLiteral(" (") + report.error + QLatin1Char(')');
    try {
        PreferencesStore& prefs = Platform::prefs();
        prefs.setString(QString::fromLatin1(kAtPref), at);
        prefs.setString(QString::fromLatin1(kResultPref), resultName(report.outcome));
        prefs.setString(QString::fromLatin1(kSummaryPref), summary);
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("Cloud backup status could not be stored: ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace tijorix
