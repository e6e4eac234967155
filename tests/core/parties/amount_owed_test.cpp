/*
 * Pins the rounding of balances to paise: halves go away from zero, so 0.005 becomes 0.01 and
 * -0.005 becomes -0.01, while a zero or negative balance owes nothing.
 */
#include "parties/amount_owed.h"

#include <gtest/gtest.h>

namespace tijorix::parties {
namespace {

struct OwedCase {
    double balance;
    double rounded;
    double owed;
};

TEST(AmountOwedTest, RoundsToPaiseAndOwesOnlyWhatIsLeft) {
    const OwedCase cases[] = {
        {0.005, 0.01, 0.01},  {0.004, 0, 0},         {-0.004, 0, 0},          {-0.005, -0.01, 0},
        {1234.565, 1234.57, 1234.57}, {-250, -250, 0}, {99.999, 100, 100},
    };
    for (const OwedCase& c : cases) {
        EXPECT_DOUBLE_EQ(roundedBalance(c.balance), c.rounded) << c.balance;
        EXPECT_DOUBLE_EQ(amountOwed(c.balance), c.owed) << c.balance;
    }
}

}  // namespace
}  // namespace tijorix::parties
