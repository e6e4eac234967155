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

// Opens nothing: what a program gets that registered no launcher (the
// command line, which prints its links).
class NoUrlLauncher final : public UrlLauncher {
public:
    bool open(const QUrl&) override { return false; }
};

// Opens through the desktop (QDesktopServices); the window program registers it.
class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool open(const QUrl& url) override;
};

}  // namespace tijorix
