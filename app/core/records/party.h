#pragma once

#include "records/row.h"

namespace tijorix {

// A buyer who may owe the shop money. balance > 0: the customer owes (udhaar);
// balance < 0: an advance.
struct Customer {
    QString id;
    QString businessId;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> gstin;
    std::optional<QString> address;
    double creditLimit = 0;
    double balance = 0;

    static Customer fromRow(const Row& row);
    Row toRow() const;
    bool operator==(const Customer&) const = default;
};

// A vendor. balance > 0: the shop owes the supplier.
struct Supplier {
    QString id;
    QString businessId;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> gstin;
    std::optional<QString> address;
    double balance = 0;

    static Supplier fromRow(const Row& row);
    Row toRow() const;
    bool operator==(const Supplier&) const = default;
};

}  // namespace tijorix
