/*
 * Tells the user that the data file could not be read or failed its check, lists the backups found
 * for it and offers ways on. The constructor gathers the path, reason and backups once and builds
 * the page from them. Retry and continue only call the application state, so this screen does no
 * navigation itself.
 */
#include "app/damaged_file_screen.h"

#include "app/app_context.h"
#include "db/backup_files.h"
#include "foundation/owner_message.h"
#include "platform/app_paths.h"
#include "platform/platform.h"
#include "platform/url_launcher.h"
#include "state/app_state.h"
#include "theme/app_theme.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// A failed check gets a fixed text. For an unreadable file the stored exception is rethrown,
// because an exception_ptr gives access to its message only through a catch. If the state holds no
// error, nothing is thrown and the result is empty.
QString reasonText(const AppState& state, DamagedFileScreen::Kind kind) {
    if (kind == DamagedFileScreen::Kind::failedCheck)
        return QStringLiteral("Data file ki jaanch mein gadbad mili. Jab tak aap backup wapas nahi laate ya "
                              "\"Phir bhi aage badhein\" nahi dabate, is file mein kuch nahi likha jayega.");
    try {
        if (const std::exception_ptr e = state.loadError()) std::rethrow_exception(e);
    } catch (const std::exception& e) {
        return ownerMessage(QStringLiteral("Dukaan ka data padha nahi ja saka"), e);
    }
    return {};
}

}  // namespace

// The widgets are created without a parent; they get this screen as parent when their layout is
// attached to it, which also settles who deletes them.
DamagedFileScreen::DamagedFileScreen(AppContext& ctx, Kind kind, QWidget* parent)
    : QWidget(parent), ctx_(ctx), kind_(kind), file_(new QLabel), backups_(new QListWidget),
      openFolder_(new QPushButton(QStringLiteral("Backup folder kholein"))),
      retry_(new QPushButton(QStringLiteral("Dobara koshish karein"))) {
    setObjectName(QStringLiteral("DamagedFileScreen"));
    const AppState& state = ctx_.state;
    const QString path = state.dataFilePath();

    auto* title = new QLabel(kind == Kind::failedCheck ? QStringLiteral("⚠️ Data file kharab lag rahi hai")
                                                       : QStringLiteral("⚠️ Data file khul nahi rahi"));
    title->setObjectName(QStringLiteral("DamagedFileTitle"));
    title->setFont(AppTheme::uiFont(16));
    auto* reason = new QLabel(reasonText(state, kind));
    reason->setObjectName(QStringLiteral("DamagedFileReason"));
    reason->setWordWrap(true);
    file_->setObjectName(QStringLiteral("DamagedFilePath"));
    file_->setText(QStringLiteral("File: ") + QDir::toNativeSeparators(path));
    file_->setWordWrap(true);
    file_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const QList<BackupFile> found = findBackups(path, Platform::paths().documentsDir());
    backups_->setObjectName(QStringLiteral("DamagedFileBackups"));
    for (const BackupFile& b : found)
        backups_->addItem(QFileInfo(b.path).fileName() + QStringLiteral("  —  ") +
                          b.modified.toString(QStringLiteral("dd MMM yyyy, hh:mm")));
    // The first backup decides the folder. With none found it falls back to the data file's own
    // folder, so /a/b/shop.db gives /a/b, and the button's label changes to match.
    backupFolder_ = found.isEmpty() ? QFileInfo(path).absolutePath() : QFileInfo(found.first().path).absolutePath();
    auto* backupsTitle = new QLabel(found.isEmpty()
                                        ? QStringLiteral("Koi backup nahi mila. Data folder kholkar file dekhein.")
                                        : QStringLiteral("Sabse naya backup upar hai. Use wapas laayein:"));
    backupsTitle->setWordWrap(true);
    backups_->setVisible(!found.isEmpty());
    openFolder_->setText(found.isEmpty() ? QStringLiteral("Data folder kholein") : QStringLiteral("Backup folder kholein"));
    openFolder_->setObjectName(QStringLiteral("DamagedFileOpenFolder"));
    retry_->setObjectName(QStringLiteral("DamagedFileRetry"));

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(32, 32, 32, 32);
    col->setSpacing(12);
    col->addStretch(1);
    col->addWidget(title);
    col->addWidget(reason);
    col->addWidget(file_);
    col->addSpacing(8);
    col->addWidget(backupsTitle);
    col->addWidget(backups_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(openFolder_);
    row->addWidget(retry_);
    // Going on regardless is offered just for a failed check; for a file that could not be read,
    // the row holds the folder and retry buttons.
    if (kind == Kind::failedCheck) {
        continue_ = new QPushButton(QStringLiteral("Phir bhi aage badhein"));
        continue_->setObjectName(QStringLiteral("DamagedFileContinue"));
        row->addWidget(continue_);
        connect(continue_, &QPushButton::clicked, this, [this] { ctx_.state.continueDespiteDamage(); });
    }
    row->addStretch(1);
    col->addLayout(row);
    col->addStretch(1);

    connect(openFolder_, &QPushButton::clicked, this, &DamagedFileScreen::openBackupFolder);
    connect(retry_, &QPushButton::clicked, this, [this] { ctx_.state.retryLoad(); });
}

// Converts the plain path into a file URL, which is the form the launcher is given.
void DamagedFileScreen::openBackupFolder() { Platform::urlLauncher().open(QUrl::fromLocalFile(backupFolder_)); }

}  // namespace tijorix::ui
