#pragma once

#include "records/notices.h"

#include <QString>
#include <functional>
#include <optional>

namespace tijorix {

class AiService;
class Bookkeeping;
struct DraftEntry;
struct WriteResult;

// A spoken (or scanned) entry from sentence to books: the draft from the AI
// service, then the commit, and after it the spoken confirmation and the
// notice for the banner. Speech and notices follow the committed write;
// a failed write raises neither.
class VoiceEntryFlow {
public:
    using Applied = std::function<void(const WriteResult&)>;
    using Alert = std::function<void(const AppAlert&)>;

    VoiceEntryFlow(Bookkeeping& books, std::function<AiService&()> ai, Applied applied, Alert alert);

    // None for blank text, else the AI service's draft of the sentence.
    void draftFromVoice(const QString& text, std::function<void(std::optional<DraftEntry>)> done);
    // Throws DbError when the write fails (nothing stored, nothing said).
    // False when there was nothing to write: a stock update that names no
    // stored item (the spoken answer says so).
    bool commit(const DraftEntry& draft, const std::optional<QString>& customerId);

private:
    void speak(const QString& text);

    Bookkeeping& books_;
    std::function<AiService&()> ai_;
    Applied applied_;
    Alert alert_;
};

}  // namespace tijorix
