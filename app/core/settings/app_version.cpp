/*
 * Turns version texts and the release manifest into values that can be compared, and picks the
 * download for one system. Manifest bytes go through fromJson() to fromObject(), and
 * ReleaseInfo::from() then joins the result with the running version. Unreadable input does not
 * raise an error here: it ends as 0, an absent member or version 0.0.0. ReleaseInfo::from() does
 * not test whether the release is newer, so the caller has to compare the versions.
 */
#include "settings/app_version.h"

#include "tijorix_version.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

namespace tijorix {

namespace {

// Gathers the ASCII digits wherever they stand: "v2" gives 2 and "1a2" gives 12. Without digits,
// or with a number too large for int, toInt() fails and the result is 0.
int digitsOf(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c.isDigit() && c.unicode() < 128) digits += c;
    bool ok = false;
    const int v = digits.toInt(&ok);
    return ok ? v : 0;
}

std::optional<QString> member(const QJsonObject& object, const char* name) {
    const QJsonValue v = object.value(QLatin1String(name));
    if (!v.isString()) return std::nullopt;
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

}  // namespace

AppVersion AppVersion::parse(const QString& text, const std::optional<QString>& buildNumber) {
    AppVersion v;
    v.text = text;
    // "1.2.3-beta.4+45" is cut at "+" and then at "-", leaving "1.2.3".
    const QString core = text.section(QLatin1Char('+'), 0, 0).section(QLatin1Char('-'), 0, 0);
    const QStringList parts = core.split(QLatin1Char('.'));
    // value() gives an empty string past the end of the list, so "1.2" gets patch 0.
    v.major = digitsOf(parts.value(0));
    v.minor = digitsOf(parts.value(1));
    v.patch = digitsOf(parts.value(2));
    bool readable = false;
    const int given = buildNumber ? buildNumber->trimmed().toInt(&readable) : 0;
    if (readable) v.build = given;
    else if (text.contains(QLatin1Char('+'))) v.build = digitsOf(text.section(QLatin1Char('+'), 1));
    return v;
}

AppVersion AppVersion::running() {
    return parse(QStringLiteral(TIJORIX_VERSION), QStringLiteral(TIJORIX_BUILD_NUMBER));
}

int AppVersion::compareTo(const AppVersion& other) const {
    // Runs from the most to the least significant part, and the first difference decides: 1.2.9
    // against 1.10.0 stops at minor, where 2 < 10 gives -1.
    for (const auto& [a, b] : {std::pair{major, other.major}, std::pair{minor, other.minor},
                               std::pair{patch, other.patch}, std::pair{build, other.build}}) {
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

QString AppVersion::display() const {
    QString s = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
    if (build > 0) s += QLatin1Char('+') + QString::number(build);
    return s;
}

UpdateManifest UpdateManifest::fromObject(const QJsonObject& o) {
    UpdateManifest m;
    m.latest = AppVersion::parse(member(o, "latest").value_or(QStringLiteral("0.0.0")));
    m.minSupported = AppVersion::parse(member(o, "min_supported").value_or(QStringLiteral("0.0.0")));
    m.notes = member(o, "notes");
    m.publishedAt = member(o, "published_at");
    m.sha256 = member(o, "sha256");
    m.windowsUrl = member(o, "windows_url");
    m.windowsSha256 = member(o, "windows_sha256");
    m.linuxUrl = member(o, "linux_url");
    m.linuxSha256 = member(o, "linux_sha256");
    return m;
}

UpdateManifest UpdateManifest::fromJson(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // A body that fails to parse leaves a null document, so it takes the same path as an array: an
    // empty object.
    return fromObject(doc.isObject() ? doc.object() : QJsonObject());
}

ReleaseInfo::System ReleaseInfo::thisSystem() {
#ifdef Q_OS_WIN
    return System::windows;
#else
    return System::linux;
#endif
}

ReleaseInfo ReleaseInfo::from(const UpdateManifest& m, const AppVersion& running, System system) {
    ReleaseInfo r;
    r.version = m.latest.text;
    r.notes = m.notes;
    r.publishedAt = m.publishedAt;
    r.mandatory = running.isOlderThan(m.minSupported);
    if (system == System::windows) {
        r.url = m.windowsUrl;
        r.sha256 = m.windowsSha256 ? m.windowsSha256 : m.sha256;
    } else {
        r.url = m.linuxUrl;
        r.sha256 = m.linuxSha256 ? m.linuxSha256 : m.sha256;
    }
    return r;
}

}  // namespace tijorix
