#include "platform/app_paths.h"

#include "platform/private_files.h"

#include <QDir>
#include <QStandardPaths>

namespace tijorix {

namespace {
QString ensured(const QString& path) {
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}

// The shop's own folders (a data folder, the app's settings folder) are the
// owner's alone; a shared one such as Documents is left as it is.
QString ensuredPrivate(const QString& path) {
    PrivateFiles::makeFolder(path);
    return QDir::cleanPath(path);
}
}  // namespace

StandardAppPaths::StandardAppPaths(QString dataDir)
    : dataDir_(dataDir.isEmpty() ? QString() : QDir(dataDir).absolutePath()) {}

QString StandardAppPaths::documentsDir() const {
    if (!dataDir_.isEmpty()) return ensuredPrivate(dataDir_);
    return ensured(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString StandardAppPaths::tempDir() const {
    if (!dataDir_.isEmpty()) return ensuredPrivate(dataDir_ + QStringLiteral("/tmp"));
    return ensured(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
}

QString StandardAppPaths::preferencesFile() const {
    if (!dataDir_.isEmpty()) return ensuredPrivate(dataDir_) + QStringLiteral("/preferences.ini");
    return ensuredPrivate(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)) +
           QStringLiteral("/tijorix.ini");
}

}  // namespace tijorix
