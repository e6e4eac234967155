#pragma once

#include <QFile>
#include <QIODevice>

namespace tijorix {

// A WAV file written as the audio arrives: open() writes the 44-byte RIFF
// header with zero sizes, every write appends PCM samples, and close() puts
// the real sizes into the header. A file that was never closed (a crash
// mid-recording) keeps the zero sizes and reads as empty audio.
class WavFileWriter : public QIODevice {
public:
    WavFileWriter(const QString& path, int sampleRate, int channels, int bitsPerSample);
    ~WavFileWriter() override;

    // Only QIODevice::WriteOnly is accepted.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }

    // The PCM bytes written so far (the file holds 44 more).
    qint64 dataBytes() const { return dataBytes_; }
    QString fileErrorString() const { return file_.errorString(); }

    static constexpr int kHeaderBytes = 44;
    // The header of a file holding `dataBytes` bytes of PCM samples.
    static QByteArray header(qint64 dataBytes, int sampleRate, int channels, int bitsPerSample);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    QFile file_;
    int sampleRate_;
    int channels_;
    int bits_;
    qint64 dataBytes_ = 0;
};

}  // namespace tijorix
