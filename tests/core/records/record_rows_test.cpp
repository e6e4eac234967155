/*
 * Checks how stored rows become record objects and how the objects turn back into rows, with the
 * ways a bad or absent column is handled. Small row builders supply the least that a record
 * converts from, and the tests then remove, null or overwrite a column and look at the outcome. A
 * required column that is absent raises RowConversionError with the column's name, while an
 * optional one takes a default. Where a default is the current time, the result is compared with
 * the clock of the test environment, which is why those suites derive from EnvTest. The closing
 * test sends awkward text through toRow and fromRow and expects an equal record.
 */
#include "records/business.h"
#include "records/enums.h"
#include "records/invoice.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "records/local_user.h"
#include "records/notices.h"
#include "records/party.h"
#include "support/test_env.h"

#include <functional>
#include <limits>

namespace tijorix {
namespace {

using testing::EnvTest;
using testing::ts;

// Rows with every required column present; each case removes one.
Row businessRow() { return Row{{"id", "biz_1"}}; }
Row customerRow() { return Row{{"id", "cust_1"}, {"business_id", "biz_1"}, {"name", "Ramesh"}}; }
Row supplierRow() { return Row{{"id", "supp_1"}, {"business_id", "biz_1"}, {"name", "Gupta Traders"}}; }
Row itemRow() { return Row{{"id", "item_1"}, {"business_id", "biz_1"}, {"name", "Tel 1L"}}; }
// Has no id on purpose: a ledger entry converts without one and its id stays unset. The type is
// absent too and then reads as a sale.
Row entryRow() {
    return Row{{"business_id", "biz_1"}, {"amount", 240.0}, {"created_at", "2026-03-15T10:30:00.000"}};
}
// With only business_id present, the id reads as an empty text and the invoice date falls back to
// the clock, so tests that convert this row rely on EnvTest.
Row invoiceRow() { return Row{{"business_id", "biz_1"}}; }
Row userRow() { return Row{{"id", "usr_1"}, {"email", "a@b.in"}, {"password", "secret"}}; }

// One required column of one record. The full row comes from a function, so each use gets a fresh
// copy and a removal in one variant cannot leak into the next; convert drops the record, as only
// the exception matters.
struct RequiredCase {
    const char* record;
    std::function<Row()> full;
    const char* column;
    std::function<void(const Row&)> convert;
};

// Needs the environment because the Invoice case converts a row without an invoice_date, which
// takes its time from the clock.
class RecordRequiredColumns : public EnvTest {};

TEST_F(RecordRequiredColumns, MissingOrNullRequiredColumnFailsNamingIt) {
    const std::vector<RequiredCase> cases = {
        {"Business", businessRow, "id", [](const Row& r) { Business::fromRow(r); }},
        {"Customer", customerRow, "id", [](const Row& r) { Customer::fromRow(r); }},
        {"Customer", customerRow, "business_id", [](const Row& r) { Customer::fromRow(r); }},
        {"Customer", customerRow, "name", [](const Row& r) { Customer::fromRow(r); }},
        {"Supplier", supplierRow, "id", [](const Row& r) { Supplier::fromRow(r); }},
        {"Supplier", supplierRow, "business_id", [](const Row& r) { Supplier::fromRow(r); }},
        {"Supplier", supplierRow, "name", [](const Row& r) { Supplier::fromRow(r); }},
        {"Item", itemRow, "id", [](const Row& r) { Item::fromRow(r); }},
        {"Item", itemRow, "business_id", [](const Row& r) { Item::fromRow(r); }},
        {"Item", itemRow, "name", [](const Row& r) { Item::fromRow(r); }},
        {"LedgerEntry", entryRow, "business_id", [](const Row& r) { LedgerEntry::fromRow(r); }},
        {"LedgerEntry", entryRow, "amount", [](const Row& r) { LedgerEntry::fromRow(r); }},
        {"LedgerEntry", entryRow, "created_at", [](const Row& r) { LedgerEntry::fromRow(r); }},
        {"Invoice", invoiceRow, "business_id", [](const Row& r) { Invoice::fromRow(r); }},
        {"LocalUser", userRow, "id", [](const Row& r) { LocalUser::fromRow(r); }},
        {"LocalUser", userRow, "email", [](const Row& r) { LocalUser::fromRow(r); }},
        {"LocalUser", userRow, "password", [](const Row& r) { LocalUser::fromRow(r); }},
    };
    // A column that becomes required, or stops being so, needs its line in the table above;
    // nothing here finds the columns by itself.
    for (const RequiredCase& c : cases) {
        SCOPED_TRACE(std::string(c.record) + "." + c.column);
        // The complete row has to convert first. Otherwise a failure further down could come from
        // some other column than the one taken away.
        EXPECT_NO_THROW(c.convert(c.full()));
        // Variant 0 leaves the key out of the row and variant 1 keeps the key with a null value.
        // Both have to be refused in the same way.
        for (int variant = 0; variant < 2; ++variant) {
            Row row = c.full();
            if (variant == 0)
                row.remove(QLatin1String(c.column));
            else
                row.insert(QLatin1String(c.column), QVariant());  // SQL NULL
            try {
                c.convert(row);
                // Records the failure without throwing, so the catch below does not swallow it and
                // the loop goes on to the next case.
                ADD_FAILURE() << "converted without " << c.column;
            } catch (const RowConversionError& e) {
                // The column must match exactly, while the message only has to contain the name,
                // so its wording can change freely.
                EXPECT_EQ(e.column(), QLatin1String(c.column));
                EXPECT_NE(std::string(e.what()).find(c.column), std::string::npos) << e.what();
            }
        }
    }
}

// An optional column still has to hold something usable: an absent balance reads as 0, but words
// in it are an error and not a silent 0.
TEST_F(RecordRequiredColumns, ANumberColumnHoldingWordsFailsNamingIt) {
    Row row = customerRow();
    row.insert("balance", "lots");
    try {
        Customer::fromRow(row);
        ADD_FAILURE() << "converted";
    } catch (const RowConversionError& e) {
        EXPECT_EQ(e.column(), QStringLiteral("balance"));
    }
    // The insert replaces the earlier text under the same key. The spaces around the number are
    // ignored, so " 12.5 " reads as 12.5.
    row.insert("balance", " 12.5 ");  // numeric text is accepted
    EXPECT_DOUBLE_EQ(Customer::fromRow(row).balance, 12.5);
}

// Pins the value each record takes when only its required columns are there. Changing a default
// changes how older or partial rows are read, so it should fail here first.
TEST(RecordDefaults, MissingColumnsTakeTheirDefaults) {
    const Business b = Business::fromRow(businessRow());
    EXPECT_EQ(b.id, "biz_1");
    EXPECT_EQ(b.ownerId, "local_user");
    EXPECT_EQ(b.name, "My Business");
    EXPECT_EQ(b.stateCode, "27");
    EXPECT_EQ(b.sector, BusinessSector::retail);
    // The || joins the optionals as "has a value", so a single field that is set makes the check
    // fail. Absent text must stay unset and not become an empty text.
    EXPECT_FALSE(b.gstin || b.address || b.email || b.phone || b.upiId);

    const Customer c = Customer::fromRow(customerRow());
    EXPECT_EQ(c.creditLimit, 0);
    EXPECT_EQ(c.balance, 0);
    EXPECT_FALSE(c.phone || c.gstin || c.address);

    const Supplier s = Supplier::fromRow(supplierRow());
    EXPECT_EQ(s.balance, 0);
    EXPECT_FALSE(s.phone || s.gstin || s.address);

    const Item i = Item::fromRow(itemRow());
    EXPECT_EQ(i.rate, 0);
    EXPECT_EQ(i.purchaseRate, 0);
    // The one number of an item that does not default to 0: a row without a rate is taxed at 18,
    // not treated as exempt.
    EXPECT_EQ(i.gstRate, 18);
    EXPECT_EQ(i.stock, 0);
    EXPECT_EQ(i.reorderThreshold, 0);
    EXPECT_EQ(i.unit, "pc");
    EXPECT_FALSE(i.hsn);

    const LedgerEntry e = LedgerEntry::fromRow(entryRow());
    // An entry without an id stays without one, in contrast to an invoice, whose missing id reads
    // as an empty text.
    EXPECT_FALSE(e.id);
    EXPECT_EQ(e.type, EntryType::sale);
    EXPECT_EQ(e.source, "voice");
    EXPECT_EQ(e.paymentMode, "CASH");
    EXPECT_FALSE(e.description || e.customerId || e.supplierId || e.category || e.voucherNo);
    EXPECT_EQ(e.createdAt, ts("2026-03-15T10:30:00.000"));

    const LocalUser u = LocalUser::fromRow(userRow());
    EXPECT_EQ(u.name, "");
    EXPECT_EQ(u.shopName, "");
}

class InvoiceRowTest : public EnvTest {};

TEST_F(InvoiceRowTest, MissingColumnsTakeTheirDefaults) {
    const Invoice inv = Invoice::fromRow(invoiceRow());
    EXPECT_EQ(inv.id, "");
    EXPECT_EQ(inv.invoiceNo, "INV-001");
    EXPECT_EQ(inv.customerName, "Counter Customer");
    EXPECT_EQ(inv.status, "PAID");
    EXPECT_EQ(inv.invoiceType, "TAX_INVOICE");
    EXPECT_EQ(inv.subtotal, 0);
    EXPECT_EQ(inv.cgst + inv.sgst + inv.igst + inv.total, 0);
    EXPECT_FALSE(inv.customerId || inv.customerGstin || inv.customerPhone || inv.notes || inv.dueDate);
    // Exact equality of two separate readings works only because the environment's clock stands
    // still between the conversion and this line.
    EXPECT_EQ(inv.invoiceDate, env.clock().now());
}

// The texts fail for different reasons: "05/03/2025" has the wrong layout, and "2025-02-30" has
// the right layout but names a day February does not have. Neither may be rolled over into a
// nearby date.
TEST_F(InvoiceRowTest, DateThatDoesNotParseReadsAsNow) {
    // The clock has to be set before the conversion, since fromRow reads it at the moment the date
    // fails to parse.
    env.setNow("2026-02-01T09:15:00.000");
    for (const char* bad : {"yesterday", "05/03/2025", "2025-02-30", ""}) {
        Row row = invoiceRow();
        row.insert("invoice_date", bad);
        row.insert("due_date", bad);
        const Invoice inv = Invoice::fromRow(row);
        EXPECT_EQ(inv.invoiceDate, env.clock().now()) << bad;
        // The same text gives no due date at all. A fallback to now would make the invoice look
        // due at once.
        EXPECT_FALSE(inv.dueDate) << bad;
    }
}

// The subtotal wins whenever it is there, and taxable is read only in its absence: 500 alone gives
// 500, and with 420.5 beside it the result is 420.5.
TEST_F(InvoiceRowTest, TaxableStandsInForAMissingSubtotal) {
    Row row = invoiceRow();
    row.insert("taxable", 500);
    EXPECT_EQ(Invoice::fromRow(row).subtotal, 500);
    row.insert("subtotal", 420.5);
    EXPECT_EQ(Invoice::fromRow(row).subtotal, 420.5);
}

TEST_F(InvoiceRowTest, NumericIdsReadAsText) {
    Row row = invoiceRow();
    // The id has sixteen digits and all of them must survive, so it has to be turned to text as a
    // whole number and not through a shortened floating-point form.
    row.insert("id", 1741163700123456LL);
    EXPECT_EQ(Invoice::fromRow(row).id, "1741163700123456");
    Row entry = entryRow();
    entry.insert("id", 42);
    EXPECT_EQ(LedgerEntry::fromRow(entry).id, std::optional<QString>("42"));
}

// An invoice splits its moment over two columns: invoice_date keeps the day alone, and created_at
// keeps the day with the time. Reading joins them again, so 2025-03-05 with a created_at of 14:05
// that day gives back 14:05.
TEST_F(InvoiceRowTest, InvoiceDatedAfternoonStoresDateAndFullCreatedAt) {
    Invoice inv;
    inv.id = "inv_1";
    inv.businessId = "biz_1";
    inv.invoiceDate = ts("2025-03-05T14:05:00.000");
    inv.dueDate = QDate(2025, 4, 4);
    const Row row = inv.toRow();
    EXPECT_EQ(row.value("invoice_date").toString(), "2025-03-05");
    EXPECT_EQ(row.value("due_date").toString(), "2025-04-04");
    EXPECT_TRUE(row.value("created_at").toString().startsWith("2025-03-05T14:05")) << row.value("created_at").toString().toStdString();
    // Read back, the time of day is kept from created_at.
    const Invoice back = Invoice::fromRow(row);
    EXPECT_EQ(back.invoiceDate, inv.invoiceDate);
    EXPECT_EQ(back.dueDate, inv.dueDate);
    EXPECT_EQ(back, inv);
}

// The time is borrowed only when both columns name the same day. Here created_at is a day later,
// so its 09:00 is ignored and the invoice reads as midnight of the 5th.
TEST_F(InvoiceRowTest, CreatedAtOfAnotherDayIsNotTakenAsTheInvoiceTime) {
    Row row = invoiceRow();
    row.insert("invoice_date", "2025-03-05");
    row.insert("created_at", "2025-03-06T09:00:00.000");
    EXPECT_EQ(Invoice::fromRow(row).invoiceDate, ts("2025-03-05T00:00:00.000"));
}

// The column upi_id is looked at first and upiId only when it gives nothing. Both keys stay in the
// row for the later steps, so the last check shows a null in the first handing over to the second.
TEST(BusinessRow, UpiIdFallsBackToCamelCaseKey) {
    Row row = businessRow();
    row.insert("upiId", "shop@upi");
    EXPECT_EQ(Business::fromRow(row).upiId, std::optional<QString>("shop@upi"));
    row.insert("upi_id", "real@okaxis");
    EXPECT_EQ(Business::fromRow(row).upiId, std::optional<QString>("real@okaxis"));
    row.insert("upi_id", QVariant());  // NULL column: the other key still counts
    EXPECT_EQ(Business::fromRow(row).upiId, std::optional<QString>("shop@upi"));
}

// Sector names match in any letter case, and whatever is not recognised reads as retail instead of
// failing. Spaces are not trimmed, so " pharmacy" falls back to retail too.
TEST(BusinessRow, SectorReading) {
    struct Case {
        QVariant stored;
        BusinessSector expected;
    };
    const Case cases[] = {
        {QVariant(), BusinessSector::retail},          {"Pharmacy", BusinessSector::pharmacy},
        {"kiosk", BusinessSector::retail},             {"RESTAURANT", BusinessSector::restaurant},
        {"hospital", BusinessSector::hospital},        {"Services", BusinessSector::services},
        {"", BusinessSector::retail},                  {" pharmacy", BusinessSector::retail},
        {"retail", BusinessSector::retail},
    };
    for (const Case& c : cases) {
        Row row = businessRow();
        // An invalid QVariant marks the case where the column is left out of the row altogether,
        // not one where it is present and null.
        if (c.stored.isValid()) row.insert("sector", c.stored);
        EXPECT_EQ(Business::fromRow(row).sector, c.expected) << c.stored.toString().toStdString();
    }
    // Written by name and read back.
    for (BusinessSector s : kAllSectors) {
        // The loop follows kAllSectors, so a sector added to that list is checked here without an
        // edit. The table of titles and emoji below has to be extended by hand.
        Business b;
        b.id = "biz_s";
        b.sector = s;
        EXPECT_EQ(b.toRow().value("sector").toString(), sectorName(s));
        EXPECT_EQ(Business::fromRow(b.toRow()).sector, s);
    }
}

TEST(BusinessRow, SectorTitlesAndEmoji) {
    struct Case {
        BusinessSector s;
        const char* name;
        const char* title;
        const char* emoji;
    };
    const Case cases[] = {
        {BusinessSector::retail, "retail", "Retail & Kirana", "🛒"},
        {BusinessSector::restaurant, "restaurant", "Restaurant & F&B", "🍽️"},
        {BusinessSector::hospital, "hospital", "Hospital & Clinic", "🏥"},
        {BusinessSector::pharmacy, "pharmacy", "Pharmacy & Chemist", "💊"},
        {BusinessSector::services, "services", "Services & Workshop", "✂️"},
    };
    for (const Case& c : cases) {
        // The literals hold UTF-8 and need fromUtf8; read as Latin-1, each emoji would fall apart
        // into several characters and never match.
        EXPECT_EQ(sectorName(c.s), QString::fromUtf8(c.name));
        EXPECT_EQ(sectorTitle(c.s), QString::fromUtf8(c.title));
        EXPECT_EQ(sectorEmoji(c.s), QString::fromUtf8(c.emoji));
    }
}

TEST(BusinessRow, CopyWithReplacesOnlyTheOwner) {
    Business b;
    b.id = "biz_1";
    b.name = "Sharma Kirana";
    b.upiId = "sharma@upi";
    b.sector = BusinessSector::pharmacy;
    const Business c = b.copyWith("usr_9");
    EXPECT_EQ(c.ownerId, "usr_9");
    // Starts from the original and changes the owner alone, so comparing whole records catches a
    // copy that loses or alters some other field.
    Business expected = b;
    expected.ownerId = "usr_9";
    EXPECT_EQ(c, expected);
}

// Entry types are stricter than sectors: the name must match letter for letter, and an unknown one
// is an error. Only an absent column reads as a sale, so "Sale" and "inventoryadd" both fail and
// are not guessed at.
TEST(LedgerRow, EntryTypes) {
    struct Case {
        QVariant stored;
        std::optional<EntryType> expected;  // none: conversion fails
    };
    const Case cases[] = {
        {QVariant(), EntryType::sale},
        {"sale", EntryType::sale},
        {"expense", EntryType::expense},
        {"purchase", EntryType::purchase},
        {"inventoryAdd", EntryType::inventoryAdd},
        {"stockUpdate", EntryType::stockUpdate},
        {"paymentReceived", EntryType::paymentReceived},
        {"refund", std::nullopt},
        {"Sale", std::nullopt},
        {"inventoryadd", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        Row row = entryRow();
        if (c.stored.isValid()) row.insert("type", c.stored);
        SCOPED_TRACE(c.stored.toString().toStdString());
        if (c.expected) {
            EXPECT_EQ(LedgerEntry::fromRow(row).type, *c.expected);
        } else {
            try {
                LedgerEntry::fromRow(row);
                ADD_FAILURE() << "converted";
            } catch (const RowConversionError& e) {
                EXPECT_EQ(e.column(), QStringLiteral("type"));
            }
        }
    }
    // Covers the names through the list of types, so a type whose name cannot be read back fails
    // even when the table above has no line for it.
    for (EntryType t : kAllEntryTypes) EXPECT_EQ(entryTypeFromName(entryTypeName(t)), t);
}

// A ledger entry has no fallback to the current time, unlike an invoice or a local user. The seven
// digits after the seconds are refused as well, although six are accepted, and so is an hour of
// 25.
TEST(LedgerRow, CreatedAtIsParsedStrictly) {
    for (const char* bad : {"15/03/2026", "2026-03-15T10:30:00.0000000", "today", "2026-03-15T25:00"}) {
        Row row = entryRow();
        row.insert("created_at", bad);
        try {
            LedgerEntry::fromRow(row);
            ADD_FAILURE() << "converted " << bad;
        } catch (const RowConversionError& e) {
            EXPECT_EQ(e.column(), QStringLiteral("created_at"));
        }
    }
}

// An unset id must leave the key out of the row entirely, which is different from writing a null
// under it. Once set, it is written as it stands.
TEST(LedgerRow, IdLeftOutWhenAbsentAndWrittenWhenPresent) {
    LedgerEntry e = LedgerEntry::fromRow(entryRow());
    EXPECT_FALSE(e.toRow().contains("id"));
    e.id = "e_1";
    EXPECT_EQ(e.toRow().value("id").toString(), "e_1");
    EXPECT_EQ(e.toRow().value("type").toString(), "sale");
    e.type = EntryType::paymentReceived;
    EXPECT_EQ(e.toRow().value("type").toString(), "paymentReceived");
}

TEST(ItemRow, LowStock) {
    struct Case {
        double stock;
        double threshold;
        bool low;
    };
    const Case cases[] = {
        {5, 5, true}, {4, 5, true}, {0, 5, true}, {6, 5, false}, {5.5, 5, false},
        {5, 0, false}, {0, 0, false}, {-1, 0, false},
    };
    for (const Case& c : cases) {
        Item i = Item::fromRow(itemRow());
        i.stock = c.stock;
        i.reorderThreshold = c.threshold;
        EXPECT_EQ(i.isLowStock(), c.low) << c.stock << " / " << c.threshold;
    }
}

class LocalUserRowTest : public EnvTest {};

// A user whose creation time cannot be read still loads, with the current time in its place. A
// valid time keeps its milliseconds.
TEST_F(LocalUserRowTest, CreatedAtThatDoesNotParseReadsAsNow) {
    Row row = userRow();
    row.insert("created_at", "sometime");
    EXPECT_EQ(LocalUser::fromRow(row).createdAt, env.clock().now());
    row.insert("created_at", "2025-01-02T03:04:05.678");
    EXPECT_EQ(LocalUser::fromRow(row).createdAt, ts("2025-01-02T03:04:05.678"));
}

class UpiEventTest : public EnvTest {};

// Events come from a loosely filled map and conversion never fails in these cases. Amounts are not
// parsed from text here: "100" gives 0, while the number 100 gives 100.
TEST_F(UpiEventTest, FromMap) {
    // The quarter second in this time shows that the event keeps milliseconds and does not cut the
    // time to whole seconds.
    const qint64 ms = ts("2026-03-15T10:29:59.250").millis();
    struct Case {
        QVariantMap map;
        double amount;
        const char* app;
        const char* sender;
        bool nowTime;
    };
    // The bounds follow from storing microseconds in 64 bits: -9.3e15 milliseconds would be
    // -9.3e18 microseconds, just past the lowest value of about -9.22e18.
    const Case cases[] = {
        {{{"amount", 250.5}, {"appName", "PhonePe"}, {"senderName", "Ravi"}, {"timestamp", ms}, {"rawText", "x"}},
         250.5, "PhonePe", "Ravi", false},
        {{{"amount", 100}}, 100, "UPI", "Customer", true},
        {{{"amount", "100"}}, 0, "UPI", "Customer", true},
        {{{"amount", QVariant()}}, 0, "UPI", "Customer", true},
        {{}, 0, "UPI", "Customer", true},
        {{{"amount", 75.0}, {"timestamp", "yesterday"}}, 75, "UPI", "Customer", true},
        // Times the books cannot hold (microseconds would overflow) count as missing.
        {{{"amount", 75.0}, {"timestamp", std::numeric_limits<qint64>::max()}}, 75, "UPI", "Customer", true},
        {{{"amount", 75.0}, {"timestamp", 1e300}}, 75, "UPI", "Customer", true},
        {{{"amount", 75.0}, {"timestamp", -9.3e15}}, 75, "UPI", "Customer", true},
    };
    for (const Case& c : cases) {
        const UpiPaymentEvent e = UpiPaymentEvent::fromMap(c.map);
        EXPECT_EQ(e.amount, c.amount);
        EXPECT_EQ(e.appName, QString::fromLatin1(c.app));
        EXPECT_EQ(e.senderName, QString::fromLatin1(c.sender));
        // Events without a usable timestamp are compared with the clock, which has to stand still
        // since fromMap read it.
        EXPECT_EQ(e.timestamp, c.nowTime ? env.clock().now() : Timestamp::fromMillis(ms));
    }
}

// Text that must survive every conversion unchanged.
const QStringList& awkwardTexts() {
    // Built on the first call and kept for the rest of the program, which is what makes returning
    // a reference valid.
    static const QStringList texts = {
        QStringLiteral("रमेश किराना स्टोर"),
        QStringLiteral("Sharma's \"Best\" Dukaan"),
        QStringLiteral("' OR 1=1 --"),
        QStringLiteral("Robert'); DROP TABLE customers;--"),
        QStringLiteral("🛒 Kirana 😀👍🏽"),
        QStringLiteral("line one\nline two\ttab"),
        QStringLiteral("%_\\ like wildcards"),
        QStringLiteral(""),
        QStringLiteral("00123"),
    };
    return texts;
}

// The texts cover quotes, SQL fragments, characters beyond the basic plane, line breaks and
// wildcards. "00123" has to come back with its zeros, so no field may pass through a number on the
// way.
TEST(RecordTextRoundTrip, EveryTextFieldSurvivesToRowAndBack) {
    for (const QString& t : awkwardTexts()) {
        SCOPED_TRACE(t.toStdString());
        Business b;
        b.id = "biz_" + t;
        b.ownerId = t;
        b.name = t;
        b.gstin = t;
        b.address = t;
        b.stateCode = t;
        b.email = t;
        b.phone = t;
        b.upiId = t;
        b.sector = BusinessSector::hospital;
        EXPECT_EQ(Business::fromRow(b.toRow()), b);

        // Aggregate initialisation fills the fields in the order they are declared. As most here
        // are text, swapping two declarations would still compile and put values in the wrong
        // fields. The negative balance must keep its sign.
        const Customer c{"cust_" + t, t, t, t, t, t, 1000.5, -20.25};
        EXPECT_EQ(Customer::fromRow(c.toRow()), c);
        const Supplier s{"supp_" + t, t, t, t, t, t, 99.99};
        EXPECT_EQ(Supplier::fromRow(s.toRow()), s);
        const Item i{"item_" + t, t, t, t, 10.5, 8.25, 5, 3, 2, t};
        EXPECT_EQ(Item::fromRow(i.toRow()), i);

        LedgerEntry e;
        e.id = "e_" + t;
        e.businessId = t;
        e.type = EntryType::expense;
        e.amount = 12.75;
        e.description = t;
        e.customerId = t;
        e.supplierId = t;
        e.source = t;
        e.category = t;
        e.paymentMode = t;
        e.voucherNo = t;
        // Uses the full six digits after the seconds, so a ledger entry that was cut to
        // milliseconds on the way would no longer be equal.
        e.createdAt = ts("2026-03-15T10:30:00.123456");
        EXPECT_EQ(LedgerEntry::fromRow(e.toRow()), e);

        Invoice inv;
        inv.id = "inv_" + t;
        inv.businessId = t;
        inv.invoiceNo = t;
        inv.customerId = t;
        inv.customerName = t;
        inv.customerGstin = t;
        inv.customerPhone = t;
        // Whole milliseconds of an afternoon: equality holds only if the time of day is recovered
        // from created_at as well as the day from invoice_date.
        inv.invoiceDate = ts("2025-03-05T14:05:00.000");
        inv.notes = t;
        inv.status = t;
        inv.invoiceType = t;
        EXPECT_EQ(Invoice::fromRow(inv.toRow()), inv);

        const LocalUser u{"usr_" + t, t, t, t, t, ts("2025-01-02T03:04:05.678")};
        EXPECT_EQ(LocalUser::fromRow(u.toRow()), u);
    }
}

}  // namespace
}  // namespace tijorix
