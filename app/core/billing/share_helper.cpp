/*
 * Passes texts and files to the platform's share service, checking first so that a blank text or a
 * missing file never reaches it. Each refusal goes through fail(), which logs it and fills the
 * caller's error; waText only composes a message.
 */
#include "billing/share_helper.h"

#include "platform/platform.h"
#include "platform/share_service.h"
#include "foundation/log.h"
#include "foundation/money.h"

#include <QFileInfo>

namespace tijorix {

namespace {
bool fail(const char* op, const QString& message, QString* error) {
    debugLog(QStringLiteral("ShareHelper %1 error: ").arg(QLatin1String(op)) + message);
    if (error) *error = message;
    return false;
}
}  // namespace

bool ShareHelper::shareText(const QString& text, const QString& subject, QString* error) {
    if (text.trimmed().isEmpty()) return fail("shareText", QStringLiteral("nothing to share: the text is empty"), error);
    if (!Platform::share().shareText(text, subject))
        return fail("shareText", QStringLiteral("the share service did not take the text"), error);
    // Success clears a message left from an earlier attempt, so a reused string does not show an
    // old failure.
    if (error) error->clear();
    return true;
}

bool ShareHelper::shareFile(const QString& path, const QString& caption, QString* error) {
    const QFileInfo info(path);
    // isFile() is false for a folder too, so a folder is refused like a missing path.
    if (path.isEmpty() || !info.isFile())
        return fail("shareFile", QStringLiteral("no such file: ") + path, error);
    if (!Platform::share().shareFiles({info.absoluteFilePath()}, caption))
        return fail("shareFile", QStringLiteral("the share service did not take the file ") + path, error);
    if (error) error->clear();
    return true;
}

QString ShareHelper::waText(const QString& invoiceNo, double total) {
    return QStringLiteral("Namaste Customer, your invoice ") + invoiceNo + QStringLiteral(" from Tijorix:\nTotal: ₹") +
           money::fixed(total, 2) + QStringLiteral("\nDhanyavaad!");
}

}  // namespace tijorix
