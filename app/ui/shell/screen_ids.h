#pragma once

// Names of the screens the shell can show. The table of screens
// (shell/screen_table.h) has one row for each; the navigation, the command
// palette, the keyboard map and the dashboard's shortcuts open screens only
// through these names.
namespace tijorix::ScreenIds {

// The main tabs.
inline constexpr const char* kDashboard = "DashboardScreen";
inline constexpr const char* kVoice = "VoiceScreen";
inline constexpr const char* kAi = "AiScreen";

// The sector counters shown in the second tab.
inline constexpr const char* kInvoices = "InvoicesScreen";  // retail; also a screen of its own
inline constexpr const char* kRestaurantPos = "RestaurantPosScreen";
inline constexpr const char* kHospitalManagement = "HospitalManagementScreen";
inline constexpr const char* kPharmacyPos = "PharmacyPosScreen";
inline constexpr const char* kServicesWorkshop = "ServicesWorkshopScreen";

// Screens opened beside the current tab or as a full page.
inline constexpr const char* kCustomers = "CustomersScreen";  // also the fourth tab
inline constexpr const char* kItems = "ItemsScreen";
inline constexpr const char* kInventoryAnalytics = "InventoryAnalyticsScreen";
inline constexpr const char* kStockCount = "StockCountScreen";
inline constexpr const char* kSmartHsn = "SmartHsnScreen";
inline constexpr const char* kOndcCatalog = "OndcCatalogScreen";
inline constexpr const char* kReceiptScan = "ReceiptScanScreen";
inline constexpr const char* kAiAutomation = "AiAutomationScreen";
inline constexpr const char* kCaReports = "CaReportsScreen";
inline constexpr const char* kReports = "ReportsScreen";
inline constexpr const char* kNbfcCredit = "NbfcCreditScreen";
inline constexpr const char* kSuppliers = "SuppliersScreen";
inline constexpr const char* kProfile = "ProfileScreen";
inline constexpr const char* kTeam = "TeamScreen";
inline constexpr const char* kConfig = "ConfigScreen";
inline constexpr const char* kSoundboxPrinter = "SoundboxPrinterScreen";
inline constexpr const char* kSecurityLock = "SecurityLockScreen";
inline constexpr const char* kSettings = "SettingsScreen";
inline constexpr const char* kLegal = "LegalScreen";

// The items screen opened with its add sheet (the dashboard's "Add Item").
inline constexpr const char* kItemsAdd = "ItemsScreen:add";
// The CA reports on last month's GSTR-1 (the dashboard's "GST filing due"
// reminder names last month's return).
inline constexpr const char* kCaReportsLastMonthGstr1 = "CaReportsScreen:lastMonthGstr1";

// Not a screen: the dashboard's shortcut to the counter's UPI QR dialog.
inline constexpr const char* kUpiQrDialog = "UpiQrDialog";

}  // namespace tijorix::ScreenIds
