// The HSN search over the built-in table: any item name gives a table match
// or the default (no code, 18 %), and a match's rate is a GST rate.

#include "billing/hsn_service.h"
#include "support/fuzz_support.h"

using namespace tijorix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString name = fuzz::text(data, size);
    if (const std::optional<HsnMatch> m = HsnService::tableMatch(name)) {
        fuzz::check(m->gstRate >= 0 && m->gstRate <= 28, "a table match has a GST rate", name);
        fuzz::check(!m->code.isEmpty(), "a table match has a code", name);
    }
    const HsnMatch fallback = HsnService::defaultMatch(name);
    fuzz::check(fallback.gstRate == HsnService::kDefaultGstRate, "the default is 18 %", name);
    return 0;
}
