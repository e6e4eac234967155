#pragma once

#include <QWidget>

class QPushButton;

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class FeatureAppBar;
class InlineAlert;
class StatTile;

// "Reports & Tax": this month's GST from the invoices of the month (summed
// in SQL), the month's GSTR-1 register as a CSV file for the accountant, and
// the newest invoice shared on WhatsApp.
class ReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsScreen(AppContext& ctx, QWidget* parent = nullptr);

    static QString titleText() { return QStringLiteral("Reports & Tax"); }
    static QString subtitleText() { return QStringLiteral("Sales, GST aur profit statements"); }

    // Reads the month's invoices (off this thread), writes them as the
    // GSTR-1 CSV to the documents folder and shares the file.
    void exportGstr1();
    void shareLastInvoice();

    bool isExporting() const { return exporting_; }
    StatTile* taxableTile() const { return taxable_; }
    StatTile* cgstSgstTile() const { return cgstSgst_; }
    StatTile* igstTile() const { return igst_; }
    QString totalText() const;
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* whatsAppButton() const { return whatsAppButton_; }
    FeatureAppBar* appBar() const { return appBar_; }
    // The message line under the exports ("" when hidden).
    QString noticeText() const;
    bool noticeIsError() const { return noticeError_; }

Q_SIGNALS:
    void backRequested();
    // The CSV was written (and handed to the share service) or not.
    void gstr1Exported(bool ok);

private:
    void refresh();
    void showNotice(const QString& text, bool error);

    AppContext& ctx_;
    bool exporting_ = false;
    bool noticeError_ = false;
    FeatureAppBar* appBar_ = nullptr;
    StatTile* taxable_ = nullptr;
    StatTile* cgstSgst_ = nullptr;
    StatTile* igst_ = nullptr;
    ClampedLabel* total_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* whatsAppButton_ = nullptr;
    InlineAlert* notice_ = nullptr;
};

}  // namespace tijorix::ui
