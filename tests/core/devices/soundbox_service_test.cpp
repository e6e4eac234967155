/*
 * Checks what the soundbox says when a payment arrives: the sentence, voice, wording of the
 * amount, stored preferences, and what happens when the speech engine fails. Most tests put a
 * recording engine in place of the platform's and call the service directly. The last one goes
 * through the payment listener instead, to show that a payment notice reaches the soundbox without
 * a direct call.
 */
#include "devices/soundbox_service.h"

#include "platform/platform.h"
#include "payments/upi_listener_service.h"
#include "support/app_state_env.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace tijorix {
namespace {

using testing::AppStateTest;
using testing::EnvTest;

// A speech engine that records what it was asked, with the voice settings,
// and fails its first `failures` calls.
class FlakySpeech final : public TextToSpeech {
public:
    struct Call {
        QString text;
        QString language;
        double rate, pitch, volume;
    };
    // Counts down with each failed call: with 1, the first call throws and the second succeeds.
    int failures = 0;
    QList<Call> calls;
    void speak(const QString& text, const QString& language, double rate, double pitch, double volume) override {
        // Recorded before the possible exception, so failed attempts show up in `calls` too and
        // retries can be counted.
        calls << Call{text, language, rate, pitch, volume};
        if (failures > 0) {
            --failures;
            throw std::runtime_error("engine not ready");
        }
    }
};

class SoundboxTest : public EnvTest {
protected:
    // The member `speech` is initialised before this body runs, although it is declared further
    // down, so the engine exists when it is handed to the platform.
    SoundboxTest() {
        Platform::setTts(speech);
    }

    SoundboxService& box() { return env.services().soundbox(); }
    // Shared with the platform, so the test can read the recorded calls and set failures while the
    // service uses the same engine.
    std::shared_ptr<FlakySpeech> speech = std::make_shared<FlakySpeech>();
};

TEST_F(SoundboxTest, EveryLanguageHasItsSentenceAndVoice) {
    struct Case {
        const char* code;
        const char* locale;
        const char* sentence;
    };
    const Case cases[] = {
        {"mr", "mr-IN", "Tijorix var 500 rupaye prapta jhale!"},
        {"gu", "gu-IN", "Tijorix par 500 rupiya malya!"},
        {"ta", "ta-IN", "Tijorix il 500 roobai petrappattadhu!"},
        {"te", "te-IN", "Tijorix lo 500 roopayalu andukunnamu!"},
        {"bn", "bn-IN", "Tijorix e 500 taka peyechhi!"},
        {"kn", "kn-IN", "Tijorix nalli 500 roopayi sweekarisalagide!"},
        {"ml", "ml-IN", "Tijorix il 500 roopa labhichu!"},
        {"or", "or-IN", "Tijorix re 500 tanka prapta hela!"},
        {"en", "en-IN", "Received Rupees 500 on Tijorix!"},
        {"hi", "hi-IN", "Tijorix pe 500 rupaye prapt hue!"},
        {"pa", "hi-IN", "Tijorix pe 500 rupaye prapt hue!"},  // not in the list: Hindi
        {"", "hi-IN", "Tijorix pe 500 rupaye prapt hue!"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the single call found afterwards belongs to this
        // language.
        speech->calls.clear();
        box().announcePayment(500, QString::fromLatin1(c.code));
        ASSERT_EQ(speech->calls.size(), 1) << c.code;
        EXPECT_EQ(speech->calls[0].text, QString::fromUtf8(c.sentence)) << c.code;
        EXPECT_EQ(speech->calls[0].language, QString::fromLatin1(c.locale)) << c.code;
        // Rate, pitch and volume are the same for every language; only the sentence and the voice
        // change.
        EXPECT_DOUBLE_EQ(speech->calls[0].rate, 0.45);
        EXPECT_DOUBLE_EQ(speech->calls[0].pitch, 1.0);
        EXPECT_DOUBLE_EQ(speech->calls[0].volume, 1.0);
    }
}

TEST_F(SoundboxTest, AmountsAreWholeOrTwoDecimals) {
    struct Case {
        double amount;
        const char* text;
    };
    const Case cases[] = {
        {500, "500"},        {99.5, "99.50"},          {1234.5, "1234.50"}, {1200, "1200"},
        {0.1 + 0.2, "0.30"}, {6.000000000000001, "6"}, {99.999999999, "100"}, {99.995, "100"},
        {12.34, "12.34"},    {0, "0"},
    };
    // Rounding to two decimals comes before the choice of form. 99.999999999 rounds to 100.00 and
    // is said as "100", while 99.5 keeps both decimals as "99.50". The noise in 0.1 + 0.2
    // disappears in the same way, leaving "0.30".
    for (const Case& c : cases) EXPECT_EQ(SoundboxService::amountText(c.amount), QString::fromLatin1(c.text)) << c.amount;
}

TEST_F(SoundboxTest, NotANumberIsNeverSpoken) {
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        // An empty text is the sign that there is no amount to say, and the announcement must then
        // not reach the engine at all.
        EXPECT_TRUE(SoundboxService::amountText(bad).isEmpty());
        box().announcePayment(bad);
    }
    EXPECT_TRUE(speech->calls.isEmpty());
}

TEST_F(SoundboxTest, PreferencesDefaultOnAndHindiAndDecideWhatIsSaid) {
    EXPECT_TRUE(box().isSoundboxEnabled());
    EXPECT_EQ(box().getSoundboxLanguage(), QStringLiteral("hi"));

    box().setSoundboxLanguage(QStringLiteral("ta"));
    // Read straight from the preferences, which fixes the key under which the language is stored.
    // Renaming it would lose the choice users have already saved.
    EXPECT_EQ(env.prefs().getString(QStringLiteral("soundbox_language")), QStringLiteral("ta"));
    box().announcePayment(1234.5);  // the stored language
    ASSERT_EQ(speech->calls.size(), 1);
    EXPECT_EQ(speech->calls[0].text, QStringLiteral("Tijorix il 1234.50 roobai petrappattadhu!"));
    EXPECT_EQ(speech->calls[0].language, QStringLiteral("ta-IN"));

    box().setSoundboxEnabled(false);
    EXPECT_EQ(env.prefs().getBool(QStringLiteral("soundbox_enabled")), false);
    box().announcePayment(500);
    // Naming a language does not get round the switch: when the soundbox is off, both forms of the
    // call stay silent.
    box().announcePayment(500, QStringLiteral("en"));
    // The list was not cleared, so the one call is the Tamil announcement from before.
    EXPECT_EQ(speech->calls.size(), 1);  // off: nothing more said
}

// The retry changes only the voice. The Gujarati sentence is kept and spoken with the Hindi voice,
// in case the engine lacks the first one.
TEST_F(SoundboxTest, AFailureIsRetriedOnceInHindiThenGivenUp) {
    speech->failures = 1;
    box().announcePayment(250, QStringLiteral("gu"));
    ASSERT_EQ(speech->calls.size(), 2);
    EXPECT_EQ(speech->calls[0].language, QStringLiteral("gu-IN"));
    EXPECT_EQ(speech->calls[1].language, QStringLiteral("hi-IN"));
    EXPECT_EQ(speech->calls[1].text, QStringLiteral("Tijorix par 250 rupiya malya!"));  // the same sentence

    speech->calls.clear();
    // More failures than there are tries: both calls throw, three failures remain unused, and the
    // caller still sees no exception.
    speech->failures = 5;
    EXPECT_NO_THROW(box().announcePayment(250, QStringLiteral("en")));
    EXPECT_EQ(speech->calls.size(), 2);  // no third try
}

// The application's payment notices are announced by the soundbox.
class SoundboxWiringTest : public AppStateTest {};

TEST_F(SoundboxWiringTest, EveryPaymentNoticeIsAnnounced) {
    // Payment ledger ids only ever grow from the payment's millisecond on; an
    // earlier moment than the other payment tests use keeps theirs as expected.
    env.setNow(QStringLiteral("2026-03-14T09:05:00"));
    env.services().upi().simulatePayment(QStringLiteral("PhonePe"), QStringLiteral("Ramesh"), 499.5);
    // Must stop the test if nothing was said, since `last()` may not be called on an empty list.
    ASSERT_FALSE(env.tts().spoken.isEmpty());
    EXPECT_EQ(env.tts().spoken.last().text, QStringLiteral("Tijorix pe 499.50 rupaye prapt hue!"));
    EXPECT_EQ(env.tts().spoken.last().language, QStringLiteral("hi-IN"));

    env.services().soundbox().setSoundboxEnabled(false);
    // The count is taken after switching off and compared after the second payment, so the first
    // announcement does not matter.
    const auto before = env.tts().spoken.size();
    env.services().upi().simulatePayment(QStringLiteral("GPay"), QStringLiteral("Sita"), 100);
    EXPECT_EQ(env.tts().spoken.size(), before);
    EXPECT_EQ(env.services().upi().recentPayments().size(), 2);  // still recorded
}

}  // namespace
}  // namespace tijorix
