/*
 * Turns a table of string literals into the palette's command objects. rows() builds the table
 * anew on each call; paletteCommands() walks it in order, converts the texts to QString and gives
 * each command an action that hands its id to the caller's runner. What an id does is decided by
 * that runner alone, so a new row needs an id the runner handles. No state is kept between calls,
 * and each returned list owns its strings.
 */
#include "commands/command_catalog.h"

#include "commands/command_ids.h"

namespace tijorix {

namespace {

// Rows are filled by position, so a change to the field order must be made in the whole table as
// well. The pointers refer to string literals, which live as long as the program.
struct Row {
    const char* id;
    const char* icon;
    const char* title;
    const char* subtitle;
    // Extra search words, matched as substrings just like the title. Shortcut texts are among
    // them, so typing "ctrl+2" finds the billing counter.
    QList<const char*> keywords;
};

// The row order is the order of the result, and the palette's filter keeps it. Key names in the
// texts and keywords are plain words: they bind nothing, so a key changed in ShortcutMap has to be
// changed here by hand. Some ids with a shortcut, such as kToggleSidebar and kClosePanel, have no
// row.
QList<Row> rows() {
    using namespace CommandIds;
    return {
        {kTabDashboard, "🏠", "Dashboard", "Sales, profit aur reminders", {"home", "summary", "overview", "ghar"}},
        {kTabSector, "🧾", "POS / Billing Counter", "Naya GST invoice banao",
         {"pos", "bill", "invoice", "counter", "billing", "Ctrl+2"}},
        {kTabVoice, "🎙️", "Voice AI Counter", "Bolke entry karo", {"voice", "speech", "awaaz", "Ctrl+3"}},
        {kTabCustomers, "👥", "Customers & Udhaar", "Ledger, balance aur reminders",
         {"customer", "party", "credit", "Ctrl+4"}},
        {kTabAi, "✨", "AI Assistant", "AI se sawal poocho", {"ai", "assistant", "chat", "Ctrl+5"}},
        {kOpenInvoices, "📄", "GST Invoices & Bills", "Saare bills (Ctrl+N naya bill)",
         {"invoice", "bill", "gst", "pos"}},
        {kOpenReceiptScan, "📷", "Receipt Scanner (OCR)", "Bill ki photo se entry",
         {"ocr", "scan", "receipt", "photo", "Ctrl+R"}},
        {kOpenItems, "📦", "Items & Products", "Item master, rate aur stock",
         {"item", "product", "sku", "rate", "F2"}},
        {kOpenInventoryAnalytics, "📊", "Stock Valuation & Radar", "Dead stock aur valuation",
         {"stock", "inventory", "valuation"}},
        {kOpenStockCount, "📋", "Stock Count / Audit", "Physical ginti", {"count", "audit", "physical"}},
        {kOpenSmartHsn, "🔎", "Smart HSN & GST Finder", "HSN code aur GST rate", {"hsn", "gst", "tax", "code"}},
        {kOpenOndcCatalog, "🛍️", "ONDC Digital Store", "Catalogue bhejo", {"ondc", "catalog", "online"}},
        {kOpenCaReports, "🧮", "CA & Tax Reports", "GST summary, P&L, export", {"ca", "report", "gst", "tax", "export"}},
        {kOpenReports, "📈", "Reports & Analytics", "Charts aur trends", {"report", "chart", "analytics"}},
        {kOpenSuppliers, "🚚", "Suppliers & Purchase", "Kharid aur payable", {"supplier", "vendor", "purchase"}},
        {kOpenTeam, "🧑‍💼", "Team & Staff", "Staff aur permissions", {"team", "staff", "employee"}},
        {kOpenSoundboxPrinter, "🖨️", "Soundbox & Thermal Printer", "Hardware setup",
         {"printer", "soundbox", "hardware", "thermal"}},
        {kOpenAiAutomation, "🤖", "AI Automation", "Auto reminders aur follow-up", {"automation", "ai", "workflow"}},
        {kOpenNbfcCredit, "🏦", "NBFC / Credit Line", "Working capital offers", {"loan", "credit", "nbfc", "finance"}},
        {kOpenSettings, "⚙️", "Settings & Security", "PIN, backend keys, power mode",
         {"settings", "security", "pin", "config"}},
        {kOpenConfig, "☁️", "Cloud & AI Keys", "Backend setup", {"api", "key", "cloud", "backend", "config"}},
        {kOpenProfile, "🏪", "Store Profile", "Dukaan ki detail", {"profile", "business", "dukan"}},
        {kOpenLegal, "⚖️", "Legal & Compliance", "Privacy, Terms, data deletion",
         {"legal", "privacy", "terms", "policy", "refund"}},
        {kShowUpiQr, "📱", "Show UPI QR", "Payment collect karo", {"upi", "qr", "payment", "F12"}},
        {kTestPayment, "🔊", "Simulate UPI Payment", "Soundbox testing", {"test", "soundbox", "payment"}},
        {kSelectLanguage, "🌐", "Language / भाषा", "App ki bhasha badlo", {"language", "hindi", "english"}},
        {kLockApp, "🔒", "Lock App", "PIN screen par jao", {"lock", "pin", "security"}},
        {kShowShortcuts, "⌨️", "All Keyboard Shortcuts", "Ctrl+/", {"shortcut", "keys", "help"}},
    };
}

}  // namespace

QList<AppCommand> CommandCatalog::paletteCommands(const Runner& run) {
    QList<AppCommand> out;
    for (const Row& row : rows()) {
        AppCommand command;
        command.id = QString::fromUtf8(row.id);
        // Titles and icons hold emoji and Devanagari, so the bytes must be decoded as UTF-8; read
        // as Latin-1, each byte would become a character of its own.
        command.title = QString::fromUtf8(row.title);
        command.subtitle = QString::fromUtf8(row.subtitle);
        command.icon = QString::fromUtf8(row.icon);
        for (const char* k : row.keywords) command.keywords << QString::fromUtf8(k);
        const QString id = command.id;
        // Captures copies of the runner and the id, so the command still works after the caller's
        // Runner object is gone. Whatever the runner itself refers to must outlive the command.
        // With an empty runner the action does nothing, where calling it would throw
        // std::bad_function_call.
        command.action = [run, id] {
            if (run) run(id);
        };
        out.append(command);
    }
    return out;
}

}  // namespace tijorix
