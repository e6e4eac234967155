#pragma once

#include "records/notices.h"
#include "records/party.h"

#include <QList>
#include <QString>
#include <optional>

namespace tijorix {

// The longest question the assistant takes; a longer one is refused with a
// message (the screen keeps it in the field), never cut short silently.
inline constexpr int kMaxAssistantQuestionChars = 2000;

// The one-line summary of the shop the assistant answers from: the all-time
// figures, the counts of customers, items and invoices, and what customers
// owe. Amounts are whole rupees in Indian grouping (the offline report shows
// this line to the owner); missing figures count as 0.
QString assistantStoreContext(const std::optional<DashboardStats>& stats, const QList<Customer>& customers,
                              qsizetype itemCount, qint64 invoiceCount);

}  // namespace tijorix
