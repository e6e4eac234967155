/*
 * Collects the figures for all report tabs in a single call, on a connection that lives only as
 * long as that call. Exceptions do not leave load(): they become the error text of an otherwise
 * empty result.
 */
#include "accounting/ca_reports_data.h"

#include "accounting/ca_accounting_service.h"
#include "db/db_service.h"

namespace tijorix::ui {

CaReportsData CaReportsData::load(const CaReportsRequest& request) {
    CaReportsData out;
    try {
        DbService db(request.dbPath);
        // Reading only: the window's own connection keeps writing meanwhile
        // (WAL lets both go on).
        db.setAccess(DbService::Access::ReadOnly);
        CaAccountingService ca(db);
        const QString& biz = request.businessId;
        // Results wait in locals until the connection is closed, and only then fill the output.
        Gstr1ReturnData gstr1 = ca.generateGstr1Return(biz, request.gstPeriod);
        Gstr3bReturnData gstr3b = ca.generateGstr3bReturn(biz, request.gstPeriod);
        ProfitAndLossStatement pnl = ca.generateProfitAndLoss(biz, request.pnlPeriod);
        BalanceSheetStatement sheet = ca.generateBalanceSheet(biz);
        QList<DaybookItem> daybook = ca.generateDaybook(biz, request.today);
        const ReportPeriod year = ReportPeriod::financialYearToDate(request.today);
        // The yearly turnover needs a second profit and loss run only if the chosen period is not
        // already the financial year to date.
        const double turnover =
            year == request.pnlPeriod ? pnl.grossSales : ca.generateProfitAndLoss(biz, year).grossSales;
        db.close();
        out.gstr1 = std::move(gstr1);
        out.gstr3b = std::move(gstr3b);
        out.pnl = std::move(pnl);
        out.balanceSheet = sheet;
        out.daybook = std::move(daybook);
        out.yearTurnover = turnover;
        out.yearPeriod = year;
    } catch (const std::exception& e) {
        // Starting afresh keeps a half-filled result from reaching the tabs.
        out = CaReportsData{};
        out.error = QString::fromUtf8(e.what());
    } catch (...) {
        out = CaReportsData{};
        out.error = QStringLiteral("unknown error");
    }
    return out;
}

}  // namespace tijorix::ui
