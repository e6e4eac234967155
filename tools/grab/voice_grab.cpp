/*
 * Saves the voice entry screen in three situations and two themes, six pictures in all. A table
 * gives each shot its name, sentence, size and whether the screen is embedded; a sentence is
 * parsed into a draft, while an empty one starts a recording instead. Both kinds of work finish
 * after the call that starts them, so the test waits for the screen to report its state before it
 * grabs. A fake microphone and a fake HTTP server stand in for the real ones.
 */
#include "grab_dir.h"
#include "screen_test.h"
#include "ai/desktop_speech_service.h"
#include "ai/voice_screen.h"
#include "settings/api_config.h"
#include "support/fake_audio_recorder.h"
#include "support/fake_http_server.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// Pictures of voice entry for a person to look at: a sale under review (the
// customer and category drop-downs), an inventory draft, and a recording in
// progress, in both themes, on its own page (wide) and as a tab (narrow).
class VoiceGrab : public ui::testing::ScreenTest {};

TEST_F(VoiceGrab, LightAndDark) {
    const QString dir = grab::dir();
    locale.setLanguage(QStringLiteral("hi"));
    ensureBusiness(QStringLiteral("Sharma Kirana & General Store"));
    addCustomer(QStringLiteral("Tirmal ji"), 1200);
    addCustomer(QStringLiteral("Ramesh Kumar"));
    env.services().apiConfig().setGroqKey(QStringLiteral("gsk_grab"));
    FakeHttpServer server;
    // Requests to the AI address reach this local server, which closes the connection without a
    // reply, so the drafts don't depend on a network or a model's answer.
    server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
    env.services().apiConfig().setAiBaseUrl(server.baseUrl());
    // One microphone is shared by the recorders of all rounds, while each recorder is handed over
    // to its own screen.
    auto mic = std::make_shared<FakeMic>();

    struct Shot {
        const char* name;
        QString sentence;  // empty: a recording in progress
        QSize size;
        bool embedded;
    };
    // The heights are far larger than a real window's, which leaves room for a long draft in one
    // picture.
    const Shot shots[] = {
        {"sale", QStringLiteral("Tirmal ji ko 125000 ka maal udhaar diya"), {1280, 1500}, false},
        {"inventory", QStringLiteral("20 packet Parle-G add karo rate 10 stock 50"), {420, 1700}, true},
        {"recording", QString(), {420, 900}, true},
    };
    for (bool dark : {false, true}) {
        theme.toggleTheme(dark);
        for (const Shot& shot : shots) {
            QWidget window;
            auto* host = new QVBoxLayout(&window);
            host->setContentsMargins(0, 0, 0, 0);
            auto* screen = new ui::VoiceScreen(ctx, shot.embedded, std::make_unique<FakeAudioRecorder>(mic));
            host->addWidget(screen);
            ui::AppTheme::apply(*qApp, dark);
            ui::AppTheme::applyTo(&window, dark);
            ui::testing::showAt(window, shot.size.width(), shot.size.height());
            if (shot.sentence.isEmpty()) {
                screen->startListening();
                // Recording need not have begun when startListening() returns, so this waits up to
                // five seconds for it.
                waitUntil([&] { return screen->isListening(); }, 5000);
                // The condition is never true, so this works as a plain delay of half a second.
                waitUntil([] { return false; }, 500);  // the pulse partway
            } else {
                screen->sentenceBox()->setText(shot.sentence);
                screen->parseEntry(shot.sentence);
                // The draft is there only once parsing has ended; a grab before that would catch
                // the screen still at work. The wait is limited to ten seconds.
                waitUntil([&] { return !screen->isParsing(); }, 10000);
            }
            // The content has changed since the first showing, so the window is shown at its size
            // once more before the grab.
            ui::testing::showAt(window, shot.size.width(), shot.size.height());
            window.grab().save(dir + QStringLiteral("/voice_%1_%2.png").arg(QLatin1String(shot.name),
                                                                              dark ? "dark" : "light"));
            // Ends the recording while the screen still exists; the window and its screen are
            // destroyed right after this.
            screen->speech().cancel();
        }
    }
}

}  // namespace
}  // namespace tijorix::testing
