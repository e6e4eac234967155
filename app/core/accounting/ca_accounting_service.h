#pragma once

#include "accounting/statements.h"

#include <QDateTime>

namespace tijorix {

class DbService;

// The statements a chartered accountant asks for, computed in SQL over the
// whole of each period (no row limits) and written nowhere:
//  - sales are the taxable values (the GST of an invoice goes to the GST
//    liability, not to income);
//  - a payment received from a customer (type paymentReceived, or a sale
//    entry of category "payments" as older versions stored it) is money in
//    for the day book and never a sale;
//  - a payment to a supplier (an expense of category "supplier_payment")
//    is money out for the day book and never an expense: the purchase that
//    raised the payable already is the cost.
// Database failures throw DbError to the caller.
class CaAccountingService {
public:
    explicit CaAccountingService(DbService& db) : db_(db) {}

    // Every entry of one day, newest first, with the running balance of the
    // day counted oldest first from 0.
    QList<DaybookItem> generateDaybook(const QString& businessId, const QDate& day);
    ProfitAndLossStatement generateProfitAndLoss(const QString& businessId, const ReportPeriod& period);
    BalanceSheetStatement generateBalanceSheet(const QString& businessId);
    Gstr1ReturnData generateGstr1Return(const QString& businessId, const ReportPeriod& period);
    Gstr3bReturnData generateGstr3bReturn(const QString& businessId, const ReportPeriod& period);

    // The compliance package text: profit and loss of pnlPeriod, balance
    // sheet as of now, GSTR-1 HSN summary of gstrPeriod.
    QString exportCaAuditCsv(const QString& businessId, const ReportPeriod& pnlPeriod,
                             const ReportPeriod& gstrPeriod, const QDateTime& now);

    // Default periods: the financial year to date for the profit and loss
    // statement, the current month for the GST returns.
    static ReportPeriod defaultPnlPeriod(const QDate& today) { return ReportPeriod::financialYearToDate(today); }
    static ReportPeriod defaultGstPeriod(const QDate& today) { return ReportPeriod::month(today); }

    // Stock valuation: stock times unit cost (the purchase rate, or 75 % of
    // the selling rate when no purchase rate is set), over all items.
    double stockValuation(const QString& businessId);

private:
    DbService& db_;
};

// Writes the GSTR-1 invoice register of a period as CSV (see the text of
// each row in the source) to <folder>/gstr1_<period with _>.csv, in one
// piece, owner-only. Returns the path. Throws FileWriteError.
class GstrExport {
public:
    struct InvoiceRow {
        QString invoiceNo;
        QDate invoiceDate;
        QString customerName;
        QString customerGstin;  // empty: "B2C"
        double subtotal = 0;
        double cgst = 0;
        double sgst = 0;
        double igst = 0;
        double total = 0;
    };
    // The CSV text, rows separated by CR LF, no line break after the last.
    static QString csv(const QString& businessName, const QString& gstin, const QList<InvoiceRow>& invoices,
                       const QString& period);
    static QString fileName(const QString& period);
    static QString exportTo(const QString& folder, const QString& businessName, const QString& gstin,
                            const QList<InvoiceRow>& invoices, const QString& period);
    // The period's invoices in register order (newest first), in one query.
    static QList<InvoiceRow> invoicesOf(DbService& db, const QString& businessId, const ReportPeriod& period);
};

}  // namespace tijorix
