#include "platform/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace tijorix {

namespace {
QString ensured(const QString& path) {
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}
}  // namespace

StandardAppPaths::StandardAppPaths(QString dataDir)
    : dataDir_(dataDir.isEmpty() ? QString() : QDir(dataDir).absolutePath()) {}

QString StandardAppPaths::documentsDir() const {
    if (!dataDir_.isEmpty()) return ensured(dataDir_);
    return ensured(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString StandardAppPaths::tempDir() const {
    if (!dataDir_.isEmpty()) return ensured(dataDir_ + QStringLiteral("/tmp"));
    return ensured(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
}

QString StandardAppPaths::preferencesFile() const {
    if (!dataDir_.isEmpty()) return ensured(dataDir_) + QStringLiteral("/preferences.ini");
    return ensured(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)) +
           QStringLiteral("/tijorix.ini");
}

}  // namespace tijorix
