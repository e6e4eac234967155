/*
 * Collects candidates from two folders through one shared filter, then sorts them by modification
 * time. The filter drops empty files and any path already taken, so a file matched in both folders
 * is listed once.
 */
#include "db/backup_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace tijorix {

QList<BackupFile> findBackups(const QString& dbPath, const QString& documentsDir) {
    QList<BackupFile> out;
    QSet<QString> seen;
    auto add = [&](const QFileInfo& f) {
        const QString path = f.absoluteFilePath();
        if (!f.isFile() || f.size() == 0 || seen.contains(path)) return;
        seen.insert(path);
        out << BackupFile{path, f.lastModified()};
    };

    const QFileInfo db(dbPath);
    const QString name = db.fileName();
    const QDir folder = db.absoluteDir();
    for (const QFileInfo& f : folder.entryInfoList({name + QStringLiteral("*")}, QDir::Files)) {
        const QString suffix = f.fileName().mid(name.size());
        // For a file shop.db, the file itself leaves "", its WAL "-wal" and a half-made one
        // ".creating-12-0", so all three are skipped, while shop.db.old passes.
        if (suffix.isEmpty() || suffix.startsWith(QLatin1Char('-')) || suffix.startsWith(QLatin1String(".creating")))
            continue;
        add(f);
    }
    if (!documentsDir.isEmpty())
        for (const QFileInfo& f :
             QDir(documentsDir).entryInfoList({QStringLiteral("tijorix_backup_*.json")}, QDir::Files))
            add(f);
    // Files with equal times keep the order they were found in.
    std::stable_sort(out.begin(), out.end(),
                     [](const BackupFile& a, const BackupFile& b) { return a.modified > b.modified; });
    return out;
}

}  // namespace tijorix
