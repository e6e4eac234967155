#pragma once

#include "records/invoice.h"
#include "billing/invoice_notice.h"

#include <QWidget>

class QPushButton;
class QStackedWidget;
class QTabBar;
class QTimer;

namespace tijorix::ui {

struct AppContext;
class FeatureAppBar;
class InlineAlert;
class InvoiceFormTab;
class InvoiceRegisterTab;

// "GST Billing & Invoices": the tab "Bills History" (the register
// of the 100 newest invoices with their totals, search and per-invoice
// actions) and the tab "New GST Bill" (the form that builds a bill line by
// line, splits the GST, saves the invoice and writes and shares its PDF).
//
// Embedded in the shell it draws no title bar: the tab bar sits on a plain
// strip. As a page of its own the app bar "GST Billing & Invoices" is on top.
// Short messages float in a line under the tab bar (over the page, so that
// the form never moves under the pointer), with the icon and colour of their
// tone. The register rebuilds
// whenever the application state changes; the form keeps what was typed.
class InvoicesScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { HistoryTab = 0, NewBillTab = 1 };

    InvoicesScreen(AppContext& ctx, bool embedded, QWidget* parent = nullptr);
    ~InvoicesScreen() override;

    static QString titleText() { return QStringLiteral("GST Billing & Invoices"); }
    static QString noPrinterText() {
        return QStringLiteral("No paired Bluetooth thermal printer found. Please pair POS-58/80 printer in settings.");
    }
    static QString printFailedText() { return QStringLiteral("Print failed. Check printer power & connection."); }

    bool isEmbedded() const { return embedded_; }
    int currentTab() const;
    void setCurrentTab(int tab);
    QTabBar* tabBar() const { return tabs_; }
    FeatureAppBar* appBar() const { return appBar_; }  // null when embedded
    InvoiceFormTab* form() const { return form_; }
    InvoiceRegisterTab* registerTab() const { return register_; }

    // The actions on a stored invoice, as the register's buttons run them.
    void printReceipt(const Invoice& invoice);
    void sendWhatsApp(const Invoice& invoice);

    // The message line: what it says ("" when hidden), its tone and action.
    void showNotice(const InvoiceNotice& notice);
    QString noticeText() const;
    PillTone noticeTone() const;
    QPushButton* noticeAction() const { return noticeAction_; }
    InlineAlert* noticeAlert() const { return notice_; }

Q_SIGNALS:
    void backRequested();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void queueRebuild();
    void placeNotice();

    AppContext& ctx_;
    bool embedded_;
    FeatureAppBar* appBar_ = nullptr;
    QTabBar* tabs_;
    QWidget* strip_ = nullptr;
    QStackedWidget* stack_;
    InvoiceRegisterTab* register_;
    InvoiceFormTab* form_;
    QWidget* noticeBox_;
    InlineAlert* notice_;
    QPushButton* noticeAction_;
    QTimer* noticeTimer_;
    std::function<void()> noticeCallback_;
    bool rebuildQueued_ = false;
};

}  // namespace tijorix::ui
