/*
 * Checks how amounts are rounded and how they are written. Rounding to paise or rupees takes
 * halves away from zero and hands back values it cannot scale. The formatting functions apply the
 * same halves rule before they group digits or place a sign, so the text agrees with the rounded
 * amount. shortestWithFraction() is the exception: it does not round to paise but writes digits
 * that read back to the same number.
 */
#include "foundation/money.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace tijorix {
namespace {

// 1.005 has no exact double; the stored value lies just below it, and times 100 it falls under
// 100.5, so plain rounding would give 1.00. The expected 1.01 needs a correction for that error,
// but a small one: 1.0049 must stay 1.0.
TEST(MoneyRounding, PaiseHalvesAwayFromZero) {
    struct Case {
        double in;
        double out;
    };
    const Case cases[] = {
        {1.005, 1.01},        {-1.005, -1.01},      {2.345, 2.35},          {-2.345, -2.35},
        {2.675, 2.68},        {1.115, 1.12},        {0.125, 0.13},          {-0.125, -0.13},
        {0.005, 0.01},        {-0.005, -0.01},      {1.004, 1.0},           {-1.004, -1.0},
        {1.0049, 1.0},        {10.0, 10.0},         {0.0, 0.0},             {199.999, 200.0},
        {0.1 + 0.2, 0.3},     {1.1 * 1.05, 1.16},   {0.7 * 1.5 / 10, 0.11},  // products that land a hair below a half
        // Large amounts keep their paise exactly.
        {5000000.0, 5000000.0},           {10000000.0, 10000000.0},         {123456789.12, 123456789.12},
        {-98765432.1, -98765432.1},       {99999999.995, 100000000.0},      {1234567.895, 1234567.9},
        {100000.0049, 100000.0},          {2500000.005, 2500000.01},        {1e12, 1e12},
    };
    for (const Case& c : cases) {
        // The comparison allows four steps of a double. Even at 1e12 that is about 0.0005, far
        // below one paisa, so a wrong paisa still shows.
        EXPECT_DOUBLE_EQ(money::roundPaise(c.in), c.out) << "in " << c.in;
        // Rounded values are fixed points.
        EXPECT_DOUBLE_EQ(money::roundPaise(money::roundPaise(c.in)), money::roundPaise(c.in)) << c.in;
    }
}

TEST(MoneyRounding, RupeesHalvesAwayFromZero) {
    struct Case {
        double in;
        double out;
    };
    // 2.5 gives 3, not the even neighbour 2. The last value is one below 2^52, where doubles are
    // 0.5 apart, so a correction of a single step would already push it to the next rupee.
    const Case cases[] = {
        {2.5, 3},     {-2.5, -3},    {0.5, 1},     {-0.5, -1},         {0.49, 0},       {1234.5, 1235},
        {1234.49, 1234}, {-0.4, 0},  {5000000.0, 5000000.0},         {123456789.5, 123456790.0},
        {4503599627370495.0, 4503599627370495.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(money::roundRupee(c.in), c.out) << "in " << c.in;
}

TEST(MoneyRounding, NonFiniteValuesPassThrough) {
    // NaN is unequal to itself, so it needs isnan() instead of a comparison.
    EXPECT_TRUE(std::isnan(money::roundPaise(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(money::roundPaise(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

// Near the top of the double range the amount times 100 overflows; such
// numbers are whole already and must come back as they are, never infinite.
TEST(MoneyRounding, HugeFiniteValuesStayFinite) {
    const double top = std::numeric_limits<double>::max();
    // 1.7e307 is in range itself, but times 100 it would be 1.7e309, above the largest double of
    // about 1.8e308.
    for (const double v : {1e308, -1e308, top, -top, 1.7e307}) {
        EXPECT_EQ(money::roundPaise(v), v) << v;
        EXPECT_EQ(money::roundRupee(v), v) << v;
        EXPECT_FALSE(money::inr(v, 2).contains(QStringLiteral("inf"))) << v;
    }
}

TEST(MoneyFormat, IndianGrouping) {
    struct Case {
        double amount;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0, 2, "0.00"},
        {5, 0, "5"},
        {999, 2, "999.00"},
        {1000, 2, "1,000.00"},
        {12345, 2, "12,345.00"},
        {123456, 2, "1,23,456.00"},
        {1234567, 2, "12,34,567.00"},
        {12345678.5, 2, "1,23,45,678.50"},
        {123456789, 0, "12,34,56,789"},
        {1234567890123.0, 0, "12,34,56,78,90,123"},
        {-123456, 2, "-1,23,456.00"},
        {-999.995, 2, "-1,000.00"},
        {999.995, 2, "1,000.00"},
        {-0.001, 2, "0.00"},      // no "-0.00"
        {-0.4, 0, "0"},
        {1.005, 2, "1.01"},
        {5000000, 2, "50,00,000.00"},
        {10000000, 2, "1,00,00,000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(money::grouped(c.amount, c.decimals), QString::fromLatin1(c.text)) << c.amount;
}

// inr() shows whole rupees unless decimals are asked for, rs() shows two. The minus stands before
// the rupee sign but after "Rs. ".
TEST(MoneyFormat, RupeeSignAndRsForms) {
    EXPECT_EQ(money::inr(123456.7), QStringLiteral("₹1,23,457"));
    EXPECT_EQ(money::inr(123456.7, 2), QStringLiteral("₹1,23,456.70"));
    EXPECT_EQ(money::inr(240), QStringLiteral("₹240"));
    EXPECT_EQ(money::inr(0), QStringLiteral("₹0"));
    EXPECT_EQ(money::inr(-1250), QStringLiteral("-₹1,250"));
    EXPECT_EQ(money::inr(-1250.5, 2), QStringLiteral("-₹1,250.50"));
    EXPECT_EQ(money::inr(-0.2), QStringLiteral("₹0"));
    EXPECT_EQ(money::inr(1.005, 2), QStringLiteral("₹1.01"));

    EXPECT_EQ(money::rs(118000), QStringLiteral("Rs. 1,18,000.00"));
    EXPECT_EQ(money::rs(123456), QStringLiteral("Rs. 1,23,456.00"));
    EXPECT_EQ(money::rs(0.5), QStringLiteral("Rs. 0.50"));
    EXPECT_EQ(money::rs(2.345), QStringLiteral("Rs. 2.35"));
    EXPECT_EQ(money::rs(10000000), QStringLiteral("Rs. 1,00,00,000.00"));
    EXPECT_EQ(money::rs(-2.345), QStringLiteral("Rs. -2.35"));
}

// No grouping here, but the same rounding and the same rule against a minus on zero.
TEST(MoneyFormat, FixedAndWhole) {
    EXPECT_EQ(money::fixed(240, 2), QStringLiteral("240.00"));
    EXPECT_EQ(money::fixed(1234567.891, 2), QStringLiteral("1234567.89"));
    EXPECT_EQ(money::fixed(1.005, 2), QStringLiteral("1.01"));
    EXPECT_EQ(money::fixed(-1.005, 2), QStringLiteral("-1.01"));
    EXPECT_EQ(money::fixed(-0.004, 2), QStringLiteral("0.00"));
    EXPECT_EQ(money::fixed(5000000, 2), QStringLiteral("5000000.00"));
    EXPECT_EQ(money::whole(239.5), QStringLiteral("240"));
    EXPECT_EQ(money::whole(-239.5), QStringLiteral("-240"));
    EXPECT_EQ(money::whole(1234567), QStringLiteral("1234567"));
}

TEST(MoneyFormat, ShortestWithFraction) {
    struct Case {
        double value;
        const char* text;
    };
    // A whole number still gets ".0", and neither 1e16 nor 0.00001 turns into exponent form. The
    // error in 0.1 + 0.2 stays visible because cutting it would read back as another number.
    const Case cases[] = {
        {1, "1.0"},          {2.5, "2.5"},        {577.5, "577.5"},      {0, "0.0"},
        {-3, "-3.0"},        {-2.25, "-2.25"},    {0.1, "0.1"},          {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},          {123456789, "123456789.0"},
        {1e16, "10000000000000000.0"},            {0.00001, "0.00001"},  {1234.5678, "1234.5678"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(money::shortestWithFraction(c.value), QString::fromLatin1(c.text)) << c.value;
    // Every form reads back to the same number.
    for (double v : {1.0, 2.5, 0.1, 1.0 / 3, 1e-7, 6.02214076e23, 1e21, 123.456e-10}) {
        const QString s = money::shortestWithFraction(v);
        EXPECT_TRUE(s.contains(QLatin1Char('.'))) << s.toStdString();
        // Compared exactly, since a result one step off would mean a digit was lost.
        EXPECT_EQ(s.toDouble(), v) << s.toStdString();
    }
}

}  // namespace
}  // namespace tijorix
