/*
 * Filters source rows through a caller's matcher and can number the rows left.
 */
#include "components/search_filter_model.h"

namespace tijorix::ui {

SearchFilterModel::SearchFilterModel(Matcher matcher, bool numberFirstColumn, QObject* parent)
    : QSortFilterProxyModel(parent), matcher_(std::move(matcher)), numberFirstColumn_(numberFirstColumn) {}

void SearchFilterModel::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    invalidateFilter();
}

// The number comes from the proxy's row, so the source's row 7 shown third reads "3".
QVariant SearchFilterModel::data(const QModelIndex& index, int role) const {
    if (numberFirstColumn_ && index.column() == 0 && role == Qt::DisplayRole) return QString::number(index.row() + 1);
    return QSortFilterProxyModel::data(index, role);
}

// With no matcher set, every row is accepted.
bool SearchFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return !matcher_ || matcher_(sourceRow, query_);
}

}  // namespace tijorix::ui
