// `tijorix-cli update`: the manifest address is https only, a check offers a
// newer release (fetching at most once a day unless forced), a check that
// cannot be made fails instead of saying "up to date", and a download keeps
// only an installer whose SHA-256 is the manifest's. The command never
// creates a shop.

#include "cli_fixture.h"
#include "support/fake_http_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using tijorix::testing::FakeHttpServer;
using tijorix::testing::ScriptedReply;
using tijorix::testing::waitUntil;

// The server belongs to the fixture, so each test begins with no requests counted and no replies
// queued.
class UpdateCli : public CliTest {
protected:
    // For commands that may need an answer from the fake server; those that only store or show
    // settings go through cli().
    Result running(const QStringList& args) { return cliWhileServing(args); }
    FakeHttpServer server;
};

TEST_F(UpdateCli, ChecksTheManifestOverAnAllowedAddress) {
    Result r = cli({"update", "set-url", "http://updates.example.com/latest.json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("https"))) << r.err.toStdString();
    // Shows that the refused address was not stored. Having no address at all is a normal state
    // with its own status, not a failure.
    r = cli({"update", "check"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json().toObject().value("status").toString(), QStringLiteral("no-channel"));

    const QString url = server.baseUrl() + QStringLiteral("/latest.json");
    ASSERT_EQ(cli({"update", "set-url", url}).code, 0);
    const QJsonObject shown = cli({"update", "show"}).json().toObject();
    EXPECT_EQ(shown.value("installed").toString(), QStringLiteral("1.0.0+1"));
    EXPECT_EQ(shown.value("manifest_url").toString(), url);
    // Storing an address does not count as a check: the key is printed as null until a manifest
    // has been fetched.
    EXPECT_TRUE(shown.value("last_checked").isNull());

    // Only the build number after the plus differs from the installed 1.0.0+1, and 5 is above 1,
    // so this counts as newer. The installed version meets min_supported 1.0.0, so the offer is
    // not mandatory.
    server.enqueue(ScriptedReply::json(200, R"({"latest":"1.0.0+5","notes":"Naya","min_supported":"1.0.0"})"));
    r = running({"update", "check"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject offered = r.json().toObject();
    EXPECT_EQ(offered.value("status").toString(), QStringLiteral("available"));
    EXPECT_EQ(offered.value("version").toString(), QStringLiteral("1.0.0+5"));
    EXPECT_FALSE(offered.value("mandatory").toBool());

    // Fetched a moment ago: not fetched again unless forced.
    r = running({"update", "check"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json().toObject().value("status").toString(), QStringLiteral("checked-recently"));
    EXPECT_FALSE(r.json().toObject().value("last_checked").isNull());
    // Still the one request from the first check, so the second was answered without asking the
    // server.
    EXPECT_EQ(server.requests().size(), 1);

    // --force gets past the once-a-day limit, so this check does reach the server and meets the
    // error. Standard output must stay empty, or a script could take the failed check for an
    // answer.
    server.enqueue(ScriptedReply::json(503, "{}"));
    r = running({"update", "check", "--force"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("update check failed"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.db")}, QDir::Files).isEmpty());
}

TEST_F(UpdateCli, DownloadKeepsOnlyAVerifiedInstallerAndNeverStartsIt) {
    // The longer name set-manifest-url is accepted as well as the set-url used in the test above.
    ASSERT_EQ(cli({"update", "set-manifest-url", server.baseUrl() + QStringLiteral("/latest.json")}).code, 0);
    const QByteArray installer(64 * 1024, 'i');
    const QByteArray sha = QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex();
    const QByteArray file = server.baseUrl().toUtf8() + "/tijorix-1.1.0.bin";
    // Both platform links point to the same file, so the test does not depend on where it runs.
    // shaMember is raw JSON put in before the closing brace: it begins with its own comma, or is
    // empty for a manifest without a hash.
    auto manifest = [&](const QByteArray& shaMember) {
        return ScriptedReply::json(200, R"({"latest":"1.1.0","linux_url":")" + file + R"(","windows_url":")" + file +
                                            R"(")" + shaMember + "}");
    };
    // A wrong hash can only be found after fetching, so that case makes two requests, manifest and
    // installer. Without a hash there is nothing to compare with, so the command stops after the
    // manifest, with one request.
    const struct {
        const char* what;
        QByteArray shaMember;
        bool served;  // the installer is fetched at all
        const char* error;
    } failing[] = {
        {"a hash that differs", R"(,"windows_sha256":"00ff","sha256":"00ff")", true, "SHA-256 does not match"},
        {"no hash at all", "", false, "carries no SHA-256"},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.what);
        QTemporaryDir out;
        // The server is shared by the cases, so requests are counted from here and not from zero.
        const qsizetype before = server.requests().size();
        server.enqueue(manifest(c.shaMember));
        // Queued only when it will be fetched; a reply left over would be given to the next case.
        if (c.served) server.enqueue(ScriptedReply::json(200, installer));
        const Result r = running({"update", "download", "--out", out.path()});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.error))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(server.requests().size(), before + (c.served ? 2 : 1));
        // Hidden files are listed too, so a partial download left under a dot name would also
        // fail.
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // Upper case and blanks around the hash are the same hash.
    QTemporaryDir out;
    server.enqueue(manifest(R"(,"sha256":"  )" + sha.toUpper() + R"( ")"));
    server.enqueue(ScriptedReply::json(200, installer));
    // The folder "new" does not exist yet; the command has to create it.
    const Result r = running({"update", "download", "--out", out.path() + QStringLiteral("/new")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = r.json().toObject();
    EXPECT_EQ(o.value("status").toString(), QStringLiteral("downloaded"));
    EXPECT_EQ(o.value("version").toString(), QStringLiteral("1.1.0"));
    // The hash is printed in plain lower case, whatever form the manifest used.
    EXPECT_EQ(o.value("sha256").toString(), QString::fromLatin1(sha));
    const QString path = o.value("path").toString();
    // The file keeps the last part of its link as its name, inside the folder given with --out.
    EXPECT_EQ(path, QDir::toNativeSeparators(out.path() + QStringLiteral("/new/tijorix-1.1.0.bin")));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), installer);
    EXPECT_FALSE(kept.permissions().testFlag(QFileDevice::ExeOwner));  // fetched, never made to run

    // Nothing newer: nothing to fetch, and said so.
    server.enqueue(ScriptedReply::json(200, R"({"latest":"1.0.0","sha256":"00"})"));
    // 1.0.0 is not newer than the installed 1.0.0+1. Only the manifest reply is queued, since no
    // installer may be asked for. Unlike a check, a download with nothing to fetch is exit 1.
    const Result none = running({"update", "download"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("no newer release"))) << none.err.toStdString();
}

}  // namespace
