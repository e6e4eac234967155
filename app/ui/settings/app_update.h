#pragma once

#include "settings/update_service.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tijorix::ui {

class InlineAlert;

// The release dialog of a newer version: the version, the date and notes,
// for a mandatory release a warning, "Skip this version", "Later" and
// "Download & install" (or "Open download page" when the release has no
// download for this system). While the installer downloads, a progress bar
// and "Cancel download" are shown and the other buttons are disabled;
// closing the dialog also stops the download. Only a verified file is ever
// started.
class ReleaseDialog : public QDialog {
    Q_OBJECT
public:
    ReleaseDialog(ReleaseInfo release, UpdateService& service, QWidget* parent = nullptr);
    ~ReleaseDialog() override;

    bool downloading() const { return downloading_; }
    QPushButton* mainButton() const { return main_; }
    QPushButton* skipButton() const { return skip_; }
    QPushButton* laterButton() const { return later_; }
    QPushButton* cancelDownloadButton() const { return cancelDownload_; }
    QProgressBar* progressBar() const { return bar_; }
    QLabel* progressLabel() const { return progressText_; }
    InlineAlert* errorAlert() const { return error_; }

Q_SIGNALS:
    // The verified installer was started; the dialog closes.
    void installerStarted();

protected:
    void reject() override;

private:
    void downloadAndInstall();
    void openManually();
    void setDownloading(bool on);
    void setProgress(double progress);
    void showError(const QString& text);

    ReleaseInfo release_;
    UpdateService& service_;
    std::shared_ptr<UpdateService::Download> download_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool downloading_ = false;
    QPushButton* main_ = nullptr;
    QPushButton* skip_ = nullptr;
    QPushButton* later_ = nullptr;
    QPushButton* cancelDownload_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* progressText_ = nullptr;
    InlineAlert* error_ = nullptr;
};

// The "Check for updates" action. Without a manifest address it says how to
// set one; otherwise a progress ring is shown (not dismissable) while the
// manifest is fetched, then: "Aap latest version par hain", the release
// dialog, or, when the check could not be made, what went wrong (never "up to
// date"). Every dialog is window-modal and deletes itself; `finished` runs
// when the check is over (before the owner answers the dialog).
namespace AppUpdate {
void check(QWidget* parent, UpdateService& service, std::function<void()> finished = {});
}

}  // namespace tijorix::ui
