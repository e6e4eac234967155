// The voice entry screen: sentences typed, chosen or spoken become a draft,
// the draft is reviewed and written once; every failure ends in the red box
// with the screen usable, and no recording's file is left behind.
#include "ai/voice_screen.h"

#include "ai/ai_service.h"
#include "ai/desktop_speech_service.h"
#include "components/inline_alert.h"
#include "db/db_service.h"
#include "screen_test.h"
#include "settings/api_config.h"
#include "support/fake_audio_recorder.h"
#include "support/fake_http_server.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tijorix::ui::testing {
namespace {

using tijorix::testing::FakeAudioRecorder;
using tijorix::testing::FakeHttpServer;
using tijorix::testing::FakeMic;
using tijorix::testing::ScriptedReply;

// Fixture for driving a real VoiceScreen against a fake microphone and a local HTTP server. A test
// that needs the cloud calls useCloud() before it speaks or parses; without that call no key is
// set, and sentences are parsed offline.
class VoiceScreenTest : public ScreenTest {
protected:
    VoiceScreenTest() {
        ensureBusiness();
        // A request for which no reply was queued gets its connection closed. Tests rely on this:
        // after a queued transcription, the follow-up cloud parse fails at once and the offline
        // parser makes the draft.
        server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
    }
    // The time limits are set through a static call and outlive the fixture, so without this reset
    // the next test would inherit the 800 ms of useCloud().
    ~VoiceScreenTest() override { AiService::resetTimeLimits(); }

    std::unique_ptr<VoiceScreen> make(bool embedded = true) {
        // The recorder moves into the screen, but it works on the shared mic. That is how a test
        // can still set the recording's size, count starts and read the last file path, even after
        // the screen is destroyed.
        auto s = std::make_unique<VoiceScreen>(ctx, embedded, std::make_unique<FakeAudioRecorder>(mic));
        show(*s, 520, 1500);
        return s;
    }
    // A key and the loopback server as the cloud, with short time limits.
    void useCloud() {
        services().apiConfig().setGroqKey(QStringLiteral("gsk_voice_test"));
        // A fatal assertion in this void helper returns from the helper, not from the test that
        // called it.
        ASSERT_TRUE(services().apiConfig().setAiBaseUrl(server.baseUrl()));
        AiTimeLimits limits;
        // 800 ms lies far below the 4000 ms of the stalled reply, so that case ends by timeout,
        // and also below the 10 seconds settled() waits, so the timeout is seen in time.
        limits.transcriptionMs = 800;
        limits.voiceParseMs = 800;
        AiService::setTimeLimits(limits);
    }
    // True as soon as the screen neither parses nor listens, which also holds before anything has
    // begun. Call it after an action that has already switched one of the two on; it gives false
    // after 10 seconds.
    static bool settled(VoiceScreen& s) {
        return QTest::qWaitFor([&] { return !s.isParsing() && !s.isListening(); }, 10000);
    }
    // Taps the microphone twice: a recording made, then sent.
    void speak(VoiceScreen& s) {
        click(qobject_cast<QAbstractButton*>(s.micCard()));
        // Recording has to be running before the second tap, or that tap would not be the one that
        // stops and sends it. The error text is printed because a refused start shows its reason
        // there.
        ASSERT_TRUE(waitFor([&] { return s.isListening(); })) << s.errorText().toStdString();
        click(qobject_cast<QAbstractButton*>(s.micCard()));
        ASSERT_TRUE(settled(s));
    }
    // The limit of 100 also bounds the before and after counts: a comparison of sizes means
    // something while the business has fewer entries than that.
    QList<LedgerEntry> entries() { return services().db().getRecentEntries(state().businessId(), 100); }
    static QStringList choices(QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
    // Cuts the value of the language field out of a multipart body: from the blank line after the
    // field's header up to the CRLF and dashes of the next boundary. A part holding "hi" gives
    // "hi". A missing field and an empty one both give an empty result, so the caller checks for
    // the field's presence separately.
    static QByteArray languageField(const QByteArray& body) {
        const qsizetype at = body.indexOf("name=\"language\"");
        if (at < 0) return {};
        // The 4 steps over the two line breaks that end the part's headers, so that start is the
        // first byte of the value.
        const qsizetype start = body.indexOf("\r\n\r\n", at) + 4;
        return body.mid(start, body.indexOf("\r\n--", start) - start);
    }

    std::shared_ptr<FakeMic> mic = std::make_shared<FakeMic>();
    FakeHttpServer server;
};

TEST_F(VoiceScreenTest, ATypedSentenceIsReviewedAndWrittenOnceThoughPressedTwice) {
    const Customer ramesh = addCustomer(QStringLiteral("Ramesh"));
    addCustomer(QStringLiteral("Sita"));
    auto s = make();
    s->sentenceBox()->setText(QStringLiteral("Ramesh ko 2 packet tel 240 cash diya"));
    // Return in the sentence box starts the same parse as the button, which other tests click.
    QTest::keyClick(s->sentenceBox(), Qt::Key_Return);
    ASSERT_TRUE(settled(*s));
    ASSERT_TRUE(s->draft());
    EXPECT_TRUE(s->reviewCard()->isVisible());
    EXPECT_EQ(s->shownReviewTitle(), QStringLiteral("Entry Review & Confirm"));
    EXPECT_EQ(s->shownBadge(), QStringLiteral("SALE"));
    // The item is compared with the draft's own item, so this checks how the row is shown and not
    // which name the parser picked. The amount and the quantity are fixed: 240 and 2 packets.
    EXPECT_EQ(s->reviewRows(), (QList<QPair<QString, QString>>{
                                   {QStringLiteral("Amount:"), QString::fromUtf8("₹240")},
                                   {QStringLiteral("Item / Product:"), s->draft()->item},
                                   {QStringLiteral("Stock Quantity:"), QStringLiteral("2 pkt")}}));
    // The doubled ampersand is Qt's escape for a literal one; a single one would mark a keyboard
    // shortcut.
    EXPECT_EQ(s->saveButton()->text(), QString::fromUtf8("Save Sale && Deduct Stock (बिक्री दर्ज करें)"));
    EXPECT_EQ(s->selectedCategory(), QStringLiteral("sales"));
    ASSERT_TRUE(s->customerField()->isVisible());
    EXPECT_EQ(choices(s->customerBox()), QStringList({QStringLiteral("Direct Counter / General"),
                                                      QStringLiteral("Ramesh"), QStringLiteral("Sita")}));
    // The sentence names Ramesh, yet the box stays on the counter choice. The entry is tied to him
    // by picking index 1, the first place after the general choice.
    EXPECT_EQ(s->customerBox()->currentIndex(), 0);
    s->customerBox()->setCurrentIndex(1);
    EXPECT_EQ(s->selectedCustomerId(), ramesh.id);

    // The button is already off while the write runs; the second click and
    // a direct call after it find nothing to save.
    bool offDuringWrite = false;
    // Each change signal overwrites the flag with the button's state at that moment. The screen is
    // the context object, so the connection ends with it and the lambda cannot run on a destroyed
    // screen while the state lives on.
    QObject::connect(&state(), &AppState::changed, s.get(),
                     [&] { offDuringWrite = !s->saveButton()->isEnabled(); });
    int savedSignals = 0;
    QObject::connect(s.get(), &VoiceScreen::saved, [&] { ++savedSignals; });
    const qsizetype before = entries().size();
    click(s->saveButton());
    click(s->saveButton());
    // This call goes past the button, so the disabled button cannot be what stops a second write
    // here; the draft being gone has to.
    s->saveEntry();
    EXPECT_TRUE(offDuringWrite);
    EXPECT_EQ(savedSignals, 1);
    const QList<LedgerEntry> after = entries();
    ASSERT_EQ(after.size(), before + 1);
    // Reads the first element as the newest entry, which relies on the order getRecentEntries()
    // returns.
    const LedgerEntry& e = after.first();
    EXPECT_EQ(e.type, EntryType::sale);
    EXPECT_DOUBLE_EQ(e.amount, 240);
    EXPECT_EQ(e.category, QStringLiteral("sales"));
    EXPECT_EQ(e.customerId, ramesh.id);
    EXPECT_EQ(e.source, QStringLiteral("voice"));
    // A second write would show here too, as a balance above 240.
    EXPECT_DOUBLE_EQ(customerBalance(ramesh.id), 240);

    EXPECT_EQ(s->noteText(), QString::fromUtf8("✓ ₹240 ka sale ledger me add ho gaya!"));
    EXPECT_TRUE(s->noteBox()->isVisible());
    EXPECT_FALSE(s->draft());
    EXPECT_FALSE(s->reviewCard()->isVisible());
    EXPECT_TRUE(s->sentenceBox()->text().isEmpty());
    EXPECT_EQ(s->selectedCustomerId(), std::nullopt);
    EXPECT_EQ(s->selectedCategory(), QStringLiteral("sales"));  // kept until the next parse
}

TEST_F(VoiceScreenTest, NoKeyTheMicSaysSoAndTypingStillWorksOffline) {
    auto s = make();
    EXPECT_EQ(s->micTitle(), QStringLiteral("Tap karke Boliye (Speak Entry)"));
    click(qobject_cast<QAbstractButton*>(s->micCard()));
    ASSERT_TRUE(waitFor([&] { return !s->errorText().isEmpty(); }));
    EXPECT_EQ(s->errorText(), DesktopSpeechService::noKeyMessage());
    EXPECT_TRUE(s->errorBox()->isVisible());
    EXPECT_FALSE(s->isListening());
    EXPECT_FALSE(s->isPulsing());
    // The missing key is noticed before the recorder starts, so there is no recording whose file
    // would need removing.
    EXPECT_EQ(mic->starts, 0);

    // A test chip puts its sentence into the box and parses it offline.
    ASSERT_EQ(s->testChips().size(), 5);
    click(s->testChips().at(2));
    ASSERT_TRUE(settled(*s));
    EXPECT_EQ(s->sentenceBox()->text(), VoiceScreen::testQueries().at(2));
    ASSERT_TRUE(s->draft());
    EXPECT_EQ(s->draft()->type, EntryType::expense);
    EXPECT_EQ(s->shownBadge(), QStringLiteral("EXPENSE"));
    // The microphone's error from the first half is gone: a parse that succeeds clears the red
    // box.
    EXPECT_TRUE(s->errorText().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(VoiceScreenTest, ATooShortRecordingIsNotSentAndItsFileIsGone) {
    useCloud();
    auto s = make(false);
    // A recording of 600 bytes counts as silence. The check comes before the upload, so no request
    // goes out even though a key and a server are set.
    mic->bytesOnStop = 600;
    click(qobject_cast<QAbstractButton*>(s->micCard()));
    ASSERT_TRUE(waitFor([&] { return s->isListening(); }));
    EXPECT_TRUE(s->isPulsing());
    EXPECT_EQ(s->micTitle(), QString::fromUtf8("Sun rahe hain… (Tap to Stop)"));
    EXPECT_EQ(s->micSubtitle(), QString::fromUtf8("Bolte rahiye… background noise filter on"));
    // The file must exist now, otherwise its absence at the end would prove nothing about its
    // removal.
    ASSERT_TRUE(QFile::exists(mic->lastPath));
    click(qobject_cast<QAbstractButton*>(s->micCard()));
    ASSERT_TRUE(settled(*s));
    EXPECT_FALSE(s->isPulsing());
    EXPECT_EQ(s->errorText(), QString::fromUtf8("Kuch sunai nahi diya — dobara boliye."));
    EXPECT_FALSE(QFile::exists(mic->lastPath));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(s->draft());
}

TEST_F(VoiceScreenTest, ASpokenSentenceIsTranscribedInTheAppLanguage) {
    useCloud();
    // Odia is not one of the transcription languages: no language field.
    const std::pair<const char*, QByteArray> cases[] = {{"hi", "hi"}, {"or", {}}};
    for (const auto& [code, sent] : cases) {
        SCOPED_TRACE(code);
        auto s = make();
        // The chips stand in the order of supportedLanguageCodes(), so a code's position in that
        // list is also the position of its chip.
        s->languageChips().at(LocaleProvider::supportedLanguageCodes().indexOf(QString::fromLatin1(code)))->click();
        EXPECT_EQ(locale.languageCode(), QString::fromLatin1(code));
        // One reply is queued for two possible requests. The transcription takes it, and the cloud
        // parse after it meets a closed connection, so the draft comes from the offline parser.
        // The spaces around the text test the trimming.
        server.enqueue(ScriptedReply::json(200, R"({"text":" Ramesh ne 500 cash jama kiye "})"));
        // The server keeps the requests of both cases, so the old count is the index of this
        // case's first request, the transcription. A parse request may follow it, hence the later
        // check for "greater" and not for exactly one more.
        const qsizetype sentBefore = server.requests().size();
        speak(*s);
        EXPECT_TRUE(s->errorText().isEmpty()) << s->errorText().toStdString();
        EXPECT_EQ(s->sentenceBox()->text(), QStringLiteral("Ramesh ne 500 cash jama kiye"));
        EXPECT_EQ(s->transcript(), QStringLiteral("Ramesh ne 500 cash jama kiye"));
        ASSERT_TRUE(s->draft());
        EXPECT_EQ(s->draft()->type, EntryType::paymentReceived);
        EXPECT_EQ(s->shownReviewTitle(), QString::fromUtf8("💰 Payment Received"));
        EXPECT_FALSE(QFile::exists(mic->lastPath));
        ASSERT_GT(server.requests().size(), sentBefore);
        const auto& request = server.requests().at(sentBefore);
        EXPECT_EQ(request.path, QByteArray("/openai/v1/audio/transcriptions"));
        EXPECT_EQ(languageField(request.body), sent);
        // Tells a missing field from an empty one, which languageField() cannot do.
        EXPECT_EQ(request.body.contains("name=\"language\""), !sent.isEmpty());
    }
}

TEST_F(VoiceScreenTest, CloudFailuresShowTheirMessageAndLeaveTheScreenUsable) {
    useCloud();
    struct Case {
        const char* what;
        ScriptedReply reply;
        QString message;
        // Set for failures whose message ends in a detail from the JSON or network error, where
        // just the fixed beginning can be compared.
        bool prefixOnly = false;
    };
    // The stalled reply comes after 4000 ms, past the 800 ms limit. The long transcript holds 1 <<
    // 20, or 1,048,576, characters in valid JSON, so it is refused for its length and not for its
    // form.
    const Case cases[] = {
        {"401", ScriptedReply::json(401, R"({"error":"invalid key"})"),
         QStringLiteral("Transcription fail hui: Cloud speech error (401)")},
        {"429", ScriptedReply::json(429, "{}"), QStringLiteral("Transcription fail hui: Cloud speech error (429)")},
        {"500", ScriptedReply::json(500, "down"), QStringLiteral("Transcription fail hui: Cloud speech error (500)")},
        {"not JSON", ScriptedReply::json(200, "<html>"), DesktopSpeechService::failedPrefix(), true},
        {"JSON without text", ScriptedReply::json(200, R"({"ok":true})"), DesktopSpeechService::notUnderstoodMessage()},
        {"stall", ScriptedReply::delayed(ScriptedReply::json(200, R"({"text":"late"})"), 4000),
         DesktopSpeechService::failedPrefix(), true},
        {"1 MB transcript", ScriptedReply::json(200, R"({"text":")" + QByteArray(1 << 20, 'x') + R"("})"),
         DesktopSpeechService::tooLongMessage()},
    };
    // One screen goes through the whole table, so each failure must leave it able to record again
    // for the next case.
    auto s = make();
    const qsizetype before = entries().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.enqueue(c.reply);
        speak(*s);
        if (c.prefixOnly) {
            EXPECT_TRUE(s->errorText().startsWith(c.message)) << s->errorText().toStdString();
        } else {
            EXPECT_EQ(s->errorText(), c.message);
        }
        EXPECT_TRUE(s->errorBox()->isVisible());
        EXPECT_FALSE(s->draft());
        // Neither a late nor an overlong transcript may leave text behind in the box.
        EXPECT_TRUE(s->sentenceBox()->text().isEmpty());
        EXPECT_TRUE(s->parseButton()->isEnabled());
        EXPECT_FALSE(QFile::exists(mic->lastPath));
    }
    EXPECT_EQ(entries().size(), before);
    // Still usable: a typed sentence parses (offline after the cloud parse fails).
    s->sentenceBox()->setText(QStringLiteral("chai kharcha 40"));
    click(s->parseButton());
    EXPECT_FALSE(s->parseButton()->isEnabled());  // off while parsing
    ASSERT_TRUE(settled(*s));
    EXPECT_TRUE(s->draft());
    EXPECT_TRUE(s->errorText().isEmpty());
}

TEST_F(VoiceScreenTest, AnInventoryDraftShowsThePriceAndNoCustomer) {
    // With a customer on file, the hidden customer field must come from the kind of draft and not
    // from an empty list.
    addCustomer(QStringLiteral("Ramesh"));
    auto s = make();
    click(s->testChips().at(3));  // "20 packet Parle-G add karo rate 10 stock 50"
    ASSERT_TRUE(settled(*s));
    ASSERT_TRUE(s->draft());
    ASSERT_EQ(s->draft()->type, EntryType::inventoryAdd);
    EXPECT_EQ(s->shownReviewTitle(), QString::fromUtf8("📦 New Inventory Product"));
    EXPECT_EQ(s->shownBadge(), QStringLiteral("INVENTORY"));
    const auto rows = s->reviewRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).first, QStringLiteral("Selling Price / Unit:"));
    // The price is expected without decimals, and it is read from the draft, so the check covers
    // the display and not the parser's choice of rate.
    EXPECT_EQ(rows.at(0).second, QString::fromUtf8("₹") + QString::number(s->draft()->rate, 'f', 0));
    EXPECT_EQ(rows.at(2), qMakePair(QStringLiteral("Stock Quantity:"), QStringLiteral("20 pkt")));
    EXPECT_FALSE(s->customerField()->isVisible());
    EXPECT_EQ(s->saveButton()->text(), QString::fromUtf8("Add to Store Inventory (स्टॉक में जोड़ें)"));
    const QString name = s->draft()->item;
    click(s->saveButton());
    bool stored = false;
    for (const Item& i : state().items()) stored = stored || i.name == name;
    EXPECT_TRUE(stored) << name.toStdString();
    EXPECT_TRUE(s->noteText().endsWith(QStringLiteral(" ka inventoryAdd ledger me add ho gaya!")));
}

TEST_F(VoiceScreenTest, AModelsUnknownCategoryIsTheLastChoiceAndIsWritten) {
    useCloud();
    server.enqueue(ScriptedReply::chat(
        R"({"type":"expense","amount":1250,"item":"Register aur pen","category":" Stationery ","quantity":1,"rate":1250,"unit":"pcs"})"));
    auto s = make();
    // Calls the parser entry point directly, without the sentence box. The queued chat reply is
    // the first answer the server gives, so the draft carries the model's values.
    s->parseEntry(QStringLiteral("register aur pen 1250 kharch"));
    ASSERT_TRUE(settled(*s));
    ASSERT_TRUE(s->draft());
    // The box shows the built-in categories in capitals and adds the model's own at the end. "
    // Stationery " is trimmed, shown as "STATIONERY" and stored as "stationery".
    QStringList expected;
    for (const QString& c : VoiceScreen::categories()) expected << c.toUpper();
    expected << QStringLiteral("STATIONERY");
    EXPECT_EQ(choices(s->categoryBox()), expected);
    EXPECT_EQ(s->categoryBox()->currentText(), QStringLiteral("STATIONERY"));
    EXPECT_EQ(s->selectedCategory(), QStringLiteral("stationery"));
    EXPECT_EQ(s->reviewRows().at(0).second, QString::fromUtf8("₹1,250"));
    click(s->saveButton());
    ASSERT_FALSE(entries().isEmpty());
    EXPECT_EQ(entries().first().category, QStringLiteral("stationery"));
    EXPECT_EQ(s->noteText(), QString::fromUtf8("✓ ₹1,250 ka expense ledger me add ho gaya!"));
}

TEST_F(VoiceScreenTest, AWriteThatDidNotHappenKeepsTheDraftAndShowsWhy) {
    auto s = make();
    int savedSignals = 0;
    QObject::connect(s.get(), &VoiceScreen::saved, [&] { ++savedSignals; });
    const qsizetype before = entries().size();

    // The database refuses the write.
    s->parseEntry(QStringLiteral("Dukaan ka bijli bill 1200 kharch"));
    ASSERT_TRUE(settled(*s));
    ASSERT_TRUE(s->draft());
    // Writes stop after the draft is ready, so the failure falls on the save and not on the parse.
    services().db().stopWrites(QStringLiteral("test: the file failed its check"));
    click(s->saveButton());
    EXPECT_TRUE(s->errorText().startsWith(QStringLiteral("Entry save nahi ho payi"))) << s->errorText().toStdString();
    EXPECT_TRUE(s->noteText().isEmpty());
    EXPECT_FALSE(s->noteBox()->isVisible());
    // Draft and button both survive the failure, so the user can press save again without
    // repeating the sentence.
    EXPECT_TRUE(s->draft());
    EXPECT_TRUE(s->saveButton()->isEnabled());
    EXPECT_EQ(entries().size(), before);
    EXPECT_EQ(savedSignals, 0);
}

TEST_F(VoiceScreenTest, AStockUpdateOfAnUnknownItemIsNoSuccess) {
    // No item is added in this test, so the parsed stock update has nothing to adjust and the save
    // must end in an error.
    auto s = make();
    s->parseEntry(QStringLiteral("Kesar stock update karo 10 packet add"));
    ASSERT_TRUE(settled(*s));
    ASSERT_TRUE(s->draft());
    ASSERT_EQ(s->draft()->type, EntryType::stockUpdate);
    EXPECT_EQ(s->shownBadge(), QStringLiteral("STOCK ADJ"));
    EXPECT_EQ(s->reviewRows().at(2).first, QStringLiteral("Stock Adjustment:"));
    click(s->saveButton());
    // The message begins with the item's name as parsed, so only its fixed ending is compared.
    EXPECT_TRUE(s->errorText().endsWith(QStringLiteral(" nahi mila. Naya item add kar sakte hain.")))
        << s->errorText().toStdString();
    EXPECT_TRUE(s->noteText().isEmpty());
    EXPECT_TRUE(s->draft());
}

TEST_F(VoiceScreenTest, ClosingTheScreenLeavesNoRecordingBehind) {
    useCloud();
    // Closed while recording.
    auto s = make();
    click(qobject_cast<QAbstractButton*>(s->micCard()));
    ASSERT_TRUE(waitFor([&] { return s->isListening(); }));
    // Copied now, because the next recording replaces lastPath.
    const QString first = mic->lastPath;
    ASSERT_TRUE(QFile::exists(first));
    s.reset();
    // Checked without waiting: the file of a running recording must be gone by the time the
    // destructor returns.
    EXPECT_FALSE(QFile::exists(first));

    // Closed while its transcription runs: the late answer is dropped.
    s = make();
    // 300 ms is inside the 800 ms limit, so the answer would be accepted if the screen were still
    // there.
    server.enqueue(ScriptedReply::delayed(ScriptedReply::json(200, R"({"text":"late"})"), 300));
    click(qobject_cast<QAbstractButton*>(s->micCard()));
    ASSERT_TRUE(waitFor([&] { return s->isListening(); }));
    const QString second = mic->lastPath;
    click(qobject_cast<QAbstractButton*>(s->micCard()));
    EXPECT_TRUE(s->isParsing());
    // The request must have reached the server before the screen goes; otherwise this would test a
    // request that was never sent. One is enough to wait for, as the first half sent none.
    ASSERT_TRUE(server.waitForRequests(1));
    s.reset();
    // Unlike in the first half, the removal may come a little after the screen is gone, so it is
    // polled.
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(second); }));
}

TEST_F(VoiceScreenTest, AnOverlongSentenceIsRefusedUnparsed) {
    auto s = make();
    // Eight characters plus 2100 make 2108. The refusal comes inside the click, so the checks need
    // no wait.
    const QString text = QStringLiteral("chai 40 ") + QString(2100, QLatin1Char('a'));
    s->sentenceBox()->setText(text);
    click(s->parseButton());
    EXPECT_FALSE(s->isParsing());
    EXPECT_EQ(s->errorText(), VoiceScreen::tooLongMessage());
    EXPECT_FALSE(s->draft());
    EXPECT_EQ(s->sentenceBox()->text(), text);  // kept, to shorten
}

}  // namespace
}  // namespace tijorix::ui::testing
