// The figures on the dashboards and the invoice register say what the shop's
// own records say: captions follow the amounts above them, the sales
// overview keeps to its period, counts and sums come from the whole file,
// trends only from the shop's own months, and every amount is grouped.

#include "billing/invoice_register_tab.h"
#include "billing/invoices_screen.h"
#include "components/auto_fit_text.h"
#include "components/clamped_label.h"
#include "components/stat_tile.h"
#include "components/status_pill.h"
#include "dashboard/dashboard_screen.h"
#include "dashboard/executive_dashboard_screen.h"
#include "db/db_service.h"
#include "l10n/l10n.h"
#include "parties/customers_screen.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "screen_test.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QChartView>
#include <QChart>

namespace tijorix::ui::testing {
namespace {

// Texts a user sees under a widget: labels, clamped labels, fitted figures,
// pills, buttons and stat tiles.
QStringList shownTexts(const QWidget* root) {
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root->window())) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
        else if (auto* c = qobject_cast<ClampedLabel*>(w)) out << c->text();
        else if (auto* a = qobject_cast<AutoFitText*>(w)) out << a->text();
        else if (auto* p = qobject_cast<StatusPill*>(w)) out << p->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
        else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            // Painted rows: every text the model hands the delegates.
            const QAbstractItemModel* m = v->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    for (int role = Qt::DisplayRole; role <= Qt::UserRole + 64; ++role) {
                        if (role > Qt::DisplayRole && role < Qt::UserRole) continue;
                        const QVariant d = m->data(m->index(r, c), role);
                        if (d.typeId() == QMetaType::QString) out << d.toString();
                    }
        }
    }
    return out;
}

class HonestFiguresTest : public ScreenTest {
protected:
    QDate today() const { return Platform::clock().now().toDateTime().date(); }
    // A ledger entry written straight to the file at a given day and hour.
    void entryOn(EntryType type, double amount, const QDate& day, int hour = 11) {
        LedgerEntry e;
        e.id = QStringLiteral("e_%1").arg(++serial_);
        e.businessId = state().business()->id;
        e.type = type;
        e.amount = amount;
        e.createdAt = Timestamp::fromDateTime(day.startOfDay().addSecs(3600 * hour));
        services().db().addEntry(e);
    }
    void invoiceOn(double total, const QDate& day, double tax = 0) {
        Invoice inv;
        inv.id = QStringLiteral("inv_%1").arg(++serial_);
        inv.businessId = state().business()->id;
        inv.invoiceNo = QStringLiteral("25-26/%1").arg(serial_, 4, 10, QLatin1Char('0'));
        inv.invoiceDate = Timestamp::fromDateTime(day.startOfDay().addSecs(3600 * 10));
        inv.subtotal = total - tax;
        inv.cgst = tax / 2;
        inv.sgst = tax / 2;
        inv.total = total;
        services().db().saveInvoice(inv, {});
    }
    std::unique_ptr<DashboardScreen> dashboard(int width) {
        auto s = std::make_unique<DashboardScreen>(ctx, true);
        show(*s, width, 900);
        QApplication::processEvents();
        show(*s, width, 900);
        return s;
    }
    QString caption(DashboardScreen& s, const char* card) {
        return s.compact()->findChild<QWidget*>(QString::fromLatin1(card))
            ->findChild<ClampedLabel*>(QStringLiteral("caption"))->text();
    }
    int serial_ = 0;
};

TEST_F(HonestFiguresTest, CaptionsFollowTheFiguresInEnglishAndHindi) {
    ensureBusiness();
    // Sales and an expense on an earlier day only: today has none, and says so.
    entryOn(EntryType::sale, 800, today().addDays(-3));
    entryOn(EntryType::expense, 90, today().addDays(-3));
    state().refresh();
    {
        auto s = dashboard(420);
        EXPECT_EQ(caption(*s, "metric_sales"), QStringLiteral("No sales yet today"));
        EXPECT_EQ(caption(*s, "metric_expense"), QStringLiteral("Today: ₹0"));  // not "No expenses yet"
        EXPECT_EQ(caption(*s, "metric_profit"), L10n::tr(QStringLiteral("en"), QStringLiteral("profitSoFar")));
    }

    state().addManual(EntryType::sale, QStringLiteral("Counter sale"), std::nullopt, 1200);
    const struct {
        const char* language;
        const char* salesToday;
        const char* noSales;
        const char* expensesToday;
        const char* noGst;
    } languages[] = {
        {"en", "Today: ₹1,200", "No sales yet today", "Today: ₹0", "No GST data yet"},
        {"hi", "आज: ₹1,200", "आज अभी तक कोई बिक्री नहीं", "आज: ₹0", "अभी तक कोई GST डेटा नहीं"},
    };
    for (const auto& l : languages) {
        const QString language = QString::fromLatin1(l.language);
        locale.setLanguage(language);
        auto s = dashboard(420);
        ASSERT_FALSE(s->showsExecutive());
        // ₹1,200 sold today: never "no sales yet today" under it.
        EXPECT_EQ(caption(*s, "metric_sales"), QString::fromUtf8(l.salesToday)) << l.language;
        EXPECT_NE(caption(*s, "metric_sales"), QString::fromUtf8(l.noSales));
        EXPECT_NE(caption(*s, "metric_profit"), L10n::tr(language, QStringLiteral("startSellingProfit")));
        EXPECT_EQ(caption(*s, "metric_expense"), QString::fromUtf8(l.expensesToday)) << l.language;
        // No GST invoice yet: that caption still holds.
        EXPECT_EQ(caption(*s, "metric_gst"), QString::fromUtf8(l.noGst)) << l.language;
    }
}

TEST_F(HonestFiguresTest, ATrendIsShownOnlyFromTheShopsOwnMonths) {
    ensureBusiness();
    state().addManual(EntryType::sale, QStringLiteral("Counter sale"), std::nullopt, 1100);
    {
        auto s = dashboard(420);
        // A new shop has no last month to compare with.
        EXPECT_TRUE(s->compact()->findChildren<StatusPill*>(QStringLiteral("trendChip")).isEmpty());
        InvoicesScreen invoices(ctx, true);
        show(invoices, 1280, 720);
        EXPECT_TRUE(invoices.registerTab()->tiles().at(0)->delta().isEmpty());
        EXPECT_FALSE(shownTexts(&invoices).join(QLatin1Char('|')).contains(QStringLiteral("vs last mo")));
    }
    // Last month up to the same day sold 1,000 and billed 2,000; this month
    // billed 2,500.
    const QDate sameDayLastMonth = today().addMonths(-1);
    entryOn(EntryType::sale, 1000, sameDayLastMonth);
    entryOn(EntryType::sale, 5000, sameDayLastMonth.addDays(1));  // after the same day: not compared
    invoiceOn(2000, sameDayLastMonth);
    invoiceOn(2500, today());
    state().refresh();
    auto s = dashboard(420);
    const auto chips = s->compact()->findChild<QWidget*>(QStringLiteral("metric_sales"))
                           ->findChildren<StatusPill*>(QStringLiteral("trendChip"));
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips.first()->text(), QStringLiteral("+10.0%"));
    InvoicesScreen invoices(ctx, true);
    show(invoices, 1280, 720);
    EXPECT_EQ(invoices.registerTab()->tiles().at(0)->delta(), QStringLiteral("+25.0% vs last mo"));
}

TEST_F(HonestFiguresTest, RegisterCountsAndSumsEveryInvoiceInTheFile) {
    ensureBusiness();
    for (int i = 0; i < 130; ++i) invoiceOn(1180, today().addDays(-(i % 20)), 180);
    state().refresh();
    ASSERT_EQ(state().invoices().size(), 100);  // the register holds the newest 100 only
    InvoicesScreen invoices(ctx, true);
    show(invoices, 1280, 720);
    const auto tiles = invoices.registerTab()->tiles();
    EXPECT_EQ(tiles.at(0)->value(), QStringLiteral("₹1,53,400"));  // 130 x 1,180
    EXPECT_EQ(tiles.at(1)->value(), QStringLiteral("130"));
    EXPECT_EQ(tiles.at(2)->value(), QStringLiteral("₹23,400"));
    // A new bill moves the figures through the change notice.
    invoiceOn(1000, today());
    state().refresh();
    EXPECT_TRUE(waitFor([&] { return tiles.at(1)->value() == QStringLiteral("131"); }));
    EXPECT_EQ(tiles.at(0)->value(), QStringLiteral("₹1,54,400"));
}

TEST_F(HonestFiguresTest, SalesOverviewKeepsToTheChosenPeriodAndMarksTheChip) {
    ensureBusiness();
    entryOn(EntryType::sale, 4200, today().addDays(-20));
    state().addManual(EntryType::sale, QStringLiteral("Counter sale"), std::nullopt, 300);
    auto s = dashboard(1400);
    ASSERT_TRUE(s->showsExecutive());
    auto stat = [&](int i) {
        return s->executive()->findChild<AutoFitText*>(QStringLiteral("overviewStat%1").arg(i))->text();
    };
    const struct {
        int period;
        const char* sales;
        const char* orders;
        const char* average;
    } periods[] = {{0, "₹300", "1", "₹300"}, {1, "₹300", "1", "₹300"}, {2, "₹4,500", "2", "₹2,250"}};
    for (const auto& p : periods) {
        s->executive()->setChartPeriod(p.period);
        // Not the all-time ₹4,500 beside today's one order.
        EXPECT_EQ(stat(0), QString::fromUtf8(p.sales)) << p.period;
        EXPECT_EQ(stat(1), QString::fromUtf8(p.orders)) << p.period;
        EXPECT_EQ(stat(2), QString::fromUtf8(p.average)) << p.period;
    }

    // The chosen chip is painted differently from the others.
    auto* chosen = s->executive()->findChild<QPushButton*>(QStringLiteral("periodChip2"));
    auto* other = s->executive()->findChild<QPushButton*>(QStringLiteral("periodChip0"));
    ASSERT_TRUE(chosen->isChecked());
    ASSERT_FALSE(other->isChecked());
    const QImage a = chosen->grab().toImage();
    const QImage b = other->grab().toImage();
    const QPoint inside(6, a.height() / 2);  // inside the rounded border, left of the text
    EXPECT_NE(a.pixelColor(inside), b.pixelColor(inside));
}

TEST_F(HonestFiguresTest, ExampleChartLabelAndDotMarkTheSamePoint) {
    ensureBusiness();
    auto s = dashboard(1400);
    ASSERT_TRUE(s->executive()->showsExample());
    auto* marker = s->executive()->findChild<QLabel*>(QStringLiteral("peakMarker"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->text(), QStringLiteral("₹52,300  ·  12:00 PM"));
    auto* chart = s->executive()->findChild<QChartView*>(QStringLiteral("salesChart"))->chart();
    QScatterSeries* dot = nullptr;
    for (auto* series : chart->series())
        if (series->objectName() == QStringLiteral("peakDot")) dot = qobject_cast<QScatterSeries*>(series);
    ASSERT_NE(dot, nullptr);
    ASSERT_EQ(dot->count(), 1);
    EXPECT_DOUBLE_EQ(dot->at(0).x(), 12 - 6);  // the 12 PM point of the 6 AM..9 PM day
    EXPECT_DOUBLE_EQ(dot->at(0).y(), 52300);
}

// Every amount on the main screens of a shop with large figures is grouped:
// no "₹" followed by four digits in a row.
TEST_F(HonestFiguresTest, MainScreensGroupEveryAmount) {
    ensureBusiness();
    entryOn(EntryType::sale, 34487983, today());
    entryOn(EntryType::sale, 124811, today().addDays(-2));
    entryOn(EntryType::expense, 1180, today());
    entryOn(EntryType::purchase, 250000, today().addDays(-1));
    for (int i = 0; i < 3; ++i) invoiceOn(118000, today().addDays(-i), 18000);
    addCustomer(QStringLiteral("Ramesh Traders"), 171931);
    addCustomer(QStringLiteral("Meena Stores"), 12500);
    state().refresh();
    static const QRegularExpression ungrouped(QStringLiteral("₹\\s?-?\\d{4,}"));
    auto check = [](const QWidget& screen, const char* what) {
        const QStringList texts = shownTexts(&screen);
        for (const QString& t : texts) EXPECT_FALSE(ungrouped.match(t).hasMatch()) << what << ": " << t.toStdString();
        return texts.join(QLatin1Char('|'));
    };
    {
        auto s = dashboard(420);
        ASSERT_FALSE(s->showsExecutive());
        const QString all = check(*s, "compact dashboard");
        EXPECT_TRUE(all.contains(QStringLiteral("₹3,46,12,794"))) << all.toStdString();
        show(*s, 1400, 900);
        ASSERT_TRUE(s->showsExecutive());
        EXPECT_TRUE(check(*s, "executive dashboard").contains(QStringLiteral("₹3,46,12,794")));
    }
    CustomersScreen customers(ctx, true);
    show(customers, 1280, 720);
    EXPECT_TRUE(check(customers, "customers").contains(QStringLiteral("₹1,84,431")));
    InvoicesScreen invoices(ctx, true);
    show(invoices, 1280, 720);
    EXPECT_TRUE(check(invoices, "invoices").contains(QStringLiteral("₹3,54,000")));
}

}  // namespace
}  // namespace tijorix::ui::testing
