#include "records/invoice_line.h"

#include <gtest/gtest.h>

namespace tijorix {
namespace {

// The one reader of the invoice_items columns, with the fallbacks of a row
// that leaves fields out or holds text where a number belongs.
TEST(InvoiceLine, ReadsItsColumnsWithTheFallbacks) {
    struct Case {
        const char* what;
        Row row;
        QString name;
        double qty, gstRate;
        std::optional<QString> hsn;
    };
    const Case cases[] = {
        {"every column", {{"item_name", "Rice"}, {"qty", 2.0}, {"gst_rate", 5.0}, {"hsn", "1006"}}, "Rice", 2, 5,
         QStringLiteral("1006")},
        {"numbers as text", {{"item_name", "Dal"}, {"qty", "3"}, {"gst_rate", "12"}}, "Dal", 3, 12, std::nullopt},
        {"null values", {{"item_name", QVariant()}, {"gst_rate", QVariant()}, {"hsn", QVariant()}}, "Item", 1, 18,
         std::nullopt},
        {"empty", {}, "Item", 1, 18, std::nullopt},
        {"not a number", {{"item_name", "Chai"}, {"qty", "two"}, {"gst_rate", "x"}}, "Chai", 1, 18, std::nullopt},
        // Other spellings are not columns of a line: they are not read.
        {"not a column", {{"item", "Tel"}, {"gstRate", 28.0}}, "Item", 1, 18, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InvoiceLine l = InvoiceLine::fromRow(c.row);
        EXPECT_EQ(l.itemName, c.name);
        EXPECT_EQ(l.qty, c.qty);
        EXPECT_EQ(l.gstRate, c.gstRate);
        EXPECT_EQ(l.hsn, c.hsn);
        EXPECT_EQ(l.unit, "pc");
        EXPECT_EQ(l.rate, 0);
    }
}

TEST(InvoiceLine, RowRoundTripsAndLeavesAbsentValuesOut) {
    InvoiceLine l;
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
    EXPECT_EQ(InvoiceLine::fromRow(r), l);
    l.hsn = "1006";
    l.id.reset();
    EXPECT_FALSE(l.toRow().contains("id"));
    EXPECT_EQ(InvoiceLine::fromRow(l.toRow()), l);
}

}  // namespace
}  // namespace tijorix
