/*
 * Checks which amounts the program accepts and how it words a refusal. The problem functions
 * return an empty text for an accepted value and a reason otherwise, while requireMoney() throws
 * an OwnerError that ownerMessage() turns into the line shown to the owner.
 */
#include "foundation/amount_limits.h"
#include "foundation/owner_message.h"

#include <gtest/gtest.h>
#include <limits>

namespace tijorix {
namespace {

using amounts::Sign;

TEST(AmountLimits, MoneyRule) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        // Positive refuses zero, NonNegative admits it, and Any admits negative values too. The
        // size limit holds under Any as well, so -1e10 is refused.
        Sign sign;
        bool accepted;
    };
    // The limit of 1,000,000,000 is itself accepted, one paisa more is not. 10.005 is refused for
    // its third decimal, yet the tiny binary error of 0.1 + 0.2 is tolerated.
    const Case cases[] = {
        {240, Sign::Positive, true},
        {0.01, Sign::Positive, true},
        {0.1 + 0.2, Sign::Positive, true},  // 0.30000000000000004 is 30 paise
        {1'000'000'000, Sign::Positive, true},
        {999'999'999.99, Sign::NonNegative, true},
        {1'000'000'000.01, Sign::Positive, false},
        {1e308, Sign::NonNegative, false},
        {inf, Sign::Any, false},
        {-inf, Sign::Any, false},
        {std::numeric_limits<double>::quiet_NaN(), Sign::Any, false},
        {0, Sign::Positive, false},
        {-5, Sign::Positive, false},
        {0, Sign::NonNegative, true},
        {-5, Sign::NonNegative, false},
        {-500, Sign::Any, true},  // an advance
        {-1e10, Sign::Any, false},
        {10.005, Sign::Positive, false},
        {12.5, Sign::Positive, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(amounts::moneyProblem(c.value, c.sign).isEmpty(), c.accepted) << c.value;
}

TEST(AmountLimits, QuantityRuleAllowsFractionsUpToTenLakh) {
    // Three decimals are fine for a quantity, though not for money.
    EXPECT_TRUE(amounts::quantityProblem(0.125, Sign::Positive).isEmpty());
    EXPECT_TRUE(amounts::quantityProblem(1'000'000, Sign::Positive).isEmpty());
    EXPECT_FALSE(amounts::quantityProblem(1'000'001, Sign::Positive).isEmpty());
    EXPECT_FALSE(amounts::quantityProblem(0, Sign::Positive).isEmpty());
    EXPECT_TRUE(amounts::quantityProblem(-3, Sign::Any).isEmpty());
    EXPECT_FALSE(amounts::quantityProblem(std::numeric_limits<double>::infinity(), Sign::Any).isEmpty());
    EXPECT_TRUE(amounts::gstRateProblem(28).isEmpty());
    EXPECT_FALSE(amounts::gstRateProblem(101).isEmpty());
}

TEST(AmountLimits, RefusalIsAnOwnerMessageNamingWhatWasRefused) {
    try {
        amounts::requireMoney(-5, Sign::Positive, QStringLiteral("Payment"));
        // Reached only if nothing was thrown; without it a missing refusal would pass unnoticed.
        FAIL() << "not refused";
    } catch (const OwnerError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Payment: rakam shunya se zyada honi chahiye."));
        EXPECT_EQ(ownerMessage(QStringLiteral("Payment save nahi ho paya"), e),
                  QStringLiteral("Payment save nahi ho paya: Payment: rakam shunya se zyada honi chahiye."));
    }
}

}  // namespace
}  // namespace tijorix
