/*
 * Shows one UPI payment request as a QR code and waits in a modal dialog for a payment event that
 * covers it. The constructor fixes the reference, payload and image first, because the waiting
 * page is laid out differently when there is no image. From then on two timers and one signal
 * drive it: the ticker counts down, the listener's signal turns the stack to the receipt page, and
 * the close timer accepts the dialog a moment later. However the dialog ends, done() stops both
 * timers and cuts the signal. The static show() functions wrap all this in a blocking call that
 * gives a yes or no.
 */
#include "payments/dynamic_upi_qr_dialog.h"

#include "app/app_context.h"
#include "components/clamped_label.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "components/status_pill.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "payments/upi_listener_service.h"
#include "services/app_services.h"
#include "payments/upi_qr.h"
#include "state/app_state.h"
#include "theme/app_theme.h"
#include "foundation/money.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace tijorix::ui {

namespace {

// The sample payers of the test simulator.
const QString kPhonePePayer = QStringLiteral("Rahul Sharma");
const QString kGooglePayPayer = QStringLiteral("Priya Patel");

// White in both themes, so the code always scans: dark modules on light.
class WhiteCard : public QWidget {
public:
    explicit WhiteCard(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    // The half-pixel inset centres the one-pixel pen inside the widget: a 100 px wide card is
    // stroked from 0.5 to 99.5, so no side of the border is cut off at the edge.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::colors(this).border, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

// A quiet framed box in the theme's alternate surface.
class TintedBox : public QWidget {
public:
    explicit TintedBox(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // The colours are looked up on each paint instead of being kept, so the box holds no copy
        // that could go stale.
        const ThemeColors& c = AppTheme::colors(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.border, 1, Qt::DashLine));
        p.setBrush(c.surfaceAlt);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// Without a parent the label has no owner until it is added to a layout that sits on a widget; the
// callers here do that straight away.
QLabel* label(const QString& text, qreal pt, bool bold, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    QFont f = AppTheme::uiFont(pt);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

}  // namespace

// An empty number counts as no number, so the note cannot end in a bare "Bill #".
QString DynamicUpiQrDialog::noteFor(const std::optional<QString>& invoiceNo) {
    if (invoiceNo && !invoiceNo->isEmpty()) return QStringLiteral("Bill #") + *invoiceNo;
    return QStringLiteral("Tijorix POS Bill");
}

// Negative input is raised to zero, as a minus sign would break the two-digit groups. 125 seconds
// give 125 / 60 = 2 and 125 % 60 = 5, padded to "02:05".
QString DynamicUpiQrDialog::countdownTextFor(int secondsLeft) {
    const int s = std::max(0, secondsLeft);
    return QStringLiteral("Expires in %1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The address is trimmed here, so one made of spaces counts as missing everywhere else. The
// listener is held by reference and must outlive the dialog; the timers are children of the dialog
// and go with it.
DynamicUpiQrDialog::DynamicUpiQrDialog(UpiListenerService& upi, double amount, const QString& payeeName,
                                       const QString& payeeAddress, const std::optional<QString>& invoiceNo,
                                       QWidget* parent)
    : QDialog(parent), upi_(upi), amount_(amount), payeeName_(payeeName), payeeAddress_(payeeAddress.trimmed()),
      invoiceNo_(invoiceNo), ticker_(new QTimer(this)), closeTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("dynamicUpiQrDialog"));
    setWindowTitle(QStringLiteral("Scan & Pay with Any UPI App"));
    setModal(true);
    setFixedWidth(kWidth);

    // One request for the life of the dialog: the reference is taken once.
    transactionRef_ = QStringLiteral("POS") + QString::number(Platform::clock().now().millis());
    // The finite test comes first, so NaN or infinity never reaches the rounding. The amount is
    // judged after rounding to paise, because a positive fraction too small to make one paisa
    // cannot be asked for.
    if (!payeeAddress_.isEmpty() && std::isfinite(amount_) && money::roundPaise(amount_) > 0) {
        payload_ = UpiListenerService::generateUpiQrPayload(payeeName_, payeeAddress_, transactionRef_,
                                                            noteFor(invoiceNo_), amount_);
        qrImage_ = UpiQr::renderToFit(payload_, kQrPixels);
        // A payload that could not be drawn is dropped, which keeps payload() and hasQr() in step:
        // both have something or neither does.
        if (qrImage_.isNull()) payload_.clear();
    }

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 20);
    v->setSpacing(12);
    v->addWidget(buildHeader());
    pages_ = new QStackedWidget(this);
    // The waiting page must go in first. The stack starts on index 0, and handlePayment()
    // addresses both pages by position.
    pages_->addWidget(buildWaitingPage());
    pages_->addWidget(buildPaidPage());
    v->addWidget(pages_);

    // The ticker is only set up here; showEvent() starts it.
    ticker_->setInterval(1000);
    connect(ticker_, &QTimer::timeout, this, &DynamicUpiQrDialog::tick);
    closeTimer_->setSingleShot(true);
    closeTimer_->setInterval(kCloseDelayMs);
    // The delay leaves time for the dialog to be hidden, and a hidden dialog must not be accepted.
    connect(closeTimer_, &QTimer::timeout, this, [this] {
        if (isVisible()) accept();
    });
    // The connection handle is kept so that done() can cut exactly this link.
    subscription_ = connect(&upi_, &UpiListenerService::paymentReceived, this,
                            &DynamicUpiQrDialog::handlePayment);
    // Fills the label with the full "Expires in 03:00", which would otherwise stay blank until the
    // first tick.
    refreshCountdown();
}

// Qt sends a show event each time the dialog becomes visible, so this can run more than once.
// Starting a running QTimer again would restart its current second, hence the isActive() test; a
// countdown that has reached zero is not begun anew.
void DynamicUpiQrDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The three minutes run from when the code is on screen.
    if (hasQr() && !paid_ && secondsLeft_ > 0 && !ticker_->isActive()) ticker_->start();
}

// The address is checked before the amount, so when both are unusable the user is first told about
// the UPI id. The amount message is what remains for the other cases.
QString DynamicUpiQrDialog::problemText() const {
    if (hasQr()) return {};
    if (payeeAddress_.isEmpty()) return missingUpiIdMessage();
    return badAmountMessage();
}

QString DynamicUpiQrDialog::amountText() const {
    return QStringLiteral("Amount: ") + money::inr(amount_, 2);
}

QString DynamicUpiQrDialog::countdownText() const { return countdownTextFor(secondsLeft_); }

// The limit itself is included: 30 seconds left is still muted, 29 is in the danger colour.
QColor DynamicUpiQrDialog::countdownColor() const {
    const ThemeColors& c = AppTheme::colors(this);
    return secondsLeft_ <= kWarnSeconds ? c.danger : c.textMuted;
}

QString DynamicUpiQrDialog::paidText() const {
    if (!paid_) return {};
    return money::inr(amount_, 2) + QStringLiteral(" received via ") + paidApp_ +
           QStringLiteral(" from ") + payerName_;
}

// The header sits outside the page stack, so it stays in place when the receipt replaces the code.
// Its widgets are created without a parent and get one when the layouts take them in.
QWidget* DynamicUpiQrDialog::buildHeader() {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    auto* icon = new IconBadge(QStringLiteral("▦"), 40, IconBadge::Shape::RoundedSquare);
    icon->setTone(PillTone::Primary);
    icon->setCornerRadius(12);
    h->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ClampedLabel(QStringLiteral("Scan & Pay with Any UPI App"));
    QFont tf = AppTheme::uiFont(13);
    tf.setBold(true);
    title->setFont(tf);
    title->setMaxLines(2);
    texts->addWidget(title);
    auto* sub = new ClampedLabel(QStringLiteral("GPay, PhonePe, Paytm, BHIM, Cred"));
    sub->setFont(AppTheme::uiFont(9.5));
    sub->setColorRole(ClampedLabel::ColorRole::Secondary);
    sub->setMaxLines(1);
    texts->addWidget(sub);
    h->addLayout(texts, 1);
    close_ = new QToolButton;
    close_->setObjectName(QStringLiteral("cancelPayment"));
    close_->setText(QStringLiteral("✕"));
    close_->setToolTip(QStringLiteral("Cancel payment"));
    close_->setAccessibleName(QStringLiteral("Cancel payment"));
    close_->setCursor(Qt::PointingHandCursor);
    h->addWidget(close_, 0, Qt::AlignTop);
    // reject() ends in done(), so cancelling also stops the timers and the listening.
    connect(close_, &QToolButton::clicked, this, &QDialog::reject);
    return w;
}

// Without a code the page ends early, and the QR label, countdown and test buttons stay null. Code
// that uses those members or their accessors has to allow for that, as refreshCountdown() does.
QWidget* DynamicUpiQrDialog::buildWaitingPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);

    auto* amount = new QLabel(amountText());
    amount->setObjectName(QStringLiteral("qrAmount"));
    amount->setFont(AppTheme::money(18));
    amount->setAlignment(Qt::AlignCenter);
    v->addWidget(amount);

    if (!hasQr()) {
        v->addWidget(new InlineAlert(problemText(), PillTone::Warning, QStringLiteral("⚠")));
        // Only a missing address can be cured in the profile; a bad amount gets the alert alone.
        if (payeeAddress_.isEmpty()) {
            // The way out of the dead end: straight to where the UPI id is set.
            profile_ = new QPushButton(openProfileText());
            profile_->setObjectName(QStringLiteral("openProfile"));
            profile_->setProperty("tjxVariant", QStringLiteral("primary"));
            profile_->setCursor(Qt::PointingHandCursor);
            // The signal goes out before reject(), so the flag that show() sets from it is in
            // place when exec() returns.
            connect(profile_, &QPushButton::clicked, this, [this] {
                Q_EMIT profileRequested();
                reject();
            });
            v->addWidget(profile_, 0, Qt::AlignHCenter);
        }
        return page;
    }

    qrCard_ = new WhiteCard;
    qrCard_->setObjectName(QStringLiteral("qrCard"));
    auto* cv = new QVBoxLayout(qrCard_);
    cv->setContentsMargins(14, 14, 14, 14);
    qrLabel_ = new QLabel;
    qrLabel_->setObjectName(QStringLiteral("qrCode"));
    qrLabel_->setPixmap(QPixmap::fromImage(qrImage_));
    // QLabel does not shrink a pixmap to fit, it crops it. Fixing the size to the image keeps a
    // tight layout from cutting modules off the code.
    qrLabel_->setFixedSize(qrImage_.size());
    qrLabel_->setAccessibleName(QStringLiteral("UPI payment QR code"));
    cv->addWidget(qrLabel_, 0, Qt::AlignCenter);
    v->addWidget(qrCard_, 0, Qt::AlignHCenter);

    auto* apps = new QHBoxLayout;
    apps->setSpacing(8);
    apps->addStretch(1);
    for (const char* app : {"GPay", "PhonePe", "Paytm", "BHIM"})
        apps->addWidget(new StatusPill(QString::fromLatin1(app), PillTone::Neutral));
    apps->addStretch(1);
    v->addLayout(apps);

    auto* countdownRow = new QHBoxLayout;
    countdownRow->setSpacing(6);
    countdownRow->addStretch(1);
    countdownIcon_ = label(QStringLiteral("⏱"), 11, false);
    countdown_ = label(QString(), 10.5, true);
    countdown_->setObjectName(QStringLiteral("qrCountdown"));
    countdownRow->addWidget(countdownIcon_);
    countdownRow->addWidget(countdown_);
    countdownRow->addStretch(1);
    v->addLayout(countdownRow);

    auto* box = new TintedBox;
    box->setObjectName(QStringLiteral("testSimulator"));
    auto* bv = new QVBoxLayout(box);
    bv->setContentsMargins(14, 10, 14, 12);
    bv->setSpacing(8);
    auto* boxTitle = label(QStringLiteral("Test Simulator (Instant Verification)"), 9.5, true);
    boxTitle->setAlignment(Qt::AlignCenter);
    bv->addWidget(boxTitle);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    phonePeTest_ = new QPushButton(QStringLiteral("PhonePe Test"));
    gpayTest_ = new QPushButton(QStringLiteral("GPay Test"));
    phonePeTest_->setProperty("tjxVariant", QStringLiteral("tonal"));
    gpayTest_->setProperty("tjxVariant", QStringLiteral("tonal"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
    // one. With this off, a stray Enter cannot book a test payment.
    phonePeTest_->setAutoDefault(false);
    gpayTest_->setAutoDefault(false);
    buttons->addWidget(phonePeTest_);
    buttons->addWidget(gpayTest_);
    bv->addLayout(buttons);
    v->addWidget(box);
    // Only a login that may write the books may book a test payment.
    const QString refusal = upi_.simulationRefusal();
    // An empty refusal means the simulation is allowed; otherwise the same text disables the
    // buttons and explains why in their tooltips. It is asked once, when the page is built.
    for (QPushButton* b : {phonePeTest_, gpayTest_}) {
        b->setEnabled(refusal.isEmpty());
        b->setToolTip(refusal);
    }
    connect(phonePeTest_, &QPushButton::clicked, this, [this] {
        upi_.simulatePayment(QStringLiteral("PhonePe"), kPhonePePayer, amount_);
    });
    connect(gpayTest_, &QPushButton::clicked, this, [this] {
        upi_.simulatePayment(QStringLiteral("Google Pay"), kGooglePayPayer, amount_);
    });
    return page;
}

// Built up front with an empty text line, which handlePayment() fills before it brings the page
// forward. The stretch at either end centres the receipt vertically.
QWidget* DynamicUpiQrDialog::buildPaidPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 24, 0, 24);
    v->setSpacing(10);
    v->addStretch(1);
    auto* check = new IconBadge(QStringLiteral("✓"), 72, IconBadge::Shape::Circle);
    check->setTone(PillTone::Success);
    check->setGlyphScale(0.55);
    v->addWidget(check, 0, Qt::AlignHCenter);
    auto* title = label(QStringLiteral("Payment Received!"), 15, true);
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    paidText_ = new ClampedLabel;
    paidText_->setFont(AppTheme::uiFont(10.5));
    paidText_->setColorRole(ClampedLabel::ColorRole::Secondary);
    paidText_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    paidText_->setMaxLines(3);
    v->addWidget(paidText_);
    v->addStretch(1);
    return page;
}

// The style is set again on every call, so the icon and the text change colour together in the
// second that crosses the warning limit.
void DynamicUpiQrDialog::refreshCountdown() {
    if (!countdown_) return;
    countdown_->setText(countdownText());
    const QString style = QStringLiteral("color: %1;").arg(countdownColor().name());
    countdown_->setStyleSheet(style);
    countdownIcon_->setStyleSheet(style);
}

// The step from 1 to 0 stops the ticker in the same call, after which the label shows 00:00. The
// guard at the top covers direct calls of this public slot once the count has run out.
void DynamicUpiQrDialog::tick() {
    if (secondsLeft_ < 1) {
        ticker_->stop();
        return;
    }
    --secondsLeft_;
    if (secondsLeft_ == 0) ticker_->stop();  // the code stays valid; a payment still counts
    refreshCountdown();
}

// After the first match further events are ignored, so a second payment during the closing delay
// cannot replace the payer's name or restart the delay. For a bill of 500, a payment of 499 is
// accepted and one of 498.50 is not.
void DynamicUpiQrDialog::handlePayment(const UpiPaymentEvent& event) {
    if (paid_ || !isVisible()) return;
    // A rupee of slack for payers who round down; compared in paise.
    if (money::roundPaise(event.amount) < money::roundPaise(amount_ - 1)) return;
    // Must be set before paidText() is called below, as that returns an empty string while the
    // dialog is unpaid; the payer and app names go into the same sentence.
    paid_ = true;
    payerName_ = event.senderName;
    paidApp_ = event.appName;
    ticker_->stop();
    paidText_->setText(paidText());
    // The receipt takes only the room it needs.
    pages_->widget(0)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pages_->setCurrentIndex(1);
    // A stacked widget asks for room for its largest page, hidden ones included, unless a page's
    // size policy is Ignored. Only with that policy set on the waiting page can the dialog shrink
    // here.
    adjustSize();
    closeTimer_->start();
}

// accept() and reject() both arrive here. The subscription is made only in the constructor, so
// after this the object hears no more payments and a new request needs a new dialog.
void DynamicUpiQrDialog::done(int result) {
    ticker_->stop();
    closeTimer_->stop();
    disconnect(subscription_);
    QDialog::done(result);
}

// A missing business and a business without a UPI id both become an empty address, which the
// dialog answers with its own message instead of a code.
bool DynamicUpiQrDialog::show(QWidget* parent, UpiListenerService& upi, const std::optional<Business>& business,
                              const QString& payeeName, double amount, const std::optional<QString>& invoiceNo) {
    const QString address = business ? business->upiId.value_or(QString()) : QString();
    DynamicUpiQrDialog dialog(upi, amount, payeeName, address, invoiceNo, parent);
    const int result = dialog.exec();
    return result == QDialog::Accepted && dialog.isPaid();
}

bool DynamicUpiQrDialog::show(QWidget* parent, AppContext& ctx, const QString& payeeName, double amount,
                              const std::optional<QString>& invoiceNo, const std::function<void()>& openProfile) {
    const auto& business = ctx.state.business();
    const QString address = business ? business->upiId.value_or(QString()) : QString();
    DynamicUpiQrDialog dialog(ctx.services.upi(), amount, payeeName, address, invoiceNo, parent);
    bool toProfile = false;
    // The lambda holds a reference to a local, which is sound because the flag lives until exec()
    // has returned and the dialog is the only sender.
    connect(&dialog, &DynamicUpiQrDialog::profileRequested, &dialog, [&toProfile] { toProfile = true; });
    const int result = dialog.exec();
    // Run only after exec() has returned, so the profile does not open under a modal dialog. The
    // default is an empty std::function, and calling that would throw, hence the second test.
    if (toProfile && openProfile) openProfile();
    return result == QDialog::Accepted && dialog.isPaid();
}

}  // namespace tijorix::ui
