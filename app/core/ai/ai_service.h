#pragma once

#include "ai/ai_client.h"
#include "ai/draft_entry.h"
#include "billing/hsn_match.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace tijorix {

// The gateway to the cloud AI service (Groq's OpenAI-compatible interface),
// with offline answers and an offline sentence parser for when there is no key
// or no connection. The front the rest of the app uses: the requests go
// through AiClient (the wire, over HttpClient), the texts and request bodies
// live in AiPrompts, the keyword rules in OfflineEntryParser.
//
// Holds no state: the key and the base address are read from
// the program's ApiConfig at the start of every call. Requests run on the Qt
// event loop of the calling thread (a QCoreApplication must exist); results
// arrive through the callback on that loop - always later, never inside the
// call itself, also for answers known at once (no key, empty text). The
// callback runs exactly once, even when this object is gone by then, so a
// caller whose own lifetime is shorter must guard its captures (QPointer).
class AiService {
public:
    // Answer to a shop owner's question (Markdown, Hinglish). Never fails:
    // without a key the offline report, on a non-200 answer the "connection
    // retry" text, on any other failure the "offline mode" text.
    void askBusiness(const QString& question, const QString& storeContext,
                     std::function<void(const QString& answer)> done) const;

    // HSN code and GST rate of an item by the model; none without a key and on
    // every failure. The description of a match is the item name as passed.
    void classifyHsn(const QString& itemName,
                     std::function<void(std::optional<HsnMatch>)> done) const;

    // One spoken or typed sentence to a draft entry. None only when the text
    // is blank. With a key the cloud model is asked first; without a key, or
    // when the model gives no draft or fails, the offline parser answers.
    void parseVoiceToEntry(const QString& text,
                           std::function<void(std::optional<DraftEntry>)> done) const;

    // The cloud part of parseVoiceToEntry. draft: the model's draft; none with
    // an empty error: a non-200 answer; a non-empty error: the call failed
    // (time-out, transport, answer not JSON, no key).
    struct GroqParse {
        std::optional<DraftEntry> draft;
        QString error;
        bool failed() const { return !error.isEmpty(); }
    };
    void _parseWithGroq(const QString& text, std::function<void(const GroqParse&)> done) const;

    // The offline keyword parser; synchronous, always gives a draft.
    static DraftEntry _parseOfflineRuleEngine(const QString& text);

    // The settings screen's connection test with the key typed in the field
    // (not the saved one): a one-word chat request. noKey for a blank key.
    void testConnection(const QString& key, std::function<void(const AiReply&)> done) const;

    // Reads the text of a receipt photo (JPEG bytes) with the vision model;
    // text holds the lines on success.
    void readReceipt(const QByteArray& jpegBytes, std::function<void(const AiReply&)> done) const;

    // Sends a recording to the transcription path. language is a two-letter
    // code; it is sent only for the supported ones (isTranscriptionLanguage).
    // ok with text = the transcript, or ok with no text when the answer's
    // "text" is not a string; httpError for other statuses (status and body
    // set, for the caller's log line); failed when the file cannot be read or
    // the call fails; noKey without a key. The file itself is left alone.
    void transcribe(const QString& filePath, const QString& language,
                    std::function<void(const AiReply&)> done) const;

    // Sends a chat-completion body to the configured address with the given
    // key; ok carries choices[0].message.content. The other calls use this.
    static void postChat(const QByteArray& body, const QString& key, int timeoutMs,
                         std::function<void(const AiReply&)> done);

    // Request bodies (compact JSON, members in fixed order).
    static QByteArray askBusinessBody(const QString& question, const QString& storeContext);
    static QByteArray classifyHsnBody(const QString& itemName);
    static QByteArray voiceParseBody(const QString& spokenText);
    static QByteArray connectionTestBody();
    static QByteArray receiptBody(const QByteArray& jpegBytes);

    // Fixed texts.
    static QString businessPrompt();  // ends with "Merchant Store Context:\n"
    static QString hsnPrompt();
    static QString voicePrompt();
    static QString receiptPrompt();
    static QString transcriptionPrompt();
    static QString offlineReport(const QString& storeContext);      // no key
    static QString retryAnswer(const QString& storeContext);        // status not 200
    static QString offlineModeAnswer(const QString& storeContext);  // any failure
    static bool isTranscriptionLanguage(const QString& code);

    static QString chatModel();       // "llama-3.3-70b-versatile"
    static QString visionModel();     // "llama-3.2-11b-vision-preview"
    static QString transcriptionModel();  // "whisper-large-v3-turbo"

    // Time limits of all instances. Changing them is meant for tests only
    // (so a "slow server" test need not wait for the real limits).
    static AiTimeLimits timeLimits();
    static void setTimeLimits(const AiTimeLimits& limits);
    static void resetTimeLimits() { setTimeLimits(AiTimeLimits{}); }
};

}  // namespace tijorix
