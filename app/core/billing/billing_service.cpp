#include "billing/billing_service.h"

#include "billing/invoice_math.h"
#include "db/db_service.h"
#include "foundation/amount_limits.h"
#include "foundation/ids.h"
#include "foundation/money.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace tijorix {

BillingService::BillingService(DbService& db) : db_(db) {}

StoredInvoice BillingService::issueInvoice(const Business& business, const Bill& bill, const QList<Item>& items) {
    if (bill.lines.isEmpty()) throw std::invalid_argument("a bill needs at least one line");
    const QString what = QStringLiteral("Invoice");
    for (const BillLine& l : bill.lines) {
        amounts::requireQuantity(l.qty, amounts::Sign::Positive, what);
        amounts::requireMoney(l.rate, amounts::Sign::Positive, what);
        amounts::requireGstRate(l.gstRate, what);
    }
    // The place of supply decides every line's own tax split; a line naming
    // a stored item takes its HSN.
    const bool intra = invoicemath::isIntraState(bill.placeOfSupply, business.stateCode);
    InvoiceLines lines;
    for (const BillLine& l : bill.lines)
        lines << invoicemath::makeLine(l.item, l.qty, l.rate, l.gstRate, intra, items);
    const invoicemath::Totals t = invoicemath::computeTotals(lines, intra);
    // Each line and the whole bill (its sale entry) within what a shop can mean.
    for (const InvoiceLine& l : lines)
        amounts::requireMoney(money::roundPaise(l.amount),
                              amounts::Sign::Positive, what);
    amounts::requireMoney(money::roundPaise(t.total), amounts::Sign::Positive, what);

    StoredInvoice stored;
    db_.inTransaction([&] {
        Invoice inv;
        if (bill.invoiceId) {
            const auto existing = db_.getInvoice(*bill.invoiceId);
            if (!existing || existing->businessId != business.id)
                throw std::invalid_argument("no such invoice in this business");
            inv = *existing;
        } else {
            inv.id = ids::micro(QString::fromLatin1(ids::kInvoice));
            inv.businessId = business.id;
            inv.invoiceDate = Platform::clock().now();
            // Taken under the write lock of this transaction: no other writer
            // can store the same number before this invoice is stored.
            inv.invoiceNo = db_.nextInvoiceNo(business.id);
        }
        inv.customerId = bill.customerId;
        const QString name = bill.customerName.trimmed();
        inv.customerName = name.isEmpty() ? QStringLiteral("Counter Sale") : name;
        inv.customerGstin = bill.customerGstin;
        inv.customerPhone = bill.customerPhone;
        if (!bill.placeOfSupply.trimmed().isEmpty()) inv.placeOfSupply = bill.placeOfSupply.trimmed();
        inv.subtotal = t.taxable;
        inv.cgst = t.cgst;
        inv.sgst = t.sgst;
        inv.igst = t.igst;
        inv.total = t.total;
        inv.status = bill.status;
        inv.invoiceType = QStringLiteral("TAX_INVOICE");
        stored = storeInvoice(inv, lines, bill.invoiceId ? WriteMode::Replace : WriteMode::Insert);
    });
    return stored;
}

namespace {

// How much of each stored item a bill's lines take, by item id, in the order
// the items are first named.
QList<std::pair<QString, double>> quantitiesByItem(DbService& db, const QString& businessId,
                                                   const InvoiceLines& lines) {
    QList<std::pair<QString, double>> out;
    QHash<QString, std::optional<QString>> byName;  // one look-up per name
    for (const InvoiceLine& l : lines) {
        auto found = byName.constFind(l.itemName);
        if (found == byName.constEnd()) found = byName.insert(l.itemName, db.findItemIdByName(businessId, l.itemName));
        if (!*found) continue;
        auto at = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == **found; });
        if (at == out.end()) out.append({**found, l.qty});
        else at->second += l.qty;
    }
    return out;
}

}  // namespace

StoredInvoice BillingService::storeInvoice(const Invoice& invoice, const InvoiceLines& lines, WriteMode mode,
                                           StockMove stock, const QString& paidBy) {
    // Totals are worked out by the caller and may carry fractions of a paisa;
    // their size and sign are what must hold.
    for (double v : {invoice.subtotal, invoice.cgst, invoice.sgst, invoice.igst, invoice.total})
        amounts::requireMoney(money::roundPaise(v), amounts::Sign::NonNegative, QStringLiteral("Invoice"));
    StoredInvoice out;
    out.invoice = invoice;
    out.lines = lines;

    LedgerEntry& e = out.entry;
    e.id = QString::fromLatin1(ids::kEntry) + invoice.id;
    e.businessId = invoice.businessId;
    e.type = EntryType::sale;
    e.amount = invoice.total;
    e.description = QStringLiteral("Invoice #") + invoice.invoiceNo + QStringLiteral(" (") + invoice.customerName +
                    QLatin1Char(')');
    e.customerId = invoice.customerId;
    e.source = QStringLiteral("invoice");
    e.category = QStringLiteral("sales");
    e.paymentMode = invoice.isPaid() ? paidBy : QStringLiteral("CREDIT");
    e.voucherNo = invoice.invoiceNo;
    e.createdAt = invoice.invoiceDate;

    db_.inTransaction([&] {
        // The stored version, read in the same transaction, decides how far
        // balances move, so that saving an invoice again (however old) moves
        // them by the difference only.
        std::optional<QString> previousCustomer;
        double previousTotal = 0;
        // What the stored lines took from the shelf, given back before the
        // new lines take theirs: a re-save moves stock by the difference.
        QList<std::pair<QString, double>> taken;
        if (stock == StockMove::Lines)
            for (const auto& [id, qty] : quantitiesByItem(db_, invoice.businessId, lines)) taken.append({id, qty});
        const auto prev = db_.getInvoice(invoice.id);
        if (prev && stock == StockMove::Lines && prev->businessId == invoice.businessId)
            for (const auto& [id, qty] : quantitiesByItem(db_, prev->businessId, db_.getInvoiceItems(invoice.id))) {
                auto at = std::find_if(taken.begin(), taken.end(), [&](const auto& p) { return p.first == id; });
                if (at == taken.end()) taken.append({id, -qty});
                else at->second -= qty;
            }
        if (prev) {
            previousCustomer = prev->customerId;
            // An earlier paid invoice never raised a balance, so there is
            // nothing of it to take back.
            previousTotal = prev->isPaid() ? 0 : prev->total;
        }
        const bool hasCustomer = invoice.customerId && !invoice.customerId->isEmpty();
        const bool hadCustomer = previousCustomer && !previousCustomer->isEmpty();

        if (mode == WriteMode::Insert) {
            db_.addInvoice(invoice, lines);
            db_.addEntry(e);
        } else {
            db_.saveInvoice(invoice, lines);
            db_.saveEntry(e);
        }
        if (hadCustomer && (!hasCustomer || *previousCustomer != *invoice.customerId)) {
            db_.adjustCustomerBalance(*previousCustomer, -previousTotal);
            out.movedCustomers << *previousCustomer;
        }
        if (hasCustomer) {
            const bool sameCustomer = hadCustomer && *previousCustomer == *invoice.customerId;
            const double owed = invoice.isPaid() ? 0 : invoice.total;
            const double delta = owed - (sameCustomer ? previousTotal : 0);
            if (delta != 0) {
                db_.adjustCustomerBalance(*invoice.customerId, delta);
                out.movedCustomers << *invoice.customerId;
            }
        }
        for (const auto& [id, qty] : taken) {
            if (qty == 0) continue;
            db_.stepItemStock(id, -qty);
            out.movedItems << id;
        }
    });
    return out;
}

}  // namespace tijorix
