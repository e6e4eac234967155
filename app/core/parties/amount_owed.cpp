/*
 * Turns a raw balance into the amount owed, rounding before the sign test, so 0.004 owes 0.
 */
#include "parties/amount_owed.h"

#include "foundation/money.h"

namespace tijorix::parties {

double roundedBalance(double balance) { return money::roundPaise(balance); }

double amountOwed(double balance) {
    const double b = roundedBalance(balance);
    return b > 0 ? b : 0;
}

}  // namespace tijorix::parties
