#pragma once

#include "inventory/inventory_valuation.h"

#include <QWidget>

namespace tijorix::ui {

struct AppContext;
class AutoFitText;
class ClampedLabel;
class EmptyState;
class FeatureAppBar;
class SectionCard;
class StatusPill;
class StockRowsView;

// "Stock Analytics": the shop's stock valued at cost and at selling price,
// the gross profit locked in it, the items to reorder and the six most
// valuable stock positions. Read-only: it follows the application state's
// items and repaints when they change.
class InventoryAnalyticsScreen : public QWidget {
    Q_OBJECT
public:
    explicit InventoryAnalyticsScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~InventoryAnalyticsScreen() override;

    const InventoryValuation& valuation() const { return valuation_; }
    FeatureAppBar* appBar() const { return appBar_; }
    EmptyState* emptyState() const { return empty_; }
    SectionCard* valuationCard() const { return valuationCard_; }
    StatusPill* skuBadge() const { return skus_; }
    QString costText() const;
    QString sellingText() const;
    QString profitText() const;
    QColor sellingColor() const;
    QColor profitColor() const;
    SectionCard* reorderCard() const { return reorderCard_; }
    StockRowsView* reorderRows() const { return reorderRows_; }
    SectionCard* topCard() const { return topCard_; }
    StockRowsView* topRows() const { return topRows_; }

Q_SIGNALS:
    void backRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QWidget* buildValuation();

    AppContext& ctx_;
    InventoryValuation valuation_;
    FeatureAppBar* appBar_ = nullptr;
    EmptyState* empty_ = nullptr;
    QWidget* content_ = nullptr;
    SectionCard* valuationCard_ = nullptr;
    StatusPill* skus_ = nullptr;
    AutoFitText* cost_ = nullptr;
    ClampedLabel* selling_ = nullptr;
    ClampedLabel* profit_ = nullptr;
    SectionCard* reorderCard_ = nullptr;
    StockRowsView* reorderRows_ = nullptr;
    SectionCard* topCard_ = nullptr;
    StockRowsView* topRows_ = nullptr;
};

}  // namespace tijorix::ui
