#include "db/ledger_repository.h"

#include "db/sqlite_connection.h"
#include "db/stored_time.h"
#include "foundation/ids.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace tijorix {

void LedgerRepository::add(const LedgerEntry& e, WriteMode mode) {
#define TJX_ENTRY_INSERT                                                                                             \
    " INTO entries (id, business_id, type, amount, description, customer_id, supplier_id, source, category, "       \
    "payment_mode, voucher_no, created_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"
    Query q = mode == WriteMode::Insert ? conn_.query(QStringLiteral("addEntry"), "INSERT" TJX_ENTRY_INSERT)
                                        : conn_.query(QStringLiteral("saveEntry"), "INSERT OR REPLACE" TJX_ENTRY_INSERT);
#undef TJX_ENTRY_INSERT
    q.bind(1, e.id).bind(2, e.businessId).bind(3, entryTypeName(e.type)).bind(4, e.amount).bind(5, e.description);
    q.bind(6, e.customerId).bind(7, e.supplierId).bind(8, e.source).bind(9, e.category).bind(10, e.paymentMode);
    q.bind(11, e.voucherNo).bind(12, e.createdAt.toString());
    q.run();
}

namespace {

// A text column whose rows repeat a few values (the business, the source,
// the category, the payment mode): each value is decoded once per list and
// shared by the rows that carry it. NULL and numbers read as Query reads them.
class RepeatedText {
public:
    std::optional<QString> read(const Query& q, int col) {
        if (q.isNull(col)) return std::nullopt;
        if (q.isNumeric(col)) return q.text(col);
        const std::string_view v = q.utf8(col);
        for (const auto& [key, value] : seen_)
            if (key == v) return value;
        QString value = QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
        if (seen_.size() < 16) seen_.emplace_back(std::string(v), value);
        return value;
    }

private:
    std::vector<std::pair<std::string, QString>> seen_;
};

}  // namespace

QList<LedgerEntry> LedgerRepository::recent(const QString& businessId, int limit) {
    Query q = conn_.query(QStringLiteral("getRecentEntries"),
                          "SELECT id, business_id, type, amount, description, customer_id, supplier_id, source, "
                          "category, payment_mode, voucher_no, created_at FROM entries WHERE business_id = ? "
                          "ORDER BY created_at DESC LIMIT ?");
    q.bind(1, businessId).bind(2, limit);
    QList<LedgerEntry> out;
    if (limit > 0) out.reserve(std::min(limit, 1000));
    StoredTimeReader times;
    RepeatedText business, sources, categories, modes;
    while (q.next()) {
        LedgerEntry e;
        e.id = q.optText(0);
        const auto businessId = business.read(q, 1);
        if (!businessId)
            throw RowConversionError(QStringLiteral("business_id"), QStringLiteral("required value is missing"));
        e.businessId = *businessId;
        if (!q.isNull(2)) {
            const QString type = q.text(2);
            const auto parsed = entryTypeFromName(type);
            if (!parsed)
                throw RowConversionError(QStringLiteral("type"), QStringLiteral("unknown entry type \"%1\"").arg(type));
            e.type = *parsed;
        }
        const auto amount = q.optReal(3);
        if (!amount) throw RowConversionError(QStringLiteral("amount"), QStringLiteral("required value is missing"));
        e.amount = *amount;
        e.description = q.optText(4);
        e.customerId = q.optText(5);
        e.supplierId = q.optText(6);
        e.source = sources.read(q, 7).value_or(QStringLiteral("voice"));
        e.category = categories.read(q, 8);
        e.paymentMode = modes.read(q, 9).value_or(QStringLiteral("CASH"));
        e.voucherNo = q.optText(10);
        if (q.isNull(11)) throw RowConversionError(QStringLiteral("created_at"), QStringLiteral("required value is missing"));
        const auto ts = times.read(q.utf8(11));
        if (!ts)
            throw RowConversionError(QStringLiteral("created_at"),
                                     QStringLiteral("not a time stamp: \"%1\"").arg(q.text(11)));
        e.createdAt = *ts;
        out << std::move(e);
    }
    return out;
}

void LedgerRepository::adoptOrphans(const QString& businessId) {
    const QString orphan = QString::fromLatin1(ids::kOrphanBusiness);
    {
        // Almost always there are none: one seek of the business index
        // finds that out, where preparing the update compiles every trigger
        // on entries (7 % of a one-figure command's instructions).
        Query any = conn_.query(QStringLiteral("adoptOrphanEntries"), "SELECT 1 FROM entries WHERE business_id = ? LIMIT 1");
        any.bind(1, orphan);
        if (!any.next()) return;
    }
    Query q = conn_.query(QStringLiteral("adoptOrphanEntries"), "UPDATE entries SET business_id = ? WHERE business_id = ?");
    q.bind(1, businessId).bind(2, orphan);
    q.run();
}

DashboardStats LedgerRepository::stats(const QString& businessId) {
    // One row of the running totals; a business with no entries and no
    // invoices has none, and all its figures are 0.
    DashboardStats s;
    double purchases = 0;
    Query q = conn_.query(QStringLiteral("getStats"),
                          "SELECT sales, expenses, purchases, gst FROM business_totals WHERE business_id = ?");
    q.bind(1, businessId);
    if (q.next()) {
        s.totalSales = q.real(0);
        s.totalExpenses = q.real(1);
        purchases = q.real(2);
        s.gstPayable = q.real(3);
    }
    s.profit = s.totalSales - s.totalExpenses - purchases;
    return s;
}

LedgerTotals LedgerRepository::totals(const QString& businessId, const QDate& from, const QDate& end) {
    LedgerTotals t;
    if (!from.isValid() || !end.isValid() || from >= end) return t;
    // The entries per day and kind (kept by triggers; payments to suppliers
    // left out, payments received that older versions stored as sales
    // counted as payments): a span of days is a range of their key.
    Query q = conn_.query(QStringLiteral("getLedgerTotals"),
                          "SELECT kind, SUM(total), SUM(count) FROM entries_by_day "
                          "WHERE business_id = ? AND day >= ? AND day < ? GROUP BY kind");
    q.bind(1, businessId).bind(2, from.toString(Qt::ISODate)).bind(3, end.toString(Qt::ISODate));
    while (q.next()) {
        const auto type = entryTypeFromName(q.text(0));
        if (!type) continue;
        // Kept by adding and taking away: to the paisa, without the dust.
        const double sum = std::round(q.real(1) * 100) / 100;
        switch (*type) {
        case EntryType::sale:
            t.sales = sum;
            t.salesCount = static_cast<int>(q.int64(2));
            break;
        case EntryType::expense: t.expenses = sum; break;
        case EntryType::purchase: t.purchases = sum; break;
        case EntryType::paymentReceived: t.paymentsIn = sum; break;
        case EntryType::inventoryAdd:
        case EntryType::stockUpdate: break;
        }
    }
    return t;
}

SalesTrend LedgerRepository::salesTrend(const QString& businessId, const QDate& from, const QDate& today) {
    SalesTrend t;
    t.from = from;
    t.today = today;
    if (!from.isValid() || !today.isValid() || from > today) return t;
    t.days.resize(static_cast<int>(from.daysTo(today)) + 1);
    t.hours.resize(24);
    // Times are stored as local "yyyy-MM-ddTHH:mm:ss.zzz" text; the hourly
    // sums are keyed by its first 13 characters, so a day is a text range.
    const QString lo = from.toString(Qt::ISODate);
    const QString hi = today.addDays(1).toString(Qt::ISODate);
    {
        Query q = conn_.query(QStringLiteral("getSalesTrend"),
                              "SELECT substr(hour, 1, 10), SUM(total), SUM(count) FROM sales_by_hour "
                              "WHERE business_id = ? AND hour >= ? AND hour < ? GROUP BY 1");
        q.bind(1, businessId).bind(2, lo).bind(3, hi);
        while (q.next()) {
            const QDate d = QDate::fromString(q.text(0), Qt::ISODate);
            const qint64 i = d.isValid() ? from.daysTo(d) : -1;
            if (i < 0 || i >= t.days.size()) continue;
            t.days[static_cast<int>(i)] = {q.real(1), static_cast<int>(q.int64(2))};
        }
    }
    {
        Query q = conn_.query(QStringLiteral("getSalesTrend"),
                              "SELECT substr(hour, 12, 2), total, count FROM sales_by_hour "
                              "WHERE business_id = ? AND hour >= ? AND hour < ?");
        q.bind(1, businessId).bind(2, today.toString(Qt::ISODate)).bind(3, hi);
        while (q.next()) {
            bool ok = false;
            const int h = q.text(0).toInt(&ok);
            if (!ok || h < 0 || h > 23) continue;
            t.hours[h] = {q.real(1), static_cast<int>(q.int64(2))};
        }
    }
    return t;
}

}  // namespace tijorix
