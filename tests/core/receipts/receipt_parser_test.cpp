/*
 * Tests how lines of recognised text become a ReceiptResult, with no image or text recogniser
 * involved. Whole bills go through parseLines(), and its building blocks for amounts and for
 * scoring total lines are also tested directly. The total is the delicate part: lines compete by
 * score, and weaker ways to a total apply only when no line with a keyword gives one. The tables
 * therefore pair small bills with the one rule each is meant to show.
 */
#include "receipts/receipt_parser.h"
#include "receipts/receipt_samples.h"

#include <gtest/gtest.h>

namespace tijorix {
namespace {

// Decodes as UTF-8, so that signs such as the rupee sign can be used in the texts.
QStringList lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
}

TEST(ReceiptParser, KiranaSampleBill) {
    // The receipt image tests use the same sample, so a change to it also affects the total and
    // item count they expect. Its figures agree with each other: 56 + 145 + 240 + 50 = 491, and
    // 491 + 24.56 = 515.56.
    const ReceiptResult r = ReceiptParser::parseLines(receiptsamples::kiranaBill());
    EXPECT_DOUBLE_EQ(r.total, 515.56);
    ASSERT_TRUE(r.subtotal);
    EXPECT_DOUBLE_EQ(*r.subtotal, 491);
    ASSERT_TRUE(r.taxTotal);
    EXPECT_NEAR(*r.taxTotal, 24.56, 1e-9);
    EXPECT_EQ(r.storeName, QStringLiteral("SHREE GANESH KIRANA STORES"));
    EXPECT_EQ(r.gstin, QStringLiteral("27AABCS1429B1ZB"));
    EXPECT_EQ(r.billNumber, QStringLiteral("INV-2026-8941"));
    EXPECT_EQ(r.date, QStringLiteral("12-09-2026"));
    // The second number is the amount of the whole line, not the price of one piece.
    const QList<ReceiptLineItem> want = {{QStringLiteral("Tata Salt 1kg"), 2, 56},
                                         {QStringLiteral("Fortune Oil 1L"), 1, 145},
                                         {QStringLiteral("Aashirvaad Atta 5kg"), 1, 240},
                                         {QStringLiteral("Parle-G Biscuit"), 5, 50}};
    EXPECT_EQ(r.items, want);
    EXPECT_EQ(r.rawText, receiptsamples::kiranaBill().join(QLatin1Char('\n')));
}

TEST(ReceiptParser, WholesaleSampleBill) {
    const ReceiptResult r = ReceiptParser::parseLines(receiptsamples::wholesaleBill());
    EXPECT_DOUBLE_EQ(r.total, 28350);
    // An empty optional is unequal to any value, so a missing subtotal fails here without a
    // separate check. 16000 + 11000 = 27000, and with 1350 tax the total is 28350.
    EXPECT_EQ(r.subtotal, 27000.0);
    EXPECT_EQ(r.taxTotal, 1350.0);
    EXPECT_EQ(r.storeName, QStringLiteral("MAHALAXMI WHOLESALE TRADERS"));
    EXPECT_EQ(r.gstin, QStringLiteral("27AAAPM1234C1ZR"));
    EXPECT_EQ(r.billNumber, QStringLiteral("B2B-4412"));
    EXPECT_EQ(r.date, QStringLiteral("10/09/2026"));
    const QList<ReceiptLineItem> want = {{QStringLiteral("Wheat Bag 50kg"), 10, 16000},
                                         {QStringLiteral("Basmati Rice 25kg"), 5, 11000}};
    EXPECT_EQ(r.items, want);
}

// The total of small bills, each the case of one rule of the total passes.
TEST(ReceiptParser, TotalTable) {
    struct Case {
        const char* what;
        QStringList bill;
        double total;
    };
    // Some cases traced: "Amount Payable" at 100 beats the earlier "Total:" at 90, so 420 wins
    // over 400. Without a total line, 1000 + 90 + 90 gives 1180. Of six lines the bottom third is
    // the last two, where 180 is the only amount. A total of 10000000 is passed over, and the next
    // line gives 250.
    const Case cases[] = {
        {"Indian grouping reads as one number", lines({"Sharma Traders", "Grand Total: Rs. 1,25,000.00"}), 125000},
        {"western grouping too", lines({"Sharma Traders", "Grand Total: 1,250,000.50"}), 1250000.50},
        {"amount on the next line, grouped", lines({"Sharma Traders", "Grand Total", "1,250.00", "Thank you"}), 1250},
        {"sub total never beats a total line below it",
         lines({"Sharma Traders", "Sub Total:   491.00", "Total:   515.00"}), 515},
        {"sub total never beats a weak total line",
         lines({"Sharma Traders", "Sub Total: 900.00", "Total 950.00"}), 950},
        {"subtotal amount line is no total either",
         lines({"Sharma Traders", "Sub Total Amount: 491.00", "Bill Total: 515.00"}), 515},
        {"score 100 beats an earlier 90", lines({"Shop", "Total: 400.00", "Amount Payable: 420.00"}), 420},
        {"equal scores: the first line wins", lines({"Shop", "Total: 400.00", "Total: 300.00"}), 400},
        {"paid line without a total keyword", lines({"Shop", "Tea 2 20", "Cash paid 120.00"}), 120},
        {"no keyword: subtotal plus tax",
         lines({"Shop", "Subtotal 1000.00", "CGST 9% 90.00", "SGST 9% 90.00"}), 1180},
        {"no keyword, no tax: largest amount in the bottom third",
         lines({"Shop name here", "Milk 2 56", "Bread 1 40", "Eggs 12 84", "Amount 180", "Thanks"}), 180},
        {"year and PIN code alone give nothing", lines({"Shop name here", "Since 1998", "Pune 411002"}), 0},
        {"phone line is never a total", lines({"Shop", "Phone total: 9876543210", "Grand Total 99.50"}), 99.50},
        {"a value of ten million or more is not a total",
         lines({"Shop", "Grand Total: 10000000", "Total: 250.00"}), 250},
    };
    for (const Case& c : cases) {
        const ReceiptResult r = ReceiptParser::parseLines(c.bill);
        EXPECT_DOUBLE_EQ(r.total, c.total) << c.what;
    }
}

TEST(ReceiptParser, AmountsKeepTheirGrouping) {
    EXPECT_EQ(ReceiptParser::amountsOn(QStringLiteral("Total ₹1,25,000.00")), QList<double>({125000}));
    // Indian grouping in twos and western grouping in threes must both read as 1234567; splitting
    // at the commas would give several small amounts.
    EXPECT_EQ(ReceiptParser::amountsOn(QStringLiteral("12,34,567 and 1,234,567")), QList<double>({1234567, 1234567}));
    // Amounts come back in the order of the line, and a bare quantity such as 2 is among them.
    EXPECT_EQ(ReceiptParser::amountsOn(QStringLiteral("Rs. 45.5 x 2")), QList<double>({45.5, 2}));
    EXPECT_DOUBLE_EQ(ReceiptParser::_toDouble(QStringLiteral("1,25,000.00")), 125000);
    // Text without a number gives 0, not an error, so a caller cannot tell it from a real zero.
    EXPECT_DOUBLE_EQ(ReceiptParser::_toDouble(QStringLiteral("abc")), 0);
}

TEST(ReceiptParser, SubTotalLinesScoreNothing) {
    // All four contain the word "total" and must still score 0, whatever the case, the spacing or
    // an added "amount"; otherwise a subtotal could be taken for the total.
    for (const char* line : {"Sub Total: 491.00", "SUB TOTAL : 491", "Subtotal Rs 491", "Sub total amount 491"})
        EXPECT_EQ(ReceiptParser::totalScore(QString::fromUtf8(line)), 0) << line;
    EXPECT_EQ(ReceiptParser::totalScore(QStringLiteral("GRAND TOTAL: 515.56")), 100);
    // The colon or the rupee sign is what lifts a line to 90; the plain "Total 515" below gets 40,
    // less than the 60 of a UPI line. A line about tax scores 0 in spite of the word "total".
    EXPECT_EQ(ReceiptParser::totalScore(QStringLiteral("Total: 515.56")), 90);
    EXPECT_EQ(ReceiptParser::totalScore(QString::fromUtf8("Total ₹515")), 90);
    EXPECT_EQ(ReceiptParser::totalScore(QStringLiteral("UPI 515")), 60);
    EXPECT_EQ(ReceiptParser::totalScore(QStringLiteral("Total 515")), 40);
    EXPECT_EQ(ReceiptParser::totalScore(QStringLiteral("Total tax 15")), 0);
}

TEST(ReceiptParser, HeadingBillNumberAndDateRules) {
    struct Case {
        const char* what;
        QStringList bill;
        QString store;
        std::optional<QString> billNo;
        std::optional<QString> date;
    };
    // In the first bill "12/09" is refused as a bill number and the search goes on to "A-77". In
    // the second, "Sharma Stores" would be a good heading but stands on the seventh line, one past
    // the limit, so the default name is used. In the third, the date is still read from the line
    // refused as a bill number.
    const Case cases[] = {
        {"store cut at a run of blanks; a heading or a day-month is no bill number",
         lines({"TAX INVOICE", "Anand Medicos      Ph 98", "Bill No: 12/09", "Bill No: A-77", "Date 3 Sept 2026"}),
         QStringLiteral("Anand Medicos"), QStringLiteral("A-77"), QStringLiteral("3 Sept 2026")},
        {"no plausible heading in the first six lines",
         lines({"12/09/2026", "Welcome!!", "Tel 020 2345", "Cash Memo # CM-901", "x", "y", "Sharma Stores"}),
         ReceiptParser::defaultStoreName(), QStringLiteral("CM-901"), QStringLiteral("12/09/2026")},
        {"bill number that says date is refused",
         lines({"Gupta General Store", "Invoice Date: 01.02.26", "Receipt No. R-3321"}),
         QStringLiteral("Gupta General Store"), QStringLiteral("R-3321"), QStringLiteral("01.02.26")},
    };
    for (const Case& c : cases) {
        const ReceiptResult r = ReceiptParser::parseLines(c.bill);
        EXPECT_EQ(r.storeName, c.store) << c.what;
        EXPECT_EQ(r.billNumber, c.billNo) << c.what;
        EXPECT_EQ(r.date, c.date) << c.what;
    }
}

TEST(ReceiptParser, ItemLinesAndTheirLimits) {
    // Only two of these lines are items: 2 x 45.00 with the amount 90, and Chai Patti with the
    // assumed quantity 1. The first line is the shop name and the last the total; the rest each
    // break one rule.
    const ReceiptResult r = ReceiptParser::parseLines(lines({
        "Kumar Stores",
        "Sugar 2kg    2 x 45.00   90.00",  // quantity, "x" before the price
        "Chai Patti       120",            // no quantity: 1
        "Dal 1 50",                        // name too short
        "Gold Coin 1 600000",              // amount out of range
        "12/09/2026 Milk 30",              // starts with a date
        "Discount Soap 2 30",              // a word that marks a non-item line
        "Total: 210.00",
    }));
    // The comparison is exact and ordered, so a refused line that slipped through would fail it.
    const QList<ReceiptLineItem> want = {{QStringLiteral("Sugar 2kg"), 2, 90}, {QStringLiteral("Chai Patti"), 1, 120}};
    EXPECT_EQ(r.items, want);
}

TEST(ReceiptParser, EmptyInputGivesTheDefaults) {
    const ReceiptResult r = ReceiptParser::parseLines({});
    EXPECT_EQ(r.total, 0);
    // Unset optionals mean "not found on the bill", which a zero could not express. The total has
    // no such state and falls back to 0.
    EXPECT_FALSE(r.subtotal);
    EXPECT_FALSE(r.taxTotal);
    EXPECT_FALSE(r.gstin);
    EXPECT_EQ(r.storeName, ReceiptParser::defaultStoreName());
    EXPECT_TRUE(r.items.isEmpty());
    EXPECT_TRUE(r.rawText.isEmpty());
}

}  // namespace
}  // namespace tijorix
