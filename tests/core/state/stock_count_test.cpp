#include "support/app_state_env.h"

#include "foundation/owner_message.h"

#include <QSignalSpy>

#include <limits>

namespace tijorix::testing {
namespace {

class StockCountTest : public AppStateTest {
protected:
    StockCountTest() {
        AppState::BusinessDetails d;
        d.name = QStringLiteral("Ram Kirana");
        state().ensureBusiness(d);
    }

    // The stored item of that name (not the copy held in memory).
    std::optional<Item> stored(const QString& name) {
        for (const Item& i : env.db().getItems(state().businessId()))
            if (i.name == name) return i;
        return std::nullopt;
    }

    QString matchOf(const QString& spoken) {
        const QList<StockUpdate> u = state().parseStockCount(spoken + QStringLiteral(" 5"));
        if (u.size() != 1) return QStringLiteral("<%1 lines>").arg(u.size());
        return u.first().matchedItem ? u.first().matchedItem->name : QStringLiteral("<new>");
    }
};

TEST_F(StockCountTest, MatchesExactThenContainingThenByWord) {
    addItem(QStringLiteral("Basmati Chawal"), 10);
    addItem(QStringLiteral("Rice Bag"), 10);
    addItem(QStringLiteral("Tel Premium"), 10);
    addItem(QStringLiteral("tel"), 10);
    addItem(QStringLiteral("Box Ox"), 10);
    EXPECT_EQ(matchOf(QStringLiteral("chawal")), QStringLiteral("Basmati Chawal"));  // contained
    EXPECT_EQ(matchOf(QStringLiteral("brown rice")), QStringLiteral("Rice Bag"));     // by the word "rice"
    EXPECT_EQ(matchOf(QStringLiteral("basmati rice")), QStringLiteral("Basmati Chawal"));  // words in order
    EXPECT_EQ(matchOf(QStringLiteral("TEL")), QStringLiteral("tel"));                 // exact beats containing
    EXPECT_EQ(matchOf(QStringLiteral("rice bag premium")), QStringLiteral("Rice Bag"));  // contains the name
    EXPECT_EQ(matchOf(QStringLiteral("ox zzz")), QStringLiteral("<new>"));  // words of two letters do not count
}

TEST_F(StockCountTest, CountReplacesStockAndKeepsTheStoredUnitWhenNoneWasSaid) {
    const Item atta = addItem(QStringLiteral("Atta"), 40, 45, QStringLiteral("bag"));
    const Item dal = addItem(QStringLiteral("Dal"), 3, 90, QStringLiteral("pkt"));
    state().applyStockCount(state().parseStockCount(QStringLiteral("atta 12, dal 7 kilo")));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("Atta"))->stock, 12);
    EXPECT_EQ(stored(QStringLiteral("Atta"))->unit, QStringLiteral("bag"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("Dal"))->stock, 7);
    EXPECT_EQ(stored(QStringLiteral("Dal"))->unit, QStringLiteral("kg"));
    // The rest of the row is as it was.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("Atta"))->rate, 45);
    EXPECT_EQ(stored(QStringLiteral("Atta"))->id, atta.id);
    // The list held follows.
    const auto held = state().findItemExact(QStringLiteral("dal"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->id, dal.id);
    EXPECT_DOUBLE_EQ(held->stock, 7);
}

TEST_F(StockCountTest, UnknownNameMakesOneNewItemWithTheLaterCount) {
    state().applyStockCount(state().parseStockCount(QStringLiteral("Zeera 2 kilo, zeera 3 kilo")));
    const QList<Item> all = env.db().getItems(state().businessId());
    ASSERT_EQ(all.size(), 1);
    const Item& i = all.first();
    EXPECT_EQ(i.name, QStringLiteral("zeera"));
    EXPECT_DOUBLE_EQ(i.stock, 3);
    EXPECT_EQ(i.unit, QStringLiteral("kg"));
    EXPECT_DOUBLE_EQ(i.gstRate, 18);
    EXPECT_DOUBLE_EQ(i.reorderThreshold, 0);
    EXPECT_DOUBLE_EQ(i.rate, 0);
    EXPECT_DOUBLE_EQ(i.purchaseRate, 0);
    EXPECT_TRUE(i.id.startsWith(QStringLiteral("item_")));
    EXPECT_EQ(state().items().size(), 1);
}

TEST_F(StockCountTest, SameItemTwiceAppliesTheLaterCountOnceInOneNotice) {
    addItem(QStringLiteral("Atta"), 40);
    addItem(QStringLiteral("Sugar"), 1);
    QSignalSpy changed(&state(), &AppState::changed);
    const QList<Item> applied =
        state().applyStockCount(state().parseStockCount(QStringLiteral("atta 5, sugar 9 kg, atta 7, naya item 2")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.first().first().value<Changes>().testFlag(Change::Items));
    ASSERT_EQ(applied.size(), 3);
    EXPECT_DOUBLE_EQ(applied.at(0).stock, 7);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("Atta"))->stock, 7);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("Sugar"))->stock, 9);
    EXPECT_TRUE(stored(QStringLiteral("naya item")));
    EXPECT_EQ(state().items().size(), 3);
}

TEST_F(StockCountTest, CountIsClampedAndNonsenseRefusedWithNothingWritten) {
    addItem(QStringLiteral("Atta"), 40);
    state().applyStockCount(state().parseStockCount(QStringLiteral("atta 5000000")));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("Atta"))->stock, 999999);

    QList<StockUpdate> updates = state().parseStockCount(QStringLiteral("atta 5, dal 3"));
    ASSERT_EQ(updates.size(), 2);
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), -1.0}) {
        updates[1].quantity = bad;
        EXPECT_THROW(state().applyStockCount(updates), OwnerError);
        EXPECT_DOUBLE_EQ(stored(QStringLiteral("Atta"))->stock, 999999);
        EXPECT_FALSE(stored(QStringLiteral("dal")));
    }
}

TEST_F(StockCountTest, ItemDeletedSinceTheCountWasReadIsMadeAgain) {
    const Item atta = addItem(QStringLiteral("Atta"), 40);
    const QList<StockUpdate> updates = state().parseStockCount(QStringLiteral("atta 6"));
    ASSERT_TRUE(updates.first().matchedItem);
    state().deleteItem(atta.id);
    state().applyStockCount(updates);
    const QList<Item> all = env.db().getItems(state().businessId());
    ASSERT_EQ(all.size(), 1);
    EXPECT_NE(all.first().id, atta.id);
    EXPECT_DOUBLE_EQ(all.first().stock, 6);
}

TEST_F(StockCountTest, EmptyCountWritesAndAnnouncesNothing) {
    QSignalSpy changed(&state(), &AppState::changed);
    EXPECT_TRUE(state().parseStockCount(QStringLiteral("arre bhai kuch nahi")).isEmpty());
    EXPECT_TRUE(state().applyStockCount({}).isEmpty());
    EXPECT_EQ(changed.count(), 0);
}

}  // namespace
}  // namespace tijorix::testing
