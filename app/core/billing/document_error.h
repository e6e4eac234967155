#pragma once

#include <QString>
#include <stdexcept>

namespace tijorix {

// A document (the invoice PDF) could not be made: which file, and why
// ("the folder cannot be written", the file system's own message).
class DocumentError : public std::runtime_error {
public:
    DocumentError(const QString& path, const QString& reason)
        : std::runtime_error(text(path, reason).toStdString()), path_(path), reason_(reason) {}

    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }
    // "Could not write the invoice PDF <path>: <reason>"
    QString message() const { return text(path_, reason_); }

private:
    static QString text(const QString& path, const QString& reason) {
        return QStringLiteral("Could not write the invoice PDF %1: %2").arg(path, reason);
    }

    QString path_;
    QString reason_;
};

}  // namespace tijorix
