#pragma once

// Names of the shell operations reachable from the command palette and the
// keyboard shortcuts. The shell maps each name to one of its operations; the
// palette and the shortcut map only ever hand these names back.
namespace tijorix::CommandIds {

// Select a main tab (empties the side panel).
inline constexpr const char* kTabDashboard = "tab.dashboard";  // tab 0
inline constexpr const char* kTabSector = "tab.sector";        // tab 1, the sector's counter
inline constexpr const char* kTabVoice = "tab.voice";          // tab 2
inline constexpr const char* kTabCustomers = "tab.customers";  // tab 3
inline constexpr const char* kTabAi = "tab.ai";                // tab 4

// Open a screen through the shell's navigation (side panel or pushed page).
inline constexpr const char* kOpenInvoices = "open.invoices";  // not embedded
inline constexpr const char* kOpenReceiptScan = "open.receipt_scan";
inline constexpr const char* kOpenItems = "open.items";
inline constexpr const char* kOpenInventoryAnalytics = "open.inventory_analytics";
inline constexpr const char* kOpenStockCount = "open.stock_count";
inline constexpr const char* kOpenSmartHsn = "open.smart_hsn";
inline constexpr const char* kOpenOndcCatalog = "open.ondc_catalog";
inline constexpr const char* kOpenCaReports = "open.ca_reports";
inline constexpr const char* kOpenReports = "open.reports";
inline constexpr const char* kOpenSuppliers = "open.suppliers";
inline constexpr const char* kOpenTeam = "open.team";
inline constexpr const char* kOpenSoundboxPrinter = "open.soundbox_printer";
inline constexpr const char* kOpenAiAutomation = "open.ai_automation";
inline constexpr const char* kOpenNbfcCredit = "open.nbfc_credit";
inline constexpr const char* kOpenSettings = "open.settings";
inline constexpr const char* kOpenConfig = "open.config";  // not embedded
inline constexpr const char* kOpenProfile = "open.profile";
inline constexpr const char* kOpenLegal = "open.legal";  // not embedded

// Sheets, dialogs and shell actions.
inline constexpr const char* kShowUpiQr = "upi.show_qr";            // payee business name, amount 500
inline constexpr const char* kTestPayment = "upi.test_payment";     // the test-payment dialog
inline constexpr const char* kSelectLanguage = "language.select";   // the language sheet
inline constexpr const char* kLockApp = "app.lock";                 // lock screen; unlocking empties the panel
inline constexpr const char* kShowShortcuts = "shortcuts.show";     // the keyboard shortcuts dialog
inline constexpr const char* kOpenPalette = "palette.open";         // the command palette
inline constexpr const char* kToggleSidebar = "sidebar.toggle";     // flip sidebarCollapsed
inline constexpr const char* kClosePanel = "panel.close";           // close the side panel
// The new-bill form of the one invoicing screen (tab 1 for retail, else the
// invoices screen beside the tab); never a second copy of tab 1's screen.
inline constexpr const char* kNewInvoice = "invoice.new";

}  // namespace tijorix::CommandIds
