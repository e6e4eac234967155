// The stored financial year and sequence of invoice numbers (schema step 5),
// the unique number per business, and files that already hold duplicates.

#include "db_test_util.h"

#include "db/invoice_sequence.h"
#include "db/migrations.h"

namespace tijorix {
namespace {

using testing::DbTest;
using testing::RawDb;

// The defaulted comparison also makes std::optional<Sequence> comparable, so tests can check a
// value or its absence in one EXPECT_EQ.
struct Sequence {
    int year;
    qint64 number;
    bool operator==(const Sequence&) const = default;
};

// The stored year and sequence of an invoice, or none.
std::optional<Sequence> storedSequence(sqlite3* con, const QString& id) {
    const auto rows =
        testing::sqlRows(con, QStringLiteral("SELECT number_year, number_seq FROM invoices WHERE id = '%1'").arg(id));
    // A missing invoice would otherwise look like one without a sequence, as both return none; the
    // recorded failure tells them apart.
    if (rows.size() != 1) {
        ADD_FAILURE() << "no invoice " << id.toStdString();
        return std::nullopt;
    }
    // The two columns are set or null together, so a null year with a sequence beside it is a
    // failure.
    if (!rows[0][0].isValid()) {
        EXPECT_FALSE(rows[0][1].isValid()) << id.toStdString();
        return std::nullopt;
    }
    return Sequence{rows[0][0].toInt(), rows[0][1].toLongLong()};
}

TEST(InvoiceSequence, YearAndPrefixOfADay) {
    // The year is named by its start: 31 March 2026 still belongs to the year begun in April 2025,
    // hence 25, and 1 January 2000 to the one begun in 1999, hence 99.
    EXPECT_EQ(InvoiceSequence::yearOf(QDate(2026, 3, 31)), 25);
    EXPECT_EQ(InvoiceSequence::yearOf(QDate(2026, 4, 1)), 26);
    EXPECT_EQ(InvoiceSequence::yearOf(QDate(2000, 1, 1)), 99);
    EXPECT_EQ(InvoiceSequence::prefix(25), "25-26/");
    EXPECT_EQ(InvoiceSequence::prefix(99), "99-0/");
    EXPECT_EQ(InvoiceSequence::prefix(0), "0-1/");
    const struct {
        int year;
        qint64 seq;
        const char* text;
    } numbers[] = {{25, 1, "25-26/0001"}, {25, 13, "25-26/0013"}, {9, 9999, "9-10/9999"},
                   {99, 12345, "99-0/12345"}, {0, 7, "0-1/0007"}};
    // The sequence is padded to at least four digits and not cut: 13 becomes 0013, while 12345
    // stays whole.
    for (const auto& n : numbers) EXPECT_EQ(InvoiceSequence::numberText(n.year, n.seq), QLatin1String(n.text));
}

// An empty expected value means that both columns stay null for this text.
struct FormCase {
    const char* number;
    std::optional<Sequence> expected;
};

class DbInvoiceSequence : public DbTest {};

// Whoever writes the row (the app, or plain SQL), the file stores the year
// and sequence of the app's own form of number and nothing for any other.
TEST_F(DbInvoiceSequence, StoredForTheAppsOwnFormOnly) {
    // The second year must be the first plus one, modulo 100, with no leading zero in either:
    // "99-0" counts, while "05-06", "025-26" and "25-27" don't. After the slash come 1 to 18 ASCII
    // digits, leading zeros included. The limit is on digits, not value: the 19-digit row would
    // still fit in qint64 but stores nothing.
    const FormCase cases[] = {
        {"25-26/0013", Sequence{25, 13}},
        {"25-26/10000", Sequence{25, 10000}},
        {"25-26/00015", Sequence{25, 15}},
        {"25-26/0000", Sequence{25, 0}},
        {"0-1/0001", Sequence{0, 1}},
        {"9-10/0002", Sequence{9, 2}},
        {"99-0/0041", Sequence{99, 41}},
        {"24-25/999999999999999999", Sequence{24, 999999999999999999}},
        {"24-25/1000000000000000000", std::nullopt},  // 19 digits
        {"INV-001", std::nullopt},
        {"25-26/ABC", std::nullopt},
        {"25-26/", std::nullopt},
        {"25-26/-9999", std::nullopt},
        {"25-26/12A4", std::nullopt},
        {"25-26/12/3", std::nullopt},
        {"25-26/ 12", std::nullopt},
        {"X25-26/0040", std::nullopt},
        {"025-26/0040", std::nullopt},
        {"05-06/0001", std::nullopt},
        {"25-27/0001", std::nullopt},
        {"25-260/7", std::nullopt},
        {"25-2/0042", std::nullopt},
        {"25--26/1", std::nullopt},
        {"2526/1-2", std::nullopt},
        {"25_26/0041", std::nullopt},
        {"25-26%0040", std::nullopt},
        {"125-26/1", std::nullopt},
        {"25-26/००९९", std::nullopt},
        {"25-26/AB😀CD", std::nullopt},
        {"", std::nullopt},
    };
    int n = 0;
    for (const FormCase& c : cases) {
        const QString number = QString::fromUtf8(c.number);
        const QString app = QStringLiteral("inv_app_%1").arg(++n);
        db().saveInvoice(invoice(app, "biz_1", number), {});
        EXPECT_EQ(storedSequence(con(), app), c.expected) << c.number;
        // The raw row goes to another business, so the number just saved through the app doesn't
        // clash with it.
        const QString raw = QStringLiteral("inv_raw_%1").arg(n);
        // Goes around DbService, so the sequence checked below must be filled in by the database
        // itself.
        sql(QStringLiteral("INSERT INTO invoices (id, business_id, invoice_no, customer_name, invoice_date, subtotal, "
                           "total, created_at) VALUES ('%1', 'biz_raw', '%2', 'A', '2026-03-15', 0, 0, "
                           "'2026-03-15T10:00:00.000')")
                .arg(raw, number));
        EXPECT_EQ(storedSequence(con(), raw), c.expected) << c.number;
    }
    // A number changed in place is read again.
    sql("UPDATE invoices SET invoice_no = '25-26/0077' WHERE id = 'inv_raw_1'");
    EXPECT_EQ(storedSequence(con(), "inv_raw_1"), (Sequence{25, 77}));
    sql("UPDATE invoices SET invoice_no = 'DRAFT' WHERE id = 'inv_raw_1'");
    // Changing to a text outside the form must clear the columns; a stale 77 would still count as
    // a used number.
    EXPECT_FALSE(storedSequence(con(), "inv_raw_1").has_value());
}

// A file as version 4 left it: invoices without the sequence columns, the
// number index of step 3, no unique numbers.
class DbInvoiceSequenceMigration : public DbTest {
protected:
    struct Row {
        const char* id;
        const char* business;
        const char* number;
    };

    // Starts from a file with the current schema and takes step 5 back out of it. The rows go in
    // after the triggers and the unique index are gone, so duplicates are accepted and no sequence
    // is stored.
    void writeVersionFourFile(std::initializer_list<Row> rows) {
        db().saveBusiness(business("biz_1"));
        // Releases the service's connection before the schema is changed through another one.
        db().close();
        RawDb raw(env.dbPath());
        // Triggers and indexes go first, because SQLite refuses to drop a column that one of them
        // still uses.
        raw.exec("DROP TRIGGER invoices_number_clash");
        raw.exec("DROP TRIGGER invoices_sequence_insert");
        raw.exec("DROP TRIGGER invoices_sequence_update");
        raw.exec("DROP INDEX idx_invoices_number_unique");
        raw.exec("DROP INDEX idx_invoices_sequence");
        raw.exec("ALTER TABLE invoices DROP COLUMN number_year");
        raw.exec("ALTER TABLE invoices DROP COLUMN number_seq");
        raw.exec("CREATE INDEX idx_invoices_business_number ON invoices(business_id, length(invoice_no), invoice_no)");
        for (const Row& r : rows)
            raw.exec(QStringLiteral("INSERT INTO invoices (id, business_id, invoice_no, customer_name, invoice_date, "
                                    "subtotal, cgst, sgst, total, created_at) VALUES ('%1', '%2', '%3', 'Ramesh', "
                                    "'2026-03-15', 100, 9, 9, 118, '2026-03-15T10:30:00.000')")
                         .arg(QLatin1String(r.id), QLatin1String(r.business), QString::fromUtf8(r.number)));
        // With 4 recorded, the next opening through the service runs step 5.
        raw.exec("PRAGMA user_version = 4");
    }

    std::optional<Sequence> stored(const char* id) { return storedSequence(con(), QString::fromLatin1(id)); }

    bool hasIndex(const char* name) {
        return sqlOne(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = '%1'")
                          .arg(QLatin1String(name)))
                   .toInt() == 1;
    }

    // A second invoice of biz_1 with this number is refused and leaves the
    // books as they were.
    void expectRefused(const QString& id, const QString& number) {
        // The id passed in must not be in use yet, since the check further down expects to find no
        // invoice under it.
        const int before = sqlOne("SELECT COUNT(*) FROM invoices").toInt();
        const double gst = db().getStats("biz_1").gstPayable;
        try {
            // The line item is there so that a save stopped half way would leave something behind.
            db().saveInvoice(invoice(id, "biz_1", number), {line("A")});
            ADD_FAILURE() << "saved a second " << number.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.sqliteMessage().contains("invoice number already used")) << e.what();
        }
        EXPECT_EQ(sqlOne("SELECT COUNT(*) FROM invoices").toInt(), before);
        EXPECT_FALSE(db().getInvoice(id));
        // The payable GST is compared as well as the row count, so a refused invoice can't have
        // slipped into the figures.
        EXPECT_DOUBLE_EQ(db().getStats("biz_1").gstPayable, gst);
    }
};

TEST_F(DbInvoiceSequenceMigration, StepFiveFillsTheSequencesAndKeepsOddNumbers) {
    writeVersionFourFile({{"inv_a", "biz_1", "25-26/0007"},
                          {"inv_b", "biz_1", "25-26/0012"},
                          {"inv_c", "biz_1", "25-26/ABC"},
                          {"inv_d", "biz_1", "INV-001"},
                          {"inv_e", "biz_1", "25-26/"},
                          {"inv_f", "biz_1", "X25-26/0040"},
                          {"inv_g", "biz_1", "24-25/0900"},
                          {"inv_h", "biz_1", "25-26/AB😀CD"},
                          {"inv_i", "biz_2", "25-26/0050"},
                          {"inv_j", "biz_2", "25-26/0007"}});
    env.setNow("2026-03-15T10:30:00");
    // This call opens the file and so runs the migration. In biz_1 the numbers 7 and 12 count for
    // 25-26, giving 13; the 50 belongs to biz_2.
    EXPECT_EQ(db().nextInvoiceNo("biz_1"), "25-26/0013");
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);

    EXPECT_EQ(stored("inv_a"), (Sequence{25, 7}));
    EXPECT_EQ(stored("inv_b"), (Sequence{25, 12}));
    EXPECT_EQ(stored("inv_g"), (Sequence{24, 900}));
    EXPECT_EQ(stored("inv_i"), (Sequence{25, 50}));
    // These texts are kept but get no sequence, so they can't push the next number up.
    for (const char* odd : {"inv_c", "inv_d", "inv_e", "inv_f", "inv_h"}) EXPECT_FALSE(stored(odd).has_value()) << odd;
    // The text of every number is as it was.
    EXPECT_EQ(db().getInvoice("inv_h")->invoiceNo, QString::fromUtf8("25-26/AB😀CD"));
    EXPECT_EQ(sqlOne("SELECT COUNT(*) FROM invoices").toInt(), 10);

    EXPECT_TRUE(hasIndex("idx_invoices_sequence"));
    EXPECT_TRUE(hasIndex("idx_invoices_number_unique"));
    // The index of step 3 is removed, not kept beside the new ones.
    EXPECT_FALSE(hasIndex("idx_invoices_business_number"));
    EXPECT_TRUE(db().duplicateInvoiceNumbers().isEmpty());

    env.setNow("2026-04-01T09:00:00");
    EXPECT_EQ(db().nextInvoiceNo("biz_1"), "26-27/0001");
    env.setNow("2025-01-10T09:00:00");
    // January 2025 lies in 24-25, where inv_g holds 900, so the answer follows the clock's year
    // and not the latest one stored.
    EXPECT_EQ(db().nextInvoiceNo("biz_1"), "24-25/0901");

    // The same number in another business is no clash; in the same one it is.
    expectRefused("inv_new", "25-26/0012");
    // INV-001 has no sequence, so this shows that the rule of unique numbers compares the text
    // itself.
    expectRefused("inv_new", "INV-001");
}

TEST_F(DbInvoiceSequenceMigration, AFileWithDuplicateNumbersOpensAndReportsThem) {
    writeVersionFourFile({{"inv_a", "biz_1", "25-26/0007"},
                          {"inv_b", "biz_1", "25-26/0007"},
                          {"inv_c", "biz_1", "25-26/0008"},
                          {"inv_d", "biz_2", "INV-001"},
                          {"inv_e", "biz_2", "INV-001"},
                          {"inv_f", "biz_2", "INV-001"},
                          {"inv_g", "biz_2", "25-26/0008"}});
    env.setNow("2026-03-15T10:30:00");
    // Duplicates don't stop the file from opening or change the count: the highest in biz_1 is 8,
    // so 9 is next.
    EXPECT_EQ(db().nextInvoiceNo("biz_1"), "25-26/0009");
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);
    // A unique index can't be built over rows that already repeat, so such a file gets a plain
    // index under another name.
    EXPECT_FALSE(hasIndex("idx_invoices_number_unique"));
    EXPECT_TRUE(hasIndex("idx_invoices_number"));
    EXPECT_EQ(sqlOne("SELECT COUNT(*) FROM invoices").toInt(), 7);
    EXPECT_EQ(stored("inv_b"), (Sequence{25, 7}));

    // Counted within a business: 25-26/0008 is in both but once in each, so it isn't reported.
    const QList<InvoiceNumberUse> expected{{"biz_1", "25-26/0007", 2}, {"biz_2", "INV-001", 3}};
    EXPECT_EQ(db().duplicateInvoiceNumbers(), expected);

    // No new clash, even here; a deliberate re-save of one of the pair is kept.
    expectRefused("inv_new", "25-26/0008");
    expectRefused("inv_new", "25-26/0007");
    // inv_b holds the same number, yet saving inv_a under its own id and unchanged number must
    // pass, or the owner couldn't edit either of the pair.
    Invoice again = *db().getInvoice("inv_a");
    again.total = 200;
    db().saveInvoice(again, {line("B")});
    EXPECT_EQ(db().getInvoice("inv_a")->total, 200);
    EXPECT_EQ(db().duplicateInvoiceNumbers(), expected);

    // Reopened, the file is the same: no second try at the step.
    db().close();
    // The step is recorded as done although duplicates remain, so opening again gives the same
    // report.
    EXPECT_EQ(db().duplicateInvoiceNumbers(), expected);
}

class DbInvoiceNumberClash : public DbTest {};

TEST_F(DbInvoiceNumberClash, ASecondSaveOfANumberIsAnErrorNeverAReplacement) {
    db().saveInvoice(invoice("inv_1", "biz_1", "25-26/0001"), {line("A"), line("B")});
    db().saveInvoice(invoice("inv_2", "biz_2", "25-26/0001"), {line("A")});
    const double gst = db().getStats("biz_1").gstPayable;
    // inv_3 is a new id, while inv_2 exists in biz_2 and would move into biz_1. Both an insert and
    // a change of an existing row must meet the clash.
    for (const char* id : {"inv_3", "inv_2"}) {
        SCOPED_TRACE(id);
        try {
            db().saveInvoice(invoice(id, "biz_1", "25-26/0001"), {line("C")});
            ADD_FAILURE() << "saved";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.sqliteMessage().contains("invoice number already used")) << e.what();
        }
    }
    // inv_1 still has both its lines; a save that replaced on conflict would have removed that
    // invoice to make room.
    EXPECT_EQ(db().getInvoiceItems("inv_1").size(), 2);
    EXPECT_EQ(db().getInvoice("inv_2")->businessId, "biz_2");
    EXPECT_FALSE(db().getInvoice("inv_3"));
    EXPECT_DOUBLE_EQ(db().getStats("biz_1").gstPayable, gst);

    // Re-saving an invoice by its id keeps its number.
    Invoice again = invoice("inv_1", "biz_1", "25-26/0001");
    again.total = 300;
    db().saveInvoice(again, {line("D")});
    EXPECT_EQ(db().getInvoice("inv_1")->total, 300);
    // The lines given on a re-save take the place of the old ones: A and B are gone and D is left.
    EXPECT_EQ(db().getInvoiceItems("inv_1").size(), 1);
    EXPECT_TRUE(db().duplicateInvoiceNumbers().isEmpty());
}

TEST_F(DbInvoiceNumberClash, ANumberChangedOnReSaveStoresItsNewSequence) {
    env.setNow("2026-03-15T10:30:00");
    db().saveInvoice(invoice("inv_1", "biz_1", "25-26/0040"), {});
    db().saveInvoice(invoice("inv_1", "biz_1", "DRAFT"), {});
    // With its number changed to DRAFT, the invoice no longer holds 40, and nothing else is stored
    // for the year, so counting starts at 1 again.
    EXPECT_EQ(db().nextInvoiceNo("biz_1"), "25-26/0001");
    db().saveInvoice(invoice("inv_1", "biz_1", "25-26/0041"), {});
    // Back in the app's form, the same row counts once more: 41 is stored, so 42 is next.
    EXPECT_EQ(db().nextInvoiceNo("biz_1"), "25-26/0042");
}

}  // namespace
}  // namespace tijorix
