/*
 * Runs the voice transcribe command on small made-up recordings and checks its output, exit codes
 * and messages. A test writes a recording, stores a key and the fake server's address through the
 * config commands, queues a reply and runs the command while the server answers. The order
 * matters: before the key is stored the command refuses to start, and a case without a queued
 * reply must fail before it calls the service.
 */
#include "cli_fixture.h"

#include <QFile>

namespace {

using tijorix::testing::FakeHttpServer;
using tijorix::testing::ScriptedReply;

// A recording on the command line: sent to the speech service (here a
// loopback server) and printed as one line; every refusal a message and
// exit code 1 with nothing on standard output.
class VoiceTranscribeCliTest : public CliTest {
protected:
    // Makes a file of the given size: the four letters RIFF, then filler, so 4096 gives 4 + 4092
    // bytes. Below 4 the size is still 4. The file is closed when f goes out of scope, so it is
    // complete on return.
    QString write(const QString& name, qint64 size) {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("RIFF") + QByteArray(std::max<qint64>(0, size - 4), '\x05'));
        return path;
    }
    // Both settings are needed: the key lets the command start, the address sends its call to the
    // fake server.
    void useServer() {
        ASSERT_EQ(cli({"config", "set-ai-key", "gsk_cli_voice"}).code, 0);
        ASSERT_EQ(cli({"config", "set-ai-base-url", server.baseUrl()}).code, 0);
    }
    FakeHttpServer server;
};

TEST_F(VoiceTranscribeCliTest, PrintsTheTranscriptOnOneLine) {
    useServer();
    const QString wav = write(QStringLiteral("rec.wav"), 4096);
    // Blanks at both ends, a line break and a double blank: they are trimmed or folded to single
    // blanks, and one line break ends the output.
    server.enqueue(ScriptedReply::json(200, R"({"text":" Ramesh ko\n500 rupaye  diye "})"));
    const Result r = cliWhileServing({"voice", "transcribe", wav, "--language", "or"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray("Ramesh ko 500 rupaye diye\n"));
    // ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().path, QByteArray("/openai/v1/audio/transcriptions"));
    EXPECT_FALSE(server.requests().first().body.contains("name=\"language\""));  // Odia: none sent
    EXPECT_TRUE(QFile::exists(wav));  // the user's file is left alone
}

TEST_F(VoiceTranscribeCliTest, RefusalsFailWithAMessage) {
    const QString wav = write(QStringLiteral("rec.wav"), 4096);
    // Has to run before useServer(), while no key is stored.
    const Result noKey = cli({"voice", "transcribe", wav});
    EXPECT_EQ(noKey.code, 1);
    EXPECT_TRUE(noKey.out.isEmpty());
    EXPECT_TRUE(noKey.err.contains(QStringLiteral("no AI key"))) << noKey.err.toStdString();

    useServer();
    struct Case {
        const char* what;
        QString file;
        // Left empty when the file itself is refused, so no call is expected.
        std::optional<ScriptedReply> reply;
        const char* message;
    };
    // 44 bytes is the length of a plain WAV header without any sound after it. The last row sends
    // 5000 letters against a limit of 2000: a transcript that is too long is refused, not cut.
    const Case cases[] = {
        {"empty WAV", write(QStringLiteral("empty.wav"), 44), std::nullopt, "too short"},
        {"missing file", dir.path() + QStringLiteral("/none.wav"), std::nullopt, "no such file"},
        {"refused", wav, ScriptedReply::json(401, R"({"error":"bad key"})"), "Cloud speech error (401)"},
        {"no transcript", wav, ScriptedReply::json(200, R"({"words":[]})"), "nothing understood"},
        {"not JSON", wav, ScriptedReply::json(200, "<html>"), "transcription failed"},
        {"too long", wav, ScriptedReply::json(200, R"({"text":")" + QByteArray(5000, 'a') + R"("})"),
         "longer than 2000"},
    };
    for (const Case& c : cases) {
        if (c.reply) server.enqueue(*c.reply);
        const Result r = cliWhileServing({"voice", "transcribe", c.file});
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_TRUE(r.out.isEmpty()) << c.what;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.what << ": " << r.err.toStdString();
    }
    // No file named is a wrong command line, so exit 2 and not 1.
    EXPECT_EQ(cli({"voice", "transcribe"}).code, 2);
}

}  // namespace
