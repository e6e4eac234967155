#pragma once

#include <QSortFilterProxyModel>
#include <functional>

namespace tijorix::ui {

// The search over a list model: shows the source rows the matcher accepts for
// the current query, in the source's order. Column 0 may show the running
// number of the row as shown ("1", "2", …) in place of the source's text.
class SearchFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // Whether the source row matches the query (as given to setQuery).
    using Matcher = std::function<bool(int sourceRow, const QString& query)>;

    SearchFilterModel(Matcher matcher, bool numberFirstColumn, QObject* parent = nullptr);

    QString query() const { return query_; }
    void setQuery(const QString& query);
    // Filters the rows again with the same query (the matcher's other
    // conditions changed).
    void refilter() { invalidateFilter(); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Matcher matcher_;
    bool numberFirstColumn_;
    QString query_;
};

}  // namespace tijorix::ui
