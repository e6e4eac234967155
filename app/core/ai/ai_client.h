#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace tijorix {

// Time limits of the cloud calls in milliseconds. Each call gives up after its
// limit and ends in its fallback.
struct AiTimeLimits {
    int askBusinessMs = 8000;
    int classifyHsnMs = 5000;
    int voiceParseMs = 5000;
    int connectionTestMs = 5000;
    int receiptMs = 14000;
    int transcriptionMs = 45000;
};

// The outcome of one request to the cloud AI service.
struct AiReply {
    enum class Outcome {
        ok,         // status 200 and a readable answer
        httpError,  // an answer with another status (see status, body)
        failed,     // no usable answer: transport error, time-out, unreadable JSON
        noKey,      // no key configured; nothing was sent
    };
    Outcome outcome = Outcome::failed;
    int status = 0;               // HTTP status when an answer arrived
    std::optional<QString> text;  // ok: the chat content; the transcript when the
                                  // answer's "text" is a string (else none)
    QByteArray body;              // the raw answer body when one arrived
    QString error;                // failed: what went wrong (never holds the key)
};

// The wire of the cloud AI service: chat completions and audio transcription
// at the configured base address (ApiConfig), through the app's HttpClient,
// with the key as a bearer token. Results arrive by callback on the calling
// thread's event loop, never inside the call.
class AiClient {
public:
    using Done = std::function<void(const AiReply&)>;

    // Sends a chat-completion body; ok carries choices[0].message.content.
    // noKey for an empty key, failed for a key that cannot be sent.
    static void postChat(const QByteArray& body, const QString& key, int timeoutMs, Done done);

    // Sends a recording as multipart form data. ok with text = the
    // transcript (none when the answer's "text" is not a string).
    static void transcribe(const QString& filePath, const QString& language, const QString& key,
                           int timeoutMs, Done done);

    // Runs fn on the event loop after the current call has returned (for
    // answers known at once).
    static void later(std::function<void()> fn);

    static AiTimeLimits timeLimits();
    static void setTimeLimits(const AiTimeLimits& limits);
};

}  // namespace tijorix
