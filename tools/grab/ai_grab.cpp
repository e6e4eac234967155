/*
 * Saves pictures of the AI chat before a question, while the answer is pending and after it has
 * arrived, and of the automation screen after its daily summary. A local fake HTTP server plays
 * the AI service, so the answer is the same fixed text each time. Sample books are entered once;
 * the loops then build new screens for each theme and size, and each chat round queues one reply
 * before it asks.
 */
#include "grab_dir.h"
#include "screen_test.h"
#include "ai/ai_automation_screen.h"
#include "ai/ai_screen.h"
#include "ai/ai_service.h"
#include "settings/api_config.h"
#include "support/fake_http_server.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// Pictures of the assistant's chat (its welcome, and a conversation with a
// Markdown answer from the loopback "cloud") and of the automation hub with
// today's recap, in both themes, wide and narrow.
class AiGrab : public ui::testing::ScreenTest {};

// Uses a heading, bold and italic text, a list, a table, a quote, inline code and a link, so one
// picture shows how each is drawn. The figures are fixed text and not computed: 148000 - 360 =
// 147640 repeats the counter sale and the tea expense entered below, and has to be edited along
// with them.
const char* const kAnswer =
    "### 📊 Is mahine ka profit\n\n"
    "Namaste bhai! Aapki dukaan ka hisaab **bahut badhiya** chal raha hai 🎉\n\n"
    "* **Kul bikri:** ₹1,48,000\n* **Kharcha:** ₹360\n* **Munafa:** ₹1,47,640\n\n"
    "| Cheez | Rakam |\n|---|---|\n| Udhaar baaki | ₹1,800 |\n| GST dena | ₹0 |\n\n"
    "> 💡 *Tip:* Ramesh Kumar ko WhatsApp reminder bhejein. `GSTR-1` 11 tareekh tak file karein.\n\n"
    "Zyada jaankari: [GST portal](https://www.gst.gov.in)";

TEST_F(AiGrab, LightAndDarkWideAndNarrow) {
    const QString dir = grab::dir();
    ensureBusiness(QStringLiteral("Sharma Kirana & General Store"));
    // Kept because the ration sale below is booked on his id.
    const Customer ramesh = addCustomer(QStringLiteral("Ramesh Kumar"), 1800);
    addItem(QStringLiteral("Parle-G Biscuit 250g"), 60, 25, QStringLiteral("pkt"));
    state().addManual(EntryType::sale, QStringLiteral("Counter sales"), QStringLiteral("sales"), 148000);
    state().addManual(EntryType::sale, QStringLiteral("Monthly ration"), QStringLiteral("sales"), 6200, ramesh.id);
    state().addManual(EntryType::expense, QStringLiteral("Chai"), QStringLiteral("chai/food"), 360);

    FakeHttpServer server;
    for (bool dark : {false, true}) {
        theme.toggleTheme(dark);
        for (const QSize& size : {QSize(1280, 760), QSize(420, 860)}) {
            const QString tag =
                QStringLiteral("%1_%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(size.width());
            {
                // Set again in every round, because the end of this block overwrites the key. Both
                // settings are in place before the screen is built and asks anything.
                env.services().apiConfig().setGroqKey(QStringLiteral("gsk_grab"));
                ASSERT_TRUE(env.services().apiConfig().setAiBaseUrl(server.baseUrl()));
                QWidget window;
                auto* host = new QVBoxLayout(&window);
                host->setContentsMargins(0, 0, 0, 0);
                auto* chat = new ui::AiScreen(ctx);
                host->addWidget(chat);
                ui::AppTheme::apply(*qApp, dark);
                ui::AppTheme::applyTo(&window, dark);
                ui::testing::showAt(window, size.width(), size.height());
                QTest::qWait(30);
                window.grab().save(dir + QStringLiteral("/ai_welcome_") + tag + QStringLiteral(".png"));
                // The reply must be queued before ask() sends the request. Its delay of 300
                // outlasts the 100 ms wait below, so the second picture catches the chat before
                // the answer is there.
                server.enqueue(ScriptedReply::delayed(ScriptedReply::chat(QString::fromUtf8(kAnswer)), 300));
                chat->ask(QStringLiteral("Is mahine kitna profit hua?"));
                QTest::qWait(100);
                window.grab().save(dir + QStringLiteral("/ai_typing_") + tag + QStringLiteral(".png"));
                // EXPECT and not ASSERT: after a timeout the test is marked as failed but goes on,
                // so the picture still shows the state the chat was stuck in.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !chat->isLoading(); }, 5000));
                QTest::qWait(60);
                window.grab().save(dir + QStringLiteral("/ai_chat_") + tag + QStringLiteral(".png"));
                env.services().apiConfig().setGroqKey(QString());
            }
            {
                QWidget window;
                auto* host = new QVBoxLayout(&window);
                host->setContentsMargins(0, 0, 0, 0);
                auto* hub = new ui::AiAutomationScreen(ctx);
                host->addWidget(hub);
                ui::AppTheme::apply(*qApp, dark);
                ui::AppTheme::applyTo(&window, dark);
                ui::testing::showAt(window, size.width(), size.height());
                // Started only once the window is shown; the wait below lets the summary finish
                // before the picture is taken.
                hub->generateDailySummary();
                EXPECT_TRUE(QTest::qWaitFor([&] { return !hub->isGenerating(); }, 5000));
                QTest::qWait(60);
                window.grab().save(dir + QStringLiteral("/ai_automation_") + tag + QStringLiteral(".png"));
            }
        }
    }
}

}  // namespace
}  // namespace tijorix::testing
