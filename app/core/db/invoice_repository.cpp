/*
 * Maps invoices and their lines between the records and the SQLite tables invoices and
 * invoice_items. Reading goes by column position over one shared column list, which the header
 * insert in save uses too, so the list, the reader and the binds must change together. An
 * invoice's date is stored twice, as a day in invoice_date and with its time of day in created_at;
 * the latter orders the list and bounds the totals. Saving writes the header, clears the old lines
 * and inserts the new ones as separate statements without a transaction of its own, so the caller
 * has to provide one.
 */
#include "db/invoice_repository.h"

#include "db/invoice_sequence.h"
#include "db/sqlite_connection.h"
#include "db/stored_time.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <initializer_list>
#include <string>

namespace tijorix {

namespace {

// The order is a contract: reads count from 0 and binds from 1, so created_at is column 17 in the
// reader but parameter 18 in save. A new column also needs another placeholder in the insert.
#define TJX_INVOICE_COLUMNS                                                                                \
    "id, business_id, invoice_no, customer_id, customer_name, customer_gstin, customer_phone, invoice_date, " \
    "due_date, subtotal, cgst, sgst, igst, total, status, invoice_type, notes, created_at, place_of_supply"

// A text column whose value is one of a few known words, as a shared
// QString of that word (no copy per row), else decoded.
QString knownText(const Query& q, int col, std::initializer_list<const QString*> words) {
    // Sizes are compared first, UTF-8 bytes against UTF-16 units, which agree only for plain
    // ASCII, so the known words must be ASCII. A word not in the list is returned as stored, not
    // rejected.
    const std::string_view v = q.utf8(col);
    for (const QString* w : words)
        if (static_cast<size_t>(w->size()) == v.size() && QLatin1String(v.data(), static_cast<qsizetype>(v.size())) == *w)
            return *w;
    return q.text(col);
}

// Reads invoice rows. The business id is the same on every row of a list:
// it is decoded once.
class InvoiceRowReader {
public:
    Invoice read(const Query& q) {
        Invoice inv;
        inv.id = q.text(0);
        const std::string_view business = q.utf8(1);
        // Compares raw bytes, so a repeated id costs no decoding. The flag is needed because the
        // remembered bytes start out empty and would match an empty id on the first row.
        if (!haveBusiness_ || q.isNull(1) || business != lastBusinessUtf8_) {
            inv.businessId = q.requiredText(1);
            lastBusinessUtf8_.assign(business);
            lastBusiness_ = inv.businessId;
            haveBusiness_ = true;
        } else {
            inv.businessId = lastBusiness_;
        }
        // Null number and customer name get fixed texts here, so re-saving an invoice that was
        // read stores those texts instead of null.
        inv.invoiceNo = q.optText(2).value_or(QStringLiteral("INV-001"));
        inv.customerId = q.optText(3);
        inv.customerName = q.optText(4).value_or(QStringLiteral("Counter Customer"));
        inv.customerGstin = q.optText(5);
        inv.customerPhone = q.optText(6);
        const std::string_view dateText = q.utf8(7);
        const auto date = times_.read(dateText);
        if (date) {
            // Must be taken before created_at is read: the time reader only remembers how its
            // latest read went. Ten characters is a bare yyyy-MM-dd day.
            const bool dateIsWall = times_.lastReadWasWallTime() && dateText.size() == 10;
            inv.invoiceDate = *date;
            // invoice_date keeps only the day; created_at holds the time of day
            // of the same invoice date. Take it when it agrees, so that re-saving
            // a read invoice keeps its place in the register.
            if (!q.isNull(17)) {
                const std::string_view createdText = q.utf8(17);
                if (const auto created = times_.read(createdText)) {
                    // Both read as stored wall times: their local days are
                    // their texts' first ten characters.
                    const bool sameDay = dateIsWall && times_.lastReadWasWallTime()
                                             ? createdText.substr(0, 10) == dateText
                                             : created->date() == date->date();
                    // With invoice_date 2025-04-01 and created_at at 14:30 on that day, the
                    // invoice gets 14:30. If created_at falls on 2025-04-02, the day from
                    // invoice_date stands.
                    if (sameDay) inv.invoiceDate = *created;
                }
            }
        } else {
            inv.invoiceDate = Platform::clock().now();
        }
        // A null or unparsable due date leaves the field unset.
        if (!q.isNull(8))
            if (const auto due = Timestamp::parse(q.text(8))) inv.dueDate = due->date();
        inv.subtotal = q.real(9);
        inv.cgst = q.real(10);
        inv.sgst = q.real(11);
        inv.igst = q.real(12);
        inv.total = q.real(13);
        static const QString paid = QStringLiteral("PAID"), credit = QStringLiteral("CREDIT");
        static const QString taxInvoice = QStringLiteral("TAX_INVOICE");
        inv.status = q.isNull(14) ? paid : knownText(q, 14, {&paid, &credit});
        inv.invoiceType = q.isNull(15) ? taxInvoice : knownText(q, 15, {&taxInvoice});
        inv.notes = q.optText(16);
        inv.placeOfSupply = q.optText(18);
        return inv;
    }

private:
    // State carried from row to row; use one reader per result list. The business id's bytes are
    // copied because SQLite's column text lasts only until the next step.
    StoredTimeReader times_;
    std::string lastBusinessUtf8_;
    QString lastBusiness_;
    bool haveBusiness_ = false;
};

}  // namespace

QList<Invoice> InvoiceRepository::list(const QString& businessId, int limit) {
    Query q = conn_.query(QStringLiteral("getInvoices"),
                          "SELECT " TJX_INVOICE_COLUMNS " FROM invoices WHERE business_id = ? "
                          "ORDER BY created_at DESC LIMIT ?");
    q.bind(1, businessId).bind(2, limit);
    QList<Invoice> out;
    // SQLite takes a negative limit as no limit, so nothing is reserved then. The cap keeps a huge
    // limit from allocating memory for rows that may not exist.
    if (limit > 0) out.reserve(std::min(limit, 1000));
    InvoiceRowReader rows;
    while (q.next()) out << rows.read(q);
    return out;
}

std::optional<Invoice> InvoiceRepository::byId(const QString& id) {
    Query q = conn_.query(QStringLiteral("getInvoice"), "SELECT " TJX_INVOICE_COLUMNS " FROM invoices WHERE id = ? LIMIT 1");
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    return InvoiceRowReader().read(q);
}

// Ordering by rowid returns the lines in the order save inserted them. Ordering by id would not:
// as text, a line ending in _10 sorts before _2.
QList<InvoiceLine> InvoiceRepository::lines(const QString& invoiceId) {
    Query q = conn_.query(QStringLiteral("getInvoiceItems"),
                          "SELECT id, invoice_id, business_id, item_name, hsn, qty, unit, rate, gst_rate, amount, "
                          "cgst, sgst, igst FROM invoice_items WHERE invoice_id = ? ORDER BY rowid");
    q.bind(1, invoiceId);
    QList<InvoiceLine> out;
    while (q.next()) {
        InvoiceLine l;
        l.id = q.optText(0);
        l.invoiceId = q.text(1);
        l.businessId = q.text(2);
        l.itemName = q.text(3);
        l.hsn = q.optText(4);
        l.qty = q.real(5);
        l.unit = q.optText(6).value_or(QStringLiteral("pc"));
        l.rate = q.real(7);
        l.gstRate = q.real(8, 18);
        l.amount = q.real(9);
        l.cgst = q.real(10);
        l.sgst = q.real(11);
        l.igst = q.real(12);
        out << std::move(l);
    }
    return out;
}

// The mode decides only how the header is written: Insert fails on an id already stored, otherwise
// the old row is replaced. The lines are rewritten in both cases.
void InvoiceRepository::save(const Invoice& inv, const QList<InvoiceLine>& lines, WriteMode mode) {
    {
#define TJX_INVOICE_INSERT " INTO invoices (" TJX_INVOICE_COLUMNS ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"
        Query q = mode == WriteMode::Insert
                      ? conn_.query(QStringLiteral("addInvoice"), "INSERT" TJX_INVOICE_INSERT)
                      : conn_.query(QStringLiteral("saveInvoice"), "INSERT OR REPLACE" TJX_INVOICE_INSERT);
#undef TJX_INVOICE_INSERT
        q.bind(1, inv.id).bind(2, inv.businessId).bind(3, inv.invoiceNo).bind(4, inv.customerId);
        q.bind(5, inv.customerName).bind(6, inv.customerGstin).bind(7, inv.customerPhone);
        // Only the day goes here; the same invoiceDate with its time is bound to created_at below,
        // which is therefore not the moment of saving.
        q.bind(8, inv.invoiceDate.dateString());
        q.bind(9, inv.dueDate ? std::optional<QString>(inv.dueDate->toString(QStringLiteral("yyyy-MM-dd")))
                              : std::nullopt);
        q.bind(10, inv.subtotal).bind(11, inv.cgst).bind(12, inv.sgst).bind(13, inv.igst).bind(14, inv.total);
        q.bind(15, inv.status).bind(16, inv.invoiceType).bind(17, inv.notes).bind(18, inv.invoiceDate.toString());
        q.bind(19, inv.placeOfSupply);
        q.run();
    }
    {
        // Without this, re-saving three lines as two would leave the third behind, and the reused
        // line ids would clash.
        Query q = conn_.query(QStringLiteral("saveInvoice"), "DELETE FROM invoice_items WHERE invoice_id = ?");
        q.bind(1, inv.id);
        q.run();
    }
    int n = 1;
    for (const InvoiceLine& l : lines) {
        Query q = conn_.query(QStringLiteral("saveInvoice"),
                              "INSERT INTO invoice_items (id, invoice_id, business_id, item_name, hsn, qty, unit, "
                              "rate, gst_rate, amount, cgst, sgst, igst) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        // Line ids are rebuilt from the position: invoice A1 with two lines gets A1_1 and A1_2.
        // The id, invoice id and business id held in the line itself are ignored in favour of the
        // header's.
        q.bind(1, QString(inv.id + QLatin1Char('_') + QString::number(n++))).bind(2, inv.id).bind(3, inv.businessId);
        q.bind(4, l.itemName).bind(5, l.hsn).bind(6, l.qty).bind(7, l.unit).bind(8, l.rate).bind(9, l.gstRate);
        q.bind(10, l.amount).bind(11, l.cgst).bind(12, l.sgst).bind(13, l.igst);
        q.run();
    }
}

InvoiceTotals InvoiceRepository::totals(const QString& businessId, const QDate& from, const QDate& end) {
    InvoiceTotals t;
    // The end day is excluded, and an empty or reversed span gives zeros without a query. If
    // either date is invalid, the totals cover the whole history of the business.
    const bool span = from.isValid() && end.isValid();
    if (span && from >= end) return t;
    // created_at carries the invoice's date and time of day as local text:
    // a span of dates is a range of the (business_id, created_at) index.
    Query q = span ? conn_.query(QStringLiteral("getInvoiceTotalsBetween"),
                                 "SELECT COUNT(*), COALESCE(SUM(total), 0), "
                                 "COALESCE(SUM(COALESCE(cgst, 0) + COALESCE(sgst, 0) + COALESCE(igst, 0)), 0), "
                                 "COALESCE(SUM(subtotal), 0), COALESCE(SUM(igst), 0) "
                                 "FROM invoices WHERE business_id = ? AND created_at >= ? AND created_at < ?")
                   : conn_.query(QStringLiteral("getInvoiceTotals"),
                                 "SELECT COUNT(*), COALESCE(SUM(total), 0), "
                                 "COALESCE(SUM(COALESCE(cgst, 0) + COALESCE(sgst, 0) + COALESCE(igst, 0)), 0), "
                                 "COALESCE(SUM(subtotal), 0), COALESCE(SUM(igst), 0) "
                                 "FROM invoices WHERE business_id = ?");
    q.bind(1, businessId);
    // Compared as text: for 2025-04-01 to 2025-05-01, a time late on 2025-04-30 sorts below the
    // end, while any time on 2025-05-01 is longer than the bare date and sorts after it.
    if (span) q.bind(2, from.toString(Qt::ISODate)).bind(3, end.toString(Qt::ISODate));
    if (q.next()) {
        t.count = q.int64(0);
        t.billed = q.real(1);
        // Each tax part is zeroed when null before adding; otherwise a row with cgst 9, sgst 9 and
        // a null igst would sum to null and its 18 would be skipped.
        t.tax = q.real(2);
        t.taxable = q.real(3);
        t.igst = q.real(4);
    }
    return t;
}

// Only reads, reserving nothing: two calls without a save between them give the same number.
QString InvoiceRepository::nextNumber(const QString& businessId, const QDate& today) {
    const int year = InvoiceSequence::yearOf(today);
    Query q = conn_.query(QStringLiteral("nextInvoiceNo"),
                          "SELECT MAX(number_seq) FROM invoices WHERE business_id = ? AND number_year = ?");
    q.bind(1, businessId).bind(2, year);
    // MAX returns a row even when the year has no invoices, holding null, which SQLite reads as 0,
    // so numbering starts at 1. A highest of 12 gives 13.
    const qint64 highest = q.next() ? q.int64(0) : 0;
    return InvoiceSequence::numberText(year, highest + 1);
}

// Grouped by business as well, so two businesses using the same number are not reported.
QList<InvoiceNumberUse> InvoiceRepository::duplicateNumbers() {
    Query q = conn_.query(QStringLiteral("duplicateInvoiceNumbers"),
                          "SELECT business_id, invoice_no, COUNT(*) FROM invoices GROUP BY business_id, invoice_no "
                          "HAVING COUNT(*) > 1 ORDER BY business_id, invoice_no");
    QList<InvoiceNumberUse> out;
    while (q.next()) out << InvoiceNumberUse{q.text(0), q.text(1), static_cast<int>(q.int64(2))};
    return out;
}

}  // namespace tijorix
