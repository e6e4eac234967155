#pragma once

#include "platform/audio_recorder.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tijorix {

// The result of one recording: the transcript (trimmed) or a message for
// the user. Exactly one of the two is set.
struct SpeechOutcome {
    std::optional<QString> text;
    std::optional<QString> error;

    static SpeechOutcome ofText(const QString& t) { return {t, std::nullopt}; }
    static SpeechOutcome ofError(const QString& e) { return {std::nullopt, e}; }
};

// Spoken entries on the desktop: the microphone is recorded into a WAV file
// in the temporary folder ("tj_voice_<ms>.wav") and, when the user stops,
// the file is sent to the cloud transcription service (AiService::transcribe)
// and deleted.
//
// Every operation answers through its callback on the caller's thread, later
// (never inside the call). Answers still due when this object is destroyed
// are dropped. The recording's file never outlives its use: it is deleted
// after transcription (whatever the answer), when too short, on cancel(), on
// dispose() and on destruction, also when the answer arrives after this
// object is gone.
class DesktopSpeechService : public QObject {
public:
    using Started = std::function<void(const std::optional<QString>& message)>;
    using Finished = std::function<void(const SpeechOutcome&)>;

    // Below this many bytes a recording holds no speech worth sending.
    static constexpr qint64 kMinRecordingBytes = 1024;
    // Longer transcripts are refused: a sentence of the books is short, and a
    // runaway answer is never parsed or written.
    static constexpr int kMaxTranscriptChars = 2000;

    explicit DesktopSpeechService(std::unique_ptr<AudioRecorder> recorder, QObject* parent = nullptr);
    ~DesktopSpeechService() override;

    // Starts recording: none when it started, else the message for the user
    // (no AI key, no microphone, the recorder failed).
    void start(Started done);
    // Whether the microphone may be used; false on any error.
    void hasPermission(std::function<void(bool)> done);
    // Stops the recording and transcribes it in `language` (a two-letter
    // code; sent only for the codes the service knows).
    void stopAndTranscribe(const QString& language, Finished done);
    // Stops and deletes a recording in progress.
    void cancel();
    // cancel(), then releases the recorder; later starts fail.
    void dispose();

    bool isRecording() const { return path_.has_value(); }
    // The file of the recording in progress.
    std::optional<QString> recordingPath() const { return path_; }

    // The fixed messages.
    static QString noKeyMessage();
    static QString noPermissionMessage();
    static QString startFailedPrefix() { return QStringLiteral("Recording start nahi ho payi: "); }
    static QString notRecordingMessage() { return QStringLiteral("Recording chal nahi rahi thi."); }
    static QString notUnderstoodMessage();
    static QString nothingHeardMessage();
    static QString failedPrefix() { return QStringLiteral("Transcription fail hui: "); }
    static QString tooLongMessage();

private:
    bool checkPermission();
    void post(std::function<void()> fn);

    std::unique_ptr<AudioRecorder> recorder_;
    std::optional<QString> path_;
};

}  // namespace tijorix
