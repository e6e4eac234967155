// Spoken entries on the desktop: the WAV file the microphone writes, and the
// speech service from recording to transcript, with every way the cloud can
// fail ending in the user's message and the recording's file deleted.
#include "ai/desktop_speech_service.h"

#include "ai/ai_service.h"
#include "platform/wav_file_writer.h"
#include "settings/api_config.h"
#include "support/fake_audio_recorder.h"
#include "support/fake_http_server.h"
#include "support/test_env.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

using testing::EnvTest;
using testing::FakeAudioRecorder;
using testing::FakeHttpServer;
using testing::FakeMic;
using testing::ScriptedReply;
using testing::waitUntil;

// The helpers read the bytes as little-endian whatever the host's byte order, and the address need
// not be aligned. They do no bounds check, so the file's size must be asserted before they are
// used.
quint32 le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// The header goes in front of audio whose length is known only at the end, so its two size fields
// have to be right once the writer is closed. Each pass reads the file back and checks it field by
// field.
TEST(WavFileWriter, HeaderSizesAreFixedWhenClosed) {
    QTemporaryDir scratch;
    // Zero bytes must still give a complete 44-byte header. At 32000 bytes per second, 3200 bytes
    // are a tenth of a second of sound.
    for (const qint64 pcm : {qint64(0), qint64(3200)}) {
        SCOPED_TRACE(pcm);
        // Both passes use the same path, so the second one also shows that opening replaces the
        // earlier file instead of adding to it.
        const QString path = scratch.filePath(QStringLiteral("rec.wav"));
        {
            WavFileWriter w(path, 16000, 1, 16);
            ASSERT_TRUE(w.open(QIODevice::WriteOnly));
            // Written in two pieces, as the audio arrives.
            w.write(QByteArray(pcm / 2, '\x01'));
            // The second piece takes what the halving left over, so the two add up to pcm for odd
            // sizes too. Its different byte value lets the last check tell the pieces apart.
            w.write(QByteArray(pcm - pcm / 2, '\x02'));
            w.close();
            // The count leaves out the header and can still be read after the close.
            EXPECT_EQ(w.dataBytes(), pcm);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        ASSERT_EQ(b.size(), 44 + pcm);
        EXPECT_EQ(b.left(4), QByteArray("RIFF"));
        // The RIFF size leaves out its own first 8 bytes: with 3200 bytes of audio the file has
        // 3244 and the field holds 3236.
        EXPECT_EQ(le32(b, 4), quint32(36 + pcm));
        EXPECT_EQ(b.mid(8, 8), QByteArray("WAVEfmt "));
        EXPECT_EQ(le32(b, 16), 16u);
        EXPECT_EQ(le16(b, 20), 1);  // PCM
        EXPECT_EQ(le16(b, 22), 1);  // mono
        EXPECT_EQ(le32(b, 24), 16000u);
        // 16000 samples x 1 channel x 2 bytes.
        EXPECT_EQ(le32(b, 28), 32000u);  // bytes per second
        EXPECT_EQ(le16(b, 32), 2);
        EXPECT_EQ(le16(b, 34), 16);
        EXPECT_EQ(b.mid(36, 4), QByteArray("data"));
        EXPECT_EQ(le32(b, 40), quint32(pcm));
        if (pcm) {
            EXPECT_EQ(b.at(44 + pcm - 1), '\x02');
        }
    }
}

// Joins a real speech service to a fake microphone and a scripted server. The start and stop
// helpers turn its callbacks into plain return values, so a test reads as a sequence of steps.
class DesktopSpeech : public EnvTest {
protected:
    void SetUp() override {
        // A request that no test has queued an answer for fails, so it cannot pass for a
        // transcript.
        server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
        env.services().apiConfig().setGroqKey(QStringLiteral("gsk_speech_test"));
        ASSERT_TRUE(env.services().apiConfig().setAiBaseUrl(server.baseUrl()));
        AiTimeLimits limits;
        // Short enough that the case answering after 3000 ms ends by the time limit and not by its
        // reply.
        limits.transcriptionMs = 600;
        AiService::setTimeLimits(limits);
        // The recorder shares the microphone object, so a test can still inspect it after the
        // service is gone. Replacing mic has no effect until a new service is built.
        speech = std::make_unique<DesktopSpeechService>(std::make_unique<FakeAudioRecorder>(mic));
    }
    // The limits are static and would otherwise carry over into tests that run later.
    void TearDown() override { AiService::resetTimeLimits(); }

    // Returns nullopt when recording began, else the refusal's message. The outer optional records
    // that the callback ran, the inner one is its answer; without the nesting, success would look
    // like no answer yet. A timeout yields "no answer", which differs from nullopt and fails the
    // caller's check.
    std::optional<QString> start() {
        std::optional<std::optional<QString>> got;
        speech->start([&](const std::optional<QString>& m) { got = m; });
        EXPECT_FALSE(got.has_value()) << "answered inside the call";
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
        return got.value_or(QStringLiteral("no answer"));
    }
    SpeechOutcome stop(const QString& language = QStringLiteral("hi")) {
        std::optional<SpeechOutcome> got;
        speech->stopAndTranscribe(language, [&](const SpeechOutcome& o) { got = o; });
        EXPECT_FALSE(got.has_value()) << "answered inside the call";
        // The wait is longer than the transcription limit and the longest scripted delay, so a
        // slow case ends with the service's own answer.
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }, 10000));
        return got.value_or(SpeechOutcome::ofError(QStringLiteral("no answer")));
    }

    std::shared_ptr<FakeMic> mic = std::make_shared<FakeMic>();
    FakeHttpServer server;
    // Declared last and therefore destroyed first, while the server and the microphone still
    // exist.
    std::unique_ptr<DesktopSpeechService> speech;
};

TEST_F(DesktopSpeech, RecordsIntoATempWavWithTheFixedSettings) {
    EXPECT_EQ(start(), std::nullopt);
    ASSERT_TRUE(speech->isRecording());
    const QFileInfo file(mic->lastPath);
    EXPECT_EQ(file.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(file.fileName().contains(QRegularExpression(QStringLiteral("^tj_voice_\\d{13}\\.wav$"))))
        << file.fileName().toStdString();
    EXPECT_EQ(mic->lastSettings.sampleRate, 16000);
    EXPECT_EQ(mic->lastSettings.channels, 1);
    EXPECT_EQ(mic->lastSettings.bitRate, 128000);
    EXPECT_FALSE(mic->lastSettings.autoGain || mic->lastSettings.echoCancel || mic->lastSettings.noiseSuppress);

    // The blanks and the escaped newline around the words must be trimmed from the transcript.
    server.enqueue(ScriptedReply::json(200, R"({"text":"  Ramesh ko 500 rupaye diye \n"})"));
    const SpeechOutcome o = stop();
    EXPECT_EQ(o.text, QStringLiteral("Ramesh ko 500 rupaye diye"));
    EXPECT_EQ(o.error, std::nullopt);
    // Success deletes the recording as well, not just failure.
    EXPECT_FALSE(QFile::exists(mic->lastPath));
    EXPECT_FALSE(speech->isRecording());
}

TEST_F(DesktopSpeech, RefusalsBeforeRecording) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message;
        // 0 means the service refused before it touched the recorder, 1 that the recorder itself
        // was started and failed.
        int recorderStarts;  // the key and microphone checks come first
    };
    const Case cases[] = {
        {"no key", [this] { env.services().apiConfig().setGroqKey(QString()); },
         DesktopSpeechService::noKeyMessage(), 0},
        {"no microphone", [this] { mic->permission = false; }, DesktopSpeechService::noPermissionMessage(), 0},
        {"permission check fails", [this] { mic->permissionThrows = true; },
         DesktopSpeechService::noPermissionMessage(), 0},
        {"recorder fails", [this] { mic->startError = QStringLiteral("device busy"); },
         QStringLiteral("Recording start nahi ho payi: device busy"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mic = std::make_shared<FakeMic>();
        // Called again by hand, after mic is replaced, to build a service on the new microphone
        // and put back the key the first case removes. arrange has to follow it, or the key would
        // be set again.
        SetUp();
        c.arrange();
        EXPECT_EQ(start(), c.message);
        EXPECT_EQ(mic->starts, c.recorderStarts);
        EXPECT_FALSE(speech->isRecording());
        // The path stays empty when the recorder was not reached.
        if (!mic->lastPath.isEmpty()) {
            EXPECT_FALSE(QFile::exists(mic->lastPath));
        }
        // Nothing was recording, so nothing is transcribed.
        EXPECT_EQ(stop().error, DesktopSpeechService::notRecordingMessage());
        EXPECT_TRUE(server.requests().isEmpty());
    }
}

TEST_F(DesktopSpeech, ARecordingTooShortIsNotSentAndIsDeleted) {
    // Nothing at all, a bare WAV header without audio, and 1023 bytes, one short of a kilobyte.
    for (const qint64 size : {qint64(0), qint64(44), qint64(1023)}) {
        SCOPED_TRACE(size);
        mic->bytesOnStop = size;
        ASSERT_EQ(start(), std::nullopt);
        EXPECT_EQ(stop().error, DesktopSpeechService::nothingHeardMessage());
        EXPECT_FALSE(QFile::exists(mic->lastPath));
    }
    // Checked after the loop, so it covers the three sizes together.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(DesktopSpeech, EveryCloudAnswerEndsInAMessageAndTheFileIsDeleted) {
    // Valid JSON around 1,048,576 letters, so the refusal comes from the length and not from the
    // parser.
    const QByteArray longText = R"({"text":")" + QByteArray(1024 * 1024, 'a') + R"("})";
    struct Case {
        const char* what;
        ScriptedReply reply;
        std::optional<QString> text;
        QString error;  // the whole message, or its start when `prefix`
        bool prefix = false;
    };
    const Case cases[] = {
        {"no text member", ScriptedReply::json(200, R"({"transcript":"x"})"), std::nullopt,
         DesktopSpeechService::notUnderstoodMessage()},
        {"text not a string", ScriptedReply::json(200, R"({"text":12})"), std::nullopt,
         DesktopSpeechService::notUnderstoodMessage()},
        {"blank text", ScriptedReply::json(200, R"({"text":"  "})"), std::nullopt,
         DesktopSpeechService::notUnderstoodMessage()},
        {"not JSON", ScriptedReply::json(200, "<html>bad gateway</html>"), std::nullopt,
         DesktopSpeechService::failedPrefix(), true},
        {"401", ScriptedReply::json(401, R"({"error":"bad key"})"), std::nullopt,
         QStringLiteral("Transcription fail hui: Cloud speech error (401)")},
        {"429", ScriptedReply::json(429, R"({"error":"slow down"})"), std::nullopt,
         QStringLiteral("Transcription fail hui: Cloud speech error (429)")},
        {"500", ScriptedReply::json(500, "oops"), std::nullopt,
         QStringLiteral("Transcription fail hui: Cloud speech error (500)")},
        {"stall beyond the time limit", ScriptedReply::delayed(ScriptedReply::json(200, R"({"text":"late"})"), 3000),
         std::nullopt, DesktopSpeechService::failedPrefix(), true},
        {"1 MB transcript", ScriptedReply::json(200, longText), std::nullopt, DesktopSpeechService::tooLongMessage()},
        {"2,000 characters are still taken", ScriptedReply::json(200, R"({"text":")" + QByteArray(2000, 'b') + R"("})"),
         QString(2000, QLatin1Char('b')), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Queued before the recording ends, because stopping is what sends the request.
        server.enqueue(c.reply);
        ASSERT_EQ(start(), std::nullopt);
        const SpeechOutcome o = stop();
        EXPECT_EQ(o.text, c.text);
        if (c.text) {
            EXPECT_EQ(o.error, std::nullopt);
        } else if (c.prefix) {
            ASSERT_TRUE(o.error);
            EXPECT_TRUE(o.error->startsWith(c.error)) << o.error->toStdString();
            // The prefix alone would tell the user nothing, so the message must be longer than it.
            EXPECT_GT(o.error->size(), c.error.size()) << "the failure's text follows";
        } else {
            EXPECT_EQ(o.error, c.error);
        }
        EXPECT_FALSE(QFile::exists(mic->lastPath));
    }
}

TEST_F(DesktopSpeech, CancelDisposeAndDestructionDeleteTheRecording) {
    ASSERT_EQ(start(), std::nullopt);
    const QString first = mic->lastPath;
    ASSERT_TRUE(QFile::exists(first));
    speech->cancel();
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(speech->isRecording());
    EXPECT_FALSE(mic->recording);

    // Destroyed while a transcription runs: the answer is dropped, the file
    // still goes.
    ASSERT_EQ(start(), std::nullopt);
    const QString second = mic->lastPath;
    server.enqueue(ScriptedReply::delayed(ScriptedReply::json(200, R"({"text":"x"})"), 200));
    bool answered = false;
    speech->stopAndTranscribe(QStringLiteral("hi"), [&](const SpeechOutcome&) { answered = true; });
    // Makes sure the upload has reached the server before the service is destroyed; the 200 ms
    // delay keeps the answer outstanding.
    ASSERT_TRUE(server.waitForRequests(1));
    speech.reset();
    // The deletion may finish after the destructor returns, so it is polled.
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(second); }, 5000));
    // The condition is never met, so this lets 300 ms pass, longer than the delayed reply, giving
    // a late answer the chance to arrive.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(answered);

    // Disposed while recording: the file goes and later starts fail.
    speech = std::make_unique<DesktopSpeechService>(std::make_unique<FakeAudioRecorder>(mic));
    ASSERT_EQ(start(), std::nullopt);
    const QString third = mic->lastPath;
    speech->dispose();
    EXPECT_FALSE(QFile::exists(third));
    // Any message will do here; nullopt would mean that a disposed service had begun recording.
    EXPECT_NE(start(), std::nullopt);
}

}  // namespace
}  // namespace tijorix
