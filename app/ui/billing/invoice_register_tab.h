#pragma once

#include "records/invoice.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLineEdit;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace tijorix::ui {

struct AppContext;
class EmptyState;
class StatTile;

// The tab "Bills History": three figures over the invoices the application
// state holds (the 100 newest), the search box, and the register of the
// invoices that match: a table on wide windows (900 pixels and more), a card
// of rows otherwise, or an empty state. Each invoice offers printing a
// thermal receipt and sending the WhatsApp summary.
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

    bool showsTable() const { return table_ != nullptr; }
    QTableWidget* table() const { return table_; }     // on wide windows
    QWidget* cards() const { return cards_; }           // on narrower windows
    EmptyState* emptyState() const { return empty_; }   // when nothing matches
    QList<StatTile*> tiles() const { return tiles_; }

    // Redraws the figures and the register from the application state.
    void rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildRegister();
    bool wideNow() const;
    QWidget* buildTable(const QList<Invoice>& shown);
    QWidget* buildCards(const QList<Invoice>& shown);
    QWidget* actionButtons(const Invoice& invoice);

    AppContext& ctx_;
    Actions actions_;
    QString query_;
    bool wide_ = false;
    QLineEdit* search_;
    QToolButton* clear_;
    QVBoxLayout* statsHolder_;
    QVBoxLayout* registerHolder_;
    QWidget* statsWidget_ = nullptr;
    QWidget* registerWidget_ = nullptr;
    QTableWidget* table_ = nullptr;
    QWidget* cards_ = nullptr;
    EmptyState* empty_ = nullptr;
    QList<StatTile*> tiles_;
};

}  // namespace tijorix::ui
