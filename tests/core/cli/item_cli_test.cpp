/*
 * Checks listing items and changing their stock by a step from the command line. Two items are
 * added, their ids are read from the list output, and a run of steps is applied in which each one
 * starts from the stock the previous one left. The refused calls come last, followed by a final
 * look at the stock to show that they changed nothing.
 */
#include "cli_fixture.h"

namespace {

TEST_F(CliTest, ItemListAndStockSteps) {
    ASSERT_EQ(cli({"business", "set", "--name", "Shop"}).code, 0);
    ASSERT_EQ(cli({"item", "add", "--name", "Atta", "--rate", "40", "--stock", "3", "--threshold", "5"}).code, 0);
    // The stock sits 4 below 999999 so that one step of 10 runs into the upper limit.
    ASSERT_EQ(cli({"item", "add", "--name", "Basmati \"Gold\", 5kg", "--rate", "600", "--stock", "999995"}).code, 0);
    Result r = cli({"item", "list"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray all = r.json().toArray();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.at(1).toObject()["name"].toString(), QStringLiteral("Basmati \"Gold\", 5kg"));
    // The same shape as "list items".
    EXPECT_EQ(r.out, cli({"list", "items"}).out);

    r = cli({"item", "list", "--low"});
    ASSERT_EQ(r.code, 0);
    // Atta has 3 against a threshold of 5 and is low; the rice was added without a threshold and
    // has plenty.
    ASSERT_EQ(r.json().toArray().size(), 1);
    const QString atta = r.json().toArray().at(0).toObject()["id"].toString();
    const QString rice = all.at(1).toObject()["id"].toString();

    struct Step {
        QString id;
        const char* delta;
        double stock;
    } steps[] = {{atta, "-1", 2}, {atta, "-5", 0}, {atta, "+10", 10}, {rice, "10", 999999}, {atta, "0.5", 10.5}};
    // The order matters. Atta goes 3 - 1 = 2, then 2 - 5 is held at 0 instead of -3, then 0 + 10 =
    // 10 and 10 + 0.5 = 10.5. Rice would reach 1000005 and is held at 999999.
    for (const Step& s : steps) {
        r = cli({"item", "step", s.id, QString::fromLatin1(s.delta)});
        ASSERT_EQ(r.code, 0) << s.delta << r.err.toStdString();
        EXPECT_EQ(r.json()["id"].toString(), s.id);
        EXPECT_DOUBLE_EQ(r.json()["stock"].toDouble(), s.stock) << s.delta;
    }
    // Atta now stands at 10.5, above its threshold of 5, so the low list is empty.
    EXPECT_TRUE(cli({"item", "list", "--low"}).json().toArray().isEmpty());

    // An unknown id and a step that is no number exit with 1, a missing argument with 2.
    EXPECT_EQ(cli({"item", "step", "item_nope", "1"}).code, 1);
    EXPECT_EQ(cli({"item", "step", atta, "abc"}).code, 1);
    EXPECT_EQ(cli({"item", "step", atta}).code, 2);
    EXPECT_DOUBLE_EQ(cli({"item", "list"}).json().toArray().at(0).toObject()["stock"].toDouble(), 10.5);
}

}  // namespace
