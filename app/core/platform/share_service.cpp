/*
 * Shares by copying text to the clipboard and opening files in their default applications. The
 * subject of a text is not used.
 */
#include "platform/share_service.h"

#include "platform/clipboard.h"
#include "platform/platform.h"
#include "platform/url_launcher.h"

#include <QFileInfo>
#include <QUrl>

namespace tijorix {

bool DesktopShareService::shareText(const QString& text, const QString&) {
    Platform::clipboard().setText(text);
    return true;
}

bool DesktopShareService::shareFiles(const QStringList& paths, const QString& text) {
    if (!text.isEmpty()) Platform::clipboard().setText(text);
    bool ok = !paths.isEmpty();
    for (const QString& p : paths) {
        if (!QFileInfo::exists(p)) {
            ok = false;
            continue;
        }
        // The open call stands before `&& ok` so that an earlier failure does not keep later files
        // from being opened.
        ok = Platform::urlLauncher().open(QUrl::fromLocalFile(p)) && ok;
    }
    return ok;
}

}  // namespace tijorix
