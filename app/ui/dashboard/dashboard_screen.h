#pragma once

#include "dashboard/dashboard_card.h"
#include "dashboard/dashboard_figures.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace tijorix::ui {

struct AppContext;
class ExecutiveDashboardScreen;

// Tab 0 of the shell: the shop's headline figures, a bar chart of them, who
// owes money, the latest ledger entries and shortcuts into the working
// screens. Wide windows where the dashboard itself has room get the
// executive layout; everything else the compact one. Owns no data: it
// rebuilds whenever the application state, language or theme changes.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    // embedded: hosted as a shell tab (page insets leave room for the
    // shell's bottom bar on compact windows).
    DashboardScreen(AppContext& ctx, bool embedded, QWidget* parent = nullptr);
    ~DashboardScreen() override;

    // The executive layout needs a wide window (>= 900) and at least 720
    // pixels for the dashboard itself.
    static bool useExecutive(int windowWidth, int availableWidth);

    bool showsExecutive() const { return executiveShown_; }
    ExecutiveDashboardScreen* executive() const { return executive_; }
    QWidget* compact() const { return compact_; }
    const DashboardFigures& figures() const { return figures_; }
    int overviewPeriod() const { return overviewPeriod_; }
    bool insightShown() const { return showInsight_; }

    // What the actions of both layouts can open; without one they stay
    // disabled with a tooltip.
    void setScreenOpener(DashboardCard::Opener opener);
    // Asks the opener again which targets exist (after the host gained one).
    void rewireActions();

    // The compact layout's texts for a greeting ("Namaste, Asha 👋"): the
    // first word of the shop's name that is not a blessing or firm prefix.
    static QString firstWord(const QString& businessName);
    // "Sync Now" before a cloud account is connected.
    static QString cloudNotConnectedTitle() { return QStringLiteral("Cloud abhi connected nahi hai"); }
    static QString cloudNotConnectedText() {
        return QStringLiteral("Backup ke liye \"Cloud Backend & AI Keys\" mein Firebase jodein aur cloud account se "
                              "sign in karein. Tab tak saara data is device par safe hai.");
    }

Q_SIGNALS:
    // "See All" of the quick actions: the shell opens its drawer, if it has one.
    void drawerRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void rebuildExecutive();
    void rebuildCompact();
    int windowWidthNow() const;
    void chooseLayout();
    QWidget* buildCompact();
    QWidget* buildGreeting();
    QWidget* buildSyncBar();
    QWidget* buildMetricGrid();
    QWidget* buildQuickActions();
    QWidget* buildInsight();
    QWidget* buildOverview();
    QWidget* buildDues();
    QWidget* buildRecentEntries();
    QString tr_(const char* key) const;
    // The line under a figure card's amount (0 sales, 1 expenses, 2 profit,
    // 3 GST); it follows the figures above it.
    QString captionFor(int card) const;
    static QString trendTip();

    AppContext& ctx_;
    bool embedded_;
    DashboardFigures figures_;
    int overviewPeriod_ = 0;
    DashboardCard::Opener opener_;
    bool compactStale_ = true;
    bool executiveStale_ = true;
    bool showInsight_ = true;
    bool executiveShown_ = false;
    bool rebuildQueued_ = false;
    QStackedLayout* stack_;
    QPointer<QWidget> compact_;
    ExecutiveDashboardScreen* executive_;
};

}  // namespace tijorix::ui
