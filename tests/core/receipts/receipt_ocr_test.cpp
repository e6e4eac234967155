/*
 * Checks the way from a photo on disk to a ReceiptScan, both through the offline reader and
 * through a vision model played by a fake server. The fixture writes files into the test
 * environment's directory, starts a scan and waits for its single answer. Without a key the scan
 * is read offline; ReceiptCloudTest sets a key and points the service at the server, which makes
 * the same scan() go to the cloud first and fall back to offline reading on failure. Its replies
 * must be queued before the scan starts.
 */
#include "receipts/receipt_image.h"
#include "receipts/receipt_ocr.h"
#include "receipts/receipt_samples.h"
#include "receipts/tesseract_ocr.h"

#include "ai/ai_service.h"
#include "settings/api_config.h"
#include "support/fake_http_server.h"
#include "support/receipt_render.h"
#include "support/test_env.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

using testing::EnvTest;
using testing::FakeHttpServer;
using testing::ScriptedReply;
using testing::waitUntil;

class ReceiptOcrTest : public EnvTest {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = env.dir() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The file object closes and flushes on return, before the caller can scan the path.
        return path;
    }
    // The format is given separately, so it does not depend on the ending of the name.
    QString writeImage(const QString& name, const QImage& image, const char* format) {
        const QString path = env.dir() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // Runs a scan and waits for its one answer.
    ReceiptScan scan(const QString& path, bool cloud = false, int timeoutMs = 60000) {
        std::optional<ReceiptScan> out;
        int calls = 0;
        // The answer is tied to this object and is dropped once it is gone, so it has to live
        // until the wait below is over.
        QObject context;
        auto done = [&](const ReceiptScan& s) {
            out = s;
            ++calls;
        };
        // The flag forces the cloud reader. Left false, scan() chooses by itself, so with a key
        // set it still goes to the cloud; the tests of ReceiptCloudTest rely on that.
        if (cloud)
            ReceiptOcr::_scanWithCloudVision(path, &context, done);
        else
            ReceiptOcr::scan(path, &context, done);
        EXPECT_EQ(calls, 0) << "answer inside the call";
        EXPECT_TRUE(waitUntil([&] { return calls > 0; }, timeoutMs));
        EXPECT_EQ(calls, 1);
        // Reached even when no answer came, as EXPECT does not stop; an empty scan then fails the
        // caller's checks.
        return out.value_or(ReceiptScan{});
    }
};

// ---- offline text recognition ------------------------------------------------

TEST_F(ReceiptOcrTest, OfflineReadsTheTotalOfARenderedBill) {
    QString why;
    if (!TesseractOcr::available(&why)) GTEST_SKIP() << why.toStdString();
    struct Case {
        const char* what;
        testing::ReceiptRenderOptions options;
    };
    const Case cases[] = {
        {"straight", {}},
        {"turned 2.5 degrees with specks", {2.5, 400, 11}},
    };
    for (const Case& c : cases) {
        const QString path =
            writeImage(QStringLiteral("bill.png"), testing::renderReceipt(receiptsamples::kiranaBill(), c.options), "PNG");
        const ReceiptScan s = scan(path);
        ASSERT_TRUE(s.result) << c.what << ": " << s.error.toStdString();
        EXPECT_EQ(s.source, ReceiptScan::Source::offline);
        EXPECT_DOUBLE_EQ(s.result->total, 515.56) << c.what << "\n" << s.result->rawText.toStdString();
        // The total has to be right in both cases, but the GSTIN and the four items are demanded
        // only of the straight image.
        if (c.options.degrees == 0) {
            EXPECT_EQ(s.result->gstin, QStringLiteral("27AABCS1429B1ZB")) << c.what;
            EXPECT_EQ(s.result->items.size(), 4) << c.what;
        }
        EXPECT_FALSE(s.preview.isNull());
    }
}

// ---- files that cannot be read -----------------------------------------------------

TEST_F(ReceiptOcrTest, FilesThatAreNoPhotoGiveAClearMessage) {
    QByteArray png;
    {
        // The inner scope ends the buffer, and with it the writing into png, before the bytes are
        // used below.
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
    }
    struct Case {
        const char* what;
        QString path;
        const char* message;
    };
    // Each message belongs to a different stage. Content that is no image is refused whatever its
    // name says, a PNG cut to its first third is still recognised but cannot be decoded, and a
    // missing file cannot be opened.
    const Case cases[] = {
        {"text named .jpg", write(QStringLiteral("bill.jpg"), "GRAND TOTAL 515.56\n"), "photo nahi hai"},
        {"empty file", write(QStringLiteral("empty.png"), {}), "photo nahi hai"},
        {"cut-off PNG", write(QStringLiteral("cut.png"), png.left(png.size() / 3)), "padhi nahi ja saki"},
        {"missing file", env.dir() + QStringLiteral("/gone.jpg"), "khul nahi payi"},
    };
    for (const Case& c : cases) {
        // Both readers must give the same message. No key and no server are set up here, so the
        // file has to be refused before anything is sent.
        for (const bool cloud : {false, true}) {
            const ReceiptScan s = scan(c.path, cloud);
            EXPECT_FALSE(s.result) << c.what;
            EXPECT_TRUE(s.error.contains(QString::fromUtf8(c.message))) << c.what << ": " << s.error.toStdString();
        }
    }
}

TEST_F(ReceiptOcrTest, HugePhotosAreRefusedOrReadSmaller) {
    // 50 megapixels as a PNG (cannot be read at a smaller size): refused
    // before it is decoded. One bit a pixel keeps the test's own memory small.
    QImage huge(7100, 7100, QImage::Format_Mono);
    // 7100 x 7100 is 50,410,000 pixels, which the message rounds to 50 MP. At one bit a pixel that
    // takes about 6.3 MB.
    huge.fill(1);
    const QString png = writeImage(QStringLiteral("huge.png"), huge, "PNG");
    // Frees the test's own copy before the loader runs.
    huge = QImage();
    const ReceiptImage refused = ReceiptImage::load(png);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error.contains(QStringLiteral("50 MP"))) << refused.error.toStdString();
    EXPECT_TRUE(refused.image.isNull());
    const ReceiptScan s = scan(png);
    EXPECT_FALSE(s.result);
    // scan() passes the loader's message on unchanged.
    EXPECT_EQ(s.error, refused.error);

    // A large JPEG is decoded at a smaller size, with a note.
    QImage big(4800, 3200, QImage::Format_Grayscale8);
    // 4800 x 3200 is 15,360,000 pixels, the "15 MP" expected in the note.
    big.fill(Qt::white);
    const QString jpg = writeImage(QStringLiteral("big.jpg"), big, "JPEG");
    big = QImage();
    const ReceiptImage smaller = ReceiptImage::load(jpg);
    ASSERT_TRUE(smaller.ok()) << smaller.error.toStdString();
    EXPECT_TRUE(smaller.downscaled);
    // The product is computed in 64 bits, so it cannot overflow even if the image came back at an
    // unexpected size.
    EXPECT_LE(qint64(smaller.image.width()) * smaller.image.height(), ReceiptImage::kWorkPixels);
    EXPECT_TRUE(smaller.note.contains(QStringLiteral("15 MP"))) << smaller.note.toStdString();
}

// ---- the cloud reader ----------------------------------------------------------------

class ReceiptCloudTest : public ReceiptOcrTest {
protected:
    void SetUp() override {
        // A request without a queued reply is cut off, so a test that asks more often than planned
        // does not succeed by accident.
        server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
        // Having a key is what makes scan() choose the cloud.
        env.services().apiConfig().setGroqKey(QStringLiteral("gsk_receipt_test"));
        ASSERT_TRUE(env.services().apiConfig().setAiBaseUrl(server.baseUrl()));
        AiTimeLimits limits;
        // Short, so that the stalled reply in the failure table ends after 400 ms and not after 30
        // s.
        limits.receiptMs = 400;
        AiService::setTimeLimits(limits);
        // A blank picture on purpose: when the cloud fails, offline reading finds no text in it
        // either, so the failure tests can expect no result. With a readable bill here they would
        // get one.
        QImage img(320, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        photo = writeImage(QStringLiteral("bill.png"), img, "PNG");
    }
    // The limits are static and would otherwise carry over into later tests in the same process.
    void TearDown() override { AiService::resetTimeLimits(); }

    FakeHttpServer server;
    QString photo;
};

TEST_F(ReceiptCloudTest, WithAKeyTheVisionModelReadsThePhoto) {
    // Puts a line of blanks between the bill's lines, which the reader has to drop to find all
    // four items.
    server.enqueue(ScriptedReply::chat(receiptsamples::kiranaBill().join(QStringLiteral("\n  \n"))));
    const ReceiptScan s = scan(photo);
    ASSERT_TRUE(s.result) << s.error.toStdString();
    EXPECT_EQ(s.source, ReceiptScan::Source::cloud);
    EXPECT_DOUBLE_EQ(s.result->total, 515.56);
    EXPECT_EQ(s.result->items.size(), 4);
    // Stops the test before first() would be called on an empty list.
    ASSERT_EQ(server.requests().size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(server.requests().first().body).object();
    EXPECT_EQ(body.value(QStringLiteral("model")).toString(), AiService::visionModel());
    // The picture is the second part of the message's content, hence index 1.
    const QString url = body.value(QStringLiteral("messages"))[0][QStringLiteral("content")][1]
                            [QStringLiteral("image_url")][QStringLiteral("url")].toString();
    // A PNG is sent as the JPEG the request names.
    EXPECT_TRUE(url.startsWith(QStringLiteral("data:image/jpeg;base64,/9j/"))) << url.left(40).toStdString();
}

TEST_F(ReceiptCloudTest, FailedRepliesGiveAClearMessageAndNoResult) {
    struct Case {
        const char* what;
        ScriptedReply reply;
        const char* message;
    };
    // A missing "choices" and a null content count as the same failure, a reply without bill text,
    // while a text of only blank lines has its own message. For HTTP errors the status number must
    // be in the message.
    const Case cases[] = {
        {"401", ScriptedReply::json(401, R"({"error":{"message":"Invalid API Key"}})"), "key sahi nahi hai (HTTP 401)"},
        {"429", ScriptedReply::json(429, R"({"error":"rate"})"), "HTTP 429"},
        {"500", ScriptedReply::json(500, "oops"), "server me dikkat hai (HTTP 500)"},
        {"not JSON", ScriptedReply::brokenJson(), "samajh nahi aaya"},
        {"no choices", ScriptedReply::json(200, R"({"id":"x"})"), "bill ka text nahi tha"},
        {"content not text", ScriptedReply::json(200, R"({"choices":[{"message":{"content":null}}]})"),
         "bill ka text nahi tha"},
        {"only blank lines", ScriptedReply::chat(QStringLiteral("\n   \n")), "koi text nahi mila"},
        {"a 30 s stall", ScriptedReply::delayed(ScriptedReply::chat(QStringLiteral("TOTAL 5")), 30000),
         "jawab nahi diya"},
    };
    for (const Case& c : cases) {
        server.enqueue(c.reply);
        // The wait leaves room for the 400 ms limit and an offline attempt after it.
        const ReceiptScan s = scan(photo, false, 10000);
        EXPECT_FALSE(s.result) << c.what;
        // The offline attempt brought nothing, so the scan still reports the cloud as its source,
        // with the cloud's error.
        EXPECT_EQ(s.source, ReceiptScan::Source::cloud) << c.what;
        EXPECT_TRUE(s.error.contains(QString::fromUtf8(c.message))) << c.what << ": " << s.error.toStdString();
    }
}

TEST_F(ReceiptCloudTest, WhenTheCloudFailsTheBillIsReadOfflineWithANoteSayingWhy) {
    QString why;
    if (!TesseractOcr::available(&why)) GTEST_SKIP() << why.toStdString();
    // A rendered bill replaces the blank photo of the fixture, so the offline reader has something
    // to find.
    const QString bill =
        writeImage(QStringLiteral("kirana.png"), testing::renderReceipt(receiptsamples::kiranaBill()), "PNG");
    server.enqueue(ScriptedReply::json(500, "oops"));
    const ReceiptScan s = scan(bill, false, 60000);
    ASSERT_TRUE(s.result) << s.error.toStdString();
    EXPECT_EQ(s.source, ReceiptScan::Source::offline);
    EXPECT_DOUBLE_EQ(s.result->total, 515.56);
    // The note must hold both the reason for the failure and the fact that the bill was read
    // offline.
    EXPECT_TRUE(s.note.contains(QStringLiteral("HTTP 500")) && s.note.contains(QStringLiteral("offline padh li gayi")))
        << s.note.toStdString();
    // One request only: a 500 leads straight to offline reading, without a second try.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(ReceiptCloudTest, AnAnswerAfterTheAskerIsGoneIsDropped) {
    server.enqueue(ScriptedReply::delayed(ScriptedReply::chat(QStringLiteral("GRAND TOTAL 10")), 100));
    // Declared outside the block because the callback refers to it and could run after the block
    // has ended if the drop did not work.
    int calls = 0;
    {
        QObject context;
        ReceiptOcr::scan(photo, &context, [&](const ReceiptScan&) { ++calls; });
        // Waiting for the request makes sure the scan is under way when context is destroyed at
        // the end of the block.
        ASSERT_TRUE(server.waitForRequests(1));
    }
    // Runs the event loop for 400 ms, well past the 100 ms after which the reply is sent, so a
    // late callback would be counted.
    waitUntil([] { return false; }, 400);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tijorix
