#pragma once

#include "ai/draft_entry.h"

#include <QString>

namespace tijorix {

// The offline keyword rules that turn one spoken or typed sentence into a
// draft entry when the cloud model is not asked (no key) or gives no draft.
// Keywords are substring tests over the lower-cased text; the item text and
// the party are taken from the text as given.
class OfflineEntryParser {
public:
    // Always gives a draft; synchronous.
    static DraftEntry parse(const QString& text);
};

}  // namespace tijorix
