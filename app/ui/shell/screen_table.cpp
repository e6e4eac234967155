/*
 * Builds the table of screens and looks its rows up by id or by command. Each row joins the text
 * the navigation shows with the places a screen may appear and up to two makers, one for the panel
 * or page form and one for the main-tab form. A maker runs only when it is called with a shell; it
 * creates the widget and, where needed, connects its signals back to the shell's navigation or to
 * the alerts of the application state. Both lookups scan the rows in the order they were added,
 * and the first match wins.
 */
#include "shell/screen_table.h"

#include "services/app_services.h"

#include "accounting/ca_reports_screen.h"
#include "ai/ai_automation_screen.h"
#include "ai/ai_screen.h"
#include "accounting/report_period_chooser.h"
#include "accounting/reports_screen.h"
#include "ai/receipt_scan_screen.h"
#include "ai/voice_screen.h"
#include "app/app_context.h"
#include "auth/security_lock_screen.h"
#include "billing/invoices_screen.h"
#include "billing/smart_hsn_screen.h"
#include "settings/config_screen.h"
#include "settings/settings_screen.h"
#include "business/profile_screen.h"
#include "commands/command_ids.h"
#include "credit/nbfc_credit_screen.h"
#include "dashboard/dashboard_screen.h"
#include "inventory/inventory_analytics_screen.h"
#include "devices/soundbox_printer_screen.h"
#include "inventory/items_screen.h"
#include "inventory/stock_count_screen.h"
#include "legal/legal_screen.h"
#include "ondc/ondc_catalog_screen.h"
#include "parties/customers_screen.h"
#include "parties/suppliers_screen.h"
#include "records/notices.h"
#include "sectors/hospital_management_screen.h"
#include "sectors/pharmacy_pos_screen.h"
#include "sectors/restaurant_pos_screen.h"
#include "sectors/services_workshop_screen.h"
#include "shell/app_shell.h"
#include "shell/screen_ids.h"
#include "state/app_state.h"
#include "team/team_screen.h"

#include <QTimer>

namespace tijorix::ui {

namespace {

// A row's places have to agree with its makers: Panel and Page are served by make, Tab by makeTab.
// A row with kAnywhere therefore passes both.
constexpr ScreenPlaces kBeside = ScreenPlace::Panel | ScreenPlace::Page;
constexpr ScreenPlaces kTabOnly = ScreenPlace::Tab;
constexpr ScreenPlaces kAnywhere = ScreenPlace::Tab | ScreenPlace::Panel | ScreenPlace::Page;

// Icons and titles hold emoji and other characters outside ASCII, so they are decoded as UTF-8.
// Ids are plain ASCII and go through fromLatin1 instead.
QString u(const char* text) { return QString::fromUtf8(text); }

// Turns command ids into the QStringList that screenForCommand() searches.
QStringList opens(std::initializer_list<const char*> ids) {
    QStringList out;
    for (const char* id : ids) out << QString::fromLatin1(id);
    return out;
}

// The defaults let a page row stop after make, while a tab-only row passes {} for both commands
// and make to reach makeTab. A maker left out stays an empty std::function, which tests false. The
// embedded flag has no parameter here, so a row that needs it is changed after this call.
ScreenRow row(const char* id, const char* icon, const char* title, const char* subtitle, ScreenPlaces places,
              QStringList cmds = {}, ScreenRow::Maker make = {}, ScreenRow::Maker makeTab = {}) {
    ScreenRow r;
    r.id = QString::fromLatin1(id);
    r.icon = u(icon);
    r.title = u(title);
    r.subtitle = u(subtitle);
    r.places = places;
    // The list and the makers arrive by value, so they can be moved into the row rather than
    // copied again.
    r.commands = std::move(cmds);
    r.make = std::move(make);
    r.makeTab = std::move(makeTab);
    return r;
}

// The shell is the context object of both connections, so the lambdas that hold a reference to it
// are disconnected when it is destroyed.
QWidget* makeProfile(AppShell& shell) {
    auto* s = new ProfileScreen(shell.context());
    QObject::connect(s, &ProfileScreen::legalRequested, &shell,
                     [&shell] { shell.navigateTo(QString::fromLatin1(ScreenIds::kLegal)); });
    // Signing out clears what lies over the tabs: first each pushed page, then the side panel. The
    // loop ends only because popPage() lowers pageDepth(); with two pages pushed it runs twice.
    QObject::connect(s, &ProfileScreen::signedOut, &shell, [&shell] {
        while (shell.pageDepth() > 0) shell.popPage();
        shell.closeSidePanel();
    });
    return s;
}

// The settings screen only signals which screen it wants. The shell opens it by id, so the choice
// between panel and page stays with the shell.
QWidget* makeSettings(AppShell& shell) {
    auto* s = new SettingsScreen(shell.context());
    QObject::connect(s, &SettingsScreen::configRequested, &shell,
                     [&shell] { shell.navigateTo(QString::fromLatin1(ScreenIds::kConfig)); });
    QObject::connect(s, &SettingsScreen::legalRequested, &shell,
                     [&shell] { shell.navigateTo(QString::fromLatin1(ScreenIds::kLegal)); });
    return s;
}

// The legal pack, read-only (accepted at first start); back closes it.
QWidget* makeLegal(AppShell&) {
    // The shell parameter above is unnamed because nothing here uses it, but it must stay for the
    // function to fit ScreenRow::Maker.
    auto* s = new LegalScreen(false);
    s->setCanGoBack(true);
    return s;
}

// Unlocking ends the visit: the panel (or the pushed page) goes away.
QWidget* makeLock(AppShell& shell) {
    auto* s = new SecurityLockScreen(shell.context().services.security());
    // The screen is both the sender and the captured pointer, so this direct call runs only while
    // s still exists. The closeRequested and backRequested handlers below rely on the same rule.
    QObject::connect(s, &SecurityLockScreen::unlocked, &shell, [&shell, s] { shell.closeScreen(s); });
    return s;
}

QWidget* makeItems(AppShell& shell) { return new ItemsScreen(shell.context()); }

// The items screen with its add sheet opened once it shows.
QWidget* makeItemsAdding(AppShell& shell) {
    auto* s = new ItemsScreen(shell.context());
    // A zero timer fires once control is back in the event loop, after this maker has returned and
    // the caller has had its chance to place the widget. Passing s as the context cancels the call
    // if the screen is deleted first.
    QTimer::singleShot(0, s, [s] { s->openAddSheet(); });
    return s;
}

// A saved bill is confirmed in the banner (with the entry's own notice) and
// the scanner closes.
QWidget* makeReceiptScan(AppShell& shell) {
    auto* s = new ReceiptScanScreen(shell.context(), true);
    // The lambda keeps a pointer to the application state, not a copy, so the state must outlive
    // the screen. With s as the context object the connection ends together with the screen.
    AppState* state = &shell.context().state;
    QObject::connect(s, &ReceiptScanScreen::saved, s, [state](const QString& note) {
        AppAlert a;
        a.title = ReceiptScanScreen::title();
        a.message = note;
        a.color = alertcolors::green();
        state->triggerAlert(a);
    });
    // Closing is a separate signal from saving, so the screen can also be closed without any alert
    // being raised.
    QObject::connect(s, &ReceiptScanScreen::closeRequested, &shell, [&shell, s] { shell.closeScreen(s); });
    return s;
}

// Voice entry on its own page (the dashboard's "Voice Billing"); back closes it.
QWidget* makeVoice(AppShell& shell) {
    // The page form passes false here where the tab form in buildStandard() passes true; only the
    // page form has its back signal connected.
    auto* s = new VoiceScreen(shell.context(), false);
    QObject::connect(s, &VoiceScreen::backRequested, &shell, [&shell, s] { shell.closeScreen(s); });
    return s;
}

// The finder confirms in the shell's banner and then closes.
QWidget* makeSmartHsn(AppShell& shell) {
    auto* s = new SmartHsnScreen(shell.context());
    AppState* state = &shell.context().state;
    // The alert is handed to the application state, which does not belong to this screen, so the
    // confirmation does not depend on the finder staying open.
    QObject::connect(s, &SmartHsnScreen::itemAdded, s, [state](const QString& notice) {
        AppAlert a;
        a.title = QStringLiteral("Smart HSN & GST Finder");
        a.message = notice;
        a.color = alertcolors::green();
        state->triggerAlert(a);
    });
    QObject::connect(s, &SmartHsnScreen::closeRequested, &shell, [&shell, s] { shell.closeScreen(s); });
    return s;
}

// The stock count confirms in the shell's banner once stored, then closes.
QWidget* makeStockCount(AppShell& shell) {
    auto* s = new StockCountScreen(shell.context());
    AppState* state = &shell.context().state;
    // The screen supplies only the message; the title comes from a static function, so the handler
    // needs no pointer to the screen.
    QObject::connect(s, &StockCountScreen::stockUpdated, s, [state](const QString& notice) {
        AppAlert a;
        a.title = StockCountScreen::title();
        a.message = notice;
        a.color = alertcolors::green();
        state->triggerAlert(a);
    });
    QObject::connect(s, &StockCountScreen::closeRequested, &shell, [&shell, s] { shell.closeScreen(s); });
    return s;
}

// Fills the table in the order rows() will return it. add() does not check for duplicates, and
// find() stops at the first match, so a second row with the same id could never be found by it.
// The makers capture nothing and receive the shell when called, which lets the same rows serve
// more than one shell.
ScreenTable buildStandard() {
    using namespace CommandIds;
    using namespace ScreenIds;
    ScreenTable t;
    // The main tabs.
    t.add(row(kDashboard, "📊", "Dashboard", "Sales, profit & trends", kTabOnly, {}, {},
              [](AppShell& s) -> QWidget* { return new DashboardScreen(s.context(), true); }));
    // None of the shared place sets fits: voice entry can be a tab or a full page, but not a side
    // panel.
    t.add(row(kVoice, "🎙", "Voice AI Counter", "10 Indian languages voice billing",
              ScreenPlace::Tab | ScreenPlace::Page, {}, makeVoice,
              [](AppShell& s) -> QWidget* { return new VoiceScreen(s.context(), true); }));
    t.add(row(kAi, "✨", "AI Business Sahayak", "AI se sawal poocho", kTabOnly, {}, {},
              [](AppShell& s) -> QWidget* { return new AiScreen(s.context()); }));
    // Two makers give two forms of one screen: false for the panel or page, true for the main tab.
    t.add(row(kCustomers, "👥", "Customers & Udhaar", "Ledger balance & WhatsApp reminders", kAnywhere, {},
              [](AppShell& s) -> QWidget* { return new CustomersScreen(s.context(), false); },
              [](AppShell& s) -> QWidget* { return new CustomersScreen(s.context(), true); }));

    // The sector counters.
    t.add(row(kInvoices, "🧾", "GST Invoices & Bills", "All bills & e-way bills", kAnywhere, opens({kOpenInvoices}),
              [](AppShell& s) -> QWidget* { return new InvoicesScreen(s.context(), false); },
              [](AppShell& s) -> QWidget* { return new InvoicesScreen(s.context(), true); }));
    // This counter and the three after it have neither commands nor a make, so screenForCommand()
    // cannot return them and they exist only in their tab form.
    t.add(row(kRestaurantPos, "🍽", "Restaurant POS & KOT", "Visual table map & order tickets", kTabOnly, {}, {},
              [](AppShell& s) -> QWidget* { return new RestaurantPosScreen(s.context(), true); }));
    t.add(row(kHospitalManagement, "🏥", "OPD Queue & Vitals", "Token list, BP, Pulse & complaints", kTabOnly, {}, {},
              [](AppShell& s) -> QWidget* { return new HospitalManagementScreen(s.context(), true); }));
    t.add(row(kPharmacyPos, "💊", "Chemist POS & Salts", "Batch lookup & loose tablet calculator", kTabOnly, {}, {},
              [](AppShell& s) -> QWidget* { return new PharmacyPosScreen(s.context(), true); }));
    t.add(row(kServicesWorkshop, "🔧", "Service Job Cards", "Vehicle/Device intake & technician allocation",
              kTabOnly, {}, {}, [](AppShell& s) -> QWidget* { return new ServicesWorkshopScreen(s.context(), true); }));

    // Inventory and assets.
    t.add(row(kItems, "📦", "Items & Products", "Price, barcode & low-stock alerts", kBeside, opens({kOpenItems}),
              makeItems));
    // The same screen under a second id, with a different start. It lists no command, so
    // kOpenItems still leads to the plain items row, and it opens only as a page.
    t.add(row(kItemsAdd, "📦", "Items & Products", "Price, barcode & low-stock alerts", ScreenPlace::Page, {},
              makeItemsAdding));
    t.add(row(kInventoryAnalytics, "📈", "Stock Valuation & Radar", "Fast moving items & dead stock", kBeside,
              opens({kOpenInventoryAnalytics}),
              [](AppShell& s) -> QWidget* { return new InventoryAnalyticsScreen(s.context()); }));
    t.add(row(kStockCount, "📋", "Stock Count / Audit", "Physical ginti, hands-free voice count", kBeside,
              opens({kOpenStockCount}), makeStockCount));
    t.add(row(kSmartHsn, "🔎", "Smart HSN & GST Finder", "Instant 4/6/8-digit GST tax lookup", kBeside,
              opens({kOpenSmartHsn}), makeSmartHsn));
    t.add(row(kOndcCatalog, "🏪", "ONDC Digital Store", "Sell on PhonePe, Paytm, Magicpin", kBeside,
              opens({kOpenOndcCatalog}),
              [](AppShell& s) -> QWidget* { return new OndcCatalogScreen(s.context()); }));

    // AI and voice.
    t.add(row(kReceiptScan, "📷", "Receipt Scanner (OCR)", "AI bill & expense extraction", kBeside,
              opens({kOpenReceiptScan}), makeReceiptScan));
    t.add(row(kAiAutomation, "⚙", "AI Automation Hub", "Smart reorder, auto-alerts & voice rules", kBeside,
              opens({kOpenAiAutomation}),
              [](AppShell& s) -> QWidget* { return new AiAutomationScreen(s.context()); }));

    // Finance and tax.
    t.add(row(kCaReports, "🧮", "CA Reports & ITR 44AD", "GSTR-1, GSTR-3B JSON, 44AD/ADA & P&L", kBeside,
              opens({kOpenCaReports}),
              [](AppShell& s) -> QWidget* { return new CaReportsScreen(s.context()); }));
    // Like the add-item row, this is a page-only variant without a command; kOpenCaReports leads
    // to the plain reports row above.
    t.add(row(kCaReportsLastMonthGstr1, "🧮", "CA Reports & ITR 44AD", "GSTR-1, GSTR-3B JSON, 44AD/ADA & P&L",
              ScreenPlace::Page, {}, [](AppShell& s) -> QWidget* {
                  auto* screen = new CaReportsScreen(s.context());
                  // Period and tab are chosen before the screen is returned, so it starts on last
                  // month's GSTR-1 without a timer.
                  screen->periodChooser()->setChoice(ReportPeriodChooser::LastMonth);
                  screen->setCurrentTab(CaReportsScreen::Gstr1Tab);
                  return screen;
              }));
    t.add(row(kReports, "📈", "Reports & Analytics", "Charts aur trends", kBeside, opens({kOpenReports}),
              [](AppShell& s) -> QWidget* { return new ReportsScreen(s.context()); }));
    t.add(row(kNbfcCredit, "🏦", "Working Capital Loans", "Cash-flow readiness & lender offers", kBeside,
              opens({kOpenNbfcCredit}),
              [](AppShell& s) -> QWidget* { return new NbfcCreditScreen(s.context()); }));
    t.add(row(kSuppliers, "🚚", "Suppliers & Purchases", "Purchase invoices & payments ledger", kBeside,
              opens({kOpenSuppliers}), [](AppShell& s) -> QWidget* { return new SuppliersScreen(s.context()); }));

    // Store and security.
    t.add(row(kProfile, "🏬", "My Store Profile", "Business name, GSTIN & UPI details", kBeside,
              opens({kOpenProfile}), makeProfile));
    t.add(row(kTeam, "🧑‍💼", "Team & Staff Roles", "Cashier, manager & permissions", kBeside, opens({kOpenTeam}),
              [](AppShell& s) -> QWidget* { return new TeamScreen(s.context()); }));
    // Held in a variable because embedded has to be set before the row goes into the table.
    ScreenRow config = row(kConfig, "☁", "Cloud Backend & AI Keys", "Groq Cloud LLM & Firebase sync setup", kBeside,
                           opens({kOpenConfig}), [](AppShell& shell) -> QWidget* {
                               auto* s = new ConfigScreen(shell.context());
                               QObject::connect(s, &ConfigScreen::closeRequested, &shell,
                                                [&shell, s] { shell.closeScreen(s); });
                               return s;
                           });
    config.embedded = true;
    // The move leaves config's contents unspecified, so any further change to the row belongs
    // above this line.
    t.add(std::move(config));
    t.add(row(kSoundboxPrinter, "🔊", "Soundbox & Thermal POS", "Wireless 58/80mm ESC/POS printer", kBeside,
              opens({kOpenSoundboxPrinter}),
              [](AppShell& s) -> QWidget* { return new SoundboxPrinterScreen(s.context()); }));
    // No command is listed because kLockApp is matched by name in shell_commands.cpp, where it
    // calls lockApp() instead of navigating to this row.
    t.add(row(kSecurityLock, "🔒", "Security & PIN Lock", "Biometric unlock & PIN", kBeside, {}, makeLock));
    t.add(row(kSettings, "🛠", "Counter Settings", "Counter preferences & power mode", kBeside,
              opens({kOpenSettings}), makeSettings));
    t.add(row(kLegal, "⚖", "Legal & Compliance", "Privacy, Terms, data deletion", kBeside, opens({kOpenLegal}),
              makeLegal));
    return t;
}

}  // namespace

const ScreenTable& ScreenTable::standard() {
    // Built on the first call and shared from then on; C++ guarantees that a local static is
    // initialised once even with several threads. It is const, so a caller that wants other makers
    // must change a copy.
    static const ScreenTable table = buildStandard();
    return table;
}

// Matches the whole id, case included, and returns nullptr when there is none. The pointer leads
// into rows_, so it must not be kept across add() or a maker call that appends a row.
const ScreenRow* ScreenTable::find(const QString& id) const {
    for (const ScreenRow& r : rows_)
        if (r.id == id) return &r;
    return nullptr;
}

QString ScreenTable::screenForCommand(const QString& commandId) const {
    for (const ScreenRow& r : rows_)
        if (r.commands.contains(commandId)) return r.id;
    // An empty string means that no row lists the command; callers test for it with isEmpty().
    return {};
}

// Finds the row to change or appends a bare one. The places argument counts only for a new row; an
// existing row keeps its own. The reference returned is good only until the list next grows.
ScreenRow& ScreenTable::rowFor(const QString& id, ScreenPlaces places) {
    for (ScreenRow& r : rows_)
        if (r.id == id) return r;
    ScreenRow r;
    r.id = id;
    // With no title given, the id stands in, so the new row still has a text to show. Its icon,
    // subtitle and commands stay empty.
    r.title = id;
    r.places = places;
    rows_ << r;
    // The list holds a copy of r, so the reference must come from the list; one to the local would
    // dangle.
    return rows_.last();
}

void ScreenTable::setMaker(const QString& id, ScreenRow::Maker maker) {
    // Only make changes on a row that exists: a new maker for "ItemsScreen" leaves its title,
    // commands and tab maker as they were.
    rowFor(id, ScreenPlace::Panel | ScreenPlace::Page).make = std::move(maker);
}

void ScreenTable::setTabMaker(const QString& id, ScreenRow::Maker maker) {
    // On an existing row this does not add the Tab place. Giving the panel-or-page row
    // "ItemsScreen" a tab maker leaves its canBeTab() false.
    rowFor(id, ScreenPlace::Tab).makeTab = std::move(maker);
}

}  // namespace tijorix::ui
