#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

namespace tijorix::ui {

// A table model over a list of records that carry a string `id` and compare
// with ==. setRecords() brings the rows to a new list in place: rows whose id
// went away are removed, new ids are inserted where the new list has them,
// rows whose record changed report dataChanged, and a list equal to the one
// shown reports nothing. The model resets only when the records kept moved
// relative to each other, when nothing of the old list survives, or when the
// scope (the business the list belongs to) changed.
//
// Subclasses give the columns and data(); records(), at() and rowCount() are
// here.
template <typename Record>
class RecordListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    const QList<Record>& records() const { return rows_; }
    const Record& at(int row) const { return rows_.at(row); }
    // The row of the record with this id, or -1.
    int rowOf(const QString& id) const {
        for (int i = 0; i < rows_.size(); ++i)
            if (rows_.at(i).id == id) return i;
        return -1;
    }

    void setRecords(const QList<Record>& next, const QString& scope = {}) {
        if (scope != scope_ || (rows_.isEmpty() && !next.isEmpty())) {
            scope_ = scope;
            reset(next);
            return;
        }
        QHash<QString, int> nextRow;
        nextRow.reserve(next.size());
        for (int i = 0; i < next.size(); ++i) nextRow.insert(next.at(i).id, i);

        // Rows that went away, removed in runs from the back.
        int kept = 0;
        for (int i = static_cast<int>(rows_.size()) - 1; i >= 0;) {
            if (nextRow.contains(rows_.at(i).id)) {
                ++kept;
                --i;
                continue;
            }
            int first = i;
            while (first > 0 && !nextRow.contains(rows_.at(first - 1).id)) --first;
            if (kept == 0 && first == 0) {  // nothing survives: start over
                reset(next);
                return;
            }
            beginRemoveRows({}, first, i);
            rows_.remove(first, i - first + 1);
            endRemoveRows();
            i = first - 1;
        }

        // The rows kept must stand in the new list's order.
        int last = -1;
        for (const Record& r : rows_) {
            const int at = nextRow.value(r.id);
            if (at < last) {
                reset(next);
                return;
            }
            last = at;
        }

        // New rows, inserted in runs where the new list has them.
        QHash<QString, int> keptIds;
        keptIds.reserve(rows_.size());
        for (int i = 0; i < rows_.size(); ++i) keptIds.insert(rows_.at(i).id, i);
        for (int i = 0; i < next.size();) {
            if (keptIds.contains(next.at(i).id)) {
                ++i;
                continue;
            }
            int end = i;
            while (end + 1 < next.size() && !keptIds.contains(next.at(end + 1).id)) ++end;
            beginInsertRows({}, i, end);
            for (int k = i; k <= end; ++k) rows_.insert(k, next.at(k));
            endInsertRows();
            i = end + 1;
        }

        // Same ids in the same order now: report the records that changed.
        const int lastColumn = columnCount() - 1;
        for (int i = 0; i < next.size();) {
            if (rows_.at(i) == next.at(i)) {
                ++i;
                continue;
            }
            int end = i;
            rows_[i] = next.at(i);
            while (end + 1 < next.size() && !(rows_.at(end + 1) == next.at(end + 1))) {
                ++end;
                rows_[end] = next.at(end);
            }
            Q_EMIT dataChanged(index(i, 0), index(end, lastColumn));
            i = end + 1;
        }
    }

private:
    void reset(const QList<Record>& next) {
        beginResetModel();
        rows_ = next;
        endResetModel();
    }

    QList<Record> rows_;
    QString scope_;
};

}  // namespace tijorix::ui
