#pragma once

#include "accounting/ca_reports_data.h"
#include "accounting/income_tax.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class QStackedWidget;
class QTabBar;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace tijorix::ui {

struct AppContext;
class FeatureAppBar;
class InlineAlert;
class ReportPeriodChooser;
class SpinnerRing;

// "CA & GST Reports": GSTR-1, GSTR-3B, the income-tax estimate under the
// presumptive schemes, profit and loss, balance sheet and today's day book,
// read on a worker thread over the whole of each period, and the compliance
// package written to the documents folder and shared.
class CaReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit CaReportsScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~CaReportsScreen() override;

    static QString titleText() { return QStringLiteral("CA & GST Reports"); }
    enum Tab { Gstr1Tab, Gstr3bTab, ItrTab, PnlTab, BalanceSheetTab, DaybookTab };
    static QStringList tabTitles();
    // "Tijorix_CA_Report_20260915.csv"
    static QString packageFileName(const QDate& day);

    // Reads the statements again for the chosen periods (off this thread);
    // a reading still under way is overtaken and its result dropped.
    void loadData();
    // Writes the compliance package and shares the file; when the file
    // cannot be written or shared, shares the text.
    void exportCaBundle();

    bool isLoading() const { return loading_; }
    bool isExporting() const { return exporting_; }
    const CaReportsData& data() const { return data_; }
    // The estimate the income-tax tab shows; none before the statements.
    std::optional<IncomeTaxEstimate> incomeTaxEstimate() const;
    int currentTab() const;
    void setCurrentTab(int tab);
    QWidget* tabPage(int tab) const;
    QTabBar* tabBar() const { return tabs_; }
    ReportPeriodChooser* periodChooser() const { return chooser_; }
    QToolButton* exportButton() const { return exportButton_; }
    FeatureAppBar* appBar() const { return appBar_; }
    // The message line under the tabs ("" when hidden).
    QString noticeText() const;
    bool noticeIsError() const { return noticeError_; }

Q_SIGNALS:
    void backRequested();
    // A reading (of the latest request) has arrived and is shown.
    void loaded();
    // The package went out: as the file at `path`, or as text (path empty).
    void exported(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showData();
    void rebuildTab(int tab);
    QWidget* buildGstr1View();
    QWidget* buildGstr3bView();
    QWidget* buildItrEstimatorView();
    QWidget* buildPnlView();
    QWidget* buildBalanceSheetView();
    QWidget* buildDaybookView();
    void showNotice(const QString& text, bool error);
    void finishExport(const QString& package, const QString& error);

    AppContext& ctx_;
    bool loading_ = true;
    bool exporting_ = false;
    quint64 generation_ = 0;
    CaReportsData data_;
    FeatureAppBar* appBar_ = nullptr;
    QToolButton* exportButton_ = nullptr;
    ReportPeriodChooser* chooser_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* body_ = nullptr;  // the spinner, then the tabs
    SpinnerRing* spinner_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QList<QVBoxLayout*> tabColumns_;
    InlineAlert* notice_ = nullptr;
    bool noticeError_ = false;
    QTimer* reloadTimer_ = nullptr;
};

}  // namespace tijorix::ui
