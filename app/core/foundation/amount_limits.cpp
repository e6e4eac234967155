/*
 * Checks money, quantities and GST rates and returns the reason for a refusal, or an empty text
 * when the value passes. The require functions run the same checks and throw that reason as an
 * OwnerError, so asking beforehand and enforcing later give the same verdict.
 */
#include "foundation/amount_limits.h"

#include "foundation/owner_message.h"

#include <algorithm>
#include <cmath>

namespace tijorix::amounts {

namespace {

QString signProblem(double v, Sign sign, const QString& noun) {
    if (sign == Sign::Positive && !(v > 0)) return noun + QStringLiteral(" shunya se zyada honi chahiye.");
    if (sign == Sign::NonNegative && v < 0) return noun + QStringLiteral(" minus mein nahi ho sakti.");
    return {};
}

// Paise at most: the amount times 100 is a whole number, allowing for the
// binary representation of decimals (0.1 + 0.2 is 0.30000000000000004).
bool atMostTwoDecimals(double v) {
    const double paise = std::fabs(v) * 100.0;
    return std::fabs(paise - std::round(paise)) <= 1e-6 * std::max(1.0, paise) + 1e-9;
}

}  // namespace

QString moneyProblem(double rupees, Sign sign) {
    // The first failing test supplies the message, so minus infinity is reported as not a proper
    // number rather than as negative.
    if (!std::isfinite(rupees)) return QStringLiteral("rakam sahi number nahi hai.");
    if (QString s = signProblem(rupees, sign, QStringLiteral("rakam")); !s.isEmpty()) return s;
    // fabs makes the limit hold on both sides, which matters for Sign::Any: -2,000,000,000 is
    // refused, while exactly kMaxMoney passes this test.
    if (std::fabs(rupees) > kMaxMoney) return QStringLiteral("rakam ₹1,00,00,00,000 se zyada nahi ho sakti.");
    if (!atMostTwoDecimals(rupees)) return QStringLiteral("rakam mein paise ke do ank se zyada nahi ho sakte.");
    return {};
}

QString quantityProblem(double quantity, Sign sign) {
    // NaN compares false with everything, so without this test it would pass as a quantity under
    // NonNegative or Any.
    if (!std::isfinite(quantity)) return QStringLiteral("matra sahi number nahi hai.");
    if (QString s = signProblem(quantity, sign, QStringLiteral("matra")); !s.isEmpty()) return s;
    if (std::fabs(quantity) > kMaxQuantity) return QStringLiteral("matra 10,00,000 se zyada nahi ho sakti.");
    return {};
}

QString gstRateProblem(double percent) {
    if (!std::isfinite(percent) || percent < 0 || percent > 100)
        return QStringLiteral("GST 0 se 100 pratishat ke beech hona chahiye.");
    return {};
}

namespace {

void refuse(const QString& what, const QString& problem) {
    if (!problem.isEmpty()) throw OwnerError(what + QStringLiteral(": ") + problem);
}

}  // namespace

void requireMoney(double rupees, Sign sign, const QString& what) { refuse(what, moneyProblem(rupees, sign)); }

void requireQuantity(double quantity, Sign sign, const QString& what) {
    refuse(what, quantityProblem(quantity, sign));
}

void requireGstRate(double percent, const QString& what) { refuse(what, gstRateProblem(percent)); }

}  // namespace tijorix::amounts
