#include "dashboard/dashboard_figures.h"
#include "parties/customers_screen.h"
#include "state/app_state.h"
#include "support/app_state_env.h"
#include "support/raw_sql.h"

namespace tijorix::testing {
namespace {

// The dashboard and the customers screen count and sum what customers owe by
// the same rule, however a balance sits against the paisa.
class OwedFiguresTest : public AppStateTest {};

TEST_F(OwedFiguresTest, DashboardAndCustomersScreenAgree) {
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Ram Kirana");
    state().ensureBusiness(d);
    const double balances[] = {0.005, -0.004, 0.004, 1234.565, -20};
    int n = 0;
    // Balances off the paisa can only come from files of earlier versions
    // (the books refuse them now): they are written straight into the file.
    for (double b : balances) {
        const Customer c = addCustomer(QStringLiteral("C%1").arg(n++));
        execSql(env.dbPath(), QStringLiteral("UPDATE customers SET balance = %1 WHERE id = '%2'")
                                  .arg(QString::number(b, 'g', 17), c.id));
    }
    state().refresh();

    const ui::DashboardFigures f = ui::DashboardFigures::from(state());
    const ui::CustomersScreen::Totals t = ui::CustomersScreen::totalsOf(state().customers());
    EXPECT_EQ(f.debtors, 2);
    EXPECT_EQ(t.dueCount, f.debtors);
    EXPECT_DOUBLE_EQ(f.dues, 1234.58);
    EXPECT_DOUBLE_EQ(t.due, f.dues);
    EXPECT_EQ(ui::DashboardFigures::formatAmount(f.dues, false), ui::CustomersScreen::balanceText(t.due));
}

}  // namespace
}  // namespace tijorix::testing
