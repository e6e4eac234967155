#pragma once

#include "records/enums.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tijorix {

// The draft of one ledger entry made from a spoken or typed sentence (or a
// receipt), shown to the owner for review before it is saved.
struct DraftEntry {
    EntryType type = EntryType::sale;
    double amount = 0.0;               // rupees, total of the entry
    QString item = QStringLiteral("");  // item name or description, never null
    std::optional<QString> category;   // "sales", "rent", "chai/food", ...
    double quantity = 1.0;             // number of units, 1 when not spoken
    double rate = 0.0;                 // rupees per unit
    QString unit = QStringLiteral("pkt");  // "pkt", "kg", "ltr", "pcs", "box", or the model's word
    std::optional<QString> party;      // customer or supplier name when one was recognised

    bool operator==(const DraftEntry&) const = default;

    // Reads the cloud model's JSON answer. Code fences ("```json" ... "```")
    // around the object are removed first.
    //
    // Returns no value - and sets *error, when given, to the reason - when the
    // text is not a JSON object. Otherwise always a draft:
    //   type      from "type" (lower-cased, substring tests: "inv"/"item_add"/
    //             "add_item" -> inventoryAdd, "stock" -> stockUpdate, "pay" with
    //             "rec"/"cust"/"jama" -> paymentReceived, "exp" -> expense,
    //             "purch" -> purchase, else sale)
    //   amount    "amount" (0 when missing); when not above 0: quantity x rate
    //   quantity  "quantity", else "qty"; 1 when missing
    //   rate      "rate", else "price"; else amount / quantity (quantity > 0)
    //             or the amount
    //   unit      "unit"; "pkt" when missing
    //   party     first non-blank of "customer", "supplier", "party"
    //   item      "item", else "item_name"; empty text when missing
    //   category  "category"; none when missing or blank
    // Numbers may be JSON numbers or numeric texts; anything that does not
    // read as a finite number counts as missing.
    static std::optional<DraftEntry> fromJson(const QString& text, QString* error = nullptr);

    // Compact JSON for the command line, members in the order "type" (the
    // entry-type name, e.g. "inventoryAdd"), "amount", "item", "category",
    // "quantity", "rate", "unit", "party"; a missing category or party is null.
    QByteArray toJson() const;
};

}  // namespace tijorix
