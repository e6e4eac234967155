#pragma once

#include <QString>

namespace tijorix {

// A practice loan the owner records to see how repayments would go. It lives
// only on this machine: no money moves and no lender is told.
struct SimulatedLoan {
    static constexpr int kDefaultTenure = 6;

    bool active = false;
    double principal = 0;
    double totalRepayable = 0;
    double paid = 0;
    int tenureMonths = kDefaultTenure;
    QString date;  // "yyyy-MM-dd" of the disbursal

    // What is still to be repaid, never below 0 or above the total.
    double remaining() const;
    // Paid as a share of the total, 0..1 (0 when the total is 0).
    double progress() const;

    static SimulatedLoan disbursed(double principal, double totalRepayable, int tenureMonths, const QString& date);
    // The loan after a repayment (paid kept within 0..total). When it reaches
    // the total the loan is closed: inactive, paid 0, the other values kept.
    struct Repayment;
    Repayment repay(double amount) const;
    // Settled in full: nothing open, every value back to its default.
    static SimulatedLoan settled() { return {}; }

    bool operator==(const SimulatedLoan&) const = default;
};

struct SimulatedLoan::Repayment {
    SimulatedLoan loan;
    bool closed = false;
};

}  // namespace tijorix
