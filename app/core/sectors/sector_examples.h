#pragma once

#include "foundation/timestamp.h"

#include <QString>

namespace tijorix {

class DbService;

// Example records of the sector counters for the demo shop: restaurant
// tables with running orders and two kitchen tickets, out-patients, beds,
// doctors and a prescription, medicine batches and a Schedule H entry, and
// three job cards. Every person, dish on a running order, medicine and
// customer is marked with " (example)" so nobody takes them for real books.
// Times are counted from `now`. Only the demo shop gets them; a real shop's
// counters start empty.
class SectorExamples {
public:
    static constexpr const char* kMark = " (example)";
    // Writes them for the business inside the caller's transaction (one of its
    // own when none is open).
    static void seed(DbService& db, const QString& businessId, const Timestamp& now);
};

}  // namespace tijorix
