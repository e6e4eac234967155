/*
 * Checks the two directions of the item form: fieldsFor turns an item, or none, into the texts of
 * the input fields, and build turns those texts back into an item. build ends in one of three
 * ways: an item, an error message, or neither when the name is blank. It also receives the items
 * already known, so that a barcode held by another one can be refused.
 */
#include "inventory/item_form.h"

#include <gtest/gtest.h>

namespace tijorix {
namespace {

// The texts must not be rounded or padded, since saving reads them back: a changed digit in 0.1 or
// 999999 would alter the item without an edit by the user.
TEST(ItemForm, EditFieldsShowTheStoredNumbersExactly) {
    Item i;
    i.id = QStringLiteral("item_1");
    i.name = QStringLiteral("Tel");
    i.rate = 12.5;
    i.purchaseRate = 0.1;
    i.stock = 999999;
    i.gstRate = 5;
    i.reorderThreshold = 2.25;
    i.barcode = QStringLiteral("890123");
    const ItemFormFields f = ItemForm::fieldsFor(i);
    EXPECT_EQ(f.rate, QStringLiteral("12.5"));
    EXPECT_EQ(f.purchaseRate, QStringLiteral("0.1"));
    EXPECT_EQ(f.stock, QStringLiteral("999999"));
    EXPECT_EQ(f.gstRate, QStringLiteral("5"));
    EXPECT_EQ(f.alertLevel, QStringLiteral("2.25"));
    EXPECT_EQ(f.barcode, QStringLiteral("890123"));
    // Saved untouched, the item is the same item.
    const auto r = ItemForm::build(f, i, QString(), {i});
    ASSERT_TRUE(r.item) << r.error.toStdString();
    Item expected = i;
    // An empty business id was passed to build, and the result carries this one. It is set on the
    // copy so that the comparison covers the remaining differences only.
    expected.businessId = QStringLiteral("my_business");
    EXPECT_EQ(*r.item, expected);
}

TEST(ItemForm, NewItemDefaultsAndBlanks) {
    const ItemFormFields f = ItemForm::fieldsFor(std::nullopt);
    EXPECT_EQ(f.stock, QStringLiteral("0"));
    EXPECT_EQ(f.unit, QStringLiteral("pc"));
    EXPECT_EQ(f.gstRate, QStringLiteral("18"));
    EXPECT_EQ(f.alertLevel, QStringLiteral("5"));
    // This form does not come from fieldsFor, so the 18, 5 and "pc" expected below must appear
    // even when nothing filled those fields in.
    ItemFormFields typed;
    typed.name = QStringLiteral("  Sugar  ");
    typed.rate = QStringLiteral("abc");  // no digit: the default
    typed.hsn = QStringLiteral("  ");
    const auto r = ItemForm::build(typed, std::nullopt, QStringLiteral("biz_1"));
    ASSERT_TRUE(r.item);
    // Only the prefix is compared, as the test does not fix the rest of a new item's id.
    EXPECT_TRUE(r.item->id.startsWith(QStringLiteral("item_")));
    EXPECT_EQ(r.item->businessId, QStringLiteral("biz_1"));
    EXPECT_EQ(r.item->name, QStringLiteral("Sugar"));
    EXPECT_EQ(r.item->rate, 0);
    EXPECT_EQ(r.item->gstRate, 18);
    EXPECT_EQ(r.item->reorderThreshold, 5);
    EXPECT_EQ(r.item->unit, QStringLiteral("pc"));
    // Blank optional texts end up as no value, not as an empty string.
    EXPECT_FALSE(r.item->hsn);
    EXPECT_FALSE(r.item->barcode);
    // A blank name is ignored: neither an item nor a message.
    typed.name = QStringLiteral("   ");
    const auto ignored = ItemForm::build(typed, std::nullopt, QStringLiteral("biz_1"));
    EXPECT_FALSE(ignored.item);
    EXPECT_TRUE(ignored.error.isEmpty());
}

TEST(ItemForm, RefusesNumbersAShopCannotMean) {
    struct Case {
        // A pointer to member lets each row name the field it spoils, so one loop serves them all.
        QString ItemFormFields::*field;
        const char* text;
        const char* label;  // what the message names
    } cases[] = {
        {&ItemFormFields::rate, "-5", "Selling Price"},
        {&ItemFormFields::purchaseRate, "-0.01", "Purchase Price"},
        {&ItemFormFields::stock, "-1", "Current Stock"},
        {&ItemFormFields::alertLevel, "-3", "Low-Stock Alert Level"},
        {&ItemFormFields::rate, "1e400", "Selling Price"},
        {&ItemFormFields::stock, "inf", "Current Stock"},
        {&ItemFormFields::rate, "nan", "Selling Price"},
        {&ItemFormFields::rate, "12345678901234567890123456789012345678901234567890", "Selling Price"},
        {&ItemFormFields::stock, "12345678901234567890123456789012345678901234567890", "Current Stock"},
        {&ItemFormFields::rate, "1,000", "Selling Price"},
        {&ItemFormFields::gstRate, "118", "GST Rate"},
        {&ItemFormFields::rate, "12.345", "Selling Price"},
    };
    // Each round starts from the defaults with a valid name and changes a single field, so the
    // refusal can only stem from that field. 1e400 overflows a double, but the fifty-digit number
    // is still finite and has to be refused for its size. "1,000" is an error, unlike "abc",
    // because it contains digits.
    for (const Case& c : cases) {
        ItemFormFields f = ItemForm::fieldsFor(std::nullopt);
        f.name = QStringLiteral("Tel");
        f.*c.field = QString::fromUtf8(c.text);
        const auto r = ItemForm::build(f, std::nullopt, QStringLiteral("biz_1"));
        EXPECT_FALSE(r.item) << c.text;
        EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(c.label))) << c.text << ": " << r.error.toStdString();
    }
}

TEST(ItemForm, ABarcodeBelongsToOneItem) {
    Item other;
    other.id = QStringLiteral("item_other");
    other.name = QStringLiteral("Maggi");
    other.barcode = QStringLiteral("8901058");
    ItemFormFields f = ItemForm::fieldsFor(std::nullopt);
    f.name = QStringLiteral("Atta");
    // The blanks around the code must be ignored in the comparison, or the clash with Maggi would
    // be missed.
    f.barcode = QStringLiteral(" 8901058 ");
    const auto r = ItemForm::build(f, std::nullopt, QStringLiteral("biz_1"), {other});
    EXPECT_FALSE(r.item);
    EXPECT_EQ(r.error, ItemForm::barcodeTakenText(QStringLiteral("Maggi")));
    // The item's own code, saved again, is no clash.
    const auto own = ItemForm::build(ItemForm::fieldsFor(other), other, QStringLiteral("biz_1"), {other});
    // The list contains the very item being edited, so the clash check has to leave out the entry
    // with the same id.
    ASSERT_TRUE(own.item);
    EXPECT_EQ(own.item->barcode, QStringLiteral("8901058"));
}

}  // namespace
}  // namespace tijorix
