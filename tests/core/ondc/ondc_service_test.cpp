// The ONDC catalogue: the shop's own place and licence from its profile (left
// out while not filled in, never a stand-in), items with their categories,
// plain prices and tax, and the veg tag only where the item's name says so.

#include "ondc/ondc_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

// Rate, GST and stock are three doubles in a row, so swapped arguments still compile. Leaving out
// hsn gives an item without a code, which the export has to handle separately.
Item item(const QString& id, const QString& name, double rate, double gst, double stock,
          std::optional<QString> hsn = std::nullopt, const QString& unit = QStringLiteral("pc")) {
    Item i;
    i.id = id;
    i.businessId = QStringLiteral("biz_1");
    i.name = name;
    i.rate = rate;
    i.gstRate = gst;
    i.stock = stock;
    i.hsn = std::move(hsn);
    i.unit = unit;
    return i;
}

// Has each detail that missingProfileFields() asks for in these tests. The quotes in the name are
// deliberate: they have to be escaped in the JSON.
Business fullProfile() {
    Business b;
    b.id = QStringLiteral("biz_1");
    b.name = QStringLiteral("Sharma \"Best\" Kirana");
    b.gstin = QStringLiteral("29AAPFU0939F1ZR");
    b.address = QStringLiteral("12, 4th Cross, Jayanagar");
    b.stateCode = QStringLiteral("29");
    b.phone = QStringLiteral("9845012345");
    b.city = QStringLiteral("Bengaluru");
    b.pinCode = QStringLiteral("560011");
    b.fssaiNo = QStringLiteral("11221999000123");
    return b;
}

// Only an id, a name and a state code. The address, city, PIN code, phone, GSTIN and FSSAI number
// stay unset, so the export has to leave them out or mark them.
Business bareProfile() {
    Business b;
    b.id = QStringLiteral("biz_2");
    b.name = QStringLiteral("Naya Store");
    b.stateCode = QStringLiteral("27");
    return b;
}

// 2026-03-15 10:30:00.123456 IST is 05:00:00.123456 UTC.
const Timestamp kNow = Timestamp::fromMicros(1773550800123456LL);

// Exports with the fixed time kNow, so the ids and timestamps derived from it can be compared
// literally. Broken JSON is reported here and gives an empty object, on which the callers' lookups
// find nothing instead of crashing.
QJsonObject catalog(const Business& b, const QList<Item>& items) {
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(OndcService::exportCatalogJson(b, items, kNow), &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError);
    return d.object();
}

// The first provider in the catalogue. If the list is missing or empty the result is an empty
// object, because at(0) out of range yields an undefined value.
QJsonObject provider(const QJsonObject& root) {
    return root["message"]["catalog"]["bpp/providers"].toArray().at(0).toObject();
}

TEST(OndcCatalog, CarriesTheShopsOwnPlaceAndLicence) {
    const QJsonObject root = catalog(fullProfile(), {});
    const QJsonObject ctx = root["context"].toObject();
    EXPECT_EQ(ctx["domain"].toString(), QStringLiteral("ONDC:RET10"));
    // Comes from the city name Bengaluru; the profile itself holds no dialling code.
    EXPECT_EQ(ctx["city"].toString(), QStringLiteral("std:080"));
    // The id uses whole milliseconds, the timestamp below keeps the microseconds: 1773550800123456
    // divided by 1000 gives 1773550800123, while the time still ends in .123456.
    EXPECT_EQ(ctx["transaction_id"].toString(), QStringLiteral("txn_1773550800123"));
    EXPECT_EQ(ctx["timestamp"].toString(), QStringLiteral("2026-03-15T05:00:00.123456Z"));
    EXPECT_EQ(ctx["bpp_uri"].toString(), QStringLiteral("https://") + OndcService::sellerSubscriberId() +
                                              QStringLiteral("/protocol/v1"));

    const QJsonObject descriptor = root["message"]["catalog"]["bpp/descriptor"].toObject();
    const QJsonArray terms = descriptor["tags"].toArray().at(0)["list"].toArray();
    // The entries are read by position: the GSTIN comes first and the FSSAI number second.
    ASSERT_EQ(terms.size(), 2);
    EXPECT_EQ(terms.at(0)["value"].toString(), QStringLiteral("29AAPFU0939F1ZR"));
    EXPECT_EQ(terms.at(1)["code"].toString(), QStringLiteral("fssai_no"));
    EXPECT_EQ(terms.at(1)["value"].toString(), QStringLiteral("11221999000123"));

    const QJsonObject location = provider(root)["locations"].toArray().at(0).toObject();
    EXPECT_FALSE(location.contains("gps"));  // the profile has no coordinates
    const QJsonObject address = location["address"].toObject();
    EXPECT_EQ(address["street"].toString(), QStringLiteral("12, 4th Cross, Jayanagar"));
    EXPECT_EQ(address["city"].toString(), QStringLiteral("Bengaluru"));
    EXPECT_EQ(address["area_code"].toString(), QStringLiteral("560011"));
    EXPECT_EQ(address["state"].toString(), QStringLiteral("Karnataka"));
    const QJsonObject contact = root["message"]["catalog"]["bpp/fulfillments"].toArray().at(0)["contact"].toObject();
    EXPECT_EQ(contact["phone"].toString(), QStringLiteral("9845012345"));
    EXPECT_TRUE(OndcService::missingProfileFields(fullProfile()).isEmpty());
}

TEST(OndcCatalog, LeavesOutWhatTheProfileDoesNotSay) {
    // The raw bytes are kept as well as the parsed object, so an invented value is found wherever
    // in the document it turns up.
    const QByteArray json = OndcService::exportCatalogJson(bareProfile(), {}, kNow);
    // None of the stand-ins a shop without these details once got.
    for (const char* invented : {"Pune", "411001", "std:020", "10022000000000", "9876543210", "18.5204",
                                 "Main Bazaar Road", "Local Kirana Store"})
        EXPECT_FALSE(json.contains(invented)) << invented;

    const QJsonObject root = QJsonDocument::fromJson(json).object();
    EXPECT_FALSE(root["context"].toObject().contains("city"));
    const QJsonArray terms = root["message"]["catalog"]["bpp/descriptor"]["tags"].toArray().at(0)["list"].toArray();
    // Without a GSTIN the first entry stays and carries a marker for an unregistered shop, whereas
    // a missing FSSAI number drops its entry altogether.
    ASSERT_EQ(terms.size(), 1);
    EXPECT_EQ(terms.at(0)["value"].toString(), QStringLiteral("UNREGISTERED_MSME"));
    const QJsonObject address = provider(root)["locations"].toArray().at(0)["address"].toObject();
    // Comparing the whole key list shows that street, city and area code are absent, not present
    // with empty text.
    EXPECT_EQ(address.keys(), QStringList{QStringLiteral("state")});
    EXPECT_EQ(address["state"].toString(), QStringLiteral("Maharashtra"));
    const QJsonObject contact = root["message"]["catalog"]["bpp/fulfillments"].toArray().at(0)["contact"].toObject();
    EXPECT_FALSE(contact.contains("phone"));
    // These labels come back in a fixed order. The GSTIN is not among them although this profile
    // has none, so a shop without one does not count as incomplete.
    EXPECT_EQ(OndcService::missingProfileFields(bareProfile()),
              (QStringList{QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("PIN code"),
                           QStringLiteral("Phone"), QStringLiteral("FSSAI number")}));
    // No items: empty lists, not missing ones.
    EXPECT_TRUE(root["message"]["catalog"]["bpp/categories"].isArray());
    // toArray() gives an empty array for a missing key too, so it is the isArray() check before
    // this that proves the key exists.
    EXPECT_EQ(root["message"]["catalog"]["bpp/categories"].toArray().size(), 0);
    EXPECT_EQ(provider(root)["items"].toArray().size(), 0);

    // A city outside the table of codes still goes into the address.
    Business town = bareProfile();
    // The context needs a code for the city but the address only its name, so an unlisted town is
    // dropped from the first and kept in the second.
    town.city = QStringLiteral("Sangli");
    const QJsonObject t = catalog(town, {});
    EXPECT_FALSE(t["context"].toObject().contains("city"));
    EXPECT_EQ(provider(t)["locations"].toArray().at(0)["address"]["city"].toString(), QStringLiteral("Sangli"));
}

TEST(OndcCatalog, ItemsWithCategoriesPlainPricesAndVegTagsOnlyWhereSaid) {
    // Each row aims at a rule of the export: fractional and negative stock, a missing HSN code, a
    // large price, a fractional tax rate, and names in which a keyword is only part of a word.
    const QList<Item> items = {
        item("i1", QStringLiteral("Sunflower Oil 1L"), 100, 5.0, 12.9, QStringLiteral("1512"), QStringLiteral("ltr")),
        item("i2", QStringLiteral("Hotel soap"), 25, 18, 0),
        item("i3", QStringLiteral("Veg Biryani Masala"), 123456.4, 12.5, -3, QStringLiteral("0910")),
        item("i4", QStringLiteral("Non-Veg Thali"), 180, 5, 4),
        item("i5", QStringLiteral("Parle-G Biscuit"), 10, 18, 100),
        item("i6", QStringLiteral("Vegetable peeler"), 60, 18, 2),
    };
    const QJsonObject root = catalog(fullProfile(), items);
    const QJsonArray list = provider(root)["items"].toArray();
    // The loop below runs over this list and indexes the six expected rows, so a longer list must
    // stop the test here.
    ASSERT_EQ(list.size(), 6);

    // The fields are strings because the catalogue holds prices, tax and counts as JSON strings;
    // comparing text also checks the number of decimals.
    struct Expect {
        const char* category;
        const char* value;
        const char* maximum;
        const char* tax;
        const char* count;
        const char* vegTag;  // nullptr: no tags at all
    };
    // The maximum is the rate plus 5 percent whatever the tax: 25 at 18% GST gives 26.25, and
    // 123456.4 gives 129629.22. Prices carry two decimals and no thousands separator. Tax and
    // stock lose their fraction, so 12.5 becomes 12% and 12.9 becomes 12, and a stock of -3 is
    // shown as 0.
    const Expect expect[] = {
        {"CAT_STAPLES", "100.00", "105.00", "5%", "12", nullptr},
        {"CAT_STAPLES", "25.00", "26.25", "18%", "0", nullptr},  // "tel" is tested before "soap"
        {"CAT_GENERAL", "123456.40", "129629.22", "12%", "0", "veg"},
        {"CAT_GENERAL", "180.00", "189.00", "5%", "4", "non_veg"},
        {"CAT_SNACKS", "10.00", "10.50", "18%", "100", nullptr},
        {"CAT_GENERAL", "60.00", "63.00", "18%", "2", nullptr},  // "vegetable" is not "veg"
    };
    for (int i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        const Expect& e = expect[i];
        const std::string name = o["descriptor"]["name"].toString().toStdString();
        EXPECT_EQ(o["category_id"].toString(), QLatin1String(e.category)) << name;
        EXPECT_EQ(o["price"]["value"].toString(), QLatin1String(e.value)) << name;
        EXPECT_EQ(o["price"]["maximum_value"].toString(), QLatin1String(e.maximum)) << name;
        EXPECT_EQ(o["@ondc/org/tax_rate"].toString(), QLatin1String(e.tax)) << name;
        EXPECT_EQ(o["quantity"]["available"]["count"].toString(), QLatin1String(e.count)) << name;
        // The tag's meaning lies in its code, veg or non_veg, and the value is "yes" in both
        // cases. An item whose name says neither must have no tags key at all.
        if (e.vegTag) {
            const QJsonObject tag = o["tags"].toArray().at(0).toObject();
            EXPECT_EQ(tag["code"].toString(), QStringLiteral("veg_nonveg")) << name;
            EXPECT_EQ(tag["list"].toArray().at(0)["code"].toString(), QLatin1String(e.vegTag)) << name;
            EXPECT_EQ(tag["list"].toArray().at(0)["value"].toString(), QStringLiteral("yes")) << name;
        } else {
            EXPECT_FALSE(o.contains("tags")) << name;
        }
    }
    // The second item was made without an HSN code: the code field is filled with zeros, while the
    // description says N/A.
    const QJsonObject noHsn = list.at(1).toObject();
    EXPECT_EQ(noHsn["descriptor"]["code"].toString(), QStringLiteral("00000000"));
    EXPECT_TRUE(noHsn["descriptor"]["long_desc"].toString().endsWith(QStringLiteral(". HSN Code: N/A")));
    // This field carries the item's unit, not an amount: "ltr", although the name says 1L.
    EXPECT_EQ(list.at(0)["@ondc/org/statutory_reqs_packaged_commodities"]["net_quantity_or_measure_of_commodity_in_pkg"]
                  .toString(),
              QStringLiteral("ltr"));

    // Categories once each, in the order the items first use them.
    QStringList categories;
    for (const QJsonValue& c : root["message"]["catalog"]["bpp/categories"].toArray())
        categories << c["id"].toString();
    // The first two items give staples, the next two general and the fifth snacks. The sixth is
    // general again and adds nothing.
    EXPECT_EQ(categories, (QStringList{QStringLiteral("CAT_STAPLES"), QStringLiteral("CAT_GENERAL"),
                                       QStringLiteral("CAT_SNACKS")}));
}

// Works on the raw bytes, since parsing into a QJsonObject sorts the keys and loses the order
// being tested. Sorted keys would put category_id before price.
TEST(OndcCatalog, MembersKeepTheirOrderAndTwoBlankIndentation) {
    const QByteArray json =
        OndcService::exportCatalogJson(fullProfile(), {item("i1", QStringLiteral("Atta"), 50, 5, 1)}, kNow);
    EXPECT_TRUE(json.startsWith("{\n  \"context\": {\n    \"domain\": \"ONDC:RET10\""));
    const qsizetype price = json.indexOf("\"price\"");
    const qsizetype category = json.indexOf("\"category_id\"");
    const qsizetype quantity = json.indexOf("\"quantity\"");
    // A key that is not found gives -1, which breaks the chain at its place, so this also proves
    // that all three are present.
    EXPECT_TRUE(price > 0 && price < category && category < quantity);
    // The name's quotes stay data.
    EXPECT_TRUE(json.contains(R"("name": "Sharma \"Best\" Kirana")"));
}

}  // namespace
}  // namespace tijorix
