#pragma once

#include "records/enums.h"
#include "records/row.h"

namespace tijorix {

// The shop profile.
struct Business {
    QString id;
    QString ownerId = QStringLiteral("local_user");
    QString name = QStringLiteral("My Business");
    std::optional<QString> gstin;
    std::optional<QString> address;
    QString stateCode = QStringLiteral("27");
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> upiId;
    BusinessSector sector = BusinessSector::retail;
    // Where the shop is and its food licence, for catalogues that name them;
    // none until the owner fills them in.
    std::optional<QString> city;
    std::optional<QString> pinCode;
    std::optional<QString> fssaiNo;

    static Business fromRow(const Row& row);
    Row toRow() const;
    Business copyWith(const QString& newOwnerId) const;
    bool operator==(const Business&) const = default;
};

}  // namespace tijorix
