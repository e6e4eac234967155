#pragma once

#include <QString>

namespace tijorix {

class Clock;

// Identifiers are a type prefix followed by the time since the epoch.
// Within one process no identifier is handed out twice: when the clock has not
// moved on (or is fixed), the value is advanced by one unit past the last one.
// Under a fixed clock (--now, tests) the value also carries the real clock's
// microsecond within the second, so separate runs do not repeat each other.
namespace ids {

// Prefix + current time in microseconds ("e_", "inv_", "item_", "cust_", "supp_").
QString micro(const QString& prefix);
// Prefix + current time in milliseconds ("usr_", voice-created items).
QString milli(const QString& prefix);
// Prefix + the given milliseconds, bumped past any value already handed out
// for that prefix in this process ("upi_" with the payment's own time).
QString milliAt(const QString& prefix, qint64 millis);

// A stable, non-negative hash of a text: the same on every run and machine
// (business ids of owners without one, demo accounts).
quint32 stableHash(const QString& text);

// Well-known prefixes.
inline constexpr const char* kEntry = "e_";
inline constexpr const char* kInvoice = "inv_";
inline constexpr const char* kItem = "item_";
inline constexpr const char* kCustomer = "cust_";
inline constexpr const char* kSupplier = "supp_";
inline constexpr const char* kUser = "usr_";
inline constexpr const char* kUpi = "upi_";
inline constexpr const char* kBusiness = "biz_";

// Placeholder business ids.
inline constexpr const char* kNoBusiness = "my_business";
inline constexpr const char* kOrphanBusiness = "active_business";

}  // namespace ids
}  // namespace tijorix
