#pragma once

#include "cloud/cloud_document.h"

#include <QString>
#include <optional>

namespace tijorix {

// The outcome of the last cloud backup, kept in the preferences so that the
// screens and the command line can show when the books last reached the
// cloud and how that went.
struct CloudBackupStatus {
    static constexpr const char* kAtPref = "cloud_backup_last_at";
    static constexpr const char* kResultPref = "cloud_backup_last_result";
    static constexpr const char* kSummaryPref = "cloud_backup_last_summary";

    QString at;       // stored local time stamp of the run's end; empty: never
    QString result;   // "complete", "incomplete", "failed", "not configured"
    QString summary;  // CloudBackupReport::summary(), with the error when there was one

    static QString resultName(CloudBackupReport::Outcome outcome);
    static CloudBackupStatus load();
    // Stores the outcome of a run that ended at `at`; failures to store are
    // logged (the report itself has been shown).
    static void save(const CloudBackupReport& report, const QString& at);
};

}  // namespace tijorix
