#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QJsonObject;

namespace tijorix {

// A release's version: "1.2.3+45" is 1, 2, 3, build 45; "1.2.3-beta.4" is
// 1, 2, 3 (what follows "-" is ignored), build 0; "1.2" is 1, 2, 0; "v2.0" is
// 2, 0, 0. Ordered by major, minor, patch, then build.
struct AppVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    int build = 0;
    QString text;  // as given

    // `buildNumber`, when given and readable as an integer, is the build;
    // otherwise the digits after the first "+" of the text (0 without).
    static AppVersion parse(const QString& text, const std::optional<QString>& buildNumber = std::nullopt);
    // This program's version, from the version CMake set.
    static AppVersion running();

    int compareTo(const AppVersion& other) const;
    bool isNewerThan(const AppVersion& other) const { return compareTo(other) > 0; }
    bool isOlderThan(const AppVersion& other) const { return compareTo(other) < 0; }
    // "1.2.3" or, with a build, "1.2.3+45".
    QString display() const;
};

// The release manifest (latest.json): every member is read as text and counts
// only when it is a string that is not blank (trimmed). A body that is not a
// JSON object counts as an empty object.
struct UpdateManifest {
    AppVersion latest;        // "latest", "0.0.0" when absent
    AppVersion minSupported;  // "min_supported", "0.0.0" when absent
    std::optional<QString> notes;
    std::optional<QString> publishedAt;
    std::optional<QString> sha256;
    std::optional<QString> windowsUrl;
    std::optional<QString> windowsSha256;
    std::optional<QString> linuxUrl;
    std::optional<QString> linuxSha256;

    static UpdateManifest fromObject(const QJsonObject& object);
    static UpdateManifest fromJson(const QByteArray& body);
};

// A newer release as offered to the owner: the download of this system (the
// Windows installer on Windows, the Linux package elsewhere) and its SHA-256
// (the system's own, else the common "sha256").
struct ReleaseInfo {
    QString version;
    std::optional<QString> notes;
    std::optional<QString> url;
    std::optional<QString> sha256;
    bool mandatory = false;  // the running version is older than "min_supported"
    std::optional<QString> publishedAt;

    enum class System { windows, linux };
    static System thisSystem();
    static ReleaseInfo from(const UpdateManifest& manifest, const AppVersion& running, System system = thisSystem());
};

}  // namespace tijorix
