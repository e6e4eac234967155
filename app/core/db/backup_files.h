#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace tijorix {

// A copy of the shop that the owner can go back to.
struct BackupFile {
    QString path;
    QDateTime modified;
};

// The backups of the data file at `dbPath`, newest first: the copies kept
// beside it (its name followed by a suffix, such as the copy made before a
// schema step) and the full backups exported to `documentsDir`
// ("tijorix_backup_*.json"). The file's own side files (-wal, -shm,
// -journal) and half-made files are not backups.
QList<BackupFile> findBackups(const QString& dbPath, const QString& documentsDir);

}  // namespace tijorix
