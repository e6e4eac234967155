/*
 * Runs the assistant's commands through the command line and checks their exit codes and JSON
 * output. SetUp creates a shop, a customer who owes 200 and a supplier with a balance of 3000, and
 * keeps their ids for the tests' entries and payments. The daily summary is checked figure by
 * figure, the answer to a question by the figures it quotes.
 */
#include "cli_fixture.h"

namespace {

// The assistant on the command line: a question answered offline from the
// shop's figures, and the day's closing summary.
class AssistantCliTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_EQ(cli({"business", "set", "--name", "Ram Kirana"}).code, 0);
        ramesh = cli({"customer", "add", "--name", "Ramesh", "--balance", "200"}).json()["id"].toString();
        agency = cli({"supplier", "add", "--name", "Agarwal Agency", "--balance", "3000"}).json()["id"].toString();
        ASSERT_FALSE(ramesh.isEmpty());
        ASSERT_FALSE(agency.isEmpty());
    }
    // For commands that only prepare data. A failed ASSERT leaves this helper and marks the test
    // as failed, but the test body goes on.
    void ok(const QStringList& args) {
        const Result r = cli(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    QString ramesh;
    QString agency;
};

TEST_F(AssistantCliTest, SummaryDailyCountsTheDaysSalesAndExpensesOnly) {
    // Yesterday (the last --now wins).
    ok({"entry", "add", "--type", "sale", "--amount", "9000", "--now", "2026-03-14T18:00:00"});
    // A sale booked on the customer counts in the day's sales and also raises what he owes.
    ok({"entry", "add", "--type", "sale", "--amount", "1500", "--customer", ramesh});
    // Money received lowers the customer's balance but is not a sale, so the day's sales stay at
    // 1500.
    ok({"pay", "customer", ramesh, "700"});
    ok({"entry", "add", "--type", "expense", "--amount", "120", "--category", "chai/food"});
    ok({"entry", "add", "--type", "purchase", "--amount", "400"});
    // Paying a supplier settles an old balance; the 2500 shows up in neither expenses nor
    // purchases below.
    ok({"pay", "supplier", agency, "2500"});

    const Result r = cli({"summary", "daily"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = r.json().toObject();
    // QJsonObject returns its keys sorted, so this checks which fields exist and not the order in
    // which they are printed.
    EXPECT_EQ(o.keys(), (QStringList{"business", "date", "expenses", "pending_udhaar", "profit", "purchases", "sales",
                                     "summary"}));
    EXPECT_EQ(o["date"].toString(), QStringLiteral("2026-03-15"));
    EXPECT_EQ(o["business"].toString(), QStringLiteral("Ram Kirana"));
    EXPECT_DOUBLE_EQ(o["sales"].toDouble(), 1500);
    EXPECT_DOUBLE_EQ(o["expenses"].toDouble(), 120);
    EXPECT_DOUBLE_EQ(o["purchases"].toDouble(), 400);
    // 1500 in sales less 400 in purchases and 120 in expenses. Yesterday's 9000 would show here if
    // the day were not respected.
    EXPECT_DOUBLE_EQ(o["profit"].toDouble(), 980);
    EXPECT_DOUBLE_EQ(o["pending_udhaar"].toDouble(), 1000);  // 200 + 1500 - 700
    const QString summary = o["summary"].toString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Offline Mode"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Total Sales: ₹1,500, Total Expenses: ₹120, Net Profit: ₹980")))
        << summary.toStdString();

    // A missing or unknown subcommand is a usage error, with exit code 2.
    EXPECT_EQ(cli({"summary"}).code, 2);
    EXPECT_EQ(cli({"summary", "weekly"}).code, 2);
}

TEST_F(AssistantCliTest, AskAnswersOfflineFromTheShopsFiguresAndRefusesAHugeQuestion) {
    ok({"entry", "add", "--type", "sale", "--amount", "123456"});
    // The question comes as separate arguments, which the command joins with single spaces.
    const Result r = cli({"ask", "Is", "mahine", "kitna", "profit", "hua?"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = r.json().toObject();
    EXPECT_EQ(o["question"].toString(), QStringLiteral("Is mahine kitna profit hua?"));
    const QString context = o["context"].toString();
    // Amounts use Indian grouping, the last three digits and then pairs: 123456 becomes 1,23,456.
    EXPECT_TRUE(context.startsWith(QStringLiteral("Total sales: ₹1,23,456, Expenses: ₹0"))) << context.toStdString();
    // The one customer is Ramesh from SetUp; the supplier is not counted.
    EXPECT_TRUE(context.contains(QStringLiteral("Customers count: 1")));
    const QString answer = o["answer"].toString();
    EXPECT_TRUE(answer.startsWith(QStringLiteral("### 📊 AI Sahayak Dukaan Report (Offline Mode)")));
    // The offline answer quotes the whole context as a bullet, so both must come from the same
    // figures.
    EXPECT_TRUE(answer.contains(QStringLiteral("• ") + context));

    EXPECT_EQ(cli({"ask"}).code, 2);
    // 102,400 characters. The command is well formed, so it fails with exit code 1 and a reason,
    // unlike the missing question above with 2.
    const Result huge = cli({"ask", QString(100 * 1024, QLatin1Char('a'))});
    EXPECT_EQ(huge.code, 1);
    EXPECT_TRUE(huge.err.contains(QStringLiteral("too long"))) << huge.err.toStdString();
    EXPECT_TRUE(huge.out.isEmpty());
}

}  // namespace
