// The month's GSTR-1 in the portal's offline-tool shape, checked field by
// field on a sample month: a registered buyer, two rates in one place of
// supply, a large inter-state sale to an unregistered buyer, a small one, a
// service, and a gap in the invoice numbers.

#include "../db/db_test_util.h"

#include "accounting/gstr1_json.h"
#include "billing/billing_service.h"
#include "db/db_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tijorix {
namespace {

using testing::DbTest;

// Works out the tax from a percentage without rounding, so the expected JSON can be checked by
// hand. Rice at 10 × 60 and 5 % gives amount 600 and IGST 30.
InvoiceLine lineOf(const char* name, const char* hsn, const char* unit, double qty, double rate, double gst,
                   bool inter) {
    const double amount = qty * rate;
    InvoiceLine l{.itemName = QString::fromUtf8(name), .hsn = QString::fromLatin1(hsn), .qty = qty,
                  .unit = QString::fromLatin1(unit), .rate = rate, .gstRate = gst, .amount = amount};
    // A line carries either IGST or the CGST and SGST pair. The pair halves the rate, hence 200:
    // 100 of rice at 5 % gives 2.50 each.
    if (inter) l.igst = amount * gst / 100;
    else l.cgst = l.sgst = amount * gst / 200;
    return l;
}

// The shop is in state 27, so place of supply 27 means an intra-state sale, and 29 or 33 an
// inter-state one. The inter flag passed to lineOf has to be kept in step with pos by hand;
// neither helper derives one from the other.
class Gstr1JsonTest : public DbTest {
protected:
    Gstr1JsonTest() {
        shop.id = QStringLiteral("biz_1");
        shop.name = QStringLiteral("Sharma Kirana");
        shop.gstin = QStringLiteral("27AAPFU0939F1ZV");
        shop.stateCode = QStringLiteral("27");
    }
    // Sums the invoice head from its lines, so the two agree. The id is built from the number, so
    // two calls with one number would share an id. A null gstin leaves the buyer's GSTIN as
    // invoice() set it, while pos is written even when empty.
    void store(const char* number, const char* date, const InvoiceLines& lines, const char* gstin,
               std::optional<QString> pos) {
        Invoice inv = invoice(QStringLiteral("inv_") + QString::fromLatin1(number), shop.id, QString::fromLatin1(number),
                              QString::fromLatin1(date));
        // The loop below adds to these fields, so whatever invoice() put there must go first.
        inv.subtotal = inv.cgst = inv.sgst = inv.igst = 0;
        for (const InvoiceLine& l : lines) {
            inv.subtotal += l.amount;
            inv.cgst += l.cgst;
            inv.sgst += l.sgst;
            inv.igst += l.igst;
        }
        inv.total = inv.subtotal + inv.cgst + inv.sgst + inv.igst;
        if (gstin) inv.customerGstin = QString::fromLatin1(gstin);
        inv.placeOfSupply = pos;
        BillingService(db()).storeInvoice(inv, lines, WriteMode::Insert);
    }
    Business shop;
};

TEST_F(Gstr1JsonTest, ASampleMonthFieldByField) {
    const auto pos = [](const char* code) { return std::optional<QString>(QString::fromLatin1(code)); };
    // The buyer's GSTIN takes this sale to b2b and hsn_b2b: 600 + 30 IGST = 630.
    store("26-27/0001", "2026-04-05T10:00:00.000", {lineOf("Rice", "1006", "kg", 10, 60, 5, true)},
          "29AAPFU0939F1ZR", pos("29"));
    // Two rates split one invoice over two b2cs rows, 100 of rice at 5 % and 100 of soap at 18 %.
    store("26-27/0002", "2026-04-06T10:00:00.000",
          {lineOf("Rice", "1006", "kg", 2, 50, 5, false), lineOf("Soap", "3401", "pc", 1, 100, 18, false)}, nullptr,
          pos("27"));
    // Same state and rate as the rice of 0002, so they merge: 100 + 200 = 300 taxable, and 2.5 + 5
    // = 7.5 each of CGST and SGST.
    store("26-27/0003", "2026-04-07T10:00:00.000", {lineOf("Rice", "1006", "kg", 4, 50, 5, false)}, nullptr, pos("27"));
    // 0004 was never stored (deleted): counted as cancelled.
    store("26-27/0005", "2026-04-08T10:00:00.000", {lineOf("Laptop", "8471", "pc", 1, 150000, 18, true)}, nullptr,
          pos("33"));
    // The service row is expected with unit NA and quantity 0 despite the one pc given here, and
    // its name is cut to 30 characters. Its 1000 joins the soap's 100 in the 18 % row of b2cs.
    store("26-27/0006", "2026-04-09T10:00:00.000",
          {lineOf("Computer repair service with a long name", "998314", "pc", 1, 1000, 18, false)}, nullptr,
          pos("27"));
    // Worth only 105, so it goes to b2cs and not b2cl. The HSN rows do not split by state, so its
    // rice joins the rest: quantity 2 + 4 + 1 = 7, taxable 100 + 200 + 100 = 400.
    store("26-27/0007", "2026-04-10T10:00:00.000", {lineOf("Rice", "1006", "kg", 1, 100, 5, true)}, nullptr,
          pos("29"));
    // If this one slipped in, the intra-state 5 % row would read 400 and the last number 0008.
    store("26-27/0008", "2026-05-01T10:00:00.000", {lineOf("Rice", "1006", "kg", 1, 100, 5, false)}, nullptr,
          pos("27"));  // next month

    const Gstr1Json g = Gstr1Json::build(db(), shop, ReportPeriod::month(QDate(2026, 4, 1)));
    EXPECT_TRUE(g.warnings.isEmpty()) << g.warnings.join(QLatin1Char('\n')).toStdString();
    // Both sides pass through the same parser, so spacing and the order of members do not count.
    // The order of array elements does.
    const QJsonDocument actual = QJsonDocument::fromJson(g.json.toJson());
    // In doc_issue the range 0001 to 0007 spans 7 numbers, of which 6 are stored, leaving 1 as
    // cancelled.
    const QJsonDocument expected = QJsonDocument::fromJson(R"({
      "gstin": "27AAPFU0939F1ZV", "fp": "042026", "version": "GST3.1.6", "hash": "hash",
      "b2b": [{"ctin": "29AAPFU0939F1ZR", "inv": [{"inum": "26-27/0001", "idt": "05-04-2026", "val": 630,
               "pos": "29", "rchrg": "N", "inv_typ": "R",
               "itms": [{"num": 1, "itm_det": {"rt": 5, "txval": 600, "iamt": 30, "camt": 0, "samt": 0, "csamt": 0}}]}]}],
      "b2cl": [{"pos": "33", "inv": [{"inum": "26-27/0005", "idt": "08-04-2026", "val": 177000,
                "itms": [{"num": 1, "itm_det": {"rt": 18, "txval": 150000, "iamt": 27000, "csamt": 0}}]}]}],
      "b2cs": [
        {"sply_ty": "INTRA", "pos": "27", "typ": "OE", "rt": 5, "txval": 300, "iamt": 0, "camt": 7.5, "samt": 7.5, "csamt": 0},
        {"sply_ty": "INTRA", "pos": "27", "typ": "OE", "rt": 18, "txval": 1100, "iamt": 0, "camt": 99, "samt": 99, "csamt": 0},
        {"sply_ty": "INTER", "pos": "29", "typ": "OE", "rt": 5, "txval": 100, "iamt": 5, "camt": 0, "samt": 0, "csamt": 0}],
      "hsn": {
        "hsn_b2b": [{"num": 1, "hsn_sc": "1006", "desc": "Rice", "uqc": "KGS", "qty": 10, "rt": 5, "txval": 600,
                     "iamt": 30, "camt": 0, "samt": 0, "csamt": 0}],
        "hsn_b2c": [
          {"num": 1, "hsn_sc": "1006", "desc": "Rice", "uqc": "KGS", "qty": 7, "rt": 5, "txval": 400, "iamt": 5,
           "camt": 7.5, "samt": 7.5, "csamt": 0},
          {"num": 2, "hsn_sc": "3401", "desc": "Soap", "uqc": "PCS", "qty": 1, "rt": 18, "txval": 100, "iamt": 0,
           "camt": 9, "samt": 9, "csamt": 0},
          {"num": 3, "hsn_sc": "8471", "desc": "Laptop", "uqc": "PCS", "qty": 1, "rt": 18, "txval": 150000,
           "iamt": 27000, "camt": 0, "samt": 0, "csamt": 0},
          {"num": 4, "hsn_sc": "998314", "desc": "Computer repair service with a", "uqc": "NA", "qty": 0, "rt": 18,
           "txval": 1000, "iamt": 0, "camt": 90, "samt": 90, "csamt": 0}]},
      "doc_issue": {"doc_det": [{"doc_num": 1, "doc_typ": "Invoices for outward supply",
                                 "docs": [{"num": 1, "from": "26-27/0001", "to": "26-27/0007", "totnum": 7,
                                           "cancel": 1, "net_issue": 6}]}]}
    })");
    // A typing error in the literal gives a null document; stopping here tells that apart from a
    // wrong report.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(actual, expected) << g.json.toJson(2).toStdString();
}

TEST_F(Gstr1JsonTest, OlderMonthsAndOlderInvoices) {
    // Before May 2025 the HSN rows are one list; before August 2024 the B2CL
    // limit is 2.5 lakh. An invoice stored before the place of supply was
    // kept, with IGST and no buyer GSTIN, is named in the warnings.
    store("24-25/0001", "2024-07-10T10:00:00.000", {lineOf("TV", "8528", "pc", 1, 200000, 18, true)}, nullptr,
          std::optional<QString>(QStringLiteral("29")));
    // Its 5 % rate keeps it apart from the TV at 18 %, hence the two b2cs rows expected below.
    store("24-25/0002", "2024-07-11T10:00:00.000", {lineOf("Rice", "1006", "kg", 1, 100, 5, true)}, nullptr,
          std::nullopt);
    const Gstr1Json g = Gstr1Json::build(db(), shop, ReportPeriod::month(QDate(2024, 7, 1)));
    const QJsonObject o = QJsonDocument::fromJson(g.json.toJson()).object();
    EXPECT_TRUE(o["b2cl"].toArray().isEmpty());  // 2,36,000 is not above 2,50,000 in July 2024
    EXPECT_EQ(o["b2cs"].toArray().size(), 2);
    EXPECT_TRUE(o["hsn"].toObject().contains(QStringLiteral("data")));
    EXPECT_FALSE(o["hsn"].toObject().contains(QStringLiteral("hsn_b2c")));
    // Must stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(g.warnings.size(), 1);
    EXPECT_TRUE(g.warnings[0].contains(QStringLiteral("24-25/0002")));
    // The two dates are the first day of the new limit and the last day of the old one.
    EXPECT_DOUBLE_EQ(Gstr1Json::b2clLimit(QDate(2024, 8, 1)), 100000);
    EXPECT_DOUBLE_EQ(Gstr1Json::b2clLimit(QDate(2024, 7, 31)), 250000);

    // A month without invoices: every section there and empty.
    const QJsonObject none =
        QJsonDocument::fromJson(Gstr1Json::build(db(), shop, ReportPeriod::month(QDate(2024, 9, 1))).json.toJson())
            .object();
    for (const char* key : {"b2b", "b2cl", "b2cs"}) EXPECT_TRUE(none[QString::fromLatin1(key)].toArray().isEmpty());
    EXPECT_TRUE(none["doc_issue"].toObject()["doc_det"].toArray().isEmpty());
}

}  // namespace
}  // namespace tijorix
