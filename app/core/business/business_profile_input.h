#pragma once

#include "records/enums.h"
#include "state/app_state.h"

#include <QString>
#include <optional>

namespace tijorix {

// What the owner typed into the business setup or profile form, before it is
// saved. Checks the fields and turns them into the details AppState stores:
// every text trimmed, an empty optional field stored as none (never as an
// empty text), and the shop's GST state taken from a valid GSTIN, else from
// the state the owner chose.
struct BusinessProfileInput {
    // Longest accepted texts, counted in characters as the owner sees them
    // (an emoji or a Devanagari letter counts once).
    static constexpr int kMaxName = 100;
    static constexpr int kMaxGstin = 15;
    static constexpr int kMaxPhone = 20;
    static constexpr int kMaxAddress = 300;
    static constexpr int kMaxUpiId = 100;
    static constexpr int kMaxCity = 60;

    QString name;
    QString gstin;
    QString phone;
    QString address;
    QString upiId;
    // Optional: the town, the six-digit PIN code and the 14-digit FSSAI
    // food licence number.
    QString city;
    QString pinCode;
    QString fssaiNo;
    // The state chosen in the form ("27"); ignored when the GSTIN names one.
    QString chosenStateCode;
    BusinessSector sector = BusinessSector::retail;

    enum class Field { none, name, gstin, phone, address, upiId, state, city, pinCode, fssaiNo };
    struct Problem {
        Field field = Field::none;
        QString message;
    };

    // The first field that cannot be saved, with the message to show; none
    // when everything can be saved. A blank name is reported as Field::name
    // with an empty message: the form then simply does not save.
    std::optional<Problem> check() const;

    // The state code the business will get: the GSTIN's, when the GSTIN is
    // valid and names a known state; else the chosen one when it is known;
    // else none.
    std::optional<QString> resolvedStateCode() const;
    // Whether the GSTIN decides the state (the state choice is then fixed).
    bool stateFromGstin() const;

    // The details to hand to AppState::ensureBusiness. Call only after
    // check() found nothing.
    AppState::BusinessDetails toDetails() const;

    // Number of characters as shown (code points, not UTF-16 units).
    static int visibleLength(const QString& text);
    // A PIN code: six digits, the first not 0.
    static bool isPinCode(const QString& text);
    // An FSSAI licence or registration number: fourteen digits.
    static bool isFssaiNo(const QString& text);
    // The GSTIN as it is stored: trimmed and in capitals.
    static QString normalizedGstin(const QString& gstin);
};

}  // namespace tijorix
