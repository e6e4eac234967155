#pragma once

#include "sectors/sector_books.h"
#include "sectors/sector_models.h"
#include "state/change_set.h"

#include <QList>
#include <QWidget>

class QBoxLayout;
class QGridLayout;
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

// The restaurant counter: a touch menu and a running bill with 5 % GST on
// food, settled in cash or by UPI (the sale is written with its kitchen
// ticket), or sent to the kitchen unpaid on a table's running bill ("Print
// KOT & Bill") and settled later from the list of running tables; and the
// kitchen display, where tickets move from pending to served.
class RestaurantPosScreen : public QWidget {
    Q_OBJECT
public:
    struct Dish {
        QString name;
        double rate = 0;
        QString category;
        bool veg = true;
        QString portion;
    };
    static const QList<Dish>& menu();
    static const QStringList& categories();
    static constexpr int kSideBySideFrom = 760;
    // Dish columns for a menu this wide: 2 below 450, else width ÷ 200 kept
    // between 2 and 4.
    static int columnsFor(int width);

    RestaurantPosScreen(AppContext& ctx, bool embedded, QWidget* parent = nullptr);

    // ---- the bill (lines matched by dish name) --------------------------------
    const QList<KotItem>& cart() const { return cart_; }
    void addDish(const QString& name);
    void decrease(const QString& name);
    void removeLine(const QString& name);
    // Empties the cart and moves to the next token.
    void clearCart();
    SectorBooks::FoodTotals totals() const;
    QString tokenText() const;
    void setTokenText(const QString& text);

    // ---- the menu ------------------------------------------------------------
    void setCategory(const QString& category);
    void setQuery(const QString& query);
    QStringList visibleDishes() const;

    // ---- settling ------------------------------------------------------------
    void payCash();
    void payUpi();
    void printKotAndBill();
    void settleTable(const QString& tableId, PayMode mode);

    int currentTab() const;
    void setCurrentTab(int index);
    QTabBar* tabBar() const { return tabs_; }
    QString noticeText() const;
    QPushButton* cashButton() const { return cash_; }
    QPushButton* upiButton() const { return upi_; }
    QPushButton* printButton() const { return print_; }
    bool isSideBySide() const { return sideBySide_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildBilling();
    QWidget* buildBillPanel();
    QWidget* buildKitchen();
    void refreshMenu();
    void refreshBill();
    void refreshTables();
    void refreshKitchen();
    void refreshTabs();
    void placePanels();
    void onStateChanged(Changes what);
    // Writes the counter order with its sale; true when stored.
    bool settleCounter(PayMode mode);

    AppContext& ctx_;
    bool embedded_;
    QList<KotItem> cart_;
    QString category_ = QStringLiteral("All");
    QString query_;
    int tokenCounter_ = 101;
    bool sideBySide_ = true;
    int columns_ = 0;

    TerminalHeader* header_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QBoxLayout* split_ = nullptr;
    QWidget* menuPane_ = nullptr;
    QWidget* billPane_ = nullptr;
    QLineEdit* search_ = nullptr;
    QList<QPushButton*> categoryChips_;
    QGridLayout* dishGrid_ = nullptr;
    QWidget* dishHost_ = nullptr;
    QLineEdit* token_ = nullptr;
    QPushButton* dineIn_ = nullptr;
    QPushButton* parcel_ = nullptr;
    QPushButton* clear_ = nullptr;
    QVBoxLayout* lines_ = nullptr;
    QLabel* subtotal_ = nullptr;
    QLabel* gst_ = nullptr;
    QLabel* net_ = nullptr;
    QPushButton* upi_ = nullptr;
    QPushButton* cash_ = nullptr;
    QPushButton* print_ = nullptr;
    QVBoxLayout* tables_ = nullptr;
    QVBoxLayout* tickets_ = nullptr;
    sectorui::Notice* notice_ = nullptr;
};

}  // namespace tijorix::ui
