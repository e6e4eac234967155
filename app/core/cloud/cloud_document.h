#pragma once

#include <QList>
#include <QString>

namespace tijorix {

// One field of a cloud document: text or a number.
struct CloudField {
    QString name;
    bool isNumber = false;
    QString text;
    double number = 0;

    static CloudField str(const QString& name, const QString& value) { return {name, false, value, 0}; }
    static CloudField num(const QString& name, double value) { return {name, true, {}, value}; }
};

// One record of the business as the backup sends it: written (fields) or,
// for a record deleted here, removed from the cloud.
struct CloudDocument {
    QString collection;
    QString id;
    QList<CloudField> fields;
    bool remove = false;
    // Where this record stands in its collection's order of changes; the
    // backup source uses it to remember how far a backup got.
    qint64 seq = 0;
    QString mark;
    QString markId;  // the record's key within its collection's order
};

// The records a backup has still to send, oldest change first, and the
// memory of how far earlier backups got. One source serves one business and
// one backup target (a cloud project): changing either starts afresh.
class CloudBackupSource {
public:
    virtual ~CloudBackupSource() = default;
    // How many documents (writes and removals) are waiting.
    virtual int pendingCount() = 0;
    // Up to `limit` waiting documents, in the order they must be sent.
    virtual QList<CloudDocument> nextBatch(int limit) = 0;
    // `doc` (and every document of its collection before it) is in the
    // cloud; it is not sent again unless its record changes.
    virtual void markSent(const CloudDocument& doc) = 0;
};

// What came of one backup run.
struct CloudBackupReport {
    enum class Outcome {
        complete,       // every waiting document was written
        incomplete,     // some were written, the run stopped at a failure
        failed,         // nothing could be written
        notConfigured,  // no cloud project is set: nothing was attempted
    };
    Outcome outcome = Outcome::failed;
    int written = 0;  // documents written or removed in this run
    int failed = 0;   // documents the cloud refused or never answered for
    int left = 0;     // documents still waiting for the next run
    QString error;    // why the run stopped, when it did

    bool complete() const { return outcome == Outcome::complete; }
    // "12 written, 1 failed, 340 left for the next backup"
    QString summary() const;
};

// What the cloud holds of the business's items ("pull").
struct CloudPullResult {
    enum class Status { success, offline, error };
    Status status = Status::error;
    int count = 0;
    QString error;

    bool ok() const { return status == Status::success; }
    static QString statusName(Status s);  // "success", "offline", "error"
};

// What came of deleting the cloud account.
struct CloudAccountDeletion {
    bool accountDeleted = false;
    QString error;  // why the sign-in account could not be deleted
    // The business's documents are not deleted with the account; the owner
    // is told where they remain.
    QString documentsNote;
};

}  // namespace tijorix
