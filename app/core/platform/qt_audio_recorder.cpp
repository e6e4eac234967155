#include "platform/qt_audio_recorder.h"

#include "platform/wav_file_writer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <stdexcept>

namespace tijorix {

namespace {

[[noreturn]] void fail(const QString& why) { throw std::runtime_error(why.toStdString()); }

}  // namespace

QtAudioRecorder::QtAudioRecorder() = default;

QtAudioRecorder::~QtAudioRecorder() { release(); }

bool QtAudioRecorder::hasPermission() {
    // The desktop has no per-app prompt here: a microphone that the system
    // lists is one the app may open.
    return !QMediaDevices::defaultAudioInput().isNull();
}

void QtAudioRecorder::start(const QString& path, const RecordingSettings& settings) {
    if (source_) stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) fail(QStringLiteral("koi microphone nahi mila"));
    QAudioFormat format;
    format.setSampleRate(settings.sampleRate);
    format.setChannelCount(settings.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        fail(QStringLiteral("microphone %1 Hz mono 16-bit record nahi karta").arg(settings.sampleRate));

    auto file = std::make_unique<WavFileWriter>(path, settings.sampleRate, settings.channels, 16);
    if (!file->open(QIODevice::WriteOnly)) fail(file->errorString());
    auto source = std::make_unique<QAudioSource>(device, format);
    source->start(file.get());
    if (source->error() != QAudio::NoError) {
        source->stop();
        file->close();
        fail(QStringLiteral("microphone khul nahi paya (audio error %1)").arg(static_cast<int>(source->error())));
    }
    file_ = std::move(file);
    source_ = std::move(source);
}

void QtAudioRecorder::stop() {
    if (!source_) return;
    source_->stop();
    source_.reset();
    // A recording that got no samples is an empty file; the caller judges it
    // by its size.
    file_->close();
    file_.reset();
}

void QtAudioRecorder::release() {
    if (source_) source_->stop();
    source_.reset();
    file_.reset();  // closes and finishes the file
}

}  // namespace tijorix
