/*
 * Turns a sentence into a draft through the AI service, and a draft into a stored entry through
 * Bookkeeping. commit() writes first, then hands the result to `applied_`, and only then speaks
 * and raises the notice. The entry type picks the wording: item additions and stock updates have
 * branches of their own, and the money entries share the last part. The two steps are separate
 * calls, so the caller holds the draft between them.
 */
#include "state/voice_entry_flow.h"

#include "ai/ai_service.h"
#include "ai/draft_entry.h"
#include "foundation/money.h"
#include "platform/platform.h"
#include "platform/text_to_speech.h"
#include "state/bookkeeping.h"
#include "state/write_result.h"

namespace tijorix {

VoiceEntryFlow::VoiceEntryFlow(Bookkeeping& books, std::function<AiService&()> ai, Applied applied, Alert alert)
    : books_(books), ai_(std::move(ai)), applied_(std::move(applied)), alert_(std::move(alert)) {}

void VoiceEntryFlow::speak(const QString& text) {
    try {
        Platform::tts().speak(text, QStringLiteral("hi-IN"));
    } catch (...) {
        // A spoken confirmation never fails the operation it confirms.
    }
}

// Blank text is answered at once, before this returns, and the AI service is not asked for. `ai_`
// is called for each draft, so the service is looked up when needed rather than kept here.
void VoiceEntryFlow::draftFromVoice(const QString& text, std::function<void(std::optional<DraftEntry>)> done) {
    if (text.trimmed().isEmpty()) {
        done(std::nullopt);
        return;
    }
    ai_().parseVoiceToEntry(text, std::move(done));
}

bool VoiceEntryFlow::commit(const DraftEntry& draft, const std::optional<QString>& customerId) {
    const QString itemName = draft.item;
    // Not caught here: an exception from the write leaves commit() before `applied_`, the speech
    // or the notice is reached.
    const WriteResult r = books_.commitEntry(draft, customerId);

    if (draft.type == EntryType::inventoryAdd) {
        applied_(r);
        // The notice shows the rate when there is one, else the amount: rate 40 with amount 400
        // shows 40, rate 0 with amount 400 shows 400.
        const double price = draft.rate > 0 ? draft.rate : draft.amount;
        speak(itemName + QStringLiteral(" inventory mein safaltapoorvak jod diya."));
        AppAlert a;
        a.title = QStringLiteral("Inventory Added");
        a.message = itemName + QStringLiteral(" (Qty: ") + money::whole(draft.quantity) + QLatin1Char(' ') +
                    draft.unit + QStringLiteral(") at ") + money::inr(price, 0);
        a.icon = AlertIcon::inventory;
        a.color = alertcolors::green();
        a.tag = QStringLiteral("Inventory");
        alert_(a);
        return true;
    }

    if (draft.type == EntryType::stockUpdate) {
        // Without a matched item the spoken answer is the only response: `applied_` is not called
        // and no notice is raised.
        if (!r.matchedItem) {
            speak(itemName + QStringLiteral(" nahi mila. Naya item add kar sakte hain."));
            return false;
        }
        applied_(r);
        // Name and unit come from the matched item, not the draft, so the user hears which stored
        // item was updated even if it was spoken differently. The reference points into `r` and is
        // valid only within this call.
        const Item& found = *r.matchedItem;
        speak(found.name + QStringLiteral(" ka stock ") + money::whole(draft.quantity) +
              QStringLiteral(" se update ho gaya."));
        AppAlert a;
        a.title = QStringLiteral("Stock Updated");
        a.message = found.name + QStringLiteral(" updated by ") + money::whole(draft.quantity) + QLatin1Char(' ') +
                    found.unit;
        a.icon = AlertIcon::sync;
        a.color = alertcolors::teal();
        a.tag = QStringLiteral("Stock");
        alert_(a);
        return true;
    }

    applied_(r);
    // Spoken as plain digits; shown on screen in Indian grouping.
    const QString amount = QStringLiteral("₹") + money::whole(draft.amount);
    const QString shown = money::inr(draft.amount, 0);
    AppAlert a;
    if (draft.type == EntryType::paymentReceived) {
        speak(amount + QStringLiteral(" payment khate mein jama kar liya."));
        a.title = QStringLiteral("Payment Received");
        a.message = shown + QStringLiteral(" received and adjusted in Khata");
        a.icon = AlertIcon::payments;
        a.color = alertcolors::green();
    } else if (draft.type == EntryType::purchase) {
        // Goods bought are neither a sale nor an expense: said as a purchase.
        speak(amount + QStringLiteral(" kharid mein jod diya."));
        a.title = QStringLiteral("Purchase Recorded");
        a.message = shown + QStringLiteral(" • ") + itemName;
        a.icon = AlertIcon::inventory;
        a.color = alertcolors::blue();
    } else {
        // Every type not handled above ends here, and anything but an expense is announced as a
        // sale. A new entry type needs its own branch before this one.
        const bool expense = draft.type == EntryType::expense;
        speak(amount + QLatin1Char(' ') + (expense ? QStringLiteral("kharch") : QStringLiteral("bikri")) +
              QStringLiteral(" mein jod diya."));
        a.title = expense ? QStringLiteral("Kharch Recorded") : QStringLiteral("Sale Recorded");
        a.message = shown + QStringLiteral(" • ") + itemName;
        a.icon = expense ? AlertIcon::trendingDown : AlertIcon::trendingUp;
        a.color = expense ? alertcolors::red() : alertcolors::teal();
    }
    a.tag = QStringLiteral("CASH");
    alert_(a);
    return true;
}

}  // namespace tijorix
