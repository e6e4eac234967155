// Versions and the release manifest, and the update check and download
// against a local server: a newer release is offered (a skipped one only on a
// manual check), a check that could not be made is never "up to date", and a
// download is kept only when its SHA-256 matches.

#include "settings/update_service.h"

#include "platform/app_paths.h"
#include "platform/platform.h"
#include "support/fake_http_server.h"
#include "support/test_env.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

using testing::EnvTest;
using testing::FakeHttpServer;
using testing::ScriptedReply;
using testing::waitUntil;

TEST(AppVersion, ParsesAndOrders) {
    // build is a build number supplied separately from the text; nullopt means none was given.
    struct Case {
        const char* text;
        std::optional<QString> build;
        int major, minor, patch, buildNo;
    };
    const Case cases[] = {
        {"1.2.3+45", std::nullopt, 1, 2, 3, 45},
        {"1.2.3-beta.4", std::nullopt, 1, 2, 3, 0},
        {"1.2", std::nullopt, 1, 2, 0, 0},
        {"v2.0", std::nullopt, 2, 0, 0, 0},
        {"1.0.0", QStringLiteral("7"), 1, 0, 0, 7},
        {"1.0.0+3", QStringLiteral("x"), 1, 0, 0, 3},  // an unreadable build number: the text's
        {"", std::nullopt, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The number after "+" is the build, a "-beta.4" suffix is dropped, missing parts count as
        // 0 and a leading "v" is skipped. So "v2.0" gives 2, 0, 0 and build 0.
        const AppVersion v = AppVersion::parse(QString::fromLatin1(c.text), c.build);
        EXPECT_EQ(v.major, c.major);
        EXPECT_EQ(v.minor, c.minor);
        EXPECT_EQ(v.patch, c.patch);
        EXPECT_EQ(v.build, c.buildNo);
        // The text is kept as given, even where parsing ignored part of it.
        EXPECT_EQ(v.text, QString::fromLatin1(c.text));
    }
    const AppVersion running = AppVersion::parse(QStringLiteral("1.2.3"), QStringLiteral("10"));
    // With 1.2.3 on both sides the build decides: 11 is above 10. In the next line the missing
    // build counts as 0, which is not newer.
    EXPECT_TRUE(AppVersion::parse(QStringLiteral("1.2.3+11")).isNewerThan(running));
    EXPECT_FALSE(AppVersion::parse(QStringLiteral("1.2.3")).isNewerThan(running));
    // Parts compare as numbers, since 10 would sort before 9 as text, and a higher minor outweighs
    // any build, even 99.
    EXPECT_TRUE(AppVersion::parse(QStringLiteral("1.10.0")).isNewerThan(AppVersion::parse(QStringLiteral("1.9.9+99"))));
    // The update checks further down rely on this running version: they serve 1.0.0+1 as current
    // and 1.0.0+2 as newer, so all of them change together.
    EXPECT_EQ(AppVersion::running().display(), QStringLiteral("1.0.0+1"));
}

TEST(UpdateManifest, ReadsTextMembersOnly) {
    const UpdateManifest m = UpdateManifest::fromJson(
        R"({"latest":" 1.4.0 ","min_supported":"1.2.0","notes":"  ","published_at":"2026-12-01",
            "windows_url":"https://x/tijorix-setup-1.4.0.exe","sha256":"AA","linux_url":"https://x/t.deb",
            "linux_sha256":"BB","windows_sha256":7})");
    EXPECT_EQ(m.latest.text, QStringLiteral("1.4.0"));
    EXPECT_FALSE(m.notes.has_value());       // blank
    EXPECT_FALSE(m.windowsSha256.has_value());  // not a string
    const AppVersion running = AppVersion::parse(QStringLiteral("1.0.0"), QStringLiteral("1"));
    const ReleaseInfo win = ReleaseInfo::from(m, running, ReleaseInfo::System::windows);
    EXPECT_EQ(win.url, QStringLiteral("https://x/tijorix-setup-1.4.0.exe"));
    EXPECT_EQ(win.sha256, QStringLiteral("AA"));  // the common one when the system's is missing
    // The running 1.0.0 is below min_supported 1.2.0, so the update is compulsory.
    EXPECT_TRUE(win.mandatory);
    const ReleaseInfo lin = ReleaseInfo::from(m, running, ReleaseInfo::System::linux);
    EXPECT_EQ(lin.sha256, QStringLiteral("BB"));

    // An array, plain text and an empty body all give version 0.0.0 and no addresses, so an
    // unusable manifest never looks like a newer release.
    for (const char* body : {"[1,2]", "not json", ""}) {
        const UpdateManifest empty = UpdateManifest::fromJson(body);
        EXPECT_EQ(empty.latest.compareTo(AppVersion::parse(QStringLiteral("0.0.0"))), 0) << body;
        EXPECT_FALSE(empty.windowsUrl.has_value());
    }
}

TEST(UpdateService, DownloadFileNameStaysInItsFolder) {
    // The last path segment becomes the name, without query or fragment. An empty segment, "..",
    // or one holding a slash or backslash falls back to "tijorix_update"; "%2F" counts as a slash,
    // so decoding has to come before that test. Otherwise the file could land outside its folder.
    const std::pair<const char*, const char*> cases[] = {
        {"https://x/rel/tijorix-setup-1.4.0.exe?sig=1", "tijorix-setup-1.4.0.exe"},
        {"https://x/rel/", "tijorix_update"},
        {"https://x/rel/..", "tijorix_update"},
        {"https://x/rel/..%2F..%2Fevil.exe", "tijorix_update"},
        {"https://x/a\\..\\b.exe", "tijorix_update"},
        {"https://x/t.deb#frag", "t.deb"},
    };
    for (const auto& [url, name] : cases)
        EXPECT_EQ(UpdateService::downloadFileName(QString::fromLatin1(url)), QString::fromLatin1(name)) << url;
}

// Drives UpdateService against a local server and turns its callbacks into return values. Replies
// are queued and used up one per request; once the queue is empty the server closes the
// connection, so a surplus request fails quickly.
class UpdateServiceWire : public EnvTest {
protected:
    void SetUp() override { server.setDefaultReply(ScriptedReply::closeWithoutAnswer()); }

    // force separates a manual check (true) from an automatic one (false), which respects skipped
    // versions.
    UpdateCheck check(bool force) {
        std::optional<UpdateCheck> result;
        service.check(force, [&](const UpdateCheck& r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 15000));
        // After a timeout the expectation above has already failed; the default value just avoids
        // reading an empty optional.
        return result.value_or(UpdateCheck{});
    }
    UpdateService::Downloaded download(const ReleaseInfo& release, QList<double>* progress = nullptr,
                                       bool cancelAtOnce = false) {
        std::optional<UpdateService::Downloaded> result;
        auto handle = service.download(
            release, [progress](double p) { if (progress) progress->append(p); },
            [&](const UpdateService::Downloaded& r) { result = r; });
        // Cancelling right after the start still has to bring the final callback, because the wait
        // below depends on it.
        if (cancelAtOnce) handle->cancel();
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 15000));
        return result.value_or(UpdateService::Downloaded{});
    }
    // Hidden files are listed too, so a partial download under a dotted name would not be missed.
    QStringList tempFiles() const {
        return QDir(Platform::paths().tempDir()).entryList(QDir::Files | QDir::Hidden);
    }
    // Both systems get an address, so the same manifest works wherever the tests run.
    ScriptedReply manifest(const char* latest) {
        return ScriptedReply::json(200, QByteArray(R"({"latest":")") + latest +
                                            R"(","notes":"Naya GSTR-1 export","linux_url":"x","windows_url":"x"})");
    }

    FakeHttpServer server;
    UpdateService service;
};

TEST_F(UpdateServiceWire, ChecksOnlyWithAnAllowedAddress) {
    // Having no address is an outcome of its own, distinct from a failed check.
    EXPECT_EQ(check(true).outcome, UpdateCheck::Outcome::noAddress);
    // setManifestUrl returns an error text, so a non-empty result means refused. Plain http to a
    // remote host is refused and leaves no address set.
    EXPECT_FALSE(service.setManifestUrl(QStringLiteral("http://updates.example.com/latest.json")).isEmpty());
    EXPECT_FALSE(service.setManifestUrl(QStringLiteral("ftp://updates.example.com/latest.json")).isEmpty());
    EXPECT_FALSE(service.manifestUrl().has_value());
    EXPECT_TRUE(service.setManifestUrl(QStringLiteral(" https://updates.example.com/latest.json ")).isEmpty());
    EXPECT_EQ(env.prefs().getString(QStringLiteral("update_manifest_url")),
              QStringLiteral("https://updates.example.com/latest.json"));
    // A blank address is accepted and clears the setting, which is how checking is switched off.
    EXPECT_TRUE(service.setManifestUrl(QStringLiteral("  ")).isEmpty());
    EXPECT_FALSE(service.manifestUrl().has_value());
    EXPECT_EQ(server.requests().size(), 0);

    // A stored address that is not allowed is not used at start either.
    env.prefs().setString(QStringLiteral("update_manifest_url"), QStringLiteral("http://evil.example/latest.json"));
    // init() reads the stored address again and has to apply the same rule as the setter.
    service.init();
    EXPECT_FALSE(service.manifestUrl().has_value());
}

TEST_F(UpdateServiceWire, OffersNewerReleasesAndSkipsOnlyAutomatically) {
    ASSERT_TRUE(service.setManifestUrl(server.baseUrl() + QStringLiteral("/latest.json")).isEmpty());
    EXPECT_FALSE(service.lastCheckedAt().has_value());

    server.enqueue(manifest("1.0.0+1"));  // the running version
    EXPECT_EQ(check(false).outcome, UpdateCheck::Outcome::upToDate);
    // The request asks caches to step aside, since an old copy of the manifest would hide a new
    // release.
    EXPECT_EQ(server.requests().last().header("Cache-Control"), QByteArray("no-cache"));
    ASSERT_TRUE(service.lastCheckedAt().has_value());
    // A literal date can only match because the clock is fixed in this environment.
    EXPECT_EQ(service.lastCheckedAt()->date(), QDate(2026, 3, 15));

    server.enqueue(manifest("1.0.0+2"));
    const UpdateCheck newer = check(false);
    ASSERT_EQ(newer.outcome, UpdateCheck::Outcome::available);
    EXPECT_EQ(newer.release->version, QStringLiteral("1.0.0+2"));
    EXPECT_EQ(newer.release->notes, QStringLiteral("Naya GSTR-1 export"));
    EXPECT_FALSE(newer.release->mandatory);

    service.skipVersion(QStringLiteral("1.0.0+2"));
    // The earlier reply is used up, so the same manifest is queued again for each check.
    server.enqueue(manifest("1.0.0+2"));
    EXPECT_EQ(check(false).outcome, UpdateCheck::Outcome::upToDate);
    server.enqueue(manifest("1.0.0+2"));
    EXPECT_EQ(check(true).outcome, UpdateCheck::Outcome::available);  // a manual check still offers it
}

TEST_F(UpdateServiceWire, AFailedCheckIsNeverUpToDate) {
    ASSERT_TRUE(service.setManifestUrl(server.baseUrl() + QStringLiteral("/latest.json")).isEmpty());
    // Two error statuses, a body that does not parse, valid JSON that is not an object, and a
    // redirect to another host: each must count as a failure.
    const ScriptedReply replies[] = {
        ScriptedReply::json(500, "{}"),
        ScriptedReply::json(404, "not here"),
        ScriptedReply::brokenJson(),
        ScriptedReply::json(200, "[\"not an object\"]"),
        ScriptedReply::redirect(302, "https://elsewhere.example/latest.json"),
    };
    for (const ScriptedReply& reply : replies) {
        server.enqueue(reply);
        const UpdateCheck r = check(true);
        EXPECT_EQ(r.outcome, UpdateCheck::Outcome::failed) << reply.body.constData();
        EXPECT_FALSE(r.error.isEmpty());
    }
    // Failures leave no check time behind, so they cannot pass for a completed check.
    EXPECT_FALSE(service.lastCheckedAt().has_value());

    // Nobody listening: also a failure, not "up to date".
    ASSERT_TRUE(service.setManifestUrl(QStringLiteral("http://127.0.0.1:1/latest.json")).isEmpty());
    EXPECT_EQ(check(true).outcome, UpdateCheck::Outcome::failed);
}

TEST_F(UpdateServiceWire, KeepsOnlyAVerifiedDownload) {
    const QByteArray installer(300 * 1024, 'x');
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex());
    ReleaseInfo release;
    release.version = QStringLiteral("1.0.0+2");
    // The query must not end up in the file name, which is checked below.
    release.url = server.baseUrl() + QStringLiteral("/files/tijorix-setup-1.0.0.exe?token=abc");

    // The hash compared without regard to case and surrounding blanks.
    release.sha256 = QStringLiteral("  ") + sha.toUpper() + QStringLiteral(" ");
    ScriptedReply file = ScriptedReply::json(200, installer);
    // The JSON helper is borrowed for its status and body, so the content type has to be replaced.
    file.contentType = "application/octet-stream";
    server.enqueue(file);
    QList<double> progress;
    const UpdateService::Downloaded ok = download(release, &progress);
    // An assertion, not an expectation, because the path is dereferenced right after.
    ASSERT_TRUE(ok.path.has_value()) << ok.error.toStdString();
    EXPECT_TRUE(ok.path->endsWith(QStringLiteral("/tijorix-setup-1.0.0.exe")));
    QFile written(*ok.path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), installer);
    ASSERT_FALSE(progress.isEmpty());
    for (double p : progress) EXPECT_TRUE(p >= 0 && p <= 1) << p;
    // Progress is a fraction from 0 to 1, and a finished download has to report exactly 1.
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    // Closed before removal, as Windows will not delete an open file. The removal lets the later
    // checks for an empty folder speak only for the failed downloads.
    written.close();
    QFile::remove(*ok.path);

    // A different hash: nothing is left behind.
    release.sha256 = QString(64, QLatin1Char('0'));
    server.enqueue(file);
    EXPECT_FALSE(download(release).path.has_value());
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(QLatin1Char(' ')).toStdString();

    // An error status, a cancelled download: nothing either.
    release.sha256 = sha;
    // The correct hash is back in place, so the status alone causes this failure.
    server.enqueue(ScriptedReply::json(404, "gone"));
    EXPECT_FALSE(download(release).path.has_value());
    // The delay holds the reply back, so the cancel comes while the download is still waiting.
    server.enqueue(ScriptedReply::delayed(file, 200));
    const UpdateService::Downloaded cancelled = download(release, nullptr, true);
    EXPECT_FALSE(cancelled.path.has_value());
    EXPECT_EQ(cancelled.error, QStringLiteral("cancelled"));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(QLatin1Char(' ')).toStdString();

    // Without a hash to check against, or over plain http across a network,
    // nothing is fetched at all.
    const int before = server.requests().size();
    release.sha256.reset();
    EXPECT_FALSE(download(release).path.has_value());
    // The hash is restored so that the address is the only reason left to refuse.
    release.sha256 = sha;
    release.url = QStringLiteral("http://downloads.example.com/tijorix-setup.exe");
    EXPECT_FALSE(download(release).path.has_value());
    EXPECT_EQ(server.requests().size(), before);
}

}  // namespace
}  // namespace tijorix
