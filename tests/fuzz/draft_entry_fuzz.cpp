// The cloud model's JSON answer to a voice sentence (DraftEntry::fromJson):
// anything that is not an object is refused with a reason, an object always
// gives a draft whose figures are finite.

#include "ai/draft_entry.h"
#include "support/fuzz_support.h"

#include <cmath>

using namespace tijorix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString reply = fuzz::text(data, size);
    QString error;
    const std::optional<DraftEntry> d = DraftEntry::fromJson(reply, &error);
    if (!d) {
        fuzz::check(!error.isEmpty(), "a refused answer says why", reply);
        return 0;
    }
    fuzz::check(std::isfinite(d->amount) && std::isfinite(d->quantity) && std::isfinite(d->rate),
                "amount, quantity and rate are finite", reply);
    fuzz::check(!d->item.isNull(), "item is never null", reply);
    (void)d->toJson();
    return 0;
}
