#pragma once

#include "theme/app_theme.h"

#include <QList>
#include <QWidget>

namespace tijorix::ui {

// A list of stock rows drawn in one widget: a bold name with a detail line
// under it, and on the right either a figure or a badge. Only the rows in
// the repainted area are drawn, so a shop with thousands of items to reorder
// costs what is on screen; the widget is as tall as its rows (the page
// scrolls, not the list).
class StockRowsView : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString name;
        QString detail;
        QString trailing;      // the figure or the badge's text
        bool badge = false;    // the trailing text as a pill of `tone`
        PillTone tone = PillTone::Neutral;
        bool operator==(const Row&) const = default;
    };
    static constexpr int kRowHeight = 54;

    explicit StockRowsView(QWidget* parent = nullptr);

    void setRows(QList<Row> rows);
    const QList<Row>& rows() const { return rows_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Row> rows_;
};

}  // namespace tijorix::ui
