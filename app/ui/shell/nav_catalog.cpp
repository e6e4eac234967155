/*
 * Supplies the navigation's content: the sidebar sections for a business sector, and the titles,
 * screen kinds, label keys and icons of the main tabs. sectionsFor() assembles entries of two
 * sorts, those that select a main tab and those that name a screen, and passes the finished list
 * through translate(). Nothing is kept between calls except constant tables, so a change of sector
 * or language takes effect when the caller asks again.
 */
#include "shell/nav_catalog.h"

#include "l10n/l10n.h"
#include "settings/locale_provider.h"
#include "shell/screen_ids.h"
#include "shell/screen_table.h"

#include <QHash>

namespace tijorix::ui {

namespace {

const QColor kTeal(0x0D, 0x94, 0x88);
const QColor kAmber(0xD9, 0x77, 0x06);

// Makes an entry that selects a main tab. It carries its own texts, whereas screenItem() takes
// them from the table of screens.
NavItem tabItem(const QString& icon, const QString& label, const QString& subtitle, int tab) {
    NavItem i;
    i.icon = icon;
    i.label = label;
    i.subtitle = subtitle;
    i.badgeColor = kTeal;
    i.tab = tab;
    return i;
}

// A screen entry as the table of screens lists it.
NavItem screenItem(const char* id) {
    NavItem i;
    i.screen = QString::fromLatin1(id);
    i.badgeColor = kTeal;
    // An id missing from the table still yields an entry, but one that has only its screen id and
    // badge colour filled in.
    if (const ScreenRow* r = ScreenTable::standard().find(i.screen)) {
        i.icon = r->icon;
        i.label = r->title;
        i.subtitle = r->subtitle;
        i.embedded = r->embedded;
    }
    return i;
}

NavItem sectorItem(BusinessSector sector) {
    struct Row {
        const char* icon;
        const char* label;
        const char* subtitle;
    };
    // Zeroed so that a sector value outside the cases leaves null pointers, which fromUtf8() turns
    // into empty strings.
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
    // The sector's counter is always tab 1, whatever the sector; only its texts and badge differ.
    // The literals hold emoji, hence fromUtf8() and not fromLatin1().
    NavItem i = tabItem(QString::fromUtf8(r.icon), QString::fromUtf8(r.label), QString::fromUtf8(r.subtitle), 1);
    i.badge = sectorEmoji(sector);
    return i;
}

// With another language than English chosen, every entry whose meaning has
// a label in the table shows that label (English keeps the entries' own,
// longer names), so the sidebar speaks the same language as the screens.
void translate(QList<NavSection>& sections, BusinessSector sector, const LocaleProvider* locale) {
    // Without a provider the entries keep the labels they were built with, just as they do for
    // English.
    if (!locale || locale->languageCode() == QLatin1String("en")) return;
    using namespace ScreenIds;
    // Maps screen ids to label keys, not to finished texts, so the table can be built once and
    // serve every language chosen later. Screens without a row, such as kSuppliers, kConfig and
    // kSecurityLock, keep their titles from the table of screens.
    static const QHash<QString, const char*> byScreen = {
        {QString::fromLatin1(kInvoices), "invoice"},
        {QString::fromLatin1(kItems), "items"},
        {QString::fromLatin1(kInventoryAnalytics), "stockRadar"},
        {QString::fromLatin1(kStockCount), "stockCount"},
        {QString::fromLatin1(kSmartHsn), "hsn"},
        {QString::fromLatin1(kOndcCatalog), "ondc"},
        {QString::fromLatin1(kReceiptScan), "receipt"},
        {QString::fromLatin1(kAiAutomation), "aiAutomation"},
        {QString::fromLatin1(kCaReports), "caHub"},
        {QString::fromLatin1(kNbfcCredit), "loans"},
        {QString::fromLatin1(kProfile), "profile"},
        {QString::fromLatin1(kTeam), "team"},
        {QString::fromLatin1(kSoundboxPrinter), "soundbox"},
        {QString::fromLatin1(kSettings), "settings"},
    };
    for (NavSection& section : sections) {
        for (NavItem& item : section.items) {
            const char* key = nullptr;
            // Tab entries are matched by number and the rest by screen id. The dashboard, tab 0,
            // takes the default branch and finds no key, which is fine because sectionsFor() has
            // already translated its label.
            switch (item.tab) {
            // The key speaks of GST bills, so it fits only the retail counter. For a restaurant
            // the entry stays "Restaurant POS & KOT".
            case 1: key = sector == BusinessSector::retail ? "gstBills" : nullptr; break;
            case 2: key = "voice"; break;
            case 3: key = "customers"; break;
            case 4: key = "ai"; break;
            default: key = byScreen.value(item.screen, nullptr); break;
            }
            // Only the label is replaced; subtitles and badges keep their wording in every
            // language.
            if (key) item.label = L10n::tr(locale, QString::fromLatin1(key));
        }
    }
}

}  // namespace

// The order in which sections and items are appended here is the order of the returned list. The
// locale may be null as far as translate() is concerned, which then leaves the list as it is.
QList<NavSection> NavCatalog::sectionsFor(BusinessSector sector, const LocaleProvider* locale) {
    using namespace ScreenIds;
    QList<NavSection> out;

    NavSection sales{L10n::tr(locale, QStringLiteral("navSales")), {}};
    sales.items << sectorItem(sector);
    sales.items << tabItem(QStringLiteral("📊"), L10n::tr(locale, QStringLiteral("dashboard")),
                           QStringLiteral("Sales, profit & trends"), 0);
    // In retail the sector's counter is already the invoices screen, so a separate entry would
    // list it twice. The sales section therefore has three entries for retail and four for the
    // other sectors.
    if (sector != BusinessSector::retail) sales.items << screenItem(kInvoices);
    sales.items << tabItem(QStringLiteral("👥"), QStringLiteral("Customers & Udhaar"),
                           QStringLiteral("Ledger balance & WhatsApp reminders"), 3);
    out << sales;

    NavSection stock{L10n::tr(locale, QStringLiteral("navInventory")), {}};
    stock.items << screenItem(kItems) << screenItem(kInventoryAnalytics) << screenItem(kStockCount)
                << screenItem(kSmartHsn) << screenItem(kOndcCatalog);
    out << stock;

    NavSection ai{L10n::tr(locale, QStringLiteral("navAi")), {}};
    ai.items << tabItem(QStringLiteral("🎙"), QStringLiteral("Voice AI Counter"),
                        QStringLiteral("10 Indian languages voice billing"), 2)
             << tabItem(QStringLiteral("✨"), QStringLiteral("AI Business Sahayak"), QStringLiteral("AI se sawal poocho"),
                        4)
             << screenItem(kReceiptScan) << screenItem(kAiAutomation);
    out << ai;

    NavSection finance{L10n::tr(locale, QStringLiteral("navFinance")), {}};
    // Taken as a named copy so that the badge can be set before the item joins the list.
    NavItem ca = screenItem(kCaReports);
    ca.badge = QStringLiteral("Tax");
    ca.badgeColor = kAmber;
    finance.items << ca << screenItem(kNbfcCredit) << screenItem(kSuppliers);
    out << finance;

    NavSection store{L10n::tr(locale, QStringLiteral("navStore")), {}};
    store.items << screenItem(kProfile) << screenItem(kTeam) << screenItem(kConfig) << screenItem(kSoundboxPrinter)
                << screenItem(kSecurityLock) << screenItem(kSettings);
    out << store;
    // Runs last because it walks the complete list and overwrites labels in place.
    translate(out, sector, locale);
    return out;
}

// These titles are separate from the sidebar labels in sectorItem() and agree with them only for
// retail: the restaurant's tab is "Restaurant Floor & KOT" here. A new sector needs a case in
// both, and in sectorScreen() as well.
QString NavCatalog::sectorTabTitle(BusinessSector sector) {
    switch (sector) {
    case BusinessSector::retail: return QStringLiteral("GST Billing & Invoices");
    case BusinessSector::restaurant: return QStringLiteral("Restaurant Floor & KOT");
    case BusinessSector::hospital: return QStringLiteral("Hospital & OPD Queue");
    case BusinessSector::pharmacy: return QStringLiteral("Pharmacy POS & Salts");
    case BusinessSector::services: return QStringLiteral("Services & Job Cards");
    }
    // Reached only by a value outside the enumerators above; the result is then an empty title.
    return {};
}

// Gives the screen kind behind tab 1. Retail returns the same id that sectionsFor() adds as a
// separate entry for the other sectors, so the two places must agree.
QString NavCatalog::sectorScreen(BusinessSector sector) {
    switch (sector) {
    case BusinessSector::retail: return QString::fromLatin1(ScreenIds::kInvoices);
    case BusinessSector::restaurant: return QString::fromLatin1(ScreenIds::kRestaurantPos);
    case BusinessSector::hospital: return QString::fromLatin1(ScreenIds::kHospitalManagement);
    case BusinessSector::pharmacy: return QString::fromLatin1(ScreenIds::kPharmacyPos);
    case BusinessSector::services: return QString::fromLatin1(ScreenIds::kServicesWorkshop);
    }
    return {};
}

// The locale has no effect on tab 1, whose title comes from the sector alone. A number outside 0
// to 4 gives an empty string.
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

// Returns a key to look up, not text to show: tab 3 gives "khata", which still has to go through
// the label table. The array is indexed by tab number, so its order must follow the tabs.
QString NavCatalog::bottomLabelKey(int tab) {
    static const char* keys[kTabCount] = {"dashboard", "gstBills", "voicePos", "khata", "sahayak"};
    return tab >= 0 && tab < kTabCount ? QString::fromLatin1(keys[tab]) : QString();
}

// Uses the same indexing and range check as bottomLabelKey(), but decodes UTF-8 because the icons
// are emoji.
QString NavCatalog::bottomIcon(int tab) {
    static const char* icons[kTabCount] = {"🏠", "🧾", "🎙", "👥", "✨"};
    return tab >= 0 && tab < kTabCount ? QString::fromUtf8(icons[tab]) : QString();
}

}  // namespace tijorix::ui
