/*
 * Builds the billing page as a tab bar over a stack of two pages, with a floating message line
 * laid over both. The register hands a chosen invoice back through two callbacks, which print it
 * or send it by WhatsApp, and the form sends its messages through a third. A change of the
 * application state refreshes both pages at once, while a palette change goes through
 * queueRebuild() so that a burst of events costs one refresh. The message line is outside the
 * layout, so placeNotice() must set its geometry on a resize and before it is shown.
 */
#include "billing/invoices_screen.h"

#include "app/app_context.h"
#include "services/app_services.h"
#include "components/feature_app_bar.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "billing/invoice_form_tab.h"
#include "billing/invoice_register_tab.h"
#include "devices/thermal_printer_service.h"
#include "parties/whatsapp_service.h"
#include "state/app_state.h"
#include "theme/app_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tijorix::ui {

InvoicesScreen::InvoicesScreen(AppContext& ctx, bool embedded, QWidget* parent)
    : QWidget(parent), ctx_(ctx), embedded_(embedded), tabs_(new QTabBar), stack_(new QStackedWidget) {
    setObjectName(QStringLiteral("invoicesScreen"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    if (!embedded_) {
        appBar_ = new FeatureAppBar(titleText());
        connect(appBar_, &FeatureAppBar::backRequested, this, &InvoicesScreen::backRequested);
        v->addWidget(appBar_);
    }

    tabs_->setObjectName(QStringLiteral("invoiceTabs"));
    tabs_->addTab(QStringLiteral("Bills History"));
    tabs_->addTab(QStringLiteral("New GST Bill"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    strip_ = new QWidget;
    strip_->setObjectName(QStringLiteral("tabStrip"));
    auto* sh = new QHBoxLayout(strip_);
    sh->setContentsMargins(16, 4, 16, 0);
    sh->addWidget(tabs_);
    sh->addStretch(1);
    v->addWidget(strip_);

    // The message line under the tab bar: always in view, whatever is
    // scrolled, and laid over the page rather than into it, so that showing
    // or hiding it never moves the form.
    noticeBox_ = new QWidget(this);
    noticeBox_->setObjectName(QStringLiteral("noticeBox"));
    auto* nh = new QHBoxLayout(noticeBox_);
    nh->setContentsMargins(16, 8, 16, 0);
    nh->setSpacing(8);
    notice_ = new InlineAlert({}, PillTone::Success, QStringLiteral("✓"));
    notice_->setObjectName(QStringLiteral("invoiceNotice"));
    nh->addWidget(notice_, 1);
    noticeAction_ = new QPushButton;
    noticeAction_->setObjectName(QStringLiteral("noticeAction"));
    noticeAction_->setProperty("tjxVariant", QStringLiteral("tonal"));
    noticeAction_->setCursor(Qt::PointingHandCursor);
    nh->addWidget(noticeAction_, 0, Qt::AlignVCenter);
    noticeBox_->hide();
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setSingleShot(true);
    connect(noticeTimer_, &QTimer::timeout, noticeBox_, &QWidget::hide);
    connect(noticeAction_, &QPushButton::clicked, this, [this] {
        // The callback is copied before it runs because it may itself call showNotice(), which
        // overwrites noticeCallback_. Hiding the line first also keeps a message shown by the
        // action on screen.
        auto action = noticeCallback_;
        noticeBox_->hide();
        if (action) action();
    });

    InvoiceRegisterTab::Actions actions;
    actions.print = [this](const Invoice& inv) { printReceipt(inv); };
    actions.whatsApp = [this](const Invoice& inv) { sendWhatsApp(inv); };
    register_ = new InvoiceRegisterTab(ctx_, embedded_, actions);
    form_ = new InvoiceFormTab(ctx_, embedded_, [this](const InvoiceNotice& n) { showNotice(n); });
    stack_->addWidget(register_);
    stack_->addWidget(form_);
    v->addWidget(stack_, 1);

    connect(tabs_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);
    setCurrentTab(HistoryTab);

    connect(&ctx_.state, &AppState::changed, this, [this] {
        register_->rebuild();
        form_->refreshFromState();
    });
}

InvoicesScreen::~InvoicesScreen() = default;

void InvoicesScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A theme switch: the colours drawn into the register and the lines.
    if (event->type() == QEvent::PaletteChange) queueRebuild();
}

void InvoicesScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeNotice();
}

void InvoicesScreen::placeNotice() {
    // QRect::bottom() is top + height - 1, so one is added to reach the first free row: a strip at
    // y 0 that is 40 high has bottom 39 and the line starts at 40.
    const int top = strip_->geometry().bottom() + 1;
    // A widget without height-for-width answers -1, and then the size hint gives the height.
    noticeBox_->setGeometry(0, top, width(), noticeBox_->heightForWidth(width()) > 0
                                                 ? noticeBox_->heightForWidth(width())
                                                 : noticeBox_->sizeHint().height());
}

void InvoicesScreen::queueRebuild() {
    // Further calls return while one refresh is pending. The zero timer runs it once control is
    // back in the event loop, and the flag is cleared first so that a palette change during the
    // refresh can queue another.
    if (rebuildQueued_) return;
    rebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildQueued_ = false;
        register_->rebuild();
        form_->refreshFromState();
    });
}

int InvoicesScreen::currentTab() const { return tabs_->currentIndex(); }

void InvoicesScreen::setCurrentTab(int tab) {
    // Both are set by hand since QTabBar emits currentChanged only when the index really changes;
    // adding the first tab already made index 0 current.
    tabs_->setCurrentIndex(tab);
    stack_->setCurrentIndex(tab);
}

void InvoicesScreen::showNotice(const InvoiceNotice& notice) {
    notice_->setText(notice.text);
    notice_->setTone(notice.tone);
    const QString glyph = InlineAlert::glyphFor(notice.tone);
    notice_->iconBadge()->setGlyph(glyph);
    notice_->iconBadge()->setVisible(!glyph.isEmpty());
    noticeCallback_ = notice.action;
    noticeAction_->setText(notice.actionText);
    // The button needs both a caption and a function; with just one of them it stays hidden.
    noticeAction_->setVisible(!notice.actionText.isEmpty() && notice.action);
    placeNotice();
    noticeBox_->show();
    // The stack joins the screen after the line was created and so lies above it; without raise()
    // the page would cover the message.
    noticeBox_->raise();
    // Starting a running timer restarts it, so a new message gets its full time; zero or a
    // negative ms means 4000.
    noticeTimer_->start(notice.ms > 0 ? notice.ms : 4000);
}

QString InvoicesScreen::noticeText() const { return noticeBox_->isVisibleTo(this) ? notice_->text() : QString(); }

PillTone InvoicesScreen::noticeTone() const { return notice_->tone(); }

// The first paired printer is used, with no choice offered; without a business the request ends
// with no message.
void InvoicesScreen::printReceipt(const Invoice& invoice) {
    const auto& biz = ctx_.state.business();
    if (!biz) return;
    ThermalPrinterService& printer = ctx_.services.printer();
    const QList<BluetoothPrinterDevice> printers = printer.getPairedPrinters();
    if (printers.isEmpty()) {
        showNotice({noPrinterText(), PillTone::Warning, {}, {}, 4000});
        return;
    }
    const BluetoothPrinterDevice& first = printers.first();
    if (printer.printInvoiceDirect(first.address, *biz, invoice))
        showNotice({QStringLiteral("Receipt printed to ") + first.name + QLatin1Char('!'), PillTone::Success, {}, {}, 4000});
    else
        showNotice({printFailedText(), PillTone::Danger, {}, {}, 4000});
}

void InvoicesScreen::sendWhatsApp(const Invoice& invoice) {
    const auto& biz = ctx_.state.business();
    if (!biz) return;
    // A message appears only when the send fails and the service gives a reason for it.
    QString error;
    if (!ctx_.services.whatsApp().sendInvoiceSummary(*biz, invoice, &error) && !error.isEmpty())
        showNotice({error, PillTone::Danger, {}, {}, 5000});
}

}  // namespace tijorix::ui
