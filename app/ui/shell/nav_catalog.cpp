#include "shell/nav_catalog.h"

#include "l10n/l10n.h"

namespace tijorix::ui {

namespace {

const QColor kTeal(0x0D, 0x94, 0x88);
const QColor kAmber(0xD9, 0x77, 0x06);

NavItem tabItem(const QString& icon, const QString& label, const QString& subtitle, int tab) {
    NavItem i;
    i.icon = icon;
    i.label = label;
    i.subtitle = subtitle;
    i.badgeColor = kTeal;
    i.tab = tab;
    return i;
}

NavItem screenItem(const QString& icon, const QString& label, const QString& subtitle, const QString& screen,
                   bool embedded = false) {
    NavItem i;
    i.icon = icon;
    i.label = label;
    i.subtitle = subtitle;
    i.badgeColor = kTeal;
    i.screen = screen;
    i.embedded = embedded;
    return i;
}

NavItem sectorItem(BusinessSector sector) {
    struct Row {
        const char* icon;
        const char* label;
        const char* subtitle;
    };
    Row r{};
    switch (sector) {
    case BusinessSector::retail:
        r = {"🧾", "GST Billing & Invoices", "B2B/B2C, E-way bill & POS print"};
        break;
    case BusinessSector::restaurant:
        r = {"🍽", "Restaurant POS & KOT", "Visual table map & order tickets"};
        break;
    case BusinessSector::hospital:
        r = {"🏥", "OPD Queue & Vitals", "Token list, BP, Pulse & complaints"};
        break;
    case BusinessSector::pharmacy:
        r = {"💊", "Chemist POS & Salts", "Batch lookup & loose tablet calculator"};
        break;
    case BusinessSector::services:
        r = {"🔧", "Service Job Cards", "Vehicle/Device intake & technician allocation"};
        break;
    }
    NavItem i = tabItem(QString::fromUtf8(r.icon), QString::fromUtf8(r.label), QString::fromUtf8(r.subtitle), 1);
    i.badge = sectorEmoji(sector);
    return i;
}

}  // namespace

QList<NavSection> NavCatalog::sectionsFor(BusinessSector sector, const LocaleProvider* locale) {
    QList<NavSection> out;

    NavSection sales{QStringLiteral("SALES & POS"), {}};
    sales.items << sectorItem(sector);
    sales.items << tabItem(QStringLiteral("📊"), L10n::tr(locale, QStringLiteral("dashboard")),
                           QStringLiteral("Sales, profit & trends"), 0);
    if (sector != BusinessSector::retail)
        sales.items << screenItem(QStringLiteral("🧾"), QStringLiteral("GST Invoices & Bills"),
                                  QStringLiteral("All bills & e-way bills"), QStringLiteral("InvoicesScreen"));
    sales.items << tabItem(QStringLiteral("👥"), QStringLiteral("Customers & Udhaar"),
                           QStringLiteral("Ledger balance & WhatsApp reminders"), 3);
    out << sales;

    NavSection stock{QStringLiteral("INVENTORY & ASSETS"), {}};
    stock.items << screenItem(QStringLiteral("📦"), QStringLiteral("Items & Products"),
                              QStringLiteral("Price, barcode & low-stock alerts"), QStringLiteral("ItemsScreen"))
                << screenItem(QStringLiteral("📈"), QStringLiteral("Stock Valuation & Radar"),
                              QStringLiteral("Fast moving items & dead stock"),
                              QStringLiteral("InventoryAnalyticsScreen"))
                << screenItem(QStringLiteral("📋"), QStringLiteral("Stock Count / Audit"),
                              QStringLiteral("Physical ginti, hands-free voice count"),
                              QStringLiteral("StockCountScreen"))
                << screenItem(QStringLiteral("🔎"), QStringLiteral("Smart HSN & GST Finder"),
                              QStringLiteral("Instant 4/6/8-digit GST tax lookup"), QStringLiteral("SmartHsnScreen"))
                << screenItem(QStringLiteral("🏪"), QStringLiteral("ONDC Digital Store"),
                              QStringLiteral("Sell on PhonePe, Paytm, Magicpin"), QStringLiteral("OndcCatalogScreen"));
    out << stock;

    NavSection ai{QStringLiteral("SMART AI & VOICE"), {}};
    ai.items << tabItem(QStringLiteral("🎙"), QStringLiteral("Voice AI Counter"),
                        QStringLiteral("10 Indian languages voice billing"), 2)
             << tabItem(QStringLiteral("✨"), QStringLiteral("AI Business Sahayak"), QStringLiteral("AI se sawal poocho"),
                        4)
             << screenItem(QStringLiteral("📷"), QStringLiteral("Receipt Scanner (OCR)"),
                           QStringLiteral("AI bill & expense extraction"), QStringLiteral("ReceiptScanScreen"))
             << screenItem(QStringLiteral("⚙"), QStringLiteral("AI Automation Hub"),
                           QStringLiteral("Smart reorder, auto-alerts & voice rules"),
                           QStringLiteral("AiAutomationScreen"));
    out << ai;

    NavSection finance{QStringLiteral("FINANCE & TAX HUB"), {}};
    NavItem ca = screenItem(QStringLiteral("🧮"), QStringLiteral("CA Reports & ITR 44AD"),
                            QStringLiteral("GSTR-1, GSTR-3B JSON, 44AD/ADA & P&L"), QStringLiteral("CaReportsScreen"));
    ca.badge = QStringLiteral("Tax");
    ca.badgeColor = kAmber;
    finance.items << ca
                  << screenItem(QStringLiteral("🏦"), QStringLiteral("Working Capital Loans"),
                                QStringLiteral("Cash-flow readiness & lender offers"), QStringLiteral("NbfcCreditScreen"))
                  << screenItem(QStringLiteral("🚚"), QStringLiteral("Suppliers & Purchases"),
                                QStringLiteral("Purchase invoices & payments ledger"), QStringLiteral("SuppliersScreen"));
    out << finance;

    NavSection store{QStringLiteral("STORE & SECURITY"), {}};
    store.items << screenItem(QStringLiteral("🏬"), QStringLiteral("My Store Profile"),
                              QStringLiteral("Business name, GSTIN & UPI details"), QStringLiteral("ProfileScreen"))
                << screenItem(QStringLiteral("🧑‍💼"), QStringLiteral("Team & Staff Roles"),
                              QStringLiteral("Cashier, manager & permissions"), QStringLiteral("TeamScreen"))
                << screenItem(QStringLiteral("☁"), QStringLiteral("Cloud Backend & AI Keys"),
                              QStringLiteral("Groq Cloud LLM & Firebase sync setup"), QStringLiteral("ConfigScreen"),
                              true)
                << screenItem(QStringLiteral("🔊"), QStringLiteral("Soundbox & Thermal POS"),
                              QStringLiteral("Wireless 58/80mm ESC/POS printer"),
                              QStringLiteral("SoundboxPrinterScreen"))
                << screenItem(QStringLiteral("🔒"), QStringLiteral("Security & PIN Lock"),
                              QStringLiteral("Biometric unlock & PIN"), QStringLiteral("SecurityLockScreen"))
                << screenItem(QStringLiteral("🛠"), QStringLiteral("Counter Settings"),
                              QStringLiteral("Counter preferences & power mode"), QStringLiteral("SettingsScreen"));
    out << store;
    return out;
}

QString NavCatalog::sectorTabTitle(BusinessSector sector) {
    switch (sector) {
    case BusinessSector::retail: return QStringLiteral("GST Billing & Invoices");
    case BusinessSector::restaurant: return QStringLiteral("Restaurant Floor & KOT");
    case BusinessSector::hospital: return QStringLiteral("Hospital & OPD Queue");
    case BusinessSector::pharmacy: return QStringLiteral("Pharmacy POS & Salts");
    case BusinessSector::services: return QStringLiteral("Services & Job Cards");
    }
    return {};
}

QString NavCatalog::sectorScreen(BusinessSector sector) {
    switch (sector) {
    case BusinessSector::retail: return QStringLiteral("InvoicesScreen");
    case BusinessSector::restaurant: return QStringLiteral("RestaurantPosScreen");
    case BusinessSector::hospital: return QStringLiteral("HospitalManagementScreen");
    case BusinessSector::pharmacy: return QStringLiteral("PharmacyPosScreen");
    case BusinessSector::services: return QStringLiteral("ServicesWorkshopScreen");
    }
    return {};
}

QString NavCatalog::tabTitle(int tab, BusinessSector sector, const LocaleProvider* locale) {
    switch (tab) {
    case 0: return L10n::tr(locale, QStringLiteral("dashboard"));
    case 1: return sectorTabTitle(sector);
    case 2: return L10n::tr(locale, QStringLiteral("voice"));
    case 3: return L10n::tr(locale, QStringLiteral("customers"));
    case 4: return L10n::tr(locale, QStringLiteral("ai"));
    default: return {};
    }
}

QString NavCatalog::bottomLabelKey(int tab) {
    static const char* keys[kTabCount] = {"dashboard", "gstBills", "voicePos", "khata", "sahayak"};
    return tab >= 0 && tab < kTabCount ? QString::fromLatin1(keys[tab]) : QString();
}

QString NavCatalog::bottomIcon(int tab) {
    static const char* icons[kTabCount] = {"🏠", "🧾", "🎙", "👥", "✨"};
    return tab >= 0 && tab < kTabCount ? QString::fromUtf8(icons[tab]) : QString();
}

}  // namespace tijorix::ui
