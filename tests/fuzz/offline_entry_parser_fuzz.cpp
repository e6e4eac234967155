// The offline voice and typed-entry rules: any sentence gives a draft, with
// finite figures and text that is never null.

#include "ai/offline_entry_parser.h"
#include "support/fuzz_support.h"

#include <cmath>

using namespace tijorix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString sentence = fuzz::text(data, size);
    const DraftEntry d = OfflineEntryParser::parse(sentence);
    fuzz::check(std::isfinite(d.amount) && d.amount >= 0, "amount is a finite, non-negative number", sentence);
    fuzz::check(std::isfinite(d.quantity) && std::isfinite(d.rate), "quantity and rate are finite", sentence);
    fuzz::check(!d.item.isNull() && !d.unit.isNull(), "item and unit are never null", sentence);
    (void)d.toJson();
    return 0;
}
