/*
 * Sends texts that tend to break SQL or encodings through the save methods and expects them back
 * unchanged. Each text goes into the ids as well as the other text fields of a business, a
 * customer, a supplier, an item, an entry, an invoice and a user, and is read back through the
 * service. Balances and stock are adjusted by those same ids, which shows that the updates find
 * their row. Row and table counts at the end show that no text was run as SQL.
 */
#include "db_test_util.h"
#include "auth/local_auth_service.h"

namespace tijorix {
namespace {

using testing::DbTest;
using testing::ts;

// Covers quotes, SQL fragments, wildcards and placeholders, characters outside the basic plane,
// outer spaces, an embedded zero, and texts such as 00123 and 1e5 that would change if they were
// stored as numbers.
const QStringList& awkwardTexts() {
    static const QStringList texts = {
        QStringLiteral("रमेश किराना स्टोर"),
        QStringLiteral("Sharma's \"Best\" Dukaan"),
        QStringLiteral("' OR 1=1 --"),
        QStringLiteral("x'); DROP TABLE entries; --"),
        QStringLiteral("🛒 Kirana 😀👍🏽 ₹"),
        QStringLiteral("line one\nline two\ttab\r\n"),
        QStringLiteral("%_\\ LIKE wildcards ? :name @p $1"),
        QStringLiteral("  spaces around  "),
        QStringLiteral("00123"),
        QStringLiteral("1e5"),
        QStringLiteral("NULL"),
        QStringLiteral(""),
        QStringLiteral("ÄRZTE-ŞHOP Ünïcödé"),
        QString(QStringLiteral("nul") + QChar(0) + QStringLiteral("inside")),
    };
    return texts;
}

class DbTextRoundTrip : public DbTest {
protected:
    // As a member it is built after the base fixture and destroyed before it, so the lower count
    // holds for the whole test body.
    testing::FastCredentials fast_;
};

TEST_F(DbTextRoundTrip, EveryTextColumnKeepsAnyText) {
    int n = 0;
    for (const QString& t : awkwardTexts()) {
        // replace() changes its string in place, so it works on a copy and t keeps its zero
        // character.
        SCOPED_TRACE(QString(t).replace(QChar(0), QStringLiteral("\\0")).toStdString());
        // The running number keeps the ids of the rounds apart. For the ninth text the business is
        // 9_00123 and its customer 9_cust00123.
        const QString tag = QStringLiteral("%1_").arg(++n);
        const QString bizId = tag + t;

        Business b;
        b.id = bizId;
        b.ownerId = tag + "owner" + t;
        b.name = t;
        b.gstin = t;
        b.address = t;
        b.stateCode = t;
        b.email = t;
        b.phone = t;
        b.upiId = t;
        b.sector = BusinessSector::restaurant;
        db().saveBusiness(b);
        EXPECT_EQ(db().getBusiness(bizId), b);
        EXPECT_EQ(db().getBusinessByOwner(b.ownerId), b);

        // The values go by position; 12.5 is the balance, and adding 7.5 makes 20. These numbers
        // are exact in binary, so plain equality works.
        const Customer c{tag + "cust" + t, bizId, t, t, t, t, 5000, 12.5};
        db().saveCustomer(c);
        EXPECT_EQ(db().getCustomers(bizId), QList<Customer>{c});
        db().adjustCustomerBalance(c.id, 7.5);
        // Index 0 is enough because each round has a business of its own with a single customer.
        EXPECT_EQ(db().getCustomers(bizId)[0].balance, 20);

        const Supplier s{tag + "supp" + t, bizId, t, t, t, t, 99};
        db().saveSupplier(s);
        EXPECT_EQ(db().getSuppliers(bizId), QList<Supplier>{s});
        db().adjustSupplierBalance(s.id, 1);
        EXPECT_EQ(db().getSuppliers(bizId)[0].balance, 100);

        const Item i{tag + "item" + t, bizId, t, t, 10, 8, 12, 4, 2, t};
        db().saveItem(i);
        EXPECT_EQ(db().getItems(bizId), QList<Item>{i});
        // The stock starts at 4, so a change of -1 leaves 3.
        db().adjustItemStock(i.id, -1);
        EXPECT_EQ(db().getItems(bizId)[0].stock, 3);

        LedgerEntry e;
        e.id = tag + "e" + t;
        e.businessId = bizId;
        e.type = EntryType::purchase;
        e.amount = 42.5;
        e.description = t;
        e.customerId = t;
        e.supplierId = t;
        e.source = t;
        e.category = t;
        e.paymentMode = t;
        e.voucherNo = t;
        e.createdAt = ts("2026-03-15T10:30:00.000250");
        db().addEntry(e);
        EXPECT_EQ(db().getRecentEntries(bizId), QList<LedgerEntry>{e});
        // The purchase is the only entry of this business: no sales less 42.5.
        EXPECT_DOUBLE_EQ(db().getStats(bizId).profit, -42.5);

        Invoice inv;
        inv.id = tag + "inv" + t;
        inv.businessId = bizId;
        inv.invoiceNo = t;
        inv.customerId = t;
        inv.customerName = t;
        inv.customerGstin = t;
        inv.customerPhone = t;
        inv.invoiceDate = ts("2025-03-05T14:05:00.000");
        inv.dueDate = QDate(2025, 3, 20);
        inv.subtotal = 100;
        inv.total = 105;
        inv.status = t;
        inv.invoiceType = t;
        inv.notes = t;
        // The line carries no id; it is expected back with the invoice's id followed by _1.
        db().saveInvoice(inv, {InvoiceLine{.itemName = t, .hsn = t, .qty = 2, .unit = t, .rate = 50}});
        EXPECT_EQ(db().getInvoices(bizId), QList<Invoice>{inv});
        EXPECT_EQ(db().getInvoice(inv.id), inv);
        const InvoiceLines lines = db().getInvoiceItems(inv.id);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].id.value_or(QString()), inv.id + "_1");
        EXPECT_EQ(lines[0].itemName, t);
        EXPECT_EQ(lines[0].hsn.value_or(QString()), t);
        EXPECT_EQ(lines[0].unit, t);
        // The invoice just stored has free text as its number and does not move the sequence,
        // which still starts at 0001.
        EXPECT_EQ(db().nextInvoiceNo(bizId), "25-26/0001");

        const LocalUser u{tag + "usr" + t, tag + "mail" + t, t, t, t, ts("2026-01-01T00:00:00.000")};
        db().saveLocalUser(u);
        EXPECT_EQ(db().getLocalUser(u.email), u);
        EXPECT_TRUE(db().localUserExists(u.id));
    }
    // Nothing leaked into other rows or tables.
    EXPECT_EQ(db().countBusinesses(), awkwardTexts().size());
    EXPECT_EQ(sqlOne("SELECT COUNT(*) FROM entries").toInt(), awkwardTexts().size());
    EXPECT_EQ(sqlOne("SELECT COUNT(*) FROM local_users").toInt(), awkwardTexts().size());
    // The same 24 tables that the schema test lists by name, so both change together when a table
    // is added.
    EXPECT_EQ(sqlOne("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'").toInt(), 24);
}

TEST_F(DbTextRoundTrip, EmailsWithLettersBeyondAsciiAreFoundAsStored) {
    for (const char* stored : {"RÄVI@ŞHOP.IN", "ravi@दुकान.भारत", "Ünal@Straße.de"}) {
        const QString email = QString::fromUtf8(stored);
        db().saveLocalUser(LocalUser{"usr_" + email, email, "plain", "", "", ts("2026-01-01T00:00:00.000")});
        EXPECT_TRUE(db().getLocalUser(email)) << stored;
        // Blanks around the address are ignored in the lookup.
        EXPECT_TRUE(db().getLocalUser(QStringLiteral(" ") + email + QStringLiteral(" "))) << stored;
        // Has to come before the second save, which replaces the password.
        EXPECT_TRUE(LocalAuthService::verifyLocalAccount(db(), email, "plain")) << stored;
        // Saving again updates the same account.
        db().saveLocalUser(LocalUser{"usr_other", email, "plain2", "", "", ts("2026-01-02T00:00:00.000")});
        // The account is matched by its email, so it keeps its first id and usr_other is not
        // stored. That is why three addresses saved twice leave three users.
        EXPECT_EQ(db().getLocalUser(email)->id, "usr_" + email) << stored;
    }
    EXPECT_EQ(db().countLocalUsers(), 3);
}

}  // namespace
}  // namespace tijorix
