/*
 * Maps the business sectors and day-book entry types to their stored names and back, and gives
 * sectors a title and an emoji for display. Reading a name walks the kAll arrays and compares with
 * the name functions, so each name is spelled in one place. A new enumerator therefore needs both
 * a case in the switches and a place in its array: without the latter it can be written but not
 * read back.
 */
#include "records/enums.h"

namespace tijorix {

QString sectorName(BusinessSector s) {
    switch (s) {
    case BusinessSector::retail: return QStringLiteral("retail");
    case BusinessSector::restaurant: return QStringLiteral("restaurant");
    case BusinessSector::hospital: return QStringLiteral("hospital");
    case BusinessSector::pharmacy: return QStringLiteral("pharmacy");
    case BusinessSector::services: return QStringLiteral("services");
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return QStringLiteral("retail");
}

QString sectorTitle(BusinessSector s) {
    switch (s) {
    case BusinessSector::retail: return QStringLiteral("Retail & Kirana");
    case BusinessSector::restaurant: return QStringLiteral("Restaurant & F&B");
    case BusinessSector::hospital: return QStringLiteral("Hospital & Clinic");
    case BusinessSector::pharmacy: return QStringLiteral("Pharmacy & Chemist");
    case BusinessSector::services: return QStringLiteral("Services & Workshop");
    }
    // The display texts fall back to an empty string, unlike sectorName, whose result is stored
    // and must stay readable.
    return {};
}

QString sectorEmoji(BusinessSector s) {
    switch (s) {
    case BusinessSector::retail: return QStringLiteral("🛒");
    case BusinessSector::restaurant: return QStringLiteral("🍽️");
    case BusinessSector::hospital: return QStringLiteral("🏥");
    case BusinessSector::pharmacy: return QStringLiteral("💊");
    case BusinessSector::services: return QStringLiteral("✂️");
    }
    return {};
}

std::optional<BusinessSector> sectorFromName(const QString& name) {
    for (BusinessSector s : kAllSectors)
        if (sectorName(s) == name) return s;
    return std::nullopt;
}

// "PHARMACY" becomes "pharmacy" and matches; "clinic" matches nothing and becomes retail, so a
// caller cannot tell an unknown sector from a real retail one.
BusinessSector parseSector(const QString& stored) {
    return sectorFromName(stored.toLower()).value_or(BusinessSector::retail);
}

QString entryTypeName(EntryType t) {
    switch (t) {
    case EntryType::sale: return QStringLiteral("sale");
    case EntryType::expense: return QStringLiteral("expense");
    case EntryType::purchase: return QStringLiteral("purchase");
    case EntryType::inventoryAdd: return QStringLiteral("inventoryAdd");
    case EntryType::stockUpdate: return QStringLiteral("stockUpdate");
    case EntryType::paymentReceived: return QStringLiteral("paymentReceived");
    }
    return QStringLiteral("sale");
}

// Case matters, as the names hold capitals: "inventoryAdd" matches, "inventoryadd" does not.
std::optional<EntryType> entryTypeFromName(const QString& name) {
    for (EntryType t : kAllEntryTypes)
        if (entryTypeName(t) == name) return t;
    return std::nullopt;
}

}  // namespace tijorix
