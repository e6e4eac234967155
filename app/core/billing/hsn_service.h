#pragma once

#include "billing/hsn_match.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tijorix {

// Suggests an HSN code and GST rate for an item name: first from a small
// built-in table of everyday shop goods (English and Hinglish names), then
// from the cloud AI, and finally a default (no code, 18 %). Holds no state;
// make one per lookup.
class HsnService {
public:
    struct TableEntry {
        QString key;
        HsnMatch match;
    };
    // Where a suggestion came from.
    enum class Source { table, ai, fallback };
    struct Lookup {
        HsnMatch match;
        Source source = Source::fallback;
    };
    static constexpr double kDefaultGstRate = 18.0;

    // The built-in table in the order its keys are tried.
    static const QList<TableEntry>& table();
    // The first key that occurs anywhere in the lower-cased, trimmed name
    // (so "pencil" finds "pen"); none when no key does.
    static std::optional<HsnMatch> tableMatch(const QString& itemName);
    // No code, the name as given, 18 %.
    static HsnMatch defaultMatch(const QString& itemName);
    static QString sourceName(Source s);  // "table", "ai", "default"
    // A GST rate as a percentage without needless decimals: 18 -> "18",
    // 2.5 -> "2.5", 0.125 -> "0.125" (at most three decimals).
    static QString percentText(double rate);
    // The rate and its CGST/SGST halves, each keeping its decimals:
    // "5%  (CGST 2.5% + SGST 2.5%)".
    static QString rateSplitText(double rate);

    // The suggestion for a name; never fails. The callback runs exactly once
    // on the calling thread's event loop, always after this call returns.
    void lookup(const QString& itemName, std::function<void(const HsnMatch&)> done) const;
    // The same, with where the suggestion came from.
    void lookupDetailed(const QString& itemName, std::function<void(const Lookup&)> done) const;
};

}  // namespace tijorix
