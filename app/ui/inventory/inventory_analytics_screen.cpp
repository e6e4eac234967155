/*
 * Shows the figures of an InventoryValuation worked out from the application state's items. The
 * constructor builds the widget tree once with empty texts, then calls refresh(), which fills it;
 * later runs of refresh() come from the state's change signal. Two siblings share one column, the
 * empty notice and the content with its three cards, and refresh() shows one or the other by the
 * item count. The text getters read the labels back, so they give what the last fill wrote.
 */
#include "inventory/inventory_analytics_screen.h"

#include "app/app_context.h"
#include "components/auto_fit_text.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/page_body.h"
#include "components/section_card.h"
#include "components/status_pill.h"
#include "foundation/money.h"
#include "inventory/stock_rows_view.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

QString stockText(double quantity, const QString& unit) { return money::whole(quantity) + QLatin1Char(' ') + unit; }

// A caption over a figure, as the valuation card shows its second line.
QWidget* figure(const QString& caption, ClampedLabel* value) {
    // The box starts without a parent; buildValuation() adds it to a layout, which gives it one,
    // and the layout here makes the caption and `value` children of the box.
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* c = new ClampedLabel(caption);
    c->setFont(AppTheme::uiFont(9.5));
    c->setColorRole(ClampedLabel::ColorRole::Secondary);
    c->setMaxLines(1);
    value->setFont(AppTheme::money(15));
    value->setMaxLines(1);
    v->addWidget(c);
    v->addWidget(value);
    return box;
}

}  // namespace

InventoryAnalyticsScreen::InventoryAnalyticsScreen(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("InventoryAnalyticsScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    appBar_ = new FeatureAppBar(QStringLiteral("Stock Analytics"));
    connect(appBar_, &FeatureAppBar::backRequested, this, &InventoryAnalyticsScreen::backRequested);
    root->addWidget(appBar_);

    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);
    empty_ = new EmptyState(QStringLiteral("📦"), QStringLiteral("Koi Item Stock Data Nahi Hai"),
                            QStringLiteral("Analytics dekhne ke liye pehle Items tab mein products add karein."));
    v->addWidget(empty_);

    // One widget holds all three cards, so refresh() can hide them with a single call when there
    // are no items.
    content_ = new QWidget;
    auto* cv = new QVBoxLayout(content_);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(14);
    cv->addWidget(buildValuation());
    reorderRows_ = new StockRowsView;
    reorderRows_->setObjectName(QStringLiteral("reorderRows"));
    // The "(0)" is a starting text: refresh() writes the real count, and hides the card when there
    // is nothing to reorder.
    reorderCard_ = new SectionCard(QStringLiteral("Low Stock & Reorder Alerts (0)"), QString(), nullptr, reorderRows_,
                                   QMargins(14, 14, 14, 8), AppTheme::colors(this).danger);
    cv->addWidget(reorderCard_);
    topRows_ = new StockRowsView;
    topRows_->setObjectName(QStringLiteral("topRows"));
    topCard_ = new SectionCard(QStringLiteral("Top Valued Stock Assets"), QString(), nullptr, topRows_,
                               QMargins(14, 14, 14, 8));
    cv->addWidget(topCard_);
    v->addWidget(content_);
    // The stretch takes the spare height, so short content stays at the top instead of spreading
    // out.
    v->addStretch(1);
    root->addWidget(new PageBody(column, false), 1);

    // Passing `this` as the context ends the connection when the screen is destroyed, so the
    // lambda can't run on a dead screen.
    connect(&ctx_.state, &AppState::changed, this, [this](Changes what) {
        // `what` can carry several changes at once; one of these two is enough, and other changes
        // cost no recalculation.
        if (what & (Change::Items | Change::Business)) refresh();
    });
    // The signal tells of later changes only, so the first fill is done by hand. It has to come
    // last, as refresh() uses every card and list made above.
    refresh();
}

InventoryAnalyticsScreen::~InventoryAnalyticsScreen() = default;

// Sets cost_, selling_, profit_, skus_ and valuationCard_, so it must run before the first
// refresh().
QWidget* InventoryAnalyticsScreen::buildValuation() {
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    cost_ = new AutoFitText(QString(), AppTheme::money(26), Qt::AlignLeft | Qt::AlignVCenter);
    cost_->setObjectName(QStringLiteral("costValuation"));
    v->addWidget(cost_);

    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    selling_ = new ClampedLabel(QString());
    selling_->setObjectName(QStringLiteral("sellingWorth"));
    // A function rather than a fixed colour, so the label can ask for the current theme's colour
    // again.
    selling_->setColorFunction([this] { return sellingColor(); });
    profit_ = new ClampedLabel(QString());
    profit_->setObjectName(QStringLiteral("grossProfit"));
    profit_->setColorFunction([this] { return profitColor(); });
    // Equal stretch factors let the two figures share the width of the row evenly.
    row->addWidget(figure(QStringLiteral("Selling Worth"), selling_), 1);
    row->addWidget(figure(QStringLiteral("Estimated Gross Profit"), profit_), 1);
    v->addLayout(row);

    skus_ = new StatusPill(QString(), PillTone::Primary);
    skus_->setObjectName(QStringLiteral("skuBadge"));
    valuationCard_ = new SectionCard(QStringLiteral("Total Inventory Valuation (Cost)"), QString(), skus_, body,
                                     QMargins(16, 16, 16, 16));
    return valuationCard_;
}

QString InventoryAnalyticsScreen::costText() const { return cost_->text(); }
QString InventoryAnalyticsScreen::sellingText() const { return selling_->text(); }
QString InventoryAnalyticsScreen::profitText() const { return profit_->text(); }
QColor InventoryAnalyticsScreen::sellingColor() const { return AppTheme::colors(this).success; }
QColor InventoryAnalyticsScreen::profitColor() const { return AppTheme::colors(this).accent; }

void InventoryAnalyticsScreen::paintEvent(QPaintEvent*) {
    // The colour is looked up at each paint, so a repaint after a theme change fills with the new
    // background.
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

void InventoryAnalyticsScreen::refresh() {
    // Stored before the early return below, so valuation() is up to date even when there are no
    // items.
    valuation_ = InventoryValuation::of(ctx_.state.items());
    const InventoryValuation& v = valuation_;
    empty_->setVisible(v.itemCount == 0);
    content_->setVisible(v.itemCount > 0);
    // The labels and lists keep their earlier contents here, out of sight with content_, until a
    // refresh that finds items.
    if (v.itemCount == 0) return;

    skus_->setText(QString::number(v.itemCount) + QStringLiteral(" Unique SKUs"));
    cost_->setText(money::inr(v.cost, 0));
    selling_->setText(money::inr(v.sellingWorth, 0));
    profit_->setText(money::inr(v.estimatedGrossProfit(), 0));

    // The title and rows are still set when the card is hidden, so no old alerts remain in it.
    reorderCard_->setVisible(!v.reorder.isEmpty());
    reorderCard_->titleLabel()->setText(QStringLiteral("Low Stock & Reorder Alerts (") +
                                        QString::number(v.reorder.size()) + QLatin1Char(')'));
    QList<StockRowsView::Row> reorder;
    reorder.reserve(v.reorder.size());
    // An item in kg with a threshold of 5 and a stock of 3 reads "Reorder Level: 5 kg" and "Left:
    // 3 kg".
    for (const Item& i : v.reorder)
        reorder << StockRowsView::Row{i.name, QStringLiteral("Reorder Level: ") + stockText(i.reorderThreshold, i.unit),
                                      QStringLiteral("Left: ") + stockText(i.stock, i.unit), true, PillTone::Danger};
    reorderRows_->setRows(std::move(reorder));

    QList<StockRowsView::Row> top;
    // Rows keep the order and number the valuation gives. The middle text shows stock × rate,
    // while the amount comes from valueOf(), so the rule for an item's value stays in one place.
    for (const Item& i : v.topValued)
        top << StockRowsView::Row{i.name,
                                  stockText(i.stock, i.unit) + QStringLiteral(" × ") + money::inr(i.rate, 0),
                                  money::inr(InventoryValuation::valueOf(i), 0), false, PillTone::Neutral};
    topRows_->setRows(std::move(top));
}

}  // namespace tijorix::ui
