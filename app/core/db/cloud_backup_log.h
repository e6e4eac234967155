#pragma once

#include "cloud/cloud_document.h"

#include <QString>
#include <functional>
#include <map>

namespace tijorix {

class SqliteConnection;

// What the cloud backup has still to send, read from the books.
//
// Every backed-up table carries change_seq, raised by a trigger on each
// insert and update to one more than the table's highest (so the rows in
// change_seq order are the order of their last changes); a delete leaves a
// row in cloud_deletions. cloud_backup_marks remembers, per backup target,
// business and collection, the (change_seq, id) of the last document the
// cloud confirmed: what lies after it is waiting. Rows written before the
// log existed have change_seq 0 and go in id order in the first backup.
class CloudBackupLog final : public CloudBackupSource {
public:
    // `now` gives the upload time written into "updatedAt" fields.
    CloudBackupLog(SqliteConnection& conn, QString target, QString businessId,
                   std::function<QString()> now);
    // Remembers what was confirmed and not yet saved.
    ~CloudBackupLog() override;

    int pendingCount() override;
    QList<CloudDocument> nextBatch(int limit) override;
    void markSent(const CloudDocument& doc) override;

    // The collections in the order a backup sends them.
    static const QStringList& collections();

    // Saves the marks of the documents confirmed since the last save (in one
    // transaction; done before each batch and each count, so a crash costs
    // at most one batch sent again).
    void flush();

    // The schema step that adds the log (change_seq columns, their indexes
    // and triggers, cloud_deletions, cloud_backup_marks).
    static void createLog(SqliteConnection& conn);
    // The schema step that adds the sector counters' records to the log
    // (and a lasting id to the two registers that had none).
    static void addSectorRecords(SqliteConnection& conn);

private:
    struct Mark {
        qint64 seq = -1;
        QString id;
    };
    Mark markOf(const QString& collection);

    std::map<QString, Mark> pending_;

    SqliteConnection& conn_;
    QString target_;
    QString businessId_;
    std::function<QString()> now_;
};

}  // namespace tijorix
