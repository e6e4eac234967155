/*
 * Checks the legal screen in its two forms, one that asks for acceptance and one for reading only,
 * and the document view that opens from its section cards. A memory clipboard and a recording
 * launcher stand in for the platform services, so copying and opening links can be read back
 * without leaving the test. Both are registered before a screen is built, and most tests click
 * real buttons and then compare the screen's last message with what the services received. The
 * last test saves pictures instead of comparing behaviour.
 */
#include "legal/legal_screen.h"

#include "components/feature_app_bar.h"
#include "platform/clipboard.h"
#include "platform/platform.h"
#include "legal/legal_doc_screen.h"
#include "legal/legal_docs.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tijorix::ui {
namespace {

using tijorix::testing::RecordingUrlLauncher;

class LegalScreenTest : public tijorix::testing::EnvTest {
protected:
    LegalScreenTest() {
        Platform::setClipboard(clipboard);
        Platform::setUrlLauncher(launcher);
    }
    // The tests keep their own share of both services, so they can read the results and change the
    // launcher's answer while the screen uses the same objects.
    std::shared_ptr<MemoryClipboard> clipboard = std::make_shared<MemoryClipboard>();
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

TEST_F(LegalScreenTest, AcceptStaysDisabledUntilTickedThenEmitsAndCallsBack) {
    int callbacks = 0;
    // Acceptance is reported both by a signal and by this callback; each has to happen once for
    // one accepted click.
    LegalScreen s(true, [&] { ++callbacks; });
    QSignalSpy spy(&s, &LegalScreen::accepted);
    testing::showAt(s, 420, 860);
    ASSERT_TRUE(s.acceptanceCard());
    EXPECT_TRUE(s.acceptanceCard()->isVisible());
    EXPECT_FALSE(s.acceptCheckBox()->isChecked());
    EXPECT_FALSE(s.acceptButton()->isEnabled());

    // A click on a disabled button is dropped by Qt, so the spy stays at zero.
    QTest::mouseClick(s.acceptButton(), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);

    QTest::mouseClick(s.acceptCheckBox(), Qt::LeftButton);
    EXPECT_TRUE(s.acceptButton()->isEnabled());
    QTest::mouseClick(s.acceptCheckBox(), Qt::LeftButton);
    EXPECT_FALSE(s.acceptButton()->isEnabled()) << "unticking disables again";
    s.acceptCheckBox()->setChecked(true);
    QTest::mouseClick(s.acceptButton(), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(LegalScreenTest, ReadOnlyHasNoAcceptanceCard) {
    LegalScreen s(false);
    testing::showAt(s, 1280, 720);
    EXPECT_EQ(s.acceptanceCard(), nullptr);
    // The tree is searched as well as the accessor, so a card that was built but merely hidden
    // would be found.
    EXPECT_EQ(s.findChild<QWidget*>(QStringLiteral("legalAcceptanceCard")), nullptr);
    EXPECT_EQ(s.findChildren<QCheckBox*>().size(), 0);
    EXPECT_EQ(s.sectionCards().size(), 7);
}

TEST_F(LegalScreenTest, CopyAllAndCopyForCaPutThePackOnTheClipboard) {
    LegalScreen s(false);
    testing::showAt(s, 1280, 720);
    for (QPushButton* b : {s.copyAllButton(), s.copyForCaButton()}) {
        // Emptied before each button, or the second one would pass on the text left by the first.
        clipboard->setText({});
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(clipboard->text(), LegalDocs::allDocumentsText());
        EXPECT_EQ(s.lastMessage(), LegalScreen::copiedAllText());
    }
}

TEST_F(LegalScreenTest, LinksGoToTheLauncherAndFailuresAreShown) {
    LegalScreen s(false);
    testing::showAt(s, 1280, 720);
    QTest::mouseClick(s.policyUrlButton(), Qt::LeftButton);
    QTest::mouseClick(s.emailButton(), Qt::LeftButton);
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(launcher->opened.size(), 2);
    EXPECT_EQ(launcher->opened[0], QUrl(LegalDocs::publicPolicyUrl()));
    EXPECT_EQ(launcher->opened[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(launcher->opened[1].path(), LegalDocs::supportEmail());
    EXPECT_TRUE(s.lastMessage().isEmpty()) << "no note when the link opened";

    // From here the launcher reports failure, which the screen has to turn into a message naming
    // the address.
    launcher->result = false;
    QTest::mouseClick(s.policyUrlButton(), Qt::LeftButton);
    EXPECT_EQ(s.lastMessage(), LegalScreen::linkFailedText(LegalDocs::publicPolicyUrl()));
    EXPECT_EQ(s.lastMessage(), QStringLiteral("Link khol nahi paye: ") + LegalDocs::publicPolicyUrl() +
                                   QStringLiteral(" — Settings mein URL update karein."));

    // The launcher succeeds again, so a false result below can only come from the address being
    // turned down before it gets there.
    launcher->result = true;
    const int before = static_cast<int>(launcher->opened.size());
    EXPECT_FALSE(s.openAddress(QStringLiteral("not a link")));
    EXPECT_EQ(launcher->opened.size(), before) << "an address that does not parse is not opened";
}

TEST_F(LegalScreenTest, SectionCardOpensTheDocumentWhichCopiesItsText) {
    LegalScreen s(true);
    testing::showAt(s, 1280, 720);
    // The second card is the terms document. The static cast does no check at run time and relies
    // on the cards being buttons.
    QTest::mouseClick(static_cast<QAbstractButton*>(s.sectionCards()[1]), Qt::LeftButton);
    LegalDocScreen* doc = s.openDocument();
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->isVisible());
    EXPECT_EQ(doc->appBar()->title(), QStringLiteral("Terms of Service"));
    EXPECT_EQ(doc->appBar()->subtitle(), QStringLiteral("v1.0.0 · 13 September 2026"));
    EXPECT_TRUE(doc->bodyLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);

    QTest::mouseClick(doc->copyButton(), Qt::LeftButton);
    // The copied text is the body without leading and trailing blank space, so the expected text
    // is trimmed too.
    EXPECT_EQ(clipboard->text(), LegalDocs::section(QStringLiteral("terms"))->body.trimmed());
    EXPECT_EQ(doc->lastMessage(), QStringLiteral("Text copy ho gaya."));

    QTest::mouseClick(doc->appBar()->backButton(), Qt::LeftButton);
    // Going back leaves no open document, and the acceptance button is in view again.
    EXPECT_EQ(s.openDocument(), nullptr);
    EXPECT_TRUE(s.acceptButton()->isVisible());
}

// Writes the screen in both themes and two sizes under the temporary folder.
TEST_F(LegalScreenTest, GrabsForLooking) {
    const QString dir = QDir::temp().filePath(QStringLiteral("tijorix-lock-grabs"));
    QDir().mkpath(dir);
    for (bool dark : {false, true}) {
        for (QSize size : {QSize(1280, 720), QSize(420, 860)}) {
            const QString tag = QStringLiteral("%1-%2x%3")
                                    .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                    .arg(size.width())
                                    .arg(size.height());
            // A new screen for each theme and size, so the document opened at the end of one round
            // is not on show in the next.
            LegalScreen s(true);
            AppTheme::applyTo(&s, dark);
            testing::showAt(s, size.width(), size.height());
            // Only the writing of the picture is checked, not its content. The names depend on
            // theme and size alone, so a new run overwrites the last one's pictures.
            EXPECT_TRUE(s.grab().save(QDir(dir).filePath(QStringLiteral("legal-") + tag + ".png")));
            s.openSection(QStringLiteral("privacy"));
            testing::showAt(s, size.width(), size.height());
            EXPECT_TRUE(s.grab().save(QDir(dir).filePath(QStringLiteral("legal-doc-") + tag + ".png")));
        }
    }
}

}  // namespace
}  // namespace tijorix::ui
