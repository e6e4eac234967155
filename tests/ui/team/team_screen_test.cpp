/*
 * Works the team screen through its named child widgets and checks both what it shows and what
 * reaches the local_users table. Tests that need team logins register an owner first, then fill
 * the form, press invite and read the notice, the list or the database. The last test adds logins
 * directly, signs in as each and asks a fresh shell which screens it offers. Password hashing is
 * made cheap for the length of each test.
 */
#include "team/team_screen.h"

#include "auth/local_auth_service.h"
#include "auth/password_credential.h"
#include "auth/role.h"
#include "components/responsive_row.h"
#include "screen_test.h"
#include "shell/app_shell.h"
#include "shell/screen_ids.h"
#include "support/raw_sql.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tijorix::testing {
namespace {

using ui::TeamScreen;

class TeamScreenTest : public ui::testing::ScreenTest {
protected:
    TeamScreenTest() { credential::setIterations(1000); }
    // The iteration count outlives the fixture, so it must go back up here or later tests in the
    // same program would keep hashing with 1000 rounds.
    ~TeamScreenTest() override { credential::setIterations(210000); }

    // Finds the inputs by object name, so renaming one in the screen means changing it here too.
    void fill(TeamScreen& s, const QString& email, const QString& password, const QString& role) {
        s.findChild<QLineEdit*>(QStringLiteral("teamEmail"))->setText(email);
        s.findChild<QLineEdit*>(QStringLiteral("teamPassword"))->setText(password);
        auto* roles = s.findChild<QComboBox*>(QStringLiteral("teamRole"));
        // The role is matched by item data such as "staff", not by label or position. For an
        // unknown role findData gives -1, which clears the selection.
        roles->setCurrentIndex(roles->findData(role));
    }
    // Only presses the button: after a valid form, wait until isBusy() is false before reading the
    // result.
    void invite(TeamScreen& s) { s.findChild<QPushButton*>(QStringLiteral("teamInvite"))->click(); }
    // The owner registers the shop (team logins need an owner's account).
    void registerOwner() {
        state().signOut();
        LocalAuthService::Registration r;
        r.name = QStringLiteral("Ram");
        r.shopName = QStringLiteral("Sharma Kirana");
        r.email = QStringLiteral("ram@shop.in");
        r.password = QStringLiteral("owner-pass");
        r.sector = BusinessSector::retail;
        r.termsAccepted = true;
        // A failed ASSERT returns from this helper only; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(LocalAuthService(state(), services()).registerAccount(r).ok);
    }
    // Reads the database file directly, past the screen. The owner is counted too, so compare with
    // an earlier count rather than with zero.
    int logins() { return querySingle(env.dbPath(), QStringLiteral("SELECT COUNT(*) FROM local_users")).toInt(); }
};

TEST_F(TeamScreenTest, FiguresStartAtZeroAndOutstandingSumsEveryBalance) {
    ensureBusiness();
    TeamScreen s(ctx);
    EXPECT_EQ(s.totalSalesText(), QStringLiteral("₹0"));
    EXPECT_EQ(s.gstPayableText(), QStringLiteral("₹0"));
    // The screen already exists when customers are added, so the figure must follow later changes.
    // A negative balance lowers the sum: 500 - 200 = 300, then 300 + 123456 = 123756, shown with
    // Indian grouping as 1,23,756.
    addCustomer(QStringLiteral("Ravi"), 500);
    addCustomer(QStringLiteral("Sunil"), -200);
    EXPECT_EQ(s.outstandingText(), QStringLiteral("₹300"));
    addCustomer(QStringLiteral("Mehta"), 123456);
    EXPECT_EQ(s.outstandingText(), QStringLiteral("₹1,23,756"));
    // The role list offers CA first, chosen.
    auto* roles = s.findChild<QComboBox*>(QStringLiteral("teamRole"));
    EXPECT_EQ(roles->currentData().toString(), QStringLiteral("ca"));
    EXPECT_EQ(roles->itemText(1), QStringLiteral("Staff"));
}

TEST_F(TeamScreenTest, InviteRefusesBadFormsPlainlyAndStoresNothing) {
    registerOwner();
    TeamScreen s(ctx);
    show(s, 900, 900);
    // Taken after registerOwner, so the owner's own row is already in the count.
    const int before = logins();
    // Each row has a single fault: "secret-1" is long enough, so the first two fail on the
    // address, and the third has a good address with a password of three characters.
    const struct {
        const char* email;
        const char* password;
        const char* says;
    } cases[] = {
        {"", "secret-1", "email dalein"},
        {"ravi", "secret-1", "sahi format"},
        {"ravi@shop.in", "123", "6 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        fill(s, QString::fromUtf8(c.email), QString::fromUtf8(c.password), QStringLiteral("staff"));
        invite(s);
        // Read straight after the click: a bad form must be refused without any waiting.
        EXPECT_TRUE(s.noticeIsError());
        EXPECT_TRUE(s.noticeText().contains(QString::fromUtf8(c.says))) << s.noticeText().toStdString();
        EXPECT_FALSE(s.noticeText().contains(QStringLiteral("bheja:"))) << s.noticeText().toStdString();
        EXPECT_EQ(logins(), before);
    }
    EXPECT_TRUE(s.listedLogins().isEmpty());
}

TEST_F(TeamScreenTest, InviteMakesALoginHereListsItAndRemovesIt) {
    registerOwner();
    TeamScreen s(ctx);
    show(s, 900, 900);
    fill(s, QStringLiteral(" Sita@Shop.in"), QStringLiteral("staff-pass"), QStringLiteral("staff"));
    invite(s);
    ASSERT_TRUE(waitFor([&] { return !s.isBusy(); }));
    EXPECT_FALSE(s.noticeIsError()) << s.noticeText().toStdString();
    EXPECT_EQ(s.noticeText(), TeamScreen::addedNotice(QStringLiteral("sita@shop.in"), Role::staff));
    EXPECT_TRUE(s.noticeText().contains(QStringLiteral("Kuch bheja nahi gaya")));
    EXPECT_EQ(s.listedLogins(), QStringList{QStringLiteral("sita@shop.in — staff")});
    EXPECT_TRUE(s.findChild<QLineEdit*>(QStringLiteral("teamPassword"))->text().isEmpty());
    // The same address again is refused.
    fill(s, QStringLiteral("sita@shop.in"), QStringLiteral("staff-pass"), QStringLiteral("ca"));
    // The role differs this time, so the refusal rests on the address alone.
    invite(s);
    EXPECT_TRUE(s.noticeIsError());
    EXPECT_EQ(s.listedLogins().size(), 1);

    QPushButton* remove = nullptr;
    // The button may appear later than the list text, so it is polled for. The result of waitFor
    // is ignored because the ASSERT below decides.
    waitFor([&] {
        remove = s.findChild<QPushButton*>(QStringLiteral("teamRemove"));
        return remove != nullptr;
    });
    ASSERT_NE(remove, nullptr);
    remove->click();
    EXPECT_TRUE(s.listedLogins().isEmpty());
    EXPECT_FALSE(env.db().getLocalUser(QStringLiteral("sita@shop.in")));
}

TEST_F(TeamScreenTest, InviteFieldsStackOnNarrowWindows) {
    ensureBusiness();
    TeamScreen s(ctx);
    show(s, 1000, 800);
    // The layout may settle only after resize events have run, hence the polling. One screen is
    // shown at both widths, so it has to switch from row to stack while alive.
    EXPECT_TRUE(waitFor([&] { return s.inviteRow()->isRow(); }));
    show(s, 420, 800);
    EXPECT_TRUE(waitFor([&] { return !s.inviteRow()->isRow(); }));
}

// The shell leaves out what a staff login may not open, and a CA login too
// never reaches the team or the settings.
TEST_F(TeamScreenTest, ShellHidesTheScreensARoleMayNotUse) {
    registerOwner();
    state().addTeamLogin(QStringLiteral("sita@shop.in"), QStringLiteral("staff-pass"), Role::staff);
    state().addTeamLogin(QStringLiteral("ca@firm.in"), QStringLiteral("ca-pass-1"), Role::ca);
    // The CA reports are the only difference expected between the two roles.
    const struct {
        const char* email;
        const char* password;
        bool reports;
    } cases[] = {{"sita@shop.in", "staff-pass", false}, {"ca@firm.in", "ca-pass-1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        state().signOut();
        LocalAuthService auth(state(), services());
        ASSERT_TRUE(auth.login(QString::fromUtf8(c.email), QString::fromUtf8(c.password)).ok);
        // Built after the login, so that each shell starts with that role in force.
        ui::AppShell shell(ctx);
        EXPECT_EQ(shell.isScreenAvailable(QString::fromLatin1(ScreenIds::kCaReports)), c.reports);
        EXPECT_FALSE(shell.isScreenAvailable(QString::fromLatin1(ScreenIds::kTeam)));
        EXPECT_FALSE(shell.isScreenAvailable(QString::fromLatin1(ScreenIds::kConfig)));
        // The counter-check: a shell that offered no screens at all would pass the refusals above
        // but fail here.
        EXPECT_TRUE(shell.isScreenAvailable(QString::fromLatin1(ScreenIds::kItems)));
        // Hiding the entry is not enough; asking for the screen by name must open nothing either.
        shell.navigateTo(QString::fromLatin1(ScreenIds::kTeam));
        EXPECT_EQ(shell.detail(), nullptr);
        EXPECT_EQ(shell.pageDepth(), 0);
        for (const auto& section : shell.navSections())
            for (const auto& e : section.entries) {
                EXPECT_NE(e.item.screen, QString::fromLatin1(ScreenIds::kTeam));
                if (!c.reports) {
                    EXPECT_NE(e.item.screen, QString::fromLatin1(ScreenIds::kCaReports));
                }
            }
    }
}

}  // namespace
}  // namespace tijorix::testing
