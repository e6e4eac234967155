/*
 * Takes the restaurant, pharmacy, clinic and workshop counters from an entered bill to its
 * settlement and checks what reaches the books. The tests operate a screen through its buttons,
 * dialogs and a few direct calls, then compare its notices and texts with the sector records in
 * the app state and with the sale rows read from the database file. Widgets are found by object
 * name or button text. A UPI collection opens a modal dialog, so its answer must be queued before
 * the click that opens it.
 */
#include "screen_test.h"

#include "payments/dynamic_upi_qr_dialog.h"
#include "sectors/hospital_management_screen.h"
#include "sectors/pharmacy_pos_screen.h"
#include "sectors/restaurant_pos_screen.h"
#include "sectors/sector_books.h"
#include "sectors/services_workshop_screen.h"
#include "support/raw_sql.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace tijorix::ui::testing {
namespace {

// A day in microseconds, 86,400,000,000. The first factor is a qint64 so that the product is not
// computed in int, where it would overflow.
constexpr qint64 kDayMicros = qint64(24) * 60 * 60 * 1000 * 1000;

// A shop with a UPI id, so the QR dialog shows its code and test payers.
class SectorScreensTest : public ScreenTest {
protected:
    // The business has to exist before a test builds its screen, since the QR dialog draws no code
    // without a UPI id.
    SectorScreensTest() {
        ensureBusiness(QStringLiteral("Sai Counter"), QStringLiteral("sai@okaxis"));
        // Payments of a moment of their own: payment ids never repeat within
        // the test program, and other tests expect the ids of the default one.
        env.setNow(QStringLiteral("2026-02-04T09:00:00.000"));
    }

    // "amount|mode" of every sale in the file, sorted.
    QStringList sales() {
        // Reads the file and not the app state, so a sale counts only once it is really written.
        // Whole amounts come back without decimals, as in "861|CASH".
        QStringList out = tijorix::testing::queryRows(
            env.dbPath(), QStringLiteral("SELECT amount, payment_mode FROM entries WHERE type = 'sale'"));
        // The query gives no order, so the rows are sorted as text: "73.5|UPI" comes before
        // "861|CASH" because '7' precedes '8'.
        out.sort();
        return out;
    }
    // Pays the next QR dialog through its test payer, or cancels it.
    void answerQr(bool pay) {
        // The click that opens the dialog does not return while the dialog is up, so nothing after
        // it could answer. The zero timer fires inside the dialog's own event loop instead. `pay`
        // is captured by value because this function has returned by then.
        QTimer::singleShot(0, [pay] {
            auto* dialog = qobject_cast<DynamicUpiQrDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (pay) dialog->phonePeTestButton()->click();
            else dialog->reject();
        });
    }
    // The button labelled `label` as shown (a '&' in it included).
    static QPushButton* labelled(QWidget* root, const QString& label) {
        // Qt writes a literal '&' in a button text as "&&". The inherited button() strips each
        // '&', so it could not match a label such as "Save & Print Prescription"; here the pair is
        // turned back into one.
        for (QPushButton* b : root->findChildren<QPushButton*>())
            if (QString(b->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == label) return b;
        return nullptr;
    }
    template <typename T>
    T* child(QWidget* root, const QString& name) {
        // Matches the object name at any depth below root and gives nullptr when there is none.
        return root->findChild<T*>(name);
    }
};

TEST_F(SectorScreensTest, RestaurantSettlesCashAndUpiEachAsOneSale) {
    RestaurantPosScreen screen(ctx, true);
    show(screen, 1280, 800);
    auto* paneer = child<QWidget>(&screen, QStringLiteral("dish:Paneer Butter Masala"));
    ASSERT_NE(paneer, nullptr);
    QTest::mouseClick(paneer, Qt::LeftButton);
    // Looked up anew, so the second click does not depend on the dish widget surviving the first
    // one.
    QTest::mouseClick(child<QWidget>(&screen, QStringLiteral("dish:Paneer Butter Masala")), Qt::LeftButton);
    for (int i = 0; i < 4; ++i) screen.addDish(QStringLiteral("Butter Naan"));
    // The cart holds one line per dish, while the tab title counts units: 2 paneer and 4 naan make
    // two lines and "(6)".
    EXPECT_EQ(screen.cart().size(), 2);
    EXPECT_EQ(child<QLabel>(&screen, QStringLiteral("netPayable"))->text(), QStringLiteral("₹861.00"));
    EXPECT_EQ(screen.tabBar()->tabText(0), QStringLiteral("Quick Billing Counter (6)"));

    click(screen.cashButton());
    EXPECT_EQ(sales(), QStringList{QStringLiteral("861|CASH")});
    EXPECT_EQ(screen.noticeText(), QStringLiteral("Cash Payment Done! KOT Sent to Kitchen."));
    EXPECT_TRUE(screen.cart().isEmpty());
    // The token moves on once the bill is settled; the cancelled payment below must not move it,
    // so the next paid bill gives #103.
    EXPECT_EQ(screen.tokenText(), QStringLiteral("Token #102"));
    ASSERT_EQ(state().sectorRecords().kots.size(), 1);
    EXPECT_NE(child<QWidget>(&screen, QStringLiteral("kot:") + state().sectorRecords().kots.first().id), nullptr);

    // Cancelled: nothing written, the cart stays.
    screen.addDish(QStringLiteral("Fresh Lime Soda"));
    // Must come before the click, which only returns after the dialog has been answered.
    answerQr(false);
    click(screen.upiButton());
    EXPECT_EQ(screen.cart().size(), 1);
    EXPECT_EQ(state().sectorRecords().kots.size(), 1);

    // Paid: one UPI sale, written by the counter (the listener leaves it).
    answerQr(true);
    // The cart left by the cancelled attempt is paid here without adding anything, so the 73.5 is
    // that same single soda.
    click(screen.upiButton());
    EXPECT_EQ(sales(), (QStringList{QStringLiteral("73.5|UPI"), QStringLiteral("861|CASH")}));
    EXPECT_EQ(screen.noticeText(), QStringLiteral("UPI Payment Received! KOT Sent."));
    EXPECT_EQ(screen.tokenText(), QStringLiteral("Token #103"));
    EXPECT_EQ(state().recentEntries().first().paymentMode, QStringLiteral("UPI"));
}

TEST_F(SectorScreensTest, RestaurantKotOnATableIsSettledFromTheRunningTables) {
    RestaurantPosScreen screen(ctx, true);
    show(screen, 1280, 800);
    // With a table as its token, the order is kept as running on that table until it is settled.
    screen.setTokenText(QStringLiteral("T-05"));
    screen.addDish(QStringLiteral("Veg Dum Biryani"));
    click(screen.printButton());
    // Sending the order to the kitchen is not a sale; the row appears only when the table is
    // settled.
    EXPECT_TRUE(sales().isEmpty());
    // No printer on this machine: the owner is told, never "printed".
    EXPECT_FALSE(screen.noticeText().contains(QStringLiteral("Printed"))) << screen.noticeText().toStdString();
    EXPECT_TRUE(screen.noticeText().startsWith(QStringLiteral("KOT Sent to Kitchen."))) << screen.noticeText().toStdString();
    QPushButton* settle = nullptr;
    // The accessible name carries both the table and the payment mode, which singles out this
    // button among those on screen.
    for (auto* b : screen.findChildren<QPushButton*>())
        if (b->accessibleName() == QLatin1String("Settle T-05 cash")) settle = b;
    ASSERT_NE(settle, nullptr);
    click(settle);
    EXPECT_EQ(sales(), QStringList{QStringLiteral("294|CASH")});
    EXPECT_TRUE(state().sectorRecords().table(QStringLiteral("T-05"))->activeOrders.isEmpty());
}

TEST_F(SectorScreensTest, PharmacySaleLowersTheBatchAndOversellingIsRefused) {
    MedicineBatch b;
    b.name = QStringLiteral("Dolo 650 Tablet");
    b.salt = QStringLiteral("Paracetamol 650mg");
    b.batchNo = QStringLiteral("DL-1");
    // Counted from the environment's clock, not the real one, so the batch stays 400 days from
    // expiry whenever the test runs.
    b.expiry = Timestamp::fromMicros(env.clock().now().micros() + 400 * kDayMicros);
    b.stripMrp = 30.5;
    b.stock = 2;
    b.stripSize = 15;
    // The second argument receives the stored batch, and the id in it is needed below to find the
    // card and the record.
    state().runSectorOperation([&](SectorBooks& s) { return s.addMedicineBatch(b, &b); });

    PharmacyPosScreen screen(ctx, true);
    show(screen, 1280, 800);
    // The query is the salt in capitals, not the medicine's name, so the search must cover the
    // salt and ignore case.
    screen.setQuery(QStringLiteral("PARACETAMOL"));
    ASSERT_EQ(screen.listedBatches().size(), 1);
    auto* card = child<QWidget>(&screen, QStringLiteral("batch:") + b.id);
    ASSERT_NE(card, nullptr);
    // Three strips go on the bill although only two are in stock: adding is not limited, the sale
    // is. The total is 3 x 30.5 = 91.5.
    for (int i = 0; i < 3; ++i) click(button(card, QStringLiteral("Add 1 Strip")));
    EXPECT_EQ(screen.billTotal(), 91.5);
    click(button(&screen, QStringLiteral("Cash")));
    EXPECT_TRUE(screen.noticeText().startsWith(QStringLiteral("Itna stock nahi hai"))) << screen.noticeText().toStdString();
    EXPECT_EQ(screen.bill().size(), 3);  // nothing lost
    EXPECT_TRUE(sales().isEmpty());

    // Each added strip is its own line, so removing one leaves two: 2 x 30.5 = 61, and the stock
    // goes from 2 to exactly 0.
    screen.removeLine(0);
    click(button(&screen, QStringLiteral("Cash")));
    EXPECT_EQ(screen.noticeText(), QStringLiteral("Cash payment recorded!"));
    EXPECT_EQ(sales(), QStringList{QStringLiteral("61|CASH")});
    EXPECT_EQ(state().sectorRecords().batch(b.id)->stock, 0);
    EXPECT_TRUE(screen.bill().isEmpty());
}

TEST_F(SectorScreensTest, ClinicRegistersCollectsTheFeeOnceAndCompletesWithRx) {
    HospitalManagementScreen screen(ctx, true);
    show(screen, 1280, 800);
    auto* dialog = screen.openRegisterDialog();
    child<QLineEdit>(dialog, QStringLiteral("patientName"))->setText(QStringLiteral("Meera Das"));
    // An age that is not a number does not block the registration but becomes 25, while an emptied
    // pulse is stored as no value at all.
    child<QLineEdit>(dialog, QStringLiteral("patientAge"))->setText(QStringLiteral("abc"));
    child<QLineEdit>(dialog, QStringLiteral("patientPulse"))->clear();
    click(labelled(dialog, QStringLiteral("Register & Generate Token")));
    ASSERT_EQ(state().sectorRecords().patients.size(), 1);
    const Patient p = state().sectorRecords().patients.first();
    EXPECT_EQ(p.age, 25);
    EXPECT_FALSE(p.vitals.pulse.has_value());
    auto* card = child<QWidget>(&screen, QStringLiteral("patient:") + p.uhid);
    ASSERT_NE(card, nullptr);

    click(button(card, QStringLiteral("Cash ₹500")));
    EXPECT_EQ(sales(), QStringList{QStringLiteral("500|CASH")});
    // The screen swaps the card for a new one some time after the click. The old pointer is only
    // compared, never used, and the new card is fetched after the wait.
    ASSERT_TRUE(waitFor([&] { return child<QWidget>(&screen, QStringLiteral("patient:") + p.uhid) != card; }));
    card = child<QWidget>(&screen, QStringLiteral("patient:") + p.uhid);
    EXPECT_EQ(button(card, QStringLiteral("OPD Fee ₹500")), nullptr);  // taken once

    auto* rx = screen.openPrescriptionDialog(p.uhid);
    click(labelled(rx, QStringLiteral("Save & Print Prescription")));
    EXPECT_EQ(state().sectorRecords().patients.first().status, QStringLiteral("Completed"));
    EXPECT_EQ(screen.noticeText(), QStringLiteral("Prescription saved for Meera Das!"));
    // No doctor was entered in the dialog, so this is the name filled in by default.
    EXPECT_EQ(state().sectorRecords().prescriptions.first().doctor, QStringLiteral("Duty Doctor (MD)"));
}

TEST_F(SectorScreensTest, WorkshopDeliveryByUpiWritesOneSale) {
    ServicesWorkshopScreen screen(ctx, true);
    show(screen, 1280, 800);
    EXPECT_TRUE(screen.shownJobs().isEmpty());
    auto* dialog = screen.openNewJobDialog();
    child<QLineEdit>(dialog, QStringLiteral("jobCustomer"))->setText(QStringLiteral("Vikram"));
    // Parts that are not a number add nothing: the job is worth its 500 of labour, and that is
    // also the amount collected below.
    child<QLineEdit>(dialog, QStringLiteral("jobParts"))->setText(QStringLiteral("abc"));
    click(button(dialog, QStringLiteral("Create Job Card")));
    ASSERT_EQ(screen.shownJobs(), QStringList{QStringLiteral("JC-2026-100")});
    EXPECT_EQ(screen.openJobsText(), QStringLiteral("1"));
    EXPECT_EQ(screen.laborValueText(), QStringLiteral("₹500"));

    auto* card = child<QWidget>(&screen, QStringLiteral("job:JC-2026-100"));
    answerQr(true);
    // Delivery and payment are one step: the paid dialog writes the sale, marks the job delivered
    // and takes it off the open count.
    click(labelled(card, QStringLiteral("Invoice & collect via UPI QR")));
    EXPECT_EQ(sales(), QStringList{QStringLiteral("500|UPI")});
    EXPECT_EQ(state().sectorRecords().jobCards.first().status, JobStatus::delivered);
    EXPECT_EQ(screen.openJobsText(), QStringLiteral("0"));
    // The delivered job must no longer be listed among the received ones.
    screen.setFilter(JobStatus::received);
    EXPECT_TRUE(screen.shownJobs().isEmpty());
}

}  // namespace
}  // namespace tijorix::ui::testing
