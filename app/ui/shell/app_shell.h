#pragma once

#include "shell/nav_catalog.h"
#include "shell/screen_table.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QStackedLayout;
class QStackedWidget;
class QHBoxLayout;

namespace tijorix {
class UpdateService;
}

namespace tijorix::ui {

struct AppContext;
class AppSidebar;
class BottomNavBar;
class DashboardScreen;
class LanguageSheet;
class NavDrawer;
class NotificationsSheet;
class RealtimeAlertBanner;
class PowerUserBar;
class ShellShortcuts;
class ShellTopBar;
class SidePanel;
class TestPaymentDialog;
class UpdateBanner;
class InlineAlert;

// The frame around the working screens once a shop is signed in: five main
// tabs kept alive in a stack, the navigation (sidebar on wide windows; drawer
// and bottom bar on narrower ones), the top bar, the side panel in which
// secondary screens open beside the current tab, the notifications and
// language sheets, the test-payment dialog and the realtime alert banner.
//
// Screens that are not part of this build are listed in the navigation but
// disabled, with a tooltip that says so.
class AppShell : public QWidget {
    Q_OBJECT
public:
    explicit AppShell(AppContext& ctx, QWidget* parent = nullptr);
    ~AppShell() override;

    // ---- state ---------------------------------------------------------------
    AppContext& context() const { return ctx_; }
    int tab() const { return tab_; }
    QWidget* detail() const;
    QString detailKind() const;
    bool sidebarCollapsed() const { return sidebarCollapsed_; }
    bool detailMaximized() const { return detailMaximized_; }
    bool isWide() const;

    // ---- navigation ------------------------------------------------------------
    void selectTab(int index);
    // Opens a screen of that kind beside the current tab (wide window with the
    // side-panel preference on) or as a full page. Unknown kinds do nothing.
    void navigateTo(const QString& kind);
    // Opens a screen of that kind as a full page over the shell, whatever the
    // width (the dashboard's shortcuts). Unknown kinds do nothing.
    void openPage(const QString& kind);
    void runEntry(const NavItem& item);
    void closeSidePanel();
    // Closes a screen the shell shows, in the side panel or as the top page.
    void closeScreen(QWidget* screen);
    void toggleSidebar();
    void toggleDetailMaximized();
    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const;
    // Full pages pushed above the shell (narrow windows).
    int pageDepth() const;
    QWidget* topPage() const;
    void popPage();

    // ---- sheets and dialogs ------------------------------------------------------
    NotificationsSheet* showNotificationsSheet();
    LanguageSheet* showLanguageSelector();
    // None (and nothing shown) when the login may not book a test payment.
    TestPaymentDialog* showTestPaymentDialog();
    bool canBookTestPayment() const;
    // The UPI QR for the counter: the shop's name (or "Store Merchant") and
    // 500 rupees. Does nothing until a QR opener is set.
    void showUpiQr();
    // Locks the app: the keypad covers the whole shell until the PIN (or
    // the biometric prompt) opens it; nothing underneath can be reached and
    // nothing but unlocking dismisses it. Without a PIN and without usable
    // biometrics the owner is first asked to set a PIN (cancelling leaves
    // the app unlocked).
    void lockApp();
    bool isLocked() const { return lock_ != nullptr; }
    QWidget* lockScreen() const { return lock_; }
    void toggleTheme();
    // Asks "Logout karna hai?" and signs out only when the owner confirms.
    void logout();
    // Opens the new-bill form of the one invoicing screen: tab 1 when the
    // sector's counter is the invoices screen, otherwise that screen beside
    // the tab (or as a page). Never a second copy next to tab 1's.
    void newInvoice();
    // One step back: closes the drawer, else the page on top, else the side
    // panel (Alt+Left, the mouse's back button, a page's back button).
    void goBack();
    static QString logoutQuestion() { return QStringLiteral("Logout karna hai?"); }
    static QString logoutDetail() {
        return QStringLiteral("Aapka data is device par safe rahega. Dobara login karke wapas aa sakte hain.");
    }
    static QString setPinFirstText() {
        return QStringLiteral("App lock karne se pehle 4-digit PIN set karein, taaki wapas khol sakein.");
    }

    // ---- software updates ----------------------------------------------------------
    // Looks for a newer release without being asked: only with a manifest
    // address, at most once a day, never offering a skipped version; the
    // fetch runs on the network's own time and the window never waits for
    // it. A newer release shows the update banner; a check that failed or
    // found nothing shows nothing. The shell does this a few seconds after it
    // is made, with the program's update service.
    void checkForUpdatesInBackground(UpdateService& service);
    UpdateBanner* updateBanner() const { return updateBanner_; }
    // Shown to a read-only (CA) login: what it may and may not do.
    InlineAlert* roleNote() const { return roleNote_; }

    // ---- what can be opened -----------------------------------------------------
    // The shell opens what its copy of the table of screens can make
    // (ScreenTable::standard() to begin with).
    const ScreenTable& screens() const { return screens_; }
    using ScreenMaker = std::function<QWidget*()>;
    // Replaces (or, with an empty maker, removes) the maker of a screen.
    void setScreenMaker(const QString& kind, ScreenMaker maker);
    bool isScreenAvailable(const QString& kind) const;
    // Replaces the embedded form of a screen that is also a main tab (the
    // sector counter of tab 1, "CustomersScreen" of tab 3, ...). The tab is
    // built anew.
    void setTabScreenMaker(const QString& kind, ScreenMaker maker);
    // The screen kind a tab shows for the current sector.
    QString tabScreenKind(int index) const;
    bool isTabAvailable(int index) const;
    // Features mounted by others (command palette, shortcuts dialog, UPI QR):
    // while unset their buttons stay disabled.
    void setCommandPaletteOpener(std::function<void()> open);
    void setShortcutsOpener(std::function<void()> open);
    void setUpiQrOpener(std::function<void(const QString& payee, double amount)> open);
    void openCommandPalette();
    bool hasCommandPalette() const { return static_cast<bool>(paletteOpener_); }
    bool hasUpiQr() const { return static_cast<bool>(upiQrOpener_); }

    // The user's text scale (bottom bar height).
    void setTextScale(double scale);

    // The navigation as currently shown.
    QList<NavSectionView> navSections() const;

    // ---- parts (tests and hosts) ----------------------------------------------------
    ShellTopBar* topBar() const { return topBar_; }
    AppSidebar* sidebar() const { return sidebar_; }
    NavDrawer* drawer() const { return drawer_; }
    BottomNavBar* bottomBar() const { return bottomBar_; }
    SidePanel* sidePanel() const { return panel_; }
    RealtimeAlertBanner* banner() const { return banner_; }
    ShellShortcuts* shortcuts() const { return shortcuts_; }
    PowerUserBar* powerUserBar() const { return powerBar_; }
    QWidget* basePage() const { return base_; }
    QWidget* tabPage(int index) const;

    static QString tabUnavailableText(const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void onScreenBack();

private:
    void buildPages();
    QWidget* buildTabPage(int index);
    void rebuildTab(int index);
    QWidget* makeScreen(const QString& kind);
    // Pushes a screen as a full page. A page with its own app bar gets its
    // back button; one without is framed by an app bar with the row's title.
    void pushPage(QWidget* screen, const QString& kind);
    void showLock();
    void unlock();
    void setUnderLockEnabled(bool enabled);
    void applyLayout();
    void refreshChrome();
    void refreshTopBar();

    AppContext& ctx_;
    int tab_ = 0;
    bool sidebarCollapsed_ = false;
    bool detailMaximized_ = false;
    double textScale_ = 1.0;
    bool chromeQueued_ = false;
    int lastSector_ = -1;

    ScreenTable screens_;
    DashboardScreen* dashboard_ = nullptr;
    std::function<void()> paletteOpener_;
    std::function<void()> shortcutsOpener_;
    std::function<void(const QString&, double)> upiQrOpener_;

    QStackedLayout* pages_ = nullptr;
    QWidget* frame_ = nullptr;
    ShellShortcuts* shortcuts_ = nullptr;
    PowerUserBar* powerBar_ = nullptr;
    ShellTopBar* topBar_ = nullptr;
    QHBoxLayout* body_ = nullptr;
    AppSidebar* sidebar_ = nullptr;
    QWidget* base_ = nullptr;
    QStackedWidget* tabs_ = nullptr;
    QWidget* divider_ = nullptr;
    SidePanel* panel_ = nullptr;
    BottomNavBar* bottomBar_ = nullptr;
    NavDrawer* drawer_ = nullptr;
    RealtimeAlertBanner* banner_ = nullptr;
    UpdateBanner* updateBanner_ = nullptr;
    InlineAlert* roleNote_ = nullptr;
    UpdateService* updateService_ = nullptr;
    QWidget* lock_ = nullptr;
    bool askingPin_ = false;
};

}  // namespace tijorix::ui
