#pragma once

#include "records/item.h"

#include <QList>
#include <QString>
#include <optional>

namespace tijorix {

// The texts of the add / edit item sheet, and how they become an item.
struct ItemFormFields {
    QString name;
    QString rate;          // selling price
    QString purchaseRate;
    QString stock;
    QString unit;
    QString hsn;
    QString gstRate;
    QString alertLevel;    // the low-stock alert level
    QString barcode;
};

// The rules of the item sheet, kept out of the screen so that every way in
// reads the fields the same.
class ItemForm {
public:
    // The fields for editing `item` (its numbers exactly as stored: 12.5
    // stays 12.5), or the defaults of a new item when none.
    static ItemFormFields fieldsFor(const std::optional<Item>& item);
    // A stored number as a field shows it: the shortest text that reads back
    // as the same number, never in exponent form ("12.5", "0.1", "999999").
    static QString numberText(double value);

    struct Result {
        std::optional<Item> item;  // what to save
        QString error;             // why it cannot be saved, for the owner
    };
    // The item the fields describe: the edited one's id or a new "item_" id,
    // `businessId`, the trimmed texts, the HSN code and barcode absent when
    // blank, the unit "pc" when blank. A number field left blank, or holding
    // no digit at all, takes its default (rate and purchase price 0, GST 18,
    // stock 0, alert level 5). Refused with a message: a number that does not
    // read as one ("1,000", "1e400"), is not finite, is below zero or beyond
    // what a shop means (foundation/amount_limits), and a barcode another
    // item of `shopItems` has. A blank name gives neither item nor error: the
    // sheet ignores the button.
    static Result build(const ItemFormFields& fields, const std::optional<Item>& editing, const QString& businessId,
                        const QList<Item>& shopItems = {});

    static QString barcodeTakenText(const QString& otherItem) {
        return QStringLiteral("Yeh barcode pehle se \"") + otherItem + QStringLiteral("\" ka hai — doosra code likhiye.");
    }
};

}  // namespace tijorix
