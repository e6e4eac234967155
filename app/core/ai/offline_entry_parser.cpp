/*
 * Reads a draft entry out of one sentence with keyword lists and regular expressions, without
 * asking a model. The steps run in a fixed order because later ones use earlier results: the type
 * decides the fallback amount, the rate rule and the default title, and the quantity is taken out
 * of the amount candidates. Keywords and figures are read from a lower-cased copy, while item and
 * party come from the original text, whose capitals mark a name. The patterns are built once, on
 * the first call, and nothing else is kept between calls.
 */
#include "ai/offline_entry_parser.h"

#include <QList>
#include <QRegularExpression>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace tijorix {

// ---- offline parser --------------------------------------------------------------

namespace {

// The comparison is case-sensitive, so the words must be written in lower case to match the
// lower-cased sentence that parse() passes.
bool containsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.contains(QLatin1String(w))) return true;
    return false;
}

// Stands in for the item text when nothing is left of the sentence; the return after the switch
// only covers a value outside the enumeration.
QString defaultTitle(EntryType t) {
    switch (t) {
    case EntryType::sale: return QStringLiteral("Bikri / Sale");
    case EntryType::expense: return QStringLiteral("Dukaan Kharcha");
    case EntryType::purchase: return QStringLiteral("Maal Purchase");
    case EntryType::inventoryAdd: return QStringLiteral("New Inventory Item");
    case EntryType::stockUpdate: return QStringLiteral("Stock Adjustment");
    case EntryType::paymentReceived: return QStringLiteral("Payment Received");
    }
    return QStringLiteral("Bikri / Sale");
}

// A positive finite number, or none.
std::optional<double> positiveNumber(const QString& digits) {
    // A run of digits too long for a double is dropped here instead of becoming an infinite
    // amount.
    bool ok = false;
    const double v = digits.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

}  // namespace

DraftEntry OfflineEntryParser::parse(const QString& text) {
    // The look-behinds below only skip start positions that cannot give a
    // different number (inside a run of digits, or inside a run of blanks);
    // they keep the scan linear on long inputs.
    static const QRegularExpression quantityRe(
        QStringLiteral("(?<!\\d)(\\d+(?:\\.\\d+)?)\\s*"
                       "(packet|pkt|packets|kg|kilo|grams|gm|liter|ltr|litre|piece|pcs|box|peti|nag|dabba)"),
        QRegularExpression::CaseInsensitiveOption);
    // Everything except the digits is optional, so this also finds the number that quantityRe took
    // as the quantity. Step 4 has to remove it again.
    static const QRegularExpression amountRe(
        QStringLiteral("(?<!\\s)(?:₹|rs\\.?|inr)?\\s*(\\d+(?:\\.\\d+)?)\\s*(?:rupaye|rupee|rs|ka|ki|ke|cash)?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numberWordRe(QStringLiteral("\\b\\d+(?:\\.\\d+)?\\b"));
    // The word boundaries keep longer words whole: "ka" is removed, "kaju" stays.
    static const QRegularExpression fillerRe(
        QStringLiteral("\\b(?:inventory|mein|dalo|daalo|add|karo|update|stock|badhao|packet|pkt|kg|"
                       "kilo|pcs|piece|rupaye|rupee|rupees|rs|inr|cash|udhaar|udhar|jama|diya|liye|"
                       "mile|kharida|bheja|becha|rate|bhav|ke|ka|ki|ko|se|wali|wala|dukaan|shop)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blankRunRe(QStringLiteral("\\s{2,}"));
    // Deliberately without the case-insensitive option, since the capitals are what marks a name:
    // "Ramesh Kumar ko" gives "Ramesh Kumar", "ramesh ko" gives nothing.
    static const QRegularExpression partyRe(
        QStringLiteral("\\b([A-Z][a-z]+(?:\\s+[A-Z][a-z]+)?)\\s+(?:ji|ko|ne|se)\\b"));

    const QString lower = text.toLower();
    auto has = [&](const char* w) { return lower.contains(QLatin1String(w)); };

    // 1. Type and category; the first matching rule wins.
    DraftEntry d;
    QString category;
    // The stock-change phrases must be tested before the inventory rule. "stock badhao, 5 dalo"
    // contains both "stock" and "dalo" and would otherwise become inventoryAdd.
    if (containsAny(lower, {"stock update", "stock badhao", "stock badha do", "stock kam karo",
                            "stock badhana", "stock kar do"})) {
        d.type = EntryType::stockUpdate;
        category = QStringLiteral("stock");
    } else if (containsAny(lower, {"inventory", "item add", "add item", "stock me dalo", "stock mein dalo",
                                   "stock me daalo", "stock mein daalo", "stock me add", "stock mein add"}) ||
               (has("stock") && containsAny(lower, {"add", "dalo", "daalo"})) ||
               (has("stock mein") && !has("bikri")) || (has("stock me") && !has("bikri")) ||
               has("soochi") || has("catalog")) {
        d.type = EntryType::inventoryAdd;
        category = QStringLiteral("grocery");
    } else if (containsAny(lower, {"jama", "udhar chukaya", "udhaar chukaya", "payment aaya", "payment mila",
                                   "paisa diya", "paid back", "settle kiya"})) {
        d.type = EntryType::paymentReceived;
        category = QStringLiteral("payments");
    } else if (containsAny(lower, {"kharch", "kharcha", "petrol", "chai", "rent", "kiraya", "salary", "bijli",
                                   "bill diya"})) {
        d.type = EntryType::expense;
        // A sentence can name several costs; the first hit in this order sets the category, so
        // "petrol aur chai" is filed under transport.
        if (has("petrol")) category = QStringLiteral("transport");
        else if (has("chai")) category = QStringLiteral("chai/food");
        else if (has("rent") || has("kiraya")) category = QStringLiteral("rent");
        else if (has("salary")) category = QStringLiteral("salary");
        else if (has("bijli")) category = QStringLiteral("electricity");
        else category = QStringLiteral("general");
    } else if (containsAny(lower, {"kharida", "maal", "purchase", "supplier se"})) {
        d.type = EntryType::purchase;
        category = QStringLiteral("general");
    } else {
        d.type = EntryType::sale;
        category = QStringLiteral("sales");
    }
    d.category = category;

    // 2. Quantity and unit: the first number followed by a unit word.
    d.quantity = 1.0;
    d.unit = QStringLiteral("pkt");
    // Only the first match counts: "2 kg chini 5 packet" gives quantity 2 and unit "kg". Without a
    // match the defaults above, 1 and "pkt", stay.
    const QRegularExpressionMatch q = quantityRe.match(lower);
    if (q.hasMatch()) {
        bool ok = false;
        const double n = q.captured(1).toDouble(&ok);
        // The pattern guarantees digits, so the fallback to 1 is for a number too large for a
        // double.
        d.quantity = ok && std::isfinite(n) ? n : 1.0;
        const QString u = q.captured(2).toLower();
        if (u.contains(QLatin1String("kg")) || u.contains(QLatin1String("kilo")))
            d.unit = QStringLiteral("kg");
        else if (u == QLatin1String("liter") || u == QLatin1String("ltr") || u == QLatin1String("litre"))
            d.unit = QStringLiteral("ltr");
        else if (u == QLatin1String("piece") || u == QLatin1String("pcs") || u == QLatin1String("nag"))
            d.unit = QStringLiteral("pcs");
        else if (u == QLatin1String("box") || u == QLatin1String("peti"))
            d.unit = QStringLiteral("box");
    }

    // 3. Amount candidates, in text order.
    QList<double> candidates;
    // Text order matters because step 4 takes the last candidate; zeros never get into the list.
    QRegularExpressionMatchIterator it = amountRe.globalMatch(lower);
    while (it.hasNext()) {
        if (const auto v = positiveNumber(it.next().captured(1))) candidates << *v;
    }

    // 4. Amount.
    double amount = 0.0;
    // Number words are looked at only when the sentence has no usable figure: "hazar" gives 1000,
    // "pachas" gives 50.
    if (candidates.isEmpty()) {
        if (has("sau") || has("so")) amount = 100;
        else if (has("hazar") || has("hajaar")) amount = 1000;
        else if (has("pachas")) amount = 50;
        else if (has("bees")) amount = 20;
    } else if (candidates.size() == 1) {
        amount = candidates.first();
    } else {
        // "2 kg chini 90 rupaye" gives the candidates 2 and 90; the quantity 2 is removed and 90
        // is the amount, so the rate becomes 45. At most one entry is removed from a list of two
        // or more, so last() always has a value: "3 packet 3 rupaye" keeps the second 3.
        const qsizetype i = candidates.indexOf(d.quantity);
        if (i >= 0) candidates.removeAt(i);
        amount = candidates.last();
    }
    // When nothing gave an amount, 50 is filled in as a starting figure; a stock update may stay
    // at 0.
    if (amount <= 0 && d.type != EntryType::stockUpdate) amount = 50;
    d.amount = amount;

    // 5. Rate.
    if (d.type != EntryType::inventoryAdd && d.quantity > 1 && amount > d.quantity)
        d.rate = amount / d.quantity;
    else
        d.rate = amount;

    // 6. Item text: what is left after numbers and filler words.
    QString item = text;
    // Works on the original text to keep its spelling. "2 kg chini 90 rupaye" loses its numbers,
    // then "kg" and "rupaye", and ends as "Chini". Removing words leaves gaps between the others,
    // hence the blank-run replacement afterwards.
    item.remove(numberWordRe);
    item.remove(fillerRe);
    item = item.trimmed();
    item.replace(blankRunRe, QStringLiteral(" "));
    item = item.trimmed();
    // The empty case has to be handled first, because item[0] needs at least one character.
    if (item.isEmpty()) item = defaultTitle(d.type);
    else item[0] = item[0].toUpper();
    d.item = item;

    // 7. Party: one or two capitalised words before "ji", "ko", "ne" or "se".
    const QRegularExpressionMatch p = partyRe.match(text);
    if (p.hasMatch()) d.party = p.captured(1).trimmed();
    return d;
}

}  // namespace tijorix
