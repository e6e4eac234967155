/*
 * Looks for a newer release, offers it to the owner, and downloads it and starts its installer.
 * AppUpdate::check asks the UpdateService behind a waiting ring and turns the answer into a
 * message box or a ReleaseDialog. The dialog passes the release back to the same service for
 * download and install, so the service must outlive both. Answers arrive through callbacks after
 * the calling function may have returned, and the windows they concern can be gone by then. The
 * dialog guards its callbacks with a shared flag, and the check guards its own with QPointers.
 */
#include "settings/app_update.h"

#include "components/inline_alert.h"
#include "components/spinner_ring.h"
#include "platform/platform.h"
#include "platform/url_launcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace tijorix::ui {

namespace {

// Opens the box without blocking, so code after the call runs while it is still on screen. The box
// deletes itself on closing, and its object name lets it be found among the open windows.
QMessageBox* information(QWidget* parent, const QString& title, const QString& text, const char* name) {
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::NoButton, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
    return box;
}

QLabel* wrapped(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// The release is moved into the member, so the body must read release_ and not the emptied
// parameter. The service is kept by reference.
ReleaseDialog::ReleaseDialog(ReleaseInfo release, UpdateService& service, QWidget* parent)
    : QDialog(parent), release_(std::move(release)), service_(service) {
    setObjectName(QStringLiteral("ReleaseDialog"));
    setWindowTitle(QStringLiteral("Update available — v") + release_.version);
    setFixedWidth(420);
    auto* outer = new QVBoxLayout(this);

    auto* title = new QLabel((release_.mandatory ? QStringLiteral("⚠ ") : QStringLiteral("⟳ ")) +
                             QStringLiteral("Update available — v") + release_.version);
    title->setObjectName(QStringLiteral("releaseTitle"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    title->setFont(f);
    outer->addWidget(title);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    if (release_.publishedAt) column->addWidget(wrapped(QStringLiteral("Released ") + *release_.publishedAt));
    if (release_.notes) column->addWidget(wrapped(*release_.notes));
    if (release_.mandatory)
        column->addWidget(new InlineAlert(QStringLiteral("Ye version purana ho gaya hai. Aage badhne ke liye update "
                                                         "zaroori hai."),
                                          PillTone::Warning, InlineAlert::glyphFor(PillTone::Warning)));
    // The error strip and the progress widgets are created hidden and shown on demand, so a retry
    // reuses them.
    error_ = new InlineAlert({}, PillTone::Danger, InlineAlert::glyphFor(PillTone::Danger));
    error_->hide();
    column->addWidget(error_);
    bar_ = new QProgressBar;
    bar_->setTextVisible(false);
    bar_->hide();
    progressText_ = new QLabel;
    progressText_->hide();
    column->addWidget(bar_);
    column->addWidget(progressText_);
    column->addStretch(1);
    // Long release notes scroll inside this area, which keeps the title and the buttons in view.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    skip_ = new QPushButton(QStringLiteral("Skip this version"));
    later_ = new QPushButton(QStringLiteral("Later"));
    cancelDownload_ = new QPushButton(QStringLiteral("Cancel download"));
    cancelDownload_->hide();
    // "&&": a single "&" would be taken for a keyboard mnemonic.
    main_ = new QPushButton(release_.url ? QStringLiteral("Download && install") : QStringLiteral("Open download page"));
    main_->setDefault(true);
    buttons->addWidget(skip_);
    buttons->addStretch(1);
    buttons->addWidget(later_);
    buttons->addWidget(cancelDownload_);
    buttons->addWidget(main_);
    outer->addLayout(buttons);

    connect(skip_, &QPushButton::clicked, this, [this] {
        service_.skipVersion(release_.version);
        accept();
    });
    connect(later_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancelDownload_, &QPushButton::clicked, this, [this] {
        // Just asks the download to stop. The dialog stays open, and its buttons come back when
        // the completion callback in downloadAndInstall sees the cancelled state.
        if (download_) download_->cancel();
    });
    connect(main_, &QPushButton::clicked, this, [this] {
        if (release_.url) downloadAndInstall();
        else openManually();
    });
}

// The callbacks share the flag and can still read it when the dialog no longer exists. It is
// cleared before the cancel, so a callback triggered by the cancel itself already finds it false.
ReleaseDialog::~ReleaseDialog() {
    *alive_ = false;
    if (download_) download_->cancel();
}

// Reached from "Later" as well as from Esc and the window's close button, because QDialog sends
// those through this virtual method.
void ReleaseDialog::reject() {
    // Closing while downloading stops the download; what it reports later is ignored.
    if (download_) download_->cancel();
    QDialog::reject();
}

// Switches the dialog between offering and downloading. Disabling the main button is what prevents
// a second download while download_ holds the first.
void ReleaseDialog::setDownloading(bool on) {
    downloading_ = on;
    for (QPushButton* b : {main_, skip_, later_}) b->setEnabled(!on);
    cancelDownload_->setVisible(on);
    bar_->setVisible(on);
    progressText_->setVisible(on);
    if (on) setProgress(0);
}

// Takes a share from 0 to 1. Zero or less shows a busy bar, and larger values are rounded to whole
// percent: 0.426 gives 43, 0.004 gives 0 and 1.2 is held at 100.
void ReleaseDialog::setProgress(double progress) {
    if (progress <= 0) {
        bar_->setRange(0, 0);  // indeterminate until the first share arrives
        progressText_->setText(QStringLiteral("Download shuru ho raha hai…"));
        return;
    }
    const int percent = static_cast<int>(std::lround(std::clamp(progress, 0.0, 1.0) * 100));
    // Restores a real scale after the busy state, in which minimum and maximum are both 0.
    bar_->setRange(0, 100);
    bar_->setValue(percent);
    progressText_->setText(QStringLiteral("Download ho raha hai… %1%").arg(percent));
}

void ReleaseDialog::showError(const QString& text) {
    error_->setText(text);
    error_->show();
}

// Starts the download and handles its end in the second callback. Cancelling brings the buttons
// back without a message, a missing file or an installer that does not start shows an error and
// allows another try, and success closes the dialog.
void ReleaseDialog::downloadAndInstall() {
    error_->hide();
    setDownloading(true);
    // The callbacks need their own copy of the pointer, because reading alive_ through this would
    // touch the dialog they are checking for.
    std::shared_ptr<bool> alive = alive_;
    download_ = service_.download(
        release_,
        [this, alive](double progress) {
            // The flag has to be tested first, as downloading_ is a member. The second test drops
            // progress that arrives after the download has ended.
            if (*alive && downloading_) setProgress(progress);
        },
        [this, alive](const UpdateService::Downloaded& result) {
            if (!*alive) return;
            // Has to be read before the reset below gives up the handle that knows it.
            const bool cancelled = download_ && download_->cancelled();
            download_.reset();
            // Done before the result is examined, so the early returns below leave the buttons
            // usable.
            setDownloading(false);
            if (cancelled) return;
            if (!result.path) {
                showError(QStringLiteral("Download fail hua ya file verification pass nahi hui. Bina kuch install kiye "
                                         "browser se manually download kar sakte hain."));
                return;
            }
            if (!service_.install(*result.path)) {
                showError(QStringLiteral("Installer launch nahi ho paya. Niche wale link se manually install karein."));
                return;
            }
            Q_EMIT installerStarted();
            // The message must outlast this dialog, so it is attached to the dialog's parent; a
            // child of the dialog would be destroyed with it.
            QWidget* owner = parentWidget();
            accept();
            information(owner, QStringLiteral("Installer khul gaya"),
                        QStringLiteral("Setup complete karne ke baad app ko dobara kholein. Aapka data device par hi "
                                       "rehta hai — update se ledger safe rehta hai, lekin pehle Settings → Export "
                                       "backup lena achhi practice hai."),
                        "installerStarted");
        });
}

void ReleaseDialog::openManually() {
    const QUrl url(release_.url.value_or(QString()), QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty()) Platform::urlLauncher().open(url);
}

namespace AppUpdate {

// Returns while the check is still running, unless no manifest URL is set, in which case the owner
// is told and finished runs immediately. An empty finished is allowed.
void check(QWidget* parent, UpdateService& service, std::function<void()> finished) {
    if (!service.manifestUrl()) {
        information(parent, QStringLiteral("Update channel set nahi hai"),
                    QStringLiteral("Updates dekhne ke liye Settings → Software Update mein release manifest URL "
                                   "set karein, ya build ke waqt UPDATE_MANIFEST_URL setting dein."),
                    "noUpdateChannel");
        if (finished) finished();
        return;
    }
    // A ring the owner cannot dismiss while the manifest is fetched.
    auto* ring = new QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint);
    ring->setObjectName(QStringLiteral("updateCheckRing"));
    ring->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(ring);
    layout->addWidget(new SpinnerRing(ring, 36), 0, Qt::AlignCenter);
    ring->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(ring, &QDialog::rejected, ring, [ring] { ring->show(); });  // Esc does not close it
    ring->open();
    // The parent window may be closed before the answer arrives, and the ring goes with it as its
    // child. Both pointers then read null and the result opens as a window without a parent.
    QPointer<QWidget> owner(parent);
    QPointer<QDialog> ringPtr(ring);
    service.check(true, [owner, ringPtr, &service, finished](const UpdateCheck& result) {
        if (ringPtr) {
            // Closing a dialog emits rejected, and the handler connected above would show the ring
            // again, so the connections are removed first.
            ringPtr->disconnect();
            ringPtr->close();
        }
        QWidget* where = owner.data();
        switch (result.outcome) {
        case UpdateCheck::Outcome::noAddress:
        case UpdateCheck::Outcome::upToDate:
            information(where, QStringLiteral("Aap latest version par hain"),
                        QStringLiteral("Installed: v") + UpdateService::currentVersion().display(), "upToDate");
            break;
        case UpdateCheck::Outcome::failed:
            information(where, QStringLiteral("Update check nahi ho paya"),
                        result.error + QStringLiteral(". Internet aur release manifest URL check karke dobara "
                                                      "koshish karein."),
                        "updateCheckFailed");
            break;
        case UpdateCheck::Outcome::available: {
            // The release is read for this outcome alone. The dialog takes its own copy, so it
            // does not depend on the result after this callback ends.
            auto* dialog = new ReleaseDialog(*result.release, service, where);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowModality(Qt::WindowModal);
            dialog->open();
            break;
        }
        }
        // Runs as soon as the result window is open, not when the owner closes it, since open does
        // not block.
        if (finished) finished();
    });
}

}  // namespace AppUpdate

}  // namespace tijorix::ui
