/*
 * Records money received from one customer. The dialog works on its own copy of the Customer, so
 * the due text, its tint and the chips describe the balance at opening and do not follow later
 * changes in the state. A chip only fills the amount field. record() reads that field back, so
 * chosen and typed amounts pass through the same parsing and rounding before AppState is asked to
 * book the payment.
 */
#include "parties/customer_payment_dialog.h"

#include "components/clamped_label.h"
#include "components/dialog_form.h"
#include "state/app_state.h"
#include "theme/app_theme.h"
#include "foundation/money.h"
#include "foundation/owner_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace tijorix::ui {

namespace {

// The due box: a tinted panel in the colour of the balance.
class DueBox : public QWidget {
public:
    // Takes a function rather than a colour and calls it on each paint, so a changed theme shows
    // at the next repaint. The function must stay callable for as long as the box can paint.
    DueBox(std::function<QColor()> tint, QWidget* parent = nullptr) : QWidget(parent), tint_(std::move(tint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const ThemeColors& c = AppTheme::colors(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor t = tint_();
        p.setPen(QPen(AppTheme::blend(t, c.surface, 0.35), 1));
        p.setBrush(AppTheme::blend(t, c.surface, c.dark ? 0.16 : 0.07));
        // The half-pixel inset centres the 1-pixel outline on whole pixels, which keeps it sharp
        // and inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    std::function<QColor()> tint_;
};

QLabel* fieldLabel(const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    QFont f = l->font();
    f.setWeight(QFont::DemiBold);
    l->setFont(f);
    return l;
}

}  // namespace

// A balance of 1250 gives Full 1250, 500, 1000 and Half 625; 500 gives Full and Half 250, since
// the limits are strict; 80 gives Full alone. The negated test also turns away NaN.
QList<CustomerPaymentDialog::Chip> CustomerPaymentDialog::chipsFor(double balance) {
    QList<Chip> chips;
    if (!(balance > 0)) return chips;
    // The label drops the decimals but the amount keeps the paise, so this chip settles the
    // balance exactly.
    chips << Chip{QStringLiteral("Full ") + money::inr(balance, 0), money::roundPaise(balance)};
    if (balance > 500) chips << Chip{money::inr(500, 0), 500};
    if (balance > 1000) chips << Chip{money::inr(1000, 0), 1000};
    if (balance > 100) {
        // Rounded to a whole rupee once and used for both label and amount, so the two agree:
        // 250.50 / 2 = 125.25 becomes 125.
        const double half = money::roundRupee(balance / 2);
        chips << Chip{QStringLiteral("Half ") + money::inr(half, 0), half};
    }
    return chips;
}

// Trimming comes first so that a "₹" after leading blanks is still recognised. Comma positions are
// not checked: "1,00,000" and "100,000" both give 100000. A minus sign passes, so callers that
// need a positive amount must test for it, as record() does.
std::optional<double> CustomerPaymentDialog::parseAmount(const QString& text) {
    QString t = text.trimmed();
    if (t.startsWith(QStringLiteral("₹"))) t = t.mid(1);
    t.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Rounding before the whole-number test lets 799.999 come out as "800", while 1250.5 becomes
// "1250.50". The result has to stay readable for parseAmount(), which gets it back from the field.
QString CustomerPaymentDialog::fieldText(double amount) {
    const double r = money::roundPaise(amount);
    return r == std::round(r) ? money::whole(r) : money::fixed(r, 2);
}

QString CustomerPaymentDialog::recordedNotice(double amount) {
    return QStringLiteral("✓ ") + money::inr(amount, 0) + QStringLiteral(" jama ho gaya — balance update hua");
}

CustomerPaymentDialog::CustomerPaymentDialog(AppState& state, const Customer& customer, QWidget* parent)
    : QDialog(parent), state_(state), customer_(customer), amount_(new QLineEdit),
      cancel_(new QPushButton(QStringLiteral("Cancel"))), record_(new QPushButton(QStringLiteral("Record payment"))),
      error_(new QLabel) {
    const QString title = QStringLiteral("Udhaar settlement — ") + customer.name;
    setWindowTitle(title);
    setObjectName(QStringLiteral("customerPaymentDialog"));
    setMinimumWidth(380);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(22, 20, 22, 18);
    col->setSpacing(8);
    auto* heading = new ClampedLabel(title);
    QFont hf = AppTheme::uiFont(13);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setMaxLines(2);
    col->addWidget(heading);
    col->addSpacing(4);

    auto* box = new DueBox([this] { return dueColor(); });
    auto* bv = new QVBoxLayout(box);
    bv->setContentsMargins(14, 10, 14, 10);
    bv->setSpacing(2);
    auto* dueLabel = new ClampedLabel(dueLabelText());
    dueLabel->setFont(AppTheme::uiFont(9.5));
    dueLabel->setColorRole(ClampedLabel::ColorRole::Secondary);
    dueLabel->setMaxLines(1);
    auto* dueAmount = new ClampedLabel(dueAmountText());
    dueAmount->setObjectName(QStringLiteral("dueAmount"));
    dueAmount->setFont(AppTheme::money(20));
    dueAmount->setMaxLines(1);
    dueAmount->setColorFunction([this] { return dueColor(); });
    bv->addWidget(dueLabel);
    bv->addWidget(dueAmount);
    col->addWidget(box);

    const QList<Chip> chips = chipsFor(customer.balance);
    if (!chips.isEmpty()) {
        col->addSpacing(4);
        auto* caption = new QLabel(QStringLiteral("Quick settlement"));
        caption->setFont(AppTheme::eyebrow());
        col->addWidget(caption);
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        for (const Chip& chip : chips) {
            auto* b = new QPushButton(chip.label);
            b->setObjectName(QStringLiteral("settlementChip"));
            b->setProperty("tjxVariant", QStringLiteral("tonal"));
            // Push buttons in a QDialog are auto-default unless told otherwise; without this,
            // Enter could press a chip instead of recording the payment.
            b->setAutoDefault(false);
            b->setCursor(Qt::PointingHandCursor);
            // Copied because `chip` refers into a list local to the constructor, which is gone by
            // the time of a click.
            const double value = chip.amount;
            connect(b, &QPushButton::clicked, this, [this, value] {
                amount_->setText(fieldText(value));
                amount_->setFocus();
            });
            chips_ << b;
            row->addWidget(b);
        }
        row->addStretch(1);
        col->addLayout(row);
    }

    col->addSpacing(4);
    col->addWidget(fieldLabel(QStringLiteral("Payment Amount (₹) *"), amount_));
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(6);
    fieldRow->addWidget(new QLabel(QStringLiteral("₹ ")));
    fieldRow->addWidget(amount_, 1);
    col->addLayout(fieldRow);
    amount_->setPlaceholderText(QStringLiteral("Received amount"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Full settlement is the prefilled case. With nothing due the field stays empty and shows its
    // placeholder.
    if (customer.balance > 0) amount_->setText(fieldText(customer.balance));

    dialogform::addErrorAndButtons(col, error_, cancel_, record_, parent);

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(record_, &QPushButton::clicked, this, [this] { record(); });
    amount_->setFocus();
    // With the prefilled amount selected, the first typed digit replaces it instead of being added
    // to it.
    amount_->selectAll();
}

QString CustomerPaymentDialog::dueLabelText() const {
    return customer_.balance > 0 ? QStringLiteral("Lena baki (Due)") : QStringLiteral("Current balance");
}

// The sign is kept here, so an advance reads "₹-500", unlike CustomersModel::balanceText(), which
// shows the magnitude.
QString CustomerPaymentDialog::dueAmountText() const {
    return money::inr(customer_.balance, 0);
}

QColor CustomerPaymentDialog::dueColor() const {
    const ThemeColors& c = AppTheme::colors(this);
    return customer_.balance > 0 ? c.danger : c.success;
}

QString CustomerPaymentDialog::errorText() const {
    return error_->isVisibleTo(this) ? error_->text() : QString();
}

bool CustomerPaymentDialog::record() {
    // Unreadable text is treated as 0 and so falls under the same refusal as a zero or negative
    // amount: false, with no message.
    const double amount = parseAmount(amount_->text()).value_or(0);
    // The rounded value is tested because it is the one booked; 0.004 is above zero but rounds to
    // nothing.
    if (!(money::roundPaise(amount) > 0)) return false;
    try {
        state_.recordCustomerPayment(customer_.id, money::roundPaise(amount));
    } catch (const std::exception& e) {
        error_->setText(ownerMessage(QStringLiteral("Payment save nahi ho paya"), e));
        error_->setVisible(true);
        return false;
    }
    // Reached only when the state did not throw, and set before accept() so that slots run by it
    // can read recordedAmount().
    recorded_ = money::roundPaise(amount);
    accept();
    return true;
}

}  // namespace tijorix::ui
