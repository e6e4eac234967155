#include "platform/pocketsphinx_recognizer.h"

#include "foundation/log.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/err.h>

namespace tijorix {

namespace {

constexpr int kSampleRate = 16000;
constexpr qsizetype kStepBytes = kSampleRate / 10 * 2;  // a tenth of a second
// The most names one grammar lists (the first ones, in the order given).
constexpr int kMaxGrammarNames = 2000;

// The number words a count line may use, as the decoder's dictionary spells
// them, with their values.
const std::pair<const char*, int> kOnes[] = {{"one", 1}, {"two", 2}, {"three", 3}, {"four", 4}, {"five", 5},
                                             {"six", 6}, {"seven", 7}, {"eight", 8}, {"nine", 9}};
const std::pair<const char*, int> kTeens[] = {{"ten", 10},      {"eleven", 11},    {"twelve", 12},
                                              {"thirteen", 13}, {"fourteen", 14},  {"fifteen", 15},
                                              {"sixteen", 16},  {"seventeen", 17}, {"eighteen", 18},
                                              {"nineteen", 19}};
const std::pair<const char*, int> kTens[] = {{"twenty", 20}, {"thirty", 30},  {"forty", 40},  {"fifty", 50},
                                             {"sixty", 60},  {"seventy", 70}, {"eighty", 80}, {"ninety", 90}};
// Unit words the stock count folds into its codes (kilo -> kg, ...).
const char* const kUnitWords[] = {"kilo",   "kilos",  "kilogram", "gram",   "grams",   "packet",  "packets",
                                  "pouch",  "pouches", "bag",     "bags",   "box",     "boxes",   "carton",
                                  "cartons", "liter", "liters",   "litre",  "litres",  "piece",   "pieces",
                                  "dozen",  "bottle", "bottles"};

QString alternatives(const QStringList& words) { return words.join(QStringLiteral(" | ")); }

template <std::size_t N>
QStringList wordsOf(const std::pair<const char*, int> (&table)[N]) {
    QStringList out;
    for (const auto& [w, v] : table) out << QString::fromLatin1(w);
    return out;
}

QString defaultModelDir() {
    const QString fromEnv = qEnvironmentVariable("TIJORIX_SPHINX_MODEL_DIR");
    if (!fromEnv.isEmpty()) return fromEnv;
#ifdef TIJORIX_SPHINX_MODEL_DIR
    return QStringLiteral(TIJORIX_SPHINX_MODEL_DIR);
#else
    return {};
#endif
}

// The model's files in `modelDir`: acoustic model, language model, dictionary.
QString modelFile(const QString& modelDir, const char* name) {
    return QDir(modelDir).filePath(QLatin1String("en-us/") + QLatin1String(name));
}

bool hasModelFiles(const QString& modelDir) {
    return !modelDir.isEmpty() && QFile::exists(modelFile(modelDir, "en-us")) &&
           QFile::exists(modelFile(modelDir, "en-us.lm.bin")) && QFile::exists(modelFile(modelDir, "cmudict-en-us.dict"));
}

}  // namespace

// The pocketsphinx decoder and the state of one utterance. Used on one
// thread at a time (the recogniser's decoding thread).
class PocketsphinxDecoder {
public:
    explicit PocketsphinxDecoder(QString modelDir) : modelDir_(std::move(modelDir)) {}
    ~PocketsphinxDecoder() {
        if (decoder_) ps_free(decoder_);
        if (config_) cmd_ln_free_r(config_);
    }
    PocketsphinxDecoder(const PocketsphinxDecoder&) = delete;
    PocketsphinxDecoder& operator=(const PocketsphinxDecoder&) = delete;

    bool load();
    QString countGrammar(const QStringList& names);
    // Starts an utterance; false when the decoder cannot.
    bool start(const ListenOptions& options);
    bool inUtterance() const { return inUtterance_; }

    struct Heard {
        std::optional<QString> partial;  // the words so far, when they changed
        bool ended = false;              // a pause after speech, or the time limit
        bool failed = false;
    };
    Heard feed(const char* data, qsizetype bytes);
    // Ends the utterance: the words heard in it.
    QString end();

private:
    void chooseSearch(const ListenOptions& options);
    QString hypothesis() const;

    QString modelDir_;
    QString grammarFor_;     // the names the current grammar was built for
    QByteArray freeSearch_;  // the search of free speech (the language model)
    ps_decoder_s* decoder_ = nullptr;
    cmd_ln_s* config_ = nullptr;
    ListenOptions options_;
    bool inUtterance_ = false;
    bool heardSpeech_ = false;
    qint64 samplesFed_ = 0;
    qint64 lastSpeechSample_ = 0;
    QString lastPartial_;
    QByteArray pending_;  // an odd byte left over between reads
};

bool PocketsphinxDecoder::load() {
    if (decoder_) return true;
    if (!hasModelFiles(modelDir_)) {
        debugLog(QStringLiteral("Speech recogniser init error: no pocketsphinx model in ") + modelDir_);
        return false;
    }
    const QString hmm = modelFile(modelDir_, "en-us"), lm = modelFile(modelDir_, "en-us.lm.bin"),
                  dict = modelFile(modelDir_, "cmudict-en-us.dict");
    err_set_logfp(nullptr);  // the decoder's own chatter stays off the console
    const QByteArray h = QFile::encodeName(hmm), l = QFile::encodeName(lm), d = QFile::encodeName(dict);
    config_ = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", h.constData(), "-lm", l.constData(), "-dict",
                          d.constData(), "-samprate", "16000", nullptr);
    if (config_) decoder_ = ps_init(config_);
    if (decoder_) freeSearch_ = QByteArray(ps_get_search(decoder_));  // the language model's
    if (!decoder_) {
        debugLog(QStringLiteral("Speech recogniser init error: the pocketsphinx model did not load"));
        if (config_) cmd_ln_free_r(config_);
        config_ = nullptr;
        return false;
    }
    return true;
}

QString PocketsphinxDecoder::countGrammar(const QStringList& names) {
    if (!load()) return {};
    QStringList usable;
    for (const QString& name : names) {
        const QString n = name.toLower().simplified();
        if (n.isEmpty() || usable.contains(n)) continue;
        bool known = true;
        for (const QString& w : n.split(QLatin1Char(' '))) {
            bool plain = true;
            for (const QChar c : w) plain = plain && ((c >= u'a' && c <= u'z') || c == u'\'');
            char* phones = plain ? ps_lookup_word(decoder_, w.toLatin1().constData()) : nullptr;
            known = known && phones;
            ckd_free(phones);
            if (!known) break;
        }
        if (known) usable << n;
        if (usable.size() >= kMaxGrammarNames) break;
    }
    if (usable.isEmpty()) return {};
    QStringList units;
    for (const char* u : kUnitWords) {
        char* phones = ps_lookup_word(decoder_, u);
        if (phones) units << QString::fromLatin1(u);
        ckd_free(phones);
    }
    return QStringLiteral("#JSGF V1.0;\ngrammar count;\n"
                          "public <count> = <line> ( [and] <line> )*;\n"
                          "<line> = <name> <number> [<unit>] | <number> [<unit>] <name>;\n"
                          "<number> = <tens> [<ones>] | <teens> | <ones> | [<ones>] hundred | half;\n") +
           QStringLiteral("<ones> = ") + alternatives(wordsOf(kOnes)) + QStringLiteral(";\n<teens> = ") +
           alternatives(wordsOf(kTeens)) + QStringLiteral(";\n<tens> = ") + alternatives(wordsOf(kTens)) +
           QStringLiteral(";\n<unit> = ") + alternatives(units) + QStringLiteral(";\n<name> = ") +
           alternatives(usable) + QStringLiteral(";\n");
}

void PocketsphinxDecoder::chooseSearch(const ListenOptions& options) {
    const QString key = options.countedNames.join(QLatin1Char('\n'));
    if (!key.isEmpty() && key == grammarFor_) {
        ps_set_search(decoder_, "count");
        return;
    }
    const QString grammar = options.countedNames.isEmpty() ? QString() : countGrammar(options.countedNames);
    if (!grammar.isEmpty() && ps_set_jsgf_string(decoder_, "count", grammar.toUtf8().constData()) == 0 &&
        ps_set_search(decoder_, "count") == 0) {
        grammarFor_ = key;
        return;
    }
    grammarFor_.clear();
    ps_set_search(decoder_, freeSearch_.constData());
}

bool PocketsphinxDecoder::start(const ListenOptions& options) {
    if (inUtterance_) end();
    if (!load()) return false;
    chooseSearch(options);
    if (ps_start_utt(decoder_) < 0) return false;
    options_ = options;
    inUtterance_ = true;
    heardSpeech_ = false;
    samplesFed_ = 0;
    lastSpeechSample_ = 0;
    lastPartial_.clear();
    pending_.clear();
    return true;
}

PocketsphinxDecoder::Heard PocketsphinxDecoder::feed(const char* data, qsizetype bytes) {
    Heard heard;
    if (!inUtterance_) return heard;
    QByteArray buffer = pending_ + QByteArray::fromRawData(data, bytes);
    const qsizetype samples = buffer.size() / 2;
    pending_ = buffer.mid(samples * 2);
    QVector<int16> pcm(samples);
    for (qsizetype i = 0; i < samples; ++i) pcm[i] = qFromLittleEndian<qint16>(buffer.constData() + 2 * i);
    if (samples > 0 && ps_process_raw(decoder_, pcm.constData(), static_cast<size_t>(samples), FALSE, FALSE) < 0) {
        heard.failed = true;
        return heard;
    }
    samplesFed_ += samples;
    if (ps_get_in_speech(decoder_)) {
        heardSpeech_ = true;
        lastSpeechSample_ = samplesFed_;
    }
    if (options_.partialResults) {
        const QString words = hypothesis();
        if (!words.isEmpty() && words != lastPartial_) {
            lastPartial_ = words;
            heard.partial = words;
        }
    }
    // Enough silence after speech ends the utterance, as does the time limit.
    const qint64 pauseSamples = qint64(std::max(1, options_.pauseForSeconds)) * kSampleRate;
    const qint64 limitSamples = qint64(std::max(1, options_.listenForSeconds)) * kSampleRate;
    heard.ended = (heardSpeech_ && samplesFed_ - lastSpeechSample_ >= pauseSamples) || samplesFed_ >= limitSamples;
    return heard;
}

QString PocketsphinxDecoder::end() {
    if (!inUtterance_) return {};
    inUtterance_ = false;
    ps_end_utt(decoder_);
    return hypothesis();
}

QString PocketsphinxDecoder::hypothesis() const {
    int32 score = 0;
    const char* hyp = ps_get_hyp(decoder_, &score);
    return hyp ? PocketsphinxRecognizer::numbersAsDigits(QString::fromUtf8(hyp).simplified()) : QString();
}

PocketsphinxRecognizer::PocketsphinxRecognizer(QString modelDir, QObject* parent)
    : QObject(parent),
      modelDir_(modelDir.isEmpty() ? defaultModelDir() : std::move(modelDir)),
      decoder_(std::make_unique<PocketsphinxDecoder>(modelDir_)),
      decodeThread_(new QThread(this)),
      decodeContext_(new QObject) {
    decodeThread_->setObjectName(QStringLiteral("speech decoder"));
    decodeContext_->moveToThread(decodeThread_);
    decodeThread_->start();
}

PocketsphinxRecognizer::~PocketsphinxRecognizer() {
    stopRecording();
    // Work queued for the decoder is dropped with its thread; results it
    // posted here are dropped with this object.
    decodeThread_->quit();
    decodeThread_->wait();
    delete decodeContext_;
}

void PocketsphinxRecognizer::onDecoderThread(const std::function<void()>& work) {
    QMetaObject::invokeMethod(decodeContext_, work, Qt::BlockingQueuedConnection);
}

void PocketsphinxRecognizer::postToDecoder(std::function<void()> work) {
    QMetaObject::invokeMethod(decodeContext_, std::move(work), Qt::QueuedConnection);
}

bool PocketsphinxRecognizer::modelFilesPresent() const { return hasModelFiles(modelDir_); }

bool PocketsphinxRecognizer::loadModel() {
    bool loaded = false;
    onDecoderThread([&] { loaded = decoder_->load(); });
    return loaded;
}

QString PocketsphinxRecognizer::countGrammar(const QStringList& names) {
    QString grammar;
    onDecoderThread([&] { grammar = decoder_->countGrammar(names); });
    return grammar;
}

bool PocketsphinxRecognizer::initialize(ErrorHandler onError, StatusHandler onStatus) {
    onError_ = std::move(onError);
    onStatus_ = std::move(onStatus);
    if (!modelFilesPresent()) {
        debugLog(QStringLiteral("Speech recogniser init error: no pocketsphinx model in ") + modelDir_);
        return false;
    }
    // Loaded in the background: the first listen finds it ready.
    PocketsphinxDecoder* decoder = decoder_.get();
    postToDecoder([decoder] { decoder->load(); });
    return isAvailable();
}

bool PocketsphinxRecognizer::isAvailable() const {
    return modelFilesPresent() && !QMediaDevices::defaultAudioInput().isNull();
}

QString PocketsphinxRecognizer::numbersAsDigits(const QString& words) {
    static const QHash<QString, int> values = [] {
        QHash<QString, int> v;
        for (const auto& [w, n] : kOnes) v.insert(QString::fromLatin1(w), n);
        for (const auto& [w, n] : kTeens) v.insert(QString::fromLatin1(w), n);
        for (const auto& [w, n] : kTens) v.insert(QString::fromLatin1(w), n);
        return v;
    }();
    QStringList out;
    enum class Last { None, Scale, Tens, Small };
    Last last = Last::None;
    qint64 total = 0;    // the thousands said so far
    qint64 current = 0;  // the part below them
    auto flush = [&] {
        if (last != Last::None) out << QString::number(total + current);
        total = current = 0;
        last = Last::None;
    };
    for (const QString& w : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto v = values.constFind(w);
        if (v != values.constEnd()) {
            // "twenty five" and "hundred twenty" add up; "five five" is two numbers.
            const bool joins = last == Last::Scale || (last == Last::Tens && *v < 10);
            if (!joins) flush();
            current += *v;
            last = *v >= 20 ? Last::Tens : Last::Small;
        } else if (w == QLatin1String("hundred")) {
            current = (current > 0 ? current : 1) * 100;
            last = Last::Scale;
        } else if (w == QLatin1String("thousand")) {
            total += (current > 0 ? current : 1) * 1000;
            current = 0;
            last = Last::Scale;
        } else {
            flush();
            out << w;
        }
    }
    flush();
    return out.join(QLatin1Char(' '));
}

bool PocketsphinxRecognizer::listen(const ListenOptions& options, ResultHandler onResult) {
    if (listening_) return false;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        fail(QStringLiteral("no microphone"));
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        fail(QStringLiteral("the microphone cannot record 16 kHz mono"));
        return false;
    }
    source_ = new QAudioSource(device, format, this);
    input_ = source_->start();
    if (!input_) {
        stopRecording();
        fail(QStringLiteral("the microphone did not open"));
        return false;
    }
    const quint64 id = ++utterance_;
    onResult_ = std::move(onResult);
    listening_ = true;
    postToDecoder([this, id, options] {
        if (!decoder_->start(options))
            QMetaObject::invokeMethod(this, [this, id] { decoderFailed(id, QStringLiteral("recogniser could not start")); },
                                      Qt::QueuedConnection);
    });
    connect(input_, &QIODevice::readyRead, this, [this, id] {
        if (!input_) return;
        const QByteArray chunk = input_->readAll();
        postToDecoder([this, id, chunk] {
            const PocketsphinxDecoder::Heard heard = decoder_->feed(chunk.constData(), chunk.size());
            if (heard.failed) {
                decoder_->end();
                QMetaObject::invokeMethod(
                    this, [this, id] { decoderFailed(id, QStringLiteral("recogniser failed on the audio")); },
                    Qt::QueuedConnection);
                return;
            }
            if (heard.partial)
                QMetaObject::invokeMethod(this, [this, id, words = *heard.partial] { heardPartial(id, words); },
                                          Qt::QueuedConnection);
            if (heard.ended)
                QMetaObject::invokeMethod(this, [this, id, words = decoder_->end()] { heardFinal(id, words); },
                                          Qt::QueuedConnection);
        });
    });
    limit_ = new QTimer(this);
    limit_->setSingleShot(true);
    connect(limit_, &QTimer::timeout, this, &PocketsphinxRecognizer::stop);
    limit_->start(std::max(1, options.listenForSeconds) * 1000);
    if (onStatus_) onStatus_(statusListening());
    return true;
}

bool PocketsphinxRecognizer::listenToPcm(const QByteArray& pcm, const ListenOptions& options, ResultHandler onResult) {
    if (listening_) return false;
    bool started = false, failed = false;
    QStringList partials;
    QString words;
    onDecoderThread([&] {
        if (!decoder_->start(options)) return;
        started = true;
        for (qsizetype at = 0; at < pcm.size(); at += kStepBytes) {
            const auto heard = decoder_->feed(pcm.constData() + at, std::min(kStepBytes, pcm.size() - at));
            if (heard.failed) {
                failed = true;
                break;
            }
            if (heard.partial) partials << *heard.partial;
            if (heard.ended) break;
        }
        words = decoder_->end();
    });
    if (!started) {
        fail(QStringLiteral("recogniser could not start"));
        return false;
    }
    StatusHandler onStatus = onStatus_;
    if (onStatus) onStatus(statusListening());
    if (onResult)
        for (const QString& p : partials) onResult(SpeechResult{p, false});
    if (failed) fail(QStringLiteral("recogniser failed on the audio"));
    if (onStatus) onStatus(statusNotListening());
    if (onResult) onResult(SpeechResult{words, true});
    if (onStatus) onStatus(statusDone());
    return true;
}

void PocketsphinxRecognizer::stop() {
    if (!listening_) return;
    stopRecording();
    const quint64 id = utterance_;
    // After the audio already queued: the words of the whole utterance. When
    // it ended on its own meanwhile, its final result is on the way already.
    postToDecoder([this, id] {
        if (decoder_->inUtterance())
            QMetaObject::invokeMethod(this, [this, id, words = decoder_->end()] { heardFinal(id, words); },
                                      Qt::QueuedConnection);
    });
}

void PocketsphinxRecognizer::stopRecording() {
    if (limit_) {
        limit_->stop();
        limit_->deleteLater();
        limit_ = nullptr;
    }
    if (source_) {
        source_->stop();
        source_->deleteLater();
        source_ = nullptr;
    }
    input_ = nullptr;
}

void PocketsphinxRecognizer::heardPartial(quint64 id, const QString& words) {
    if (id != utterance_ || !listening_) return;
    if (onResult_) onResult_(SpeechResult{words, false});
}

void PocketsphinxRecognizer::heardFinal(quint64 id, const QString& words) {
    if (id != utterance_ || !listening_) return;
    listening_ = false;
    stopRecording();
    ResultHandler onResult = onResult_;
    StatusHandler onStatus = onStatus_;
    if (onStatus) onStatus(statusNotListening());
    if (onResult) onResult(SpeechResult{words, true});
    if (onStatus) onStatus(statusDone());
}

void PocketsphinxRecognizer::decoderFailed(quint64 id, const QString& error) {
    if (id != utterance_ || !listening_) return;
    listening_ = false;
    stopRecording();
    fail(error);
    StatusHandler onStatus = onStatus_;
    if (onStatus) onStatus(statusNotListening());
    if (onStatus) onStatus(statusDone());
}

void PocketsphinxRecognizer::fail(const QString& error) {
    debugLog(QStringLiteral("Speech recogniser error: ") + error);
    if (onError_) onError_(error);
}

std::optional<QByteArray> PocketsphinxRecognizer::readWavPcm(const QString& path, QString* error) {
    auto refuse = [&](const QString& why) -> std::optional<QByteArray> {
        if (error) *error = why;
        return std::nullopt;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return refuse(QStringLiteral("cannot open ") + path);
    const QByteArray all = f.readAll();
    if (all.size() < 12 || !all.startsWith("RIFF") || all.mid(8, 4) != "WAVE") return refuse(QStringLiteral("not a WAV file"));
    qsizetype at = 12;
    bool formatOk = false;
    while (at + 8 <= all.size()) {
        const QByteArray id = all.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(all.constData() + at + 4);
        const qsizetype body = at + 8;
        if (size > quint32(all.size() - body)) {
            // A stream written without knowing its length: the rest is data.
            if (id == "data" && formatOk) return all.mid(body);
            return refuse(QStringLiteral("a chunk runs past the end of the file"));
        }
        if (id == "fmt " && size >= 16) {
            const auto tag = qFromLittleEndian<quint16>(all.constData() + body);
            const auto channels = qFromLittleEndian<quint16>(all.constData() + body + 2);
            const auto rate = qFromLittleEndian<quint32>(all.constData() + body + 4);
            const auto bits = qFromLittleEndian<quint16>(all.constData() + body + 14);
            if (tag != 1 || channels != 1 || rate != quint32(kSampleRate) || bits != 16)
                return refuse(QStringLiteral("needs 16-bit PCM, mono, 16 kHz"));
            formatOk = true;
        } else if (id == "data") {
            if (!formatOk) return refuse(QStringLiteral("data before the format"));
            return all.mid(body, size);
        }
        at = body + size + (size & 1);
    }
    return refuse(QStringLiteral("no audio data"));
}

}  // namespace tijorix
