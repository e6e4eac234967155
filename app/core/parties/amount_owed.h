#pragma once

namespace tijorix::parties {

// Balances are kept to the paisa: a customer's balance is taken rounded to
// paise (halves away from zero), and what rounds to nothing is settled.
// Every screen that shows what customers owe uses these.
double roundedBalance(double balance);
// What the customer owes the shop: the rounded balance when above zero, else 0.
double amountOwed(double balance);

}  // namespace tijorix::parties
