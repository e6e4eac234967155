// The automation hub: today's closing summary from the day's own figures
// (offline with those figures as the assistant's context), shared; the three
// switches stored and obeyed (the HSN suggestion of a new item is checked
// here, the reminder link and low-stock alerts in the core's tests).
#include "ai/ai_automation_screen.h"

#include "ai/ai_service.h"
#include "ai/automation_settings.h"
#include "components/toggle_switch.h"
#include "inventory/item_sheet.h"
#include "platform/platform.h"
#include "screen_test.h"
#include "settings/api_config.h"
#include "support/failing_preferences_store.h"
#include "support/fake_http_server.h"

#include <QLineEdit>
#include <QPushButton>

namespace tijorix::ui {
namespace {

using tijorix::testing::FakeHttpServer;
using tijorix::testing::ScriptedReply;

// Each test gets a business and a share service that records texts, so a shared summary can be
// compared without the system's share sheet.
class AiAutomationScreenTest : public testing::ScreenTest {
protected:
    AiAutomationScreenTest() {
        Platform::setShare(share);
        ensureBusiness(QStringLiteral("Sharma Kirana"));
    }
    // The limits belong to the class and not to one screen, so they are put back for the tests
    // that follow.
    ~AiAutomationScreenTest() override { AiService::resetTimeLimits(); }

    // Yesterday's sale, and today: a sale, a payment received, an expense and
    // a payment to a supplier.
    void buildDay() {
        const Customer ramesh = addCustomer(QStringLiteral("Ramesh"), 300);
        const Supplier agency = addSupplier(QStringLiteral("Agarwal Agency"), 5000);
        // Entries are dated by the test clock, so it is moved before they are added. It stays at
        // 15 March 10:30 afterwards, which is the day the screen then sums.
        env.setNow(QStringLiteral("2026-03-14T18:00:00.000"));
        state().addManual(EntryType::sale, QStringLiteral("Kal"), std::nullopt, 9000);
        env.setNow(QStringLiteral("2026-03-15T10:30:00.000"));
        // Naming the customer makes this a credit sale: the full 1500 counts in today's sales and
        // is also added to what Ramesh owes.
        state().addManual(EntryType::sale, QStringLiteral("Atta"), std::nullopt, 1500, ramesh.id);
        state().recordCustomerPayment(ramesh.id, 700);
        state().addManual(EntryType::expense, QStringLiteral("Chai"), QStringLiteral("chai/food"), 120);
        state().recordSupplierPayment(agency, 2500);
    }

    std::shared_ptr<tijorix::testing::RecordingShareService> share =
        std::make_shared<tijorix::testing::RecordingShareService>();
};

TEST_F(AiAutomationScreenTest, TodaysRecapOfflineCarriesTheDaysFiguresAndIsShared) {
    buildDay();
    AiAutomationScreen s(ctx);
    show(s, 460, 900);
    EXPECT_FALSE(s.shareButton()->isVisibleTo(&s));  // nothing to share yet

    click(s.generateButton());
    // These checks run before control returns to the event loop, so the busy state must already be
    // set by the click itself.
    EXPECT_TRUE(s.isGenerating());
    EXPECT_FALSE(s.generateButton()->isEnabled());
    EXPECT_EQ(s.generateButton()->text(), AiAutomationScreen::generatingText());
    ASSERT_TRUE(waitFor([&] { return !s.isGenerating(); }));

    EXPECT_DOUBLE_EQ(s.figures().sales, 1500);    // not yesterday's 9000, not the 700 received
    EXPECT_DOUBLE_EQ(s.figures().expenses, 120);  // not the 2500 paid to the supplier
    // 1500 - 120 = 1380; the 700 and the 2500 settle dues and touch neither side.
    EXPECT_DOUBLE_EQ(s.figures().profit, 1380);
    EXPECT_DOUBLE_EQ(s.figures().udhaar, 1100);   // 300 + 1500 - 700
    const QString summary = s.summary();
    EXPECT_TRUE(summary.contains(QStringLiteral("Offline Mode"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Total Sales: ₹1,500, Total Expenses: ₹120, Net Profit: ₹1,380, "
                                                "Pending Udhaar: ₹1,100")))
        << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("Daily Business Analytics")));
    EXPECT_TRUE(s.generateButton()->isEnabled());
    EXPECT_EQ(s.generateButton()->text(), AiAutomationScreen::generateText());

    ASSERT_TRUE(s.shareButton()->isVisibleTo(&s));
    click(s.shareButton());
    ASSERT_EQ(share->texts.size(), 1);
    EXPECT_EQ(share->texts.first(), summary);
}

TEST_F(AiAutomationScreenTest, TheModelsAnswerIsShownCleanAndTheQuestionNamesTodaysFigures) {
    buildDay();
    FakeHttpServer server;
    server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
    // The key takes the screen off its offline path and the base address sends the request to the
    // local server. Both are needed for the cloud answer tested here.
    services().apiConfig().setGroqKey(QStringLiteral("gsk_hub_test"));
    ASSERT_TRUE(services().apiConfig().setAiBaseUrl(server.baseUrl()));
    // The reply is JSON inside a Markdown code fence. What is shown is the two values joined by a
    // line break, with fence, braces and key names gone.
    server.enqueue(ScriptedReply::chat(
        QStringLiteral("```json\n{\"line1\": \"Aaj ₹1,500 ki bikri 🎉\", \"line2\": \"Kal aur behtar!\"}\n```")));
    AiAutomationScreen s(ctx);
    show(s, 460, 900);
    s.generateDailySummary();
    ASSERT_TRUE(waitFor([&] { return !s.isGenerating(); }));
    EXPECT_EQ(s.summary(), QStringLiteral("Aaj ₹1,500 ki bikri 🎉\nKal aur behtar!"));
    ASSERT_EQ(server.requests().size(), 1);
    const QString body = QString::fromUtf8(server.requests().first().body);
    // The raw body is searched, so the rupee sign has to travel as plain UTF-8 and not as a JSON
    // escape.
    EXPECT_TRUE(body.contains(QStringLiteral("Total Sales: ₹1,500"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("Net Profit: ₹1,380")));
    EXPECT_FALSE(body.contains(QStringLiteral("Daily Business Analytics")));
}

TEST_F(AiAutomationScreenTest, SwitchesAreStoredAndAFailedWriteLeavesTheSwitchAsItWas) {
    {
        // The first screen is closed before the settings are read, so the values below come from
        // the store and not from its widgets. An untouched store has all three switches on.
        AiAutomationScreen s(ctx);
        EXPECT_TRUE(s.hsnSwitch()->isChecked());
        EXPECT_TRUE(s.remindersSwitch()->isChecked());
        EXPECT_TRUE(s.lowStockSwitch()->isChecked());
        s.remindersSwitch()->click();
        s.lowStockSwitch()->click();
    }
    EXPECT_TRUE(AutomationSettings().hsnClassifier());
    EXPECT_FALSE(AutomationSettings().whatsAppReminders());
    EXPECT_FALSE(AutomationSettings().lowStockAlerts());
    AiAutomationScreen again(ctx);
    EXPECT_FALSE(again.remindersSwitch()->isChecked());

    // The store is swapped while the second screen is open; its next write fails, and the switch
    // has to go back to checked with a note for the owner.
    Platform::setPrefs(std::make_shared<tijorix::testing::FailingPreferencesStore>());
    again.hsnSwitch()->click();
    EXPECT_TRUE(again.hsnSwitch()->isChecked());
    EXPECT_FALSE(again.noteText().isEmpty());
}

TEST_F(AiAutomationScreenTest, ANewItemGetsAnHsnSuggestionWhileTheClassifierIsOn) {
    for (const bool on : {true, false}) {
        AutomationSettings().setHsnClassifier(on);
        ItemSheet sheet(state(), std::nullopt);
        sheet.nameEdit()->setText(QStringLiteral("Parle-G Biscuit"));
        // setText() does not emit editingFinished, so the signal that a user leaving the field
        // would cause is sent by hand.
        Q_EMIT sheet.nameEdit()->editingFinished();
        if (on) {
            ASSERT_TRUE(waitFor([&] { return !sheet.hsnEdit()->text().isEmpty(); }));
            EXPECT_EQ(sheet.hsnEdit()->text(), QStringLiteral("1905"));
            // The suggestion brings the GST rate along with the code, and the hint names the code
            // it used.
            EXPECT_EQ(sheet.gstEdit()->text(), QStringLiteral("18"));
            EXPECT_TRUE(sheet.hsnHintText().contains(QStringLiteral("1905")));
        } else {
            // Nothing happening cannot be waited for, so a short pause gives an unwanted
            // suggestion time to appear.
            QTest::qWait(100);
            EXPECT_TRUE(sheet.hsnEdit()->text().isEmpty());
            EXPECT_TRUE(sheet.hsnHintText().isEmpty());
        }
    }
    // A code the owner typed is never replaced, nor an item being edited.
    ItemSheet typed(state(), std::nullopt);
    typed.hsnEdit()->setText(QStringLiteral("1904"));
    typed.nameEdit()->setText(QStringLiteral("Biscuit"));
    Q_EMIT typed.nameEdit()->editingFinished();
    QTest::qWait(100);
    EXPECT_EQ(typed.hsnEdit()->text(), QStringLiteral("1904"));
}

}  // namespace
}  // namespace tijorix::ui
