/*
 * Runs the counter operations of restaurant, pharmacy, clinic and workshop against a database
 * file, and checks the records held in memory as well as the rows read from the file with plain
 * SQL. Each operation goes through runSectorOperation, which passes a SectorBooks to a callback,
 * and the steps of a test build on what earlier steps stored. The tests cover reloading, upgrading
 * files of earlier schema versions, settling bills into one sale with its invoice, refusing bad
 * requests, and undoing an operation that fails midway. The last ones follow a UPI payment that
 * either the counter or the listener books.
 */
#include "sectors/sector_books.h"

#include "db/db_service.h"
#include "db/migrations.h"
#include "demo/demo_data.h"
#include "foundation/owner_message.h"
#include "payments/upi_listener_service.h"
#include "sectors/sector_examples.h"
#include "support/app_state_env.h"
#include "support/raw_sql.h"

#include <gtest/gtest.h>

#include <functional>

namespace tijorix::testing {
namespace {

// The cast comes first so that the whole product is computed in 64 bits; a day is 86,400,000,000
// microseconds, far beyond a 32-bit int.
constexpr qint64 kDayMicros = qint64(24) * 60 * 60 * 1000 * 1000;

// The price is for one portion, so three at 150 make 450 before tax.
KotItem dish(const char* name, int qty, double price) {
    return KotItem{QString::fromUtf8(name), qty, QStringLiteral("Full"), price, std::nullopt};
}

// Keeps the order of the list, so comparing the result checks how the batches are sorted and not
// only which ones are there.
QStringList names(const QList<MedicineBatch>& batches) {
    QStringList out;
    for (const auto& b : batches) out << b.name;
    return out;
}

// A real (not demo) shop with a business, an item the workshop fits as a
// part, and one batch of 2 strips of 10 tablets.
class SectorBooksTest : public AppStateTest {
protected:
    // GoogleTest builds a new fixture for each test, so every test of this suite starts from these
    // rows and may use them up.
    SectorBooksTest() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Sai Multi Counter");
        state().ensureBusiness(d);
        // Ten pieces at 800. The stock left at the end of the settlement test is counted from this
        // ten.
        brakePad = addItem(QStringLiteral("Brake Pad"), 10, 800);
        MedicineBatch b;
        b.name = QStringLiteral("Cetzine 10mg");
        b.salt = QStringLiteral("Cetirizine 10mg");
        b.batchNo = QStringLiteral("CZ-1");
        // Counted from the environment's clock and not from the real date, so the batch does not
        // expire as time passes outside the test.
        b.expiry = Timestamp::fromMicros(env.clock().now().micros() + 200 * kDayMicros);
        b.stripMrp = 30.5;
        b.stock = 2;
        b.stripSize = 10;
        // The stored batch is written to the member, and its id is what the tests sell by; the
        // local b was never given one.
        run([&](SectorBooks& s) { return s.addMedicineBatch(b, &batch); });
    }

    // Exceptions pass straight through, which the tests of refusals and failed writes depend on.
    // For a settlement the result carries the entry and the invoice that were written.
    WriteResult run(const std::function<WriteResult(SectorBooks&)>& op) { return state().runSectorOperation(op); }
    // A reference to the live records, so it shows later operations too. A test that compares
    // before and after has to take a copy first.
    const SectorRecords& records() { return state().sectorRecords(); }

    // Reads the file itself, so a sale that exists only in memory does not count. Rows written
    // while the clock stands still share their created_at, and the id then decides which one comes
    // last.
    QStringList sales() {
        return queryRows(env.dbPath(), QStringLiteral("SELECT amount, payment_mode, category FROM entries WHERE "
                                                      "type = 'sale' ORDER BY created_at, id"));
    }
    // A snapshot for comparing the books before and after an operation that must change nothing.
    // Invoices and item stock are part of it because settling a bill can touch them as well as the
    // sector tables.
    QStringList sectorRows() {
        QStringList out;
        // The "--" after each table keeps the rows of neighbouring tables apart, so a row turning
        // up in the wrong table cannot look the same.
        for (const char* t : {"restaurant_tables", "kot_tickets", "medicine_batches", "schedule_h_register",
                              "opd_patients", "prescriptions", "hospital_beds", "job_cards"})
            out << queryRows(env.dbPath(), QStringLiteral("SELECT * FROM ") + QLatin1String(t)) << QStringLiteral("--");
        out << queryRows(env.dbPath(), QStringLiteral("SELECT id, total FROM invoices"));
        out << queryRows(env.dbPath(), QStringLiteral("SELECT id, stock FROM items"));
        return out;
    }
    // Gives full strips and loose tablets as one text, such as "0/7" for no full strip and seven
    // tablets.
    QString batchStock(const QString& id) {
        return querySingle(env.dbPath(), QStringLiteral("SELECT stock || '/' || loose_tablets FROM medicine_batches "
                                                        "WHERE id = '%1'").arg(id)).toString();
    }

    Item brakePad;
    MedicineBatch batch;
};

// A real shop must not show example rows, so the only thing on any counter is the batch added by
// the fixture.
TEST_F(SectorBooksTest, RealShopCountersStartEmptyExceptWhatWasAdded) {
    EXPECT_TRUE(records().tables.isEmpty());
    EXPECT_TRUE(records().kots.isEmpty());
    EXPECT_TRUE(records().patients.isEmpty());
    EXPECT_TRUE(records().doctors.isEmpty());
    EXPECT_TRUE(records().beds.isEmpty());
    EXPECT_TRUE(records().jobCards.isEmpty());
    EXPECT_TRUE(records().scheduleH.isEmpty());
    EXPECT_EQ(names(records().batches), QStringList{QStringLiteral("Cetzine 10mg")});
}

TEST_F(SectorBooksTest, RecordsRoundTripThroughAReopenedFile) {
    KotTicket ticket;
    // No table was added before this: placing the order is what creates T1 and puts the dishes on
    // it.
    run([&](SectorBooks& s) {
        return s.placeOrder(QStringLiteral("Less oil"), {dish("Dal Tadka", 2, 210)}, QStringLiteral("T1"), &ticket);
    });
    run([&](SectorBooks& s) { return s.updateKotStatus(ticket.id, KotStatus::ready); });
    Patient p;
    // One reading is left unset, so the round trip also shows that a missing measurement does not
    // come back as 0.
    const PatientVitals vitals{QStringLiteral("120/80"), 76, 98.6, std::nullopt, 61.5};
    run([&](SectorBooks& s) {
        return s.registerOpdPatient(34, QStringLiteral("Fever"), QStringLiteral("General OPD"),
                                    QStringLiteral("Female"), QStringLiteral("Meera"), QString(), vitals, &p);
    });
    // Has to follow the registration, since it links to the patient by the uhid that was handed
    // out there.
    Prescription rx{p.uhid, p.name, QStringLiteral("Dr. Rao (MD)"), QStringLiteral("Viral"),
                    {{QStringLiteral("Tab. Dolo"), QStringLiteral("1-0-1"), QStringLiteral("After Meals"), 5}},
                    {QStringLiteral("CBC")}, QStringLiteral("Rest")};
    run([&](SectorBooks& s) { return s.savePrescription(rx); });
    run([&](SectorBooks& s) { return s.addDoctor(Doctor{QStringLiteral("Dr. Rao"), QStringLiteral("General OPD")}); });
    run([&](SectorBooks& s) { return s.addBed(HospitalBed{QStringLiteral("ICU"), QStringLiteral("ICU-1"), {}, 4500, {}, {}}); });
    // The bed must already exist, so it is added in the step before.
    run([&](SectorBooks& s) { return s.admitToBed(QStringLiteral("ICU-1"), QStringLiteral("Hari"), p.uhid); });
    JobCard card;
    card.customerName = QStringLiteral("Vikram");
    card.vehicle = QStringLiteral("Creta");
    card.parts = {JobPart{QStringLiteral("Brake Pad"), 2, 800}};
    card.laborCost = 500;
    run([&](SectorBooks& s) { return s.addJobCard(card); });

    // A copy and not a reference: after the reopening, a reference would show the newly loaded
    // records or no longer be valid.
    const SectorRecords before = records();
    ASSERT_EQ(before.kots.size(), 1);
    EXPECT_EQ(before.kots.first().status, KotStatus::ready);
    // No step sets this status or the job total directly; the operations work them out. The total
    // is 2 × 800 for the parts plus 500 for labour, which makes 2100.
    EXPECT_EQ(before.patients.first().status, QStringLiteral("Completed"));
    EXPECT_EQ(before.jobCards.first().total, 2100);
    // From here on the records come from the file, so the comparison of the whole structure fails
    // for any field that was held in memory but not stored.
    reopen();
    EXPECT_EQ(records(), before);
    EXPECT_EQ(records().tables.first().activeOrders, QList<KotItem>{dish("Dal Tadka", 2, 210)});
    EXPECT_EQ(records().patients.first().vitals, vitals);
}

TEST_F(SectorBooksTest, FileOfTheVersionBeforeGainsTheTablesAndKeepsItsBooks) {
    // Written before the tables are dropped, to show that the ordinary books come through the
    // upgrade untouched.
    state().addManual(EntryType::sale, QStringLiteral("Chai"), std::nullopt, 20);
    // What a file of the previous version holds: none of the sector tables.
    execSql(env.dbPath(), QStringLiteral(
        "DROP TABLE restaurant_tables; DROP TABLE kot_tickets; DROP TABLE medicine_batches; "
        "DROP TABLE schedule_h_register; DROP TABLE opd_patients; DROP TABLE clinic_doctors; "
        "DROP TABLE prescriptions; DROP TABLE hospital_beds; DROP TABLE job_cards; "
        "DELETE FROM list_versions WHERE name = 'sector_records'; PRAGMA user_version = 11"));
    reopen();
    EXPECT_EQ(querySingle(env.dbPath(), QStringLiteral("PRAGMA user_version")).toInt(), DbService::kSchemaVersion);
    EXPECT_EQ(sales(), QStringList{QStringLiteral("20|CASH|NULL")});
    // The fixture's batch went away with its table, so the upgraded file has to read as entirely
    // empty.
    EXPECT_EQ(records(), SectorRecords{});
    // Shows that the tables made by the upgrade can be written to, beyond merely existing.
    JobCard card;
    card.customerName = QStringLiteral("Imran");
    card.laborCost = 650;
    run([&](SectorBooks& s) { return s.addJobCard(card); });
    EXPECT_EQ(records().jobCards.size(), 1);
}

// The two registers had no key of their own; a file of the version before
// gives each stored row a lasting id ("rx_" + its rowid), and rows written
// afterwards get theirs when they are written.
TEST_F(SectorBooksTest, RegisterRowsOfTheVersionBeforeGetLastingIds) {
    Prescription rx;
    rx.uhid = QStringLiteral("UHID-2026-100");
    rx.patientName = QStringLiteral("Meera");
    rx.doctor = QStringLiteral("Dr. Rao");
    // The same prescription is saved twice on purpose. The two rows agree in every field given
    // here, so only an id of their own can tell them apart.
    run([&](SectorBooks& s) { return s.savePrescription(rx); });
    run([&](SectorBooks& s) { return s.savePrescription(rx); });
    // What a file of the version before holds: the registers without id,
    // and neither they nor the other sector tables in the backup's log.
    QString before;
    // SQLite refuses to drop a column that an index or a trigger still uses, so those go first and
    // change_seq after them. The one call to arg fills each %1 in the text with the table's name.
    for (const char* t : {"restaurant_tables", "kot_tickets", "medicine_batches", "schedule_h_register",
                          "opd_patients", "clinic_doctors", "prescriptions", "hospital_beds", "job_cards"})
        before += QStringLiteral("DROP TRIGGER cloud_%1_insert; DROP TRIGGER cloud_%1_update; DROP TRIGGER "
                                 "cloud_%1_delete; DROP INDEX idx_%1_change; DROP TRIGGER versions_%1_update; "
                                 "CREATE TRIGGER versions_%1_update AFTER UPDATE ON %1 BEGIN UPDATE list_versions "
                                 "SET version = version + 1 WHERE name = 'sector_records'; END; "
                                 "ALTER TABLE %1 DROP COLUMN change_seq; ")
                      .arg(QLatin1String(t));
    // The id triggers likewise have to go before the id columns. The version is set last, to the
    // one whose layout the statements have just recreated.
    execSql(env.dbPath(), before + QStringLiteral("DROP TRIGGER prescriptions_id; DROP TRIGGER schedule_h_register_id; "
                                                  "ALTER TABLE prescriptions DROP COLUMN id; "
                                                  "ALTER TABLE schedule_h_register DROP COLUMN id; "
                                                  "PRAGMA user_version = 14"));
    reopen();
    EXPECT_EQ(querySingle(env.dbPath(), QStringLiteral("PRAGMA user_version")).toInt(), DbService::kSchemaVersion);
    // The comparison inside the query gives 1 for a row whose id is built from its own rowid, so
    // two lines of "1" mean both old rows were given the expected id.
    EXPECT_EQ(queryRows(env.dbPath(), QStringLiteral("SELECT id = 'rx_' || rowid FROM prescriptions")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    // A row written after the upgrade takes its id by the other route, when it is inserted. Three
    // distinct ids show that it does not collide with those given to the old rows.
    run([&](SectorBooks& s) { return s.savePrescription(rx); });
    EXPECT_EQ(querySingle(env.dbPath(), QStringLiteral("SELECT COUNT(DISTINCT id) FROM prescriptions")).toInt(), 3);
    EXPECT_EQ(records().prescriptions.size(), 3);
}

// Every settled bill: one sale with its mode, its invoice with the GST, and
// the record's status changed with it.
TEST_F(SectorBooksTest, EachSettlementWritesExactlyOneSale) {
    Patient p;
    run([&](SectorBooks& s) {
        return s.registerOpdPatient(40, {}, QStringLiteral("General OPD"), QStringLiteral("Male"),
                                    QStringLiteral("Gopal"), {}, {}, &p);
    });
    // Ordered on "T2" and settled below as "t2", so the settlement also has to find the table
    // without regard to letter case.
    run([&](SectorBooks& s) { return s.placeOrder(std::nullopt, {dish("Thali", 3, 150)}, QStringLiteral("T2")); });
    JobCard card;
    card.customerName = QStringLiteral("Vikram");
    card.parts = {JobPart{QStringLiteral("Brake Pad"), 2, 800}};
    card.laborCost = 1800;
    // The same variable is input and output: afterwards it holds the stored card with its id,
    // which the delivery further down needs.
    run([&](SectorBooks& s) { return s.addJobCard(card, &card); });

    // The settlement, the sale row it must leave, the split of the amount, and a check that the
    // record behind the bill was marked as settled in the same step.
    struct Case {
        const char* what;
        std::function<WriteResult(SectorBooks&)> settle;
        const char* sale;    // amount|mode|category
        double taxable, tax;
        std::function<bool()> recorded;
    };
    // The cases share one shop and their order counts: the counter order puts a newer ticket in
    // front, which leaves the one for T2 last. For the medicines, a strip at 30.5 and three
    // tablets at 3.05 make 39.65 with tax inside; at 12% that is 35.40 and 4.25. Thirteen of
    // twenty tablets go, leaving "0/7".
    const Case cases[] = {
        {"counter order",
         [](SectorBooks& s) {
             // 2 × 320 plus 4 × 45 is 820, and 5% tax on top adds 41, which gives the 861 of the
             // sale.
             return s.settleCounterOrder(std::nullopt, {dish("Paneer", 2, 320), dish("Naan", 4, 45)},
                                         QStringLiteral("Token #101"), PayMode::Cash);
         },
         "861|CASH|sales", 820, 41, [&] { return records().kots.first().isSettled(); }},
        {"table", [](SectorBooks& s) { return s.settleTable(QStringLiteral("t2"), PayMode::Upi); },
         "472.5|UPI|sales", 450, 22.5,
         [&] { return records().tables.first().activeOrders.isEmpty() && records().kots.last().isSettled(); }},
        {"medicines (tax in the MRP)",
         [&](SectorBooks& s) { return s.sellMedicines({{batch.id, 1, 3}}, PayMode::Upi); },
         "39.65|UPI|sales", 35.4, 4.25, [&] { return batchStock(batch.id) == QStringLiteral("0/7"); }},
        {"OPD fee (exempt)", [&](SectorBooks& s) { return s.collectOpdFee(p.uhid, PayMode::Cash); },
         "500|CASH|sales", 500, 0, [&] { return records().patients.first().feePaid(); }},
        {"workshop delivery (tax in the total)",
         [&](SectorBooks& s) { return s.deliverJobCard(card.id, PayMode::Upi); }, "3400|UPI|sales", 2881.35,
         518.65, [&] { return records().jobCards.first().status == JobStatus::delivered; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = sales();
        const WriteResult w = run(c.settle);
        const QStringList after = sales();
        // Has to stop the test when it fails, because the next line takes the last row and the
        // list could be empty.
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.last(), QString::fromLatin1(c.sale));
        ASSERT_TRUE(w.invoice.has_value());
        // The workshop amount is split line by line: 1600 / 1.18 rounds to 1355.93 and 1800 / 1.18
        // to 1525.42, together 2881.35. Splitting 3400 in one go would give 2881.36, so changing
        // where the rounding happens shows up here.
        EXPECT_DOUBLE_EQ(w.invoice->subtotal, c.taxable);
        // The tax is stored as two halves, and adding them again can leave a tiny floating-point
        // remainder, hence the tolerance.
        EXPECT_NEAR(w.invoice->cgst + w.invoice->sgst, c.tax, 1e-9);
        // Sale and invoice describe the same money, so the total with tax must equal the amount
        // that was booked.
        EXPECT_DOUBLE_EQ(w.invoice->total, w.entry->amount);
        EXPECT_TRUE(c.recorded());
        EXPECT_EQ(state().recentEntries().first().id, w.entry->id);  // the lists follow
    }
    // Ten pads less the two on the job card. Checked after all the cases, so it also shows that
    // the parts were taken off once.
    EXPECT_EQ(querySingle(env.dbPath(), QStringLiteral("SELECT stock FROM items WHERE name = 'Brake Pad'")).toDouble(), 8);
}

TEST_F(SectorBooksTest, SettlingTwiceIsRefused) {
    Patient p;
    run([&](SectorBooks& s) {
        return s.registerOpdPatient(40, {}, {}, {}, QStringLiteral("Gopal"), {}, {}, &p);
    });
    JobCard card;
    card.customerName = QStringLiteral("Vikram");
    card.laborCost = 300;
    run([&](SectorBooks& s) { return s.addJobCard(card, &card); });
    run([&](SectorBooks& s) { return s.placeOrder(std::nullopt, {dish("Thali", 1, 150)}, QStringLiteral("T2")); });
    run([&](SectorBooks& s) { return s.collectOpdFee(p.uhid, PayMode::Upi); });
    run([&](SectorBooks& s) { return s.deliverJobCard(card.id, PayMode::Cash); });
    run([&](SectorBooks& s) { return s.settleTable(QStringLiteral("T2"), PayMode::Cash); });
    // Taken after the first settlements and before the second attempts, so it holds the state that
    // the refusals must leave alone.
    const QStringList books = sectorRows() << sales();

    // An OwnerError is the refusal of a request that makes no sense for the shop, as opposed to
    // the DbError of a failing database.
    EXPECT_THROW(run([&](SectorBooks& s) { return s.collectOpdFee(p.uhid, PayMode::Upi); }), OwnerError);
    EXPECT_THROW(run([&](SectorBooks& s) { return s.deliverJobCard(card.id, PayMode::Upi); }), OwnerError);
    EXPECT_THROW(run([&](SectorBooks& s) { return s.settleTable(QStringLiteral("T2"), PayMode::Upi); }), OwnerError);
    // Throwing is not enough. The rows must be the same as before, without a second sale or a
    // second invoice.
    EXPECT_EQ(sectorRows() << sales(), books);
}

TEST_F(SectorBooksTest, AFailingWriteLeavesNothingHalfWritten) {
    JobCard card;
    card.customerName = QStringLiteral("Vikram");
    card.parts = {JobPart{QStringLiteral("Brake Pad"), 2, 800}};
    run([&](SectorBooks& s) { return s.addJobCard(card, &card); });
    run([&](SectorBooks& s) { return s.placeOrder(std::nullopt, {dish("Thali", 1, 150)}, QStringLiteral("T2")); });
    const QStringList books = sectorRows() << sales();
    // A copy, so that the memory can be compared with it after each failed operation as well as
    // the file.
    const SectorRecords held = records();

    // The sale goes in first; its sector record after it: fail either one.
    const struct {
        const char* trigger;
        std::function<WriteResult(SectorBooks&)> op;
    } cases[] = {
        {"CREATE TRIGGER fail BEFORE UPDATE ON medicine_batches BEGIN SELECT RAISE(ABORT, 'disk full'); END",
         [&](SectorBooks& s) { return s.sellMedicines({{batch.id, 1, 0}}, PayMode::Cash); }},
        {"CREATE TRIGGER fail BEFORE UPDATE ON job_cards BEGIN SELECT RAISE(ABORT, 'disk full'); END",
         [&](SectorBooks& s) { return s.deliverJobCard(card.id, PayMode::Upi); }},
        {"CREATE TRIGGER fail BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'disk full'); END",
         [&](SectorBooks& s) { return s.settleTable(QStringLiteral("T2"), PayMode::Cash); }},
    };
    // Each case runs against the same untouched books. That works only because the failure before
    // it left nothing behind, which the checks at the end of the loop confirm.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        // RAISE(ABORT) undoes only the statement that hit the trigger. Rows written by earlier
        // statements of the operation would remain unless the whole operation is rolled back, and
        // that rollback is what is tested.
        execSql(env.dbPath(), QString::fromLatin1(c.trigger));
        EXPECT_THROW(run(c.op), DbError);
        // The trigger is stored in the file, so it has to go before the next case: the same name
        // is used again, and a leftover would make the wrong operation fail.
        execSql(env.dbPath(), QStringLiteral("DROP TRIGGER fail"));
        EXPECT_EQ(sectorRows() << sales(), books);
        // Memory must not run ahead of the file: a batch or job card that looks settled here while
        // its sale was undone would show the owner a wrong state.
        EXPECT_EQ(records(), held);
    }
}

TEST_F(SectorBooksTest, SellingMoreThanTheBatchHoldsIsRefused) {
    // 2 strips of 10 on the shelf.
    struct Step {
        int strips, tablets;
        bool sells;
        const char* left;  // strips/loose tablets afterwards
    };
    // The steps draw on one stock of 20 tablets. Asking for 21 is refused whether it is written as
    // 21 tablets or as one strip and 11. Selling 15 opens both strips and leaves 5 loose, so a
    // full strip or 6 tablets are then refused, and the last 5 empty the batch.
    const Step steps[] = {
        {3, 0, false, "2/0"}, {0, 21, false, "2/0"}, {1, 11, false, "2/0"},
        {0, 15, true, "0/5"},  {1, 0, false, "0/5"},  {0, 6, false, "0/5"}, {0, 5, true, "0/0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QStringLiteral("%1 strips %2 tablets").arg(s.strips).arg(s.tablets).toStdString());
        const qsizetype salesBefore = sales().size();
        if (s.sells) {
            run([&](SectorBooks& b) { return b.sellMedicines({{batch.id, s.strips, s.tablets}}, PayMode::Cash); });
        } else {
            try {
                run([&](SectorBooks& b) { return b.sellMedicines({{batch.id, s.strips, s.tablets}}, PayMode::Cash); });
                ADD_FAILURE() << "sold more than the shelf holds";
            } catch (const OwnerError& e) {
                // Only the beginning of the message is fixed. It has to name the medicine and the
                // batch; what follows may change.
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Itna stock nahi hai: Cetzine 10mg (Batch CZ-1)")))
                    << e.message().toStdString();
            }
        }
        // Checked after refusals too: a request that asks for too much must not sell the part that
        // was there.
        EXPECT_EQ(batchStock(batch.id), QString::fromLatin1(s.left));
        EXPECT_EQ(sales().size(), salesBefore + (s.sells ? 1 : 0));
    }
    // Two lines of one batch count together.
    run([&](SectorBooks& s) { return s.addMedicineBatch(MedicineBatch{{}, QStringLiteral("Dolo"), {}, {},
                                                                      Timestamp::fromMicros(env.clock().now().micros() + 400 * kDayMicros),
                                                                      30, 1, 15, false, 0}); });
    // New batches are listed first, so this is the one just added and not the fixture's.
    const QString dolo = records().batches.first().id;
    // The batch holds one strip of 15. Either line would fit alone, but together they ask for 16
    // tablets, so the check has to add up the lines before it compares.
    EXPECT_THROW(run([&](SectorBooks& s) { return s.sellMedicines({{dolo, 1, 0}, {dolo, 0, 1}}, PayMode::Cash); }),
                 OwnerError);
}

TEST_F(SectorBooksTest, ScheduleHSaleNeedsThePrescriberAndIsRegistered) {
    MedicineBatch h;
    h.name = QStringLiteral("Augmentin 625 Duo");
    h.batchNo = QStringLiteral("AG-1");
    h.expiry = Timestamp::fromMicros(env.clock().now().micros() + 45 * kDayMicros);
    h.stripMrp = 200;
    h.stock = 5;
    h.stripSize = 10;
    h.scheduleH = true;
    // Writes the stored batch back into h, so the sales below can use its id.
    run([&](SectorBooks& s) { return s.addMedicineBatch(h, &h); });

    // A registration number made of a space counts as missing, just like no prescriber at all. A
    // check for mere presence would let the second case through.
    for (const auto& missing : {std::optional<SectorBooks::Prescriber>{},
                                std::optional<SectorBooks::Prescriber>{{QStringLiteral("Neha"), QStringLiteral("Dr. Rao"), QStringLiteral(" ")}}})
        EXPECT_THROW(run([&](SectorBooks& s) { return s.sellMedicines({{h.id, 1, 0}}, PayMode::Cash, missing); }),
                     OwnerError);
    EXPECT_TRUE(records().scheduleH.isEmpty());

    // Sells an ordinary medicine and a Schedule H one on the same bill. Only the second belongs in
    // the register, so exactly one row is expected.
    const WriteResult w = run([&](SectorBooks& s) {
        return s.sellMedicines({{batch.id, 1, 0}, {h.id, 1, 4}}, PayMode::Cash,
                               SectorBooks::Prescriber{QStringLiteral("Neha"), QStringLiteral("Dr. Rao"), QStringLiteral("MCI-1")});
    });
    ASSERT_EQ(records().scheduleH.size(), 1);
    const ScheduleHEntry& e = records().scheduleH.first();
    EXPECT_EQ(e.medicineName, h.name);
    // The register counts tablets and not strips: one strip of 10 and 4 loose ones make 14.
    EXPECT_EQ(e.quantity, 14);
    EXPECT_EQ(e.doctorRegNo, QStringLiteral("MCI-1"));
    // Ties the register row to the bill it was sold on, so the two can be found from each other.
    EXPECT_EQ(e.invoiceId, w.invoice->id);
    EXPECT_EQ(w.invoice->customerName, QStringLiteral("Neha"));
}

TEST_F(SectorBooksTest, NumbersOfNewPatientsJobsAndTickets) {
    Patient a, b;
    run([&](SectorBooks& s) { return s.registerOpdPatient(30, {}, {}, {}, QStringLiteral("A"), {}, {}, &a); });
    run([&](SectorBooks& s) { return s.registerOpdPatient(30, {}, {}, {}, QStringLiteral("B"), {}, {}, &b); });
    // In a shop without patients the numbering starts at 100 and the tokens at 1, and each
    // registration moves both on by one.
    EXPECT_EQ(a.uhid, QStringLiteral("UHID-2026-100"));
    EXPECT_EQ(a.token, 1);
    EXPECT_EQ(b.uhid, QStringLiteral("UHID-2026-101"));
    EXPECT_EQ(b.token, 2);
    EXPECT_EQ(records().patients.first().uhid, b.uhid);  // newest first
    // A name made of spaces counts as no name and is refused.
    EXPECT_THROW(run([&](SectorBooks& s) { return s.registerOpdPatient(30, {}, {}, {}, QStringLiteral("  "), {}, {}, nullptr); }),
                 OwnerError);

    // The clock does not move: tickets still get ids of their own.
    KotTicket k1, k2;
    run([&](SectorBooks& s) { return s.placeOrder(std::nullopt, {dish("Tea", 1, 20)}, QStringLiteral("T-04"), &k1); });
    run([&](SectorBooks& s) { return s.placeOrder(std::nullopt, {dish("Tea", 1, 20)}, QStringLiteral("t-04"), &k2); });
    EXPECT_NE(k1.id, k2.id);
    ASSERT_EQ(records().tables.size(), 1);  // matched ignoring case
    // The second order is added to what the table already has and does not replace it.
    EXPECT_EQ(records().tables.first().activeOrders.size(), 2);
}

// The demo shop, and only the demo shop, has the example rows.
class DemoSectorTest : public AppStateTest {
protected:
    // The seeding writes to the database behind the application state, so a restart is needed
    // before the state shows the rows.
    DemoSectorTest() {
        DemoData::seed(env.db(), DemoOptions::demo(40));
        restart();
    }
    const SectorRecords& records() { return state().sectorRecords(); }
};

TEST_F(DemoSectorTest, ExamplesAreMarkedAndBehaveAsTheSamples) {
    // A reference to the live records. The checks of the example rows all come before the first
    // operation, since that changes what it shows.
    const SectorRecords& r = records();
    EXPECT_EQ(r.tables.size(), 7);
    EXPECT_EQ(r.kots.first().id, QStringLiteral("KOT-101"));
    EXPECT_EQ(r.patients.size(), 3);
    EXPECT_EQ(r.beds.size(), 6);
    EXPECT_EQ(r.jobCards.first().id, QStringLiteral("JC-2026-041"));
    for (const Patient& p : r.patients) EXPECT_TRUE(p.name.endsWith(QLatin1String(SectorExamples::kMark)));
    for (const JobCard& c : r.jobCards) EXPECT_TRUE(c.customerName.endsWith(QLatin1String(SectorExamples::kMark)));
    const QString mark = QString::fromLatin1(SectorExamples::kMark);
    // The batches have to come in this order, so the check covers the sorting as well as the
    // choice of medicines.
    EXPECT_EQ(names(nearExpiryMedicines(r.batches, env.clock().now())),
              (QStringList{QStringLiteral("Augmentin 625 Duo") + mark, QStringLiteral("Azithral 500mg") + mark}));
    // The search is typed in capitals to show that the salt is matched without regard to letter
    // case.
    EXPECT_EQ(names(findSubstitutesBySalt(r.batches, QStringLiteral("PARACETAMOL"))),
              QStringList{QStringLiteral("Dolo 650 Tablet") + mark});

    Patient p;
    state().runSectorOperation([&](SectorBooks& s) {
        return s.registerOpdPatient(30, {}, {}, {}, QStringLiteral("Meera"), {}, {}, &p);
    });
    // Numbering takes the examples into account: with three patients present the uhid goes on at
    // 103, and the token does not start at 1 again.
    EXPECT_EQ(p.uhid, QStringLiteral("UHID-2026-103"));
    EXPECT_EQ(p.token, 17);
    JobCard c;
    c.customerName = QStringLiteral("Hari");
    state().runSectorOperation([&](SectorBooks& s) { return s.addJobCard(c, &c); });
    EXPECT_EQ(c.id, QStringLiteral("JC-2026-103"));
    state().runSectorOperation([&](SectorBooks& s) {
        return s.placeOrder(std::nullopt, {dish("Lassi", 1, 60)}, QStringLiteral("t-04"));
    });
    // The order went to "t-04", which has to match the existing fourth table and join the dishes
    // already on it instead of opening a new table.
    EXPECT_EQ(records().tables.at(3).activeOrders.size(), 5);
}

// A UPI payment the counter waits for is booked once, by the counter.
TEST_F(SectorBooksTest, ClaimedUpiNoticeIsNotAlsoBookedByTheListener) {
    // A moment of its own: payment ids never repeat within the test program,
    // and other tests expect the ids of the default moment.
    env.setNow(QStringLiteral("2026-02-03T09:00:00.000"));
    UpiListenerService& upi = services().upi();
    const qsizetype before = sales().size();
    // The claim is for an amount: while it is held, a payment of 861 is kept for the counter and
    // one of 200 goes to the listener as usual.
    const quint64 claim = upi.claimPayment(861);
    upi.simulatePayment(QStringLiteral("PhonePe"), QStringLiteral("Rahul"), 200);  // not this one
    upi.simulatePayment(QStringLiteral("PhonePe"), QStringLiteral("Rahul"), 861);
    ASSERT_TRUE(upi.claimedPayment(claim).has_value());
    // Asking for the payment a second time still gives it, so reading does not use up the claim.
    EXPECT_EQ(upi.claimedPayment(claim)->amount, 861);
    EXPECT_EQ(sales().size(), before + 1);  // only the unclaimed 200
    // The counter writes its own sale for the claimed money: 820 plus 41 tax is the 861 that was
    // claimed.
    run([](SectorBooks& s) {
        return s.settleCounterOrder(std::nullopt, {dish("Paneer", 2, 320), dish("Naan", 4, 45)},
                                    QStringLiteral("Token #101"), PayMode::Upi);
    });
    upi.releaseClaim(claim);
    upi.simulatePayment(QStringLiteral("GPay"), QStringLiteral("Priya"), 861);  // after release: booked as usual
    const QStringList after = sales();
    // Three in all: the 200 and the later 861 booked by the listener, and the 861 booked by the
    // counter. A fourth would mean the claimed payment was counted twice.
    ASSERT_EQ(after.size(), before + 3);
    EXPECT_EQ(after.filter(QStringLiteral("861|UPI")).size(), 2);
}

// A counter whose own sale for a claimed payment could not be written hands
// the notice back: the money is booked once, never lost.
TEST_F(SectorBooksTest, AClaimedPaymentWhoseSaleFailedIsBookedByTheListener) {
    env.setNow(QStringLiteral("2026-02-04T09:00:00.000"));
    UpiListenerService& upi = services().upi();
    const qsizetype before = sales().size();
    const quint64 claim = upi.claimPayment(500);
    upi.simulatePayment(QStringLiteral("GPay"), QStringLiteral("Asha"), 500);
    // Keeps the notice in a variable of its own before the claim is released, since afterwards it
    // is still needed for the booking.
    const auto notice = upi.claimedPayment(claim);
    upi.releaseClaim(claim);
    ASSERT_TRUE(notice.has_value());
    // Releasing the claim does not book the payment by itself, so a counter that gives up has to
    // hand the notice to bookPayment as well.
    EXPECT_EQ(sales().size(), before);  // claimed: the counter was to write it
    ASSERT_TRUE(upi.bookPayment(*notice));  // ... and could not
    const QStringList after = sales();
    ASSERT_EQ(after.size(), before + 1);
    // The money arrives in the books as one UPI sale of the full amount, just as if it had never
    // been claimed.
    EXPECT_EQ(after.filter(QStringLiteral("500|UPI")).size(), 1);
}

}  // namespace
}  // namespace tijorix::testing
