#pragma once

#include "records/party.h"

#include <QWidget>

class QLineEdit;
class QListView;
class QModelIndex;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class CustomerAddDialog;
class CustomerPaymentDialog;
class CustomerDelegate;
class CustomersModel;
class EmptyState;
class FeatureAppBar;
class SearchFilterModel;
class SectionCard;
class InlineAlert;
class StatTile;

// "Customer & Udhaar Khata": the shop's credit book. Tiles with what is
// owed and paid in advance, a search over name, phone and GSTIN, and the
// customers as a ledger table on wide windows (900 px or more) or as cards
// otherwise. From here the user adds customers, records payments, calls a
// customer and sends a WhatsApp reminder with the shop's UPI payment link.
//
// The list is a CustomersModel behind a search filter, drawn by a table view
// or a list of painted cards: a change of the books updates the rows it
// touches, and the figures above them; nothing is rebuilt.
//
// embedded: shown as a section of the shell (no title bar of its own, an
// "Add Party / नया ग्राहक" button under the list). The search text stays
// across changes.
class CustomersScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNoticeMs = 4000;

    CustomersScreen(AppContext& ctx, bool embedded, QWidget* parent = nullptr);
    ~CustomersScreen() override;

    struct Totals {
        double due = 0;      // sum of positive balances
        int dueCount = 0;    // customers with a positive balance
        double advance = 0;  // sum of the magnitudes of negative balances
        int count = 0;
    };
    static Totals totalsOf(const QList<Customer>& customers);
    // Name or GSTIN containing the trimmed, lower-cased query, or the phone
    // as stored containing it; an empty query matches everyone.
    static bool matches(const Customer& customer, const QString& query);
    // "₹" and the magnitude without decimals; the sign is shown by colour and words.
    static QString balanceText(double balance);

    bool embedded() const { return embedded_; }
    QString query() const { return query_; }
    void setQuery(const QString& text);  // as if typed into the search box
    QList<Customer> shownCustomers() const;
    // Whether the list is the wide ledger table (else cards).
    bool showsTable() const { return table_; }
    CustomersModel* model() const { return model_; }
    SearchFilterModel* shownModel() const { return filter_; }  // the rows as shown
    QTableView* tableView() const { return tableView_; }
    QListView* cardView() const { return cardView_; }
    SectionCard* tableCard() const { return tableCard_; }
    SectionCard* cardsCard() const { return cardsCard_; }
    EmptyState* noMatch() const { return noMatch_; }  // null until a search finds nothing
    CustomerDelegate* tableDelegate() const { return tableDelegate_; }
    CustomerDelegate* cardDelegate() const { return cardDelegate_; }
    QLineEdit* searchBox() const { return search_; }
    QToolButton* clearButton() const { return clear_; }
    FeatureAppBar* appBar() const { return appBar_; }
    QPushButton* titleAddButton() const { return titleAdd_; }
    QList<StatTile*> tiles() const { return tiles_; }
    QString noticeText() const;  // "" when no notice is shown
    bool noticeIsError() const;

    // The actions, as the buttons and menus run them.
    CustomerAddDialog* openAddDialog();
    CustomerPaymentDialog* openPaymentDialog(const Customer& customer);
    void sendReminder(const Customer& customer);
    void callCustomer(const Customer& customer);
    // The card's actions menu for this customer (shown by its ⋮ button).
    QMenu* actionsMenu(const Customer& customer);

Q_SIGNALS:
    void backRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshFigures();
    void refreshList();
    bool wantsTable() const;
    QWidget* buildTiles();
    QWidget* buildTable();
    QWidget* buildCards();
    void fitColumns();
    void onAction(const QModelIndex& index, int action, const QPoint& globalPos);
    QPushButton* addButton(const QString& text, const char* name);
    void showNotice(const QString& text, bool error);

    AppContext& ctx_;
    bool embedded_;
    bool table_ = false;
    QString query_;
    FeatureAppBar* appBar_ = nullptr;
    QPushButton* titleAdd_ = nullptr;
    InlineAlert* notice_ = nullptr;
    QTimer* noticeTimer_ = nullptr;
    bool noticeError_ = false;
    QWidget* emptyHolder_ = nullptr;
    QVBoxLayout* emptyLayout_ = nullptr;
    QWidget* content_ = nullptr;
    QLineEdit* search_ = nullptr;
    QToolButton* clear_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QList<StatTile*> tiles_;
    QList<ClampedLabel*> captions_;
    CustomersModel* model_ = nullptr;
    SearchFilterModel* filter_ = nullptr;
    CustomerDelegate* tableDelegate_ = nullptr;
    CustomerDelegate* cardDelegate_ = nullptr;
    QTableView* tableView_ = nullptr;
    QListView* cardView_ = nullptr;
    SectionCard* tableCard_ = nullptr;
    SectionCard* cardsCard_ = nullptr;
    EmptyState* noMatch_ = nullptr;
};

}  // namespace tijorix::ui
