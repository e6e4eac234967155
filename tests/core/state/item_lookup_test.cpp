#include "state/item_lookup.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

// What a scan from the top of the list finds, as the look-ups must.
int scanLoose(const QList<Item>& items, const QString& key) {
    if (key.trimmed().isEmpty()) return -1;
    for (int i = 0; i < items.size(); ++i) {
        const QString n = items.at(i).name.toLower();
        if (!n.isEmpty() && (n.contains(key) || key.contains(n))) return i;
    }
    return -1;
}

int scanContaining(const QList<Item>& items, const QString& piece) {
    if (piece.isEmpty()) return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).name.toLower().contains(piece)) return i;
    return -1;
}

int scanExact(const QList<Item>& items, const QString& key) {
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).name.trimmed().toLower() == key) return i;
    return -1;
}

Item named(int i, const QString& name) {
    Item it;
    it.id = QStringLiteral("item_%1").arg(i);
    it.name = name;
    return it;
}

// Names and keys from a small alphabet, so that pieces repeat, overlap and
// nest; some names repeat, are empty, padded, upper-cased or Devanagari.
TEST(ItemLookup, FindsWhatAScanFromTheTopFinds) {
    QRandomGenerator rng(11);
    const QString letters = QStringLiteral("ab c") + QString::fromUtf8("चीनी");
    auto text = [&](int maxLen) {
        QString s;
        const int len = rng.bounded(maxLen + 1);
        for (int k = 0; k < len; ++k) s += letters.at(rng.bounded(letters.size()));
        return s;
    };
    for (int round = 0; round < 20; ++round) {
        QList<Item> items;
        for (int i = 0; i < 60; ++i) {
            QString name = text(7);
            if (rng.bounded(5) == 0) name = name.toUpper();
            if (rng.bounded(7) == 0) name = QStringLiteral(" ") + name + QStringLiteral(" ");
            items << named(i, name);
        }
        const ItemLookup lookup(items);
        for (int k = 0; k < 200; ++k) {
            const QString key = text(rng.bounded(2) ? 5 : 80);
            SCOPED_TRACE(key.toStdString());
            EXPECT_EQ(lookup.loose(key), scanLoose(items, key));
            EXPECT_EQ(lookup.containing(key), scanContaining(items, key));
            EXPECT_EQ(lookup.exact(key.trimmed()), scanExact(items, key.trimmed()));
        }
        for (int i = 0; i < items.size(); ++i) EXPECT_EQ(lookup.indexOfId(items.at(i).id), i);
        EXPECT_EQ(lookup.indexOfId(QStringLiteral("item_none")), -1);
    }
}

}  // namespace
}  // namespace tijorix
