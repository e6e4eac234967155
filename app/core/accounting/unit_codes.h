#pragma once

#include <QString>

namespace tijorix::unitcodes {

// The GST portal's unit quantity code for an item unit as the shop writes
// it ("kg" -> "KGS", "pc" -> "PCS", "pkt" -> "PAC" ...; anything unknown ->
// "OTH"). Services (HSN/SAC codes starting with 99) have no quantity: "NA".
QString uqcFor(const QString& unit, const QString& hsn = {});

}  // namespace tijorix::unitcodes
