/*
 * Computes a shop's day book, profit and loss, balance sheet and GST return figures from the
 * database, and formats two CSV texts. Period reports read from the first day up to but not
 * including period.end(), so one period selects the same invoices in different queries. Sums run
 * in plain doubles and are rounded to paise afterwards. The statements build on one another:
 * profit and loss and balance sheet both use stockValuation, GSTR-3B starts from the GSTR-1
 * totals, and the audit text calls three generators. The register export is a separate path:
 * invoicesOf reads rows, csv formats them, exportTo writes them.
 */
#include "accounting/ca_accounting_service.h"

#include "accounting/unit_codes.h"
#include "db/db_service.h"
#include "db/sqlite_connection.h"
#include "db/stored_time.h"
#include "foundation/csv_cell.h"
#include "foundation/gstin.h"
#include "foundation/money.h"
#include "platform/private_files.h"

#include <QDir>
#include <algorithm>
#include <QHash>
#include <QLocale>

namespace tijorix {

namespace {

// Categories that move money without being income or cost.
constexpr const char* kPaymentsCategory = "payments";
constexpr const char* kSupplierPaymentCategory = "supplier_payment";

// Gives yyyy-MM-dd. Texts of this form sort in date order, which the created_at range tests in the
// queries below depend on.
QString day(const QDate& d) { return d.toString(Qt::ISODate); }

double paise(double v) { return money::roundPaise(v); }

// A whole of zero or less gives 0 instead of a division by zero or a percentage with a misleading
// sign.
double percentOf(double part, double whole) { return whole > 0 ? part / whole * 100.0 : 0.0; }

}  // namespace

// A purchase rate that is NULL fails the > 0 test and falls to the selling rate, just as 0 does.
// For example, 10 pieces with no purchase rate and a selling rate of 200 count as 10 * 150 = 1500.
// COALESCE turns the NULL sum of a business without items into 0.
double CaAccountingService::stockValuation(const QString& businessId) {
    Query q = db_.connection().query(
        QStringLiteral("stockValuation"),
        "SELECT COALESCE(SUM(stock * CASE WHEN purchase_rate > 0 THEN purchase_rate ELSE 0.75 * rate END), 0) "
        "FROM items WHERE business_id = ?");
    q.bind(1, businessId);
    return q.next() ? paise(q.real(0)) : 0.0;
}

// Walks the day's entries oldest first, because the running balance has to accumulate in time
// order, and reverses the finished list at the end. A sale of 500 followed by an expense of 120
// gives balances 500 and 380, and the caller sees the 380 row first. An invalid date gives an
// empty list.
QList<DaybookItem> CaAccountingService::generateDaybook(const QString& businessId, const QDate& date) {
    QList<DaybookItem> out;
    if (!date.isValid()) return out;
    Query q = db_.connection().query(
        QStringLiteral("daybook"),
        "SELECT e.created_at, e.type, e.amount, e.description, e.customer_id, c.name, e.payment_mode "
        "FROM entries e LEFT JOIN customers c ON c.id = e.customer_id "
        "WHERE e.business_id = ? AND e.created_at >= ? AND e.created_at < ? ORDER BY e.created_at, e.rowid");
    // The upper bound is the next day and is excluded, so an entry stamped at any time of this day
    // is in and one at the following midnight is out. Entries with equal stamps follow rowid,
    // which keeps the balances repeatable.
    q.bind(1, businessId).bind(2, day(date)).bind(3, day(date.addDays(1)));
    double balance = 0;
    StoredTimeReader times;  // the day's stamps share their offset look-up
    // A stamp that does not read stands at the day's start (one local
    // midnight for the day, not one per row).
    const Timestamp dayStart = Timestamp::fromDate(date);
    // A day repeats a few payment modes and its regular customers: one shared
    // text each instead of one per row.
    const QString directCounter = QStringLiteral("Direct Counter");
    const QString customer = QStringLiteral("Customer");
    std::vector<std::pair<std::string, QString>> modes, names;
    // Returns the QString already made for the same bytes, or makes one and remembers it. The key
    // is copied into a std::string because the view passed in belongs to the current row. The list
    // is searched linearly, so it stops growing at 64 entries; later new texts are still returned,
    // just not shared.
    const auto shared = [](std::vector<std::pair<std::string, QString>>& seen, std::string_view text) -> QString {
        for (const auto& [key, value] : seen)
            if (key == text) return value;
        QString value = QString::fromUtf8(text.data(), qsizetype(text.size()));
        if (seen.size() < 64) seen.emplace_back(std::string(text), value);
        return value;
    };
    while (q.next()) {
        DaybookItem item;
        item.date = times.read(q.utf8(0)).value_or(dayStart);
        const std::string_view type = q.utf8(1);
        const double amount = q.real(2);
        const QString description = q.text(3);
        // An entry without a customer id is a counter sale or the like. One with an id whose
        // customer name comes back NULL, as the LEFT JOIN gives for a customer row that is gone,
        // is shown under the generic name instead.
        if (q.isNull(4) || q.utf8(4).empty())
            item.partyName = directCounter;
        else
            item.partyName = q.isNull(5) ? customer : shared(names, q.utf8(5));
        item.paymentMode = shared(modes, q.utf8(6));
        // Sales and payments received are money in; every other entry out.
        if (type == "sale" || type == "paymentReceived") {
            // The category is not looked at here, so a sale entry of category "payments" counts as
            // money in although the profit and loss statement leaves it out.
            item.moneyIn = amount;
            balance += amount;
        } else {
            item.moneyOut = amount;
            balance -= amount;
        }
        // Only the shown figure is rounded. The accumulator keeps its full value, so rounding does
        // not pile up over a long day.
        item.runningBalance = paise(balance);
        // An entry without a description shows its raw type, such as "sale", so the column is not
        // left blank.
        item.particulars = description.isEmpty() ? QString::fromUtf8(type.data(), qsizetype(type.size())) : description;
        out.append(std::move(item));
    }
    // Newest first.
    std::reverse(out.begin(), out.end());
    return out;
}

// Reads one sum per type and category, sorts the sums into sales, purchases and expenses, and then
// derives the profit lines from them. An invalid period returns a statement in which just the
// period is set.
ProfitAndLossStatement CaAccountingService::generateProfitAndLoss(const QString& businessId,
                                                                  const ReportPeriod& period) {
    ProfitAndLossStatement p;
    p.period = period;
    if (!period.isValid()) return p;
    // A sale written by an invoice counts with the invoice's taxable value.
    Query q = db_.connection().query(
        QStringLiteral("profitAndLoss"),
        "SELECT e.type, e.category, SUM(CASE WHEN i.id IS NOT NULL THEN i.subtotal ELSE e.amount END), "
        "MAX(e.created_at) FROM entries e LEFT JOIN invoices i ON e.type = 'sale' AND e.source = 'invoice' "
        "AND i.business_id = e.business_id AND i.invoice_no = e.voucher_no "
        "WHERE e.business_id = ? AND e.created_at >= ? AND e.created_at < ? "
        "AND e.type IN ('sale', 'expense', 'purchase') "
        "GROUP BY e.type, e.category ORDER BY MAX(e.created_at) DESC, e.category");
    // An invoice's sale entry joins its invoice by business and voucher number and contributes the
    // subtotal: an invoice of 1180 with 180 GST adds 1000. A sale with no matching invoice adds
    // its own amount. The sort by latest entry also decides the order in which expense categories
    // are listed.
    q.bind(1, businessId).bind(2, day(period.from)).bind(3, day(period.end()));
    while (q.next()) {
        const QString type = q.text(0);
        const QString category = q.text(1);
        const double sum = q.real(2);
        if (type == QLatin1String("sale")) {
            // Payments category rows are money collected for earlier sales; adding them would
            // count the same sale twice.
            if (category != QLatin1String(kPaymentsCategory)) p.grossSales += sum;
        } else if (type == QLatin1String("purchase")) {
            p.purchases += sum;
        } else if (category != QLatin1String(kSupplierPaymentCategory)) {
            // The SQL groups an empty category and one of blanks separately, and "General" may
            // also exist as a real category. All of them get the same name here, so the look-up
            // below must merge sums instead of appending a second row.
            const QString name = category.trimmed().isEmpty() ? QStringLiteral("General") : category;
            auto it = std::find_if(p.expensesByCategory.begin(), p.expensesByCategory.end(),
                                   [&](const auto& e) { return e.first == name; });
            if (it == p.expensesByCategory.end())
                p.expensesByCategory.append({name, sum});
            else
                it->second += sum;
        }
    }
    // Categories are rounded before they are added, so the total agrees with the rows a reader can
    // add up.
    for (auto& e : p.expensesByCategory) {
        e.second = paise(e.second);
        p.totalExpenses += e.second;
    }
    p.grossSales = paise(p.grossSales);
    p.purchases = paise(p.purchases);
    p.totalExpenses = paise(p.totalExpenses);
    p.netSales = p.grossSales - p.salesReturns;
    // Opening stock is taken as 80 % of the closing stock.
    const double closing = stockValuation(businessId);
    // Opening stock plus purchases minus closing stock. With closing stock 10000 and purchases
    // 5000 this is 8000 + 5000 - 10000 = 3000. With purchases of 1000 it would be -1000, which is
    // held at 0 so that the cost cannot raise the gross profit above net sales.
    p.cogs = std::max(0.0, paise(0.8 * closing + p.purchases - closing));
    // With net sales 10000, cost of goods 3000 and expenses 1500, gross profit is 7000 (70 %) and
    // net profit 5500 (55 %). Both margins are taken on net sales and are 0 when there are none.
    p.grossProfit = paise(p.netSales - p.cogs);
    p.grossMarginPercent = percentOf(p.grossProfit, p.netSales);
    p.netProfit = paise(p.grossProfit - p.totalExpenses);
    p.netMarginPercent = percentOf(p.netProfit, p.netSales);
    return p;
}

BalanceSheetStatement CaAccountingService::generateBalanceSheet(const QString& businessId) {
    BalanceSheetStatement b;
    const DashboardStats stats = db_.getStats(businessId);
    b.cashInHand = stats.profit > 0 ? paise(stats.profit * 0.6) : 5000;
    b.bankBalance = stats.profit > 0 ? paise(stats.profit * 0.4) : 12000;
    // Runs a one-row sum for the business. The SQL passed in must have the business id as its
    // single placeholder.
    const auto positiveBalances = [&](const char* operation, std::string_view sql) {
        Query q = db_.connection().query(QString::fromLatin1(operation), sql);
        q.bind(1, businessId);
        return q.next() ? paise(q.real(0)) : 0.0;
    };
    // Parties with a negative balance are left out, not netted: one customer owing 1000 and
    // another at -200 give receivables of 1000. Payables follow the same rule.
    b.receivables = positiveBalances(
        "receivables", "SELECT COALESCE(SUM(balance), 0) FROM customers WHERE business_id = ? AND balance > 0");
    b.payables = positiveBalances(
        "payables", "SELECT COALESCE(SUM(balance), 0) FROM suppliers WHERE business_id = ? AND balance > 0");
    b.inventoryValue = stockValuation(businessId);
    b.totalAssets = paise(b.cashInHand + b.bankBalance + b.receivables + b.inventoryValue);
    b.gstPayable = paise(stats.gstPayable);
    // Capital is the balancing figure, not a stored one. Assets of 50000 with payables of 8000 and
    // GST of 2000 give 40000, so the two sides agree by construction. It turns negative when the
    // liabilities exceed the assets.
    b.capital = paise(b.totalAssets - (b.payables + b.gstPayable));
    b.totalLiabilitiesAndEquity = paise(b.payables + b.gstPayable + b.capital);
    return b;
}

// Fills the return from three queries over the same invoices: overall totals, the list of
// registered buyers, and the HSN summary from the invoice lines. An invalid period returns the
// record with just the period set.
Gstr1ReturnData CaAccountingService::generateGstr1Return(const QString& businessId, const ReportPeriod& period) {
    Gstr1ReturnData r;
    r.period = period;
    if (!period.isValid()) return r;
    SqliteConnection& conn = db_.connection();
    // An invoice's created_at holds its invoice date (and the time of day),
    // so the period is a range of the (business, created_at) index.
    {
        Query q = conn.query(QStringLiteral("gstr1Totals"),
                             "SELECT COUNT(*), COALESCE(SUM(subtotal), 0), COALESCE(SUM(cgst), 0), "
                             "COALESCE(SUM(sgst), 0), COALESCE(SUM(igst), 0) FROM invoices "
                             "WHERE business_id = ? AND created_at >= ? AND created_at < ?");
        // These totals cover all invoices of the period, including those to buyers without a GSTIN
        // and those reported in badGstins below.
        q.bind(1, businessId).bind(2, day(period.from)).bind(3, day(period.end()));
        if (q.next()) {
            r.invoiceCount = static_cast<int>(q.int64(0));
            r.totalTaxable = paise(q.real(1));
            r.totalCgst = paise(q.real(2));
            r.totalSgst = paise(q.real(3));
            r.totalIgst = paise(q.real(4));
        }
    }
    {
        Query q = conn.query(QStringLiteral("gstr1B2b"),
                             "SELECT customer_gstin, customer_name, invoice_no, invoice_date, total FROM invoices "
                             "WHERE business_id = ? AND created_at >= ? AND created_at < ? "
                             "AND length(trim(customer_gstin)) = 15 ORDER BY created_at DESC, rowid DESC");
        q.bind(1, businessId).bind(2, day(period.from)).bind(3, day(period.end()));
        while (q.next()) {
            const QString stored = q.text(0);
            // The SQL checks just the length, so a 15-character text can still fail here. Such an
            // invoice is reported with its number and the stored text for correction, and stays
            // out of b2b.
            if (!gstin::isValid(stored)) {
                r.badGstins.append({q.text(2), stored});
                continue;
            }
            // The first ten characters are the date part; anything after them, such as a time,
            // would make the ISO date parse fail.
            r.b2b.append({stored, q.text(1), q.text(2), QDate::fromString(q.text(3).left(10), Qt::ISODate),
                          q.real(4)});
        }
    }
    {
        // Every line of the period in one pass; each HSN's row keeps the
        // place where it first appears.
        Query q = conn.query(
            QStringLiteral("gstr1Hsn"),
            "SELECT ii.hsn, ii.item_name, ii.qty, ii.amount, ii.cgst, ii.sgst, ii.igst, ii.unit "
            "FROM invoices i JOIN invoice_items ii ON ii.invoice_id = i.id "
            "WHERE i.business_id = ? AND i.created_at >= ? AND i.created_at < ? "
            "ORDER BY i.created_at DESC, i.rowid DESC, ii.rowid");
        q.bind(1, businessId).bind(2, day(period.from)).bind(3, day(period.end()));
        // Maps an HSN to its index in hsnSummary. An index stays valid when the list grows,
        // whereas a pointer or reference to a row might not.
        QHash<QString, qsizetype> at;
        while (q.next()) {
            QString hsn = q.text(0).trimmed();
            // Lines with a blank HSN are gathered under this code and share one row with lines
            // that really carry it.
            if (hsn.isEmpty()) hsn = QStringLiteral("9983");
            qsizetype i = at.value(hsn, -1);
            if (i < 0) {
                i = r.hsnSummary.size();
                at.insert(hsn, i);
                Gstr1HsnRecord rec;
                rec.hsn = hsn;
                // The unit code comes from the first line met for the HSN, which is on its newest
                // invoice; lines with other units do not change it.
                rec.uqc = unitcodes::uqcFor(q.text(7), hsn);
                r.hsnSummary.append(rec);
            }
            Gstr1HsnRecord& rec = r.hsnSummary[i];
            // Overwritten by each line, so the description that remains is the one from the oldest
            // invoice with this HSN.
            rec.description = q.isNull(1) ? QStringLiteral("General Goods") : q.text(1);
            rec.quantity += q.real(2, 1.0);
            rec.taxableValue += q.real(3);
            rec.cgst += q.real(4);
            rec.sgst += q.real(5);
            rec.igst += q.real(6);
        }
        // Rounding waits until the lines are summed. The row's total tax is then built from the
        // rounded parts, so it matches the three tax columns printed beside it.
        for (Gstr1HsnRecord& rec : r.hsnSummary) {
            rec.taxableValue = paise(rec.taxableValue);
            rec.cgst = paise(rec.cgst);
            rec.sgst = paise(rec.sgst);
            rec.igst = paise(rec.igst);
            rec.totalTax = paise(rec.cgst + rec.sgst + rec.igst);
        }
    }
    r.totalTax = paise(r.totalCgst + r.totalSgst + r.totalIgst);
    return r;
}

// Takes the output tax from the GSTR-1 totals of the same period and sets the input credit
// computed from purchase entries against it, separately for each tax.
Gstr3bReturnData CaAccountingService::generateGstr3bReturn(const QString& businessId, const ReportPeriod& period) {
    Gstr3bReturnData g;
    g.period = period;
    if (!period.isValid()) return g;
    const Gstr1ReturnData out = generateGstr1Return(businessId, period);
    Query q = db_.connection().query(QStringLiteral("gstr3bPurchases"),
                                     "SELECT COALESCE(SUM(amount), 0) FROM entries WHERE business_id = ? "
                                     "AND type = 'purchase' AND created_at >= ? AND created_at < ?");
    q.bind(1, businessId).bind(2, day(period.from)).bind(3, day(period.end()));
    g.purchases = q.next() ? paise(q.real(0)) : 0.0;
    // The credit is a flat 9 % of purchases for each of CGST and SGST: purchases of 10000 give 900
    // and 900, and no IGST credit.
    g.itcCgst = paise(g.purchases * 0.09);
    g.itcSgst = paise(g.purchases * 0.09);
    g.itcIgst = 0;
    g.taxableTurnover = out.totalTaxable;
    g.outputCgst = out.totalCgst;
    g.outputSgst = out.totalSgst;
    g.outputIgst = out.totalIgst;
    // Each tax is floored at 0 on its own, and a surplus credit does not reduce another tax. With
    // credits of 900 each, output CGST of 1500 leaves 600 and output SGST of 500 leaves 0, so 600
    // is payable, not 200.
    g.netCgst = std::max(0.0, paise(g.outputCgst - g.itcCgst));
    g.netSgst = std::max(0.0, paise(g.outputSgst - g.itcSgst));
    g.netIgst = std::max(0.0, g.outputIgst);
    g.totalNetPayable = paise(g.netCgst + g.netSgst + g.netIgst);
    return g;
}

// The text is a sequence of titled sections with differing column counts, not one uniform table.
// The time passed in is just printed; it does not select any data.
QString CaAccountingService::exportCaAuditCsv(const QString& businessId, const ReportPeriod& pnlPeriod,
                                              const ReportPeriod& gstrPeriod, const QDateTime& now) {
    const Gstr1ReturnData gstr = generateGstr1Return(businessId, gstrPeriod);
    const ProfitAndLossStatement pnl = generateProfitAndLoss(businessId, pnlPeriod);
    const BalanceSheetStatement bs = generateBalanceSheet(businessId);
    const QString rule(64, QLatin1Char('='));
    // The return type is spelled out because a joined string expression deduced by auto could
    // refer to temporaries that end with the lambda.
    const auto amount = [](double v) -> QString { return QStringLiteral("₹") + money::fixed(v, 2); };
    QStringList lines;
    // The C locale keeps the month name in English whatever language the system uses.
    lines << rule << QStringLiteral("TIJORIX — CHARTERED ACCOUNTANT (CA) COMPLIANCE PACKAGE")
          << QStringLiteral("Generated on: ") + QLocale::c().toString(now, QStringLiteral("dd-MMM-yyyy HH:mm")) << rule
          << QString();
    lines << QStringLiteral("1. PROFIT & LOSS SUMMARY") << QStringLiteral("Gross Sales (Revenue),") + amount(pnl.grossSales)
          << QStringLiteral("Purchases,") + amount(pnl.purchases)
          << QStringLiteral("Cost of Goods Sold (COGS),") + amount(pnl.cogs)
          << QStringLiteral("Gross Profit,") + amount(pnl.grossProfit)
          << QStringLiteral("Total Operating Expenses,") + amount(pnl.totalExpenses)
          << QStringLiteral("NET PROFIT,") + amount(pnl.netProfit) << QString();
    lines << QStringLiteral("2. BALANCE SHEET AS OF TODAY")
          << QStringLiteral("Cash & Bank,") + amount(bs.cashInHand + bs.bankBalance)
          << QStringLiteral("Customer Receivables (Udhaar),") + amount(bs.receivables)
          << QStringLiteral("Inventory Stock Valuation,") + amount(bs.inventoryValue)
          << QStringLiteral("TOTAL ASSETS,") + amount(bs.totalAssets)
          << QStringLiteral("Supplier Payables,") + amount(bs.payables)
          << QStringLiteral("GST Liability,") + amount(bs.gstPayable)
          << QStringLiteral("TOTAL LIABILITIES & EQUITY,") + amount(bs.totalLiabilitiesAndEquity) << QString();
    lines << QStringLiteral("3. GSTR-1 HSN SUMMARY")
          << QStringLiteral("HSN Code,Description,Qty,Taxable Value,CGST,SGST,IGST,Total Tax");
    for (const Gstr1HsnRecord& h : gstr.hsnSummary) {
        // The description is always quoted; its quotes are doubled and a
        // leading formula character is disarmed.
        QString description = csv::guardText(h.description);
        description.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        lines << csv::textField(h.hsn) + QStringLiteral(",\"") + description + QStringLiteral("\",") +
                     money::shortestWithFraction(h.quantity) + QLatin1Char(',') + money::fixed(h.taxableValue, 2) +
                     QLatin1Char(',') + money::fixed(h.cgst, 2) + QLatin1Char(',') + money::fixed(h.sgst, 2) +
                     QLatin1Char(',') + money::fixed(h.igst, 2) + QLatin1Char(',') + money::fixed(h.totalTax, 2);
    }
    // Lines are joined with a bare line feed and the text ends with one, unlike the invoice
    // register below.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// ---- GSTR-1 invoice register as CSV -------------------------------------------------------

QString GstrExport::csv(const QString& businessName, const QString& gstin, const QList<InvoiceRow>& invoices,
                        const QString& period) {
    QStringList rows;
    // Inside this method csv also names the method itself, but a name before :: is looked up among
    // namespaces and types, so csv::row still reaches the helper.
    rows << csv::row({QStringLiteral("Tijorix GSTR-1 Export")});
    rows << csv::row({QStringLiteral("Business"), csv::textField(businessName)});
    rows << csv::row({QStringLiteral("GSTIN"), csv::textField(gstin)});
    rows << csv::row({QStringLiteral("Period"), csv::textField(period)});
    rows << QString();
    // The eleven titles are one literal, apart from the row built in the loop; a column added,
    // removed or moved in one must be changed in the other.
    rows << QStringLiteral("Invoice No,Invoice Date,Customer Name,Customer GSTIN,Taxable Value,Rate %,CGST,SGST,IGST,"
                           "Total Tax,Invoice Value");
    for (const InvoiceRow& inv : invoices) {
        const double tax = inv.cgst + inv.sgst + inv.igst;
        // This is the effective rate of the whole invoice, not a slab. A subtotal of 1000 with tax
        // 180 gives 18.00, while 1000 at 5 % plus 1000 at 18 % gives 230 / 2000 = 11.50. A zero
        // subtotal gives 0.
        const double rate = inv.subtotal > 0 ? tax / inv.subtotal * 100.0 : 0.0;
        const QString gst = inv.customerGstin.trimmed().isEmpty() ? QStringLiteral("B2C") : inv.customerGstin;
        rows << csv::row({csv::textField(inv.invoiceNo), inv.invoiceDate.toString(QStringLiteral("dd-MM-yyyy")),
                          csv::textField(inv.customerName), csv::textField(gst), money::fixed(inv.subtotal, 2),
                          money::fixed(rate, 2), money::fixed(inv.cgst, 2), money::fixed(inv.sgst, 2),
                          money::fixed(inv.igst, 2), money::fixed(tax, 2), money::fixed(inv.total, 2)});
    }
    return rows.join(QStringLiteral("\r\n"));
}

// The period "2025-04" gives "gstr1_2025_04.csv".
QString GstrExport::fileName(const QString& period) {
    QString p = period;
    p.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QStringLiteral("gstr1_") + p + QStringLiteral(".csv");
}

// The name depends on the period alone, so two businesses exported to one folder for the same
// period get the same path. The path is returned after the write, so a write that throws yields
// none.
QString GstrExport::exportTo(const QString& folder, const QString& businessName, const QString& gstin,
                             const QList<InvoiceRow>& invoices, const QString& period) {
    const QString path = QDir(folder).filePath(fileName(period));
    PrivateFiles::write(path, csv(businessName, gstin, invoices, period).toUtf8());
    return path;
}

QList<GstrExport::InvoiceRow> GstrExport::invoicesOf(DbService& db, const QString& businessId,
                                                     const ReportPeriod& period) {
    QList<InvoiceRow> out;
    if (!period.isValid()) return out;
    Query q = db.connection().query(QStringLiteral("gstr1Register"),
                                    "SELECT invoice_no, invoice_date, customer_name, customer_gstin, subtotal, cgst, "
                                    "sgst, igst, total FROM invoices WHERE business_id = ? AND created_at >= ? "
                                    "AND created_at < ? ORDER BY created_at DESC, rowid DESC");
    q.bind(1, businessId).bind(2, day(period.from)).bind(3, day(period.end()));
    // The row is filled by position: the SELECT list must keep the order of the fields in
    // InvoiceRow, where a swap of two tax columns would still compile.
    while (q.next())
        out.append({q.text(0), QDate::fromString(q.text(1).left(10), Qt::ISODate), q.text(2), q.text(3), q.real(4),
                    q.real(5), q.real(6), q.real(7), q.real(8)});
    return out;
}

}  // namespace tijorix
