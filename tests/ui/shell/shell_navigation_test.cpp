// Getting around the shell and locking it: every page pushed over the frame
// leads back (its button, Alt+Left, the mouse's back button), Ctrl+N lands in
// the one invoicing screen's new-bill form, and the lock covers the shell
// until it is opened with the right PIN.

#include "ai/voice_screen.h"
#include "auth/password_credential.h"
#include "auth/security_lock_screen.h"
#include "auth/security_service.h"
#include "auth/set_pin_dialog.h"
#include "billing/invoices_screen.h"
#include "commands/command_ids.h"
#include "l10n/l10n.h"
#include "settings/locale_provider.h"
#include "components/feature_app_bar.h"
#include "platform/platform.h"
#include "screen_test.h"
#include "services/app_services.h"
#include "shell/app_shell.h"
#include "shell/app_sidebar.h"
#include "shell/nav_catalog.h"
#include "shell/screen_ids.h"
#include "shell/shell_commands.h"
#include "support/fakes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace tijorix::testing {
namespace {

using ui::AppShell;
using ui::FeatureAppBar;

class ShellNavigationTest : public ui::testing::ScreenTest {
protected:
    ShellNavigationTest() {
        credential::setIterations(1000);
        Platform::setBiometrics(bio);
        ensureBusiness(QStringLiteral("Sharma Kirana"), QStringLiteral("sharma@okaxis"));
    }
    ~ShellNavigationTest() override { credential::setIterations(210000); }

    std::unique_ptr<AppShell> makeShell(int width, int height) {
        auto shell = std::make_unique<AppShell>(ctx);
        ui::shellcommands::install(*shell);
        show(*shell, width, height);
        return shell;
    }

    // The visible back button of the page on top, or null.
    static QToolButton* backButtonOnTop(AppShell& shell) {
        QWidget* page = shell.topPage();
        if (!page) return nullptr;
        QWidget* frame = page->parentWidget() && page->parentWidget()->objectName() == QStringLiteral("framedPage")
                             ? page->parentWidget()
                             : page;
        auto* bar = frame->findChild<FeatureAppBar*>();
        return bar && bar->backButton()->isVisible() ? bar->backButton() : nullptr;
    }

    SecurityService& security() { return services().security(); }

    std::shared_ptr<FakeBiometricAuthenticator> bio = [] {
        auto b = std::make_shared<FakeBiometricAuthenticator>();
        b->available = false;
        return b;
    }();
};

// Every entry that opens a screen, on a narrow window, pushes a page whose
// bar has a back button that returns to the frame; so do the dashboard's
// shortcuts on a wide one. A screen without a bar of its own is framed by one.
TEST_F(ShellNavigationTest, EveryPushedPageHasABackButtonThatReturns) {
    auto shell = makeShell(420, 860);
    shell->setScreenMaker(QStringLiteral("ItemsScreen"), [] { return new QLabel(QStringLiteral("items")); });
    int pages = 0;
    for (const ui::NavSectionView& section : shell->navSections())
        for (const ui::NavEntryView& e : section.entries) {
            if (e.item.selectsTab() || !e.available || e.item.screen == QLatin1String(ScreenIds::kSecurityLock))
                continue;
            SCOPED_TRACE(e.item.label.toStdString());
            shell->runEntry(e.item);
            ASSERT_EQ(shell->pageDepth(), 1);
            QToolButton* back = backButtonOnTop(*shell);
            ASSERT_NE(back, nullptr);
            QTest::mouseClick(back, Qt::LeftButton);
            EXPECT_TRUE(waitFor([&] { return shell->pageDepth() == 0; }));
            ++pages;
        }
    EXPECT_GE(pages, 4);  // items (framed), HSN finder, profile, soundbox

    auto wide = makeShell(1280, 720);
    for (const char* kind : {ScreenIds::kCustomers, ScreenIds::kInvoices}) {
        SCOPED_TRACE(kind);
        wide->openPage(QString::fromLatin1(kind));
        ASSERT_EQ(wide->pageDepth(), 1);
        QToolButton* back = backButtonOnTop(*wide);
        ASSERT_NE(back, nullptr);
        QTest::mouseClick(back, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return wide->pageDepth() == 0; }));
    }
}

// Voice entry is the third tab (no bar of its own) and, from the dashboard's
// "Voice Billing", a page with its title bar whose back button closes it.
TEST_F(ShellNavigationTest, VoiceIsATabAndAPageOfItsOwn) {
    auto shell = makeShell(1280, 720);
    shell->selectTab(2);
    QWidget* tabPage = shell->tabPage(2);
    auto* tab = qobject_cast<ui::VoiceScreen*>(tabPage);
    if (!tab && tabPage) tab = tabPage->findChild<ui::VoiceScreen*>();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->isEmbedded());
    EXPECT_EQ(tab->findChild<FeatureAppBar*>(), nullptr);

    shell->navigateTo(QString::fromLatin1(ScreenIds::kVoice));
    ASSERT_EQ(shell->pageDepth(), 1);
    auto* page = qobject_cast<ui::VoiceScreen*>(shell->topPage());
    if (!page && shell->topPage()) page = shell->topPage()->findChild<ui::VoiceScreen*>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isEmbedded());
    QToolButton* back = backButtonOnTop(*shell);
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return shell->pageDepth() == 0; }));
}

TEST_F(ShellNavigationTest, AltLeftAndTheMouseBackButtonStepBack) {
    auto shell = makeShell(420, 860);
    shell->navigateTo(QString::fromLatin1(ScreenIds::kProfile));
    ASSERT_EQ(shell->pageDepth(), 1);
    QWidget* page = shell->topPage();
    page->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(waitFor([&] { return shell->pageDepth() == 0; }));

    shell->navigateTo(QString::fromLatin1(ScreenIds::kCustomers));
    ASSERT_EQ(shell->pageDepth(), 1);
    QTest::mouseClick(shell->topPage(), Qt::BackButton, {}, QPoint(40, 200));
    EXPECT_TRUE(waitFor([&] { return shell->pageDepth() == 0; }));
}

// Ctrl+N selects tab 1 and its "New GST Bill" tab: no second invoicing
// screen opens in the side panel.
TEST_F(ShellNavigationTest, CtrlNOpensTheNewBillFormOfTabOne) {
    auto shell = makeShell(1280, 720);
    shell->selectTab(3);
    QTest::keyClick(shell.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shell->tab(), 1);
    EXPECT_EQ(shell->detail(), nullptr);
    EXPECT_EQ(shell->pageDepth(), 0);
    const auto screens = shell->findChildren<ui::InvoicesScreen*>();
    ASSERT_EQ(screens.size(), 1);
    EXPECT_EQ(screens.first()->currentTab(), ui::InvoicesScreen::NewBillTab);

    // Again from the Bills History tab: still the one screen.
    screens.first()->setCurrentTab(ui::InvoicesScreen::HistoryTab);
    QTest::keyClick(shell.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shell->findChildren<ui::InvoicesScreen*>().size(), 1);
    EXPECT_EQ(screens.first()->currentTab(), ui::InvoicesScreen::NewBillTab);
}

// With no PIN and no biometrics, locking asks for a PIN (twice) first;
// cancelling leaves the app open. The lock covers the whole shell, ignores
// Escape, Alt+Left and the nav entries underneath, refuses a wrong PIN and
// opens with the right one.
TEST_F(ShellNavigationTest, LockCoversTheShellAndOpensOnlyWithThePin) {
    auto shell = makeShell(1280, 720);
    ASSERT_FALSE(security().hasPin());

    ui::shellcommands::run(*shell, QString::fromLatin1(CommandIds::kLockApp));
    auto* ask = shell->findChild<ui::SetPinDialog*>();
    ASSERT_NE(ask, nullptr);
    EXPECT_FALSE(shell->isLocked());
    click(ask->cancelButton());
    EXPECT_FALSE(shell->isLocked());
    ASSERT_TRUE(waitFor([&] { return !shell->findChild<ui::SetPinDialog*>(); }));

    shell->lockApp();
    ask = shell->findChild<ui::SetPinDialog*>();
    ASSERT_NE(ask, nullptr);
    ASSERT_NE(ask->confirmEdit(), nullptr);
    QTest::keyClicks(ask->pinEdit(), QStringLiteral("2580"));
    QTest::keyClicks(ask->confirmEdit(), QStringLiteral("2581"));
    click(ask->saveButton());
    EXPECT_TRUE(ask->isVisible());  // the two differ: asked again
    EXPECT_EQ(ask->messageLabel()->text(), ui::SetPinDialog::mismatchText());
    QTest::keyClicks(ask->confirmEdit(), QStringLiteral("2580"));
    click(ask->saveButton());
    ASSERT_TRUE(waitFor([&] { return shell->isLocked(); }, 10000));
    EXPECT_TRUE(security().hasPin());

    // The lock screen goes away with the right PIN: held so that its end is seen.
    QPointer<ui::SecurityLockScreen> lock = qobject_cast<ui::SecurityLockScreen*>(shell->lockScreen());
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(lock->geometry(), shell->rect());
    EXPECT_FALSE(shell->sidebar()->isEnabledTo(shell.get()));  // nothing under the lock takes input

    QTest::keyClick(lock, Qt::Key_Escape);
    QTest::keyClick(lock, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(lock, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(shell->isLocked());

    const auto enter = [&](const QString& digits) {
        for (QChar d : digits) {
            ASSERT_NE(lock, nullptr);
            QTest::mouseClick(lock->key(QString(d)), Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return !lock || !lock->isChecking(); }, 10000));
        }
    };
    enter(QStringLiteral("1234"));
    EXPECT_TRUE(shell->isLocked());
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->messageText(), ui::SecurityLockScreen::wrongPinText());
    enter(QStringLiteral("2580"));
    EXPECT_TRUE(waitFor([&] { return !shell->isLocked(); }));
    EXPECT_TRUE(shell->sidebar()->isEnabledTo(shell.get()));
    EXPECT_EQ(shell->detail(), nullptr);
}

// The "Security & PIN Lock" entry locks the same way; it never puts a keypad
// in the side panel beside the figures.
TEST_F(ShellNavigationTest, SecurityEntryLocksInsteadOfOpeningAPanel) {
    ASSERT_TRUE(security().savePin(QStringLiteral("1111")));
    auto shell = makeShell(1280, 720);
    shell->navigateTo(QString::fromLatin1(ScreenIds::kSecurityLock));
    EXPECT_TRUE(shell->isLocked());
    EXPECT_EQ(shell->detail(), nullptr);
    EXPECT_EQ(shell->pageDepth(), 0);
}

// With Hindi chosen the sidebar is not English around one Hindi word: every
// entry whose meaning has a label in the table shows it; English keeps the
// entries' own names.
TEST(NavCatalogLanguage, EntriesWithATranslationUseIt) {
    LocaleProvider hindi;
    ASSERT_TRUE(hindi.setLanguage(QStringLiteral("hi")));
    LocaleProvider english;
    ASSERT_TRUE(english.setLanguage(QStringLiteral("en")));
    const auto labelOf = [](const LocaleProvider& locale, const QString& screen, int tab) {
        for (const ui::NavSection& s : ui::NavCatalog::sectionsFor(BusinessSector::retail, &locale))
            for (const ui::NavItem& item : s.items)
                if ((tab >= 0 && item.tab == tab) || (tab < 0 && item.screen == screen)) return item.label;
        return QString();
    };
    struct Case {
        const char* screen;
        int tab;
        const char* key;
        const char* english;
    };
    for (const Case c : {Case{"", 0, "dashboard", "Dashboard"}, Case{"", 1, "gstBills", "GST Billing & Invoices"},
                         Case{"", 3, "customers", "Customers & Udhaar"}, Case{"", 2, "voice", "Voice AI Counter"},
                         Case{"ItemsScreen", -1, "items", "Items & Products"},
                         Case{"InventoryAnalyticsScreen", -1, "stockRadar", "Stock Valuation & Radar"},
                         Case{"ProfileScreen", -1, "profile", "My Store Profile"},
                         Case{"SoundboxPrinterScreen", -1, "soundbox", "Soundbox & Thermal POS"}}) {
        SCOPED_TRACE(c.key);
        const QString screen = QString::fromLatin1(c.screen);
        EXPECT_EQ(labelOf(hindi, screen, c.tab), L10n::tr(QStringLiteral("hi"), QString::fromLatin1(c.key)));
        EXPECT_EQ(labelOf(english, screen, c.tab), QString::fromUtf8(c.english));
    }
    // The section headings too.
    const auto hindiSections = ui::NavCatalog::sectionsFor(BusinessSector::retail, &hindi);
    const auto englishSections = ui::NavCatalog::sectionsFor(BusinessSector::retail, &english);
    const char* headings[] = {"navSales", "navInventory", "navAi", "navFinance", "navStore"};
    const char* englishHeadings[] = {"SALES & POS", "INVENTORY & ASSETS", "SMART AI & VOICE", "FINANCE & TAX HUB",
                                     "STORE & SECURITY"};
    ASSERT_EQ(hindiSections.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(hindiSections[i].label, L10n::tr(QStringLiteral("hi"), QString::fromLatin1(headings[i])));
        EXPECT_EQ(englishSections[i].label, QString::fromLatin1(englishHeadings[i]));
    }
}

}  // namespace
}  // namespace tijorix::testing
