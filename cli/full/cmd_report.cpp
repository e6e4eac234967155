/*
 * Builds the accounting reports and export files of the shop. reportCommand picks a statement by
 * name, works out its period from the options or a default, lets CaAccountingService compute it
 * and returns it through the toJson overload for that type. exportCommand produces GST return
 * data, the accountant's package or the ONDC catalogue as a file and returns its path and size.
 * Both take the current date from the platform clock, and option mistakes surface as UsageError,
 * while a missing shop or a failed write is a Failure.
 */
#include "report_commands.h"

#include "credit_commands.h"
#include "accounting/ca_accounting_service.h"
#include "accounting/gstr1_json.h"
#include "accounting/income_tax.h"
#include "db/db_service.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/private_files.h"
#include "shop_reader.h"

#include <QDir>

namespace tijorix::cli {

namespace {

// Goes through the platform clock and not QDate::currentDate(), so default periods and dated file
// names follow the same source of time.
QDate today() { return Platform::clock().now().date(); }

QDate dateOption(const Args& a, const char* name, const QString& command) {
    const QString text = a.value(name);
    const QDate d = QDate::fromString(text, Qt::ISODate);
    // Impossible days fail as well as bad layouts: 2025-02-30 gives an invalid QDate and ends
    // here, not in a report for some other day.
    if (!d.isValid()) throw UsageError(QString::fromLatin1(name) + QStringLiteral(" expects a date YYYY-MM-DD, not \"") +
                                           text + QLatin1Char('"'),
                                       commandHelp(command));
    return d;
}

// The period the options name, or the statement's default.
ReportPeriod periodOf(const Args& a, const ReportPeriod& fallback, const QString& command) {
    // Counts the ways of naming a period, with --from and --to together as one. "--from X --to Y"
    // gives 1 and is accepted; "--fy X --from Y" gives 2 and is refused. Zero falls through to the
    // fallback at the end.
    const int given = int(a.has("--period")) + int(a.has("--fy")) + int(a.has("--from") || a.has("--to"));
    if (given > 1) throw UsageError(QStringLiteral("give one of --period, --fy or --from/--to"), commandHelp(command));
    if (a.has("--period")) {
        const auto p = ReportPeriod::parseMonth(a.value("--period"));
        if (!p) throw UsageError(QStringLiteral("--period expects a month YYYY-MM"), commandHelp(command));
        return *p;
    }
    if (a.has("--fy")) {
        const auto p = ReportPeriod::parseFinancialYear(a.value("--fy"));
        if (!p) throw UsageError(QStringLiteral("--fy expects a financial year such as 2025-26"), commandHelp(command));
        return *p;
    }
    if (a.has("--from") || a.has("--to")) {
        // A single end is refused, not completed with a guess, so a report never covers a range
        // the user did not state.
        if (!a.has("--from") || !a.has("--to"))
            throw UsageError(QStringLiteral("--from and --to go together"), commandHelp(command));
        // The ends are read in order, so when both dates are bad the message names --from. The
        // order of the two dates is tested only once both are valid.
        const ReportPeriod p{dateOption(a, "--from", command), dateOption(a, "--to", command)};
        if (!p.isValid()) throw UsageError(QStringLiteral("--from must not be after --to"), commandHelp(command));
        return p;
    }
    return fallback;
}

OrderedJson periodJson(const ReportPeriod& p) {
    OrderedJson o = OrderedJson::object();
    o.set("from", p.from.toString(Qt::ISODate));
    o.set("to", p.to.toString(Qt::ISODate));
    return o;
}

// One of several toJson overloads chosen by the statement's type. The figures are copied as
// computed, with no rounding or sums here, so a wrong amount has to be traced to the accounting
// service. The key names are what scripts read, so renaming one changes the command's output
// format.
OrderedJson toJson(const ProfitAndLossStatement& p) {
    OrderedJson o = OrderedJson::object();
    o.set("period", periodJson(p.period));
    o.set("gross_sales", p.grossSales);
    o.set("sales_returns", p.salesReturns);
    o.set("net_sales", p.netSales);
    o.set("purchases", p.purchases);
    o.set("cogs", p.cogs);
    o.set("gross_profit", p.grossProfit);
    o.set("gross_margin_percent", p.grossMarginPercent);
    OrderedJson expenses = OrderedJson::array();
    // An array of category and amount pairs keeps the categories in the statement's own order, and
    // a period without expenses gives an empty array, not a missing key.
    for (const auto& [category, amount] : p.expensesByCategory) {
        OrderedJson e = OrderedJson::object();
        e.set("category", category);
        e.set("amount", amount);
        expenses.append(std::move(e));
    }
    o.set("expenses_by_category", std::move(expenses));
    o.set("total_expenses", p.totalExpenses);
    o.set("net_profit", p.netProfit);
    o.set("net_margin_percent", p.netMarginPercent);
    return o;
}

// Has no period key, unlike the profit and GST reports, because the balance sheet is generated
// from the shop id alone.
OrderedJson toJson(const BalanceSheetStatement& b) {
    OrderedJson o = OrderedJson::object();
    o.set("cash_in_hand", b.cashInHand);
    o.set("bank_balance", b.bankBalance);
    o.set("receivables", b.receivables);
    o.set("inventory_value", b.inventoryValue);
    o.set("total_assets", b.totalAssets);
    o.set("payables", b.payables);
    o.set("gst_payable", b.gstPayable);
    o.set("capital", b.capital);
    o.set("total_liabilities_and_equity", b.totalLiabilitiesAndEquity);
    return o;
}

OrderedJson toJson(const Gstr1ReturnData& g) {
    OrderedJson o = OrderedJson::object();
    o.set("period", periodJson(g.period));
    o.set("invoice_count", g.invoiceCount);
    OrderedJson b2b = OrderedJson::array();
    for (const Gstr1B2BRecord& r : g.b2b) {
        OrderedJson e = OrderedJson::object();
        e.set("customer_gstin", r.customerGstin);
        e.set("customer_name", r.customerName);
        e.set("invoice_no", r.invoiceNo);
        e.set("invoice_date", r.invoiceDate.toString(Qt::ISODate));
        e.set("invoice_value", r.invoiceValue);
        b2b.append(std::move(e));
    }
    o.set("b2b", std::move(b2b));
    OrderedJson hsn = OrderedJson::array();
    for (const Gstr1HsnRecord& r : g.hsnSummary) {
        OrderedJson e = OrderedJson::object();
        e.set("hsn", r.hsn);
        e.set("description", r.description);
        e.set("uqc", r.uqc);
        e.set("quantity", r.quantity);
        e.set("taxable_value", r.taxableValue);
        e.set("cgst", r.cgst);
        e.set("sgst", r.sgst);
        e.set("igst", r.igst);
        e.set("total_tax", r.totalTax);
        hsn.append(std::move(e));
    }
    o.set("hsn_summary", std::move(hsn));
    // Invoices whose customer GSTIN was flagged are listed apart, with the invoice number needed
    // to find and correct them. They do not stop the report.
    OrderedJson bad = OrderedJson::array();
    for (const Gstr1GstinWarning& w : g.badGstins) {
        OrderedJson e = OrderedJson::object();
        e.set("invoice_no", w.invoiceNo);
        e.set("customer_gstin", w.customerGstin);
        bad.append(std::move(e));
    }
    o.set("invalid_gstins", std::move(bad));
    o.set("total_taxable", g.totalTaxable);
    o.set("total_cgst", g.totalCgst);
    o.set("total_sgst", g.totalSgst);
    o.set("total_igst", g.totalIgst);
    o.set("total_tax", g.totalTax);
    return o;
}

OrderedJson toJson(const Gstr3bReturnData& g) {
    OrderedJson o = OrderedJson::object();
    o.set("period", periodJson(g.period));
    o.set("taxable_turnover", g.taxableTurnover);
    o.set("output_cgst", g.outputCgst);
    o.set("output_sgst", g.outputSgst);
    o.set("output_igst", g.outputIgst);
    o.set("purchases", g.purchases);
    o.set("itc_estimated", g.itcEstimated);
    o.set("itc_cgst", g.itcCgst);
    o.set("itc_sgst", g.itcSgst);
    o.set("itc_igst", g.itcIgst);
    o.set("net_cgst", g.netCgst);
    o.set("net_sgst", g.netSgst);
    o.set("net_igst", g.netIgst);
    o.set("total_net_payable", g.totalNetPayable);
    return o;
}

// The period is a separate argument because it comes from the caller's options; it shows which
// turnover the estimate rests on.
OrderedJson toJson(const IncomeTaxEstimate& e, const ReportPeriod& period) {
    OrderedJson o = OrderedJson::object();
    o.set("period", periodJson(period));
    o.set("rules_year", e.rulesYear);
    // The professional flag selects the name of the presumptive tax section: 44ADA for
    // professions, 44AD for other businesses.
    o.set("scheme", e.professional ? QStringLiteral("44ADA") : QStringLiteral("44AD"));
    o.set("turnover", e.turnover);
    o.set("digital_receipts", e.digitalReceipts);
    o.set("cash_receipts", e.cashReceipts);
    o.set("presumptive_profit", e.presumptiveProfit);
    o.set("standard_deductions", e.standardDeductions);
    o.set("old_taxable_income", e.oldTaxableIncome);
    o.set("old_tax", e.oldTax);
    o.set("new_taxable_income", e.newTaxableIncome);
    o.set("new_tax", e.newTax);
    o.set("recommendation", e.recommendation);
    o.set("saving", e.saving);
    return o;
}

// Returns a bare array, not an object, so an empty day prints as an empty list. Rows keep the
// order they arrive in, which running_balance depends on to make sense from one row to the next.
OrderedJson toJson(const QList<DaybookItem>& items) {
    OrderedJson a = OrderedJson::array();
    for (const DaybookItem& d : items) {
        OrderedJson e = OrderedJson::object();
        e.set("date", d.date.toString());
        e.set("party_name", d.partyName);
        e.set("payment_mode", d.paymentMode);
        e.set("money_in", d.moneyIn);
        e.set("money_out", d.moneyOut);
        e.set("running_balance", d.runningBalance);
        e.set("particulars", d.particulars);
        a.append(std::move(e));
    }
    return a;
}

// Writes a file in one piece; the path is printed back.
OrderedJson written(const QString& path, const QByteArray& bytes) {
    try {
        PrivateFiles::write(path, bytes);
    } catch (const FileWriteError& e) {
        // Turned into a Failure so that a write error reaches the user in the same form as the
        // command's other errors.
        throw Failure(QString::fromUtf8(e.what()));
    }
    OrderedJson o = OrderedJson::object();
    // Made absolute so that a relative --out still tells the user exactly where the file is.
    o.set("path", QFileInfo(path).absoluteFilePath());
    o.set("bytes", static_cast<double>(bytes.size()));
    return o;
}

QString outPath(const Args& a, const QString& fileName) {
    // An explicit --out wins and is used as given; the documents folder is looked up only without
    // it, so the command still works where no such folder is known.
    if (a.has("--out")) return a.value("--out");
    const QString dir = Platform::paths().documentsDir();
    if (dir.isEmpty()) throw Failure(QStringLiteral("no documents folder is known: give --out FILE"));
    return QDir(dir).filePath(fileName);
}

}  // namespace

CommandResult reportCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("report");
    // The option list is shared by all reports, so an option that a report does not use, such as
    // --date with pnl, is accepted and has no effect.
    const Args a = parseArgs(raw, {"--from", "--to", "--period", "--fy", "--date"}, cmd);
    expectPositional(a, 1, cmd);
    const QString what = a.positional.at(0);
    ShopReader shop(services);
    CaAccountingService ca(shop.db());
    const QString biz = shop.businessId();
    // Read once, so the default period and the daybook's date come from the same day even if
    // midnight passes during the run.
    const QDate now = today();
    if (what == QLatin1String("daybook")) {
        const QDate day = a.has("--date") ? dateOption(a, "--date", cmd) : now;
        return toJson(ca.generateDaybook(biz, day));
    }
    if (what == QLatin1String("pnl"))
        return toJson(ca.generateProfitAndLoss(biz, periodOf(a, CaAccountingService::defaultPnlPeriod(now), cmd)));
    if (what == QLatin1String("balance-sheet")) return toJson(ca.generateBalanceSheet(biz));
    if (what == QLatin1String("gstr1"))
        return toJson(ca.generateGstr1Return(biz, periodOf(a, CaAccountingService::defaultGstPeriod(now), cmd)));
    if (what == QLatin1String("gstr3b"))
        return toJson(ca.generateGstr3bReturn(biz, periodOf(a, CaAccountingService::defaultGstPeriod(now), cmd)));
    if (what == QLatin1String("itr")) {
        // The financial year's turnover so far (or the whole year asked for).
        const ReportPeriod period = periodOf(a, CaAccountingService::defaultPnlPeriod(now), cmd);
        const double turnover = ca.generateProfitAndLoss(biz, period).grossSales;
        // Without a shop the sector falls back to retail, since the estimate needs some sector to
        // choose its scheme.
        const BusinessSector sector = shop.business() ? shop.business()->sector : BusinessSector::retail;
        // The tax year follows the first day of the period. A range from 2025-03-01 to 2025-05-31
        // is therefore estimated under the year that contains 1 March 2025, although most of its
        // days fall in the next one.
        return toJson(estimateIncomeTax(turnover, sector, ReportPeriod::financialYearStart(period.from)), period);
    }
    throw UsageError(QStringLiteral("unknown report \"") + what + QLatin1Char('"'), commandHelp(cmd));
}

CommandResult exportCommand(AppServices& services, const QStringList& raw) {
    const QString cmd = QStringLiteral("export");
    const Args a = parseArgs(raw, {"--period", "--format", "--out"}, cmd);
    expectPositional(a, 1, cmd);
    const QString what = a.positional.at(0);
    ShopReader shop(services);
    const QString biz = shop.businessId();
    if (what == QLatin1String("gstr1")) {
        // Unlike "report gstr1", the export has no default month: the period must be named, and
        // only as a month.
        const QString periodText = required(a, "--period", "export");
        const auto period = ReportPeriod::parseMonth(periodText);
        if (!period) throw UsageError(QStringLiteral("--period expects a month YYYY-MM"), commandHelp(cmd));
        const QString format = a.value("--format", QStringLiteral("csv"));
        if (format != QLatin1String("csv") && format != QLatin1String("json"))
            throw UsageError(QStringLiteral("--format must be csv or json"), commandHelp(cmd));
        if (format == QLatin1String("json")) {
            // The JSON form needs the shop's own record to build from, so it stops here without
            // one, while the CSV form below goes on with an empty name and GSTIN.
            if (!shop.business()) throw Failure(QStringLiteral("no shop is set up in this data folder"));
            const Gstr1Json g = Gstr1Json::build(shop.db(), *shop.business(), *period);
            QString file = GstrExport::fileName(periodText.trimmed());
            // Drops the last four characters, the length of ".csv", so that ".json" replaces the
            // extension and both formats share one base name.
            file.chop(4);
            OrderedJson o = written(outPath(a, file + QStringLiteral(".json")), g.json.toJson());
            OrderedJson warnings = OrderedJson::array();
            for (const QString& w : g.warnings) warnings.append(w);
            // Added to the path and size that written() returned, so the file is already in place
            // when the warnings are shown.
            o.set("warnings", std::move(warnings));
            return o;
        }
        const QString name = shop.business() ? shop.business()->name : QString();
        const QString gstin = shop.business() ? shop.business()->gstin.value_or(QString()) : QString();
        const QString text =
            GstrExport::csv(name, gstin, GstrExport::invoicesOf(shop.db(), biz, *period), periodText.trimmed());
        // The month is trimmed before it goes into the file name, so stray spaces around the
        // option's value do not end up there.
        return written(outPath(a, GstrExport::fileName(periodText.trimmed())), text.toUtf8());
    }
    if (what == QLatin1String("ca-package")) {
        CaAccountingService ca(shop.db());
        const QDate now = today();
        // The package takes both periods from today's date: the default profit period and the
        // default GST period. --period is not read in this branch.
        const QString text = ca.exportCaAuditCsv(biz, CaAccountingService::defaultPnlPeriod(now),
                                                 CaAccountingService::defaultGstPeriod(now),
                                                 Platform::clock().now().toDateTime());
        // The date in the name keeps packages of different days apart: one made on 4 July 2025 is
        // ca_package_2025_07_04.csv. A second one on the same day gets the same name.
        return written(outPath(a, QStringLiteral("ca_package_") + now.toString(QStringLiteral("yyyy_MM_dd")) +
                                      QStringLiteral(".csv")),
                       text.toUtf8());
    }
    // Without --out the value is empty, which exportOndc takes as a request for its own default
    // path. It opens its own ShopReader, so nothing read here is passed on.
    if (what == QLatin1String("ondc")) return exportOndc(services, a.value("--out"));
    throw UsageError(QStringLiteral("unknown export \"") + what + QLatin1Char('"'), commandHelp(cmd));
}

}  // namespace tijorix::cli
