#pragma once

#include <QString>
#include <array>
#include <optional>

namespace tijorix {

enum class BusinessSector { retail, restaurant, hospital, pharmacy, services };

inline constexpr std::array<BusinessSector, 5> kAllSectors = {
    BusinessSector::retail, BusinessSector::restaurant, BusinessSector::hospital,
    BusinessSector::pharmacy, BusinessSector::services};

QString sectorName(BusinessSector s);   // "retail", ...
QString sectorTitle(BusinessSector s);  // "Retail & Kirana", ...
QString sectorEmoji(BusinessSector s);  // "🛒", ...
// Lower-cases the text and compares with each name; no match gives retail.
BusinessSector parseSector(const QString& stored);
// Exact (lower-case) name or no value; for input checks.
std::optional<BusinessSector> sectorFromName(const QString& name);

enum class EntryType { sale, expense, purchase, inventoryAdd, stockUpdate, paymentReceived };

inline constexpr std::array<EntryType, 6> kAllEntryTypes = {
    EntryType::sale, EntryType::expense, EntryType::purchase,
    EntryType::inventoryAdd, EntryType::stockUpdate, EntryType::paymentReceived};

QString entryTypeName(EntryType t);  // exact stored name, e.g. "inventoryAdd"
// Exact name match only; anything else has no value.
std::optional<EntryType> entryTypeFromName(const QString& name);

}  // namespace tijorix
