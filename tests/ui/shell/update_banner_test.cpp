// The update banner: the shell's own look for a newer release (no faster than
// once a day, a skipped version not offered) shows the banner for a newer
// version and nothing for a check that failed or found nothing; "Dekhein"
// opens the release dialog.

#include "shell/update_banner.h"

#include "screen_test.h"
#include "settings/app_update.h"
#include "settings/update_service.h"
#include "shell/app_shell.h"
#include "support/fake_http_server.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace tijorix::ui {
namespace {

using tijorix::testing::FakeHttpServer;
using tijorix::testing::ScriptedReply;

class UpdateBannerTest : public testing::ScreenTest {
protected:
    UpdateBannerTest() {
        ensureBusiness();
        server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
        shell = std::make_unique<AppShell>(ctx);
        show(*shell, 1280, 720);
    }
    ~UpdateBannerTest() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != shell.get() && w->isVisible()) w->close();
    }
    // Runs the shell's check to its end.
    void lookForUpdates() {
        const qsizetype before = server.requests().size();
        shell->checkForUpdatesInBackground(updates);
        ASSERT_TRUE(waitFor([&] { return server.requests().size() > before; }, 15000));
        QTest::qWait(300);  // the answer's handling (and the client's one retry of a dropped connection)
    }
    void forgetLastCheck() { env.prefs().remove(QString::fromLatin1(UpdateService::kLastCheckPref)); }

    FakeHttpServer server;
    UpdateService updates;
    std::unique_ptr<AppShell> shell;
};

TEST_F(UpdateBannerTest, ShowsANewerReleaseAndNothingForAFailedCheck) {
    UpdateBanner* banner = shell->updateBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisible());
    shell->checkForUpdatesInBackground(updates);  // no channel: nothing asked
    QTest::qWait(100);
    EXPECT_TRUE(server.requests().isEmpty());
    ASSERT_TRUE(updates.setManifestUrl(server.baseUrl() + QStringLiteral("/latest.json")).isEmpty());

    const struct {
        const char* what;
        ScriptedReply reply;
    } nothing[] = {
        {"a server error", ScriptedReply::json(500, "{}")},
        {"no answer", ScriptedReply::closeWithoutAnswer()},
        {"a body that is not a manifest", ScriptedReply::brokenJson()},
        {"the running version", ScriptedReply::json(200, R"({"latest":"1.0.0+1"})")},
    };
    for (const auto& c : nothing) {
        SCOPED_TRACE(c.what);
        forgetLastCheck();
        server.enqueue(c.reply);
        lookForUpdates();
        EXPECT_FALSE(banner->isVisible());
    }

    forgetLastCheck();
    server.enqueue(ScriptedReply::json(200, R"({"latest":"1.1.0","min_supported":"1.0.5","linux_url":"https://x/t.deb",)"
                                            R"("windows_url":"https://x/t.exe","sha256":"ab"})"));
    lookForUpdates();
    ASSERT_TRUE(banner->isVisible());
    EXPECT_TRUE(banner->text().contains(QStringLiteral("v1.1.0"))) << banner->text().toStdString();
    EXPECT_TRUE(banner->text().contains(QStringLiteral("zaroori"))) << banner->text().toStdString();

    QTest::mouseClick(banner->viewButton(), Qt::LeftButton);
    ReleaseDialog* dialog = shell->findChild<ReleaseDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Update available — v1.1.0"));
    QTest::mouseClick(dialog->laterButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !banner->isVisible(); }));

    // Checked a moment ago: not asked again until a day has passed.
    const qsizetype asked = server.requests().size();
    shell->checkForUpdatesInBackground(updates);
    QTest::qWait(200);
    EXPECT_EQ(server.requests().size(), asked);
}

TEST_F(UpdateBannerTest, ASkippedVersionGetsNoBanner) {
    ASSERT_TRUE(updates.setManifestUrl(server.baseUrl() + QStringLiteral("/latest.json")).isEmpty());
    updates.skipVersion(QStringLiteral("1.1.0"));
    server.enqueue(ScriptedReply::json(200, R"({"latest":"1.1.0","sha256":"ab"})"));
    lookForUpdates();
    EXPECT_FALSE(shell->updateBanner()->isVisible());
}

}  // namespace
}  // namespace tijorix::ui
