#pragma once

#include <QString>

namespace tijorix {

// The one way the application hands a text or a file to the platform's
// share service (Platform::share()). Stateless; callable from any screen.
// A failure is never thrown: the operation answers false, writes one line to
// the debug log ("ShareHelper shareText error: ...") and, when asked, puts a
// message for the user into `error`.
class ShareHelper {
public:
    // Hands a text with a subject line to the share service. An empty (or
    // blank) text fails without asking the service.
    static bool shareText(const QString& text, const QString& subject, QString* error = nullptr);
    // Hands one file, given by its path, with an accompanying caption. A path
    // that names no existing file fails without asking the service.
    static bool shareFile(const QString& path, const QString& caption, QString* error = nullptr);
    // "Namaste Customer, your invoice <no> from Tijorix:\nTotal: ₹<total with
    // two decimals>\nDhanyavaad!" (the greeting always says "Customer").
    static QString waText(const QString& invoiceNo, double total);
};

}  // namespace tijorix
