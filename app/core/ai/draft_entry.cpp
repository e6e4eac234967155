/*
 * Turns the cloud model's JSON answer into a DraftEntry and writes a draft back out as JSON.
 * Reading strips the code fences, parses the text, and then reads each member leniently through
 * small helpers that accept several spellings and forms. Gaps are filled afterwards: rate and
 * amount are derived from each other and the quantity, so amount and quantity have to be read
 * first. Only text that is not a JSON object is refused; inside an object, a missing or unreadable
 * member falls back to a default. Nothing is kept between calls.
 */
#include "ai/draft_entry.h"

#include "foundation/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace tijorix {

namespace {

// A member as text the way the model meant it: strings as they are, numbers
// in their shortest form, true/false, nested values as compact JSON. None
// when the member is absent or null.
std::optional<QString> memberText(const QJsonObject& obj, const QString& key) {
    // value() gives Undefined for a key that is not there, so an absent member and an explicit
    // null both end as "none".
    const QJsonValue v = obj.value(key);
    switch (v.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null: return std::nullopt;
    case QJsonValue::String: return v.toString();
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

// A member read as a decimal number; none when absent or not a finite number.
std::optional<double> memberNumber(const QJsonObject& obj, const QString& key) {
    const QJsonValue v = obj.value(key);
    if (v.isDouble()) {
        const double d = v.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    // Not a JSON number, so the text form is tried: "12.5" in quotes reads as 12.5, while true
    // becomes the text "true" and fails the conversion.
    const auto text = memberText(obj, key);
    if (!text) return std::nullopt;
    bool ok = false;
    const double d = text->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

// A key whose member does not read as a number is passed over, so {"quantity": "two", "qty": 3}
// gives 3.
std::optional<double> firstNumber(const QJsonObject& obj, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (auto n = memberNumber(obj, QString::fromLatin1(k))) return n;
    return std::nullopt;
}

// Only an absent or null member moves on to the next key; an empty text counts as found.
std::optional<QString> firstText(const QJsonObject& obj, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (auto t = memberText(obj, QString::fromLatin1(k))) return t;
    return std::nullopt;
}

// The order of the tests decides when several words occur: "inventory_stock" is inventoryAdd
// because "inv" is tested before "stock". "payment_received" passes the double test for a payment,
// while a bare "payment" falls through to sale.
EntryType typeFromModel(const QString& raw) {
    const QString t = raw.toLower();
    auto has = [&](const char* w) { return t.contains(QLatin1String(w)); };
    if (has("inv") || has("item_add") || has("add_item")) return EntryType::inventoryAdd;
    if (has("stock") || has("update_stock")) return EntryType::stockUpdate;
    if (has("pay") && (has("rec") || has("cust") || has("jama"))) return EntryType::paymentReceived;
    if (has("exp")) return EntryType::expense;
    if (has("purch")) return EntryType::purchase;
    return EntryType::sale;
}

}  // namespace

std::optional<DraftEntry> DraftEntry::fromJson(const QString& text, QString* error) {
    QString cleaned = text;
    // The longer fence goes first; otherwise removing the backticks would leave the word "json" in
    // front of the object and the parse would fail.
    cleaned.remove(QStringLiteral("```json"));
    cleaned.remove(QStringLiteral("```"));
    cleaned = cleaned.trimmed();

    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(cleaned.toUtf8(), &parseError);
    // A top-level array can parse without an error, so the object test is needed as well and has
    // its own message.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error) {
            *error = parseError.error != QJsonParseError::NoError
                         ? QStringLiteral("not JSON: ") + parseError.errorString()
                         : QStringLiteral("not a JSON object");
        }
        return std::nullopt;
    }
    const QJsonObject obj = doc.object();

    DraftEntry d;
    d.type = typeFromModel(memberText(obj, QStringLiteral("type")).value_or(QStringLiteral("sale")));

    // From here on 0 stands for "no amount given"; the two derivations below rely on that.
    const double amount = memberNumber(obj, QStringLiteral("amount")).value_or(0.0);
    const double quantity = firstNumber(obj, {"quantity", "qty"}).value_or(1.0);
    double rate = 0.0;
    // A given rate wins. Without one, amount 100 and quantity 4 give 25; with quantity 0 the
    // amount itself becomes the rate, which avoids dividing by zero.
    if (auto r = firstNumber(obj, {"rate", "price"})) rate = *r;
    else rate = quantity > 0 ? amount / quantity : amount;

    d.quantity = quantity;
    d.rate = rate;
    // A given amount is kept even when it differs from quantity times rate. Without one, quantity
    // 3 and rate 20 give 60.
    d.amount = amount > 0 ? amount : quantity * rate;
    // Huge values can overflow in the products above; no draft carries infinity.
    if (!std::isfinite(d.amount)) d.amount = 0.0;
    // Dividing by a tiny quantity can overflow too, for instance 1e300 / 1e-300.
    if (!std::isfinite(d.rate)) d.rate = 0.0;
    d.unit = memberText(obj, QStringLiteral("unit")).value_or(QStringLiteral("pkt"));

    // The model writes "" when nobody was named; that is no party.
    for (const char* k : {"customer", "supplier", "party"}) {
        const auto p = memberText(obj, QString::fromLatin1(k));
        if (p && !p->trimmed().isEmpty()) {
            d.party = p->trimmed();
            break;
        }
    }

    // Never a null text: a null QString would be bound as SQL NULL.
    d.item = firstText(obj, {"item", "item_name"}).value_or(QStringLiteral(""));
    const auto category = memberText(obj, QStringLiteral("category"));
    if (category && !category->trimmed().isEmpty()) d.category = category;
    return d;
}

QByteArray DraftEntry::toJson() const {
    OrderedJson o = OrderedJson::object();
    o.set(QStringLiteral("type"), entryTypeName(type));
    o.set(QStringLiteral("amount"), amount);
    o.set(QStringLiteral("item"), item);
    // An empty optional is still written, as null, so the output has the same eight members for
    // each draft.
    o.set(QStringLiteral("category"), category ? OrderedJson(*category) : OrderedJson());
    o.set(QStringLiteral("quantity"), quantity);
    o.set(QStringLiteral("rate"), rate);
    o.set(QStringLiteral("unit"), unit);
    o.set(QStringLiteral("party"), party ? OrderedJson(*party) : OrderedJson());
    return o.toJson();
}

}  // namespace tijorix
