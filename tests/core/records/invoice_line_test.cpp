#include "records/invoice_line.h"

#include <gtest/gtest.h>

namespace tijorix {
namespace {

// One reader for every spelling a line map arrives in.
TEST(StoredInvoiceLine, ReadsEachSpellingWithTheFallbacks) {
    struct Case {
        const char* what;
        Row row;
        QString name;
        double qty, gstRate;
        std::optional<QString> hsn;
    };
    const Case cases[] = {
        {"database columns", {{"item_name", "Rice"}, {"qty", 2.0}, {"gst_rate", 5.0}, {"hsn", "1006"}}, "Rice", 2, 5,
         QStringLiteral("1006")},
        {"form keys", {{"item", "Dal"}, {"qty", "3"}, {"gstRate", 12.0}}, "Dal", 3, 12, std::nullopt},
        {"name key", {{"name", "Tel"}, {"gst_rate", QVariant()}, {"gstRate", 28.0}}, "Tel", 1, 28, std::nullopt},
        {"empty", {}, "Item", 1, 18, std::nullopt},
        {"not a number", {{"item", "Chai"}, {"qty", "two"}, {"gst_rate", "x"}}, "Chai", 1, 18, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StoredInvoiceLine l = StoredInvoiceLine::fromRow(c.row);
        EXPECT_EQ(l.itemName, c.name);
        EXPECT_EQ(l.qty, c.qty);
        EXPECT_EQ(l.gstRate, c.gstRate);
        EXPECT_EQ(l.hsn, c.hsn);
        EXPECT_EQ(l.unit, "pc");
        EXPECT_EQ(l.rate, 0);
    }
}

TEST(StoredInvoiceLine, RowRoundTripsAndLeavesAbsentValuesOut) {
    StoredInvoiceLine l;
    l.id = "inv_1_1";
    l.invoiceId = "inv_1";
    l.businessId = "biz_1";
    l.itemName = "Basmati";
    l.qty = 2;
    l.unit = "kg";
    l.rate = 120;
    l.gstRate = 5;
    l.amount = 240;
    l.cgst = l.sgst = 6;
    const Row r = l.toRow();
    EXPECT_FALSE(r.contains("hsn"));
    EXPECT_EQ(r.value("item_name").toString(), "Basmati");
    EXPECT_EQ(StoredInvoiceLine::fromRow(r), l);
    l.hsn = "1006";
    l.id.reset();
    EXPECT_FALSE(l.toRow().contains("id"));
    EXPECT_EQ(StoredInvoiceLine::fromRow(l.toRow()), l);
}

}  // namespace
}  // namespace tijorix
