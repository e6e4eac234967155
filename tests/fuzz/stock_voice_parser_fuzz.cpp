// The spoken stock count: any transcript gives lines whose quantities are
// finite and above zero, each with a name and a unit ("pc" when none was
// said), and a normalised text without blanks at its ends.

#include "inventory/stock_voice_parser.h"
#include "support/fuzz_support.h"

#include <cmath>

using namespace tijorix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString transcript = fuzz::text(data, size);
    const QString normal = StockVoiceParser::normalizeTranscript(transcript);
    fuzz::check(normal == normal.trimmed(), "the normalised text has no blanks at its ends", transcript);
    for (const StockVoicePart& p : StockVoiceParser::parseParts(transcript)) {
        fuzz::check(std::isfinite(p.quantity) && p.quantity > 0, "a quantity is finite and above zero", transcript);
        fuzz::check(!p.name.trimmed().isEmpty(), "a line names something", transcript);
        fuzz::check(!p.unit.isEmpty(), "a line has a unit", transcript);
        fuzz::check(p.unitSpoken || p.unit == QStringLiteral("pc"), "a line without a unit word is in pieces",
                    transcript);
    }
    return 0;
}
