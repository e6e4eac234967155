// The automation hub's three switches are stored and obeyed: the UPI link in
// payment reminders, and the alert when a sale brings an item down to its
// reorder level. (The HSN suggestion for new items is in the item sheet's
// tests.)
#include "ai/automation_settings.h"

#include "ai/draft_entry.h"
#include "parties/whatsapp_service.h"
#include "platform/platform.h"
#include "support/app_state_env.h"
#include "support/failing_preferences_store.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

// Starts from an empty store, so the first three checks show the defaults.
TEST(AutomationSettingsTest, OnUntilTurnedOffAndKeptAcrossReads) {
    MemoryPreferencesStore prefs;
    AutomationSettings s(prefs);
    EXPECT_TRUE(s.hsnClassifier());
    EXPECT_TRUE(s.whatsAppReminders());
    EXPECT_TRUE(s.lowStockAlerts());
    s.setWhatsAppReminders(false);
    s.setLowStockAlerts(false);
    // A second object on the same store shows that the values were written there and not just kept
    // in s.
    const AutomationSettings again(prefs);
    EXPECT_TRUE(again.hsnClassifier());
    EXPECT_FALSE(again.whatsAppReminders());
    EXPECT_FALSE(again.lowStockAlerts());
    // Pins the stored key name; renaming it would turn the alerts back on for users who had
    // switched them off.
    EXPECT_EQ(prefs.getBool(QStringLiteral("ai_low_stock_alerts")), std::optional<bool>(false));
}

class ReminderSwitchTest : public testing::EnvTest {};

TEST_F(ReminderSwitchTest, TheReminderCarriesTheUpiLinkOnlyWhileTheSwitchIsOn) {
    Business b;
    b.name = QStringLiteral("Sharma Kirana");
    b.upiId = QStringLiteral("sharma@okaxis");
    Customer c;
    c.name = QStringLiteral("Ramesh");
    c.balance = 800;
    EXPECT_TRUE(WhatsAppService::reminderMessage(b, c).contains(QStringLiteral("upi://pay?pa=sharma@okaxis")));
    // reminderMessage is given no settings, so the switch has to reach it through the default
    // store that AutomationSettings() opens.
    AutomationSettings().setWhatsAppReminders(false);
    const QString plain = WhatsAppService::reminderMessage(b, c);
    EXPECT_FALSE(plain.contains(QStringLiteral("upi://"))) << plain.toStdString();
    // Only the link goes; the amount due and the request to pay remain.
    EXPECT_TRUE(plain.contains(QStringLiteral("₹800")));
    EXPECT_TRUE(plain.contains(QStringLiteral("UPI / Cash dwara payment karein.")));
}

class LowStockAlertTest : public testing::AppStateTest {
protected:
    void SetUp() override {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Sharma Kirana");
        state().ensureBusiness(d);
    }
    // Adds the item, then saves it again with its reorder level. The returned Item is a copy whose
    // stock does not follow later sales, so use it for its id.
    Item stocked(const QString& name, double stock, double reorder) {
        Item i = addItem(name, stock);
        i.reorderThreshold = reorder;
        state().saveItem(i);
        return i;
    }
    void sell(const QString& item, double qty) {
        DraftEntry d;
        d.type = EntryType::sale;
        d.item = item;
        d.quantity = qty;
        // Amount and rate are kept consistent at 10 per unit.
        d.amount = 10 * qty;
        d.rate = 10;
        state().commitEntry(d);
    }
    QList<AppAlert> lowStockAlerts() {
        QCoreApplication::processEvents();  // the warning follows the sale's own notice
        // Collects the warnings raised since the test began, not just the new ones, so a later
        // call that still returns one means nothing was added.
        QList<AppAlert> out;
        for (const AppAlert& a : alerts)
            if (a.title == QStringLiteral("Low Stock Alert")) out << a;
        return out;
    }
};

// The alert belongs to the crossing, not to being low: stock must be above the level before the
// sale and at or below it afterwards. With a level of 5, going from 6 to 5 raises it, while 5 to 4
// and 3 to 2 do not.
TEST_F(LowStockAlertTest, ASaleThatReachesTheReorderLevelRaisesOneAlert) {
    stocked(QStringLiteral("Parle-G"), 8, 5);
    stocked(QStringLiteral("Tata Salt"), 3, 5);  // low already: not news
    sell(QStringLiteral("Parle-G"), 2);           // 6: still above
    EXPECT_TRUE(lowStockAlerts().isEmpty());
    sell(QStringLiteral("Parle-G"), 1);  // 5: at the level
    auto raised = lowStockAlerts();
    ASSERT_EQ(raised.size(), 1);
    EXPECT_TRUE(raised.first().message.contains(QStringLiteral("Parle-G: 5 pc bacha"))) << raised.first().message.toStdString();
    EXPECT_FALSE(raised.first().message.contains(QStringLiteral("Tata Salt")));
    // The last alert is the warning, after the sale's own notice.
    EXPECT_EQ(alerts.last().title, QStringLiteral("Low Stock Alert"));
    sell(QStringLiteral("Parle-G"), 1);  // low before and after
    sell(QStringLiteral("Tata Salt"), 1);
    EXPECT_EQ(lowStockAlerts().size(), 1);
}

TEST_F(LowStockAlertTest, NoAlertWhileTheSwitchIsOffOrForStockAddedByHand) {
    stocked(QStringLiteral("Maggi"), 6, 5);
    AutomationSettings().setLowStockAlerts(false);
    // 6 - 2 = 4 crosses the level of 5, so the switch alone keeps this quiet.
    sell(QStringLiteral("Maggi"), 2);
    EXPECT_TRUE(lowStockAlerts().isEmpty());

    // Turned on again so that the silence below can be put down to the manual change, 9 - 5 = 4,
    // and not to the switch.
    AutomationSettings().setLowStockAlerts(true);
    const Item surf = stocked(QStringLiteral("Surf"), 9, 5);
    state().stepItemStock(surf.id, -5);  // 4, but not a sale
    EXPECT_TRUE(lowStockAlerts().isEmpty());
}

TEST_F(LowStockAlertTest, SwitchesThatCannotBeReadCountAsOn) {
    // Stands for a store whose reads fail; the settings must then fall back to the same default as
    // for a value never stored.
    testing::FailingPreferencesStore failing;
    const AutomationSettings s(failing);
    EXPECT_TRUE(s.lowStockAlerts());
}

}  // namespace
}  // namespace tijorix
