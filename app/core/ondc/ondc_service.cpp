/*
 * Builds a Beckn "on_search" catalogue as a JSON tree from one business and its items. The items
 * are walked once: each becomes its own entry while the categories met are collected, and the
 * fulfilments, the location and the provider are then put around them. Optional profile values
 * pass through one blank filter and are left out when missing, except the GSTIN, which gets a
 * marker text. The parts refer to each other by id, so an id changed in one place must be changed
 * in the other. The exports print this same tree as text.
 */
#include "ondc/ondc_service.h"

#include "billing/invoice_math.h"
#include "foundation/money.h"
#include "legal/legal_docs.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace tijorix {

namespace {

// The words must be written in lower case, because they are looked up in a lower-cased name. The
// lists only refer to arrays that live as long as the static table below, so a rule must not be
// filled from a shorter-lived list.
struct CategoryRule {
    const char* id;
    const char* name;
    std::initializer_list<const char*> words;
};

// First row whose word the lower-cased name contains wins.
const CategoryRule kCategories[] = {
    {"CAT_STAPLES", "Foodgrains, Oil & Masala", {"atta", "rice", "chawal", "dal", "oil", "tel"}},
    {"CAT_SNACKS", "Snacks & Packaged Foods", {"biscuit", "namkeen", "chips", "snack", "maggie"}},
    {"CAT_CLEANING", "Cleaning & Household", {"soap", "shampoo", "paste", "surf", "detergent"}},
    {"CAT_DAIRY", "Dairy & Bakery", {"doodh", "milk", "paneer", "ghee", "butter"}},
};
// The general category stands outside the table: it is what both lookups return when no row fits,
// so it has no words of its own.
constexpr const char* kGeneralId = "CAT_GENERAL";
constexpr const char* kGeneralName = "General Merchandise";

// STD codes of the larger cities, by the names owners write.
const std::pair<const char*, const char*> kCityCodes[] = {
    {"mumbai", "022"},    {"bombay", "022"},     {"navi mumbai", "022"}, {"thane", "022"},
    {"delhi", "011"},     {"new delhi", "011"},  {"noida", "0120"},      {"ghaziabad", "0120"},
    {"gurugram", "0124"}, {"gurgaon", "0124"},   {"faridabad", "0129"},  {"kolkata", "033"},
    {"calcutta", "033"},  {"chennai", "044"},    {"madras", "044"},      {"bengaluru", "080"},
    {"bangalore", "080"}, {"hyderabad", "040"},  {"secunderabad", "040"}, {"pune", "020"},
    {"ahmedabad", "079"}, {"surat", "0261"},     {"vadodara", "0265"},   {"jaipur", "0141"},
    {"lucknow", "0522"},  {"kanpur", "0512"},    {"nagpur", "0712"},     {"nashik", "0253"},
    {"indore", "0731"},   {"bhopal", "0755"},    {"patna", "0612"},      {"chandigarh", "0172"},
    {"ludhiana", "0161"}, {"kochi", "0484"},     {"coimbatore", "0422"}, {"visakhapatnam", "0891"},
    {"guwahati", "0361"}, {"bhubaneswar", "0674"},
};

// The host ends without a slash, so the path has to begin with one.
QString asset(const char* path) { return OndcService::assetHost() + QString::fromLatin1(path); }

// Two decimals, no grouping.
QString plain2(double v) { return QString::number(money::roundPaise(v), 'f', 2); }

// Trims the value and treats blank text as unset, so a city of three spaces is left out just like
// one never entered.
std::optional<QString> filled(const std::optional<QString>& v) {
    if (!v) return std::nullopt;
    const QString t = v->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

// A code that is not in the invoice table gives an empty name, which the catalogue takes as the
// sign to leave the state out.
QString stateName(const QString& code) {
    for (const invoicemath::StateCode& s : invoicemath::stateCodes())
        if (s.code == code) return s.name;
    return {};
}

OrderedJson tag(const char* code, const char* value) {
    OrderedJson t = OrderedJson::object();
    t.set("code", code);
    t.set("value", value);
    return t;
}

// Turns one item into its catalogue entry. The fulfilment id "F1" and the location id "L1" set
// here are the ones generateOndcCatalog gives to the delivery and to the shop's address, so they
// have to change together. The category is passed in, so that the entry and the category list use
// the same answer.
OrderedJson itemJson(const Item& item, const Business& b, const QString& categoryId) {
    const QString hsn = item.hsn.value_or(QString()).trimmed();
    OrderedJson o = OrderedJson::object();
    o.set("id", item.id);
    o.set("parent_item_id", "");
    OrderedJson d = OrderedJson::object();
    d.set("name", item.name);
    // A missing or blank HSN is written as eight zeros here, while the long description below says
    // "N/A".
    d.set("code", hsn.isEmpty() ? QStringLiteral("00000000") : hsn);
    d.set("symbol", asset("/assets/icons/grocery.png"));
    d.set("short_desc", QString(item.name + QStringLiteral(" available at ") + b.name));
    d.set("long_desc", QString(QStringLiteral("Fresh quality ") + item.name + QStringLiteral(" packaged and supplied by ") +
                               b.name + QStringLiteral(". HSN Code: ") + (hsn.isEmpty() ? QStringLiteral("N/A") : hsn)));
    OrderedJson images = OrderedJson::array();
    images.append(asset("/assets/items/default_item.png"));
    d.set("images", std::move(images));
    o.set("descriptor", std::move(d));
    OrderedJson price = OrderedJson::object();
    price.set("currency", "INR");
    price.set("value", plain2(item.rate));
    // The upper price is 5 percent above the rate, rounded to paise like the price itself: a rate
    // of 200 gives "200.00" and "210.00".
    price.set("maximum_value", plain2(1.05 * item.rate));
    o.set("price", std::move(price));
    o.set("category_id", categoryId);
    o.set("fulfillment_id", "F1");
    o.set("location_id", "L1");
    o.set("matched", true);
    o.set("@ondc/org/returnable", false);
    o.set("@ondc/org/cancellable", true);
    o.set("@ondc/org/available_on_cod", true);
    o.set("@ondc/org/time_to_ship", "PT30M");
    o.set("@ondc/org/tax_rate", QString(QString::number(static_cast<qint64>(std::trunc(item.gstRate))) + QLatin1Char('%')));
    OrderedJson statutory = OrderedJson::object();
    statutory.set("manufacturer_or_packer_name", b.name);
    if (const auto address = filled(b.address)) statutory.set("manufacturer_or_packer_address", *address);
    statutory.set("common_or_generic_name_of_commodity", item.name);
    statutory.set("net_quantity_or_measure_of_commodity_in_pkg", item.unit);
    o.set("@ondc/org/statutory_reqs_packaged_commodities", std::move(statutory));
    OrderedJson quantity = OrderedJson::object();
    OrderedJson available = OrderedJson::object();
    // A stock below zero (sold before it was counted) offers nothing.
    const qint64 count = std::max<qint64>(0, static_cast<qint64>(std::trunc(item.stock)));
    // The count is sent as text and in whole units, so a stock of 7.9 offers "7".
    available.set("count", QString::number(count));
    quantity.set("available", std::move(available));
    OrderedJson maximum = OrderedJson::object();
    maximum.set("count", "10");
    quantity.set("maximum", std::move(maximum));
    o.set("quantity", std::move(quantity));
    // The marking is nested: a "veg_nonveg" tag holds a list with a single entry, "veg" or
    // "non_veg", set to "yes". When the name says nothing, the item gets no "tags" key at all.
    if (const auto veg = OndcService::vegMarking(item.name)) {
        OrderedJson list = OrderedJson::array();
        list.append(tag(*veg ? "veg" : "non_veg", "yes"));
        OrderedJson t = OrderedJson::object();
        t.set("code", "veg_nonveg");
        t.set("list", std::move(list));
        OrderedJson tags = OrderedJson::array();
        tags.append(std::move(t));
        o.set("tags", std::move(tags));
    }
    return o;
}

}  // namespace

// Looks for the words anywhere in the name, not only as whole words. The order of the table
// decides between several hits: "Milk Biscuit" contains both "milk" and "biscuit" and becomes
// CAT_SNACKS, because the snacks row stands before the dairy row. A new row therefore takes
// matching names away from the rows below it.
QString OndcService::inferCategory(const QString& itemName) {
    const QString n = itemName.toLower();
    for (const CategoryRule& rule : kCategories)
        for (const char* word : rule.words)
            if (n.contains(QLatin1String(word))) return QString::fromLatin1(rule.id);
    return QString::fromLatin1(kGeneralId);
}

// Matches the id exactly. CAT_GENERAL is not in the table, so it and any unknown id both fall
// through to the general name.
QString OndcService::categoryName(const QString& categoryId) {
    for (const CategoryRule& rule : kCategories)
        if (categoryId == QLatin1String(rule.id)) return QString::fromLatin1(rule.name);
    return QString::fromLatin1(kGeneralName);
}

std::optional<bool> OndcService::vegMarking(const QString& itemName) {
    static const QRegularExpression nonVeg(QStringLiteral("\\bnon[- ]?veg(etarian)?\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The word boundaries keep longer words out: "Vegetable Oil" has a letter right after "veg"
    // and gets no marking.
    static const QRegularExpression veg(QStringLiteral("\\bveg(etarian)?\\b"), QRegularExpression::CaseInsensitiveOption);
    // The non-vegetarian test has to come first. The hyphen in "Non-Veg Thali" is a word boundary,
    // so the plain pattern matches there too and would mark the dish vegetarian.
    if (nonVeg.match(itemName).hasMatch()) return false;
    if (veg.match(itemName).hasMatch()) return true;
    return std::nullopt;
}

// Outer blanks are dropped and inner runs become one, so "  New   Delhi " is compared as "new
// delhi" and gives "std:011". The whole name must match: "Pune City" gives none.
std::optional<QString> OndcService::cityCode(const QString& city) {
    const QString c = city.simplified().toLower();
    for (const auto& [name, code] : kCityCodes)
        if (c == QLatin1String(name)) return QStringLiteral("std:") + QLatin1String(code);
    return std::nullopt;
}

QString OndcService::utcStamp(const Timestamp& t) {
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(t.millis(), Qt::UTC);
    QString s = utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // The remainder keeps the sign of the dividend in C++, so for a moment before 1970 it can be
    // negative. Adding 1000 and taking the remainder again brings it into 0 to 999: -1 becomes
    // 999.
    const qint64 micros = ((t.micros() % 1000) + 1000) % 1000;
    // Padding to three digits lets the microseconds continue the fraction: 7 after ".123" gives
    // ".123007". When they are zero the stamp ends at the milliseconds.
    if (micros != 0) s += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return s + QLatin1Char('Z');
}

// Uses the same blank filter as the catalogue, so a field named here is one the catalogue leaves
// out. The GSTIN is not checked, since a blank one is replaced by a marker text there.
QStringList OndcService::missingProfileFields(const Business& b) {
    QStringList out;
    if (!filled(b.address)) out << QStringLiteral("Address");
    if (!filled(b.city)) out << QStringLiteral("City");
    if (!filled(b.pinCode)) out << QStringLiteral("PIN code");
    if (!filled(b.phone)) out << QStringLiteral("Phone");
    if (!filled(b.fssaiNo)) out << QStringLiteral("FSSAI number");
    return out;
}

// The clock is read once, so the ids and the time stamp all come from the same moment.
OrderedJson OndcService::generateOndcCatalog(const Business& b, const QList<Item>& items) {
    return generateOndcCatalog(b, items, Platform::clock().now());
}

// The tree is built from the inside out: each object is filled first and then moved into its
// parent. A new field must be set before that move, because the variable no longer holds the part
// that went into the tree.
OrderedJson OndcService::generateOndcCatalog(const Business& b, const QList<Item>& items, const Timestamp& now) {
    const QString symbol = asset("/assets/brand/store_symbol.png");
    const std::optional<QString> city = filled(b.city);

    OrderedJson context = OrderedJson::object();
    context.set("domain", kDomain);
    context.set("country", "IND");
    // The context carries a city only when the code table knows it. A city that is filled in but
    // unknown is left out here and still appears by name in the address below.
    if (city)
        if (const auto code = cityCode(*city)) context.set("city", *code);
    context.set("action", "on_search");
    context.set("core_version", "1.2.0");
    context.set("bap_id", buyerSubscriberId());
    context.set("bap_uri", QString(QStringLiteral("https://") + buyerSubscriberId() + QStringLiteral("/protocol/v1")));
    context.set("bpp_id", sellerSubscriberId());
    context.set("bpp_uri", QString(QStringLiteral("https://") + sellerSubscriberId() + QStringLiteral("/protocol/v1")));
    // Both ids carry the milliseconds of the given moment and differ only in their prefix, so a
    // fixed moment gives repeatable ids.
    context.set("transaction_id", QString(QStringLiteral("txn_") + QString::number(now.millis())));
    context.set("message_id", QString(QStringLiteral("msg_") + QString::number(now.millis())));
    context.set("timestamp", utcStamp(now));
    context.set("ttl", "PT30S");

    OrderedJson descriptor = OrderedJson::object();
    descriptor.set("name", b.name);
    descriptor.set("short_desc", "Tijorix Verified Merchant Store");
    descriptor.set("long_desc", QString(b.name + QStringLiteral(" - 100% Verified Local MSME on ONDC Network")));
    descriptor.set("symbol", symbol);
    OrderedJson terms = OrderedJson::array();
    OrderedJson gstin = OrderedJson::object();
    gstin.set("code", "gstin");
    // This entry is present for every shop, with the marker text when there is no GSTIN; the FSSAI
    // entry after it is added only when a number is filled in.
    gstin.set("value", filled(b.gstin).value_or(QStringLiteral("UNREGISTERED_MSME")));
    terms.append(std::move(gstin));
    if (const auto fssai = filled(b.fssaiNo)) {
        OrderedJson f = OrderedJson::object();
        f.set("code", "fssai_no");
        f.set("value", *fssai);
        terms.append(std::move(f));
    }
    OrderedJson bppTerms = OrderedJson::object();
    bppTerms.set("code", "bpp_terms");
    bppTerms.set("list", std::move(terms));
    OrderedJson descriptorTags = OrderedJson::array();
    descriptorTags.append(std::move(bppTerms));
    descriptor.set("tags", std::move(descriptorTags));

    OrderedJson itemList = OrderedJson::array();
    // A QSet has no dependable order, so it only answers whether a category was met, and the list
    // keeps the order of first appearance. Items in staples, dairy and staples again give two
    // categories, staples first.
    QStringList categoryOrder;
    QSet<QString> seen;
    for (const Item& item : items) {
        const QString category = inferCategory(item.name);
        if (!seen.contains(category)) {
            seen.insert(category);
            categoryOrder << category;
        }
        // The id just recorded goes into the entry as well, so each item's category is also in the
        // category list.
        itemList.append(itemJson(item, b, category));
    }
    OrderedJson categories = OrderedJson::array();
    for (const QString& id : categoryOrder) {
        OrderedJson c = OrderedJson::object();
        c.set("id", id);
        OrderedJson name = OrderedJson::object();
        name.set("name", categoryName(id));
        c.set("descriptor", std::move(name));
        categories.append(std::move(c));
    }

    OrderedJson fulfillments = OrderedJson::array();
    OrderedJson delivery = OrderedJson::object();
    delivery.set("id", "F1");
    delivery.set("type", "Delivery");
    delivery.set("tracking", true);
    // The phone is the shop's own and may be absent, while the e-mail address is the support
    // address from the legal pack, so the contact is not empty even for a bare profile.
    OrderedJson contact = OrderedJson::object();
    if (const auto phone = filled(b.phone)) contact.set("phone", *phone);
    contact.set("email", LegalDocs::supportEmail());
    delivery.set("contact", std::move(contact));
    fulfillments.append(std::move(delivery));
    OrderedJson pickup = OrderedJson::object();
    pickup.set("id", "F2");
    pickup.set("type", "Self-Pickup");
    pickup.set("tracking", false);
    fulfillments.append(std::move(pickup));

    OrderedJson address = OrderedJson::object();
    if (const auto street = filled(b.address)) address.set("street", *street);
    if (city) address.set("city", *city);
    if (const auto pin = filled(b.pinCode)) address.set("area_code", *pin);
    const QString state = stateName(b.stateCode);
    if (!state.isEmpty()) address.set("state", state);
    OrderedJson location = OrderedJson::object();
    location.set("id", "L1");
    location.set("address", std::move(address));
    OrderedJson locations = OrderedJson::array();
    locations.append(std::move(location));

    OrderedJson provider = OrderedJson::object();
    provider.set("id", b.id);
    OrderedJson providerDescriptor = OrderedJson::object();
    providerDescriptor.set("name", b.name);
    providerDescriptor.set("short_desc", "Neighborhood Kirana & Retail Store");
    providerDescriptor.set("symbol", symbol);
    provider.set("descriptor", std::move(providerDescriptor));
    provider.set("locations", std::move(locations));
    provider.set("items", std::move(itemList));
    OrderedJson providers = OrderedJson::array();
    providers.append(std::move(provider));

    OrderedJson catalog = OrderedJson::object();
    catalog.set("bpp/descriptor", std::move(descriptor));
    catalog.set("bpp/categories", std::move(categories));
    catalog.set("bpp/fulfillments", std::move(fulfillments));
    catalog.set("bpp/providers", std::move(providers));
    OrderedJson message = OrderedJson::object();
    message.set("catalog", std::move(catalog));

    OrderedJson root = OrderedJson::object();
    root.set("context", std::move(context));
    root.set("message", std::move(message));
    return root;
}

// Takes the clock's time, so two exports of the same shop can differ in ids and time stamp; the
// overload with a given moment avoids that.
QByteArray OndcService::exportCatalogJson(const Business& b, const QList<Item>& items) {
    return generateOndcCatalog(b, items).toJson(2);
}

QByteArray OndcService::exportCatalogJson(const Business& b, const QList<Item>& items, const Timestamp& now) {
    return generateOndcCatalog(b, items, now).toJson(2);
}

}  // namespace tijorix
