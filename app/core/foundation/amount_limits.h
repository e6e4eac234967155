#pragma once

#include <QString>

namespace tijorix::amounts {

// What a shop can mean by an amount. Every operation that stores money or a
// quantity checks it here, so that each way in (screens, command line,
// voice, scanned receipts, payment notices, imports) refuses the same
// nonsense with the same message, before anything is written:
//   - only finite numbers (no NaN, no infinity);
//   - money per line or entry up to ₹1,00,00,00,000, with at most two
//     decimals (paise);
//   - quantities up to 10,00,000.
inline constexpr double kMaxMoney = 1'000'000'000.0;
inline constexpr double kMaxQuantity = 1'000'000.0;

// Which signs an amount may have.
enum class Sign {
    Positive,     // more than zero: payments, rates on a bill
    NonNegative,  // zero or more: entries, prices, stock
    Any,          // either sign: an opening balance (negative is an advance)
};

// Empty when the amount is acceptable, else the reason, written for the owner.
QString moneyProblem(double rupees, Sign sign);
QString quantityProblem(double quantity, Sign sign);
// A GST rate: 0 to 100 percent.
QString gstRateProblem(double percent);

// Throw OwnerError("<what>: <reason>") when the amount is not acceptable.
void requireMoney(double rupees, Sign sign, const QString& what);
void requireQuantity(double quantity, Sign sign, const QString& what);
void requireGstRate(double percent, const QString& what);

}  // namespace tijorix::amounts
