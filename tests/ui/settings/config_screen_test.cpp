// "Cloud & AI Setup": each connection test asks with the values in the
// fields and says what came back (against a local server), and Save stores
// the trimmed values (the default project for an empty one), or says that it
// could not, never "saved" then.

#include "settings/config_screen.h"

#include "components/inline_alert.h"
#include "platform/platform.h"
#include "screen_test.h"
#include "settings/api_config.h"
#include "support/failing_preferences_store.h"
#include "support/fake_http_server.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tijorix::ui {
namespace {

using tijorix::testing::FakeHttpServer;
using tijorix::testing::ScriptedReply;

// The fixture points both connection tests at one local server, so what that server recorded
// proves what the screen sent. gtest builds a new fixture for each test, so neither queued replies
// nor recorded requests carry over.
class ConfigScreenTest : public testing::ScreenTest {
protected:
    ConfigScreenTest() {
        // A request without a scripted reply gets a closed connection, so it can't pass for a
        // successful answer.
        server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
        // The key is stored before the screen is built, because the first test expects to find it
        // already in the field.
        services().apiConfig().setGroqKey(QStringLiteral("gsk_saved"));
        EXPECT_TRUE(services().apiConfig().setAiBaseUrl(server.baseUrl()));
        screen = std::make_unique<ConfigScreen>(ctx);
        screen->setFirestoreBase(server.baseUrl());
        show(*screen, 900, 1200);
    }
    // Passes the key on as typed, blanks included, so trimming is left to the screen. Returns the
    // text shown once the test has ended.
    QString aiTest(const QString& key) {
        screen->aiKeyField()->setText(key);
        screen->testAi();
        // The answer arrives asynchronously. Reading the label before the flag clears would give
        // the text of an earlier test.
        EXPECT_TRUE(waitFor([&] { return !screen->isTestingAi(); }, 15000));
        return screen->aiResult()->text();
    }
    QString cloudTest(const QString& project) {
        screen->projectField()->setText(project);
        screen->testCloud();
        EXPECT_TRUE(waitFor([&] { return !screen->isTestingCloud(); }, 15000));
        return screen->cloudResult()->text();
    }

    // Declared before the screen and so destroyed after it: the server is still there while the
    // screen goes.
    FakeHttpServer server;
    std::unique_ptr<ConfigScreen> screen;
};

TEST_F(ConfigScreenTest, ConnectionTestsUseTheFieldsAndSayWhatCameBack) {
    EXPECT_EQ(screen->aiKeyField()->text(), QStringLiteral("gsk_saved"));
    EXPECT_EQ(screen->aiKeyField()->echoMode(), QLineEdit::Password);

    // Two spaces count as no key: the offline text appears and the server sees no request at all.
    EXPECT_EQ(aiTest(QStringLiteral("  ")), QStringLiteral("Offline Smart NLP Mode active. (Groq key optional)"));
    EXPECT_EQ(server.requests().size(), 0);
    // A 200 is enough to count as connected, even with an empty list of choices.
    server.enqueue(ScriptedReply::json(200, R"({"choices":[]})"));
    EXPECT_EQ(aiTest(QStringLiteral(" gsk_typed ")), QStringLiteral("Groq Cloud LLM Connected (200 OK)"));
    EXPECT_EQ(server.requests().last().header("Authorization"), QByteArray("Bearer gsk_typed"));
    EXPECT_TRUE(server.requests().last().body.contains("\"max_tokens\":5"));
    server.enqueue(ScriptedReply::json(401, "{}"));
    EXPECT_EQ(aiTest(QStringLiteral("gsk_wrong")), QStringLiteral("Groq returned 401. Offline NLP active."));
    EXPECT_FALSE(screen->aiResult()->property("good").toBool());

    EXPECT_EQ(cloudTest(QString()), QStringLiteral("Project ID khali hai."));
    // A 404 still shows that the endpoint answers, so it counts as reachable; the 500 further down
    // does not.
    server.enqueue(ScriptedReply::json(404, "{}"));
    EXPECT_EQ(cloudTest(QStringLiteral("my-shop")), QStringLiteral("Firebase Firestore endpoint reachable (404)"));
    EXPECT_EQ(server.requests().last().path, QByteArray("/v1/projects/my-shop/databases/(default)/documents"));
    EXPECT_FALSE(server.requests().last().hasHeader("Authorization"));
    server.enqueue(ScriptedReply::json(500, "{}"));
    // The slashes are percent-encoded, so the project stays a single path segment: "a/../b" is
    // sent as "a%2F..%2Fb" and can't climb to another path.
    EXPECT_EQ(cloudTest(QStringLiteral("a/../b")), QStringLiteral("Firestore returned HTTP 500"));
    EXPECT_EQ(server.requests().last().path, QByteArray("/v1/projects/a%2F..%2Fb/databases/(default)/documents"));

    // Nobody answering: a failed test (never "good"), and the offline engines carry on.
    screen->setFirestoreBase(QStringLiteral("http://127.0.0.1:1"));
    EXPECT_EQ(cloudTest(QStringLiteral("my-shop")),
              QStringLiteral("Could not connect. Local SQLite Database active (100% offline safe)"));
    EXPECT_FALSE(screen->cloudResult()->property("good").toBool());
}

TEST(ConfigScreenCloudBadge, ShowsTheLiveStateNotAFixedConnected) {
    struct Case {
        bool configured;
        CloudBackupStatus last;
        QString text;
        PillTone tone;
    };
    // The time loses its year, seconds and the month's leading zero: 2026-03-15T10:05 becomes
    // "15/3 10:05". An empty status means no backup was made, which is a warning only when the
    // cloud is configured.
    const Case cases[] = {
        {false, {}, QStringLiteral("Firebase: Not set up"), PillTone::Neutral},
        {true, {}, QStringLiteral("Firebase: No backup yet"), PillTone::Warning},
        {true, {QStringLiteral("2026-03-15T10:05:00.000"), QStringLiteral("complete"), {}},
         QStringLiteral("Firebase: Backed up 15/3 10:05"), PillTone::Success},
        {true, {QStringLiteral("2026-03-15T10:05:00.000"), QStringLiteral("incomplete"), {}},
         QStringLiteral("Firebase: Last backup incomplete (15/3 10:05)"), PillTone::Danger},
    };
    for (const Case& c : cases) {
        const auto [text, tone] = ConfigScreen::cloudBadge(c.configured, c.last);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(tone, c.tone) << c.text.toStdString();
    }
}

// The good save comes first, so the alert count of 1 is the baseline that the failed save must
// leave unchanged.
TEST_F(ConfigScreenTest, SaveStoresTrimmedValuesOrSaysItCouldNot) {
    QSignalSpy alerts(&state(), &AppState::alertRaised);
    screen->aiKeyField()->setText(QStringLiteral("  gsk_new  "));
    // Three blanks trim to nothing, so the default project is stored and also written back into
    // the field.
    screen->projectField()->setText(QStringLiteral("   "));
    screen->cloudKeyField()->setText(QStringLiteral(" AIzaNew "));
    ASSERT_TRUE(screen->save());
    EXPECT_EQ(services().apiConfig().groqKey(), QStringLiteral("gsk_new"));
    EXPECT_EQ(services().apiConfig().firebaseProject(), ApiConfig::defaultFirebaseProject());
    EXPECT_EQ(services().apiConfig().firebaseApiKey(), QStringLiteral("AIzaNew"));
    EXPECT_EQ(screen->projectField()->text(), ApiConfig::defaultFirebaseProject());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().first().value<AppAlert>().title, QStringLiteral("Configuration Saved"));
    EXPECT_EQ(screen->notice()->text(), ConfigScreen::savedText());

    // The store is swapped under the open screen, so the same fields and the same save() now meet
    // a write that fails.
    Platform::setPrefs(std::make_shared<tijorix::testing::FailingPreferencesStore>());
    screen->aiKeyField()->setText(QStringLiteral("gsk_lost"));
    EXPECT_FALSE(screen->save());
    // Still the one alert from the first save: a failure is told in the notice only.
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(screen->notice()->tone(), PillTone::Danger);
    EXPECT_TRUE(screen->notice()->text().startsWith(QStringLiteral("Settings save nahi ho payi")));
    EXPECT_EQ(screen->aiKeyField()->text(), QStringLiteral("gsk_lost"));  // what was typed stays
}

}  // namespace
}  // namespace tijorix::ui
