/*
 * Builds the small widgets and texts the sector counters share and runs a UPI collection around
 * its QR dialog. The label and button helpers return widgets without a parent, which get their
 * owner when the caller puts them into a layout. A counter calls collectUpi first, writes its own
 * sale when the result says paid, and passes that same result to handBackUpi if the write fails.
 * Notice stays hidden until it is given a message and hides itself again by timer.
 */
#include "sectors/sector_ui.h"

#include "app/app_context.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"
#include "payments/dynamic_upi_qr_dialog.h"
#include "payments/upi_listener_service.h"
#include "services/app_services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace tijorix::ui::sectorui {

Card::Card(QWidget* parent) : QFrame(parent) {}

void Card::setOutline(const QColor& c) {
    outline_ = c;
    update();
}

void Card::setFill(const QColor& c) {
    fill_ = c;
    update();
}

void Card::paintEvent(QPaintEvent*) {
    const ThemeColors& c = AppTheme::colors(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is drawn centred on its path, so the rectangle is inset by half the pen width: 0.5 for
    // the 1-pixel border, 1 for the 2-pixel outline. Without the inset the outer half of the
    // stroke would be clipped at the widget's edge.
    const bool outlined = outline_.isValid();
    p.setPen(QPen(outlined ? outline_ : c.border, outlined ? 2 : 1));
    p.setBrush(fill_.isValid() ? fill_ : c.surface);
    const qreal inset = outlined ? 1 : 0.5;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 12, 12);
}

QLabel* text(const QString& s, qreal pt, bool bold, bool muted) {
    auto* l = new QLabel(s);
    QFont f = AppTheme::uiFont(pt);
    f.setBold(bold);
    l->setFont(f);
    l->setWordWrap(true);
    // Names and notes typed by the owner pass through here, so markup in them has to appear as
    // typed instead of being taken for rich text.
    l->setTextFormat(Qt::PlainText);
    if (muted) l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

QLabel* chip(const QString& s, PillTone tone) {
    auto* l = new QLabel(s);
    QFont f = AppTheme::uiFont(8.5);
    f.setBold(true);
    l->setFont(f);
    l->setTextFormat(Qt::PlainText);
    const ToneColors t = AppTheme::toneColors(tone, false);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 2px 8px; }")
                         .arg(t.foreground.name(), t.background.name()));
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return l;
}

QPushButton* iconButton(const QString& glyph, const QString& accessibleName) {
    auto* b = new QPushButton(glyph);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    b->setFixedSize(30, 30);
    b->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    b->setAccessibleName(accessibleName);
    b->setToolTip(accessibleName);
    return b;
}

QPushButton* button(const QString& s, const QString& variant) {
    // A '&' in a label is shown as it is, never taken for a shortcut mark.
    auto* b = new QPushButton(QString(s).replace(QLatin1Char('&'), QStringLiteral("&&")));
    if (!variant.isEmpty()) b->setProperty("tjxVariant", variant);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    return b;
}

void clear(QLayout* layout) {
    // takeAt hands over ownership of the item and returns null once the layout is empty, which
    // ends the loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();  // gone at once; deleted when control is back in the event loop
            // The widget may hold the very button whose click led here, as when delivering a job
            // rebuilds the cards, so it must outlive the running signal.
            w->deleteLater();
        }
        // A nested layout is its own item: emptied, then deleted once below.
        if (QLayout* l = item->layout()) clear(l);
        // For a widget this frees just the layout item around it, since a QWidgetItem does not own
        // its widget.
        delete item;
    }
}

QString rupees(double amount) { return money::inr(amount, 0); }
QString rupees2(double amount) { return money::inr(amount, 2); }

QString failureText(const QString& whatFailed, const std::exception& e) {
    if (const auto* owner = dynamic_cast<const OwnerError*>(&e)) return owner->message();
    return ownerMessage(whatFailed, e);
}

Notice::Notice(QWidget* parent)
    : QWidget(parent), alert_(new InlineAlert(QString(), PillTone::Success, QString())), timer_(new QTimer(this)) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(alert_);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { hide(); });
    // An explicit hide keeps the strip out of sight when its parent is shown later.
    hide();
}

void Notice::show(const QString& t, PillTone tone, int ms) {
    alert_->setText(t);
    alert_->setTone(tone);
    const QString glyph = InlineAlert::glyphFor(tone);
    alert_->iconBadge()->setGlyph(glyph);
    alert_->iconBadge()->setVisible(!glyph.isEmpty());
    // Qualified because the three-argument show hides the base class one.
    QWidget::show();
    // Starting a running timer restarts it, so a new message gets its full time: one shown 3
    // seconds into another 4-second message stays until second 7.
    timer_->start(ms);
}

QString Notice::text() const { return isShowing() ? alert_->text() : QString(); }
PillTone Notice::tone() const { return alert_->tone(); }
// Tests the strip's own hidden flag and not isVisible, which would be false while an enclosing
// page is not on screen.
bool Notice::isShowing() const { return !isHidden(); }

UpiCollection collectUpi(QWidget* parent, AppContext& ctx, const QString& payeeName, double amount,
                         const QString& reference) {
    UpiListenerService& upi = ctx.services.upi();
    // Claimed before the dialog opens, so that a payment arriving while the QR code is on display
    // already belongs to this counter.
    const quint64 claim = upi.claimPayment(amount);
    const bool completed = DynamicUpiQrDialog::show(parent, ctx, payeeName, amount, reference);
    // A payment that arrived is the counter's even when the dialog was shut
    // in the moment before it closed itself.
    UpiCollection c;
    // Read before the claim is released below. If the owner confirms by hand and no notice came,
    // notice stays empty and paid is still true.
    c.notice = upi.claimedPayment(claim);
    c.paid = c.notice.has_value() || completed;
    upi.releaseClaim(claim);
    return c;
}

void handBackUpi(AppContext& ctx, const UpiCollection& collection) {
    // Does nothing for a cash sale or a payment confirmed by hand, as neither carries a notice to
    // book.
    if (collection.notice) ctx.services.upi().bookPayment(*collection.notice);
}

}  // namespace tijorix::ui::sectorui
