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
#include "shell/app_sidebar.h"
#include "shell/bottom_nav_bar.h"
#include "shell/language_sheet.h"
#include "shell/nav_drawer.h"
#include "shell/notifications_sheet.h"
#include "shell/realtime_alert_banner.h"
#include "shell/screen_ids.h"
#include "shell/shell_commands.h"
#include "shell/shell_metrics.h"
#include "shell/shell_top_bar.h"
#include "shell/side_panel.h"
#include "shell/test_payment_dialog.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "theme/app_layout.h"
#include "theme/app_theme.h"

#include <QEvent>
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

// A main tab whose screen is not part of this build: says so plainly.
class UnavailablePage : public QWidget {
public:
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
    void setTitle(const QString& title) { text_->setText(AppShell::tabUnavailableText(title)); }
    QString text() const { return text_->text(); }

private:
    QLabel* icon_;
    QLabel* text_;
};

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

ShellTopBar::Mode modeFor(int width) {
    if (AppLayout::isWide(width)) return ShellTopBar::Mode::Wide;
    return AppLayout::isCompact(width) ? ShellTopBar::Mode::Compact : ShellTopBar::Mode::Medium;
}

bool sameModel(const ShellTopBar::Model& a, const ShellTopBar::Model& b) {
    return a.mode == b.mode && a.title == b.title && a.brandBlock == b.brandBlock && a.businessChip == b.businessChip &&
           a.initials == b.initials && a.sectorEmoji == b.sectorEmoji && a.sectorTitle == b.sectorTitle &&
           a.panelOpen == b.panelOpen && a.paletteAvailable == b.paletteAvailable &&
           a.shortcutsAvailable == b.shortcutsAvailable && a.upiQrAvailable == b.upiQrAvailable &&
           a.languageLabel == b.languageLabel;
}

}  // namespace

QString AppShell::tabUnavailableText(const QString& title) {
    return title + QStringLiteral(" is not available yet in this version.");
}

AppShell::AppShell(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx), screens_(ScreenTable::standard()) {
    setObjectName(QStringLiteral("appShell"));
    setFocusPolicy(Qt::StrongFocus);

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

    auto* content = new QWidget(rightColumn);
    auto* cl = new QHBoxLayout(content);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    base_ = new BaseArea(content);
    auto* bl = new QVBoxLayout(base_);
    bl->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QStackedWidget(base_);
    tabs_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bl->addWidget(tabs_);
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

    drawer_ = new NavDrawer(frame_);

    buildPages();

    // The user's controls.
    connect(sidebar_, &AppSidebar::entryTriggered, this, &AppShell::runEntry);
    connect(sidebar_, &AppSidebar::toggleRequested, this, &AppShell::toggleSidebar);
    connect(sidebar_, &AppSidebar::themeRequested, this, &AppShell::toggleTheme);
    connect(sidebar_, &AppSidebar::logoutRequested, this, &AppShell::logout);
    connect(drawer_, &NavDrawer::entryTriggered, this, &AppShell::runEntry);
    connect(drawer_, &NavDrawer::themeRequested, this, &AppShell::toggleTheme);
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
    connect(&ctx_.prefs, &UiPrefs::changed, this, &AppShell::applyLayout);
    connect(&ctx_.sectors, &SectorService::changed, this, &AppShell::refreshChrome);

    resize(1280, 720);
    refreshChrome();
}

AppShell::~AppShell() = default;

// ---- pages ------------------------------------------------------------------------

namespace {

ScreenRow::Maker fromPlain(AppShell::ScreenMaker maker) {
    if (!maker) return {};
    return [maker = std::move(maker)](AppShell&) { return maker(); };
}

}  // namespace

void AppShell::setScreenMaker(const QString& kind, ScreenMaker maker) {
    screens_.setMaker(kind, fromPlain(std::move(maker)));
    if (dashboard_) dashboard_->rewireActions();
    refreshChrome();
}

bool AppShell::isScreenAvailable(const QString& kind) const {
    const ScreenRow* row = screens_.find(kind);
    return row && row->make && (row->canBePanel() || row->canBePage());
}

bool AppShell::isTabAvailable(int index) const {
    if (index < 0 || index >= NavCatalog::kTabCount) return false;
    return tabs_->widget(index) && tabs_->widget(index)->objectName() != QStringLiteral("unavailableTab");
}

QWidget* AppShell::tabPage(int index) const { return tabs_->widget(index); }

void AppShell::buildPages() {
    for (int i = 0; i < NavCatalog::kTabCount; ++i) tabs_->addWidget(buildTabPage(i));
    tabs_->setCurrentIndex(tab_);
    lastSector_ = static_cast<int>(ctx_.sectors.sector());
}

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
    for (int i = 1; i < NavCatalog::kTabCount; ++i)
        if (tabScreenKind(i) == kind) rebuildTab(i);
    refreshChrome();
}

QWidget* AppShell::buildTabPage(int index) {
    const ScreenRow* row = screens_.find(tabScreenKind(index));
    QWidget* w = row && row->makeTab && row->canBeTab() ? row->makeTab(*this) : nullptr;
    if (auto* d = qobject_cast<DashboardScreen*>(w)) {
        connect(d, &DashboardScreen::drawerRequested, this, &AppShell::openDrawer);
        // The dashboard's shortcuts open full pages (or the UPI QR).
        const QString qr = QString::fromLatin1(ScreenIds::kUpiQrDialog);
        d->setScreenOpener({[this, qr](const QString& target) {
                                if (target == qr) return hasUpiQr();
                                const ScreenRow* r = screens_.find(target);
                                return r && r->make && r->canBePage();
                            },
                            [this, qr](const QString& target) {
                                if (target == qr) showUpiQr();
                                else openPage(target);
                            }});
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
    QWidget* fresh = buildTabPage(index);
    tabs_->insertWidget(index, fresh);
    tabs_->removeWidget(old);
    old->deleteLater();
    tabs_->setCurrentIndex(tab_);
}

QWidget* AppShell::makeScreen(const QString& kind) {
    const ScreenRow* row = screens_.find(kind);
    if (!row || !row->make) return nullptr;
    QWidget* w = row->make(*this);
    if (!w) return nullptr;
    const int back = w->metaObject()->indexOfSignal("backRequested()");
    if (back >= 0)
        connect(w, w->metaObject()->method(back), this,
                metaObject()->method(metaObject()->indexOfSlot("onScreenBack()")));
    return w;
}

void AppShell::onScreenBack() { closeScreen(qobject_cast<QWidget*>(sender())); }

void AppShell::closeScreen(QWidget* screen) {
    if (!screen) return;
    if (screen == panel_->screen()) closeSidePanel();
    else if (screen == topPage()) popPage();
}

void AppShell::pushPage(QWidget* page) {
    pages_->addWidget(page);
    pages_->setCurrentWidget(page);
    shortcuts_->setSuspended(true);
}

int AppShell::pageDepth() const { return pages_->count() - 1; }

QWidget* AppShell::topPage() const { return pageDepth() > 0 ? pages_->widget(pages_->count() - 1) : nullptr; }

void AppShell::popPage() {
    QWidget* top = topPage();
    if (!top) return;
    pages_->removeWidget(top);
    top->hide();
    top->deleteLater();
    pages_->setCurrentIndex(pages_->count() - 1);
    shortcuts_->setSuspended(pageDepth() > 0);
}

// ---- navigation ---------------------------------------------------------------------

QWidget* AppShell::detail() const { return panel_->screen(); }
QString AppShell::detailKind() const { return panel_->kind(); }
bool AppShell::isWide() const { return AppLayout::isWide(width()); }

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
    const ScreenRow* row = screens_.find(kind);
    if (!row || !(row->canBePanel() || row->canBePage())) return;
    const bool beside = row->canBePanel() && (!row->canBePage() || (isWide() && ctx_.prefs.sidePanel()));
    QWidget* screen = makeScreen(kind);
    if (!screen) return;
    closeDrawer();
    if (beside) {
        panel_->setScreen(screen, kind);
    } else {
        pushPage(screen);
    }
    refreshChrome();
}

void AppShell::openPage(const QString& kind) {
    const ScreenRow* row = screens_.find(kind);
    if (!row || !row->canBePage()) return;
    QWidget* screen = makeScreen(kind);
    if (!screen) return;
    closeDrawer();
    pushPage(screen);
    refreshChrome();
}

void AppShell::runEntry(const NavItem& item) {
    if (item.selectsTab()) selectTab(item.tab);
    else navigateTo(item.screen);
}

void AppShell::closeSidePanel() {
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
    if (isWide()) return;
    drawer_->open();
}

void AppShell::closeDrawer() { drawer_->close(); }
bool AppShell::isDrawerOpen() const { return drawer_->isOpen(); }

QList<NavSectionView> AppShell::navSections() const {
    QList<NavSectionView> out;
    const QString kind = detailKind();
    for (const NavSection& s : NavCatalog::sectionsFor(ctx_.sectors.sector(), &ctx_.locale)) {
        NavSectionView v{s.label, {}};
        for (const NavItem& item : s.items) {
            NavEntryView e;
            e.item = item;
            if (item.selectsTab()) {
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

TestPaymentDialog* AppShell::showTestPaymentDialog() {
    auto* dialog = new TestPaymentDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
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
    upiQrOpener_(b && !b->name.trimmed().isEmpty() ? b->name : QStringLiteral("Store Merchant"), 500);
}

void AppShell::lockApp() { navigateTo(QString::fromLatin1(ScreenIds::kSecurityLock)); }

void AppShell::toggleTheme() { ctx_.theme.toggleTheme(!ctx_.theme.isDark()); }

void AppShell::logout() { ctx_.state.signOut(); }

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
    for (int i = 1; i < NavCatalog::kTabCount; ++i)
        if (auto* page = dynamic_cast<UnavailablePage*>(tabs_->widget(i)))
            page->setTitle(NavCatalog::tabTitle(i, ctx_.sectors.sector(), &ctx_.locale));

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
    for (int i = 0; i < NavCatalog::kTabCount; ++i) bottomBar_->setAvailable(i, isTabAvailable(i));
    bottomBar_->setCurrent(tab_);
    applyLayout();
}

void AppShell::refreshTopBar() {
    const int w = width();
    const auto& business = ctx_.state.business();
    const BusinessSector sector = ctx_.sectors.sector();
    ShellTopBar::Model m;
    m.mode = modeFor(w);
    m.panelOpen = !panel_->isEmpty();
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
    m.languageLabel = ctx_.locale.languageCode();
    if (!sameModel(m, topBar_->model()) || topBar_->actions().isEmpty()) topBar_->setModel(m);
}

void AppShell::applyLayout() {
    const bool wide = isWide();
    const bool hasDetail = !panel_->isEmpty();
    // A panel left from a wide window shows alone, without its header.
    sidebar_->setVisible(wide);
    base_->setVisible(!hasDetail || (wide && !detailMaximized_));
    divider_->setVisible(wide && hasDetail && !detailMaximized_);
    panel_->setVisible(hasDetail);
    panel_->setHeaderVisible(wide);
    panel_->setMaximized(detailMaximized_);
    bottomBar_->setVisible(!wide);
    powerBar_->setVisible(wide && PowerUserBar::isWanted(ctx_.prefs));
    shortcuts_->setCommandEnabled(QString::fromLatin1(CommandIds::kClosePanel), hasDetail);
    if (wide) closeDrawer();
    refreshTopBar();
}

void AppShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

void AppShell::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void AppShell::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Painted parts read the palette at paint time; the style sheets built
    // into the chrome are rebuilt once per theme switch.
    if (event->type() == QEvent::PaletteChange && !chromeQueued_) {
        chromeQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            chromeQueued_ = false;
            topBar_->setModel(topBar_->model());
            refreshChrome();
        });
    }
}

void AppShell::keyPressEvent(QKeyEvent* event) {
    // Escape on the drawer or on a page pushed over the frame steps back; the
    // side panel's Escape is the keyboard map's.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (isDrawerOpen()) return closeDrawer();
        if (pageDepth() > 0) return popPage();
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tijorix::ui
