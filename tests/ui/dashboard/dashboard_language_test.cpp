// The dashboard speaks one language in both layouts, greets the owner and
// not the shop's blessing, and "Sync Now" without a cloud account says how
// to connect.

#include "components/clamped_label.h"
#include "components/status_pill.h"
#include "dashboard/dashboard_screen.h"
#include "dashboard/executive_dashboard_screen.h"
#include "l10n/l10n.h"
#include "screen_test.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace tijorix::testing {
namespace {

using ui::DashboardScreen;

// The context, locale, cloud and alerts are inherited; this fixture adds a way to build the
// dashboard and a way to read its texts back. Set the locale before calling showDashboard(), so
// that the labels are made in the chosen language from the start.
class DashboardLanguageTest : public ui::testing::ScreenTest {
protected:
    std::unique_ptr<DashboardScreen> showDashboard(int width, int height) {
        auto s = std::make_unique<DashboardScreen>(ctx, true);
        show(*s, width, height);
        QApplication::processEvents();
        return s;
    }
    // Walks the whole tree below root and takes at most one text per widget. Callers check the
    // list with QStringList::contains, which compares whole entries, so "Today" is found only when
    // it is a label's entire text.
    static QStringList texts(const QWidget* root) {
        QStringList out;
        for (QWidget* w : root->findChildren<QWidget*>()) {
            // Visibility is judged relative to root: widgets hidden inside it are left out, while
            // the state of root's own parents plays no part.
            if (!w->isVisibleTo(root)) continue;
            if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
            else if (auto* c = qobject_cast<ui::ClampedLabel*>(w)) out << c->text();
            else if (auto* b = qobject_cast<QPushButton*>(w)) out << b->text();
            else if (auto* p = qobject_cast<ui::StatusPill*>(w)) out << p->text();
        }
        return out;
    }
};

// An honorific is skipped as a whole word, in either script and capitalised or not: "shri Balaji
// Traders" gives "Balaji", while "Shreeram" stays because it merely begins like one. A name that
// is nothing but the honorific gives that word back.
TEST(DashboardGreeting, TakesTheFirstWordThatIsAName) {
    struct Case {
        const char* shop;
        const char* name;
    };
    for (const Case c : {Case{"Asha General Store", "Asha"}, Case{"  Shree Ganesh Kirana ", "Ganesh"},
                         Case{"shri Balaji Traders", "Balaji"}, Case{"M/s Sharma Brothers", "Sharma"},
                         Case{"श्री गणेश किराना", "गणेश"}, Case{"Shree", "Shree"}, Case{"Shreeram Stores", "Shreeram"}}) {
        EXPECT_EQ(DashboardScreen::firstWord(QString::fromUtf8(c.shop)), QString::fromUtf8(c.name)) << c.shop;
    }
}

// With Hindi chosen, the labels that have a translation are Hindi in the
// compact layout and in the desktop layout alike; the English words of
// those labels appear in neither.
TEST_F(DashboardLanguageTest, HindiInBothLayouts) {
    ensureBusiness(QStringLiteral("Shree Ganesh Kirana"));
    locale.setLanguage(QStringLiteral("hi"));
    auto s = showDashboard(1280, 900);
    ASSERT_TRUE(s->executive()->isVisible());
    const QStringList wide = texts(s->executive());
    for (const char* key : {"goodMorning", "today", "days7", "quickActions", "sales", "profit", "salesOverview",
                            "thisMonth", "totalOrders", "avgOrderValue", "aiCopilot", "send", "exampleTag"})
        EXPECT_TRUE(wide.contains(L10n::tr(QStringLiteral("hi"), QString::fromLatin1(key)))) << key;
    for (const char* english : {"Good morning,", "Quick Actions", "Total Sales", "Net Profit", "Today", "Sales Overview",
                                "This Month", "Total Orders", "Avg. Order Value", "AI Copilot", "Send", "Example"})
        EXPECT_FALSE(wide.contains(QString::fromLatin1(english))) << english;

    // The same screen is narrowed rather than built anew, so the switch itself must bring up a
    // Hindi compact layout.
    ui::testing::showAt(*s, 700, 900);  // the compact layout
    QApplication::processEvents();
    ASSERT_TRUE(s->compact()->isVisible());
    const QStringList compact = texts(s->compact());
    EXPECT_TRUE(compact.contains(L10n::tr(QStringLiteral("hi"), QStringLiteral("goodMorning"))));
    EXPECT_FALSE(compact.contains(QStringLiteral("Good morning,")));
    // The name sits inside a longer greeting, so the checks on it are substring searches in one
    // QString, unlike the whole-entry list checks above.
    const QString hello = s->compact()->findChild<ui::ClampedLabel*>(QStringLiteral("greetingName"))->text();
    EXPECT_TRUE(hello.contains(QStringLiteral("Ganesh"))) << hello.toStdString();
    EXPECT_FALSE(hello.contains(QStringLiteral("Shree"))) << hello.toStdString();
}

TEST_F(DashboardLanguageTest, SyncNowWithoutACloudProjectSaysHowToConnect) {
    ensureBusiness();
    auto s = showDashboard(700, 900);
    auto* sync = s->compact()->findChild<QPushButton*>(QStringLiteral("syncButton"));
    ASSERT_NE(sync, nullptr);
    // Emptied so that the count of one below covers this click alone.
    alerts.clear();
    cloud->configured = false;
    click(sync);
    EXPECT_EQ(cloud->backups, 0);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().title, DashboardScreen::cloudNotConnectedTitle());
    EXPECT_EQ(alerts.first().message, DashboardScreen::cloudNotConnectedText());

    cloud->configured = true;  // with a cloud project it backs up
    alerts.clear();
    click(s->compact()->findChild<QPushButton*>(QStringLiteral("syncButton")));
    // The click may return before the backup has run, so the count is polled.
    EXPECT_TRUE(waitFor([&] { return cloud->backups == 1; }));
}

}  // namespace
}  // namespace tijorix::testing
