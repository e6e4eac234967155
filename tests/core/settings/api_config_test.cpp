/*
 * Tests the configuration of the online services: API keys, the Firebase project and the base
 * address from which the chat and transcription URLs are built. Values enter either through
 * setters, which trim and store them, or through init(), which reads what is stored and drops what
 * it can't use. The base address must pass the same kind of check on both paths. Keys go through
 * the installed secret store, and the later tests swap in one held in memory to follow keys moving
 * out of the preferences and to see how refused writes are handled.
 */
#include "settings/api_config.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "platform/private_files.h"
#include "platform/secret_store.h"
#include "support/failing_preferences_store.h"
#include "support/test_env.h"

#include <QDir>
#include <QHash>
#include <QHostAddress>
#include <QUrl>
#include <QStringList>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

using testing::EnvTest;

// Collects every debug-log line written while it is alive.
class LogCapture {
public:
    // Clears what an earlier capture left, since the list is shared by all instances. Captures
    // must therefore not be nested: an inner one would wipe the lines of the outer.
    LogCapture() {
        lines().clear();
        // Qt takes a plain function pointer here, so the lambda can't capture this and has to
        // reach the list through a static function.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            lines() << m;
        });
    }
    // Puts the earlier handler back, so later tests log as before even when a failed ASSERT leaves
    // the test early.
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        static QStringList l;
        return l;
    }

private:
    QtMessageHandler previous_;
};

class ApiConfigTest : public EnvTest {
protected:
    ApiConfig& config() { return env.services().apiConfig(); }
};

TEST_F(ApiConfigTest, DefaultsWhenNothingIsStored) {
    config().init();
    EXPECT_EQ(config().groqKey(), QString());
    EXPECT_FALSE(config().hasGroqKey());
    EXPECT_EQ(config().firebaseProject(), ApiConfig::defaultFirebaseProject());
    // The comparison above would also hold if both sides were empty, so the default is checked on
    // its own.
    EXPECT_FALSE(config().firebaseProject().isEmpty());
    EXPECT_EQ(config().firebaseApiKey(), QString());
    EXPECT_EQ(config().chatCompletionsUrl().toString(),
              QStringLiteral("https://api.groq.com/openai/v1/chat/completions"));
    EXPECT_EQ(config().transcriptionsUrl().toString(),
              QStringLiteral("https://api.groq.com/openai/v1/audio/transcriptions"));
}

TEST_F(ApiConfigTest, InitTrimsStoredValuesAndIgnoresBlankOrForeignOnes) {
    env.prefs().setString("api_config_groq_key", "  gsk_abc  ");
    env.prefs().setString("api_config_firebase_project", "   ");
    env.prefs().setInt("api_config_firebase_api_key", 42);  // not text
    // Both the blanks and the final slash must go, or the joined URL below would contain a double
    // slash after the port.
    env.prefs().setString("api_config_ai_base_url", " http://127.0.0.1:8080/ ");
    config().init();
    EXPECT_EQ(config().groqKey(), QStringLiteral("gsk_abc"));
    EXPECT_TRUE(config().hasGroqKey());
    EXPECT_EQ(config().firebaseProject(), ApiConfig::defaultFirebaseProject());
    EXPECT_EQ(config().firebaseApiKey(), QString());
    EXPECT_EQ(config().chatCompletionsUrl().toString(),
              QStringLiteral("http://127.0.0.1:8080/openai/v1/chat/completions"));
}

TEST_F(ApiConfigTest, SettersTrimKeepAndStore) {
    config().setGroqKey("  gsk_new \n");
    config().setFirebaseConfig("  my-shop-123 ", " AIzaKey ");
    EXPECT_EQ(config().groqKey(), QStringLiteral("gsk_new"));
    EXPECT_EQ(env.prefs().getString("api_config_groq_key"), QStringLiteral("gsk_new"));
    EXPECT_EQ(env.prefs().getString("api_config_firebase_project"), QStringLiteral("my-shop-123"));
    EXPECT_EQ(env.prefs().getString("api_config_firebase_api_key"), QStringLiteral("AIzaKey"));

    // A blank project restores the default and stores its name, rather than leaving my-shop-123 or
    // an empty value on record.
    config().setFirebaseConfig("   ", "");
    EXPECT_EQ(config().firebaseProject(), ApiConfig::defaultFirebaseProject());
    EXPECT_EQ(env.prefs().getString("api_config_firebase_project"), ApiConfig::defaultFirebaseProject());

    // Only blanks remain after the earlier gsk_new, so trimming leaves no key and the old one is
    // dropped.
    config().setGroqKey("   ");
    EXPECT_FALSE(config().hasGroqKey());
}

TEST_F(ApiConfigTest, SavedValuesSurviveARestart) {
    const QString file = QDir(env.dir()).filePath("prefs.ini");
    Platform::setPrefs(std::make_shared<IniPreferencesStore>(file));
    config().setGroqKey("gsk_saved");
    config().setFirebaseConfig("shop-cloud", "AIzaSaved");
    ASSERT_TRUE(config().setAiBaseUrl("http://127.0.0.1:9/"));

    // A second store on the same file, read by a new ApiConfig, proves that the values come from
    // disk and not from the memory of the first pair.
    Platform::setPrefs(std::make_shared<IniPreferencesStore>(file));
    auto fresh = std::make_shared<ApiConfig>();
    fresh->init();
    EXPECT_EQ(fresh->groqKey(), QStringLiteral("gsk_saved"));
    EXPECT_EQ(fresh->firebaseProject(), QStringLiteral("shop-cloud"));
    EXPECT_EQ(fresh->firebaseApiKey(), QStringLiteral("AIzaSaved"));
    // The address was given with a final slash and is kept without it.
    EXPECT_EQ(fresh->aiBaseUrl(), QStringLiteral("http://127.0.0.1:9"));
}

TEST_F(ApiConfigTest, BaseAddressAcceptsHttpsOrPlainHttpOnlyToThisComputer) {
    struct Case { const char* input; bool accepted; const char* chatUrl; };
    const Case cases[] = {
        {"https://proxy.example.in/groq/", true, "https://proxy.example.in/groq/openai/v1/chat/completions"},
        {"http://localhost:5000", true, "http://localhost:5000/openai/v1/chat/completions"},
        {"http://127.0.0.1:8080/v", true, "http://127.0.0.1:8080/v/openai/v1/chat/completions"},
        {"http://[::1]:8080", true, "http://[::1]:8080/openai/v1/chat/completions"},
        // The key would travel in the clear across a network.
        {"http://api.groq.com", false, nullptr},
        {"http://192.168.1.5:8080", false, nullptr},
        {"http://localhost.attacker.in", false, nullptr},
        {"http://127.0.0.1.nip.io", false, nullptr},
        {"", true, "https://api.groq.com/openai/v1/chat/completions"},  // blank restores the default
        {"ftp://example.com", false, nullptr},
        {"file:///etc/passwd", false, nullptr},
        {"not a url", false, nullptr},
        {"https://example.com/?a=1", false, nullptr},
        {"https://user:pw@example.com", false, nullptr},
    };
    for (const auto& c : cases) {
        // Resets to a known address in each round. A refused input must leave it in place, so
        // cases without a chatUrl expect port 1 below; without the reset they would see whatever
        // the last accepted case had set.
        ASSERT_TRUE(config().setAiBaseUrl("http://127.0.0.1:1"));
        EXPECT_EQ(config().setAiBaseUrl(QString::fromUtf8(c.input)), c.accepted) << c.input;
        const QString expected = c.chatUrl ? QString::fromUtf8(c.chatUrl)
                                           : QStringLiteral("http://127.0.0.1:1/openai/v1/chat/completions");
        EXPECT_EQ(config().chatCompletionsUrl().toString(), expected) << c.input;
    }
}

TEST_F(ApiConfigTest, StoredPlainHttpAddressOfAnotherHostIsNotUsed) {
    // Written straight to the preferences, past the check in setAiBaseUrl(), so init() has to
    // reject it by itself.
    env.prefs().setString("api_config_ai_base_url", "http://proxy.example.in");
    config().init();
    EXPECT_EQ(config().aiBaseUrl(), ApiConfig::defaultAiBaseUrl());
}

TEST_F(ApiConfigTest, BadStoredBaseAddressKeepsDefaultAndLogsWithoutTheKey) {
    env.prefs().setString("api_config_groq_key", "gsk_top_secret_value");
    env.prefs().setString("api_config_ai_base_url", "javascript:alert(1)");
    // Installed after the setup and before init(), so that only lines from the two calls below are
    // counted.
    LogCapture log;
    config().init();
    config().setGroqKey("gsk_other_secret");
    EXPECT_EQ(config().aiBaseUrl(), ApiConfig::defaultAiBaseUrl());
    // The one line comes from the bad address, so storing a key logs nothing. This has to be an
    // ASSERT because first() below needs a list that isn't empty.
    ASSERT_EQ(LogCapture::lines().size(), 1);
    EXPECT_TRUE(LogCapture::lines().first().startsWith("ApiConfig init error: "));
    for (const QString& line : LogCapture::lines()) {
        // Both keys used here contain this word, so one search covers the loaded key and the newly
        // set one.
        EXPECT_FALSE(line.contains("secret")) << line.toStdString();
    }
}

// Plain http is let through to exactly the hosts Qt's network module calls
// loopback (the check itself is written without that module).
TEST_F(ApiConfigTest, PlainHttpOnlyWhereQtSeesLoopback) {
    const char* hosts[] = {"127.0.0.1", "127.255.3.4", "128.0.0.1", "10.0.0.1", "[::1]", "[::2]",
                           "[0:0:0:0:0:0:0:1]", "[::ffff:127.0.0.1]", "[::ffff:10.0.0.1]", "[fe80::1]",
                           "LOCALHOST", "127.1", "0x7f.0.0.1", "2130706433", "example.in"};
    for (const char* h : hosts) {
        const QUrl url(QStringLiteral("http://") + QLatin1String(h) + QStringLiteral(":8080"));
        const QHostAddress address(url.host());
        const bool qtLoopback = url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
                                (!address.isNull() && address.isLoopback());
        // A host that QUrl itself rejects must be refused too, whatever the loopback test says.
        EXPECT_EQ(config().setAiBaseUrl(url.toString()), url.isValid() && qtLoopback) << h;
    }
}

}  // namespace
}  // namespace tijorix

namespace tijorix {
namespace {

// A credential store in memory; `refuse` makes every write fail.
class MemoryCredentialStore final : public SecretStore {
public:
    std::optional<QString> read(const QString& key) override {
        if (!map.contains(key)) return std::nullopt;
        return map.value(key);
    }
    // The refusal comes before any change, so a failed write leaves the old value in place. An
    // empty value deletes the entry, and read() then reports nothing stored instead of an empty
    // key.
    void write(const QString& key, const QString& value) override {
        if (refuse) throw FileWriteError(QStringLiteral("the credential store"), QStringLiteral("refused"));
        if (value.isEmpty()) map.remove(key);
        else map.insert(key, value);
    }
    // Unlike write(), this works even while refuse is set.
    void remove(const QString& key) override { map.remove(key); }
    bool isSystemStore() const override { return true; }
    // Public so that tests can plant entries and inspect them without going through ApiConfig.
    QHash<QString, QString> map;
    bool refuse = false;
};

TEST_F(ApiConfigTest, KeysLiveInTheCredentialStoreAndMoveThereFromThePreferences) {
    auto store = std::make_shared<MemoryCredentialStore>();
    Platform::setSecrets(store);
    // What an older version left in the preferences file moves at start.
    env.prefs().setString("api_config_groq_key", " gsk_from_file ");
    env.prefs().setString("api_config_firebase_api_key", "AIzaOld");
    // An entry already in the credential store loses to the one found in the preferences:
    // gsk_stale is overwritten by the trimmed gsk_from_file.
    store->map.insert(QStringLiteral("api_config_groq_key"), QStringLiteral("gsk_stale"));
    config().init();
    EXPECT_EQ(config().groqKey(), QStringLiteral("gsk_from_file"));
    EXPECT_EQ(config().firebaseApiKey(), QStringLiteral("AIzaOld"));
    EXPECT_EQ(store->map.value("api_config_groq_key"), QStringLiteral("gsk_from_file"));
    EXPECT_FALSE(env.prefs().contains("api_config_groq_key"));
    EXPECT_FALSE(env.prefs().contains("api_config_firebase_api_key"));

    // New keys go to the store only; the project id stays a preference.
    config().setGroqKey("gsk_new");
    config().setFirebaseConfig("shop-cloud", "AIzaNew");
    EXPECT_EQ(store->map.value("api_config_groq_key"), QStringLiteral("gsk_new"));
    EXPECT_EQ(store->map.value("api_config_firebase_api_key"), QStringLiteral("AIzaNew"));
    EXPECT_FALSE(env.prefs().contains("api_config_groq_key"));
    EXPECT_EQ(env.prefs().getString("api_config_firebase_project"), QStringLiteral("shop-cloud"));
    // Looks through every preference, so a copy of the key under some other name would be found as
    // well.
    for (const QString& key : env.prefs().keys())
        EXPECT_FALSE(env.prefs().getString(key).value_or(QString()).contains(QStringLiteral("gsk_")));
}

TEST_F(ApiConfigTest, AKeyThatCannotBeStoredIsReportedAndOneThatCannotMoveKeepsWorking) {
    auto store = std::make_shared<MemoryCredentialStore>();
    store->refuse = true;
    Platform::setSecrets(store);
    env.prefs().setString("api_config_groq_key", "gsk_left_behind");
    // The refused move must not escape from init(). The preference has to survive it, since it is
    // then the only copy of the key.
    config().init();
    EXPECT_EQ(config().groqKey(), QStringLiteral("gsk_left_behind"));  // still in the file, still used
    EXPECT_TRUE(env.prefs().contains("api_config_groq_key"));
    // An explicit change is different from the move at start: the caller must learn that the new
    // key wasn't stored.
    EXPECT_THROW(config().setGroqKey("gsk_new"), FileWriteError);

    // Without a credential store a key that cannot reach the file is an error too.
    Platform::setSecrets(std::make_shared<PreferencesSecretStore>());
    Platform::setPrefs(std::make_shared<testing::FailingPreferencesStore>());
    // Accepts any standard exception, since here the failure comes from the preferences and not
    // from the credential store.
    EXPECT_THROW(config().setGroqKey("gsk_new"), std::exception);
}

}  // namespace
}  // namespace tijorix
