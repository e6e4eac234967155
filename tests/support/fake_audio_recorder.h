#pragma once

#include "platform/audio_recorder.h"

#include <QByteArray>
#include <QFile>
#include <memory>
#include <stdexcept>

namespace tijorix::testing {

// What a fake microphone does and what it was asked; shared so that the test
// keeps it after handing the recorder to its owner.
struct FakeMic {
    bool permission = true;
    bool permissionThrows = false;
    QString startError;       // non-empty: start() throws this
    qint64 bytesOnStop = 4096;  // the file's size when stopped (header included)
    int starts = 0;
    int stops = 0;
    bool recording = false;
    QString lastPath;
    RecordingSettings lastSettings;
};

// Writes a WAV-looking file of the chosen size when stopped, as a real
// recording leaves one.
class FakeAudioRecorder final : public AudioRecorder {
public:
    explicit FakeAudioRecorder(std::shared_ptr<FakeMic> mic) : mic_(std::move(mic)) {}

    bool hasPermission() override {
        if (mic_->permissionThrows) throw std::runtime_error("device list unavailable");
        return mic_->permission;
    }
    void start(const QString& path, const RecordingSettings& settings) override {
        ++mic_->starts;
        mic_->lastPath = path;
        mic_->lastSettings = settings;
        QFile f(path);  // the file appears at start, as with a real recorder
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot create the file");
        f.write(QByteArray("RIFF"));
        f.close();
        if (!mic_->startError.isEmpty()) throw std::runtime_error(mic_->startError.toStdString());
        mic_->recording = true;
    }
    void stop() override {
        if (!mic_->recording) return;
        ++mic_->stops;
        mic_->recording = false;
        QFile f(mic_->lastPath);
        if (f.open(QIODevice::WriteOnly)) {
            QByteArray bytes("RIFF");
            bytes.append(QByteArray(std::max<qint64>(0, mic_->bytesOnStop - 4), '\x11'));
            f.write(bytes.left(mic_->bytesOnStop));
        }
    }
    bool isRecording() const override { return mic_->recording; }

private:
    std::shared_ptr<FakeMic> mic_;
};

}  // namespace tijorix::testing
