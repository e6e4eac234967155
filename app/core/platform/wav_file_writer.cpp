#include "platform/wav_file_writer.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

namespace tijorix {

namespace {

void put32(QByteArray& out, int at, quint32 v) { qToLittleEndian<quint32>(v, out.data() + at); }
void put16(QByteArray& out, int at, quint16 v) { qToLittleEndian<quint16>(v, out.data() + at); }

}  // namespace

WavFileWriter::WavFileWriter(const QString& path, int sampleRate, int channels, int bitsPerSample)
    : file_(path), sampleRate_(sampleRate), channels_(channels), bits_(bitsPerSample) {}

WavFileWriter::~WavFileWriter() {
    if (isOpen()) close();
}

QByteArray WavFileWriter::header(qint64 dataBytes, int sampleRate, int channels, int bitsPerSample) {
    // RIFF sizes are 32-bit; a longer recording (over 2 days at 16 kHz) is
    // capped rather than wrapped.
    const quint32 data = static_cast<quint32>(
        std::min<qint64>(dataBytes, std::numeric_limits<quint32>::max() - (kHeaderBytes - 8)));
    const int blockAlign = channels * bitsPerSample / 8;
    QByteArray h(kHeaderBytes, '\0');
    h.replace(0, 4, "RIFF");
    put32(h, 4, data + (kHeaderBytes - 8));
    h.replace(8, 4, "WAVE");
    h.replace(12, 4, "fmt ");
    put32(h, 16, 16);  // size of the PCM format block
    put16(h, 20, 1);   // PCM
    put16(h, 22, static_cast<quint16>(channels));
    put32(h, 24, static_cast<quint32>(sampleRate));
    put32(h, 28, static_cast<quint32>(sampleRate * blockAlign));
    put16(h, 32, static_cast<quint16>(blockAlign));
    put16(h, 34, static_cast<quint16>(bitsPerSample));
    h.replace(36, 4, "data");
    put32(h, 40, data);
    return h;
}

bool WavFileWriter::open(OpenMode mode) {
    if (mode != QIODevice::WriteOnly) {
        setErrorString(QStringLiteral("a WAV file is only written"));
        return false;
    }
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        setErrorString(file_.errorString());
        return false;
    }
    dataBytes_ = 0;
    if (file_.write(header(0, sampleRate_, channels_, bits_)) != kHeaderBytes) {
        setErrorString(file_.errorString());
        file_.close();
        return false;
    }
    return QIODevice::open(mode);
}

qint64 WavFileWriter::writeData(const char* data, qint64 len) {
    const qint64 n = file_.write(data, len);
    if (n < 0) {
        setErrorString(file_.errorString());
        return -1;
    }
    dataBytes_ += n;
    return n;
}

void WavFileWriter::close() {
    if (!isOpen()) return;
    // The sizes go into the header in place; a failure here leaves a file
    // whose header says "empty", which the reader treats as too short.
    const QByteArray h = header(dataBytes_, sampleRate_, channels_, bits_);
    if (file_.seek(0)) file_.write(h);
    file_.close();
    QIODevice::close();
}

}  // namespace tijorix
