#pragma once

#include <QString>
#include <QStringList>

namespace tijorix {

// Hands a text or files to other applications. On this desktop: files are
// opened (or their folder revealed) and texts go to the clipboard.
class ShareService {
public:
    virtual ~ShareService() = default;
    // False when nothing could take the text.
    virtual bool shareText(const QString& text, const QString& subject = {}) = 0;
    virtual bool shareFiles(const QStringList& paths, const QString& text = {}) = 0;
};

class DesktopShareService final : public ShareService {
public:
    bool shareText(const QString& text, const QString& subject) override;
    bool shareFiles(const QStringList& paths, const QString& text) override;
};

}  // namespace tijorix
