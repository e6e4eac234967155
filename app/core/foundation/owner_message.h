#pragma once

#include <QString>
#include <exception>

namespace tijorix {

// The one way a failure is put before the shop owner: `whatFailed` (for
// example "Payment save nahi ho paya") followed by a short reason that says
// what to do ("disk bhar gaya hai — jagah khaali karke dobara koshish
// karein."). The full detail (SQLite's message, the file's path) goes to the
// debug log under `whatFailed`, never onto the screen.
//
// Messages meant for the owner (a refused amount, a missing name) travel as
// OwnerError and are shown as they are.
QString ownerMessage(const QString& whatFailed, const std::exception& error);

// A refusal whose text is written for the owner (Hinglish, no paths).
class OwnerError : public std::exception {
public:
    explicit OwnerError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

}  // namespace tijorix
