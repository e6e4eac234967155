#pragma once

#include "accounting/report_period.h"
#include "accounting/statements.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

namespace tijorix::ui {

// What the CA reports screen asks for: the file to read, the business, the
// periods of the GST returns and of the profit and loss statement, and the
// day whose day book is shown.
struct CaReportsRequest {
    QString dbPath;
    QString businessId;
    ReportPeriod gstPeriod;
    ReportPeriod pnlPeriod;
    QDate today;
};

// Everything the six tabs show, read in one go. A failed read leaves every
// statement empty (each tab then shows its empty text) and says why in
// `error` (for the debug log, never for the screen).
struct CaReportsData {
    std::optional<Gstr1ReturnData> gstr1;
    std::optional<Gstr3bReturnData> gstr3b;
    std::optional<ProfitAndLossStatement> pnl;
    std::optional<BalanceSheetStatement> balanceSheet;
    QList<DaybookItem> daybook;
    // The income-tax estimate works on the turnover of the financial year so
    // far (taxable sales), whatever period the other tabs show.
    double yearTurnover = 0;
    ReportPeriod yearPeriod;
    QString error;

    // Reads the statements on a database connection of its own (any thread).
    static CaReportsData load(const CaReportsRequest& request);
};

}  // namespace tijorix::ui

Q_DECLARE_METATYPE(tijorix::ui::CaReportsData)
