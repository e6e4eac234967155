#pragma once

#include <QString>

namespace tijorix::money {

// Rounds rupees to paise, halves away from zero (1.005 -> 1.01, -2.345 -> -2.35).
double roundPaise(double rupees);
// Rounds to whole rupees, halves away from zero.
double roundRupee(double rupees);

// Indian digit grouping of the integer part (1,23,45,678) with a fixed number
// of decimals, halves away from zero; a minus sign in front when negative.
QString grouped(double amount, int decimals);

// "₹" followed by the grouped amount: "₹1,23,457" (0 decimals) or
// "₹1,23,456.70" (2 decimals). Negative amounts read "-₹1,250".
QString inr(double amount, int decimals = 0);
// "Rs. " followed by the grouped amount with two decimals: "Rs. 1,18,000.00".
QString rs(double amount);

// Plain amount with a fixed number of decimals and no grouping ("240.00").
QString fixed(double amount, int decimals);

// The shortest decimal form that reads back to the same number and always
// shows a fraction: 1 -> "1.0", 2.5 -> "2.5", 577.5 -> "577.5".
QString shortestWithFraction(double value);

// A number without decimals, halves away from zero, no grouping ("240").
QString whole(double value);

}  // namespace tijorix::money
