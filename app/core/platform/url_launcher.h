#pragma once

#include <QUrl>

namespace tijorix {

// Opens links in other applications (web pages, mail, WhatsApp, "tel:").
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // False when nothing could open the link.
    virtual bool open(const QUrl& url) = 0;
};

// Opens through the desktop (QDesktopServices).
class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool open(const QUrl& url) override;
};

}  // namespace tijorix
