#pragma once

#include "platform/audio_recorder.h"

#include <memory>

class QAudioSource;

namespace tijorix {

class WavFileWriter;

// The system's default microphone through Qt Multimedia (QAudioSource),
// written as 16-bit PCM into a WAV file. The gain, echo and noise settings
// are not applied: Qt records the raw input, which is what they ask for.
class QtAudioRecorder final : public AudioRecorder {
public:
    QtAudioRecorder();
    ~QtAudioRecorder() override;

    bool hasPermission() override;
    void start(const QString& path, const RecordingSettings& settings) override;
    void stop() override;
    bool isRecording() const override { return source_ != nullptr; }

private:
    void release();

    std::unique_ptr<QAudioSource> source_;
    std::unique_ptr<WavFileWriter> file_;
};

}  // namespace tijorix
