/*
 * Builds the dashboard at chosen widths and checks the amounts, texts and charts it shows. A
 * typical case opens a shop, records entries through the app state, shows the screen and reads
 * named child widgets back. The width decides whether the compact or the executive layout is on
 * show, so several cases resize one screen to compare the two. Entries added while a screen is
 * open reach it through the event loop, which is why events are processed before the figures are
 * read again. The width rule and the chart series are also checked directly, without a screen.
 */
#include "app/app_context.h"
#include "components/auto_fit_text.h"
#include "components/clamped_label.h"
#include "components/status_pill.h"
#include "db/db_service.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "dashboard/dashboard_screen.h"
#include "dashboard/executive_dashboard_screen.h"
#include "sectors/sector_service.h"
#include "state/app_state.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QApplication>
#include <QAreaSeries>
#include <QPointer>
#include <QBarSet>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QTableWidget>

namespace tijorix::testing {
namespace {

using ui::DashboardFigures;
using ui::DashboardScreen;
using ui::ExecutiveDashboardScreen;

// Texts a user sees under a widget: labels, clamped labels, fitted figures, pills.
QStringList visibleTexts(const QWidget* root) {
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Visibility is judged up to the window, not just up to root, so a layout that is itself
        // hidden yields no texts at all.
        if (!w->isVisibleTo(root->window())) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
        else if (auto* c = qobject_cast<ui::ClampedLabel*>(w)) out << c->text();
        else if (auto* a = qobject_cast<ui::AutoFitText*>(w)) out << a->text();
        else if (auto* p = qobject_cast<ui::StatusPill*>(w)) out << p->text();
        else if (auto* b = qobject_cast<QPushButton*>(w)) out << b->text();
    }
    return out;
}

class DashboardTest : public AppStateTest {
protected:
    // makeContext() reads locale, theme and prefs, so it relies on them being constructed before
    // ctxPtr.
    DashboardTest() : ctxPtr(makeContext()) {
        locale.setLanguage(QStringLiteral("en"));
    }
    std::unique_ptr<ui::AppContext> makeContext() {
        return std::make_unique<ui::AppContext>(ui::AppContext{state(), locale, theme, prefs, env.services().sectors(), env.services()});
    }
    // After restart() the state object is new; screens must see that one.
    void restartState() {
        restart();
        // The old context is destroyed here, so a screen must be built after this call, not
        // carried across it.
        ctxPtr = makeContext();
    }
    void openShop(const QString& name = QStringLiteral("Asha General Store")) {
        AppState::BusinessDetails d;
        d.name = name;
        state().ensureBusiness(d);
    }
    void sale(double amount, const QString& what = QStringLiteral("Counter sale")) {
        state().addManual(EntryType::sale, what, std::nullopt, amount);
    }
    // The size is applied a second time once pending events have run, so the test reads a layout
    // that has settled at the requested width. The caller owns the screen, which must not outlive
    // ctxPtr's context.
    std::unique_ptr<DashboardScreen> show(int width, int height = 900) {
        auto s = std::make_unique<DashboardScreen>(*ctxPtr, true);
        ui::testing::showAt(*s, width, height);
        QApplication::processEvents();
        ui::testing::showAt(*s, width, height);
        return s;
    }
    // The order is fixed as sales, expense, profit, GST, so index 2 is the profit. All four tiles
    // must exist in the compact layout, because the lookups are not checked.
    QStringList metricAmounts(DashboardScreen& s) {
        QStringList out;
        for (const char* n : {"metric_sales", "metric_expense", "metric_profit", "metric_gst"})
            out << s.compact()->findChild<QWidget*>(QString::fromLatin1(n))
                       ->findChild<ui::AutoFitText*>(QStringLiteral("amount"))->text();
        return out;
    }
    // Every KPI figure shares one object name, so the order of the result is the order of the
    // child widgets; the tests expect sales, expense, profit, GST.
    QStringList kpiAmounts(DashboardScreen& s) {
        QStringList out;
        for (auto* a : s.executive()->findChildren<ui::AutoFitText*>(QStringLiteral("kpiAmount"))) out << a->text();
        return out;
    }
    // The spy is attached before the question is asked, so the answer cannot slip past it. The
    // busy check right after ask() also requires that the answer arrives later, through the event
    // loop. A failed ASSERT leaves only this helper, not the calling test.
    void askAndWait(ExecutiveDashboardScreen& e, const QString& q) {
        QSignalSpy spy(&e, &ExecutiveDashboardScreen::answerReady);
        e.ask(q);
        ASSERT_TRUE(e.copilotBusy());
        ASSERT_TRUE(spy.wait(3000));
    }

    // Members are constructed in declaration order and destroyed in reverse. Keep ctxPtr last, so
    // that the objects its context is made from exist before it and outlast it.
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs prefs;
    std::unique_ptr<ui::AppContext> ctxPtr;
};

TEST_F(DashboardTest, SmallShopCompactFiguresAndEntries) {
    openShop();
    sale(1000.6, QStringLiteral("Chai patti"));
    state().addManual(EntryType::expense, std::nullopt, std::nullopt, 250);
    state().addManual(EntryType::purchase, QStringLiteral("Stock from mandi"), std::nullopt, 100);
    auto s = show(420);
    ASSERT_FALSE(s->showsExecutive());
    // Whole rupees, rounded, in Indian grouping; profit = 1000.6 - 250 - 100.
    EXPECT_EQ(metricAmounts(*s), (QStringList{"₹1,001", "₹250", "₹651", "₹0"}));
    const QStringList texts = visibleTexts(s->compact());
    EXPECT_TRUE(texts.contains(QStringLiteral("Namaste, Asha 👋"))) << texts.join('|').toStdString();
    // An exact date can be expected only while the test clock stands on that day.
    EXPECT_TRUE(texts.contains(QStringLiteral("Sunday, 15 March")));
    // Newest first; an entry without a description shows its type's name.
    QStringList titles, amounts;
    for (auto* t : s->compact()->findChildren<ui::ClampedLabel*>(QStringLiteral("entryTitle"))) titles << t->text();
    for (auto* a : s->compact()->findChildren<QLabel*>(QStringLiteral("entryAmount"))) amounts << a->text();
    EXPECT_EQ(titles, (QStringList{"Stock from mandi", "expense", "Chai patti"}));
    // The sign follows the entry type: a sale brings money in, a purchase or an expense takes it
    // out.
    EXPECT_EQ(amounts, (QStringList{"-₹100", "-₹250", "+₹1,001"}));
}

TEST_F(DashboardTest, NewShopShowsZerosEmptyListAndChartFloor) {
    openShop();
    auto s = show(420);
    EXPECT_EQ(metricAmounts(*s), (QStringList{"₹0", "₹0", "₹0", "₹0"}));
    // With every figure at zero the axis still gets a height, so the empty chart has a scale to
    // draw against.
    EXPECT_DOUBLE_EQ(s->figures().chartMax(), 130);
    EXPECT_TRUE(visibleTexts(s->compact()).contains(QStringLiteral("Koi transaction nahi hai")));
    // With nothing owed the card is not created at all, rather than shown empty.
    EXPECT_EQ(s->compact()->findChild<QWidget*>(QStringLiteral("duesCard")), nullptr);
}

TEST_F(DashboardTest, LossIsShownAsALossOnBothLayouts) {
    openShop();
    sale(500);
    state().addManual(EntryType::expense, QStringLiteral("Rent"), std::nullopt, 1750);
    auto s = show(420);
    EXPECT_EQ(metricAmounts(*s)[2], QStringLiteral("-₹1,250"));
    auto* chart = s->compact()->findChild<QChartView*>(QStringLiteral("overviewChart"));
    auto* bars = qobject_cast<QStackedBarSeries*>(chart->chart()->series().first());
    // Set 0 holds sales at category 0 and set 2 holds profit at category 2. The loss of 500 -
    // 1,750 = -1,250 is drawn as 0, while the tile keeps the minus sign.
    EXPECT_DOUBLE_EQ(bars->barSets()[2]->at(2), 0.0);  // profit bar flat
    EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(0), 500.0);

    ui::testing::showAt(*s, 1400);
    ASSERT_TRUE(s->showsExecutive());
    // The shop's own figures: a loss is a loss, zero GST is zero.
    EXPECT_EQ(kpiAmounts(*s), (QStringList{"₹500", "₹1,750", "-₹1,250", "₹0"}));
    EXPECT_FALSE(s->executive()->showsExample());
    EXPECT_EQ(s->executive()->findChild<QWidget*>(QStringLiteral("examplePill")), nullptr);
}

TEST_F(DashboardTest, ExecutiveShowsOwnEntriesStockAndDues) {
    openShop();
    sale(500, QStringLiteral("Takeaway thali"));
    const Customer ravi = addCustomer(QStringLiteral("Ravi"), 300);
    addItem(QStringLiteral("Basmati rice"), 2, 80, QStringLiteral("kg"));
    // This is a copy, so the new threshold counts only once saveItem() has stored it, and that
    // must happen before the screen is built.
    Item low = state().items().first();
    low.reorderThreshold = 5;
    state().saveItem(low);
    auto s = show(1400);
    ASSERT_TRUE(s->showsExecutive());
    auto* table = s->executive()->findChild<QTableWidget*>(QStringLiteral("transactionsTable"));
    ASSERT_NE(table, nullptr);
    // The sale alone makes a row; the customer's due of 300 appears in the dues total and not as a
    // transaction.
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Sale"));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("Takeaway thali"));
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("₹500"));
    const QStringList texts = visibleTexts(s->executive());
    EXPECT_TRUE(texts.contains(QStringLiteral("Basmati rice"))) << texts.join('|').toStdString();
    // A product from the sample data must not appear next to the shop's own stock.
    EXPECT_FALSE(texts.contains(QStringLiteral("🥛 Milk")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Total amount: ₹300")));
    // Today's sale is in the chart of the day.
    EXPECT_TRUE(texts.contains(QStringLiteral("₹500  ·  10 AM")));
}

TEST_F(DashboardTest, ChartPeriodsCoverSalesBeyondTheRecentList) {
    openShop();
    const QDate today = Platform::clock().now().toDateTime().date();
    LedgerEntry old;
    old.id = QStringLiteral("e_old");
    old.businessId = state().business()->id;
    old.type = EntryType::sale;
    old.amount = 4200;
    // The entry is given its own past date and goes straight to the database. Eleven hours after
    // the start of the day keeps it well inside that day's bucket.
    old.createdAt = Timestamp::fromDateTime(today.addDays(-20).startOfDay().addSecs(3600 * 11));
    env.services().db().addEntry(old);
    // 120 newer entries push the old sale out of the recent list, which stops at 100. A series
    // built from that list alone would miss the 4,200.
    for (int i = 0; i < 120; ++i) state().addManual(EntryType::expense, QStringLiteral("Chai"), std::nullopt, 10);
    sale(300);
    ASSERT_EQ(state().recentEntries().size(), 100);

    // Period 1 reaches back a week and sees just today's 300; period 2 covers 30 days and sees
    // 4,200 + 300 = 4,500 in two orders. The 120 expenses count in neither.
    const auto week = DashboardFigures::salesSeries(state(), 1, today);
    const auto month = DashboardFigures::salesSeries(state(), 2, today);
    EXPECT_DOUBLE_EQ(week.total, 300);
    EXPECT_EQ(week.orders, 1);
    EXPECT_DOUBLE_EQ(month.total, 4500);
    EXPECT_EQ(month.orders, 2);
    // Today is the last bucket, index 29, so a sale 20 days earlier falls in 29 - 20 = 9.
    EXPECT_DOUBLE_EQ(month.points.at(9).y(), 4200);  // 20 days before the last of 30 buckets
}

TEST_F(DashboardTest, TheHiddenLayoutCatchesUpWhenShown) {
    openShop();
    sale(100);
    auto s = show(1400);
    ASSERT_TRUE(s->showsExecutive());
    // Changes while the wide layout is shown reach the compact one when the
    // window narrows, and back.
    sale(400);
    // The change has to travel through the event loop before the visible figures are read: 100 +
    // 400 = 500.
    QApplication::processEvents();
    EXPECT_EQ(kpiAmounts(*s).first(), QStringLiteral("₹500"));
    ui::testing::showAt(*s, 420);
    ASSERT_FALSE(s->showsExecutive());
    EXPECT_EQ(metricAmounts(*s).first(), QStringLiteral("₹500"));
    // Recorded while the compact layout is showing, so the executive one must pick it up on its
    // return: 500 + 250 = 750.
    sale(250);
    QApplication::processEvents();
    ui::testing::showAt(*s, 1400);
    ASSERT_TRUE(s->showsExecutive());
    EXPECT_EQ(kpiAmounts(*s).first(), QStringLiteral("₹750"));
}

TEST_F(DashboardTest, EmptyShopShowsSampleMarkedAsExample) {
    openShop();
    auto s = show(1400);
    ASSERT_TRUE(s->showsExecutive());
    EXPECT_TRUE(s->executive()->showsExample());
    // The sample figures agree with each other: 2,36,950 - 48,320 = 1,88,630.
    EXPECT_EQ(kpiAmounts(*s), (QStringList{"₹2,36,950", "₹48,320", "₹1,88,630", "₹36,000"}));
    EXPECT_NE(s->executive()->findChild<QWidget*>(QStringLiteral("exampleNote")), nullptr);
    // A lower bound, so further cards may carry the pill without breaking the test.
    EXPECT_GE(s->executive()->findChildren<ui::StatusPill*>(QStringLiteral("examplePill")).size(), 4);
    // The first sale replaces every sample figure, not only the sales one.
    sale(500);
    QApplication::processEvents();
    EXPECT_FALSE(s->executive()->showsExample());
    EXPECT_EQ(kpiAmounts(*s), (QStringList{"₹500", "₹0", "₹500", "₹0"}));
}

TEST_F(DashboardTest, PrivacyMasksAmountsButNotChartBars) {
    openShop();
    sale(800);
    addCustomer(QStringLiteral("Meena"), 120);
    // The preference is stored first and the state restarted afterwards, so the new state finds
    // privacy mode on when it loads. The context has to be remade with it, which restartState()
    // does.
    env.prefs().setBool(QStringLiteral("app_privacy_mode"), true);
    restartState();
    auto s = show(420);
    ASSERT_TRUE(state().privacyMode());
    for (const QString& a : metricAmounts(*s)) EXPECT_EQ(a, QStringLiteral("₹ •••••"));
    for (auto* l : s->compact()->findChildren<QLabel*>(QStringLiteral("dueAmount"))) EXPECT_EQ(l->text(), "₹ •••••");
    for (auto* l : s->compact()->findChildren<QLabel*>(QStringLiteral("entryAmount"))) EXPECT_EQ(l->text(), "₹ •••••");
    auto* chart = s->compact()->findChild<QChartView*>(QStringLiteral("overviewChart"));
    // The bar keeps the real 800: masking applies to the written amounts and leaves the chart data
    // alone.
    EXPECT_DOUBLE_EQ(qobject_cast<QStackedBarSeries*>(chart->chart()->series().first())->barSets()[0]->at(0), 800.0);
    ui::testing::showAt(*s, 1400);
    for (const QString& a : kpiAmounts(*s)) EXPECT_EQ(a, QStringLiteral("₹ •••••"));
    const QStringList texts = visibleTexts(s->executive());
    EXPECT_FALSE(texts.join(' ').contains(QStringLiteral("₹800")));
}

// Six parties owe 10 to 60. The settled one at 0 and the one with an advance of -50 owe nothing,
// so the count is 6 and not 8, while three amounts are listed.
TEST_F(DashboardTest, DuesCardCountsAllListsFirstThree) {
    openShop();
    for (int i = 1; i <= 6; ++i) addCustomer(QStringLiteral("Party %1").arg(i), 10 * i);
    addCustomer(QStringLiteral("Settled"), 0);
    addCustomer(QStringLiteral("Advance"), -50);
    auto s = show(420);
    auto* dues = s->compact()->findChild<QWidget*>(QStringLiteral("duesCard"));
    ASSERT_NE(dues, nullptr);
    EXPECT_EQ(dues->findChild<QLabel*>(QStringLiteral("duesCount"))->text(), QStringLiteral("6 Parties"));
    EXPECT_EQ(dues->findChildren<QLabel*>(QStringLiteral("dueAmount")).size(), 3);
}

// One row of the width rule: the window's width, the dashboard's own width inside it, and whether
// the executive layout is expected.
struct WidthCase {
    int window;
    int dashboard;
    bool executive;
};
class DashboardWidthTest : public ::testing::TestWithParam<WidthCase> {};
TEST_P(DashboardWidthTest, ChoosesLayout) {
    const auto& c = GetParam();
    EXPECT_EQ(DashboardScreen::useExecutive(c.window, c.dashboard), c.executive);
}
// Both limits must be met: the window at least 900 wide and the dashboard at least 720. At 1400
// and 719 the dashboard is too narrow; at 800 and 800 it is wide enough but the window is not. The
// pairs 900/899 and 720/719 pin each limit to the pixel.
INSTANTIATE_TEST_SUITE_P(Breakpoints, DashboardWidthTest,
                         ::testing::Values(WidthCase{900, 900, true}, WidthCase{899, 899, false},
                                           WidthCase{1400, 720, true}, WidthCase{1400, 719, false},
                                           WidthCase{800, 800, false}));

// Every series drawn in a chart (an area's boundary lines too) is freed with
// the chart when the dashboard rebuilds or closes, on both layouts.
TEST_F(DashboardTest, ChartSeriesGoWithTheirChart) {
    openShop();
    sale(500);
    for (const int width : {1400, 420}) {
        SCOPED_TRACE(width);
        auto s = show(width);
        // A QPointer turns null when its object is deleted, so the list can be checked after the
        // screen is gone without touching freed memory.
        QList<QPointer<QObject>> series;
        for (auto* view : s->findChildren<QChartView*>()) {
            for (QAbstractSeries* one : view->chart()->series()) {
                series << QPointer<QObject>(one);
                // An area's boundary lines are not listed by the chart as series of their own, so
                // they are collected through the area.
                if (auto* area = qobject_cast<QAreaSeries*>(one))
                    series << QPointer<QObject>(area->upperSeries()) << QPointer<QObject>(area->lowerSeries());
            }
        }
        ASSERT_GE(series.size(), 1);
        s->executive()->setChartPeriod(1);  // a rebuild drops the old chart
        s.reset();
        // Objects released with deleteLater() wait for a DeferredDelete event. No event loop runs
        // here, so those events are delivered by hand before the pointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& one : series) EXPECT_TRUE(one.isNull()) << (one ? qPrintable(one->metaObject()->className()) : "");
    }
}

TEST_F(DashboardTest, ResizingSwitchesLayoutAndKeepsCopilotState) {
    openShop();
    sale(500);
    auto s = show(1000);
    EXPECT_TRUE(s->showsExecutive());
    // The period is set to something other than what a fresh layout is expected to hold, then read
    // back after a trip through the compact layout. It survives only if the executive layout keeps
    // its state while hidden.
    s->executive()->setChartPeriod(2);
    ui::testing::showAt(*s, 899);
    EXPECT_FALSE(s->showsExecutive());
    EXPECT_TRUE(s->compact()->isVisible());
    ui::testing::showAt(*s, 1280);
    EXPECT_TRUE(s->showsExecutive());
    EXPECT_EQ(s->executive()->chartPeriod(), 2);
}

TEST_F(DashboardTest, CopilotAnswersFromOwnFigures) {
    openShop();
    sale(500);
    state().addManual(EntryType::expense, QStringLiteral("Rent"), std::nullopt, 1750);
    addCustomer(QStringLiteral("Ravi"), 300);
    auto s = show(1400);
    ExecutiveDashboardScreen& e = *s->executive();
    askAndWait(e, QStringLiteral("How was my sales today?"));
    EXPECT_FALSE(e.copilotBusy());
    EXPECT_TRUE(e.copilotAnswer().contains(QStringLiteral("₹500"))) << e.copilotAnswer().toStdString();
    EXPECT_TRUE(e.copilotAnswer().contains(QStringLiteral("-₹1,250")));
    // This is the sample sales figure without grouping; finding it would mean the answer was drawn
    // from the example data.
    EXPECT_FALSE(e.copilotAnswer().contains(QStringLiteral("236950")));
    // Payments before GST; the shop's own dues, no invented parties.
    EXPECT_TRUE(e.copilotContext(QStringLiteral("udhaar report")).startsWith(QStringLiteral("Kul pending udhaar ₹300")));
    // Sales rule first even when stock is named too.
    EXPECT_TRUE(e.copilotContext(QStringLiteral("aaj ka stock")).startsWith(QStringLiteral("Aaj ki sales")));
    // The word is matched inside a longer one: "restocking?" reaches the stock rule. No item was
    // added, so the reply says nothing is low.
    EXPECT_TRUE(e.copilotContext(QStringLiteral("restocking?")).startsWith(QStringLiteral("Koi item low stock")));
}

TEST_F(DashboardTest, CopilotIgnoresBlankAndKeepsLaterAnswer) {
    openShop();
    auto s = show(1400);
    ExecutiveDashboardScreen& e = *s->executive();
    // Spaces alone count as no question, so the copilot never becomes busy.
    e.ask(QStringLiteral("   "));
    EXPECT_FALSE(e.copilotBusy());
    e.questionInput()->setText(QStringLiteral("  GST report "));
    // Attached after the blank question and before the click, so the two expected signals belong
    // to the two real questions.
    QSignalSpy spy(&e, &ExecutiveDashboardScreen::answerReady);
    s->executive()->findChild<QPushButton*>(QStringLiteral("copilotSend"))->click();
    EXPECT_EQ(e.questionInput()->text(), QStringLiteral("GST report"));
    // Asked while the first answer is still pending. Both questions signal, hence the wait for
    // two, but the answer left standing must be that of the later one.
    e.ask(QStringLiteral("low stock"));
    while (spy.size() < 2) ASSERT_TRUE(spy.wait(3000));
    EXPECT_FALSE(e.copilotBusy());
    EXPECT_TRUE(e.copilotAnswer().contains(QStringLiteral("Koi item low stock"))) << e.copilotAnswer().toStdString();
}

TEST_F(DashboardTest, MissingScreensAreDisabledWithTooltip) {
    openShop();
    auto s = show(1400);
    int actions = 0;
    for (auto* b : s->findChildren<QPushButton*>()) {
        // The property marks a button that leads to another screen; property() returns an invalid
        // QVariant where it was not set, so other buttons are skipped. The search starts at the
        // dashboard itself and covers both layouts.
        if (!b->property("targetScreen").isValid()) continue;
        ++actions;
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_FALSE(b->toolTip().isEmpty());
    }
    // Guards against the loop passing because it found nothing to check: at least nine such
    // buttons must turn up.
    EXPECT_GT(actions, 8);
}

TEST_F(DashboardTest, LongNamesStayInsideTheirCards) {
    // Names that are hard to wrap: one very long Devanagari word followed by emoji, and one
    // unbroken run of emoji without a space.
    const QString names[] = {
        QStringLiteral("श्रीगणेशकिरानाभंडारएवंजनरलस्टोर्सप्राइवेटलिमिटेडमहाराष्ट्रपुणेशाखा 🛒🛒🛒 दुकान"),
        QStringLiteral("🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪🏪"),
    };
    for (const QString& name : names) {
        openShop(name);
        for (int width : {420, 1280}) {
            auto s = show(width);
            // The two widths land on opposite sides of the breakpoint, so each name is tried in
            // both layouts, each with its own label name.
            QWidget* root = width > 900 ? static_cast<QWidget*>(s->executive()) : s->compact();
            auto* label = root->findChild<ui::ClampedLabel*>(width > 900 ? "executiveName" : "greetingName");
            ASSERT_NE(label, nullptr);
            // The label's position is relative to its parent, so it is mapped to the dashboard's
            // coordinates before being compared with the dashboard's width.
            const QRect inWindow(label->mapTo(s.get(), QPoint(0, 0)), label->size());
            EXPECT_LE(inWindow.right(), s->width()) << width;
            // The label must be as tall as its text needs at the width it was given, with one
            // pixel allowed for rounding; otherwise lines would be cut off.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()) - 1);
        }
    }
}

}  // namespace
}  // namespace tijorix::testing
