#pragma once

#include "records/party.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class EmptyState;
class FeatureAppBar;
class SearchFilterModel;
class SectionCard;
class StatTile;
class SupplierAddDialog;
class SupplierDelegate;
class SupplierPaymentDialog;
class SuppliersModel;

// "Suppliers & Vendors": the shop's payables. Tiles with what the shop owes,
// how many vendors and how many are settled, a search over name, phone and
// GSTIN, and the suppliers as a ledger table on wide windows (900 px or
// more) or as cards otherwise. From here the owner adds suppliers, calls
// them and records payments made to them.
//
// The list is a SuppliersModel behind a search filter, drawn by a table view
// or a list of painted cards: a change of the books updates the rows it
// touches and the figures above them; nothing is rebuilt.
class SuppliersScreen : public QWidget {
    Q_OBJECT
public:
    explicit SuppliersScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~SuppliersScreen() override;

    struct Totals {
        double payable = 0;  // sum of the positive balances
        int count = 0;
        int settled = 0;     // balance zero or less
    };
    static Totals totalsOf(const QList<Supplier>& suppliers);

    QString query() const { return query_; }  // trimmed
    void setQuery(const QString& text);       // as if typed into the search box
    QList<Supplier> shownSuppliers() const;
    // Whether the list is the wide ledger table (else cards).
    bool showsTable() const { return table_; }
    SuppliersModel* model() const { return model_; }
    SearchFilterModel* shownModel() const { return filter_; }  // the rows as shown
    QTableView* tableView() const { return tableView_; }
    QListView* cardView() const { return cardView_; }
    SectionCard* tableCard() const { return tableCard_; }
    ClampedLabel* outstandingLabel() const { return outstanding_; }
    QLabel* noMatchLabel() const { return noMatch_; }
    EmptyState* emptyState() const { return empty_; }
    SupplierDelegate* tableDelegate() const { return tableDelegate_; }
    SupplierDelegate* cardDelegate() const { return cardDelegate_; }
    QLineEdit* searchBox() const { return search_; }
    QPushButton* addVendorButton() const { return addVendor_; }
    FeatureAppBar* appBar() const { return appBar_; }
    QPushButton* titleAddButton() const { return titleAdd_; }
    QList<StatTile*> tiles() const { return tiles_; }
    QList<ClampedLabel*> tileCaptions() const { return captions_; }

    // The actions, as the buttons run them.
    SupplierAddDialog* openAddDialog();
    SupplierPaymentDialog* openPaymentDialog(const Supplier& supplier);
    void callSupplier(const Supplier& supplier);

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
    void onAction(const QModelIndex& index, int action);
    QPushButton* addButton(const QString& text, const char* name, const char* variant);

    AppContext& ctx_;
    bool table_ = false;
    QString query_;
    double payable_ = 0;
    FeatureAppBar* appBar_ = nullptr;
    QPushButton* titleAdd_ = nullptr;
    QPushButton* addVendor_ = nullptr;
    EmptyState* empty_ = nullptr;
    QWidget* content_ = nullptr;
    QLineEdit* search_ = nullptr;
    QList<StatTile*> tiles_;
    QList<ClampedLabel*> captions_;
    SuppliersModel* model_ = nullptr;
    SearchFilterModel* filter_ = nullptr;
    SupplierDelegate* tableDelegate_ = nullptr;
    SupplierDelegate* cardDelegate_ = nullptr;
    QTableView* tableView_ = nullptr;
    QListView* cardView_ = nullptr;
    SectionCard* tableCard_ = nullptr;
    ClampedLabel* outstanding_ = nullptr;
    QLabel* noMatch_ = nullptr;
};

}  // namespace tijorix::ui
