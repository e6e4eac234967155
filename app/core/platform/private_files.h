#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace tijorix {

// A file could not be written as a whole: which file, and why.
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const QString& path, const QString& reason)
        : std::runtime_error(QStringLiteral("cannot write %1: %2").arg(path, reason).toStdString()),
          path_(path),
          reason_(reason) {}
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }

private:
    QString path_;
    QString reason_;
};

// The shop's files are the owner's alone: the database, the preferences and
// exported documents are created readable and writable by the owner only
// (0600) and the data folder is 0700, on systems with such modes (on Windows
// the per-user profile folder already keeps other users out).
class PrivateFiles {
public:
    // Writes bytes to path in one piece (a temporary file renamed into place,
    // owner-only) and checks every step: the file opens, every byte is
    // written, the rename is done, and the file on disk then holds exactly
    // that many bytes. An existing target that is not a regular file (a
    // device such as /dev/full, a folder, a pipe) is refused untouched.
    // Throws FileWriteError.
    static void write(const QString& path, const QByteArray& bytes);

    // Owner-only modes for a file or folder that exists; false when they
    // could not be set. Nothing happens on Windows.
    static bool restrictFile(const QString& path);
    static bool restrictFolder(const QString& path);
    // Creates the folder (and its parents) when missing, then owner-only.
    static bool makeFolder(const QString& path);
};

}  // namespace tijorix
