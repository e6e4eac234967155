/*
 * Turns an item name into an HSN code and GST rate, and formats rates for display. A name is
 * lower-cased and trimmed, then tried against the built-in table. A miss goes to the cloud AI, and
 * when that has no answer the default is returned. A table hit and a blank name skip the cloud
 * call, yet still answer through a queued call, so callers see one asynchronous pattern. The table
 * is the only shared data, and it does not change once built.
 */
#include "billing/hsn_service.h"

#include "foundation/money.h"

#include "ai/ai_service.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <memory>

namespace tijorix {

// Built by the lambda on the first call and kept for the life of the program, so the returned
// reference stays valid.
const QList<HsnService::TableEntry>& HsnService::table() {
    static const QList<TableEntry> t = [] {
        struct Row {
            const char* key;
            const char* code;
            const char* description;
            double rate;
        };
        // Order matters: tableMatch stops at the first key it finds, so moving a row can change
        // the answer for names that contain two keys.
        static const Row rows[] = {
            {"atta", "1001", "Wheat & flour", 0},       {"gehu", "1001", "Wheat & flour", 0},
            {"wheat", "1001", "Wheat & flour", 0},      {"dal", "0713", "Pulses (dal)", 0},
            {"chana", "0713", "Pulses (dal)", 0},       {"rice", "1006", "Rice", 0},
            {"chawal", "1006", "Rice", 0},              {"sugar", "1701", "Cane sugar", 5},
            {"cheeni", "1701", "Cane sugar", 5},        {"chini", "1701", "Cane sugar", 5},
            {"oil", "1515", "Edible oil", 5},           {"tel", "1515", "Edible oil", 5},
            {"tea", "0902", "Tea", 0},                  {"chai", "0902", "Tea", 0},
            {"coffee", "0901", "Coffee", 0},            {"milk", "0401", "Milk", 0},
            {"doodh", "0401", "Milk", 0},               {"biscuit", "1905", "Biscuits", 18},
            {"soap", "3401", "Soap", 18},               {"sabun", "3401", "Soap", 18},
            {"mobile", "8517", "Mobile phone", 18},     {"phone", "8517", "Mobile phone", 18},
            {"shampoo", "3305", "Shampoo", 18},         {"detergent", "3402", "Detergent", 18},
            {"toothpaste", "3306", "Toothpaste", 18},   {"salt", "2501", "Salt", 0},
            {"namak", "2501", "Salt", 0},               {"spices", "0904", "Spices", 5},
            {"masala", "0904", "Spices", 5},            {"water", "2201", "Water", 18},
            {"cold drink", "2202", "Aerated water", 40}, {"biscuits", "1905", "Biscuits", 18},
            {"pen", "9608", "Pens", 18},                {"notebook", "4820", "Notebooks", 12},
            {"ac", "8415", "Air conditioner", 28},      {"split ac", "8415", "Air conditioner", 28},
            {"tv", "8528", "Television", 28},
        };
        QList<TableEntry> out;
        for (const Row& r : rows)
            out << TableEntry{QString::fromLatin1(r.key),
                              HsnMatch{QString::fromLatin1(r.code), QString::fromLatin1(r.description), r.rate}};
        return out;
    }();
    return t;
}

// "Basmati Rice 5kg" becomes "basmati rice 5kg", contains "rice" and gives 1006 at 0 %.
std::optional<HsnMatch> HsnService::tableMatch(const QString& itemName) {
    const QString text = itemName.toLower().trimmed();
    if (text.isEmpty()) return std::nullopt;
    for (const TableEntry& e : table())
        if (text.contains(e.key)) return e.match;
    return std::nullopt;
}

HsnMatch HsnService::defaultMatch(const QString& itemName) { return HsnMatch{QString(), itemName, kDefaultGstRate}; }

QString HsnService::percentText(double rate) {
    // 2.5 goes from "2.500" to "2.5", and 18 from "18.000" through "18." to "18". Zeros are cut
    // only when there is a decimal point, otherwise "100" would shrink to "1".
    QString s = money::fixed(rate, 3);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

// Three decimals are enough for the half of a 0.25 % rate, which prints as 0.125.
QString HsnService::rateSplitText(double rate) {
    const QString half = percentText(rate / 2);
    return percentText(rate) + QStringLiteral("%  (CGST ") + half + QStringLiteral("% + SGST ") + half +
           QStringLiteral("%)");
}

QString HsnService::sourceName(Source s) {
    switch (s) {
    case Source::table: return QStringLiteral("table");
    case Source::ai: return QStringLiteral("ai");
    // Leaves the switch for the shared return below, which also answers for a value outside the
    // enum.
    case Source::fallback: break;
    }
    return QStringLiteral("default");
}

void HsnService::lookup(const QString& itemName, std::function<void(const HsnMatch&)> done) const {
    // The wrapper passed on is itself never empty, so an empty done has to be caught here.
    lookupDetailed(itemName, [done = std::move(done)](const Lookup& l) {
        if (done) done(l.match);
    });
}

void HsnService::lookupDetailed(const QString& itemName, std::function<void(const Lookup&)> done) const {
    // Shared, so that the queued call and the AI callback can hold the caller's function without
    // copying it.
    auto finish = std::make_shared<std::function<void(const Lookup&)>>(std::move(done));
    const QString text = itemName.toLower().trimmed();
    const auto hit = tableMatch(itemName);
    if (hit || text.isEmpty()) {
        // Answered at once (a blank name is not worth a cloud call), but
        // delivered like the AI answer: later, on the loop.
        const Lookup l = hit ? Lookup{*hit, Source::table} : Lookup{defaultMatch(itemName), Source::fallback};
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [finish, l] { if (*finish) (*finish)(l); }, Qt::QueuedConnection);
        return;
    }
    // The AI gets the normalised text, while the default keeps the name as typed. The callback
    // captures no this, so the HsnService may be gone when it runs.
    AiService().classifyHsn(text, [finish, itemName](std::optional<HsnMatch> m) {
        const Lookup l = m ? Lookup{*m, Source::ai} : Lookup{defaultMatch(itemName), Source::fallback};
        if (*finish) (*finish)(l);
    });
}

}  // namespace tijorix
