/*
 * Drives the application shell from its GST reminder button through to the CA reports page. The
 * fixture builds one shell over a prepared business and installs its commands; the test finds the
 * button by its target screen id, clicks it, and then checks the page's tab, chosen period and
 * loaded return in turn.
 */
#include "accounting/ca_reports_screen.h"
#include "accounting/report_period_chooser.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "screen_test.h"
#include "shell/app_shell.h"
#include "shell/screen_ids.h"
#include "shell/shell_commands.h"

#include <QPushButton>

namespace tijorix::testing {
namespace {

using ui::AppShell;

class CaReportsShellTest : public ui::testing::ScreenTest {
protected:
    CaReportsShellTest() {
        ensureBusiness();
        shell = std::make_unique<AppShell>(ctx);
        ui::shellcommands::install(*shell);
    }
    ~CaReportsShellTest() override { shell.reset(); }
    std::unique_ptr<AppShell> shell;
};

// The dashboard's "GST filing due" reminder names last month's GSTR-1: it
// opens the CA reports on that return and that month, not on this month's.
TEST_F(CaReportsShellTest, GstReminderOpensLastMonthsGstr1) {
    show(*shell, 1280, 760);
    QPushButton* reminder = nullptr;
    waitFor([&] {
        // The button is matched by its targetScreen property, so its label may change freely, and
        // a hidden match is passed over.
        for (QPushButton* b : shell->findChildren<QPushButton*>())
            if (b->property("targetScreen").toString() == QLatin1String(ScreenIds::kCaReportsLastMonthGstr1) &&
                b->isVisible())
                reminder = b;
        return reminder != nullptr;
    });
    ASSERT_NE(reminder, nullptr);
    ASSERT_TRUE(reminder->isEnabled());
    reminder->click();
    ASSERT_TRUE(waitFor([&] { return shell->pageDepth() == 1; }));
    auto* page = shell->topPage()->findChild<ui::CaReportsScreen*>();
    // findChild looks at descendants and not at the widget itself, so the page being the reports
    // screen is tried separately.
    if (!page) page = qobject_cast<ui::CaReportsScreen*>(shell->topPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentTab(), ui::CaReportsScreen::Gstr1Tab);
    EXPECT_EQ(page->periodChooser()->choice(), ui::ReportPeriodChooser::LastMonth);
    const QDate today = Platform::clock().now().date();
    EXPECT_EQ(page->periodChooser()->gstPeriod(), ReportPeriod::lastMonth(today));
    // The return is filled in by the load, so data() is read after it ends.
    EXPECT_TRUE(waitFor([&] { return !page->isLoading(); }));
    ASSERT_TRUE(page->data().gstr1);
    EXPECT_EQ(page->data().gstr1->period, ReportPeriod::lastMonth(today));
}

}  // namespace
}  // namespace tijorix::testing
