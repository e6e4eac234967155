#pragma once

#include "settings/app_version.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tijorix {

// What a check for updates came to. A check that could not be made (no
// answer, an error status, a manifest that is not JSON) says so: it is never
// reported as "up to date".
struct UpdateCheck {
    enum class Outcome { noAddress, upToDate, available, failed };
    Outcome outcome = Outcome::noAddress;
    std::optional<ReleaseInfo> release;  // when available
    QString error;                       // when failed: what went wrong, for the owner
    bool signatureVerified = false;      // the manifest's signature was checked with the release key
};

// Looks for a newer release on request. The owner sets the address of a
// release manifest (latest.json); nothing is fetched or downloaded unless an
// address is set and the owner asks. The manifest and the download travel
// over https only (http only to this computer, for a local server), and a
// download is kept only when its SHA-256 is the manifest's.
//
// Preferences: "update_manifest_url" (empty: none), "update_last_check_epoch"
// (milliseconds of the last manifest fetched), "update_skipped_version".
class UpdateService {
public:
    static constexpr const char* kManifestUrlPref = "update_manifest_url";
    static constexpr const char* kLastCheckPref = "update_last_check_epoch";
    static constexpr const char* kSkippedVersionPref = "update_skipped_version";
    static constexpr int kCheckTimeoutMs = 12000;
    static constexpr int kDownloadTimeoutMs = 30 * 60 * 1000;
    // Checks made without being asked (the banner at start, the command
    // line without --force) happen at most once in this time.
    static constexpr qint64 kAutomaticCheckIntervalMs = 24LL * 60 * 60 * 1000;

    // The one instance of the program, made on first use.
    static UpdateService& shared();
    UpdateService();

    // Reads the stored address (trimmed; blank or not an allowed address:
    // none).
    void init();
    std::optional<QString> manifestUrl() const { return manifestUrl_; }
    // Trims and stores the address; blank switches checks off. Refuses,
    // keeping the old one, an address that is not https (or http on this
    // computer): returns the reason, empty when stored. Also returns a
    // reason when the preferences could not be written.
    QString setManifestUrl(const QString& text);

    // Fetches the manifest ("Cache-Control: no-cache", 12 s at most) and
    // compares its latest version with the running one. A skipped version is
    // offered only when `force` is set.
    void check(bool force, std::function<void(const UpdateCheck&)> done);

    static AppVersion currentVersion() { return AppVersion::running(); }
    // The local time of the last manifest fetched, none before the first.
    std::optional<QDateTime> lastCheckedAt() const;
    // A manifest was fetched less than kAutomaticCheckIntervalMs ago.
    bool checkedRecently() const;

    // The Ed25519 public key release manifests must be signed with: the
    // build's key (TIJORIX_RELEASE_PUBKEY) unless replaced (tests). With a
    // key, a manifest whose signature is missing or does not verify is
    // refused and the check fails; without one, signatures are not looked at.
    void setReleaseKey(std::optional<QByteArray> key) { releaseKey_ = std::move(key); }
    const std::optional<QByteArray>& releaseKey() const { return releaseKey_; }
    void skipVersion(const QString& version);

    // A download in progress; cancel() stops it (its result is then none).
    class Download {
    public:
        void cancel() { *cancelled_ = true; }
        bool cancelled() const { return *cancelled_; }

    private:
        friend class UpdateService;
        std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
    };
    struct Downloaded {
        std::optional<QString> path;  // the verified file; none on any failure
        QString error;                // why there is no file
    };
    // Streams the release's file into the temporary folder (named after the
    // address's last segment, else "tijorix_update"; written through a save
    // file, so a failure or a planted link leaves nothing behind). Progress
    // is received / total between 0 and 1, or -1 when the server sent no
    // length. Only a file whose SHA-256 equals the release's is kept.
    std::shared_ptr<Download> download(const ReleaseInfo& release, std::function<void(double)> onProgress,
                                       std::function<void(const Downloaded&)> done);
    // Starts the installer (on Windows the program itself; elsewhere the
    // system's opener for the package) without waiting. False on failure,
    // logged with "Update install error: ".
    bool install(const QString& path);

    // Replaces how install() starts a file (tests: record instead of run).
    void setInstallerStarter(std::function<bool(const QString& path)> starter) { starter_ = std::move(starter); }

    // The folder downloads are written to; empty (the default): the
    // temporary folder.
    void setDownloadDir(const QString& dir) { downloadDir_ = dir; }

    // The file name a download is written under (also for tests).
    static QString downloadFileName(const QString& url);

private:
    std::optional<QString> manifestUrl_;
    std::optional<QByteArray> releaseKey_;
    QString downloadDir_;
    std::function<bool(const QString& path)> starter_;
};

}  // namespace tijorix
