/*
 * Tests ShareHelper, which checks text or a file path and passes it to whatever share service is
 * installed in Platform. The fixture installs a recording service, so a test can tell a request
 * that reached the service from one refused before it. A second service that declines everything
 * covers the failures that come from the service itself. The WhatsApp text tests need no service
 * and run without the fixture.
 */
#include "billing/share_helper.h"

#include "platform/platform.h"
#include "support/fakes.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

namespace tijorix::testing {
namespace {

// A share service that refuses everything.
class RefusingShareService final : public ShareService {
public:
    // Counts text and file requests together, so a test can show that the service was reached
    // before the failure was reported.
    int asked = 0;
    // The comma operator bumps the counter first and then yields false as the return value.
    bool shareText(const QString&, const QString&) override { return ++asked, false; }
    bool shareFiles(const QStringList&, const QString&) override { return ++asked, false; }
};

// Installs the recorder in Platform before each test body runs and keeps a second owner of it, so
// the test can read what arrived.
class ShareHelperTest : public EnvTest {
protected:
    ShareHelperTest() : share(std::make_shared<RecordingShareService>()) { Platform::setShare(share); }
    std::shared_ptr<RecordingShareService> share;
};

TEST_F(ShareHelperTest, HandsTextToTheShareService) {
    // Starts with a stale message to show that a successful share clears it.
    QString error = QStringLiteral("old");
    EXPECT_TRUE(ShareHelper::shareText(QStringLiteral("Daily summary ₹1,200"), QStringLiteral("Daily Tijorix Business Summary"),
                                       &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(share->texts, QStringList{QStringLiteral("Daily summary ₹1,200")});
}

TEST_F(ShareHelperTest, AnEmptyTextFailsWithoutAskingTheService) {
    // Covers both a null string and one made only of blanks and a newline: neither counts as text
    // to share.
    for (const QString& empty : {QString(), QStringLiteral("   \n")}) {
        QString error;
        EXPECT_FALSE(ShareHelper::shareText(empty, QStringLiteral("Subject"), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(ShareHelper::shareText(empty, QStringLiteral("Subject")));  // no error asked for
    }
    EXPECT_TRUE(share->texts.isEmpty());
}

TEST_F(ShareHelperTest, HandsAFileWithItsCaption) {
    const QString path = QDir(env.dir()).filePath(QStringLiteral("invoice_local_user_25-26-0007.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
    f.close();
    EXPECT_TRUE(ShareHelper::shareFile(path, QStringLiteral("Tijorix Invoice #25-26/0007")));
    // Asserted rather than expected, because first() on an empty list is not allowed.
    ASSERT_EQ(share->files.size(), 1);
    EXPECT_EQ(share->files.first(), QStringList{path});
    // The recorder keeps a file's caption in the same list as shared texts.
    EXPECT_EQ(share->texts, QStringList{QStringLiteral("Tijorix Invoice #25-26/0007")});
}

TEST_F(ShareHelperTest, AMissingFileOrARefusingServiceFails) {
    QString error;
    EXPECT_FALSE(ShareHelper::shareFile(QDir(env.dir()).filePath(QStringLiteral("none.pdf")), QStringLiteral("x"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("none.pdf")));
    // The folder exists, so a check for mere existence would not be enough to refuse it.
    EXPECT_FALSE(ShareHelper::shareFile(env.dir(), QStringLiteral("a folder is not a file")));
    EXPECT_FALSE(ShareHelper::shareFile(QString(), QStringLiteral("x")));
    // Must be looked at before the service is swapped below; after that, nothing would reach this
    // recorder anyway.
    EXPECT_TRUE(share->files.isEmpty());

    auto refusing = std::make_shared<RefusingShareService>();
    Platform::setShare(refusing);
    EXPECT_FALSE(ShareHelper::shareText(QStringLiteral("hello"), QStringLiteral("s"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The file has to exist here, otherwise the helper would refuse the path itself and the
    // service would not be asked. It may be empty.
    const QString path = QDir(env.dir()).filePath(QStringLiteral("a.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(ShareHelper::shareFile(path, QStringLiteral("c"), &error));
    // One text and one file request arrived, so both failures came from the service's answer and
    // not from the helper's own checks.
    EXPECT_EQ(refusing->asked, 2);
}

TEST(ShareHelperWaText, GreetsTheCustomerWithTheTotal) {
    // The total is written with two decimals and no digit grouping: 118000 becomes 118000.00.
    EXPECT_EQ(ShareHelper::waText(QStringLiteral("25-26/0007"), 118000),
              QStringLiteral("Namaste Customer, your invoice 25-26/0007 from Tijorix:\nTotal: ₹118000.00\nDhanyavaad!"));
    EXPECT_EQ(ShareHelper::waText(QStringLiteral("INV-1"), 20.5),
              QStringLiteral("Namaste Customer, your invoice INV-1 from Tijorix:\nTotal: ₹20.50\nDhanyavaad!"));
    // As a double, 1.005 lies slightly below its written value, so plain two-decimal formatting
    // would give 1.00. The expected 1.01 needs rounding that makes up for this.
    EXPECT_EQ(ShareHelper::waText(QStringLiteral("X"), 1.005),
              QStringLiteral("Namaste Customer, your invoice X from Tijorix:\nTotal: ₹1.01\nDhanyavaad!"));
}

}  // namespace
}  // namespace tijorix::testing
