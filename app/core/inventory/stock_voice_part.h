#pragma once

#include <QString>

namespace tijorix {

// One line of a spoken or typed stock count: the item words, the counted
// quantity and its unit.
struct StockVoicePart {
    QString name;         // the item words as spoken, normalised (lower case)
    double quantity = 0;  // always more than zero
    QString unit = QStringLiteral("pc");  // unit code or spoken unit word; "pc" when none was said
    // Whether the line carried a unit word at all: a count without one keeps
    // the unit the item already has.
    bool unitSpoken = false;

    bool operator==(const StockVoicePart&) const = default;
};

}  // namespace tijorix
