/*
 * Replaces whole files in one step and narrows files and folders to their owner. A write checks
 * the target, fills a temporary file, renames it and then looks at the disk again; a failing step
 * throws, whereas the folder and file helpers answer with a flag the caller has to check. On
 * Windows no modes are set and the two restrict helpers simply succeed.
 */
#include "platform/private_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tijorix {

namespace {

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

}  // namespace

void PrivateFiles::write(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) throw FileWriteError(path, QStringLiteral("no file name"));
    const QFileInfo before(path);
    // A save file renames its temporary file over the target: over a device
    // or a pipe that would replace it, so only regular files are written.
    if (before.exists() && !before.isFile()) throw FileWriteError(path, QStringLiteral("not a regular file"));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw FileWriteError(path, file.errorString());
#ifndef Q_OS_WIN
    // Set before the first byte is written, so the contents never sit in a temporary file that
    // others can read.
    file.setPermissions(kOwnerFile);
#endif
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        const QString reason = file.errorString();
        // Gives up the temporary file, so an existing target keeps its old contents.
        file.cancelWriting();
        throw FileWriteError(path, reason.isEmpty() ? QStringLiteral("only %1 of %2 bytes were written")
                                                          .arg(written)
                                                          .arg(bytes.size())
                                                    : reason);
    }
    if (!file.commit()) throw FileWriteError(path, file.errorString());

    // A new QFileInfo is needed, since the earlier one may hold cached facts from ahead of the
    // rename.
    const QFileInfo after(path);
    if (!after.isFile() || after.size() != bytes.size())
        throw FileWriteError(path, QStringLiteral("the file on disk holds %1 of %2 bytes (is the disk full?)")
                                       .arg(after.exists() ? after.size() : 0)
                                       .arg(bytes.size()));
#ifndef Q_OS_WIN
    QFile::setPermissions(path, kOwnerFile);
#endif
}

bool PrivateFiles::restrictFile(const QString& path) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    if (!QFileInfo(path).isFile()) return false;
    // Tightening only takes rights away (group and others): a file the owner
    // made read-only stays read-only.
    const QFileDevice::Permissions now = QFile::permissions(path);
    // For example 0644 and 0755 both become 0600, and 0444 becomes 0400.
    const QFileDevice::Permissions kept = now & kOwnerFile;
    return kept == now || QFile::setPermissions(path, kept);
#endif
}

bool PrivateFiles::restrictFolder(const QString& path) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    if (!QFileInfo(path).isDir()) return false;
    // Unlike restrictFile, this sets the full 0700, so an owner right that was missing comes back;
    // without the execute right the folder could not be entered.
    return QFile::setPermissions(path, kOwnerFolder);
#endif
}

bool PrivateFiles::makeFolder(const QString& path) {
    if (!QDir().mkpath(path)) return false;
    return restrictFolder(path);
}

}  // namespace tijorix
