/*
 * Checks what owner, staff and CA logins may do, first in the bare permission table and then
 * through the application state. The fixture registers an owner, fills a small shop and adds one
 * staff and one CA login; each test then signs in as one of them and tries writes. A snapshot of
 * the database, taken before and after, shows whether a refused write left a trace. The same list
 * of bookkeeping writes serves both sides: all refused for the CA, all accepted for staff. The
 * last tests cover sessions without an account and files from before roles existed.
 */
#include "support/app_state_env.h"
#include "support/raw_sql.h"

#include "ai/draft_entry.h"
#include "auth/local_auth_service.h"
#include "auth/password_credential.h"
#include "auth/role.h"
#include "billing/billing_service.h"
#include "billing/hsn_match.h"
#include "business/backup_restore.h"
#include "db/db_service.h"
#include "foundation/owner_message.h"
#include "payments/upi_listener_service.h"
#include "sectors/sector_books.h"

#include <functional>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// ---- the table of who may do what ----------------------------------------------------------

TEST(RoleTable, EachRoleMayDoExactlyItsShare) {
    struct Case {
        Permission permission;
        bool owner, staff, ca;
    };
    // Columns are owner, staff, CA. Staff may only write the books, while the CA may only view
    // reports and export, so neither role's rights include the other's.
    const Case cases[] = {
        {Permission::writeBooks, true, true, false},     {Permission::deleteRecords, true, false, false},
        {Permission::changeSettings, true, false, false}, {Permission::manageTeam, true, false, false},
        {Permission::viewReports, true, false, true},     {Permission::exportData, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.permission));
        EXPECT_EQ(allows(Role::owner, c.permission), c.owner);
        EXPECT_EQ(allows(Role::staff, c.permission), c.staff);
        EXPECT_EQ(allows(Role::ca, c.permission), c.ca);
        // Where the CA is refused, requirePermission must throw as well, which ties the throwing
        // check to the same table as allows.
        if (!c.ca) {
            EXPECT_THROW(requirePermission(Role::ca, c.permission), OwnerError);
        }
    }
}

TEST(RoleTable, StoredNamesReadBackAndUnknownNamesAreNone) {
    for (Role r : {Role::owner, Role::staff, Role::ca}) EXPECT_EQ(roleFromName(roleName(r)), r);
    // Stored names are matched without regard to case or surrounding blanks.
    EXPECT_EQ(roleFromName(QStringLiteral(" Staff ")), Role::staff);
    // An unknown name gives no role at all rather than a default one, so the caller has to decide
    // what that means.
    EXPECT_FALSE(roleFromName(QStringLiteral("manager")));
    EXPECT_FALSE(roleFromName(QString()));
}

// ---- writes by role through the application state ----------------------------------------

// What any write could have touched: rows, balances, stock, figures, the
// shop's profile and the accounts.
QStringList books(const QString& dbPath) {
    QStringList out;
    // Reads the file by its path, not the lists held by the state, so it shows what was really
    // stored. TOTAL gives 0.0 on an empty table where SUM would give NULL. Entries and invoices
    // are reduced to a count and a sum; the other tables with names are listed row by row, so a
    // rename shows too.
    for (const char* sql :
         {"SELECT id, name, balance FROM customers ORDER BY id", "SELECT id, name, balance FROM suppliers ORDER BY id",
          "SELECT id, name, stock, rate FROM items ORDER BY id", "SELECT COUNT(*), TOTAL(amount) FROM entries",
          "SELECT COUNT(*), TOTAL(total) FROM invoices", "SELECT * FROM business_totals",
          "SELECT id, name, gstin, phone FROM businesses ORDER BY id", "SELECT id, email, role FROM local_users ORDER BY id",
          "SELECT COUNT(*) FROM restaurant_tables"})
        out << queryRows(dbPath, QString::fromLatin1(sql));
    return out;
}

// Each test starts signed in as the owner. The order in the constructor matters: registering
// creates the shop that the customer, supplier and item belong to, and the team logins can be
// added only while the owner's account is signed in.
class TeamRoles : public AppStateTest {
protected:
    TeamRoles() {
        credential::setIterations(1000);
        // The owner registers and sets up the shop.
        LocalAuthService::Registration r;
        r.name = QStringLiteral("Ram");
        r.shopName = QStringLiteral("Ram Kirana");
        r.email = QStringLiteral("ram@shop.in");
        r.password = QStringLiteral("owner-pass");
        r.sector = BusinessSector::retail;
        r.termsAccepted = true;
        const auto reg = auth().registerAccount(r);
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(reg.ok) << reg.error.toStdString();
        ownerBusiness = state().businessId();
        ravi = addCustomer(QStringLiteral("Ravi"), 100);
        agarwal = addSupplier(QStringLiteral("Agarwal"), 50);
        tel = addItem(QStringLiteral("Tel"), 10, 120);
        state().addManual(EntryType::sale, QStringLiteral("Chai"), std::nullopt, 20);
        staff = state().addTeamLogin(QStringLiteral(" Sita@Shop.in "), QStringLiteral("staff-pass"), Role::staff);
        ca = state().addTeamLogin(QStringLiteral("ca@firm.in"), QStringLiteral("ca-pass-1"), Role::ca);
    }
    ~TeamRoles() override { credential::setIterations(210000); }

    LocalAuthService auth() { return LocalAuthService(state(), env.services()); }

    // Signs out first, so nothing of the owner's session carries over. A failed login stops only
    // this helper, so callers that depend on the role check it themselves.
    void signInAs(const QString& email, const QString& password) {
        state().signOut();
        const auto r = auth().login(email, password);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    // Every public write of the state, each as it would change the books.
    std::vector<std::pair<const char*, std::function<void()>>> everyWrite() {
        // The draft and the bill are captured by value below because the returned functions run
        // after these locals are gone. The fixture's records are reached through this, so the
        // fixture must outlive the list.
        DraftEntry sale;
        sale.type = EntryType::sale;
        sale.item = QStringLiteral("Tel");
        sale.amount = 240;
        sale.quantity = 2;
        Bill bill;
        bill.customerId = ravi.id;
        bill.customerName = QStringLiteral("Ravi");
        bill.status = QStringLiteral("CREDIT");
        bill.placeOfSupply = QStringLiteral("27");
        bill.lines = {BillLine{QStringLiteral("Tel"), 1, 120, 5}};
        return {
            {"sale", [this] { state().addManual(EntryType::sale, std::nullopt, std::nullopt, 50, ravi.id); }},
            {"customer payment", [this] { state().recordCustomerPayment(ravi.id, 10); }},
            {"supplier payment", [this] { state().recordSupplierPayment(agarwal, 10); }},
            {"spoken entry", [this, sale] { state().commitEntry(sale, ravi.id); }},
            {"invoice", [this, bill] { state().issueInvoice(bill); }},
            {"customer", [this] {
                 // A copy keeps the id, so this changes the existing customer instead of adding
                 // one, and the fixture's own record stays as it was. The supplier and item writes
                 // below work the same way.
                 Customer c = ravi;
                 c.name = QStringLiteral("Ravi Kumar");
                 state().saveCustomer(c);
             }},
            {"supplier", [this] {
                 Supplier s = agarwal;
                 s.name = QStringLiteral("Agarwal & Sons");
                 state().saveSupplier(s);
             }},
            {"item", [this] {
                 Item i = tel;
                 i.rate = 130;
                 state().saveItem(i);
             }},
            {"stock step", [this] { state().stepItemStock(tel.id, 1); }},
            {"item from HSN", [this] {
                 state().saveItemFromHsn(HsnMatch{QStringLiteral("1509"), QStringLiteral("Olive oil"), 5},
                                         QStringLiteral("Olive"));
             }},
            {"stock count", [this] {
                 StockUpdate u;
                 u.name = QStringLiteral("Tel");
                 u.quantity = 3;
                 // Ties the count to the existing item. This is the fixture's copy, which still
                 // carries the rate from before the item write above.
                 u.matchedItem = tel;
                 state().applyStockCount({u});
             }},
            {"sector counter", [this] {
                 // Adds a row to restaurant_tables, which the snapshot counts for this reason.
                 state().runSectorOperation([](SectorBooks& b) { return b.addTable(QStringLiteral("T9")); });
             }},
        };
    }

    QString ownerBusiness;
    Customer ravi;
    Supplier agarwal;
    Item tel;
    LocalUser staff;
    LocalUser ca;
};

TEST_F(TeamRoles, TeamLoginsAreStoredForTheOwnersShopWithTheirRoles) {
    EXPECT_EQ(state().role(), Role::owner);
    EXPECT_EQ(staff.email, QStringLiteral("sita@shop.in"));
    EXPECT_EQ(staff.businessId, ownerBusiness);
    QStringList listed;
    // The owner's account is not among the team logins, so two lines are expected, not three.
    for (const LocalUser& u : state().teamLogins()) listed << u.email + QLatin1Char(' ') + roleName(u.role);
    EXPECT_EQ(listed, (QStringList{"sita@shop.in staff", "ca@firm.in ca"}));
    // The password is kept only as its hash.
    EXPECT_NE(env.db().getLocalUser(QStringLiteral("sita@shop.in"))->password, QStringLiteral("staff-pass"));
}

TEST_F(TeamRoles, BadTeamLoginFormsAreRefusedWithNothingStored) {
    const struct {
        const char* email;
        const char* password;
        Role role;
    } cases[] = {
        {"", "staff-pass", Role::staff},          {"   ", "staff-pass", Role::ca},
        {"not-an-email", "staff-pass", Role::staff}, {"new@shop.in", "12345", Role::staff},
        {"new@shop.in", "staff-pass", Role::owner}, {"RAM@shop.in", "staff-pass", Role::staff},
        {"sita@shop.in", "staff-pass", Role::ca},  {"admin@demo.tijorix.app", "staff-pass", Role::staff},
    };
    const QStringList before = books(env.dbPath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        EXPECT_THROW(state().addTeamLogin(QString::fromUtf8(c.email), QString::fromUtf8(c.password), c.role),
                     OwnerError);
        // Compared with the one snapshot taken before the loop, so a partial write by any row is
        // caught at that row.
        EXPECT_EQ(books(env.dbPath()), before);
    }
}

TEST_F(TeamRoles, StaffSignsInToTheOwnersShopAndKeepsItsRoleAfterARestart) {
    signInAs(QStringLiteral("SITA@shop.in "), QStringLiteral("staff-pass"));
    EXPECT_EQ(state().role(), Role::staff);
    EXPECT_EQ(state().businessId(), ownerBusiness);
    // The one customer is Ravi, which shows that staff see the owner's books rather than an empty
    // shop of their own.
    EXPECT_EQ(state().customers().size(), 1);
    // After the restart the role and shop can come only from storage, without a new login.
    restart();
    EXPECT_EQ(state().role(), Role::staff);
    EXPECT_EQ(state().businessId(), ownerBusiness);
    // A wrong password still opens nothing.
    state().signOut();
    EXPECT_FALSE(auth().login(QStringLiteral("sita@shop.in"), QStringLiteral("wrong-pass")).ok);
}

TEST_F(TeamRoles, CaIsRefusedEveryWriteAndNothingIsWritten) {
    signInAs(QStringLiteral("ca@firm.in"), QStringLiteral("ca-pass-1"));
    ASSERT_EQ(state().role(), Role::ca);
    // everyWrite holds only what staff may do as well, so the writes that need more are added
    // here. All of these except the stored invoice come back in the staff test as refusals.
    auto writes = everyWrite();
    writes.push_back({"delete item", [this] { state().deleteItem(tel.id); }});
    writes.push_back({"stored invoice", [this] {
                          Invoice inv;
                          inv.id = QStringLiteral("inv_x");
                          inv.businessId = ownerBusiness;
                          inv.invoiceNo = QStringLiteral("X-1");
                          inv.customerName = QStringLiteral("Walk-in");
                          inv.subtotal = 100;
                          inv.total = 100;
                          state().saveInvoice(inv, {});
                      }});
    writes.push_back({"profile", [this] {
                          AppState::BusinessDetails d;
                          d.name = QStringLiteral("CA's Shop");
                          d.businessId = ownerBusiness;
                          state().ensureBusiness(d);
                      }});
    writes.push_back({"restore", [this] {
                          BackupContents b;
                          // Uses the shop's own current profile, so the restore is aimed at the
                          // shop that is open.
                          b.business = *state().business();
                          state().restoreBackup(b);
                      }});
    writes.push_back({"add login", [this] {
                          state().addTeamLogin(QStringLiteral("x@y.in"), QStringLiteral("secret-1"), Role::staff);
                      }});
    writes.push_back({"remove login", [this] { state().removeTeamLogin(staff.id); }});
    const QStringList before = books(env.dbPath());
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must
        // name the CA login. ADD_FAILURE does not throw, so the loop goes on to the next write.
        try {
            write();
            ADD_FAILURE() << "a CA login wrote";
        } catch (const OwnerError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("CA login"))) << e.what();
        }
        EXPECT_EQ(books(env.dbPath()), before);
    }
    // The snapshot covers the file; this covers the list in memory, where a refused rename must
    // not linger either.
    EXPECT_EQ(state().customers().first().name, QStringLiteral("Ravi"));

    // A test payment from the simulator is a write the CA may not make; a
    // real payment notice is money received and is booked all the same.
    UpiListenerService& upi = env.services().upi();
    // The simulator reports its refusal by returning false and keeping the reason for
    // simulationRefusal, where the state's writes throw.
    EXPECT_FALSE(upi.simulatePayment(QStringLiteral("PhonePe"), QStringLiteral("Test"), 50));
    EXPECT_TRUE(upi.simulationRefusal().contains(QStringLiteral("CA login")));
    EXPECT_EQ(books(env.dbPath()), before);
    UpiPaymentEvent notice;
    notice.appName = QStringLiteral("Google Pay");
    notice.senderName = QStringLiteral("Meena");
    notice.amount = 120;
    notice.timestamp = env.clock().now();
    // The CA is still signed in, so this booking must not pass through the permission check that
    // stopped the simulated payment.
    upi.handlePaymentReceived(notice);
    EXPECT_NE(books(env.dbPath()), before);
}

TEST_F(TeamRoles, StaffBillsButMayNotDeleteChangeTheProfileOrManageTheTeam) {
    signInAs(QStringLiteral("sita@shop.in"), QStringLiteral("staff-pass"));
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"delete item", [this] { state().deleteItem(tel.id); }},
        {"profile", [this] {
             AppState::BusinessDetails d;
             d.name = QStringLiteral("Sita Stores");
             d.businessId = ownerBusiness;
             state().ensureBusiness(d);
         }},
        {"restore", [this] {
             BackupContents b;
             b.business = *state().business();
             state().restoreBackup(b);
         }},
        {"add login", [this] { state().addTeamLogin(QStringLiteral("x@y.in"), QStringLiteral("secret-1"), Role::ca); }},
        {"remove login", [this] { state().removeTeamLogin(ca.id); }},
    };
    // Taken after signing in, so anything the login itself stores cannot count as a change made by
    // a refused write.
    const QStringList before = books(env.dbPath());
    for (const auto& [name, write] : refused) {
        SCOPED_TRACE(name);
        EXPECT_THROW(write(), OwnerError);
        EXPECT_EQ(books(env.dbPath()), before);
    }
    // Every bookkeeping write goes through for staff.
    const int entries = querySingle(env.dbPath(), QStringLiteral("SELECT COUNT(*) FROM entries")).toInt();
    // The writes run in sequence on the same books, so each one meets what the earlier ones left
    // behind.
    for (const auto& [name, write] : everyWrite()) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(write());
    }
    // A lower bound, since not every write in the list has to add an entry. The invoice count
    // below is exact because only one write issues an invoice.
    EXPECT_GE(querySingle(env.dbPath(), QStringLiteral("SELECT COUNT(*) FROM entries")).toInt(), entries + 5);
    EXPECT_EQ(querySingle(env.dbPath(), QStringLiteral("SELECT COUNT(*) FROM invoices")).toInt(), 1);
    EXPECT_EQ(state().customers().first().name, QStringLiteral("Ravi Kumar"));
    // The stock step and stock count ran after the rate was raised to 130, and the count was
    // handed the item with its older rate. Finding 130 shows that the stale copy was not written
    // back.
    EXPECT_DOUBLE_EQ(state().findItemExact(QStringLiteral("Tel"))->rate, 130);
}

TEST_F(TeamRoles, OwnerRemovesALoginAndItNoLongerSignsIn) {
    EXPECT_TRUE(state().removeTeamLogin(staff.id));
    // Removing a login that is already gone returns false and does not throw.
    EXPECT_FALSE(state().removeTeamLogin(staff.id));
    // The owner's own account is never removed this way.
    const QString ownerId = env.db().getLocalUser(QStringLiteral("ram@shop.in"))->id;
    // Even the owner, who may manage the team, gets false here, and the account is still in place
    // at the end of the test.
    EXPECT_FALSE(state().removeTeamLogin(ownerId));
    state().signOut();
    EXPECT_FALSE(auth().login(QStringLiteral("sita@shop.in"), QStringLiteral("staff-pass")).ok);
    EXPECT_TRUE(env.db().getLocalUser(QStringLiteral("ram@shop.in")));
}

TEST_F(TeamRoles, ASessionWithoutAnAccountIsReadOnlyOnceTeamLoginsExist) {
    state().signOut();
    EXPECT_TRUE(auth().openOffline().ok);
    // With team logins present, a session that names no account gets the role that cannot write.
    // The next test shows the other side: without team logins such a session is the owner.
    EXPECT_EQ(state().role(), Role::ca);
    EXPECT_THROW(state().addManual(EntryType::sale, std::nullopt, std::nullopt, 10), OwnerError);
}

// An owner in a session without an account could not sign back in as the
// owner once team logins exist: adding them needs the owner's account.
TEST_F(AppStateTest, TeamLoginsNeedTheOwnerSignedInWithAnAccount) {
    // No business id is given, so this sets up a shop in a session that has no account behind it.
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Ram Kirana");
    state().ensureBusiness(d);
    ASSERT_EQ(state().role(), Role::owner);
    EXPECT_THROW(state().addTeamLogin(QStringLiteral("sita@shop.in"), QStringLiteral("staff-pass"), Role::staff),
                 OwnerError);
    // The refusal must come before anything is stored, so no account exists afterwards.
    EXPECT_EQ(env.db().countLocalUsers(), 0);
}

// ---- older files ---------------------------------------------------------------------------

TEST_F(AppStateTest, AccountsOfAVersion12FileAreOwnersAfterTheUpdate) {
    LocalUser u;
    u.id = QStringLiteral("usr_1");
    u.email = QStringLiteral("old@shop.in");
    u.password = QStringLiteral("plain-old");
    u.name = QStringLiteral("Old");
    u.shopName = QStringLiteral("Old Shop");
    env.db().saveLocalUser(u);
    // Closed first because the columns are dropped through a separate connection to the same file.
    env.db().close();
    // The file as version 12 left it: local_users without role or business.
    execSql(env.dbPath(), QStringLiteral("ALTER TABLE local_users DROP COLUMN role"));
    execSql(env.dbPath(), QStringLiteral("ALTER TABLE local_users DROP COLUMN business_id"));
    // Set back so that reopening sees an older schema and runs the update; with the current number
    // the missing columns would not be added.
    execSql(env.dbPath(), QStringLiteral("PRAGMA user_version = 12"));
    reopen();
    EXPECT_EQ(querySingle(env.dbPath(), QStringLiteral("PRAGMA user_version")).toInt(), DbService::kSchemaVersion);
    const auto stored = env.db().getLocalUser(QStringLiteral("old@shop.in"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->role, Role::owner);
    // The update fills in the role but leaves the business empty, since the old row never said
    // which shop it belonged to.
    EXPECT_FALSE(stored->businessId);
    EXPECT_EQ(sessionRole(env.db(), u.id), Role::owner);
    // Updated accounts must not count as team logins, or a session without an account would turn
    // read-only in a shop that never added any.
    EXPECT_EQ(env.db().countTeamLogins(), 0);
}

}  // namespace
}  // namespace tijorix::testing
