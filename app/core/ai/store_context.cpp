/*
 * Puts the shop's figures into one line of text for the assistant, using only the values the
 * caller passes in.
 */
#include "ai/store_context.h"

#include "foundation/money.h"
#include "parties/amount_owed.h"

namespace tijorix {

QString assistantStoreContext(const std::optional<DashboardStats>& stats, const QList<Customer>& customers,
                              qsizetype itemCount, qint64 invoiceCount) {
    // Without stats a default-built set is used, so the line keeps its shape.
    const DashboardStats s = stats.value_or(DashboardStats{});
    double owed = 0;
    // Each balance passes through amountOwed() before it is added: that function decides what
    // counts as owed, not this sum. An empty list gives 0.
    for (const Customer& c : customers) owed += parties::amountOwed(c.balance);
    return QStringLiteral("Total sales: ") + money::inr(s.totalSales) + QStringLiteral(", Expenses: ") +
           money::inr(s.totalExpenses) + QStringLiteral(", Profit: ") + money::inr(s.profit) +
           QStringLiteral(", GST payable: ") + money::inr(s.gstPayable) + QStringLiteral(", Customers count: ") +
           QString::number(customers.size()) + QStringLiteral(", Items count: ") + QString::number(itemCount) +
           QStringLiteral(", Invoices count: ") + QString::number(invoiceCount) +
           QStringLiteral(", Udhaar outstanding: ") + money::inr(owed) + QStringLiteral(".");
}

}  // namespace tijorix
