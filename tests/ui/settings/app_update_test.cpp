// The "Check for updates" action and the release dialog against a local
// server: the owner is told when there is no channel, when the check could not
// be made (never "up to date" then), and the release dialog downloads, shows
// its progress with the other buttons disabled, refuses a file that fails
// verification and starts only a verified one.

#include "settings/app_update.h"

#include "components/inline_alert.h"
#include "support/fake_http_server.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tijorix::ui {
namespace {

using tijorix::testing::FakeHttpServer;
using tijorix::testing::ScriptedReply;
using tijorix::testing::waitUntil;

// Runs the update check against a local scripted server and a fake installer starter, so nothing
// is really installed. Results appear as separate top-level windows, which tests find by object
// name.
class AppUpdateTest : public tijorix::testing::EnvTest {
protected:
    AppUpdateTest() {
        // A request no test has scripted fails at once, so an unexpected one cannot pass for a
        // good answer.
        server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
        // Records the path in place of launching the file. An empty `started` is thus the proof
        // that no installer was run.
        service.setInstallerStarter([this](const QString& path) {
            started << path;
            return startWorks;
        });
        window.resize(800, 600);
        window.show();
    }
    ~AppUpdateTest() override {
        // Closes what a test left open, since a window still visible could be found by name in the
        // next test. The fixture's own window is a member and is destroyed with it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &window && w->isVisible()) w->close();
    }

    // Polls the visible top-level widgets for one of type T with this object name, for up to 15
    // seconds. Gives nullptr when none appears, so callers check before use; if several match, the
    // last one found is returned.
    template <typename T>
    T* shown(const QString& name) {
        T* found = nullptr;
        waitUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && t->objectName() == name) found = t;
            return found != nullptr;
        }, 15000);
        return found;
    }
    void runCheck() {
        bool finished = false;
        // The check ends through its callback, so events are processed until that has run. Only
        // then are the result windows looked for.
        AppUpdate::check(&window, service, [&] { finished = true; });
        ASSERT_TRUE(waitUntil([&] { return finished; }, 15000));
    }

    // Members are destroyed in reverse order: the window goes first, then the service, and the
    // server last.
    FakeHttpServer server;
    UpdateService service;
    QWidget window;
    QStringList started;
    bool startWorks = true;
};

TEST_F(AppUpdateTest, TellsWhenThereIsNothingToCheckOrTheCheckFailed) {
    // No manifest address has been set yet, which is the "no channel" case.
    runCheck();
    QMessageBox* none = shown<QMessageBox>(QStringLiteral("noUpdateChannel"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->windowTitle(), QStringLiteral("Update channel set nahi hai"));
    none->close();

    // setManifestUrl returns an error text, empty when the address is accepted. This one is well
    // formed, but no server is expected on port 1, so the check itself must fail.
    ASSERT_TRUE(service.setManifestUrl(QStringLiteral("http://127.0.0.1:1/latest.json")).isEmpty());
    runCheck();
    QMessageBox* failed = shown<QMessageBox>(QStringLiteral("updateCheckFailed"));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->windowTitle(), QStringLiteral("Update check nahi ho paya"));
    failed->close();

    ASSERT_TRUE(service.setManifestUrl(server.baseUrl() + QStringLiteral("/latest.json")).isEmpty());
    // The same version as the installed 1.0.0+1: the build number after the '+' does not make the
    // two differ.
    server.enqueue(ScriptedReply::json(200, R"({"latest":"1.0.0"})"));
    runCheck();
    QMessageBox* latest = shown<QMessageBox>(QStringLiteral("upToDate"));
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->windowTitle(), QStringLiteral("Aap latest version par hain"));
    EXPECT_EQ(latest->text(), QStringLiteral("Installed: v1.0.0+1"));
}

TEST_F(AppUpdateTest, DownloadsVerifiesAndStartsOnlyAGoodInstaller) {
    const QByteArray installer(200 * 1024, 'i');
    const QByteArray sha = QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex();
    ASSERT_TRUE(service.setManifestUrl(server.baseUrl() + QStringLiteral("/latest.json")).isEmpty());
    // Against the installed 1.0.0, latest 1.1.0 offers an update and min_supported 1.0.5 makes it
    // mandatory. Both system addresses are given so the test works on either, and the hash
    // deliberately does not match the file.
    const QByteArray manifest = R"({"latest":"1.1.0","min_supported":"1.0.5","published_at":"1 Dec 2026",
        "notes":"GSTR-1 JSON","linux_url":")" + server.baseUrl().toUtf8() + R"(/t.deb","windows_url":")" +
                                server.baseUrl().toUtf8() + R"(/t.exe","sha256":"0000"})";
    server.enqueue(ScriptedReply::json(200, manifest));
    runCheck();
    ReleaseDialog* dialog = shown<ReleaseDialog>(QStringLiteral("ReleaseDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Update available — v1.1.0"));
    bool warned = false;
    for (InlineAlert* a : dialog->findChildren<InlineAlert*>())
        warned |= a->text().startsWith(QStringLiteral("Ye version purana ho gaya hai.")) && !a->isHidden();
    EXPECT_TRUE(warned);  // mandatory, and "Later" is still offered
    EXPECT_TRUE(dialog->laterButton()->isEnabled());
    EXPECT_EQ(dialog->mainButton()->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
              QStringLiteral("Download & install"));

    // The manifest's hash is wrong: the file is refused and nothing started.
    ScriptedReply file = ScriptedReply::delayed(ScriptedReply::json(200, installer), 150);
    // The 150 ms delay holds the download open long enough to check the buttons while it runs.
    server.enqueue(file);
    dialog->mainButton()->click();
    EXPECT_TRUE(dialog->downloading());
    EXPECT_FALSE(dialog->mainButton()->isEnabled());
    EXPECT_FALSE(dialog->skipButton()->isEnabled());
    EXPECT_FALSE(dialog->laterButton()->isEnabled());
    EXPECT_TRUE(dialog->cancelDownloadButton()->isVisible());
    EXPECT_EQ(dialog->progressLabel()->text(), QStringLiteral("Download shuru ho raha hai…"));
    ASSERT_TRUE(waitUntil([&] { return !dialog->downloading(); }, 15000));
    EXPECT_TRUE(dialog->errorAlert()->isVisible());
    EXPECT_TRUE(dialog->errorAlert()->text().startsWith(QStringLiteral("Download fail hua")));
    // After a failure the button works again, so the owner can retry from the same dialog.
    EXPECT_TRUE(dialog->mainButton()->isEnabled());
    EXPECT_TRUE(started.isEmpty());
    // Without this, the search by name below could return the refused dialog instead of the new
    // one.
    dialog->close();

    // A good hash: the installer is started and the owner told.
    server.enqueue(ScriptedReply::json(200, QByteArray(manifest).replace("0000", sha)));
    runCheck();
    dialog = shown<ReleaseDialog>(QStringLiteral("ReleaseDialog"));
    ASSERT_NE(dialog, nullptr);
    // Queued after the check has taken its manifest, so the next reply the server gives is the
    // file.
    server.enqueue(ScriptedReply::json(200, installer));
    dialog->mainButton()->click();
    QMessageBox* done = shown<QMessageBox>(QStringLiteral("installerStarted"));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->windowTitle(), QStringLiteral("Installer khul gaya"));
    ASSERT_EQ(started.size(), 1);
    // The file keeps the name from its address, .deb or .exe depending on the system the test runs
    // on.
    EXPECT_TRUE(started.first().endsWith(QStringLiteral("/t.deb")) || started.first().endsWith(QStringLiteral("/t.exe")));
}

}  // namespace
}  // namespace tijorix::ui
