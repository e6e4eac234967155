#pragma once

#include <QFlags>
#include <QMetaType>

namespace tijorix {

// What an operation changed, announced once per operation by AppState::changed.
// A screen repaints only what it shows of these; `All` is what a fresh load,
// a switch of business or a sign-out announces.
enum class Change : unsigned {
    None = 0,
    Entries = 1u << 0,        // the recent ledger entries
    Invoices = 1u << 1,       // the recent invoices
    Customers = 1u << 2,
    Suppliers = 1u << 3,
    Items = 1u << 4,
    Figures = 1u << 5,        // dashboard figures and the sales trend
    Business = 1u << 6,       // the active business's profile
    SectorRecords = 1u << 7,  // tables, tickets, patients, job cards …
    Session = 1u << 8,        // signed in/out, guest mode, sync state, privacy
    All = (1u << 9) - 1,
};
Q_DECLARE_FLAGS(Changes, Change)
Q_DECLARE_OPERATORS_FOR_FLAGS(Changes)

}  // namespace tijorix

Q_DECLARE_METATYPE(tijorix::Changes)
