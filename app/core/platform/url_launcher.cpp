/*
 * Hands valid links to the desktop; invalid ones fail without reaching it.
 */
#include "platform/url_launcher.h"

#include <QDesktopServices>

namespace tijorix {

bool DesktopUrlLauncher::open(const QUrl& url) { return url.isValid() && QDesktopServices::openUrl(url); }

}  // namespace tijorix
