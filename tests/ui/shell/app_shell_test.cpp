/*
 * Checks the application shell as a user meets it: tabs, the side panel or pushed pages, sidebar
 * or drawer, sheets, dialogs and the alert banner. Most tests build a shell at a given window
 * size, drive it through its buttons, keys or navigation calls, and read back what is visible. The
 * width decides much of the outcome, with 900 pixels as the border between the wide and the narrow
 * layout. Preferences, locale, theme and app state belong to the fixture and are shared with the
 * shell, so a test changes them there and expects the shell to follow.
 */
#include "app/app_context.h"
#include "sectors/sector_service.h"
#include "components/eliding_tool_button.h"
#include "components/inline_alert.h"
#include "legal/legal_screen.h"
#include "business/profile_screen.h"
#include "shell/app_shell.h"
#include "shell/app_sidebar.h"
#include "shell/bottom_nav_bar.h"
#include "shell/language_sheet.h"
#include "shell/nav_drawer.h"
#include "shell/nav_entry_button.h"
#include "shell/notifications_sheet.h"
#include "shell/realtime_alert_banner.h"
#include "shell/shell_metrics.h"
#include "shell/shell_top_bar.h"
#include "shell/side_panel.h"
#include "shell/test_payment_dialog.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "theme/app_theme.h"
#include "screen_test.h"
#include "ui_test_util.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tijorix::testing {
namespace {

using ui::AppShell;
using ui::NavItem;
using ui::ShellMetrics;

// A stand-in screen that records nothing; enough to see where it opens.
QWidget* fakeScreen(const QString& name) {
    // The label has no parent, so whoever opens it has to take it over. The object name is what
    // lets a test recognise it as the top page.
    auto* l = new QLabel(name);
    l->setObjectName(name);
    return l;
}

// An empty tag is not assigned, so the alert keeps its default one. The banner test relies on this
// to see an empty badge.
AppAlert alert(const QString& title, const QString& message, const QString& tag = {}) {
    AppAlert a;
    a.title = title;
    a.message = message;
    a.color = alertcolors::green();
    if (!tag.isEmpty()) a.tag = tag;
    return a;
}

// Gives every shell the same shop with a name and a GSTIN, which the drawer header and the avatar
// are checked against.
class ShellTest : public ui::testing::ScreenTest {
protected:
    ShellTest() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Sharma Kirana");
        d.gstin = QStringLiteral("27ABCDE1234F1Z5");
        state().ensureBusiness(d);
    }

    std::unique_ptr<AppShell> makeShell(int width, int height = 720) {
        auto shell = std::make_unique<AppShell>(ctx);
        // The maker is set before anything navigates, so opening the items screen yields the
        // simple label and not the real screen.
        shell->setScreenMaker(QStringLiteral("ItemsScreen"), [] { return fakeScreen(QStringLiteral("items")); });
        ui::testing::showAt(*shell, width, height);
        return shell;
    }

    // Flattens a section to its labels, so a test can ask whether an entry is present without
    // knowing its position.
    static QStringList labelsOf(const ui::NavSectionView& s) {
        QStringList out;
        for (const auto& e : s.entries) out << e.item.label;
        return out;
    }
};

TEST_F(ShellTest, ShellTabsSwitchAndKeepEachPageAlive) {
    auto shell = makeShell(1280);
    // The pointer is kept to compare identity later: a page that was rebuilt on return would have
    // lost what the user had entered or scrolled to.
    QWidget* dashboard = shell->tabPage(0);
    ASSERT_NE(dashboard, nullptr);
    EXPECT_EQ(shell->tab(), 0);
    shell->selectTab(3);
    EXPECT_EQ(shell->tab(), 3);
    EXPECT_FALSE(dashboard->isVisible());
    EXPECT_TRUE(shell->tabPage(3)->isVisible());
    shell->selectTab(0);
    EXPECT_EQ(shell->tabPage(0), dashboard);  // the same page, not rebuilt
    EXPECT_TRUE(dashboard->isVisible());
    shell->selectTab(7);  // out of range: ignored
    EXPECT_EQ(shell->tab(), 0);
}

TEST_F(ShellTest, ShellSidePanelSplitMaximizeClose) {
    auto shell = makeShell(1280);
    shell->navigateTo(QStringLiteral("ItemsScreen"));
    // Lets the pending layout work run, since the widths compared below are only meaningful once
    // it is done.
    QApplication::processEvents();
    ASSERT_NE(shell->detail(), nullptr);
    EXPECT_EQ(shell->detailKind(), QStringLiteral("ItemsScreen"));
    EXPECT_TRUE(shell->basePage()->isVisible());
    EXPECT_TRUE(shell->sidePanel()->isVisible());
    EXPECT_EQ(shell->sidePanel()->headerText(), QStringLiteral("Split Panel Mode (विभाजित दृश्य)"));
    // Base and panel share the width 5 : 6.
    EXPECT_NEAR(double(shell->sidePanel()->width()) / shell->basePage()->width(), 6.0 / 5.0, 0.05);
    // The top bar carries this action only while a panel is open; after the close further down it
    // is expected to be gone.
    ASSERT_NE(shell->topBar()->action(ui::ShellTopBar::closePanelTip()), nullptr);

    shell->sidePanel()->maximizeButton()->click();
    EXPECT_TRUE(shell->detailMaximized());
    // Only the base page gives way to a maximized panel; the sidebar stays.
    EXPECT_FALSE(shell->basePage()->isVisible());
    EXPECT_TRUE(shell->sidebar()->isVisible());
    EXPECT_EQ(shell->sidePanel()->headerText(), QStringLiteral("Full Screen View (पूर्ण स्क्रीन)"));
    EXPECT_EQ(shell->sidePanel()->maximizeButton()->toolTip(), QStringLiteral("Restore Split View"));

    // Selecting a tab while maximized closes the panel; the next one opens split.
    shell->selectTab(0);
    EXPECT_EQ(shell->detail(), nullptr);
    EXPECT_FALSE(shell->detailMaximized());
    shell->navigateTo(QStringLiteral("ItemsScreen"));
    EXPECT_FALSE(shell->detailMaximized());

    shell->sidePanel()->closeButton()->click();
    // Closing through the button is followed by a round of events before the panel and the top bar
    // are read.
    QApplication::processEvents();
    EXPECT_EQ(shell->detail(), nullptr);
    EXPECT_FALSE(shell->sidePanel()->isVisible());
    EXPECT_EQ(shell->topBar()->action(ui::ShellTopBar::closePanelTip()), nullptr);

    // Escape closes an open panel, and does nothing without one.
    shell->navigateTo(QStringLiteral("ItemsScreen"));
    QTest::keyClick(shell.get(), Qt::Key_Escape);
    EXPECT_EQ(shell->detail(), nullptr);
    QTest::keyClick(shell.get(), Qt::Key_Escape);
    EXPECT_EQ(shell->tab(), 0);
}

TEST_F(ShellTest, ShellScreensPushFullPagesWhenNarrowOrPanelPreferenceOff) {
    // A side panel needs both a window of at least 900 pixels and the preference. If either is
    // missing, the screen is pushed as a full page.
    struct Case {
        int width;
        bool sidePanelPref;
        bool expectPanel;
    };
    // 899 and 900 sit on the two sides of the border. 1280 with the preference off shows that
    // width alone is not enough.
    for (const Case c : {Case{899, true, false}, Case{900, true, true}, Case{1280, false, false}, Case{420, true, false}}) {
        SCOPED_TRACE(c.width);
        prefs.setSidePanel(c.sidePanelPref);
        auto shell = makeShell(c.width);
        shell->navigateTo(QStringLiteral("ItemsScreen"));
        EXPECT_EQ(shell->detail() != nullptr, c.expectPanel);
        // Panel and page stack exclude each other: with a panel the depth stays 0, without one it
        // is 1.
        EXPECT_EQ(shell->pageDepth(), c.expectPanel ? 0 : 1);
        if (!c.expectPanel) {
            EXPECT_EQ(shell->topPage()->objectName(), QStringLiteral("items"));
            QTest::keyClick(shell.get(), Qt::Key_Escape);  // back
            EXPECT_EQ(shell->pageDepth(), 0);
        }
    }
}

TEST_F(ShellTest, ShellPanelLeftFromWideWindowShowsAloneWhenNarrowed) {
    auto shell = makeShell(1280);
    shell->navigateTo(QStringLiteral("ItemsScreen"));
    // The panel is opened wide and the window narrowed afterwards, a state that can't be reached
    // by navigating in a narrow window, where a page would be pushed.
    ui::testing::showAt(*shell, 700, 900);
    EXPECT_FALSE(shell->basePage()->isVisible());
    EXPECT_FALSE(shell->sidebar()->isVisible());
    EXPECT_TRUE(shell->sidePanel()->isVisible());
    EXPECT_FALSE(shell->sidePanel()->maximizeButton()->isVisible());  // no header
    EXPECT_TRUE(shell->bottomBar()->isVisible());
}

TEST_F(ShellTest, ShellDrawerOnNarrowWindowsOnly) {
    auto shell = makeShell(420, 860);
    // Nothing the wide layout needed keeps the window from narrowing.
    ASSERT_EQ(shell->width(), 420);
    EXPECT_FALSE(shell->sidebar()->isVisible());
    EXPECT_TRUE(shell->bottomBar()->isVisible());
    // The menu action is looked up by its tooltip text, so changing that text breaks this lookup.
    QAbstractButton* menu = shell->topBar()->action(QStringLiteral("All features / सभी फीचर"));
    ASSERT_NE(menu, nullptr);
    menu->click();
    EXPECT_TRUE(shell->isDrawerOpen());
    // With animations off the panel is in place at once.
    EXPECT_EQ(shell->drawer()->panel()->x(), 0);
    EXPECT_EQ(shell->drawer()->panel()->width(), ShellMetrics::drawerWidth(420));
    EXPECT_EQ(shell->drawer()->headerName(), QStringLiteral("Sharma Kirana"));
    EXPECT_EQ(shell->drawer()->headerSubline(), QStringLiteral("GSTIN 27ABCDE1234F1Z5"));
    EXPECT_EQ(shell->drawer()->syncPillText(), QStringLiteral("Cloud Ready"));

    // A tile that opens a screen closes the drawer and pushes a full page.
    ui::NavEntryButton* items = nullptr;
    // Found by the screen it opens and not by its label, which may differ with language or
    // wording.
    for (auto* b : shell->drawer()->entryButtons())
        if (b->item().screen == QStringLiteral("ItemsScreen")) items = b;
    ASSERT_NE(items, nullptr);
    items->click();
    EXPECT_FALSE(shell->isDrawerOpen());
    EXPECT_EQ(shell->pageDepth(), 1);
    // In a narrow window the screen goes on the page stack, so no side panel may exist beside it.
    EXPECT_EQ(shell->detail(), nullptr);

    // Widening closes an open drawer and brings the sidebar back.
    shell->popPage();
    shell->openDrawer();
    ui::testing::showAt(*shell, 1280, 720);
    EXPECT_FALSE(shell->isDrawerOpen());
    EXPECT_TRUE(shell->sidebar()->isVisible());
    EXPECT_FALSE(shell->bottomBar()->isVisible());
    // On a wide window the call is ignored, because the sidebar already shows the entries.
    shell->openDrawer();
    EXPECT_FALSE(shell->isDrawerOpen());
}

TEST_F(ShellTest, ShellDrawerWidthAndBottomBarHeight) {
    // The cases fit three ranges: 92% of the window below 360, 88% from 360 to 519, and a fixed
    // 318 from 520 on. So 359 gives 330.28, shown as 330, 360 gives 316.8, shown as 317, and 519
    // gives 456.72, shown as 457.
    const struct {
        int window;
        int drawer;
    } widths[] = {{359, 330}, {360, 317}, {519, 457}, {520, 318}, {1000, 318}};
    for (const auto& w : widths) EXPECT_EQ(ShellMetrics::drawerWidth(w.window), w.drawer) << w.window;
    // The height grows in steps with the text scale, and each upper bound belongs to the lower
    // step: 1.2 still gives 66 and 1.21 gives 74, 1.6 still gives 74 and 1.61 gives 84.
    const struct {
        double scale;
        int height;
    } heights[] = {{1.0, 66}, {1.2, 66}, {1.21, 74}, {1.6, 74}, {1.61, 84}};
    for (const auto& h : heights) EXPECT_EQ(ShellMetrics::bottomBarHeight(h.scale), h.height) << h.scale;
}

TEST_F(ShellTest, ShellAvatarInitials) {
    auto biz = [](const QString& name) {
        Business b;
        b.name = name;
        return std::optional<Business>(b);
    };
    const std::optional<Business> none;
    // No shop, an empty name and a blank name all fall back to "AD" or "Q". A three-letter name
    // gives one letter even in the wide form, while "sharma" gives two. In the Devanagari case the
    // second character is a vowel sign, so the wide form shows one syllable and the compact form
    // the bare consonant.
    const struct {
        std::optional<Business> business;
        const char* wide;
        const char* compact;
    } cases[] = {
        {none, "AD", "Q"},          {biz(QString()), "AD", "Q"},   {biz(QStringLiteral("   ")), "AD", "Q"},
        {biz(QStringLiteral("abc")), "A", "A"}, {biz(QStringLiteral("sharma")), "SH", "S"},
        {biz(QStringLiteral("राम स्टोर")), "रा", "र"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShellMetrics::wideInitials(c.business), QString::fromUtf8(c.wide));
        EXPECT_EQ(ShellMetrics::compactInitial(c.business), QString::fromUtf8(c.compact));
    }
    auto shell = makeShell(1280);
    EXPECT_EQ(shell->topBar()->avatarText(), QStringLiteral("SH"));
    // The same shell switches from two letters to one when it is narrowed, so the avatar has to be
    // worked out again on resize.
    ui::testing::showAt(*shell, 420, 860);
    EXPECT_EQ(shell->topBar()->avatarText(), QStringLiteral("S"));
}

TEST_F(ShellTest, ShellSectionsBySector) {
    // Retail has three sales entries and the others four. In those sectors the counter is a screen
    // of their own, so GST invoices are listed as an additional entry.
    const struct {
        BusinessSector sector;
        const char* first;
        int salesEntries;
        const char* tab1Title;
    } cases[] = {
        {BusinessSector::retail, "GST Billing & Invoices", 3, "GST Billing & Invoices"},
        {BusinessSector::restaurant, "Restaurant POS & KOT", 4, "Restaurant Floor & KOT"},
        {BusinessSector::hospital, "OPD Queue & Vitals", 4, "Hospital & OPD Queue"},
        {BusinessSector::pharmacy, "Chemist POS & Salts", 4, "Pharmacy POS & Salts"},
        {BusinessSector::services, "Service Job Cards", 4, "Services & Job Cards"},
    };
    // One narrow shell serves all the cases, which also proves that the sections and the title
    // follow a change of sector without a rebuild.
    auto shell = makeShell(420, 860);
    for (const auto& c : cases) {
        SCOPED_TRACE(sectorName(c.sector).toStdString());
        ctx.sectors.setActiveSector(c.sector);
        const auto sections = shell->navSections();
        // Asserted and not merely expected, because the lines below index into the list.
        ASSERT_EQ(sections.size(), 5);
        EXPECT_EQ(sections[0].label, QStringLiteral("SALES & POS"));
        EXPECT_EQ(sections[0].entries.size(), c.salesEntries);
        EXPECT_EQ(sections[0].entries[0].item.label, QString::fromUtf8(c.first));
        EXPECT_EQ(sections[0].entries[0].item.badge, sectorEmoji(c.sector));
        EXPECT_EQ(labelsOf(sections[0]).contains(QStringLiteral("GST Invoices & Bills")),
                  c.sector != BusinessSector::retail);
        int total = 0;
        for (const auto& s : sections) total += int(s.entries.size());
        // The four other sections hold 18 entries together whatever the sector: 21 in all for
        // retail, 22 for the rest.
        EXPECT_EQ(total, c.salesEntries + 18);
        // The sector's counter is named on narrow windows when tab 1 is shown.
        shell->selectTab(1);
        EXPECT_EQ(shell->topBar()->titleText(), QString::fromUtf8(c.tab1Title));
        // Back to the first tab, so that the next round really switches to tab 1 and doesn't find
        // it already shown.
        shell->selectTab(0);
    }
}

TEST_F(ShellTest, ShellMissingScreensAreDisabledWithATooltip) {
    auto shell = makeShell(1280);
    // Counts the entries that can be used. The expected total has to be changed whenever a screen
    // is added to or taken from the shell.
    int enabled = 0;
    for (auto* b : shell->sidebar()->entryButtons()) {
        const NavItem& item = b->item();
        // An entry either selects a tab or opens a screen, and each kind has its own question for
        // availability. The button has to agree with that answer.
        const bool available = item.selectsTab() ? shell->isTabAvailable(item.tab) : shell->isScreenAvailable(item.screen);
        EXPECT_EQ(b->isEnabled(), available) << item.label.toStdString();
        if (!available) EXPECT_TRUE(b->toolTip().contains(QStringLiteral("not available yet"))) << item.label.toStdString();
        else ++enabled;
    }
    // The dashboard, the billing counter and customers tabs, the items, the
    // stock radar, the stock count, the HSN finder, the ONDC catalogue, the CA
    // reports, the working-capital screen, the suppliers, the store profile,
    // the team, the cloud and AI keys, the soundbox, the PIN lock, the voice
    // and assistant tabs, the AI automation hub, the receipt scanner and the
    // settings.
    EXPECT_EQ(enabled, 21);
    EXPECT_TRUE(shell->isScreenAvailable(QStringLiteral("ProfileScreen")));
    // Opening a kind that has no panel or page form does nothing.
    shell->navigateTo(QStringLiteral("RestaurantPosScreen"));
    EXPECT_EQ(shell->detail(), nullptr);
    EXPECT_EQ(shell->pageDepth(), 0);
}

TEST_F(ShellTest, ShellProfileOpensTheLegalPackAndBackClosesIt) {
    auto shell = makeShell(1280);
    shell->navigateTo(QStringLiteral("ProfileScreen"));
    // The cast gives null both when no panel opened and when it holds some other screen, so the
    // assertion covers both.
    auto* profile = qobject_cast<ui::ProfileScreen*>(shell->detail());
    ASSERT_NE(profile, nullptr);
    // The signal is emitted directly, in place of finding and clicking the control on the profile
    // that raises it.
    Q_EMIT profile->legalRequested();
    ASSERT_EQ(shell->detailKind(), QStringLiteral("LegalScreen"));
    auto* legal = qobject_cast<ui::LegalScreen*>(shell->detail());
    ASSERT_NE(legal, nullptr);
    // Opened from the profile, the legal pack is there to be read and asks for no acceptance.
    EXPECT_FALSE(legal->requiresAcceptance());
    Q_EMIT legal->backRequested();
    // Going back empties the panel; the profile that was shown before doesn't return.
    EXPECT_TRUE(shell->detailKind().isEmpty());
}

TEST_F(ShellTest, ShellActiveEntryFollowsTabAndPanel) {
    auto shell = makeShell(1280);
    // Gathers every active label over all sections, so comparing with a list of one also proves
    // that the previous entry is no longer marked.
    auto activeLabels = [&] {
        QStringList out;
        for (const auto& s : shell->navSections())
            for (const auto& e : s.entries)
                if (e.active) out << e.item.label;
        return out;
    };
    EXPECT_EQ(activeLabels(), QStringList{QStringLiteral("Dashboard")});
    // An open panel takes the mark over from the tab below it, although the dashboard is still the
    // current tab.
    shell->navigateTo(QStringLiteral("ProfileScreen"));
    EXPECT_EQ(activeLabels(), QStringList{QStringLiteral("My Store Profile")});
    shell->toggleSidebar();
    EXPECT_TRUE(shell->sidebarCollapsed());
    EXPECT_EQ(shell->sidebar()->targetWidth(), ShellMetrics::kSidebarCollapsedWidth);
    EXPECT_EQ(shell->sidebar()->toggleButton()->toolTip(), QStringLiteral("Expand Sidebar (Ctrl+B)"));
    EXPECT_EQ(shell->sidebar()->themeButton()->toolTip(), QStringLiteral("Toggle Theme"));
}

TEST_F(ShellTest, ShellSidebarThemeAndLogout) {
    auto shell = makeShell(1280);
    shell->sidebar()->themeButton()->click();
    EXPECT_TRUE(theme.isDark());
    QApplication::processEvents();
    shell->sidebar()->themeButton()->click();
    EXPECT_FALSE(theme.isDark());
    // Logout asks first: "Cancel" keeps the session, "Logout" ends it.
    shell->sidebar()->logoutButton()->click();
    // The question is already there when the click returns and the test goes on, so the box must
    // not block in a nested event loop.
    auto* ask = shell->findChild<QMessageBox*>(QStringLiteral("logoutConfirm"));
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->text(), AppShell::logoutQuestion());
    EXPECT_FALSE(state().loggedOut());
    button<QPushButton>(ask, QStringLiteral("Cancel"))->click();
    EXPECT_FALSE(state().loggedOut());
    // The cancelled box may live on for a moment. It has to be gone before the second click, or
    // the lookup by name could return the old one.
    ASSERT_TRUE(waitFor([&] { return !shell->findChild<QMessageBox*>(QStringLiteral("logoutConfirm")); }));

    shell->sidebar()->logoutButton()->click();
    ask = shell->findChild<QMessageBox*>(QStringLiteral("logoutConfirm"));
    ASSERT_NE(ask, nullptr);
    ask->findChild<QPushButton*>(QStringLiteral("confirmLogout"))->click();
    EXPECT_TRUE(state().loggedOut());
    // Ending the session also takes the current shop away, not just the signed-in flag.
    EXPECT_FALSE(state().business().has_value());
}

// Only positive balances are dues: 500 and 20000 count, 0 and -100 do not, hence 2.
TEST_F(ShellTest, ShellNotificationsSheetCountsCustomersWithDues) {
    addCustomer(QStringLiteral("A"), 500);
    addCustomer(QStringLiteral("B"), 20000);
    addCustomer(QStringLiteral("C"), 0);
    addCustomer(QStringLiteral("D"), -100);
    auto shell = makeShell(1280);
    auto* sheet = shell->showNotificationsSheet();
    const QStringList titles = sheet->rowTitles();
    ASSERT_EQ(titles.size(), 3);
    EXPECT_EQ(titles[1], QStringLiteral("Cloud Sync: Cloud sync ready for backup"));
    EXPECT_EQ(titles[2], QStringLiteral("2 Udhaar payment dues pending"));
    sheet->close();
}

TEST_F(ShellTest, ShellNotificationsSheetWithoutDues) {
    addCustomer(QStringLiteral("C"), 0);
    addCustomer(QStringLiteral("D"), -100);
    auto shell = makeShell(1280);
    auto* sheet = shell->showNotificationsSheet();
    EXPECT_EQ(sheet->rowTitles().size(), 2);
    // Without dues the row is left out altogether, so its accessor returns null and two rows
    // remain.
    EXPECT_EQ(sheet->duesRow(), nullptr);
    sheet->close();
}

TEST_F(ShellTest, ShellLanguageSheetSetsAndStoresLocale) {
    // Chosen before the sheet is made, so that the chip at index 1 should be the checked one when
    // it appears.
    locale.setLanguage(QStringLiteral("hi"));
    auto shell = makeShell(1280);
    auto* sheet = shell->showLanguageSelector();
    EXPECT_EQ(sheet->codes(), LocaleProvider::supportedLanguageCodes());
    EXPECT_EQ(sheet->chips()[0]->text(), QStringLiteral("English (Indian)"));
    EXPECT_TRUE(sheet->chips()[1]->isChecked());  // hi
    // The spy starts after the language was set up, so it counts only what the chips cause.
    QSignalSpy changes(&locale, &LocaleProvider::changed);
    sheet->chips()[1]->click();  // the selected one: nothing
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(sheet->isVisible());
    sheet->chips()[4]->click();  // Tamil
    EXPECT_EQ(locale.languageCode(), QStringLiteral("ta"));
    // Read from the stored preferences as well as from the provider, since the choice has to last
    // beyond this run.
    EXPECT_EQ(env.prefs().stringOr(QString::fromLatin1(LocaleProvider::kLanguageKey), {}), QStringLiteral("ta"));
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(ShellTest, ShellTestPaymentWritesUpiEntry) {
    auto shell = makeShell(800, 900);
    QAbstractButton* open = shell->topBar()->action(QStringLiteral("Simulate UPI Payment (Test Soundbox)"));
    ASSERT_NE(open, nullptr);
    open->click();
    auto* dialog = shell->findChild<ui::TestPaymentDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->phonePeButton()->click();
    // Lets the work started by the payment button finish before the entries are searched.
    QApplication::processEvents();
    bool found = false;
    // The entry is found by amount, mode and text, not by position. The description is optional,
    // so it is tested before it is looked into.
    for (const LedgerEntry& e : state().recentEntries())
        if (e.amount == 450 && e.paymentMode == QStringLiteral("UPI") && e.description &&
            e.description->contains(QStringLiteral("PhonePe Business")))
            found = true;
    EXPECT_TRUE(found);
    EXPECT_TRUE(shell->banner()->isShowingAlert());
    EXPECT_EQ(shell->banner()->titleText(), QStringLiteral("UPI Payment Received"));

    // Cancel records nothing.
    const auto before = state().recentEntries().size();
    shell->showTestPaymentDialog()->cancelButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(state().recentEntries().size(), before);
}

TEST_F(ShellTest, ShellReadOnlyLoginSeesTheNoteAndBooksNoTestPayment) {
    auto shell = makeShell(800, 900);
    // isHidden() tells whether the note itself was hidden, whatever its parents do, where
    // isVisible() would also depend on them.
    EXPECT_TRUE(shell->roleNote()->isHidden());
    state().signOut();  // nobody signed in: read-only until a sign-in reads a role
    QApplication::processEvents();
    EXPECT_FALSE(shell->roleNote()->isHidden());
    QAbstractButton* open = shell->topBar()->action(QStringLiteral("Simulate UPI Payment (Test Soundbox)"));
    ASSERT_NE(open, nullptr);
    // Two barriers are checked: the button is disabled, and a direct call returns null and leaves
    // no dialog behind.
    EXPECT_FALSE(open->isEnabled());
    EXPECT_EQ(shell->showTestPaymentDialog(), nullptr);
    EXPECT_EQ(shell->findChild<ui::TestPaymentDialog*>(), nullptr);
}

// ---- the alert banner --------------------------------------------------------------

// The banner's timing is what these tests look at: its animation stays on.
class ShellBannerTest : public ShellTest {
protected:
    // Runs after the base constructors, so it has the last word on the animation setting.
    ShellBannerTest() { ui::AppTheme::setAnimationsEnabled(true); }
};

TEST_F(ShellBannerTest, ShellBannerShowsReplacesAndHides) {
    auto shell = makeShell(1280);
    ui::RealtimeAlertBanner* banner = shell->banner();
    // Short enough for a quick test, yet long enough to tell a running countdown from a new one in
    // the checks below.
    banner->setShowDuration(400);
    state().triggerAlert(alert(QStringLiteral("First"), QStringLiteral("one"), QStringLiteral("PhonePe")));
    EXPECT_TRUE(banner->isShowingAlert());
    EXPECT_EQ(banner->titleText(), QStringLiteral("First"));
    EXPECT_EQ(banner->badgeText(), QStringLiteral("PhonePe"));
    // Waits until at most 150 of the 400 ms are left. If the second alert kept the old countdown,
    // the later check for more than 300 ms would fail.
    ASSERT_TRUE(waitFor([&] { return banner->remainingMs() >= 0 && banner->remainingMs() <= 150; }));
    state().triggerAlert(alert(QStringLiteral("Second"), QStringLiteral("two")));
    EXPECT_EQ(banner->titleText(), QStringLiteral("Second"));
    EXPECT_EQ(banner->badgeText(), QString());
    // The first alert's time is nearly out; the second gets its own.
    EXPECT_GT(banner->remainingMs(), 300);
    EXPECT_TRUE(banner->isShowingAlert());
    // The alert ends first and the banner disappears afterwards, once it has animated out, so
    // these are two separate waits.
    EXPECT_TRUE(waitFor([&] { return !banner->isShowingAlert(); }));
    EXPECT_TRUE(waitFor([&] { return !banner->isVisible(); }));
}

TEST_F(ShellBannerTest, ShellBannerCloseButtonAndDisposal) {
    auto shell = makeShell(1280);
    ui::RealtimeAlertBanner* banner = shell->banner();
    banner->setShowDuration(100);
    state().triggerAlert(alert(QStringLiteral("T"), QStringLiteral("m")));
    banner->closeButton()->click();
    EXPECT_FALSE(banner->isShowingAlert());
    // The close button hides the banner within the click, without waiting for an animation.
    EXPECT_FALSE(banner->isVisible());
    // A negative value means that no countdown is running any more.
    EXPECT_TRUE(waitFor([&] { return banner->remainingMs() < 0; }));  // the timer fires and changes nothing
    EXPECT_FALSE(banner->isVisible());

    // After the banner goes, alerts and pending timers reach nothing.
    state().triggerAlert(alert(QStringLiteral("T2"), QStringLiteral("m")));
    // Deleted with an alert showing and its countdown pending. The shell still exists, so the next
    // alert and the round of events prove that nothing calls into the destroyed banner.
    delete banner;
    state().triggerAlert(alert(QStringLiteral("T3"), QStringLiteral("m")));
    QApplication::processEvents();
}

TEST_F(ShellBannerTest, ShellBannerSameAlertDoesNotAnimateAgain) {
    auto shell = makeShell(1280);
    ui::RealtimeAlertBanner* banner = shell->banner();
    state().triggerAlert(alert(QStringLiteral("Same"), QStringLiteral("m")));
    // The entrance must be complete first; only then would a restart show as a progress below 1.0.
    ASSERT_TRUE(waitFor([&] { return banner->progress() == 1.0; }));
    state().triggerAlert(alert(QStringLiteral("Same"), QStringLiteral("m")));
    EXPECT_DOUBLE_EQ(banner->progress(), 1.0);
    state().triggerAlert(alert(QStringLiteral("Other"), QStringLiteral("m")));
    // An alert with another title starts the entrance again, so progress is below 1.0 straight
    // after it.
    EXPECT_LT(banner->progress(), 1.0);
}

TEST_F(ShellTest, ShellBannerLandsAtOnceWithAnimationsOff) {
    auto shell = makeShell(1280);
    ui::RealtimeAlertBanner* banner = shell->banner();
    banner->setShowDuration(50);
    state().triggerAlert(alert(QStringLiteral("Paid"), QStringLiteral("m")));
    // Read with no wait at all: with animations off the progress jumps to its end value, and back
    // to 0 once the banner hides.
    EXPECT_DOUBLE_EQ(banner->progress(), 1.0);
    EXPECT_TRUE(waitFor([&] { return !banner->isVisible(); }));
    EXPECT_DOUBLE_EQ(banner->progress(), 0.0);
}

// ---- resizing and looks ------------------------------------------------------------------

TEST_F(ShellTest, ShellResizesAcrossEveryBreakpoint) {
    auto shell = makeShell(1280);
    shell->navigateTo(QStringLiteral("ItemsScreen"));
    // Visits both sides of each border, first widening and then narrowing, because a layout can
    // fail in one direction only.
    for (int w : {359, 360, 599, 600, 719, 720, 899, 900, 1239, 1240, 900, 899, 600, 599, 359}) {
        ui::testing::showAt(*shell, w, 800);
        // Fails if the minimum size of some widget keeps the window wider than asked, which
        // matters most on the way down.
        ASSERT_EQ(shell->width(), w);
        // Opening the drawer at every narrow width brings its layout into the test, and the next
        // wide step has to cope with it being open.
        if (!shell->isWide()) shell->openDrawer();
        EXPECT_EQ(shell->bottomBar()->isVisible(), w < 900) << w;
        EXPECT_EQ(shell->sidebar()->isVisible(), w >= 900) << w;
    }
}

TEST_F(ShellTest, ShellLongNamesStayInsideTheTopBar) {
    AppState::BusinessDetails d;
    // The piece is 20 UTF-16 units long, with the emoji taking two, so ten repeats make exactly
    // 200 and the cut at 200 splits no character.
    d.name = QStringLiteral("श्री गणेश 🙏 Kirana ").repeated(10).left(200);
    state().ensureBusiness(d);
    // Makes sure the long name was stored whole; a shortened one would make the checks below pass
    // for the wrong reason.
    ASSERT_EQ(state().business()->name, d.name);
    auto shell = makeShell(420, 860);
    for (int w : {359, 420, 600, 899}) {
        ui::testing::showAt(*shell, w, 860);
        auto* chip = shell->topBar()->findChild<ui::ElidingToolButton*>(QStringLiteral("businessChip"));
        ASSERT_NE(chip, nullptr) << w;
        // The full name is still held by the chip while the visible text ends in an ellipsis, so
        // shortening loses nothing.
        EXPECT_TRUE(chip->fullText().contains(d.name)) << w;
        EXPECT_TRUE(chip->text().endsWith(QStringLiteral("…"))) << w;
        // The chip's position is relative to its parent, so it is mapped to the bar before the two
        // rectangles are compared.
        const QRect inBar(chip->mapTo(shell->topBar(), QPoint(0, 0)), chip->size());
        EXPECT_TRUE(shell->topBar()->rect().contains(inBar)) << w;
        // Staying inside the bar isn't enough: the shortened text also has to fit the chip, or it
        // would be cut at the edge.
        EXPECT_LE(chip->fontMetrics().horizontalAdvance(chip->text()), chip->width()) << w;
    }
}

}  // namespace
}  // namespace tijorix::testing
