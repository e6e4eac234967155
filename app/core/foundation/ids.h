#pragma once

#include <QString>

namespace tijorix {

class Clock;

// Identifiers are a type prefix, the time since the epoch and a random tail:
// "e_1741163700123456_k3f9x2qa". Within one process the time part never
// repeats: when the clock has not moved on (or is fixed), it is advanced by
// one unit past the last one. The tail (eight letters and digits from the
// system's random source) keeps ids of separate processes apart, even when
// they run at once or under the same fixed clock (--now, tests), so a new
// record can never take the id of an earlier one.
namespace ids {

// Prefix + current time in microseconds + tail ("e_", "inv_", "item_", "cust_", "supp_").
QString micro(const QString& prefix);
// Prefix + current time in milliseconds + tail ("usr_", voice-created items).
QString milli(const QString& prefix);
// Prefix + the given milliseconds, bumped past any value already handed out
// for that prefix in this process, + tail ("upi_" with the payment's own time).
QString milliAt(const QString& prefix, qint64 millis);

// Forgets the values handed out so far, as a new process starts afresh
// (tests of ids made by separate runs under the same fixed clock).
void forgetIssued();

// The random tail of new ids: '_' and kTailLength characters of [0-9a-z].
inline constexpr int kTailLength = 8;
QString randomTail();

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
