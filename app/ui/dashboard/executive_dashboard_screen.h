#pragma once

#include "dashboard/dashboard_card.h"
#include "dashboard/dashboard_figures.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace tijorix::ui {

struct AppContext;
struct ThemeColors;

// The desktop layout of the dashboard for wide windows: greeting and banner,
// four headline cards, the shop's sales chart over a chosen period, quick
// actions, the latest transactions, inventory alerts, reminders and an AI
// copilot. Every figure is the shop's own; only a shop with no data at all
// sees sample content, and then marked as an example.
class ExecutiveDashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit ExecutiveDashboardScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~ExecutiveDashboardScreen() override;

    void setScreenOpener(DashboardCard::Opener opener);
    void rewireActions();

    // Rebuilds from the figures of the current application state.
    void rebuild(const DashboardFigures& figures);

    // True while the shop has no data and sample content is shown.
    bool showsExample() const { return figures_.empty; }
    // The four headline amounts as shown (sales, expenses, profit, GST).
    QList<double> headlineAmounts() const;

    // 0 Today, 1 7 Days, 2 30 Days, 3 This Month.
    int chartPeriod() const { return chartPeriod_; }
    void setChartPeriod(int period);

    // Asks the copilot; white space only asks nothing.
    void ask(const QString& question);
    bool copilotBusy() const { return pending_ > 0; }
    QString copilotAnswer() const { return answer_; }
    QLineEdit* questionInput() const { return input_; }

    // The store summary the copilot hands to the AI service, focused on
    // what the question asks about.
    QString copilotContext(const QString& question) const;

    // The style of the period chips; the checked one is filled.
    static QString periodChipStyle(const ThemeColors& c);

Q_SIGNALS:
    void refreshRequested();
    void answerReady();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DashboardCard::Opener opener_;
    void relayout();
    int layoutKey(int width) const;
    QWidget* buildContent(int width);
    QWidget* buildGreeting(int width);
    QWidget* buildKpis(int width);
    QWidget* buildSalesOverview(int width);
    QWidget* buildQuickActions(int width);
    QWidget* buildTransactions();
    QWidget* buildInventory();
    QWidget* buildReminders();
    QWidget* buildCopilot();
    void updateCopilot();
    QString say(const char* key, const QString& english) const;

    AppContext& ctx_;
    DashboardFigures figures_;
    int chartPeriod_ = 0;
    QString question_;
    QString answer_;
    int pending_ = 0;
    int builtKey_ = -1;
    QScrollArea* scroll_;
    QPointer<QWidget> content_;
    QWidget* copilot_ = nullptr;
    QLineEdit* input_ = nullptr;
    QLabel* answerLabel_ = nullptr;
    QWidget* busyRow_ = nullptr;
};

}  // namespace tijorix::ui
