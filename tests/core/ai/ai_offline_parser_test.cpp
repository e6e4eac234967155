/*
 * Pins down what the rule-based parser makes of short shop sentences in mixed Hindi and English.
 * Three tests walk tables of sentences and hand each row to expectDraft, which parses the text and
 * compares the draft field by field. The last test feeds long, random and non-Latin text, and for
 * most of it checks only that the title is filled and the numbers are usable. Rows do not depend
 * on each other, so they can be added or moved freely. Titles are compared exactly, leftover
 * filler words included, so a change to the parser's word lists tends to show up here.
 */
#include "ai/ai_service.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

// One sentence and the draft expected from it. The tables fill the fields by position, so their
// order here must match the rows.
struct OfflineCase {
    const char* text;
    EntryType type;
    const char* category;
    // Stays 1 when the sentence gives no count the parser accepts: "sabun stock badhana hai 12"
    // has quantity 1 and amount 12.
    double quantity;
    // Falls back to "pkt" when no known unit word is found, even for payments and expenses.
    const char* unit;
    // In the rows with digits this is the last number of the sentence, apart from "0 rupaye". A
    // lone number can serve twice: "2 packet tel" has quantity 2 and amount 2.
    double amount;
    // For sales and purchases, amount divided by quantity where the amount is the larger: 240 / 2
    // = 120. Otherwise it equals the amount, as in "500 gm jeera 80", which has rate 80. Inventory
    // and stock rows are not divided either: 4 box at 2000 keeps rate 2000.
    double rate;
    const char* item;   // nullptr: not checked
    // The rows that name a party have a capitalised name followed by ji, ko, ne or se. "supplier
    // se" in small letters and "to Anil" give none. The ji is dropped here though it stays in the
    // title.
    const char* party;  // nullptr: none
};

// Uses EXPECT throughout, so one run reports every wrong field of a row, and the trace names the
// sentence concerned.
void expectDraft(const OfflineCase& c) {
    SCOPED_TRACE(c.text);
    const DraftEntry d = AiService::_parseOfflineRuleEngine(QString::fromUtf8(c.text));
    // Compared by name so that a failure prints a word and not a bare enum value.
    EXPECT_EQ(entryTypeName(d.type), entryTypeName(c.type));
    EXPECT_EQ(d.category, std::optional<QString>(QString::fromUtf8(c.category)));
    EXPECT_DOUBLE_EQ(d.quantity, c.quantity);
    EXPECT_EQ(d.unit, QString::fromUtf8(c.unit));
    EXPECT_DOUBLE_EQ(d.amount, c.amount);
    EXPECT_DOUBLE_EQ(d.rate, c.rate);
    // A null item skips the check, whereas a null party below demands that the draft has none.
    if (c.item) {
        EXPECT_EQ(d.item, QString::fromUtf8(c.item));
    }
    EXPECT_EQ(d.party, c.party ? std::optional<QString>(QString::fromUtf8(c.party)) : std::nullopt);
}

using T = EntryType;

TEST(AiOfflineParser, WorkedSentences) {
    // "Maggie ka stock 30 kar do" is a sale because the number splits the phrase; "rin stock kar
    // do 8 pcs" in the next test is a stock update. Without any number a sale, expense or
    // inventory row gets amount 50, and a stock update gets 0.
    const OfflineCase cases[] = {
        {"Ramesh ko 2 packet tel 240 cash diya", T::sale, "sales", 2, "pkt", 240, 120, "Ramesh tel", "Ramesh"},
        {"Tirmal ji ne 500 rupaye jama kiye", T::paymentReceived, "payments", 1, "pkt", 500, 500,
         "Tirmal ji ne kiye", "Tirmal"},
        {"chai kharcha", T::expense, "chai/food", 1, "pkt", 50, 50, "Chai kharcha", nullptr},
        {"cheeni stock kam karo", T::stockUpdate, "stock", 1, "pkt", 0, 0, "Cheeni kam", nullptr},
        {"atta stock update karo 10 packet add", T::stockUpdate, "stock", 10, "pkt", 10, 10, "Atta", nullptr},
        {"Maggie ka stock 30 kar do", T::sale, "sales", 1, "pkt", 30, 30, "Maggie kar do", nullptr},
        {"10 packet Parle-G add karo rate 10 stock 50", T::inventoryAdd, "grocery", 10, "pkt", 50, 50, "Parle-G",
         nullptr},
        {"2 packet tel", T::sale, "sales", 2, "pkt", 2, 2, "Tel", nullptr},
        {"Tirmal ji ko 650 ka saman diya udhaar", T::sale, "sales", 1, "pkt", 650, 650, "Tirmal ji saman",
         "Tirmal"},
        {"Wholesaler se 5000 ka maal kharida", T::purchase, "general", 1, "pkt", 5000, 5000, "Wholesaler maal",
         "Wholesaler"},
        {"Ram Prasad ji ko 3 kg chawal 180 udhar", T::sale, "sales", 3, "kg", 180, 60, "Ram Prasad ji chawal",
         "Ram Prasad"},
    };
    for (const auto& c : cases) expectDraft(c);
}

TEST(AiOfflineParser, KeywordGroups) {
    // Several rows guard the order in which groups win. "stock mein" alone means an inventory add,
    // but with "bikri" it is a sale. "udhaar chukaya" is a payment, while goods given on "udhaar"
    // in the previous test are a sale. Moving a keyword between groups can flip such rows.
    const OfflineCase cases[] = {
        // stock update: every phrase
        {"Atta ka stock badhao 5 packet", T::stockUpdate, "stock", 5, "pkt", 5, 5, "Atta", nullptr},
        {"dal stock badha do", T::stockUpdate, "stock", 1, "pkt", 0, 0, nullptr, nullptr},
        {"sabun stock badhana hai 12", T::stockUpdate, "stock", 1, "pkt", 12, 12, nullptr, nullptr},
        {"rin stock kar do 8 pcs", T::stockUpdate, "stock", 8, "pcs", 8, 8, nullptr, nullptr},
        {"STOCK UPDATE tel", T::stockUpdate, "stock", 1, "pkt", 0, 0, "Tel", nullptr},
        // inventory add: phrases and combinations
        {"biscuit inventory mein dalo 20 ka", T::inventoryAdd, "grocery", 1, "pkt", 20, 20, "Biscuit", nullptr},
        {"naya item add karo sabun 30", T::inventoryAdd, "grocery", 1, "pkt", 30, 30, "Naya item sabun", nullptr},
        {"add item namkeen", T::inventoryAdd, "grocery", 1, "pkt", 50, 50, "Item namkeen", nullptr},
        {"ghee stock me daalo 4 box 2000", T::inventoryAdd, "grocery", 4, "box", 2000, 2000, "Ghee me box",
         nullptr},
        {"tel ko stock mein add 3 ltr", T::inventoryAdd, "grocery", 3, "ltr", 3, 3, nullptr, nullptr},
        {"chawal stock mein 40", T::inventoryAdd, "grocery", 1, "pkt", 40, 40, nullptr, nullptr},
        {"stock mein bikri 40", T::sale, "sales", 1, "pkt", 40, 40, nullptr, nullptr},
        {"Surf soochi me likho 90", T::inventoryAdd, "grocery", 1, "pkt", 90, 90, nullptr, nullptr},
        {"catalog me namkeen 15", T::inventoryAdd, "grocery", 1, "pkt", 15, 15, nullptr, nullptr},
        // payment received
        {"Suresh ne udhaar chukaya 300", T::paymentReceived, "payments", 1, "pkt", 300, 300, "Suresh ne chukaya",
         "Suresh"},
        {"udhar chukaya 100", T::paymentReceived, "payments", 1, "pkt", 100, 100, nullptr, nullptr},
        {"payment aaya 750", T::paymentReceived, "payments", 1, "pkt", 750, 750, nullptr, nullptr},
        {"payment mila 1000 Gupta ji se", T::paymentReceived, "payments", 1, "pkt", 1000, 1000,
         "Payment mila Gupta ji", "Gupta"},
        {"Mohan paid back 700", T::paymentReceived, "payments", 1, "pkt", 700, 700, "Mohan paid back", nullptr},
        {"paisa diya 60", T::paymentReceived, "payments", 1, "pkt", 60, 60, nullptr, nullptr},
        {"hisab settle kiya 400", T::paymentReceived, "payments", 1, "pkt", 400, 400, nullptr, nullptr},
        // expenses and their categories
        {"petrol 500 bhara", T::expense, "transport", 1, "pkt", 500, 500, "Petrol bhara", nullptr},
        {"dukaan ka kiraya 8000", T::expense, "rent", 1, "pkt", 8000, 8000, "Kiraya", nullptr},
        {"godown rent 3000", T::expense, "rent", 1, "pkt", 3000, 3000, nullptr, nullptr},
        {"Raju ko salary 6000 di", T::expense, "salary", 1, "pkt", 6000, 6000, "Raju salary di", "Raju"},
        {"Dukaan ka bijli bill 1200 bhara", T::expense, "electricity", 1, "pkt", 1200, 1200, "Bijli bill bhara",
         nullptr},
        {"safai wale ko 200 bill diya", T::expense, "general", 1, "pkt", 200, 200, "Safai wale bill", nullptr},
        {"mobile recharge kharch 199", T::expense, "general", 1, "pkt", 199, 199, nullptr, nullptr},
        // purchase
        {"supplier se 20 packet namak 400", T::purchase, "general", 20, "pkt", 400, 20, "Supplier namak", nullptr},
        {"purchase 2 box sabun 900", T::purchase, "general", 2, "box", 900, 450, nullptr, nullptr},
        {"aaj maal aaya 2500", T::purchase, "general", 1, "pkt", 2500, 2500, nullptr, nullptr},
        // English
        {"Sold 3 kg sugar for 150 to Anil", T::sale, "sales", 3, "kg", 150, 50, "Sold sugar for to Anil", nullptr},
    };
    for (const auto& c : cases) expectDraft(c);
}

TEST(AiOfflineParser, UnitsAndAmounts) {
    // Spellings fold into one unit: kilo to kg, litre and liter to ltr, piece and nag to pcs, peti
    // to box. Words such as gm, grams and dabba are not converted and leave "pkt". Fractions
    // count, so 1.5 kg for 90 gives rate 60. A zero amount is treated like a missing one: "0
    // rupaye" becomes 50.
    const OfflineCase cases[] = {
        {"5 kg cheeni 200", T::sale, "sales", 5, "kg", 200, 40, "Cheeni", nullptr},
        {"2 kilo aloo 60 rupaye", T::sale, "sales", 2, "kg", 60, 30, "Aloo", nullptr},
        {"3 litre doodh 150", T::sale, "sales", 3, "ltr", 150, 50, "Litre doodh", nullptr},
        {"1 ltr tel 180", T::sale, "sales", 1, "ltr", 180, 180, "Ltr tel", nullptr},
        {"2 liter milk 120", T::sale, "sales", 2, "ltr", 120, 60, nullptr, nullptr},
        {"6 piece anda 36", T::sale, "sales", 6, "pcs", 36, 6, "Anda", nullptr},
        {"4 pcs sabun 100", T::sale, "sales", 4, "pcs", 100, 25, "Sabun", nullptr},
        {"12 nag kela 60", T::sale, "sales", 12, "pcs", 60, 5, "Nag kela", nullptr},
        {"1 box chocolate 500", T::sale, "sales", 1, "box", 500, 500, nullptr, nullptr},
        {"2 peti cold drink 1200", T::sale, "sales", 2, "box", 1200, 600, nullptr, nullptr},
        {"500 gm jeera 80", T::sale, "sales", 500, "pkt", 80, 80, "Gm jeera", nullptr},
        {"250 grams haldi 60", T::sale, "sales", 250, "pkt", 60, 60, nullptr, nullptr},
        {"3 dabba ghee 1500", T::sale, "sales", 3, "pkt", 1500, 500, nullptr, nullptr},
        {"2 packets biscuit 20", T::sale, "sales", 2, "pkt", 20, 10, "Packets biscuit", nullptr},
        {"2pkt maggi 24", T::sale, "sales", 2, "pkt", 24, 12, nullptr, nullptr},
        {"1.5 kg chawal 90", T::sale, "sales", 1.5, "kg", 90, 60, "Chawal", nullptr},
        {"2 KG Atta 90", T::sale, "sales", 2, "kg", 90, 45, "Atta", nullptr},
        // currency words and suffixes
        {"₹250 ka saman", T::sale, "sales", 1, "pkt", 250, 250, nullptr, nullptr},
        {"rs. 99 ki chocolate", T::sale, "sales", 1, "pkt", 99, 99, nullptr, nullptr},
        {"INR 1200 cash", T::sale, "sales", 1, "pkt", 1200, 1200, "Bikri / Sale", nullptr},
        {"10 ka 2 aur 30 ka", T::sale, "sales", 1, "pkt", 30, 30, nullptr, nullptr},
        {"0 rupaye", T::sale, "sales", 1, "pkt", 50, 50, nullptr, nullptr},
        // spoken number words when there is no digit
        {"sau rupaye ka doodh", T::sale, "sales", 1, "pkt", 100, 100, "Sau doodh", nullptr},
        {"do hazar ka saman", T::sale, "sales", 1, "pkt", 1000, 1000, nullptr, nullptr},
        {"pachas ka paan", T::sale, "sales", 1, "pkt", 50, 50, nullptr, nullptr},
        {"bees ka biscuit", T::sale, "sales", 1, "pkt", 20, 20, nullptr, nullptr},
        // default titles when nothing is left of the text
        {"500", T::sale, "sales", 1, "pkt", 500, 500, "Bikri / Sale", nullptr},
        {"kharch 20", T::expense, "general", 1, "pkt", 20, 20, "Kharch", nullptr},
        {"jama 20", T::paymentReceived, "payments", 1, "pkt", 20, 20, "Payment Received", nullptr},
        {"kharida 20", T::purchase, "general", 1, "pkt", 20, 20, "Maal Purchase", nullptr},
        {"inventory add 20", T::inventoryAdd, "grocery", 1, "pkt", 20, 20, "New Inventory Item", nullptr},
        {"stock update", T::stockUpdate, "stock", 1, "pkt", 0, 0, "Stock Adjustment", nullptr},
    };
    for (const auto& c : cases) expectDraft(c);
}

// Whatever comes in, the parser gives a draft with usable numbers and does
// not hang on long runs of digits or blanks.
TEST(AiOfflineParser, HostileInputStillGivesADraft) {
    // The bytes differ from run to run, so the loop below can check only what must hold for any
    // text, not exact values.
    auto* rng = QRandomGenerator::global();
    QByteArray bytes(4096, '\0');
    // The bound is exclusive, giving 0 to 255, so NUL bytes and broken UTF-8 sequences can both
    // occur.
    for (char& b : bytes) b = static_cast<char>(rng->bounded(256));

    // 37 characters × 28000 is 1,036,000 characters. It is kept in a variable because it is parsed
    // again at the end with exact expectations.
    const QString megabyteSentence = QStringLiteral("Ramesh ko 2 packet tel 240 cash diya ").repeated(28000);
    // The same random bytes go in twice: Latin-1 maps each byte to one character, while UTF-8
    // decoding replaces invalid sequences. The runs of 400 nines and about a million sevens are
    // beyond the range of a double, about 1.8e308. The long repeats strain pattern matching; a
    // hang would show as a test that does not finish.
    const QString cases[] = {
        QString(),
        QStringLiteral("   \t\n "),
        QString::fromLatin1(bytes),
        QString::fromUtf8(bytes),
        QString(QChar(0)).repeated(100),
        QStringLiteral("रमेश को 2 पैकेट तेल 240 रुपये दिए"),
        QStringLiteral("१२ किलो चावल ५००"),
        megabyteSentence,
        QString(1 << 20, QLatin1Char(' ')) + QStringLiteral("x"),
        QString(1 << 20, QLatin1Char('7')) + QStringLiteral("x"),
        QStringLiteral("1 ").repeated(1 << 19),
        QStringLiteral("rs ").repeated(300000) + QStringLiteral("5"),
        QStringLiteral("Ab ").repeated(300000),
        QStringLiteral("9").repeated(400) + QStringLiteral(" kg"),
    };
    for (const QString& text : cases) {
        const DraftEntry d = AiService::_parseOfflineRuleEngine(text);
        // Holds for empty and blank text too, where the title has to come from a default.
        EXPECT_FALSE(d.item.isEmpty());
        // Catches infinity from an oversized number as well as NaN from arithmetic on one.
        EXPECT_TRUE(std::isfinite(d.amount));
        EXPECT_TRUE(std::isfinite(d.rate));
        EXPECT_TRUE(std::isfinite(d.quantity));
        // Zero is allowed, since a stock update without a number has amount 0.
        EXPECT_GE(d.amount, 0);
    }

    // The digits are Latin here, so the amount is found and the numbers leave the title. The
    // Devanagari words all stay in it, even the one for packet, whose Latin spelling is removed in
    // the tables above.
    const DraftEntry devanagari = AiService::_parseOfflineRuleEngine(QStringLiteral("रमेश को 2 पैकेट तेल 240"));
    EXPECT_EQ(devanagari.type, EntryType::sale);
    EXPECT_DOUBLE_EQ(devanagari.amount, 240);
    EXPECT_EQ(devanagari.item, QStringLiteral("रमेश को पैकेट तेल"));

    // Each repeat says the same, so the result must match the single sentence: quantity 2, amount
    // 240, party Ramesh. The title is left unchecked.
    const DraftEntry big = AiService::_parseOfflineRuleEngine(megabyteSentence);
    EXPECT_EQ(big.type, EntryType::sale);
    EXPECT_DOUBLE_EQ(big.quantity, 2);
    EXPECT_DOUBLE_EQ(big.amount, 240);
    EXPECT_EQ(big.party, QStringLiteral("Ramesh"));
}

}  // namespace
}  // namespace tijorix
