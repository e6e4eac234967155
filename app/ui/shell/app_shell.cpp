/*
 * Builds the main window's chrome (sidebar or bottom bar, top bar, side panel, drawer, banners)
 * around a stack of tab pages and decides where a requested screen appears: as a tab, in the side
 * panel or as a page pushed over everything. Navigation calls change the state (tab, panel screen,
 * page stack, collapsed and maximized flags) and then refreshChrome() pushes it into the chrome,
 * ending in applyLayout() and refreshTopBar(). Screens come from the screen table's makers,
 * checked against the signed-in role. The lock screen lies over the whole shell, with the pages
 * beneath it disabled.
 */
#include "shell/app_shell.h"

#include "app/app_context.h"
#include "commands/power_user_bar.h"
#include "commands/shell_shortcuts.h"
#include "l10n/l10n.h"
#include "dashboard/dashboard_screen.h"
#include "commands/command_ids.h"
#include "sectors/sector_service.h"
#include "payments/upi_listener_service.h"
#include "services/app_services.h"
#include "auth/security_service.h"
#include "auth/security_lock_screen.h"
#include "auth/set_pin_dialog.h"
#include "billing/invoices_screen.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "shell/app_sidebar.h"
#include "shell/bottom_nav_bar.h"
#include "shell/language_sheet.h"
#include "shell/nav_drawer.h"
#include "shell/notifications_sheet.h"
#include "shell/realtime_alert_banner.h"
#include "shell/screen_access.h"
#include "shell/screen_ids.h"
#include "shell/shell_commands.h"
#include "shell/shell_metrics.h"
#include "shell/shell_top_bar.h"
#include "shell/side_panel.h"
#include "shell/test_payment_dialog.h"
#include "shell/update_banner.h"
#include "settings/app_update.h"
#include "settings/update_service.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "theme/app_layout.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QPainter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// The automatic update check waits until the window has settled.
constexpr int kUpdateCheckDelayMs = 3000;

// A main tab whose screen is not part of this build: says so plainly.
class UnavailablePage : public QWidget {
public:
    // The object name is what isTabAvailable() tests to tell this placeholder from a real tab
    // screen, so the two strings must stay equal. The stretches of 1 above and 2 below place the
    // text a third of the way down the spare height.
    explicit UnavailablePage(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("unavailableTab"));
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(32, 32, 32, 32);
        v->addStretch(1);
        icon_ = new QLabel(QStringLiteral("🚧"), this);
        icon_->setAlignment(Qt::AlignCenter);
        icon_->setFont(AppTheme::uiFont(26));
        v->addWidget(icon_);
        text_ = new QLabel(this);
        text_->setAlignment(Qt::AlignCenter);
        text_->setWordWrap(true);
        text_->setFont(AppTheme::uiFont(11));
        v->addWidget(text_);
        v->addStretch(2);
    }
    // Takes the bare tab title and builds the sentence from it, so refreshChrome() can call it
    // again after a language or sector change.
    void setTitle(const QString& title) { text_->setText(AppShell::tabUnavailableText(title)); }
    QString text() const { return text_->text(); }

private:
    QLabel* icon_;
    QLabel* text_;
};

// The colour is looked up on each paint, so a theme switch needs a repaint and no stored colour to
// update. BaseArea works the same way.
class Divider : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::colors(this).border);
    }
};

class BaseArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::colors(this).background);
    }
};

// Wide is tested first, so a width that counts as wide never reaches the compact test; what is
// neither is medium.
ShellTopBar::Mode modeFor(int width) {
    if (AppLayout::isWide(width)) return ShellTopBar::Mode::Wide;
    return AppLayout::isCompact(width) ? ShellTopBar::Mode::Compact : ShellTopBar::Mode::Medium;
}

// refreshTopBar() skips the bar when this returns true. A field added to the model must be
// compared here too, or a change in that field alone would not reach the bar.
bool sameModel(const ShellTopBar::Model& a, const ShellTopBar::Model& b) {
    return a.mode == b.mode && a.title == b.title && a.brandBlock == b.brandBlock && a.businessChip == b.businessChip &&
           a.initials == b.initials && a.sectorEmoji == b.sectorEmoji && a.sectorTitle == b.sectorTitle &&
           a.panelOpen == b.panelOpen && a.paletteAvailable == b.paletteAvailable &&
           a.shortcutsAvailable == b.shortcutsAvailable && a.upiQrAvailable == b.upiQrAvailable &&
           a.testPaymentAvailable == b.testPaymentAvailable && a.languageLabel == b.languageLabel;
}

}  // namespace

QString AppShell::tabUnavailableText(const QString& title) {
    return title + QStringLiteral(" is not available yet in this version.");
}

// The widgets are made first, then the tab pages, then the connections, and refreshChrome() runs
// last because it reads all of them.
AppShell::AppShell(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx), screens_(ScreenTable::standard()) {
    setObjectName(QStringLiteral("appShell"));
    setFocusPolicy(Qt::StrongFocus);

    // Index 0 of this stack is the frame with the tabs and chrome; pushed pages follow it.
    // pageDepth() and popPage() count on the frame staying first.
    pages_ = new QStackedLayout(this);
    frame_ = new QWidget(this);
    pages_->addWidget(frame_);

    auto* column = new QVBoxLayout(frame_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* row = new QWidget(frame_);
    body_ = new QHBoxLayout(row);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);

    sidebar_ = new AppSidebar(row);
    body_->addWidget(sidebar_);

    auto* rightColumn = new QWidget(row);
    auto* rc = new QVBoxLayout(rightColumn);
    rc->setContentsMargins(0, 0, 0, 0);
    rc->setSpacing(0);
    topBar_ = new ShellTopBar(rightColumn);
    // The bar's content follows the width (wide, medium, compact); what one
    // mode needs must never keep the window from narrowing into the next.
    topBar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    rc->addWidget(topBar_);
    // The banner sits between the top bar and the content, and gets its release from
    // checkForUpdatesInBackground().
    updateBanner_ = new UpdateBanner(rightColumn);
    rc->addWidget(updateBanner_);
    roleNote_ = new InlineAlert(QStringLiteral("CA (read) login: the books, reports and exports are open to read; "
                                               "entries, bills and changes are not saved."),
                                PillTone::Info, InlineAlert::glyphFor(PillTone::Info), rightColumn);
    roleNote_->setObjectName(QStringLiteral("roleNote"));
    // Starts hidden; refreshChrome() shows it for a role that lacks the permission to write the
    // books.
    roleNote_->hide();
    rc->addWidget(roleNote_);

    auto* content = new QWidget(rightColumn);
    auto* cl = new QHBoxLayout(content);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    base_ = new BaseArea(content);
    auto* bl = new QVBoxLayout(base_);
    bl->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QStackedWidget(base_);
    // With the width hint ignored here and on the side panel, the split between them follows the
    // stretch shares below and not the screens' own wishes.
    tabs_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bl->addWidget(tabs_);
    // A child of the base area but in no layout, so it takes no room from the tabs.
    banner_ = new RealtimeAlertBanner(ctx_.state, base_);
    divider_ = new Divider(content);
    divider_->setFixedWidth(1);
    panel_ = new SidePanel(content);
    panel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cl->addWidget(base_, ShellMetrics::kBaseShares);
    cl->addWidget(divider_);
    cl->addWidget(panel_, ShellMetrics::kPanelShares);
    rc->addWidget(content, 1);
    body_->addWidget(rightColumn, 1);
    column->addWidget(row, 1);

    powerBar_ = new PowerUserBar(frame_);
    column->addWidget(powerBar_);
    bottomBar_ = new BottomNavBar(frame_);
    column->addWidget(bottomBar_);

    // The keyboard map works wherever focus is in the shell: on the tabs and
    // in the side panel; it rests while a page is pushed over the frame.
    shortcuts_ = new ShellShortcuts(this, [this](const QString& id) { shellcommands::run(*this, id); });

    // A child of the frame, so it is covered along with it by a pushed page and disabled with it
    // under the lock.
    drawer_ = new NavDrawer(frame_);

    // Back, as in a browser: Alt+Left here, the mouse's back button through
    // the event filter (the widget under the pointer may take the press).
    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    // Fires while focus is on the shell or one of its children, so it also works on a pushed page,
    // where the shell's other shortcuts are suspended.
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, &AppShell::goBack);
    // Installed on the application because a press goes to the child widget first; eventFilter()
    // therefore sees the events of other windows too and must sort them out. Qt drops the filter
    // when the shell is destroyed.
    qApp->installEventFilter(this);

    // Must come before refreshChrome(), which reads the tab pages to work out what is available.
    buildPages();

    // The user's controls.
    connect(sidebar_, &AppSidebar::entryTriggered, this, &AppShell::runEntry);
    connect(sidebar_, &AppSidebar::toggleRequested, this, &AppShell::toggleSidebar);
    connect(sidebar_, &AppSidebar::themeRequested, this, &AppShell::toggleTheme);
    connect(sidebar_, &AppSidebar::logoutRequested, this, &AppShell::logout);
    connect(drawer_, &NavDrawer::entryTriggered, this, &AppShell::runEntry);
    connect(drawer_, &NavDrawer::themeRequested, this, &AppShell::toggleTheme);
    // The drawer closes first so that it does not stay open beneath the sheet; logout below does
    // the same.
    connect(drawer_, &NavDrawer::languageRequested, this, [this] {
        closeDrawer();
        showLanguageSelector();
    });
    connect(drawer_, &NavDrawer::logoutRequested, this, [this] {
        closeDrawer();
        logout();
    });
    connect(bottomBar_, &BottomNavBar::tabRequested, this, &AppShell::selectTab);
    connect(topBar_, &ShellTopBar::menuRequested, this, &AppShell::openDrawer);
    connect(topBar_, &ShellTopBar::searchRequested, this, &AppShell::openCommandPalette);
    connect(topBar_, &ShellTopBar::notificationsRequested, this, &AppShell::showNotificationsSheet);
    connect(topBar_, &ShellTopBar::languageRequested, this, &AppShell::showLanguageSelector);
    connect(topBar_, &ShellTopBar::profileRequested, this, [this] { navigateTo(QString::fromLatin1(ScreenIds::kProfile)); });
    connect(topBar_, &ShellTopBar::closePanelRequested, this, &AppShell::closeSidePanel);
    connect(topBar_, &ShellTopBar::testPaymentRequested, this, &AppShell::showTestPaymentDialog);
    // The opener is looked up at click time, since it can be set or replaced after this connection
    // is made.
    connect(topBar_, &ShellTopBar::shortcutsRequested, this, [this] {
        if (shortcutsOpener_) shortcutsOpener_();
    });
    connect(topBar_, &ShellTopBar::upiQrRequested, this, &AppShell::showUpiQr);
    connect(powerBar_, &PowerUserBar::shortcutsRequested, this, [this] {
        if (shortcutsOpener_) shortcutsOpener_();
    });
    connect(powerBar_, &PowerUserBar::commandPaletteRequested, this, &AppShell::openCommandPalette);
    connect(panel_, &SidePanel::maximizeToggled, this, &AppShell::toggleDetailMaximized);
    connect(panel_, &SidePanel::closeRequested, this, &AppShell::closeSidePanel);

    // The shared objects the shell follows.
    connect(&ctx_.state, &AppState::changed, this, &AppShell::refreshChrome);
    connect(&ctx_.locale, &LocaleProvider::changed, this, &AppShell::refreshChrome);
    // Preferences affect which parts are visible, not the navigation content, so the cheaper
    // applyLayout() is enough here.
    connect(&ctx_.prefs, &UiPrefs::changed, this, &AppShell::applyLayout);
    connect(&ctx_.sectors, &SectorService::changed, this, &AppShell::refreshChrome);

    connect(updateBanner_, &UpdateBanner::viewRequested, this, [this](const ReleaseInfo& release) {
        // Set by checkForUpdatesInBackground() just before it shows the banner; the dialog needs
        // the same service that found the release.
        if (!updateService_) return;
        auto* dialog = new ReleaseDialog(release, *updateService_, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        // The banner goes away once the dialog is finished, whatever the result was.
        connect(dialog, &QDialog::finished, updateBanner_, &QWidget::hide);
        dialog->open();
    });
    // The automatic look for a newer release, once the window is up.
    QTimer::singleShot(kUpdateCheckDelayMs, this, [this] { checkForUpdatesInBackground(UpdateService::shared()); });

    // The size is set before the first refresh because the layout and the top bar's mode are
    // derived from width().
    resize(1280, 720);
    refreshChrome();
}

// Does nothing without a manifest address or when a check was made recently. A failed check or one
// that finds no release stays silent: only an available release reaches the banner.
void AppShell::checkForUpdatesInBackground(UpdateService& service) {
    if (!service.manifestUrl() || service.checkedRecently()) return;
    // The answer may come after the shell is gone, so the callback holds a guarded pointer. The
    // service is captured by reference and must outlive the check.
    QPointer<AppShell> self(this);
    service.check(false, [self, &service](const UpdateCheck& result) {
        if (!self || result.outcome != UpdateCheck::Outcome::available || !result.release) return;
        self->updateService_ = &service;  // the one that found it downloads it
        self->updateBanner_->showRelease(*result.release);
    });
}

AppShell::~AppShell() = default;

// ---- pages ------------------------------------------------------------------------

namespace {

// Adapts a maker that takes no arguments to the table's signature. An empty maker must stay empty:
// wrapped in a lambda it would test as set, and the screen would look available but throw when
// made.
ScreenRow::Maker fromPlain(AppShell::ScreenMaker maker) {
    if (!maker) return {};
    return [maker = std::move(maker)](AppShell&) { return maker(); };
}

}  // namespace

// The maker is used the next time the screen is opened; one already open is not replaced. The
// dashboard's actions and the navigation are refreshed because both depend on which makers exist.
void AppShell::setScreenMaker(const QString& kind, ScreenMaker maker) {
    screens_.setMaker(kind, fromPlain(std::move(maker)));
    if (dashboard_) dashboard_->rewireActions();
    refreshChrome();
}

// Needs a table row with a maker, a place to show the screen (panel or page) and a role that may
// open it. navSections() uses this to mark entries.
bool AppShell::isScreenAvailable(const QString& kind) const {
    const ScreenRow* row = screens_.find(kind);
    return row && row->make && (row->canBePanel() || row->canBePage()) && roleMayOpen(ctx_.state.role(), kind);
}

// Judged by the page that was really built, not by the table: a tab counts as available unless it
// holds the placeholder.
bool AppShell::isTabAvailable(int index) const {
    if (index < 0 || index >= NavCatalog::kTabCount) return false;
    return tabs_->widget(index) && tabs_->widget(index)->objectName() != QStringLiteral("unavailableTab");
}

QWidget* AppShell::tabPage(int index) const { return tabs_->widget(index); }

// Pages are added in tab order, so a tab's number is also its index in tabs_. Recording the sector
// here keeps the first refreshChrome() from rebuilding tab 1 at once.
void AppShell::buildPages() {
    for (int i = 0; i < NavCatalog::kTabCount; ++i) tabs_->addWidget(buildTabPage(i));
    tabs_->setCurrentIndex(tab_);
    lastSector_ = static_cast<int>(ctx_.sectors.sector());
}

// Maps a tab to its row in the screen table. Only tab 1 varies, following the business sector; an
// index outside 0 to 4 gives an empty kind.
QString AppShell::tabScreenKind(int index) const {
    switch (index) {
    case 0: return QString::fromLatin1(ScreenIds::kDashboard);
    case 1: return NavCatalog::sectorScreen(ctx_.sectors.sector());
    case 2: return QString::fromLatin1(ScreenIds::kVoice);
    case 3: return QString::fromLatin1(ScreenIds::kCustomers);
    case 4: return QString::fromLatin1(ScreenIds::kAi);
    default: return {};
    }
}

void AppShell::setTabScreenMaker(const QString& kind, ScreenMaker maker) {
    screens_.setTabMaker(kind, fromPlain(std::move(maker)));
    // Starts at 1, so the dashboard on tab 0 is not rebuilt. Tab 1 matches only if the kind
    // belongs to the current sector; for another sector the maker waits in the table until that
    // sector is chosen.
    for (int i = 1; i < NavCatalog::kTabCount; ++i)
        if (tabScreenKind(i) == kind) rebuildTab(i);
    refreshChrome();
}

// Returns a page in every case: the made screen, or the placeholder when the row, its tab maker or
// the made widget is missing. It has no parent yet; the caller hands it to tabs_, which takes
// ownership.
QWidget* AppShell::buildTabPage(int index) {
    const ScreenRow* row = screens_.find(tabScreenKind(index));
    QWidget* w = row && row->makeTab && row->canBeTab() ? row->makeTab(*this) : nullptr;
    if (auto* d = qobject_cast<DashboardScreen*>(w)) {
        connect(d, &DashboardScreen::drawerRequested, this, &AppShell::openDrawer);
        // The dashboard's shortcuts open full pages (or the UPI QR).
        const QString qr = QString::fromLatin1(ScreenIds::kUpiQrDialog);
        // Two functions: the first answers whether a target can be opened, the second opens it.
        // The UPI QR is tested by name in both because it goes through its own opener and not
        // through a page.
        d->setScreenOpener({[this, qr](const QString& target) {
                                if (target == qr) return hasUpiQr();
                                const ScreenRow* r = screens_.find(target);
                                return r && r->make && r->canBePage();
                            },
                            [this, qr](const QString& target) {
                                if (target == qr) showUpiQr();
                                else openPage(target);
                            }});
        // Kept so that rewireActions() can be called when a maker or the UPI QR opener changes.
        dashboard_ = d;
    }
    if (w) return w;
    auto* page = new UnavailablePage;
    page->setTitle(NavCatalog::tabTitle(index, ctx_.sectors.sector(), &ctx_.locale));
    return page;
}

void AppShell::rebuildTab(int index) {
    // Only this tab is built anew (the sector counter follows the sector);
    // the others keep their state.
    QWidget* old = tabs_->widget(index);
    if (!old) return;
    // The new page is inserted before the old one is removed, so the other tabs end at their
    // former indexes. Example: rebuilding tab 1 puts the new page at 1 and pushes the old to 2;
    // removing the old brings tab 2 back to 2.
    QWidget* fresh = buildTabPage(index);
    tabs_->insertWidget(index, fresh);
    tabs_->removeWidget(old);
    // Deleted from the event loop, so a rebuild started from within the old page does not destroy
    // it in mid-call.
    old->deleteLater();
    // Inserting and removing can move the stack's current index, so the chosen tab is set again.
    tabs_->setCurrentIndex(tab_);
}

// Returns a new screen for the caller to place, or null when the kind is unknown, has no maker, is
// closed to the role or the maker gives nothing. Callers must test for null before they change the
// navigation.
QWidget* AppShell::makeScreen(const QString& kind) {
    const ScreenRow* row = screens_.find(kind);
    if (!row || !row->make) return nullptr;
    // A screen the signed-in role may not use is never made.
    if (!roleMayOpen(ctx_.state.role(), kind)) return nullptr;
    QWidget* w = row->make(*this);
    if (!w) return nullptr;
    // The signal is looked up by name at run time, so screens need no common base class. The slot
    // is also found by its name, so renaming onScreenBack() would break the connection without a
    // compile error.
    const int back = w->metaObject()->indexOfSignal("backRequested()");
    if (back >= 0)
        connect(w, w->metaObject()->method(back), this,
                metaObject()->method(metaObject()->indexOfSlot("onScreenBack()")));
    return w;
}

// sender() is valid only while the slot runs from a signal, so this must not be called directly;
// closeScreen() is the call for that.
void AppShell::onScreenBack() { closeScreen(qobject_cast<QWidget*>(sender())); }

// Closes the screen only if it is in the side panel or on the top page. The ancestor test covers a
// screen that pushPage() wrapped in a frame, where the top page is the frame. A screen lower in
// the stack is left alone.
void AppShell::closeScreen(QWidget* screen) {
    if (!screen) return;
    QWidget* top = pageDepth() > 0 ? pages_->widget(pages_->count() - 1) : nullptr;
    if (screen == panel_->screen()) closeSidePanel();
    else if (top && (screen == top || top->isAncestorOf(screen))) popPage();
}

namespace {

// The screen's own app bar (its direct children are searched first).
FeatureAppBar* ownAppBar(QWidget* screen) {
    return screen->findChild<FeatureAppBar*>();
}

}  // namespace

// A screen with its own app bar is pushed as it is, with the back arrow turned on. One without is
// wrapped in a page that supplies a bar titled from the screen table, or with the kind when there
// is no row.
void AppShell::pushPage(QWidget* screen, const QString& kind) {
    QWidget* page = screen;
    if (FeatureAppBar* bar = ownAppBar(screen)) {
        bar->setCanGoBack(true);
        // Screens that do not announce backRequested() are closed from here.
        if (screen->metaObject()->indexOfSignal("backRequested()") < 0)
            connect(bar, &FeatureAppBar::backRequested, this, [this, screen] { closeScreen(screen); });
    } else {
        const ScreenRow* row = screens_.find(kind);
        page = new QWidget;
        page->setObjectName(QStringLiteral("framedPage"));
        // Lets topPage() return the real screen instead of the wrapper around it.
        page->setProperty("framedScreen", QVariant::fromValue<QObject*>(screen));
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto* frameBar = new FeatureAppBar(row ? row->title : kind, row ? row->subtitle : QString());
        frameBar->setCanGoBack(true);
        // This bar can be pressed only while its page is on top, so popping the top page is
        // enough.
        connect(frameBar, &FeatureAppBar::backRequested, this, &AppShell::popPage);
        v->addWidget(frameBar);
        v->addWidget(screen, 1);
    }
    // The layout makes the page a child of the shell, which then owns it until popPage() removes
    // it.
    pages_->addWidget(page);
    pages_->setCurrentWidget(page);
    shortcuts_->setSuspended(true);
}

// The frame itself is not counted: a stack of three widgets is the frame and two pages, depth 2.
int AppShell::pageDepth() const { return pages_->count() - 1; }

// The screen on top; a screen framed by the shell's own app bar is given,
// not its frame.
QWidget* AppShell::topPage() const {
    if (pageDepth() <= 0) return nullptr;
    QWidget* page = pages_->widget(pages_->count() - 1);
    if (auto* framed = qobject_cast<QWidget*>(page->property("framedScreen").value<QObject*>())) return framed;
    return page;
}

// Removes the top page and shows the one below, or the frame. The frame is never popped, as depth
// 0 returns at once.
void AppShell::popPage() {
    if (pageDepth() <= 0) return;
    QWidget* top = pages_->widget(pages_->count() - 1);
    pages_->removeWidget(top);
    // Taking a widget out of the layout neither deletes it nor changes its parent, so it is hidden
    // here and deleted later, after the signal that asked for the pop has returned.
    top->hide();
    top->deleteLater();
    pages_->setCurrentIndex(pages_->count() - 1);
    // The depth is read after the removal: with two pages open the shortcuts stay suspended after
    // the first pop and return after the second.
    shortcuts_->setSuspended(pageDepth() > 0);
}

// ---- navigation ---------------------------------------------------------------------

QWidget* AppShell::detail() const { return panel_->screen(); }
QString AppShell::detailKind() const { return panel_->kind(); }
bool AppShell::isWide() const { return AppLayout::isWide(width()); }

// Choosing a tab also empties the side panel and ends its maximized state, even when the tab is
// already current. An index out of range changes nothing.
void AppShell::selectTab(int index) {
    if (index < 0 || index >= NavCatalog::kTabCount) return;
    closeDrawer();
    tab_ = index;
    tabs_->setCurrentIndex(index);
    panel_->setScreen(nullptr, {});
    detailMaximized_ = false;
    refreshChrome();
}

void AppShell::navigateTo(const QString& kind) {
    // The lock is never a panel or a page beside the figures.
    if (kind == QLatin1String(ScreenIds::kSecurityLock)) return lockApp();
    const ScreenRow* row = screens_.find(kind);
    if (!row || !(row->canBePanel() || row->canBePage())) return;
    // A screen that can only be a panel goes to the panel, one that can only be a page is pushed.
    // One that can be both goes beside the tab only on a wide window with the side panel
    // preference on; on a narrow window it is pushed.
    const bool beside = row->canBePanel() && (!row->canBePage() || (isWide() && ctx_.prefs.sidePanel()));
    // Made before anything is closed, so a refused or failed screen leaves the drawer and the
    // panel as they were.
    QWidget* screen = makeScreen(kind);
    if (!screen) return;
    closeDrawer();
    if (beside) {
        panel_->setScreen(screen, kind);
    } else {
        pushPage(screen, kind);
    }
    refreshChrome();
}

// Like navigateTo(), but never uses the side panel: a kind that cannot be a page is ignored. The
// dashboard's shortcuts come through here.
void AppShell::openPage(const QString& kind) {
    if (kind == QLatin1String(ScreenIds::kSecurityLock)) return lockApp();
    const ScreenRow* row = screens_.find(kind);
    if (!row || !row->canBePage()) return;
    QWidget* screen = makeScreen(kind);
    if (!screen) return;
    closeDrawer();
    pushPage(screen, kind);
    refreshChrome();
}

void AppShell::runEntry(const NavItem& item) {
    if (item.selectsTab()) selectTab(item.tab);
    else navigateTo(item.screen);
}

void AppShell::closeSidePanel() {
    // Returns early when there is nothing to close, so goBack() can call it freely without a
    // needless refresh.
    if (panel_->isEmpty() && !detailMaximized_) return;
    panel_->setScreen(nullptr, {});
    detailMaximized_ = false;
    refreshChrome();
}

void AppShell::toggleSidebar() {
    sidebarCollapsed_ = !sidebarCollapsed_;
    refreshChrome();
}

void AppShell::toggleDetailMaximized() {
    detailMaximized_ = !detailMaximized_;
    refreshChrome();
}

void AppShell::openDrawer() {
    // On a wide window the sidebar already shows the same entries, and applyLayout() closes a
    // drawer that is open when the window becomes wide.
    if (isWide()) return;
    drawer_->open();
}

void AppShell::closeDrawer() { drawer_->close(); }
bool AppShell::isDrawerOpen() const { return drawer_->isOpen(); }

// Builds one list for both the sidebar and the drawer, so they agree on what is shown, active and
// available. It reads the built tabs and must therefore run after a tab rebuild.
QList<NavSectionView> AppShell::navSections() const {
    QList<NavSectionView> out;
    const QString kind = detailKind();
    for (const NavSection& s : NavCatalog::sectionsFor(ctx_.sectors.sector(), &ctx_.locale)) {
        NavSectionView v{s.label, {}};
        for (const NavItem& item : s.items) {
            // Screens of another role are left out of the navigation.
            if (!item.selectsTab() && !roleMayOpen(ctx_.state.role(), item.screen)) continue;
            NavEntryView e;
            e.item = item;
            if (item.selectsTab()) {
                // An open side panel screen takes the highlight from the tab. With tab 0 current
                // and invoices in the panel, the invoices entry is active and the tab 0 entry is
                // not.
                e.active = tab_ == item.tab && kind.isEmpty();
                e.available = isTabAvailable(item.tab);
            } else {
                e.active = !kind.isEmpty() && kind == item.screen;
                e.available = isScreenAvailable(item.screen);
            }
            v.entries << e;
        }
        out << v;
    }
    return out;
}

// ---- sheets and dialogs -----------------------------------------------------------------

NotificationsSheet* AppShell::showNotificationsSheet() {
    // Deletes itself when closed, so the returned pointer must not be kept beyond that. The
    // language sheet follows the same rule.
    auto* sheet = new NotificationsSheet(ctx_.state, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &NotificationsSheet::duesRequested, this, [this] { navigateTo(QString::fromLatin1(ScreenIds::kCustomers)); });
    sheet->open();
    return sheet;
}

LanguageSheet* AppShell::showLanguageSelector() {
    auto* sheet = new LanguageSheet(ctx_.locale, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

// An empty refusal text means that the simulation is allowed. The top bar offers its button by
// this same test.
bool AppShell::canBookTestPayment() const { return ctx_.services.upi().simulationRefusal().isEmpty(); }

// Returns null when test payments are refused.
TestPaymentDialog* AppShell::showTestPaymentDialog() {
    if (!canBookTestPayment()) return nullptr;
    auto* dialog = new TestPaymentDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // finished() comes however the dialog ends, so the amount decides: a sample of 0 or less books
    // nothing. The dialog still exists here, as Qt deletes it later.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        const auto sample = TestPaymentDialog::sampleFor(dialog->choice());
        if (sample.amount > 0)
            ctx_.services.upi().simulatePayment(sample.appName, sample.payerName, sample.amount);
    });
    dialog->open();
    return dialog;
}

void AppShell::showUpiQr() {
    if (!upiQrOpener_) return;
    const auto& b = ctx_.state.business();
    // Without a business, or with a name of only spaces, the fallback name is used. The trimming
    // is only for the test; a real name is passed on as stored.
    upiQrOpener_(b && !b->name.trimmed().isEmpty() ? b->name : QStringLiteral("Store Merchant"), 500);
}

// Shows the lock, or asks for a PIN first when nothing could open it. Does nothing while the lock
// is up or a PIN is being set, so repeated requests do not stack.
void AppShell::lockApp() {
    if (lock_ || askingPin_) return;
    SecurityService& security = ctx_.services.security();
    // Biometrics count only if both enabled and available. Enabled without a working device and
    // with no PIN gives false, which leads to the PIN dialog instead of a lock that cannot be
    // opened.
    const bool canOpen = security.hasPin() || (security.isBiometricsEnabled() && security.isBiometricsAvailable());
    if (canOpen) return showLock();

    // Nothing could open the lock yet: a PIN first, typed twice.
    askingPin_ = true;
    auto* dialog = new SetPinDialog(this, true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setExplanation(setPinFirstText());
    SecurityService* service = &security;
    // askingPin_ stays set until the PIN is saved, not just until the dialog closes, so a second
    // lock request cannot slip in between. Cancelling clears it and leaves the app unlocked.
    connect(dialog, &QDialog::finished, this, [this, dialog, service](int result) {
        if (result != QDialog::Accepted) {
            askingPin_ = false;
            return;
        }
        QPointer<AppShell> me(this);
        // The PIN is read while the dialog still exists. The save ends later, so the callback
        // first checks that the shell is alive, and the lock appears only if saving succeeded.
        service->savePinAsync(dialog->pin(), [me](bool ok) {
            if (!me) return;
            me->askingPin_ = false;
            if (ok) me->showLock();
        });
    });
    dialog->open();
}

// The lock screen is a direct child of the shell and not one of its stacked pages, so it stays
// enabled when everything in the stack is switched off.
void AppShell::showLock() {
    if (lock_) return;
    closeDrawer();
    auto* screen = new SecurityLockScreen(ctx_.services.security(), this);
    lock_ = screen;
    connect(screen, &SecurityLockScreen::unlocked, this, &AppShell::unlock);
    setUnderLockEnabled(false);
    shortcuts_->setSuspended(true);
    // No layout places the lock screen; it is sized by hand here and again in resizeEvent().
    screen->setGeometry(rect());
    screen->raise();
    screen->show();
    screen->setFocus(Qt::OtherFocusReason);
}

void AppShell::unlock() {
    if (!lock_) return;
    QWidget* screen = lock_;
    // Cleared before the rest, so the shell no longer counts as locked while the screen is being
    // taken down.
    lock_ = nullptr;
    screen->hide();
    screen->deleteLater();
    setUnderLockEnabled(true);
    // The shortcuts come back only if no page was open when the lock came up.
    shortcuts_->setSuspended(pageDepth() > 0);
    setFocus(Qt::OtherFocusReason);
}

// Everything under the lock is switched off, so neither the keyboard nor a
// stray click reaches the books while the keypad is up.
void AppShell::setUnderLockEnabled(bool enabled) {
    // Covers the frame and every pushed page, as all of them are in this stack.
    for (int i = 0; i < pages_->count(); ++i) pages_->widget(i)->setEnabled(enabled);
}

void AppShell::toggleTheme() { ctx_.theme.toggleTheme(!ctx_.theme.isDark()); }

void AppShell::logout() {
    // A visible question keeps a second one from opening. The box is found by its object name, so
    // that name must match the one set below.
    if (auto* open = findChild<QMessageBox*>(QStringLiteral("logoutConfirm")); open && open->isVisible()) return;
    auto* box = new QMessageBox(QMessageBox::Question, logoutQuestion(), logoutQuestion(), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("logoutConfirm"));
    box->setInformativeText(logoutDetail());
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* yes = box->addButton(QStringLiteral("Logout"), QMessageBox::DestructiveRole);
    yes->setObjectName(QStringLiteral("confirmLogout"));
    yes->setProperty("tjxVariant", QStringLiteral("danger"));
    QPushButton* no = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(no);
    // Signs out only on the Logout button. Cancel, which is the default for Enter, just closes the
    // box.
    connect(box, &QMessageBox::buttonClicked, this, [this, yes](QAbstractButton* b) {
        if (b == yes) ctx_.state.signOut();
    });
    box->open();
}

// Finds or opens the invoices screen and turns it to its new bill tab. Does nothing more if the
// screen could not be opened, for instance because the role may not use it.
void AppShell::newInvoice() {
    const QString kind = QString::fromLatin1(ScreenIds::kInvoices);
    InvoicesScreen* screen = nullptr;
    if (tabScreenKind(1) == kind && isTabAvailable(1)) {
        selectTab(1);
        screen = qobject_cast<InvoicesScreen*>(tabPage(1));
        // The tab page may be a wrapper around the invoices screen, so its children are searched
        // as well.
        if (!screen && tabPage(1)) screen = tabPage(1)->findChild<InvoicesScreen*>();
    } else {
        // Another sector's counter is on tab 1: the invoices screen opens
        // beside it, once.
        if (detailKind() != kind) navigateTo(kind);
        // navigateTo() may have placed the screen in the panel or on a pushed page, depending on
        // width and preference, so both places are looked at.
        screen = qobject_cast<InvoicesScreen*>(detailKind() == kind ? detail() : topPage());
        if (!screen && topPage()) screen = topPage()->findChild<InvoicesScreen*>();
    }
    if (screen) screen->setCurrentTab(InvoicesScreen::NewBillTab);
}

// Undoes one step per call, from the outermost layer in: the drawer, then the top page, then the
// side panel. Under the lock it does nothing.
void AppShell::goBack() {
    if (lock_) return;
    if (isDrawerOpen()) return closeDrawer();
    if (pageDepth() > 0) return popPage();
    closeSidePanel();
}

bool AppShell::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) {
        auto* w = qobject_cast<QWidget*>(watched);
        // isAncestorOf() is true only within the same window, so a press in a dialog opened over
        // the shell is left to that dialog.
        if (w && (w == this || isAncestorOf(w))) {
            goBack();
            // Consuming the press stops it from passing on to parent widgets, where the filter
            // would see it again and go back a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AppShell::setCommandPaletteOpener(std::function<void()> open) {
    paletteOpener_ = std::move(open);
    refreshTopBar();
}

void AppShell::setShortcutsOpener(std::function<void()> open) {
    shortcutsOpener_ = std::move(open);
    refreshTopBar();
}

void AppShell::setUpiQrOpener(std::function<void(const QString&, double)> open) {
    upiQrOpener_ = std::move(open);
    // The dashboard asks hasUpiQr() through its screen opener, so its actions are wired again when
    // the opener changes.
    if (dashboard_) dashboard_->rewireActions();
    refreshTopBar();
}

void AppShell::openCommandPalette() {
    if (paletteOpener_) paletteOpener_();
}

void AppShell::setTextScale(double scale) {
    textScale_ = scale;
    bottomBar_->setTextScale(scale);
}

// ---- layout ---------------------------------------------------------------------------------

void AppShell::refreshChrome() {
    if (lastSector_ != static_cast<int>(ctx_.sectors.sector())) {
        lastSector_ = static_cast<int>(ctx_.sectors.sector());
        rebuildTab(1);
    }
    // Placeholders keep a finished sentence, so it is written again for the current language and
    // sector. The class has no Q_OBJECT macro, hence dynamic_cast and not qobject_cast.
    for (int i = 1; i < NavCatalog::kTabCount; ++i)
        if (auto* page = dynamic_cast<UnavailablePage*>(tabs_->widget(i)))
            page->setTitle(NavCatalog::tabTitle(i, ctx_.sectors.sector(), &ctx_.locale));

    roleNote_->setVisible(!ctx_.state.allows(Permission::writeBooks));

    const QList<NavSectionView> sections = navSections();
    sidebar_->setContent(sections, sidebarCollapsed_, true);

    const auto& business = ctx_.state.business();
    const BusinessSector sector = ctx_.sectors.sector();
    NavDrawer::Header header;
    header.name = ShellMetrics::drawerName(business);
    header.subline = ShellMetrics::drawerSubline(business);
    header.syncing = ctx_.state.syncing();
    header.sectorHeading = sectorEmoji(sector) + QLatin1Char(' ') + sectorTitle(sector) + QStringLiteral(" Modules");
    drawer_->setContent(header, sections);

    QStringList labels;
    for (int i = 0; i < NavCatalog::kTabCount; ++i) labels << L10n::tr(&ctx_.locale, NavCatalog::bottomLabelKey(i));
    bottomBar_->setLabels(labels);
    // Availability is read from the pages as they are now, after any rebuild above.
    for (int i = 0; i < NavCatalog::kTabCount; ++i) bottomBar_->setAvailable(i, isTabAvailable(i));
    bottomBar_->setCurrent(tab_);
    applyLayout();
}

// Works out the whole top bar model anew from the width, the open panel, the business and the
// openers that are set.
void AppShell::refreshTopBar() {
    const int w = width();
    const auto& business = ctx_.state.business();
    const BusinessSector sector = ctx_.sectors.sector();
    ShellTopBar::Model m;
    m.mode = modeFor(w);
    m.panelOpen = !panel_->isEmpty();
    // The brand block shows only on the first tab with the side panel empty.
    m.brandBlock = tab_ == 0 && !m.panelOpen;
    m.title = NavCatalog::tabTitle(tab_, sector, &ctx_.locale);
    m.businessChip = ShellMetrics::chipName(business);
    m.initials = m.mode == ShellTopBar::Mode::Wide ? ShellMetrics::wideInitials(business)
                                                   : ShellMetrics::compactInitial(business);
    m.sectorEmoji = sectorEmoji(sector);
    m.sectorTitle = sectorTitle(sector);
    m.paletteAvailable = static_cast<bool>(paletteOpener_);
    m.shortcutsAvailable = static_cast<bool>(shortcutsOpener_);
    m.upiQrAvailable = static_cast<bool>(upiQrOpener_);
    m.testPaymentAvailable = canBookTestPayment();
    m.languageLabel = ctx_.locale.languageCode();
    // An unchanged model is not set again, so the many calls during a resize do not rebuild the
    // bar. A bar without actions has not been filled yet and gets the model even if it equals the
    // default one.
    if (!sameModel(m, topBar_->model()) || topBar_->actions().isEmpty()) topBar_->setModel(m);
}

// Decides which parts are visible from the width, the panel and the maximized flag; it does not
// touch their content.
void AppShell::applyLayout() {
    const bool wide = isWide();
    const bool hasDetail = !panel_->isEmpty();
    // A panel left from a wide window shows alone, without its header.
    sidebar_->setVisible(wide);
    // With a panel open on a wide window, tabs, divider and panel show together; maximized, the
    // panel shows alone. On a narrow window an open panel always hides the tabs, whatever the
    // maximized flag says.
    base_->setVisible(!hasDetail || (wide && !detailMaximized_));
    divider_->setVisible(wide && hasDetail && !detailMaximized_);
    panel_->setVisible(hasDetail);
    panel_->setHeaderVisible(wide);
    // A panel left alone on a narrowed window is a page: its bar leads back.
    if (hasDetail)
        if (FeatureAppBar* bar = ownAppBar(panel_->screen())) bar->setCanGoBack(!wide);
    panel_->setMaximized(detailMaximized_);
    bottomBar_->setVisible(!wide);
    powerBar_->setVisible(wide && PowerUserBar::isWanted(ctx_.prefs));
    // The close-panel command is live only while there is a panel to close.
    shortcuts_->setCommandEnabled(QString::fromLatin1(CommandIds::kClosePanel), hasDetail);
    if (wide) closeDrawer();
    refreshTopBar();
}

void AppShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the lock covering the whole shell, so resizing cannot uncover the figures.
    if (lock_) lock_->setGeometry(rect());
    applyLayout();
}

void AppShell::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The shell takes the focus so that its shortcuts work without a click first.
    setFocus(Qt::OtherFocusReason);
}

void AppShell::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Painted parts read the palette at paint time; the style sheets built
    // into the chrome are rebuilt once per theme switch.
    if (event->type() == QEvent::PaletteChange && !chromeQueued_) {
        // Further palette events before the timer fires are dropped, so a switch that sends
        // several leads to one rebuild. The flag is cleared before the work, so a later switch
        // queues again.
        chromeQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            chromeQueued_ = false;
            // Set directly because refreshTopBar() would skip a model that has not changed, and
            // the bar would keep the old colours.
            topBar_->setModel(topBar_->model());
            refreshChrome();
        });
    }
}

void AppShell::keyPressEvent(QKeyEvent* event) {
    // Escape on the drawer or on a page pushed over the frame steps back; the
    // side panel's Escape is the keyboard map's.
    if (lock_) return;  // the lock is left only by unlocking
    // The drawer is closed before a page is popped, so one press undoes one step. When neither is
    // open, the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (isDrawerOpen()) return closeDrawer();
        if (pageDepth() > 0) return popPage();
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tijorix::ui
