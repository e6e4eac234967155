#pragma once

#include "settings/app_version.h"

#include <QWidget>
#include <optional>

class QPushButton;
class QToolButton;

namespace tijorix::ui {

class ClampedLabel;

// The strip across the top of the shell's content that says a newer release
// is out: the version (and, for a release the running one may no longer be
// used without, that the update is needed), "Dekhein" to open the release
// dialog and a close mark. Hidden until a release is shown; closing it hides
// it for this run.
class UpdateBanner : public QWidget {
    Q_OBJECT
public:
    explicit UpdateBanner(QWidget* parent = nullptr);

    void showRelease(const ReleaseInfo& release);
    const std::optional<ReleaseInfo>& release() const { return release_; }
    QString text() const;
    QPushButton* viewButton() const { return view_; }
    QToolButton* closeButton() const { return close_; }

Q_SIGNALS:
    void viewRequested(const ReleaseInfo& release);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ReleaseInfo> release_;
    ClampedLabel* text_;
    QPushButton* view_;
    QToolButton* close_;
};

}  // namespace tijorix::ui
