// `tijorix-cli update`: the manifest address is https only, a check offers a
// newer release, and a check that cannot be made fails instead of saying "up
// to date". The command never creates a shop.

#include "cli_fixture.h"
#include "support/fake_http_server.h"

#include <QDir>

namespace {

using tijorix::testing::FakeHttpServer;
using tijorix::testing::ScriptedReply;
using tijorix::testing::waitUntil;

class UpdateCli : public CliTest {
protected:
    // The command runs while this process answers as the release server, so
    // the event loop keeps turning until the command has finished.
    Result running(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TIJORIX_DATA_DIR"));
        env.remove(QStringLiteral("TIJORIX_NOW"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TIJORIX_CLI_PATH), QStringList{QStringLiteral("--data-dir"), dir.path()} + args);
        EXPECT_TRUE(waitUntil([&] { return p.state() == QProcess::NotRunning; }, 60000));
        Result r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    FakeHttpServer server;
};

TEST_F(UpdateCli, ChecksTheManifestOverAnAllowedAddress) {
    Result r = cli({"update", "set-url", "http://updates.example.com/latest.json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("https"))) << r.err.toStdString();
    r = cli({"update", "check"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json().toObject().value("status").toString(), QStringLiteral("no-channel"));

    const QString url = server.baseUrl() + QStringLiteral("/latest.json");
    ASSERT_EQ(cli({"update", "set-url", url}).code, 0);
    const QJsonObject shown = cli({"update", "show"}).json().toObject();
    EXPECT_EQ(shown.value("installed").toString(), QStringLiteral("1.0.0+1"));
    EXPECT_EQ(shown.value("manifest_url").toString(), url);
    EXPECT_TRUE(shown.value("last_checked").isNull());

    server.enqueue(ScriptedReply::json(200, R"({"latest":"1.0.0+5","notes":"Naya","min_supported":"1.0.0"})"));
    r = running({"update", "check"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject offered = r.json().toObject();
    EXPECT_EQ(offered.value("status").toString(), QStringLiteral("available"));
    EXPECT_EQ(offered.value("version").toString(), QStringLiteral("1.0.0+5"));
    EXPECT_FALSE(offered.value("mandatory").toBool());

    server.enqueue(ScriptedReply::json(503, "{}"));
    r = running({"update", "check"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("update check failed"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.db")}, QDir::Files).isEmpty());
}

}  // namespace
