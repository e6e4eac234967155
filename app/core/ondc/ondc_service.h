#pragma once

#include "foundation/ordered_json.h"
#include "foundation/timestamp.h"
#include "records/business.h"
#include "records/item.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace tijorix {

// The shop's item list as a retail catalogue for the ONDC network, in the
// shape of a Beckn "on_search" reply for the grocery domain. Nothing is sent:
// the owner hands the JSON to a seller application.
//
// Only what the profile and the items hold goes in: the shop's street,
// city, PIN code, state, phone and FSSAI number are left out while the owner
// has not filled them in (never a stand-in value), and an item is tagged veg
// or non-veg only when its name says so. Prices are plain numbers with two
// decimals ("1234.50"), never grouped.
class OndcService {
public:
    static constexpr const char* kDomain = "ONDC:RET10";
    // The network identities and the asset host this build ships with.
    static QString buyerSubscriberId() { return QStringLiteral("buyer-app.ondc.org"); }
    static QString sellerSubscriberId() { return QStringLiteral("ondc.tijorix.app"); }
    static QString assetHost() { return QStringLiteral("https://assets.tijorix.app"); }

    // `now` gives the ids and the time stamp (written in UTC).
    static OrderedJson generateOndcCatalog(const Business& business, const QList<Item>& items, const Timestamp& now);
    // The same with the clock's time.
    static OrderedJson generateOndcCatalog(const Business& business, const QList<Item>& items);
    // Pretty-printed with two blanks.
    static QByteArray exportCatalogJson(const Business& business, const QList<Item>& items);
    static QByteArray exportCatalogJson(const Business& business, const QList<Item>& items, const Timestamp& now);

    // "CAT_STAPLES" ... "CAT_GENERAL" from the item's name.
    static QString inferCategory(const QString& itemName);
    static QString categoryName(const QString& categoryId);
    // true: the name marks the item vegetarian ("Veg Biryani"); false: it
    // marks it non-vegetarian ("Non-Veg Thali"); none: it says nothing.
    static std::optional<bool> vegMarking(const QString& itemName);
    // The ONDC city code ("std:020") of a city the profile names, when known.
    static std::optional<QString> cityCode(const QString& city);
    // "2026-03-15T05:00:00.000Z"
    static QString utcStamp(const Timestamp& t);
    // The profile fields the catalogue would carry and the owner has not
    // filled in ("City", "PIN code", ...), in the profile's order.
    static QStringList missingProfileFields(const Business& business);
};

}  // namespace tijorix
