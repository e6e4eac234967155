// The offline recogniser end to end: a sentence spoken by espeak-ng into a
// WAV file, decoded by pocketsphinx, read by the stock count. Skipped where
// the build has no pocketsphinx or the machine no espeak-ng/sox.

#include "support/app_state_env.h"

#include "platform/speech_recognizer.h"

#ifdef TIJORIX_HAVE_POCKETSPHINX
#include "platform/pocketsphinx_recognizer.h"

#include <QProcess>
#include <QStandardPaths>
#endif

namespace tijorix::testing {
namespace {

#ifdef TIJORIX_HAVE_POCKETSPHINX

TEST(PocketsphinxRecognizer, SpokenNumbersAreWrittenInDigits) {
    // Tens and a following unit join, 20 + 5 = 25, and so do larger groups, 2 x 100 + 50 = 250 and
    // 1000 + 200 = 1200. Two units in a row stay apart, "and" splits a number, and a bare
    // "hundred" counts as 100.
    const std::pair<const char*, const char*> cases[] = {
        {"sugar ten kilos", "sugar 10 kilos"},
        {"sugar twenty five kilo", "sugar 25 kilo"},
        {"rice five five bag", "rice 5 5 bag"},  // two numbers, as said
        {"two hundred fifty pieces", "250 pieces"},
        {"one thousand two hundred", "1200"},
        {"hundred and ten", "100 and 10"},
        {"fifteen atta twenty", "15 atta 20"},
        {"", ""},
    };
    for (const auto& [said, written] : cases)
        EXPECT_EQ(PocketsphinxRecognizer::numbersAsDigits(QString::fromLatin1(said)), QString::fromLatin1(written))
            << said;
}

TEST(PocketsphinxRecognizer, WavOfOtherFormatIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.wav"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A 36-byte header of a stereo file: the 28 bytes up to the rate, then zeros.
    QByteArray header("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x44\xac\x00\x00", 28);
    header.append(8, '\0');
    f.write(header);
    // Closing flushes the buffered bytes; without it the reader could find an empty file and
    // refuse it for the wrong reason.
    f.close();
    QString why;
    EXPECT_FALSE(PocketsphinxRecognizer::readWavPcm(path, &why));
    EXPECT_FALSE(why.isEmpty());
    // The pointer for the reason may be left out, and a file that does not exist is refused by the
    // same return value.
    EXPECT_FALSE(PocketsphinxRecognizer::readWavPcm(dir.filePath(QStringLiteral("none.wav"))));
}

// Adds nothing to the fixture; it gives the test a group name of its own.
class SpokenStockCountTest : public AppStateTest {};

TEST_F(SpokenStockCountTest, SentenceSpokenToAWavReachesTheStockCount) {
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (espeak.isEmpty() || sox.isEmpty()) GTEST_SKIP() << "espeak-ng or sox is not installed";
    PocketsphinxRecognizer recognizer;
    if (!recognizer.loadModel()) GTEST_SKIP() << "the pocketsphinx-en-us model is not installed";

    AppState::BusinessDetails d;
    d.name = QStringLiteral("Ram Kirana");
    state().ensureBusiness(d);
    // Sugar starts at 35 so that the final 10 proves the count replaces the stock: adding would
    // give 45, subtracting 25. The other two items are there to be confused with it.
    addItem(QStringLiteral("Sugar"), 35);
    addItem(QStringLiteral("Rice"), 4);
    addItem(QStringLiteral("Atta"), 4);

    QTemporaryDir dir;
    const QString spoken = dir.filePath(QStringLiteral("spoken.wav"));
    const QString wav = dir.filePath(QStringLiteral("count.wav"));
    // execute() blocks until the program ends and returns its exit code, so the file is complete
    // before sox opens it.
    ASSERT_EQ(QProcess::execute(espeak, {QStringLiteral("-w"), spoken, QStringLiteral("sugar 10 kilo")}), 0);
    // Converts to 16000 Hz, one channel, 16 bits, since readWavPcm() refuses other formats.
    ASSERT_EQ(QProcess::execute(sox, {spoken, QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
                                      QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), wav}),
              0);
    QString why;
    const auto pcm = PocketsphinxRecognizer::readWavPcm(wav, &why);
    ASSERT_TRUE(pcm) << why.toStdString();

    QStringList statuses;
    // Any error reported by the engine fails the test at once; the statuses are collected to check
    // their order.
    recognizer.initialize([](const QString& e) { ADD_FAILURE() << e.toStdString(); },
                          [&](const QString& s) { statuses << s; });
    ListenOptions options;
    for (const Item& i : state().items()) options.countedNames << i.name;
    QString heard;
    // The text is read right after this call without running an event loop, so the final result
    // has to arrive before listenToPcm() returns. Results that are not final are ignored.
    ASSERT_TRUE(recognizer.listenToPcm(*pcm, options, [&](const SpeechResult& r) {
        if (r.final) heard = r.words;
    }));
    // Compares the whole list, so a missing, repeated or swapped status fails.
    EXPECT_EQ(statuses, (QStringList{SpeechRecognizer::statusListening(), SpeechRecognizer::statusNotListening(),
                                     SpeechRecognizer::statusDone()}));
    const QList<StockUpdate> updates = state().parseStockCount(heard);
    ASSERT_EQ(updates.size(), 1) << heard.toStdString();
    // The update keeps the word as heard, in lower case, while matchedItem below carries the
    // item's own spelling. The spoken "kilo" has become the unit "kg".
    EXPECT_EQ(updates.first().name, QStringLiteral("sugar"));
    EXPECT_DOUBLE_EQ(updates.first().quantity, 10);
    EXPECT_EQ(updates.first().unit, QStringLiteral("kg"));
    // Must stop the test when there is no match, because the lines below dereference it.
    ASSERT_TRUE(updates.first().matchedItem);
    EXPECT_EQ(updates.first().matchedItem->name, QStringLiteral("Sugar"));
    state().applyStockCount(updates);
    EXPECT_DOUBLE_EQ(itemStock(updates.first().matchedItem->id), 10);
}

#else

// Leaves a visible skip in the test report where the engine is not built in.
TEST(PocketsphinxRecognizer, NotInThisBuild) { GTEST_SKIP() << "built without pocketsphinx"; }

#endif

// Without an engine the facility says so and never listens.
TEST(SpeechRecognizer, NoneIsNeverAvailable) {
    NoSpeechRecognizer none;
    // Both callbacks are empty, so the return values alone have to tell the caller that nothing
    // will be heard.
    EXPECT_FALSE(none.initialize({}, {}));
    EXPECT_FALSE(none.isAvailable());
    EXPECT_FALSE(none.listen(ListenOptions{}, {}));
    EXPECT_FALSE(none.isListening());
}

}  // namespace
}  // namespace tijorix::testing
