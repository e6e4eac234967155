/*
 * Pins how loosely formed JSON text becomes a typed bookkeeping entry and how an entry is written
 * back. Reading is lenient inside an object: missing or unusable members get defaults, and amount
 * and rate are worked out from each other. It is strict about the whole: text that is not one JSON
 * object gives no entry and an error. Writing is exact, down to the order of the members.
 */
#include "ai/draft_entry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

// One input text and the complete entry expected from it, so a row also pins the defaults of the
// members it leaves out.
struct FromJsonCase {
    const char* name;
    const char* json;
    EntryType type;
    double amount;
    double quantity;
    double rate;
    const char* unit;
    const char* item;
    const char* category;  // nullptr: none
    const char* party;     // nullptr: none
};

// Defaults are sale, quantity 1 and unit pkt. A missing or zero amount is quantity x rate, so 3 x
// 20 gives 60. A missing rate is amount / quantity, so 300 / 4 gives 75; with quantity 0 the rate
// is the amount itself, which avoids the division. A number that cannot be used counts as missing:
// amount "NaN" and quantity "inf" with rate 7 give 1 x 7 = 7.
TEST(DraftEntry, FromJsonTable) {
    const FromJsonCase cases[] = {
        {"full answer",
         R"({"type":"sale","amount":240,"quantity":2,"rate":120,"unit":"pkt","item":"tel","category":"sales","party":"Ramesh"})",
         EntryType::sale, 240, 2, 120, "pkt", "tel", "sales", "Ramesh"},
        {"fenced with json marker", "```json\n{\"type\":\"expense\",\"amount\":40,\"item\":\"chai\"}\n```",
         EntryType::expense, 40, 1, 40, "pkt", "chai", nullptr, nullptr},
        {"bare fence", "```{\"type\":\"purchase\",\"amount\":5000}```", EntryType::purchase, 5000, 1, 5000, "pkt",
         "", nullptr, nullptr},
        {"empty object: all defaults", "{}", EntryType::sale, 0, 1, 0, "pkt", "", nullptr, nullptr},
        {"amount from quantity x rate", R"({"quantity":3,"rate":20})", EntryType::sale, 60, 3, 20, "pkt", "",
         nullptr, nullptr},
        {"zero amount from qty x price", R"({"amount":0,"qty":"4","price":"12.5"})", EntryType::sale, 50, 4, 12.5,
         "pkt", "", nullptr, nullptr},
        {"rate from amount / quantity", R"({"amount":"300","quantity":4})", EntryType::sale, 300, 4, 75, "pkt", "",
         nullptr, nullptr},
        {"quantity zero: rate is the amount", R"({"amount":90,"quantity":0})", EntryType::sale, 90, 0, 90, "pkt",
         "", nullptr, nullptr},
        {"numbers that do not parse are missing", R"({"amount":"₹240","quantity":"two","rate":true})",
         EntryType::sale, 0, 1, 0, "pkt", "", nullptr, nullptr},
        {"NaN text is missing", R"({"amount":"NaN","quantity":"inf","rate":7})", EntryType::sale, 7, 1, 7, "pkt",
         "", nullptr, nullptr},
        {"null members are missing", R"({"type":null,"amount":null,"unit":null,"item":null,"category":null,"customer":null})",
         EntryType::sale, 0, 1, 0, "pkt", "", nullptr, nullptr},
        {"wrong kinds read as text", R"({"item":123,"unit":5,"category":false,"party":7})", EntryType::sale, 0, 1, 0,
         "5", "123", "false", "7"},
        {"item_name fallback", R"({"item_name":"Parle-G","unit":"box"})", EntryType::sale, 0, 1, 0, "box",
         "Parle-G", nullptr, nullptr},
        {"customer before supplier before party", R"({"customer":"Asha","supplier":"Metro","party":"X"})",
         EntryType::sale, 0, 1, 0, "pkt", "", nullptr, "Asha"},
        {"blank customer is no party", R"({"customer":"","party":" Gupta ji "})", EntryType::sale, 0, 1, 0, "pkt",
         "", nullptr, "Gupta ji"},
        {"blank party and category are none", R"({"party":"  ","category":""})", EntryType::sale, 0, 1, 0, "pkt",
         "", nullptr, nullptr},
        {"surrounding blanks", "  \n {\"type\":\"stock_update\"}\n ", EntryType::stockUpdate, 0, 1, 0, "pkt", "",
         nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = DraftEntry::fromJson(QString::fromUtf8(c.json));
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->type, c.type);
        EXPECT_DOUBLE_EQ(d->amount, c.amount);
        EXPECT_DOUBLE_EQ(d->quantity, c.quantity);
        EXPECT_DOUBLE_EQ(d->rate, c.rate);
        EXPECT_EQ(d->unit, QString::fromUtf8(c.unit));
        EXPECT_EQ(d->item, QString::fromUtf8(c.item));
        // Comparing QStrings treats null and empty as equal, so this has to be asked separately: a
        // missing item is an empty text, not a null one.
        EXPECT_FALSE(d->item.isNull());
        // A null pointer in the table stands for nullopt. Blank text in the input must end there
        // too, not as an empty string.
        EXPECT_EQ(d->category, c.category ? std::optional<QString>(QString::fromUtf8(c.category)) : std::nullopt);
        EXPECT_EQ(d->party, c.party ? std::optional<QString>(QString::fromUtf8(c.party)) : std::nullopt);
    }
}

// Several spellings lead to one type and case is ignored. Unknown words become a sale, and so does
// a bare "payment", since it does not say that money was received.
TEST(DraftEntry, TypeWords) {
    const std::pair<const char*, EntryType> cases[] = {
        {"inventory_add", EntryType::inventoryAdd}, {"ADD_ITEM", EntryType::inventoryAdd},
        {"item_add", EntryType::inventoryAdd},      {"stock_update", EntryType::stockUpdate},
        {"update_stock", EntryType::stockUpdate},   {"payment_received", EntryType::paymentReceived},
        {"customer_payment", EntryType::paymentReceived}, {"pay_jama", EntryType::paymentReceived},
        {"payment", EntryType::sale},               {"expense", EntryType::expense},
        {"Purchase", EntryType::purchase},          {"sale", EntryType::sale},
        {"refund", EntryType::sale},                {"", EntryType::sale},
    };
    for (const auto& [word, type] : cases) {
        // The words hold no quotes or backslashes, so they can be put into the JSON without
        // escaping.
        const auto d = DraftEntry::fromJson(QStringLiteral("{\"type\":\"%1\"}").arg(QString::fromUtf8(word)));
        ASSERT_TRUE(d.has_value()) << word;
        EXPECT_EQ(d->type, type) << word;
    }
}

TEST(DraftEntry, FromJsonRefusesWhatIsNotAnObject) {
    // Valid JSON of another kind is refused like broken text. An empty fence is refused although
    // an empty object is accepted, and so is text after the closing brace.
    const char* cases[] = {"", "   ", "not json", "[1,2]", "\"text\"", "42", "null", "{\"amount\":", "```json```",
                           "{\"a\":1} trailing"};
    for (const char* text : cases) {
        // Fresh for each text, so a message left from an earlier pass cannot satisfy the check.
        QString error;
        EXPECT_FALSE(DraftEntry::fromJson(QString::fromUtf8(text), &error).has_value()) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST(DraftEntry, ToJsonHasFixedMemberOrder) {
    DraftEntry d;
    d.type = EntryType::inventoryAdd;
    d.amount = 50;
    d.item = QStringLiteral("Parle-G \"gold\"");
    d.quantity = 10;
    d.rate = 2.5;
    d.unit = QStringLiteral("pkt");
    // Compared as bytes, because parsing the output would lose the member order. Absent category
    // and party are written as null rather than left out, whole numbers carry no decimals, and
    // quotes in the item are escaped.
    EXPECT_EQ(d.toJson(),
              QByteArray(R"({"type":"inventoryAdd","amount":50,"item":"Parle-G \"gold\"","category":null,"quantity":10,"rate":2.5,"unit":"pkt","party":null})"));
    d.category = QStringLiteral("grocery");
    d.party = QStringLiteral("रमेश");
    // Read back through the parser, so the check holds whether the Devanagari letters are written
    // as UTF-8 or as escapes.
    const QJsonObject back = QJsonDocument::fromJson(d.toJson()).object();
    EXPECT_EQ(back.value("category").toString(), QStringLiteral("grocery"));
    EXPECT_EQ(back.value("party").toString(), QStringLiteral("रमेश"));
}

}  // namespace
}  // namespace tijorix
