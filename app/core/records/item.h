#pragma once

#include "records/row.h"

namespace tijorix {

// A stock-keeping unit.
struct Item {
    QString id;
    QString businessId;
    QString name;
    std::optional<QString> hsn;
    double rate = 0;          // selling price per unit
    double purchaseRate = 0;  // cost per unit
    double gstRate = 18;      // percent
    double stock = 0;
    double reorderThreshold = 0;
    QString unit = QStringLiteral("pc");
    // The code a barcode scanner types for this item, when it has one.
    std::optional<QString> barcode;

    // Low when a threshold is set (> 0) and stock has reached it.
    bool isLowStock() const { return reorderThreshold > 0 && stock <= reorderThreshold; }

    static Item fromRow(const Row& row);
    Row toRow() const;
    bool operator==(const Item&) const = default;
};

}  // namespace tijorix
