/*
 * Runs bills through the receipt scan screen and checks what ends up in the ledger. A sample bill
 * gives a result, the result fills the amount and vendor fields, and saving turns those fields
 * into one ledger entry. The tests count the stored entries before and after an action, so a
 * double save, or an entry written for a refused amount or an unreadable photo, shows up as a
 * wrong count. Where saving or scanning fails, they also check that a notice is shown.
 */
#include "ai/receipt_scan_screen.h"

#include "db/db_service.h"
#include "receipts/receipt_samples.h"
#include "screen_test.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace tijorix::ui::testing {
namespace {

class ReceiptScanScreenTest : public ScreenTest {
protected:
    ReceiptScanScreenTest() { ensureBusiness(); }

    // Newest first, as the tests read the entry just saved with first(). The limit of 100 would
    // hide an added entry from the size checks once the ledger held that many; these tests stay
    // far below it.
    QList<LedgerEntry> storedEntries() { return services().db().getRecentEntries(state().businessId(), 100); }
};

TEST_F(ReceiptScanScreenTest, SampleBillSavedAsPurchaseOnceThoughPressedTwice) {
    ReceiptScanScreen screen(ctx);
    show(screen, 900, 1400);
    click(screen.sampleKiranaButton());
    ASSERT_TRUE(screen.result());
    EXPECT_EQ(screen.amountField()->text(), QStringLiteral("515.56"));
    EXPECT_EQ(screen.vendorField()->text(), QStringLiteral("SHREE GANESH KIRANA STORES"));
    EXPECT_EQ(screen.badgeTexts(),
              QStringList({QStringLiteral("GSTIN: 27AABCS1429B1ZB"), QStringLiteral("Inv: INV-2026-8941"),
                           QStringLiteral("Date: 12-09-2026"), QString::fromUtf8("Tax: ₹24.6"),
                           QString::fromUtf8("Subtotal: ₹491.0")}));
    EXPECT_TRUE(screen.noticeText().isEmpty());
    click(button<QPushButton>(&screen, QStringLiteral("Purchase (Maal)")));
    EXPECT_EQ(screen.entryType(), EntryType::purchase);

    // Enter in the amount field, then a click on the button, then another.
    const qsizetype before = storedEntries().size();
    // Return saves and clears the result before it comes back, so the click and the direct save()
    // that follow have no bill left to write.
    QTest::keyClick(screen.amountField(), Qt::Key_Return);
    EXPECT_FALSE(screen.saveButton()->isEnabled());
    click(screen.saveButton());
    screen.save();
    const QList<LedgerEntry> after = storedEntries();
    ASSERT_EQ(after.size(), before + 1);
    const LedgerEntry& e = after.first();
    EXPECT_EQ(e.type, EntryType::purchase);
    EXPECT_DOUBLE_EQ(e.amount, 515.56);
    EXPECT_EQ(e.description, QStringLiteral("SHREE GANESH KIRANA STORES"));
    EXPECT_EQ(e.category, QStringLiteral("Bill/Receipt"));
    EXPECT_EQ(screen.noticeText(), ReceiptScanScreen::savedNote());
    EXPECT_FALSE(screen.result());
    EXPECT_TRUE(screen.amountField()->text().isEmpty());
}

TEST_F(ReceiptScanScreenTest, AFailedWriteShowsTheErrorAndKeepsTheBill) {
    ReceiptScanScreen screen(ctx);
    show(screen, 900, 1400);
    click(screen.sampleWholesaleButton());
    ASSERT_TRUE(screen.result());
    EXPECT_EQ(screen.amountField()->text(), QStringLiteral("28,350"));
    int saved = 0;
    QObject::connect(&screen, &ReceiptScanScreen::saved, [&] { ++saved; });
    const qsizetype before = storedEntries().size();

    // From here writes to the database fail but reads still work, so the entries can be counted
    // again afterwards.
    services().db().stopWrites(QStringLiteral("test: the file failed its check"));
    click(screen.saveButton());
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(screen.noticeText().startsWith(QStringLiteral("Receipt save nahi ho paya"))) << screen.noticeText().toStdString();
    EXPECT_NE(screen.noticeText(), ReceiptScanScreen::savedNote());
    // The bill, the amount and the button stay as they were, so the owner can try again without
    // another scan.
    ASSERT_TRUE(screen.result());
    EXPECT_EQ(screen.amountField()->text(), QStringLiteral("28,350"));
    EXPECT_TRUE(screen.saveButton()->isEnabled());
    EXPECT_EQ(storedEntries().size(), before);
}

TEST_F(ReceiptScanScreenTest, AmountAndVendorChecksOnSave) {
    struct Case {
        const char* what;
        QString amount;
        QString vendor;
        std::optional<double> saved;  // none: refused
        QString description;
    };
    // Text that is not an amount above zero is refused. In the fifth case the rupee sign, the
    // space and the commas are dropped, giving 125000.50, and in the last a vendor of blanks
    // becomes Receipt Expense.
    const Case cases[] = {
        {"empty amount", QString(), QStringLiteral("X"), std::nullopt, {}},
        {"zero", QStringLiteral("0"), QStringLiteral("X"), std::nullopt, {}},
        {"not a number", QStringLiteral("abc"), QStringLiteral("X"), std::nullopt, {}},
        {"negative", QStringLiteral("-40"), QStringLiteral("X"), std::nullopt, {}},
        {"Indian grouping with rupee sign", QString::fromUtf8("₹ 1,25,000.50"), QStringLiteral(" Gupta Traders "),
         125000.50, QStringLiteral("Gupta Traders")},
        {"empty vendor", QStringLiteral("80"), QStringLiteral("   "), 80, QStringLiteral("Receipt Expense")},
    };
    for (const Case& c : cases) {
        // A new screen for each case keeps a notice or a cleared bill from carrying over. The
        // sample is loaded so that there is a bill to save, and its fields are then overwritten.
        ReceiptScanScreen screen(ctx);
        screen.loadSampleBill(receiptsamples::kiranaBill());
        screen.amountField()->setText(c.amount);
        screen.vendorField()->setText(c.vendor);
        const qsizetype before = storedEntries().size();
        screen.save();
        const QList<LedgerEntry> after = storedEntries();
        if (!c.saved) {
            EXPECT_EQ(after.size(), before) << c.what;
            EXPECT_EQ(screen.noticeText(), ReceiptScanScreen::invalidAmountNote()) << c.what;
            EXPECT_TRUE(screen.result()) << c.what;
            continue;
        }
        ASSERT_EQ(after.size(), before + 1) << c.what;
        // No type button was pressed, so the entry takes the screen's starting type, expense.
        EXPECT_EQ(after.first().type, EntryType::expense) << c.what;
        EXPECT_DOUBLE_EQ(after.first().amount, *c.saved) << c.what;
        EXPECT_EQ(after.first().description, c.description) << c.what;
    }
}

TEST_F(ReceiptScanScreenTest, AFileThatIsNoPhotoLeavesTheScreenUsable) {
    const QString path = env.dir() + QStringLiteral("/notes.jpg");
    {
        // The name says picture and the content does not, so the mismatch comes out when the file
        // is read. The block closes the file before the scan opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is not a picture");
    }
    ReceiptScanScreen screen(ctx);
    int picks = 0;
    // The picker is replaced so that no system dialog opens; it gives the same path for gallery
    // and camera and counts its calls.
    screen.setImagePicker([&](ReceiptScanScreen::Source) -> std::optional<QString> {
        ++picks;
        return path;
    });
    show(screen, 420, 900);
    const qsizetype before = storedEntries().size();
    click(screen.galleryButton());
    EXPECT_TRUE(screen.isBusy());
    EXPECT_FALSE(screen.galleryButton()->isEnabled());
    click(screen.cameraButton());  // a second scan while one runs does nothing
    ASSERT_TRUE(waitFor([&] { return !screen.isBusy(); }, 20000));
    // One pick: the camera press during the scan did not get as far as the picker.
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(screen.noticeText().startsWith(QStringLiteral("OCR Scan error: "))) << screen.noticeText().toStdString();
    EXPECT_TRUE(screen.noticeText().contains(QStringLiteral("photo nahi hai")));
    EXPECT_FALSE(screen.result());
    EXPECT_TRUE(screen.galleryButton()->isEnabled());
    EXPECT_EQ(storedEntries().size(), before);

    // A cancelled pick ends the busy state at once.
    screen.setImagePicker([](ReceiptScanScreen::Source) { return std::optional<QString>(); });
    click(screen.cameraButton());
    EXPECT_FALSE(screen.isBusy());
}

TEST_F(ReceiptScanScreenTest, AmountTextInTheField) {
    // An amount of zero or less becomes an empty field, which save() then refuses.
    EXPECT_EQ(ReceiptScanScreen::amountText(0), QString());
    EXPECT_EQ(ReceiptScanScreen::amountText(-5), QString());
    EXPECT_EQ(ReceiptScanScreen::amountText(125000), QStringLiteral("1,25,000"));
    EXPECT_EQ(ReceiptScanScreen::amountText(515.56), QStringLiteral("515.56"));
    // Paise are written as two digits when there are any, so 1250.5 becomes 1,250.50, and
    // readAmount() turns that back into 1250.5.
    EXPECT_EQ(ReceiptScanScreen::amountText(1250.5), QStringLiteral("1,250.50"));
    EXPECT_DOUBLE_EQ(ReceiptScanScreen::readAmount(QStringLiteral(" 1,250.50 ")), 1250.5);
}

}  // namespace
}  // namespace tijorix::ui::testing
