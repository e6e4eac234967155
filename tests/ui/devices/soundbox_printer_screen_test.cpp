/*
 * Drives the soundbox and printer screen by clicks and direct calls, then checks its texts, the
 * stored preferences, the spoken announcements and what goes out by printing, sharing or copying.
 * The fixture puts recording share and clipboard services in place before a test builds the screen
 * with show(). A test that needs paired printers must also install its channel before show(),
 * because the printer list is read from the opened screen. Printing completes while events are
 * processed, so settle() stands between a print and the checks of its outcome.
 */
#include "devices/soundbox_printer_screen.h"

#include "app/app_context.h"
#include "platform/clipboard.h"
#include "platform/platform.h"
#include "platform/share_service.h"
#include "devices/receipt_preview_dialog.h"
#include "sectors/sector_service.h"
#include "devices/soundbox_service.h"
#include "devices/thermal_printer_service.h"
#include "payments/upi_listener_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "ui_test_util.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

using ui::ReceiptPreviewDialog;
using ui::SoundboxPrinterScreen;

// Records shared texts with their subjects.
class SubjectShareService final : public ShareService {
public:
    // Kept in call order: shared[0] is the first text sent in a test, and later sends are appended
    // after it.
    struct Shared {
        QString text;
        QString subject;
    };
    QList<Shared> shared;
    bool shareText(const QString& text, const QString& subject) override {
        shared << Shared{text, subject};
        return true;
    }
    // File shares report success but leave no record, so an empty list speaks for text shares
    // alone.
    bool shareFiles(const QStringList&, const QString&) override { return true; }
};

// A printer bridge with one paired printer that prints or not.
class OnePrinterChannel final : public PrinterChannel {
public:
    // The answer to a print call. A test clears it to make the next print fail without swapping
    // the channel.
    bool printed = true;
    QByteArray lastBytes;
    QString name() const override { return QStringLiteral("test/printer"); }
    // The error string is left untouched and a value is returned on both paths, so a failed print
    // reaches the caller as a false value and not as a missing one.
    std::optional<QVariant> invoke(const QString& method, const QVariantMap& args, QString*) override {
        if (method == QLatin1String("getPairedPrinters"))
            return QVariant(QVariantList{QVariantMap{{"name", "TVS RP3160"}, {"address", "66:22:AA:01"}},
                                         QVariantMap{{"name", "Everycom"}, {"address", "00:11:22:33"}}});
        // Whatever is not the printer listing is taken for a print job. Each job overwrites the
        // bytes of the one before, and a call without "bytes" leaves the array empty.
        lastBytes = args.value("bytes").toByteArray();
        return QVariant(printed);
    }
};

class SoundboxPrinterScreenTest : public AppStateTest {
protected:
    SoundboxPrinterScreenTest() {
        // The member initialisers have run by now, so share and clipboard exist. The screen is
        // built later by show(), when both services are already in place.
        Platform::setShare(share);
        Platform::setClipboard(clipboard);
    }
    // Takes the screen down while ctx and the inherited state and services still exist.
    ~SoundboxPrinterScreenTest() override {
        screen.reset();
    }
    // Can be called twice in a test. The new screen is built before the old one is destroyed, and
    // widget pointers taken from the old one are then dangling.
    SoundboxPrinterScreen& show(int width = 1280) {
        screen = std::make_unique<SoundboxPrinterScreen>(ctx);
        ui::testing::showAt(*screen, width, 900);
        return *screen;
    }
    // Repeats the pass so that work queued by one round gets a chance to run in the next. It does
    // not wait for timers that are not yet due.
    void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    std::shared_ptr<SubjectShareService> share = std::make_shared<SubjectShareService>();
    std::shared_ptr<MemoryClipboard> clipboard = std::make_shared<MemoryClipboard>();
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    // Members are initialised in declaration order, so locale, theme and uiPrefs must stay above
    // ctx.
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
    std::unique_ptr<SoundboxPrinterScreen> screen;
};

TEST_F(SoundboxPrinterScreenTest, SwitchStoresTheChoiceAndDisablesTheTest) {
    // Stored before the screen is built, so the unchecked switch below shows that opening reads
    // the preference.
    env.prefs().setBool(QStringLiteral("soundbox_enabled"), false);
    show();
    EXPECT_FALSE(screen->soundSwitch()->isChecked());  // the stored choice
    EXPECT_FALSE(screen->testButton()->isEnabled());

    QTest::mouseClick(screen->soundSwitch(), Qt::LeftButton);
    EXPECT_EQ(env.prefs().getBool(QStringLiteral("soundbox_enabled")), true);
    EXPECT_TRUE(screen->testButton()->isEnabled());
    QTest::mouseClick(screen->soundSwitch(), Qt::LeftButton);
    EXPECT_EQ(env.prefs().getBool(QStringLiteral("soundbox_enabled")), false);
    EXPECT_FALSE(screen->testButton()->isEnabled());
    // Calls the announcement directly, past the disabled button: with the soundbox off it must
    // stay silent by itself.
    screen->testAnnouncement();
    EXPECT_TRUE(env.tts().spoken.isEmpty());
}

TEST_F(SoundboxPrinterScreenTest, LanguageAndAmountChoicesAndTheTestAnnouncement) {
    show();
    QComboBox* box = screen->languageBox();
    ASSERT_EQ(box->count(), 10);
    EXPECT_EQ(box->itemText(0), QStringLiteral("🇮🇳  Hindi (हिन्दी)"));
    EXPECT_EQ(box->itemText(9), QStringLiteral("🛕  Odia (ଓଡ଼ିଆ)"));
    // The test has stored no language yet, so Hindi is what the screen falls back to.
    EXPECT_EQ(box->currentData().toString(), QStringLiteral("hi"));
    EXPECT_EQ(screen->testButton()->text(), QStringLiteral("Test ₹500 Announcement"));
    EXPECT_EQ(screen->amountButton()->text(), QStringLiteral("₹500 ▾"));

    const int tamil = box->findData(QStringLiteral("ta"));
    box->setCurrentIndex(tamil);
    // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the test
    // emits it by hand to have the language stored.
    Q_EMIT box->activated(tamil);
    EXPECT_EQ(env.prefs().getString(QStringLiteral("soundbox_language")), QStringLiteral("ta"));

    const QList<QAction*> amounts = screen->amountButton()->menu()->actions();
    ASSERT_EQ(amounts.size(), 5);
    EXPECT_EQ(amounts[3]->text(), QStringLiteral("₹1,200"));
    // One choice must reach three texts: the test button, the amount button and the simulate
    // button.
    amounts[3]->trigger();
    EXPECT_EQ(screen->testButton()->text(), QStringLiteral("Test ₹1,200 Announcement"));
    EXPECT_EQ(screen->amountButton()->text(), QStringLiteral("₹1,200 ▾"));
    EXPECT_EQ(screen->simulateButton()->text(), QStringLiteral("Simulate ₹1,200 UPI Payment"));

    QTest::mouseClick(screen->testButton(), Qt::LeftButton);
    ASSERT_EQ(env.tts().spoken.size(), 1);
    // The spoken text carries the bare number, 1200, where the buttons show ₹1,200, and the stored
    // code "ta" is spoken as "ta-IN".
    EXPECT_EQ(env.tts().spoken[0].text, QStringLiteral("Tijorix il 1200 roobai petrappattadhu!"));
    EXPECT_EQ(env.tts().spoken[0].language, QStringLiteral("ta-IN"));

    // Opened again, the screen shows the stored language.
    show();
    // This is a newly built screen, so the value comes from the preference and not from the combo
    // box changed above.
    EXPECT_EQ(screen->languageBox()->currentData().toString(), QStringLiteral("ta"));
}

TEST_F(SoundboxPrinterScreenTest, PrintWithoutAPrinterSharesTheReceiptText) {
    show();
    EXPECT_EQ(screen->selectedPrinterText(), QStringLiteral("No paired printer selected"));
    EXPECT_TRUE(screen->printerRows().isEmpty());

    QTest::mouseClick(screen->printButton(), Qt::LeftButton);
    // The click returns with the job still pending, which makes the busy state visible here.
    // Calling settle() first would miss it.
    EXPECT_TRUE(screen->isPrinting());
    EXPECT_EQ(screen->printButton()->text(), QStringLiteral("Printing..."));
    EXPECT_FALSE(screen->printButton()->isEnabled());
    settle();
    EXPECT_FALSE(screen->isPrinting());
    EXPECT_EQ(screen->printButton()->text(), QStringLiteral("Print Bill"));
    ASSERT_EQ(share->shared.size(), 1);
    // With neither a shop nor an invoice saved, the receipt is filled from a sample bill.
    EXPECT_EQ(share->shared[0].subject, QStringLiteral("Thermal Receipt - Meri Dukaan #INV-2026-001"));
    // The name is centred on a line of 32 characters: (32 - 11) / 2 gives 10 leading spaces. The
    // total line below is also 32 wide: 12 for the label, 10 spaces and 10 for the amount.
    EXPECT_TRUE(share->shared[0].text.startsWith(QStringLiteral("          MERI DUKAAN\n")));
    EXPECT_TRUE(share->shared[0].text.contains(QStringLiteral("GRAND TOTAL:          Rs. 577.50")));

    // With a shop and an invoice: the newest invoice, on the chosen roll.
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Sharma Kirana");
    state().ensureBusiness(d);
    Invoice inv;
    inv.id = QStringLiteral("inv_7");
    inv.businessId = state().businessId();
    inv.invoiceNo = QStringLiteral("26-27/0007");
    inv.subtotal = inv.total = 100;
    inv.invoiceDate = env.clock().now();
    state().saveInvoice(inv, {});
    screen->setRoll80(true);
    // The screen was not reopened after the save, so the shop and the invoice must be looked up
    // when the bill is printed.
    screen->printBill();
    settle();
    ASSERT_EQ(share->shared.size(), 2);
    EXPECT_EQ(share->shared[1].subject, QStringLiteral("Thermal Receipt - Sharma Kirana #26-27/0007"));
    EXPECT_EQ(share->shared[1].text,
              ThermalPrinterService::formatThermalReceipt(*state().business(), state().invoices().first(), true));
}

TEST_F(SoundboxPrinterScreenTest, PairedPrinterPrintsOrFallsBackToSharing) {
    auto channel = std::make_shared<OnePrinterChannel>();
    // Must come before show(), since the rows and the first selection are expected as soon as the
    // screen is open.
    env.services().printer().setChannel(channel);
    show();
    EXPECT_EQ(screen->printerRows(),
              (QStringList{QStringLiteral("TVS RP3160 [66:22:AA:01]"), QStringLiteral("Everycom [00:11:22:33]")}));
    EXPECT_EQ(screen->selectedPrinterText(), QStringLiteral("TVS RP3160 (66:22:AA:01)"));  // the first
    screen->selectPrinter(1);
    EXPECT_EQ(screen->selectedPrinterText(), QStringLiteral("Everycom (00:11:22:33)"));

    screen->printBill();
    settle();
    EXPECT_EQ(screen->noticeText(), QStringLiteral("✓ Bill printed successfully to Everycom!"));
    // The roll was not changed from its default, so the expected bytes are built with false, the
    // 58mm choice.
    EXPECT_EQ(channel->lastBytes, ThermalPrinterService::generateEscPosBytes(
                                      SoundboxPrinterScreen::sampleBusiness(state()),
                                      SoundboxPrinterScreen::sampleInvoice(state()), false));
    EXPECT_TRUE(share->shared.isEmpty());

    // The printer service was given this same object, so the flag takes effect on the next print.
    channel->printed = false;
    screen->printBill();
    settle();
    EXPECT_EQ(screen->noticeText(), QStringLiteral("Could not connect to Everycom. Opening Share Sheet..."));
    EXPECT_EQ(share->shared.size(), 1);
    // A failed print must also end the busy state, or the button would stay disabled.
    EXPECT_FALSE(screen->isPrinting());
}

TEST_F(SoundboxPrinterScreenTest, PreviewShowsTheReceiptInMonospaceAndCopiesIt) {
    show();
    screen->setRoll80(true);
    ReceiptPreviewDialog* dialog = screen->openPreview();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Thermal Receipt Preview (80mm)"));
    EXPECT_EQ(ReceiptPreviewDialog::titleFor(false), QStringLiteral("Thermal Receipt Preview (58mm)"));
    // Built from the same sample shop and invoice as the dialog's text, with true matching
    // setRoll80(true).
    const QString expected = ThermalPrinterService::formatThermalReceipt(SoundboxPrinterScreen::sampleBusiness(state()),
                                                                         SoundboxPrinterScreen::sampleInvoice(state()), true);
    EXPECT_EQ(dialog->receiptText(), expected);
    EXPECT_TRUE(QFontInfo(dialog->textView()->font()).fixedPitch());
    EXPECT_EQ(dialog->copyButton()->text(), QStringLiteral("Copy ESC/POS Text"));
    EXPECT_EQ(dialog->closeButton()->text(), QStringLiteral("Close"));

    // The dialog may delete itself on closing. The guard then turns null, and the check below
    // accepts either a deleted or a hidden dialog.
    QPointer<ReceiptPreviewDialog> guard(dialog);
    QTest::mouseClick(dialog->copyButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(clipboard->text(), expected);
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    EXPECT_EQ(screen->noticeText(), QStringLiteral("✓ Thermal receipt text copied!"));

    // Close copies nothing.
    clipboard->setText(QString());
    dialog = screen->openPreview();
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(clipboard->text().isEmpty());
}

TEST_F(SoundboxPrinterScreenTest, UpiCardSimulatesAndListsTheNewestThreePayments) {
    env.setNow(QStringLiteral("2026-03-14T18:45:00"));  // earlier than other payment tests: ledger ids only grow
    show();
    EXPECT_EQ(screen->accessBadgeText(), QStringLiteral("Setup Required"));  // no notice listener here
    EXPECT_TRUE(screen->grantButton()->isVisibleTo(screen.get()));
    EXPECT_TRUE(screen->recentPaymentRows().isEmpty());

    QTest::mouseClick(screen->simulateButton(), Qt::LeftButton);
    EXPECT_EQ(screen->noticeText(), QStringLiteral("✓ Simulated PhonePe payment of ₹500!"));
    // The time is the clock set above, 18:45, in twelve-hour form.
    EXPECT_EQ(screen->recentPaymentRows(), QStringList{QStringLiteral("PhonePe • Rahul Sharma | + ₹500 | 06:45 PM")});
    ASSERT_FALSE(env.tts().spoken.isEmpty());
    EXPECT_EQ(env.tts().spoken.last().text, QStringLiteral("Tijorix pe 500 rupaye prapt hue!"));

    UpiListenerService& upi = env.services().upi();
    // These payments go straight to the service, so the rows below show that the open screen
    // follows it.
    upi.simulatePayment(QStringLiteral("Google Pay"), QStringLiteral("Sita"), 250);
    upi.simulatePayment(QStringLiteral("Paytm"), QStringLiteral("Ravi"), 99.5);
    upi.simulatePayment(QStringLiteral("BHIM"), QStringLiteral("Anil"), 1200);
    const QStringList rows = screen->recentPaymentRows();
    // Four payments were made, counting the click. The newest three stay, from BHIM back to Google
    // Pay, and the PhonePe one drops off.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringLiteral("BHIM • Anil | + ₹1,200 | 06:45 PM"));
    EXPECT_EQ(rows[2], QStringLiteral("Google Pay • Sita | + ₹250 | 06:45 PM"));

    // "Grant" says what it did: this machine has no notification access.
    QTest::mouseClick(screen->grantButton(), Qt::LeftButton);
    EXPECT_EQ(screen->noticeText(), SoundboxPrinterScreen::grantUnavailableText());
    // Waits 100 ms beyond the recheck delay, so the badge is read after the recheck was due.
    QTest::qWait(SoundboxPrinterScreen::kGrantRecheckMs + 100);
    EXPECT_EQ(screen->accessBadgeText(), QStringLiteral("Setup Required"));
}

}  // namespace
}  // namespace tijorix::testing
