// "Settings & Security": the cards in order, the shop's lines, the lock switch
// that turns on only once a PIN is saved, the power-user switches (the two
// sub-switches hide with power-user mode but keep their stored values), the
// low-stock rows in Indian grouping, the live state of the service keys, and
// "Check for updates" against a local server: a check made updates "Last
// checked", a failed one says it could not check.

#include "settings/settings_screen.h"

#include "auth/security_service.h"
#include "auth/set_pin_dialog.h"
#include "components/clamped_label.h"
#include "components/empty_state.h"
#include "components/inline_alert.h"
#include "components/key_value_row.h"
#include "components/section_card.h"
#include "components/status_pill.h"
#include "components/toggle_switch.h"
#include "platform/platform.h"
#include "screen_test.h"
#include "services/app_services.h"
#include "settings/api_config.h"
#include "settings/settings_dialogs.h"
#include "settings/update_service.h"
#include "support/fake_http_server.h"
#include "support/fakes.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace tijorix::ui {
namespace {

using tijorix::testing::FakeHttpServer;
using tijorix::testing::ScriptedReply;

// The fixture supplies a fake biometric device, a local update server and a shop. Each test opens
// the screen itself, once its own preparations are made.
class SettingsScreenTest : public testing::ScreenTest {
protected:
    SettingsScreenTest() {
        // Installed before a screen opens, because the lock test relies on a device that can
        // prompt to see the biometric row.
        biometrics = std::make_shared<tijorix::testing::FakeBiometricAuthenticator>();
        Platform::setBiometrics(biometrics);
        server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
        ensureBusiness(QStringLiteral("Sharma Kirana"), QStringLiteral("sharma@okaxis"));
    }
    // Dialogs can be windows of their own, and shown() searches all top-level windows by name.
    // Closing the leftovers keeps one test's dialog from being found by the next. The members
    // still exist while this body runs, so the screen can be compared and spared.
    ~SettingsScreenTest() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != screen.get() && w->isVisible()) w->close();
    }
    // Not done in the constructor, so that a test can set preferences first, as the power-user
    // test does.
    SettingsScreen& open() {
        screen = std::make_unique<SettingsScreen>(ctx, updates);
        show(*screen, 1280, 900);
        return *screen;
    }
    void item(const QString& name, double stock, double threshold) {
        Item i;
        // The counter gives each item its own id ("item_1", "item_2"), so a later save can't
        // replace an earlier item.
        i.id = QStringLiteral("item_") + QString::number(++made_);
        i.businessId = state().businessId();
        i.name = name;
        i.stock = stock;
        i.reorderThreshold = threshold;
        state().saveItem(i);
    }
    // Polls the visible top-level windows for one with this type and object name, for up to 15
    // seconds. Returns null when none appears, so callers assert on the result before using it.
    template <typename T>
    T* shown(const QString& name) {
        T* found = nullptr;
        waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t->objectName() == name) found = t;
            return found != nullptr;
        }, 15000);
        return found;
    }

    std::shared_ptr<tijorix::testing::FakeBiometricAuthenticator> biometrics;
    FakeHttpServer server;
    // The screen is constructed with this service, so it's declared first and destroyed after the
    // screen.
    UpdateService updates;
    std::unique_ptr<SettingsScreen> screen;
    int made_ = 0;
};

TEST_F(SettingsScreenTest, ShowsTheTenCardsInOrderWithTheShopAndTheKeys) {
    SettingsScreen& s = open();
    QStringList titles;
    // Comparing the whole list catches a missing, an extra and a misplaced card alike.
    for (SectionCard* c : s.cards()) titles << c->title();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Dukaan / Business Profile"), QStringLiteral("Security & Privacy"),
                                   QStringLiteral("App Appearance"), QString::fromUtf8("Language / भाषा"),
                                   QStringLiteral("Desktop Power User Mode"), QStringLiteral("Low-stock Alerts"),
                                   QStringLiteral("Cloud Sync & AI Engine"), QStringLiteral("Software Update"),
                                   QStringLiteral("Legal & Compliance"), QStringLiteral("About Tijorix")}));
    EXPECT_EQ(s.businessLines(), (QStringList{QStringLiteral("Sharma Kirana"), QStringLiteral("UPI ID: sharma@okaxis")}));
    EXPECT_EQ(s.installedRow()->value(), QStringLiteral("v1.0.0+1"));
    EXPECT_EQ(s.lastCheckedRow()->value(), QStringLiteral("Never"));
    EXPECT_EQ(s.channelButton()->text(), QStringLiteral("Set update channel"));
    // The language chips follow the provider.
    int checked = 0;
    // Summing the checked chips proves that exactly one is selected, whichever language that is.
    for (QToolButton* chip : s.languageChips()) checked += chip->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(s.languageChips().size(), 10);
    click(s.languageChips().at(3));
    EXPECT_EQ(locale.languageCode(), QStringLiteral("gu"));

    // The keys' card tells what is set and where it is kept, not a fixed "Active".
    EXPECT_EQ(s.backendBadge()->text(), QStringLiteral("Offline mode — no keys"));
    services().apiConfig().setGroqKey(QStringLiteral(" gsk_test "));
    // The key was set through the service and not on this screen, so the card is told to read it
    // again before the badge is checked.
    s.refreshBackend();
    EXPECT_EQ(s.backendBadge()->text(), QStringLiteral("AI key set"));
    EXPECT_TRUE(s.keyStoreLine()->text().contains(QStringLiteral("settings file")));
    // The project is left empty here: the API key alone is enough for the badge to count the cloud
    // as set.
    services().apiConfig().setFirebaseConfig(QString(), QStringLiteral("AIza-test"));
    s.refreshBackend();
    EXPECT_EQ(s.backendBadge()->text(), QStringLiteral("AI + Cloud keys set"));
}

TEST_F(SettingsScreenTest, PowerUserModeHidesTheTwoSubSwitchesButKeepsTheirValues) {
    // Set before opening, so the two sub-switches are visible from the start and can be clicked.
    prefs.setPowerUser(true);
    SettingsScreen& s = open();
    EXPECT_TRUE(s.denseRow()->isVisible());
    EXPECT_TRUE(s.hintsRow()->isVisible());
    // A single click ends in "off", which also shows that dense tables were on to begin with.
    click(s.denseSwitch());  // dense off while power-user mode is on
    EXPECT_FALSE(prefs.denseTables());
    EXPECT_EQ(env.prefs().getBool(QStringLiteral("ui_dense_tables")), false);

    click(s.powerUserSwitch());
    EXPECT_FALSE(prefs.powerUser());
    EXPECT_EQ(env.prefs().getBool(QStringLiteral("ui_power_user_mode")), false);
    EXPECT_FALSE(s.denseRow()->isVisible());
    EXPECT_FALSE(s.hintsRow()->isVisible());
    EXPECT_FALSE(s.shortcutsButton()->isVisible());
    EXPECT_EQ(env.prefs().getBool(QStringLiteral("ui_dense_tables")), false);  // kept, not reset
    // This switch was never touched, so the store may hold no value for it; a missing value is
    // read as on.
    EXPECT_EQ(env.prefs().getBool(QStringLiteral("ui_show_shortcut_hints")).value_or(true), true);

    click(s.powerUserSwitch());
    EXPECT_TRUE(s.denseRow()->isVisible());
    // Both switches come back with what was kept: dense still off, hints still on.
    EXPECT_FALSE(s.denseSwitch()->isChecked());
    EXPECT_TRUE(s.hintsSwitch()->isChecked());
    click(s.sidePanelSwitch());
    EXPECT_EQ(env.prefs().getBool(QStringLiteral("ui_side_panel")), false);

    click(s.shortcutsButton());
    auto* list = shown<PowerShortcutsDialog>(QStringLiteral("PowerShortcutsDialog"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Power User Shortcuts"));
    EXPECT_EQ(list->findChildren<QLabel*>(QStringLiteral("shortcutKey")).size(), 10);
}

TEST_F(SettingsScreenTest, LowStockRowsShowStockAgainstThresholdInIndianGrouping) {
    SettingsScreen& s = open();
    EXPECT_EQ(s.lowStockSummary()->text(), QStringLiteral("0 item(s) below reorder level."));
    EXPECT_TRUE(s.lowStockEmpty()->isVisible());
    EXPECT_EQ(s.lowStockEmpty()->title(), QStringLiteral("Sab theek hai — koi low stock nahi"));

    // Two of the four items count as low: 2 against 5 and 1,200 against 1,500. Namak has no stock
    // left but a threshold of 0, so it is left out.
    item(QStringLiteral("Maggi"), 2, 5);
    item(QStringLiteral("Chai Patti"), 1200, 1500);
    item(QStringLiteral("Atta"), 10, 5);  // above its level
    item(QStringLiteral("Namak"), 0, 0);  // no level set
    // Read without any refresh call: the open screen follows the saved items by itself.
    EXPECT_EQ(s.lowStockSummary()->text(), QStringLiteral("2 item(s) below reorder level."));
    QStringList rows = s.lowStockRows();
    // Sorted first, so the check doesn't depend on the order in which the screen lists the items.
    // Each row is the name, a tab, then stock and threshold.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Chai Patti\t1,200 / 1,500"), QStringLiteral("Maggi\t2 / 5")}));
    EXPECT_FALSE(s.lowStockEmpty()->isVisible());
}

TEST_F(SettingsScreenTest, TheLockTurnsOnOnlyOnceAPinIsSaved) {
    SettingsScreen& s = open();
    EXPECT_FALSE(s.lockSwitch()->isChecked());
    EXPECT_FALSE(s.changePinButton()->isVisible());
    EXPECT_FALSE(s.biometricRow()->isVisible());

    // The click only opens the PIN dialog. The switch goes on after the save has succeeded, so a
    // dialog that is given up can't leave a lock without a PIN.
    click(s.lockSwitch());
    auto* dialog = s.findChild<SetPinDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(s.lockSwitch()->isChecked());  // not before the PIN is saved
    dialog->pinEdit()->setText(QStringLiteral("1234"));
    click(dialog->saveButton());
    // Saving the PIN finishes later than the click, so the switch is waited for before the notice
    // and the service are read.
    ASSERT_TRUE(waitFor([&] { return s.lockSwitch()->isChecked(); }, 15000));
    EXPECT_EQ(s.notice()->text(), QStringLiteral("Security PIN set successfully!"));
    EXPECT_TRUE(services().security().isLockEnabled());
    EXPECT_TRUE(s.changePinButton()->isVisible());
    EXPECT_TRUE(s.biometricRow()->isVisible());  // the device can prompt

    click(s.lockSwitch());
    // Turning off takes effect within the click, so nothing is waited for here.
    EXPECT_FALSE(s.lockSwitch()->isChecked());
    EXPECT_FALSE(services().security().isLockEnabled());
    EXPECT_FALSE(s.biometricRow()->isVisible());
}

TEST_F(SettingsScreenTest, CheckForUpdatesReloadsLastCheckedAndSaysWhenItCouldNotCheck) {
    SettingsScreen& s = open();
    click(s.channelButton());
    auto* channel = shown<ManifestUrlDialog>(QStringLiteral("ManifestUrlDialog"));
    ASSERT_NE(channel, nullptr);
    // A plain http address on another host is refused, while the address of the local test server
    // is accepted below.
    channel->urlEdit()->setText(QStringLiteral("http://updates.example.com/latest.json"));
    EXPECT_FALSE(channel->save());  // refused: stays open with the reason, nothing stored
    EXPECT_TRUE(channel->errorLabel()->isVisible());
    EXPECT_FALSE(updates.manifestUrl().has_value());
    channel->urlEdit()->setText(server.baseUrl() + QStringLiteral("/latest.json"));
    EXPECT_TRUE(channel->save());
    EXPECT_EQ(s.channelButton()->text(), QStringLiteral("Update channel"));

    server.enqueue(ScriptedReply::json(503, "{}"));
    click(s.checkUpdatesButton());
    QMessageBox* failed = shown<QMessageBox>(QStringLiteral("updateCheckFailed"));
    ASSERT_NE(failed, nullptr);
    // The button is off while a check runs. Without this wait the second click could land on a
    // disabled button and start nothing.
    EXPECT_TRUE(waitFor([&] { return s.checkUpdatesButton()->isEnabled(); }));
    EXPECT_EQ(s.lastCheckedRow()->value(), QStringLiteral("Never"));
    failed->close();

    // The installed version is "1.0.0+1", and a manifest naming "1.0.0" counts as up to date: the
    // build number after the plus makes no difference here.
    server.enqueue(ScriptedReply::json(200, R"({"latest":"1.0.0"})"));
    click(s.checkUpdatesButton());
    QMessageBox* latest = shown<QMessageBox>(QStringLiteral("upToDate"));
    ASSERT_NE(latest, nullptr);
    EXPECT_TRUE(waitFor([&] { return s.lastCheckedRow()->value() != QStringLiteral("Never"); }));
    // An exact time can be expected only because the test environment holds the clock at this
    // moment.
    EXPECT_EQ(s.lastCheckedRow()->value(), QStringLiteral("15/3/2026 10:30"));
}

TEST(SettingsScreenText, LastCheckedIsDayMonthYearHoursMinutes) {
    // Day and month have no leading zero, hours and minutes always have two digits: 5 January at
    // 9:07 gives "5/1/2026 09:07".
    EXPECT_EQ(SettingsScreen::lastCheckedText(QDateTime(QDate(2026, 1, 5), QTime(9, 7))), QStringLiteral("5/1/2026 09:07"));
    EXPECT_EQ(SettingsScreen::lastCheckedText(std::nullopt), QStringLiteral("Never"));
}

}  // namespace
}  // namespace tijorix::ui
