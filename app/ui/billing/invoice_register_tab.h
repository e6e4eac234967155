#pragma once

#include "records/invoice.h"
#include "records/period_figures.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QModelIndex;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace tijorix::ui {

struct AppContext;
class EmptyState;
class InvoiceDelegate;
class InvoicesModel;
class SearchFilterModel;
class StatTile;

// The tab "Bills History": three figures over the invoices the application
// state holds (the 100 newest), the search box, and the register of the
// invoices that match: a table on wide windows (900 pixels and more), a card
// of rows otherwise, or an empty state. Each invoice offers printing a
// thermal receipt and sending the WhatsApp summary.
//
// The register is an InvoicesModel behind a search filter, drawn by a table
// view or a list of painted cards: a new invoice is one inserted row.
class InvoiceRegisterTab : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const Invoice&)> print;
        std::function<void(const Invoice&)> whatsApp;
    };

    InvoiceRegisterTab(AppContext& ctx, bool embedded, Actions actions, QWidget* parent = nullptr);

    static QString searchHint() { return QStringLiteral("Search invoices by bill #, customer name, or GSTIN..."); }
    // "IGST" when the invoice carries IGST, else "CGST+SGST".
    static QString taxKind(const Invoice& invoice);
    // Whether the invoice number or the customer name contains the query
    // (both lower-cased); an empty query matches everything.
    static bool matches(const Invoice& invoice, const QString& query);
    static QString emptyTitle(const QString& query);
    static QString emptyMessage(const QString& query);
    // Dates in the register: "15 Mar 2026".
    static QString dateText(const Invoice& invoice);

    // The search query, already trimmed.
    QString query() const { return query_; }
    QLineEdit* searchField() const { return search_; }
    QToolButton* clearButton() const { return clear_; }
    // The invoices shown, in the application state's order.
    QList<Invoice> shownInvoices() const;

    // What is shown now: the table, the cards or the empty state (null when hidden).
    bool showsTable() const { return showing_ == Showing::Table; }
    QTableView* table() const { return showing_ == Showing::Table ? table_ : nullptr; }  // on wide windows
    QWidget* cards() const { return showing_ == Showing::Cards ? cards_ : nullptr; }     // on narrower windows
    QListView* cardView() const { return cardView_; }
    EmptyState* emptyState() const { return showing_ == Showing::Empty ? empty_ : nullptr; }  // when nothing matches
    QList<StatTile*> tiles() const { return tiles_; }
    // "+12.4% vs last mo": billed this month so far against the same days of
    // last month; empty when last month billed nothing. `up` is set to
    // whether it rose.
    static QString revenueTrend(const PeriodFigures& figures, bool* up = nullptr);
    InvoicesModel* model() const { return model_; }
    SearchFilterModel* shownModel() const { return filter_; }  // the rows as shown
    InvoiceDelegate* tableDelegate() const { return tableDelegate_; }
    InvoiceDelegate* cardDelegate() const { return cardDelegate_; }
    // The card's actions menu for this invoice (shown by its ⋮ button).
    QMenu* actionsMenu(const Invoice& invoice);

    // Brings the figures and the register up to the application state; rows
    // that did not change are left alone.
    void rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Showing { None, Table, Cards, Empty };
    void refreshFigures();
    void refreshRegister();
    bool wideNow() const;
    QWidget* buildTable();
    QWidget* buildCards();
    void onAction(const QModelIndex& index, int action, const QPoint& globalPos);

    AppContext& ctx_;
    Actions actions_;
    QString query_;
    Showing showing_ = Showing::None;
    QLineEdit* search_;
    QToolButton* clear_;
    QVBoxLayout* registerHolder_;
    InvoicesModel* model_;
    SearchFilterModel* filter_;
    InvoiceDelegate* tableDelegate_ = nullptr;
    InvoiceDelegate* cardDelegate_ = nullptr;
    QWidget* tableBox_ = nullptr;
    QLabel* tableTitle_ = nullptr;
    QTableView* table_ = nullptr;
    QWidget* cards_ = nullptr;
    QListView* cardView_ = nullptr;
    EmptyState* empty_ = nullptr;
    QList<StatTile*> tiles_;
};

}  // namespace tijorix::ui
