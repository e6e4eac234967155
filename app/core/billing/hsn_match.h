#pragma once

#include <QString>

namespace tijorix {

// One HSN classification: the HSN code, a description and the GST rate in
// percent.
struct HsnMatch {
    QString code;
    QString description;
    double gstRate = 0.0;

    bool operator==(const HsnMatch&) const = default;
};

}  // namespace tijorix
