#pragma once

#include "accounting/report_period.h"
#include "foundation/timestamp.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace tijorix {

// One line of the day book.
struct DaybookItem {
    Timestamp date;
    QString partyName;
    QString paymentMode;
    double moneyIn = 0;
    double moneyOut = 0;
    double runningBalance = 0;
    QString particulars;
};

struct ProfitAndLossStatement {
    ReportPeriod period;
    double grossSales = 0;    // taxable value of sales: the tax of invoices is not income
    double salesReturns = 0;  // always 0
    double netSales = 0;
    double purchases = 0;
    double cogs = 0;
    double grossProfit = 0;
    double grossMarginPercent = 0;
    QList<QPair<QString, double>> expensesByCategory;  // in the order first met, newest first
    double totalExpenses = 0;
    double netProfit = 0;
    double netMarginPercent = 0;
};

struct BalanceSheetStatement {
    double cashInHand = 0;
    double bankBalance = 0;
    double receivables = 0;
    double inventoryValue = 0;
    double totalAssets = 0;
    double payables = 0;
    double gstPayable = 0;
    double capital = 0;
    double totalLiabilitiesAndEquity = 0;
};

struct Gstr1B2BRecord {
    QString customerGstin;
    QString customerName;
    QString invoiceNo;
    QDate invoiceDate;
    double invoiceValue = 0;
};

struct Gstr1HsnRecord {
    QString hsn;
    QString description;
    QString uqc;
    double quantity = 0;
    double taxableValue = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double totalTax = 0;
};

// An invoice whose buyer GSTIN is 15 characters long but not a valid GSTIN:
// it is counted as a sale to an unregistered buyer, and listed so that the
// owner can correct it.
struct Gstr1GstinWarning {
    QString invoiceNo;
    QString customerGstin;
};

struct Gstr1ReturnData {
    ReportPeriod period;
    QList<Gstr1B2BRecord> b2b;           // newest invoice first
    QList<Gstr1HsnRecord> hsnSummary;    // in order of first appearance
    QList<Gstr1GstinWarning> badGstins;  // newest invoice first
    int invoiceCount = 0;
    double totalTaxable = 0;
    double totalCgst = 0;
    double totalSgst = 0;
    double totalIgst = 0;
    double totalTax = 0;
};

struct Gstr3bReturnData {
    ReportPeriod period;
    double taxableTurnover = 0;
    double outputCgst = 0;
    double outputSgst = 0;
    double outputIgst = 0;
    double purchases = 0;
    // Purchases carry no tax split in the books: the input tax credit is an
    // estimate (9 % + 9 % of the period's purchases).
    bool itcEstimated = true;
    double itcCgst = 0;
    double itcSgst = 0;
    double itcIgst = 0;
    double netCgst = 0;
    double netSgst = 0;
    double netIgst = 0;
    double totalNetPayable = 0;
};

}  // namespace tijorix
