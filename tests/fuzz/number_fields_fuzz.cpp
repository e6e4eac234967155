// Numbers and times typed or received as text: an amount field read as the
// screens and the command line read it, every money form of the number
// (and of any bit pattern of a double), and a time stamp text (--now,
// TIJORIX_NOW, stored and imported dates).

#include "cli_support.h"
#include "foundation/money.h"
#include "foundation/timestamp.h"
#include "support/fuzz_support.h"

#include <cmath>
#include <cstring>

using namespace tijorix;

namespace {

void allForms(double v, const QString& input) {
    const double paise = money::roundPaise(v);
    const double rupees = money::roundRupee(v);
    if (std::isfinite(v)) {
        fuzz::check(std::isfinite(paise) && std::isfinite(rupees), "rounding keeps a number finite", input);
        // Half a paisa at most, give or take the last bit of the subtraction.
        fuzz::check(std::fabs(paise - v) <= 0.0050001 + std::fabs(v) * 1e-12, "paise are near the amount",
                    input);
    }
    for (int decimals = 0; decimals <= 2; ++decimals) {
        fuzz::check(!money::grouped(v, decimals).isEmpty(), "a grouped amount", input);
        const QString inr = money::inr(v, decimals);
        fuzz::check(inr.startsWith(QStringLiteral("₹")) || inr.startsWith(QStringLiteral("-₹")), "₹ in front",
                    input);
        (void)money::fixed(v, decimals);
    }
    (void)money::rs(v);
    (void)money::shortestWithFraction(v);
    (void)money::whole(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::text(data, size);
    try {
        allForms(cli::parseNumber(input, QStringLiteral("amount")), input);
    } catch (const cli::Failure&) {
    }
    if (size >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        allForms(raw, input);
    }
    if (const std::optional<Timestamp> t = Timestamp::parse(input)) {
        const QString back = t->toString();
        fuzz::check(Timestamp::parse(back).has_value(), "a parsed time writes a text that parses", input);
        (void)t->date();
    }
    return 0;
}
