// The sector counters from the command line: every settlement writes one
// sale that the day book lists, refusals write nothing.

#include "cli_fixture.h"

namespace {

// Decodes as UTF-8 so that arguments outside ASCII arrive intact. The texts are copied, so the
// pointers need to be valid only during the call.
QStringList words(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* w : list) out << QString::fromUtf8(w);
    return out;
}

class SectorsCli : public CliTest {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs on a shop that was
    // not set up.
    void SetUp() override {
        const Result r = cli(words({"business", "set", "--name", "Sai Counter"}));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    // For steps that must succeed. A failure is recorded with the error text and the test goes on,
    // as a fatal assertion cannot be used in a function that returns a value.
    Result ok(std::initializer_list<const char*> args) {
        const Result r = cli(words(args));
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r;
    }
    // "amount|mode" of every sale in the day book, sorted.
    QStringList sales() {
        // One text per sale lets a test compare amount, mode and number of sales at once. Sorting
        // removes the day book's own order from the comparison; it sorts as text, so 1000 would
        // come before 861.
        QStringList out;
        const QJsonArray entries = cli(words({"list", "entries"})).json().toArray();
        for (const auto& e : entries) {
            const QJsonObject o = e.toObject();
            if (o.value("type").toString() == QLatin1String("sale"))
                out.append(QString::number(o.value("amount").toDouble()) + QLatin1Char('|') +
                            o.value("payment_mode").toString());
        }
        out.sort();
        return out;
    }
};

TEST_F(SectorsCli, RestaurantTableIsBilledOnceWithFoodGst) {
    // 2 × 320 + 4 × 45 = 820, and with 5 % GST the table's running total is 861.
    const Result order = ok({"restaurant", "order", "--table", "T1", "--dish", "Paneer Tikka|2|320|Full", "--dish",
                             "Butter Naan|4|45", "--notes", "less spicy"});
    const QJsonObject kot = order.json().toObject().value("kot").toObject();
    EXPECT_EQ(kot.value("status").toString(), QStringLiteral("pending"));
    EXPECT_EQ(order.json().toObject().value("table").toObject().value("running_total").toDouble(), 861);
    // The temporary QByteArray behind constData() lives until the end of the full expression,
    // which covers the whole call.
    ok({"restaurant", "kot-status", kot.value("id").toString().toUtf8().constData(), "cooking"});

    // The table was opened as T1, so this also shows that letter case does not matter in finding
    // it or in the payment mode.
    const Result settled = ok({"restaurant", "settle", "--table", "t1", "--mode", "upi"});
    const QJsonObject inv = settled.json().toObject().value("invoice").toObject();
    EXPECT_EQ(inv.value("subtotal").toDouble(), 820);
    // 2.5 % each, 20.50 + 20.50 = 41.
    EXPECT_EQ(inv.value("cgst").toDouble() + inv.value("sgst").toDouble(), 41);
    EXPECT_TRUE(settled.json().toObject().value("table").toObject().value("active_orders").toArray().isEmpty());
    EXPECT_EQ(sales(), QStringList{QStringLiteral("861|UPI")});

    // Settling cleared the table's open orders, so there is nothing left to bill and no second
    // sale is written.
    const Result again = cli(words({"restaurant", "settle", "--table", "T1", "--mode", "cash"}));
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("koi khula order nahi"))) << again.err.toStdString();
    // A token sale has no earlier order: the dishes come with the settlement. 2 × 60 = 120, plus 5
    // % makes 126.
    ok({"restaurant", "settle", "--token", "Token #7", "--dish", "Lassi|2|60", "--mode", "CASH"});
    EXPECT_EQ(sales(), (QStringList{QStringLiteral("126|CASH"), QStringLiteral("861|UPI")}));
    const QJsonArray kots = ok({"restaurant", "list"}).json().toObject().value("kots").toArray();
    ASSERT_EQ(kots.size(), 2);
    // The newest order comes first, so index 1 is table T1's. Settling links it to its invoice but
    // leaves the kitchen status at cooking.
    EXPECT_EQ(kots.at(1).toObject().value("status").toString(), QStringLiteral("cooking"));
    EXPECT_FALSE(kots.at(1).toObject().value("invoice_id").isNull());
}

TEST_F(SectorsCli, PharmacyRefusesOversellingAndRegistersScheduleH) {
    // The price is for a strip, so a loose tablet of this one costs 30 / 15 = 2.
    const QString plain = ok({"pharmacy", "batch", "add", "--name", "Dolo 650", "--mrp", "30", "--stock", "2",
                              "--strip-size", "15"})
                              .json().toObject().value("id").toString();
    // A loose tablet of this one costs 118 / 5 = 23.60. The --schedule-h mark is what makes a sale
    // need the doctor's details.
    const QString rx = ok({"pharmacy", "batch", "add", "--name", "Azithral 500", "--mrp", "118", "--stock", "4",
                           "--strip-size", "5", "--schedule-h"})
                           .json().toObject().value("id").toString();

    // The second part of a line is the number of strips: 3 are asked for and 2 are in stock.
    const Result over = cli(QStringList{QStringLiteral("pharmacy"), QStringLiteral("sell"), QStringLiteral("--line"),
                                        plain + QStringLiteral("|3"), QStringLiteral("--mode"), QStringLiteral("cash")});
    EXPECT_EQ(over.code, 1);
    EXPECT_TRUE(over.err.contains(QStringLiteral("Itna stock nahi hai"))) << over.err.toStdString();
    // There is enough stock, so the refusal comes from the missing doctor and patient.
    const Result noDoctor = cli(QStringList{QStringLiteral("pharmacy"), QStringLiteral("sell"), QStringLiteral("--line"),
                                            rx + QStringLiteral("|1"), QStringLiteral("--mode"), QStringLiteral("upi")});
    EXPECT_EQ(noDoctor.code, 1);
    EXPECT_TRUE(sales().isEmpty());

    // The third part of a line is loose tablets. One strip and 3 tablets of the first are sold,
    // and 2 tablets with no whole strip of the second.
    const Result sold = cli(QStringList{QStringLiteral("pharmacy"), QStringLiteral("sell"), QStringLiteral("--line"),
                                        plain + QStringLiteral("|1|3"), QStringLiteral("--line"), rx + QStringLiteral("||2"),
                                        QStringLiteral("--mode"), QStringLiteral("upi"), QStringLiteral("--patient"),
                                        QStringLiteral("Neha"), QStringLiteral("--doctor"), QStringLiteral("Dr. Rao"),
                                        QStringLiteral("--reg"), QStringLiteral("MCI-1")});
    ASSERT_EQ(sold.code, 0) << sold.err.toStdString();
    const QJsonArray batches = sold.json().toObject().value("batches").toArray();
    // Of 2 strips one is sold whole and the other is opened for the 3 loose tablets, which leaves
    // 0 strips and 15 - 3 = 12 tablets.
    EXPECT_EQ(batches.at(0).toObject().value("stock").toInt(), 0);
    EXPECT_EQ(batches.at(0).toObject().value("loose_tablets").toInt(), 12);
    // Selling 2 loose tablets opens one of the 4 strips.
    EXPECT_EQ(batches.at(1).toObject().value("stock").toInt(), 3);
    EXPECT_EQ(sales(), QStringList{QStringLiteral("83.2|UPI")});  // 30 + 3 × 2 + 2 × 23.60
    const QJsonArray reg = ok({"pharmacy", "schedule-h"}).json().toArray();
    // Both medicines were in the same sale, but the register takes just the one marked Schedule H,
    // counted in tablets.
    ASSERT_EQ(reg.size(), 1);
    EXPECT_EQ(reg.at(0).toObject().value("quantity").toInt(), 2);
    EXPECT_EQ(reg.at(0).toObject().value("doctor_reg_no").toString(), QStringLiteral("MCI-1"));
}

TEST_F(SectorsCli, ClinicFeeIsTakenOnceAndPrescriptionCompletesTheVisit) {
    const QString uhid = ok({"clinic", "register", "--name", "Gopal", "--age", "52", "--bp", "130/85", "--pulse", "80"})
                             .json().toObject().value("uhid").toString();
    // The number starts at 100 in a new shop, and the year is part of the id.
    EXPECT_EQ(uhid, QStringLiteral("UHID-2026-100"));
    // Kept in a variable because the pointer from constData() is used in several later calls and
    // must stay valid for them.
    const QByteArray u = uhid.toUtf8();
    ok({"clinic", "fee", u.constData(), "--mode", "cash"});
    // The second fee is refused although the mode differs, and the single sale below shows that
    // nothing was added. No amount was given, so 500 is the default fee.
    EXPECT_EQ(cli(words({"clinic", "fee", u.constData(), "--mode", "upi"})).code, 1);
    EXPECT_EQ(sales(), QStringList{QStringLiteral("500|CASH")});
    ok({"clinic", "prescribe", u.constData(), "--doctor", "Dr. Rao (MD)", "--medicine", "Tab. Dolo 650|1-0-1|After Meals|5",
        "--lab", "CBC"});
    const QJsonObject listed = ok({"clinic", "list"}).json().toObject();
    EXPECT_EQ(listed.value("patients").toArray().at(0).toObject().value("status").toString(), QStringLiteral("Completed"));
    EXPECT_EQ(listed.value("prescriptions").toArray().size(), 1);
}

TEST_F(SectorsCli, WorkshopDeliveryBillsPartsAndLabourAndLowersPartStock) {
    // The name has to equal the one in the job's part line, since that is how the delivery finds
    // the stock to lower.
    ok({"item", "add", "--name", "Brake Pad", "--rate", "800", "--stock", "10"});
    const QString id = ok({"workshop", "job", "add", "--customer", "Vikram", "--vehicle", "Creta", "--part",
                           "Brake Pad|2|800", "--labor", "1800"})
                           .json().toObject().value("id").toString();
    EXPECT_EQ(id, QStringLiteral("JC-2026-100"));
    // An unknown payment mode must be refused before anything changes. Otherwise the good delivery
    // that follows would fail, or the sale and the stock below would be counted twice.
    const Result bad = cli(words({"workshop", "job", "deliver", id.toUtf8().constData(), "--mode", "cheque"}));
    EXPECT_EQ(bad.code, 1);
    const Result done = ok({"workshop", "job", "deliver", id.toUtf8().constData(), "--mode", "upi"});
    EXPECT_EQ(done.json().toObject().value("job").toObject().value("status").toString(), QStringLiteral("delivered"));
    // 2 × 800 for the parts plus 1800 for labour. No GST is added on top.
    EXPECT_EQ(sales(), QStringList{QStringLiteral("3400|UPI")});
    // Of 10 pads 2 were used. The stock goes down on delivery, once.
    EXPECT_EQ(cli(words({"list", "items"})).json().toArray().at(0).toObject().value("stock").toDouble(), 8);
}

using SectorsDemoCli = CliTest;

TEST_F(SectorsDemoCli, DemoShopHasExampleRowsAndARealShopHasNone) {
    // This suite uses the plain fixture, so no business has been set up before the demo data is
    // written.
    ASSERT_EQ(cli(words({"seed-demo"})).code, 0);
    const QJsonArray jobs = cli(words({"workshop", "job", "list"})).json().toArray();
    ASSERT_EQ(jobs.size(), 3);
    // The suffix marks the rows as examples, so a user can tell them from real customers.
    for (const auto& j : jobs)
        EXPECT_TRUE(j.toObject().value("customer_name").toString().endsWith(QStringLiteral(" (example)")));
    EXPECT_EQ(cli(words({"pharmacy", "list", "--near-expiry"})).json().toArray().size(), 2);

    // A second data folder of its own, as the first one now holds the demo rows. The lists there
    // must be empty: example rows come from seed-demo, not from setting up a business.
    QTemporaryDir real;
    ASSERT_EQ(cliIn(real.path(), words({"business", "set", "--name", "Real"})).code, 0);
    EXPECT_TRUE(cliIn(real.path(), words({"workshop", "job", "list"})).json().toArray().isEmpty());
    EXPECT_TRUE(cliIn(real.path(), words({"restaurant", "list"})).json().toObject().value("tables").toArray().isEmpty());
}

}  // namespace
