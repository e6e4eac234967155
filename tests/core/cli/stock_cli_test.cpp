// stock parse reads a count without writing; stock apply sets the counted
// stock and prints the items as stored.

#include "cli_fixture.h"

namespace {

// Each test starts with one stored item, 40 bags of atta, so a result shows whether a command
// changed that item or made another.
class StockCli : public CliTest {
protected:
    void SetUp() override {
        ASSERT_EQ(cli({QStringLiteral("business"), QStringLiteral("set"), QStringLiteral("--name"),
                       QStringLiteral("Ram Kirana")})
                      .code,
                  0);
        const Result added = cli({QStringLiteral("item"), QStringLiteral("add"), QStringLiteral("--name"),
                                  QStringLiteral("Atta"), QStringLiteral("--stock"), QStringLiteral("40"),
                                  QStringLiteral("--unit"), QStringLiteral("bag")});
        ASSERT_EQ(added.code, 0) << added.err.toStdString();
        // The id is taken from what the add command printed; later checks compare it to prove that
        // a spoken line was matched to this item and not to a new one.
        attaId = added.json().toObject().value("id").toString();
    }
    // Runs the list command again on each call, so it shows what is stored now and not what an
    // earlier command printed.
    QJsonArray items() { return cli({QStringLiteral("list"), QStringLiteral("items")}).json().toArray(); }
    QString attaId;
};

TEST_F(StockCli, ParsePrintsTheLinesAndWritesNothing) {
    const Result r = cli({QStringLiteral("stock"), QStringLiteral("parse"), QStringLiteral("arre bhai atta 12,"),
                          QStringLiteral("zeera das kilo")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray lines = r.json().toObject().value("lines").toArray();
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject atta = lines.at(0).toObject();
    // keys() comes back sorted, so this compares the whole set of names: an extra key fails as
    // well as an absent one.
    EXPECT_EQ(atta.keys(), (QStringList{"item", "name", "quantity", "unit", "unit_spoken"}));
    EXPECT_EQ(atta.value("name").toString(), QStringLiteral("atta"));
    EXPECT_EQ(atta.value("quantity").toDouble(), 12);
    // No unit was spoken, so the line says pc with unit_spoken false, even though the matched item
    // is kept in bags.
    EXPECT_EQ(atta.value("unit").toString(), QStringLiteral("pc"));
    EXPECT_FALSE(atta.value("unit_spoken").toBool());
    EXPECT_EQ(atta.value("item").toObject().value("id").toString(), attaId);
    const QJsonObject zeera = lines.at(1).toObject();
    EXPECT_EQ(zeera.value("unit").toString(), QStringLiteral("kg"));
    // isNull() is false for an absent key, so the command has to print an explicit null for a name
    // that matches no item.
    EXPECT_TRUE(zeera.value("item").isNull());
    EXPECT_EQ(items().size(), 1);
    EXPECT_EQ(items().at(0).toObject().value("stock").toDouble(), 40);
}

TEST_F(StockCli, ApplySetsTheCountAndPrintsTheStoredItems) {
    // Atta is named twice and the last count wins: 40 becomes 15, not 12, not 12 + 15 = 27. Zeera
    // is not stored yet, so it is added, and three spoken lines give two changed items.
    const Result r =
        cli({QStringLiteral("stock"), QStringLiteral("apply"), QStringLiteral("atta 12, zeera 2 kilo, atta 15")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray changed = r.json().toObject().value("items").toArray();
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(0).toObject().value("id").toString(), attaId);
    EXPECT_EQ(changed.at(0).toObject().value("stock").toDouble(), 15);
    // A count without a spoken unit leaves the stored unit as it was.
    EXPECT_EQ(changed.at(0).toObject().value("unit").toString(), QStringLiteral("bag"));
    EXPECT_EQ(changed.at(1).toObject().value("name").toString(), QStringLiteral("zeera"));
    EXPECT_EQ(items().size(), 2);
}

TEST_F(StockCli, NothingRecognisedOrNoTextFails) {
    // Text that was read but held no count is exit 1; a command line without text or with an
    // unknown word after stock is exit 2.
    const Result none = cli({QStringLiteral("stock"), QStringLiteral("apply"), QStringLiteral("kuch nahi")});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("no stock line")));
    EXPECT_EQ(cli({QStringLiteral("stock"), QStringLiteral("parse")}).code, 2);
    EXPECT_EQ(cli({QStringLiteral("stock"), QStringLiteral("count"), QStringLiteral("atta 5")}).code, 2);
    EXPECT_EQ(items().at(0).toObject().value("stock").toDouble(), 40);
}

}  // namespace
