// Voice entry (run by the main of app_state_bench.cpp):
//   - 10,000 spoken sentences turned into drafts through the application
//     state without an AI key (draftFromVoice: the offline parser, each
//     answer delivered on the event loop as the screen gets it); the counter
//     sentences_per_s;
//   - the longest gap of the GUI thread while one recording (10 seconds of
//     16 kHz audio, 320 KB) is transcribed by a slow loopback server that
//     answers after 1.5 seconds: a 5 ms timer on the GUI thread, its largest
//     interval reported as max_gui_gap_ms. The loopback server runs on the
//     same thread, so its own reading of the upload is counted too (an upper
//     bound for the app's share).
//
//   build/tijorix_app_bench --benchmark_filter=Voice

#include "../bench_shop.h"
#include "ai/ai_service.h"
#include "ai/desktop_speech_service.h"
#include "settings/api_config.h"
#include "support/fake_audio_recorder.h"
#include "support/fake_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace tijorix;

namespace {

QString smallShop() {
    DemoOptions opt = DemoOptions::bench(1000);
    opt.now = *Timestamp::parse(QStringLiteral("2026-03-15T18:00:00"));
    return bench::generatedShop(QStringLiteral("/tmp/tijorix_app_bench/voice_1k"), opt);
}

void BM_VoiceDraftOffline10k(benchmark::State& st) {
    bench::OpenShop shop(smallShop(), QStringLiteral("voice_work.db"));
    shop.services->apiConfig().setGroqKey(QString());
    const QStringList sentences{
        QStringLiteral("Ramesh ko 2 packet tel 240 cash diya"),
        QString::fromUtf8("Tirmal ji ko ₹450 ka tel udhaar diya"),
        QString::fromUtf8("Ramesh ne ₹500 cash jama kiye"),
        QString::fromUtf8("Dukaan ka bijli bill ₹1200 kharch"),
        QStringLiteral("20 packet Parle-G add karo rate 10 stock 50"),
        QString::fromUtf8("Wholesaler se ₹8000 ka maal kharida"),
        QStringLiteral("Maggie ka stock 30 kar do"),
        QString::fromUtf8("राम को 3 साबुन 90 रुपये में बेचा"),
    };
    constexpr int kSentences = 10000;
    for (auto _ : st) {
        int done = 0;
        for (int i = 0; i < kSentences; ++i)
            shop.state->draftFromVoice(sentences.at(i % sentences.size()), [&done](std::optional<DraftEntry> d) {
                benchmark::DoNotOptimize(d);
                ++done;
            });
        while (done < kSentences) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    st.counters["sentences_per_s"] =
        benchmark::Counter(kSentences, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_VoiceDraftOffline10k)->Unit(benchmark::kMillisecond);

void BM_VoiceTranscribeGuiGap(benchmark::State& st) {
    bench::OpenShop shop(smallShop(), QStringLiteral("voice_work.db"));
    testing::FakeHttpServer server;
    server.setDefaultReply(testing::ScriptedReply::delayed(
        testing::ScriptedReply::json(200, R"({"text":"Ramesh ko 2 packet tel 240 cash diya"})"), 1500));
    shop.services->apiConfig().setGroqKey(QStringLiteral("gsk_bench"));
    shop.services->apiConfig().setAiBaseUrl(server.baseUrl());
    auto mic = std::make_shared<testing::FakeMic>();
    mic->bytesOnStop = 44 + 10 * 32000;
    qint64 worst = 0;
    bool understood = true;
    for (auto _ : st) {
        DesktopSpeechService speech(std::make_unique<testing::FakeAudioRecorder>(mic));
        QEventLoop loop;
        bool started = false;
        speech.start([&](const std::optional<QString>& message) {
            started = !message;
            loop.quit();
        });
        loop.exec();
        if (!started) {
            st.SkipWithError("the recording did not start");
            return;
        }
        std::optional<SpeechOutcome> outcome;
        QElapsedTimer gap;
        QTimer tick;
        tick.setInterval(5);
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] { worst = std::max(worst, gap.restart()); });
        gap.start();
        tick.start();
        speech.stopAndTranscribe(QStringLiteral("hi"), [&](const SpeechOutcome& o) {
            outcome = o;
            loop.quit();
        });
        worst = std::max(worst, gap.restart());  // the call itself
        if (!outcome) loop.exec();
        tick.stop();
        understood = understood && outcome->text.has_value();
    }
    if (!understood) st.SkipWithError("the loopback transcription failed");
    st.counters["max_gui_gap_ms"] = static_cast<double>(worst);
}
BENCHMARK(BM_VoiceTranscribeGuiGap)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
