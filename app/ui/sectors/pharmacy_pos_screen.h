#pragma once

#include "sectors/sector_books.h"
#include "sectors/sector_models.h"
#include "state/change_set.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace tijorix::ui {

struct AppContext;
class TerminalHeader;
namespace sectorui {
class Notice;
}

// The chemist's counter: medicines found by brand or salt, sold by the
// strip or as loose tablets, paid in cash or by UPI (the sale lowers each
// batch's stock and enters Schedule H medicines in the register); the
// expiry radar and the Schedule H register; new batches.
class PharmacyPosScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideFrom = 700;

    // One line of the counter bill.
    struct BillLine {
        QString name;        // "Dolo 650 Tablet" or "Dolo 650 Tablet (Loose)"
        int qty = 0;
        QString type;        // "Full Strip" or "3 Tablets"
        double total = 0;
        QString batch;       // batch number
        bool isScheduleH = false;
        SectorBooks::MedicineLine line;
    };

    PharmacyPosScreen(AppContext& ctx, bool embedded, QWidget* parent = nullptr);

    void setQuery(const QString& query);
    // The batches listed for the query, in list order.
    QList<MedicineBatch> listedBatches() const;
    void addStrip(const QString& batchId);
    void addLooseTablets(const QString& batchId, int tablets);
    void removeLine(int index);
    void clearBill();
    const QList<BillLine>& bill() const { return bill_; }
    double billTotal() const;

    // Settles the bill; Schedule H lines first ask for the prescription.
    void payCash();
    void payUpi();
    // The prescription details asked for a Schedule H sale; tests answer it.
    using PrescriberAsk = std::function<std::optional<SectorBooks::Prescriber>()>;
    void setPrescriberAsk(PrescriberAsk ask) { askPrescriber_ = std::move(ask); }

    // Dialogs, open (not modal-blocking) for tests and the shell.
    QWidget* openLooseDialog(const QString& batchId);
    QWidget* openAddBatchDialog();

    int currentTab() const;
    void setCurrentTab(int index);
    QTabBar* tabBar() const { return tabs_; }
    QString noticeText() const;

private:
    QWidget* buildBilling();
    QWidget* buildRadar();
    QWidget* buildRegister();
    void refreshList();
    void refreshBill();
    void refreshRadar();
    void refreshRegister();
    void refreshTabs();
    void onStateChanged(Changes what);
    bool settle(PayMode mode);
    std::optional<SectorBooks::Prescriber> prescriber(bool& cancelled);

    AppContext& ctx_;
    bool embedded_;
    QString query_;
    QList<BillLine> bill_;
    PrescriberAsk askPrescriber_;

    TerminalHeader* header_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLineEdit* search_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    QVBoxLayout* lines_ = nullptr;
    QLabel* total_ = nullptr;
    QPushButton* cash_ = nullptr;
    QPushButton* upi_ = nullptr;
    QVBoxLayout* radar_ = nullptr;
    QVBoxLayout* register_ = nullptr;
    sectorui::Notice* notice_ = nullptr;
};

}  // namespace tijorix::ui
