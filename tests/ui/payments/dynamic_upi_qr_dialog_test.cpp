/*
 * Opens the QR payment dialog on the environment's UPI listener service and follows it from the
 * request it encodes to its end as paid or cancelled. Payments are injected into that same service
 * instead of being set on the dialog, so a paid state shows that the dialog picked the payment up
 * by itself. The countdown is stepped by direct calls to tick(), which spares the tests three
 * minutes of waiting. Other cases check what appears when no code can be made, and that a picture
 * of the dialog decodes back to its payload.
 */
#include "payments/dynamic_upi_qr_dialog.h"

#include "components/inline_alert.h"
#include "payments/upi_listener_service.h"
#include "support/app_state_env.h"
#include "support/qr_decode.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

using ui::DynamicUpiQrDialog;

class UpiQrDialogTest : public AppStateTest {
protected:
    std::unique_ptr<DynamicUpiQrDialog> open(double amount, const QString& address = QStringLiteral("ram@okaxis"),
                                             const std::optional<QString>& invoiceNo = std::nullopt) {
        // The caller owns the dialog, while the service belongs to the fixture's environment. A
        // dialog held in a test body is therefore destroyed before the service it listens to.
        auto d = std::make_unique<DynamicUpiQrDialog>(env.services().upi(), amount, QStringLiteral("Ram Kirana Store"), address, invoiceNo);
        d->show();
        QApplication::processEvents();
        return d;
    }
    void pay(double amount, const QString& app = QStringLiteral("PhonePe"),
                    const QString& payer = QStringLiteral("Suresh")) {
        // The amount comes first in this helper but last in the service call.
        env.services().upi().simulatePayment(app, payer, amount);
    }
};

TEST_F(UpiQrDialogTest, OneRequestForTheShopsUpiIdWithACountdown) {
    auto d = open(500, QStringLiteral("ram@okaxis"), QStringLiteral("25-26/0007"));
    // The expected reference reads the clock after the dialog has opened, so the match relies on
    // the environment's clock standing still in between.
    const QString ref = QStringLiteral("POS") + QString::number(env.clock().now().millis());
    EXPECT_EQ(d->transactionRef(), ref);
    // The name and note are percent-encoded (space as %20, '#' as %23, '/' as %2F), the '@' of the
    // address stays as it is, and the amount has two decimals: 500 becomes 500.00.
    EXPECT_EQ(d->payload(), QStringLiteral("upi://pay?pa=ram@okaxis&pn=Ram%20Kirana%20Store&am=500.00&cu=INR"
                                           "&tn=Bill%20%2325-26%2F0007&tr=") + ref);
    EXPECT_EQ(d->amountText(), QStringLiteral("Amount: ₹500.00"));
    EXPECT_EQ(d->width(), DynamicUpiQrDialog::kWidth);
    EXPECT_EQ(d->closeButton()->toolTip(), QStringLiteral("Cancel payment"));
    EXPECT_EQ(d->phonePeTestButton()->text(), QStringLiteral("PhonePe Test"));
    EXPECT_EQ(d->gpayTestButton()->text(), QStringLiteral("GPay Test"));
    EXPECT_TRUE(d->tickTimer()->isActive());
    EXPECT_EQ(d->tickTimer()->interval(), 1000);

    const QColor red = ui::AppTheme::colors(d.get()).danger;
    EXPECT_EQ(d->countdownText(), QStringLiteral("Expires in 03:00"));
    EXPECT_NE(d->countdownColor(), red);
    // Kept to compare with the code after expiry: the countdown must not redraw it into another
    // request.
    const QImage first = d->qrImage();
    // Targets must descend, because ticking only lowers the count. From 180 the rows take 1, 119,
    // 30, 1, 28 and 1 ticks. The colour turns between the third and fourth rows: 30 seconds is
    // still normal, 29 is red.
    const struct {
        int ticksTo;  // seconds left after ticking
        const char* text;
        bool red;
    } steps[] = {{179, "Expires in 02:59", false}, {60, "Expires in 01:00", false}, {30, "Expires in 00:30", false},
                 {29, "Expires in 00:29", true}, {1, "Expires in 00:01", true}, {0, "Expires in 00:00", true}};
    for (const auto& s : steps) {
        while (d->secondsLeft() > s.ticksTo) d->tick();
        EXPECT_EQ(d->countdownText(), QString::fromLatin1(s.text));
        EXPECT_EQ(d->countdownColor() == red, s.red) << s.text;
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("qrCountdown"))->text(), QString::fromLatin1(s.text));
    }
    EXPECT_FALSE(d->tickTimer()->isActive()) << "the countdown stops at 00:00";
    // One tick more at zero must leave the text at 00:00 and not run into negative time.
    d->tick();
    EXPECT_EQ(d->countdownText(), QStringLiteral("Expires in 00:00"));
    // The request never changed; it is still open and a payment still counts.
    EXPECT_EQ(d->qrImage(), first);
    EXPECT_TRUE(d->payload().endsWith(ref));
    EXPECT_TRUE(d->isVisible());
    pay(500);
    EXPECT_TRUE(d->isPaid());
}

TEST_F(UpiQrDialogTest, ClosesShortlyAfterAPaymentOfAtLeastTheAmountLessOneRupee) {
    auto d = open(500);
    // The limit for a request of 500 is 499: 498.99 falls one paisa short and changes nothing,
    // while 499 settles it.
    pay(498.99);
    EXPECT_FALSE(d->isPaid());
    EXPECT_FALSE(d->closeTimer()->isActive());
    pay(499, QStringLiteral("Google Pay"), QStringLiteral("Meena"));
    ASSERT_TRUE(d->isPaid());
    // The receipt names the requested 500.00, although the payment that settled it was 499.
    EXPECT_EQ(d->paidText(), QStringLiteral("₹500.00 received via Google Pay from Meena"));
    EXPECT_FALSE(d->tickTimer()->isActive());
    EXPECT_TRUE(d->isVisible()) << "the receipt stays on screen for a moment";
    ASSERT_TRUE(d->closeTimer()->isActive());
    EXPECT_EQ(d->closeTimer()->interval(), DynamicUpiQrDialog::kCloseDelayMs);
    EXPECT_EQ(DynamicUpiQrDialog::kCloseDelayMs, 1800);
    pay(1000, QStringLiteral("PhonePe"), QStringLiteral("Later"));
    EXPECT_EQ(d->payerName(), QStringLiteral("Meena")) << "the first matching payment settles it";

    // Setting the interval of a running QTimer restarts it with the new value, so the dialog
    // closes at the next turn of the event loop and the test need not wait out the 1800 ms.
    d->closeTimer()->setInterval(0);
    QTest::qWait(20);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(UpiQrDialogTest, SimulatorPaysExactlyTheAmountAndCancelEndsWithFalse) {
    auto d = open(1250.5);
    QTest::mouseClick(d->phonePeTestButton(), Qt::LeftButton);
    ASSERT_TRUE(d->isPaid());
    EXPECT_EQ(d->paidAppName(), QStringLiteral("PhonePe"));
    const auto recent = env.services().upi().recentPayments();
    // The test button goes through the service like any payer, so its payment shows up in the
    // service's own list.
    ASSERT_EQ(recent.size(), 1);
    EXPECT_DOUBLE_EQ(recent.at(0).amount, 1250.5);

    auto other = open(200);
    QTest::mouseClick(other->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(other->result(), QDialog::Rejected);
    EXPECT_FALSE(other->tickTimer()->isActive());
    pay(200);
    EXPECT_FALSE(other->isPaid()) << "a closed dialog takes no payment";
}

TEST_F(UpiQrDialogTest, NoCodeWithoutTheShopsUpiId) {
    Business b;
    b.name = QStringLiteral("Ram Kirana");
    // A null string and one of blanks only must both count as a missing address.
    for (const QString& address : {QString(), QStringLiteral("   ")}) {
        auto d = open(500, address);
        EXPECT_FALSE(d->hasQr());
        EXPECT_TRUE(d->payload().isEmpty());
        EXPECT_EQ(d->qrLabel(), nullptr);
        EXPECT_EQ(d->phonePeTestButton(), nullptr);
        EXPECT_FALSE(d->tickTimer()->isActive());
        auto* alert = d->findChild<ui::InlineAlert*>();
        ASSERT_TRUE(alert && alert->isVisible());
        EXPECT_EQ(alert->text(), DynamicUpiQrDialog::missingUpiIdMessage());
        // Not a dead end: one button leads to where the UPI id is set.
        ASSERT_NE(d->profileButton(), nullptr);
        EXPECT_TRUE(d->profileButton()->isVisible());
        EXPECT_EQ(d->profileButton()->text(), DynamicUpiQrDialog::openProfileText());
        // The spy has to exist before the click, since it records only signals emitted after it is
        // connected.
        QSignalSpy asked(d.get(), &DynamicUpiQrDialog::profileRequested);
        QTest::mouseClick(d->profileButton(), Qt::LeftButton);
        EXPECT_EQ(asked.count(), 1);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
    }
    // 0.001 is above zero but would be written as 0.00 with two decimals. NaN compares false with
    // every number, so a check for "zero or less" alone would let it through.
    for (double bad : {0.0, -5.0, 0.001, std::nan("")}) {
        auto d = open(bad);
        EXPECT_FALSE(d->hasQr()) << bad;
        EXPECT_EQ(d->problemText(), DynamicUpiQrDialog::badAmountMessage()) << bad;
        EXPECT_EQ(d->profileButton(), nullptr) << bad;  // the UPI id is there; the amount is wrong
    }
}

TEST_F(UpiQrDialogTest, TheCodeOnScreenScansToThePayload) {
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) GTEST_SKIP() << "zbarimg not installed";
    QTemporaryDir tmp;
    // Setting the variable keeps the pictures in a chosen folder; otherwise they go to the
    // temporary one, which is removed with tmp.
    const QString dir = qEnvironmentVariable("TIJORIX_GRAB_DIR", tmp.path());
    QDir().mkpath(dir);
    for (const bool dark : {false, true}) {
        ui::AppTheme::apply(*qApp, dark);  // as the application does
        auto d = open(500, QStringLiteral("ram@okaxis"));
        ui::AppTheme::applyTo(d.get(), dark);
        d->adjustSize();
        QApplication::processEvents();
        const QString path = QStringLiteral("%1/upi_qr_dialog_%2.png").arg(dir, dark ? "dark" : "light");
        ASSERT_TRUE(d->grab().save(path));
        EXPECT_EQ(decodeWithZbar(path), d->payload()) << (dark ? "dark" : "light");
        // The paid picture is taken in the light pass only, after the decode, because the payment
        // changes what the dialog shows.
        if (!dark) {
            d->tick();
            pay(500);
            QApplication::processEvents();
            d->grab().save(dir + QStringLiteral("/upi_qr_dialog_paid.png"));
        }
    }
    // The theme is set on the application object, which outlives this test, so it is left light
    // for whatever runs next.
    ui::AppTheme::apply(*qApp, false);
    auto none = open(500, QString());
    none->adjustSize();
    none->grab().save(dir + QStringLiteral("/upi_qr_dialog_no_upi.png"));
}

}  // namespace
}  // namespace tijorix::testing
