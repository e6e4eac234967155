#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace tijorix::ui {

struct AppContext;

// Shown instead of sign-in, setup or the shell when the shop's data file
// cannot be read (a damaged page, an unreadable table, not a database) or
// failed its check: names the file, lists the backups found beside it and
// in the documents folder, and opens their folder. No form here writes to
// the file. After a failed check the owner may still choose to go on.
class DamagedFileScreen : public QWidget {
    Q_OBJECT
public:
    enum class Kind { unreadable, failedCheck };

    DamagedFileScreen(AppContext& ctx, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    QLabel* fileLabel() const { return file_; }
    QListWidget* backupList() const { return backups_; }
    QPushButton* openFolderButton() const { return openFolder_; }
    QPushButton* retryButton() const { return retry_; }
    QPushButton* continueButton() const { return continue_; }  // failed check only

private:
    void openBackupFolder();

    AppContext& ctx_;
    Kind kind_;
    QLabel* file_;
    QListWidget* backups_;
    QPushButton* openFolder_;
    QPushButton* retry_;
    QPushButton* continue_ = nullptr;
    QString backupFolder_;
};

}  // namespace tijorix::ui
