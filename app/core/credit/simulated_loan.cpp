/*
 * Works out the figures of a practice loan. repay() leaves its own loan unchanged and returns an
 * updated copy, which the caller must keep for the payment to count.
 */
#include "credit/simulated_loan.h"

#include <algorithm>

namespace tijorix {

double SimulatedLoan::remaining() const {
    // A negative total counts as 0, since std::clamp needs its lower bound not to exceed the
    // upper.
    const double total = std::max(0.0, totalRepayable);
    return std::clamp(total - paid, 0.0, total);
}

double SimulatedLoan::progress() const {
    if (!(totalRepayable > 0)) return 0.0;
    return std::clamp(paid / totalRepayable, 0.0, 1.0);
}

SimulatedLoan SimulatedLoan::disbursed(double principal, double totalRepayable, int tenureMonths,
                                       const QString& date) {
    SimulatedLoan l;
    l.active = true;
    l.principal = principal;
    l.totalRepayable = totalRepayable;
    l.paid = 0;
    l.tenureMonths = tenureMonths;
    l.date = date;
    return l;
}

SimulatedLoan::Repayment SimulatedLoan::repay(double amount) const {
    Repayment r;
    r.loan = *this;
    // With 900 of 1000 paid, 200 more is cut to 1000 and closes the loan, resetting paid to 0; 50
    // more leaves 950 paid.
    const double newPaid = std::min(totalRepayable, std::max(0.0, paid + amount));
    if (newPaid >= totalRepayable) {
        r.loan.active = false;
        r.loan.paid = 0;
        r.closed = true;
    } else {
        r.loan.paid = newPaid;
    }
    return r;
}

}  // namespace tijorix
