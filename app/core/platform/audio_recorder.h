#pragma once

#include <QString>

namespace tijorix {

// How a recording is made: the settings the cloud transcription expects of
// a spoken sentence (a WAV file, 16 kHz, one channel, no processing).
struct RecordingSettings {
    int sampleRate = 16000;
    int channels = 1;
    int bitRate = 128000;
    bool autoGain = false;
    bool echoCancel = false;
    bool noiseSuppress = false;
};

// The microphone, recording into a WAV file. One recording at a time.
// Every operation runs at once on the calling thread; a failure throws
// std::exception whose what() is a short reason (shown after a fixed
// Hinglish prefix by the caller).
class AudioRecorder {
public:
    virtual ~AudioRecorder() = default;

    // Whether a microphone may be used (there is one, and it is allowed).
    virtual bool hasPermission() = 0;
    // Starts recording into `path` (created or replaced).
    virtual void start(const QString& path, const RecordingSettings& settings) = 0;
    // Stops the recording and finishes the file. Nothing to stop: no-op.
    virtual void stop() = 0;
    virtual bool isRecording() const = 0;
};

}  // namespace tijorix
