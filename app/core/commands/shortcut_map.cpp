/*
 * Holds the shell's key bindings and, apart from them, the text that describes them. commandFor()
 * looks a pressed key up in the bindings and returns an id for the caller to run; nothing is run
 * here. The help rows are written by hand, not derived from the bindings, so a changed key must be
 * edited in both tables. Both lists are built on first use and then shared.
 */
#include "commands/shortcut_map.h"

#include "commands/command_ids.h"

namespace tijorix {

namespace {

ShortcutBinding bind(Qt::KeyboardModifiers mods, Qt::Key key, const char* id) {
    return {QKeyCombination(mods, key), QString::fromLatin1(id)};
}

constexpr Qt::KeyboardModifiers kHeldModifiers =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

const QList<ShortcutBinding>& ShortcutMap::bindings() {
    using namespace CommandIds;
    // Several keys may name one command: F1, F3 and Ctrl+2 all give kTabSector. A combination
    // should be listed only once, because the lookup stops at the first match.
    static const QList<ShortcutBinding> list = {
        bind(Qt::NoModifier, Qt::Key_F1, kTabSector),
        bind(Qt::NoModifier, Qt::Key_F2, kOpenItems),
        // The hint bar advertises F3 as "Sector": it brings up the sector's counter.
        bind(Qt::NoModifier, Qt::Key_F3, kTabSector),
        bind(Qt::NoModifier, Qt::Key_F12, kShowUpiQr),
        bind(Qt::ControlModifier, Qt::Key_B, kToggleSidebar),
        bind(Qt::ControlModifier, Qt::Key_K, kOpenPalette),
        bind(Qt::MetaModifier, Qt::Key_K, kOpenPalette),
        bind(Qt::ControlModifier, Qt::Key_1, kTabDashboard),
        bind(Qt::ControlModifier, Qt::Key_2, kTabSector),
        bind(Qt::ControlModifier, Qt::Key_3, kTabVoice),
        bind(Qt::ControlModifier, Qt::Key_4, kTabCustomers),
        bind(Qt::ControlModifier, Qt::Key_5, kTabAi),
        bind(Qt::ControlModifier, Qt::Key_N, kNewInvoice),
        bind(Qt::ControlModifier, Qt::Key_R, kOpenReceiptScan),
        bind(Qt::ControlModifier, Qt::Key_Slash, kShowShortcuts),
        bind(Qt::NoModifier, Qt::Key_Escape, kClosePanel),
    };
    return list;
}

QString ShortcutMap::commandFor(int key, Qt::KeyboardModifiers modifiers) {
    // Ctrl+1 on the keypad arrives as Control plus Keypad and is reduced to Control here, so it
    // still finds kTabDashboard.
    const Qt::KeyboardModifiers held = modifiers & kHeldModifiers;
    // The modifiers must be equal, not merely present: Ctrl+Shift+N does not run the Ctrl+N
    // command.
    for (const ShortcutBinding& b : bindings())
        if (int(b.keys.key()) == key && b.keys.keyboardModifiers() == held) return b.commandId;
    return {};
}

const QList<ShortcutHelpRow>& ShortcutMap::helpRows() {
    static const QList<ShortcutHelpRow> rows = [] {
        const char* const table[][3] = {
        {"Everyday", "F1", "Open POS / Billing Counter"},
        {"Everyday", "F2", "Product & Item Search"},
        {"Everyday", "F12", "Generate Dynamic UPI QR Code"},
        {"Power user mode", "Ctrl + K", "Command palette (search everything)"},
        {"Power user mode", "Ctrl + 1 … 5", "Jump to Dashboard / POS / Voice / Customers / AI"},
        {"Power user mode", "Ctrl + N", "New GST invoice"},
        {"Power user mode", "Ctrl + R", "Scan a receipt (OCR)"},
        {"Power user mode", "Ctrl + B", "Toggle left sidebar"},
        {"Power user mode", "Ctrl + /", "This shortcut list"},
        {"Power user mode", "Esc", "Close the side panel"},
        };
        QList<ShortcutHelpRow> out;
        // UTF-8 is needed for the ellipsis in the "Ctrl + 1 … 5" row.
        for (const auto& r : table)
            out.append({QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
        return out;
    }();
    return rows;
}

}  // namespace tijorix
