#pragma once

#include "business/backup_export.h"
#include "business/backup_restore.h"

#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace tijorix::ui {

struct AppContext;
class InlineAlert;
class ClampedLabel;

// "My Store Profile": the shop's details with an edit dialog, the interface
// language and theme, the app lock, the full backup export, the legal pack,
// the helpline, sign-out and deletion of the account with all its data.
//
// Navigation is left to the host: legalRequested() asks for the legal
// documents (read-only), signedOut() and accountDeleted() ask to close every
// screen above the first one, backRequested() comes from the app bar.
class ProfileScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProfileScreen(AppContext& ctx, QWidget* parent = nullptr);

    static QString footerText() { return QStringLiteral("Tijorix Enterprise Suite v1.0.0 (Pro Build)"); }
    static QString pinSavedNotice() { return QStringLiteral("Security PIN set successfully!"); }
    static constexpr int kNoticeMs = 4000;

    // Replaces the question asked before deleting (tests). The default opens
    // the confirmation dialog and answers through the callback.
    using Confirm = std::function<void(std::function<void(bool)> answer)>;
    void setDeleteConfirmation(Confirm confirm) { confirm_ = std::move(confirm); }
    // Replaces the question asked before a backup replaces the shop, and the
    // file dialog that picks the backup (tests).
    void setRestoreConfirmation(Confirm confirm) { confirmRestore_ = std::move(confirm); }
    void setBackupPicker(std::function<QString()> pick) { pickBackup_ = std::move(pick); }

    // The actions, as the buttons run them.
    void editProfile();
    void exportBackup();
    // Picks a full backup file and reads it back: into a data folder without
    // a shop at once, over the current shop after a confirmation (a copy of
    // the current file is kept first).
    void restoreBackup();
    void openHelpline();
    void logout();
    void deleteAccount();
    void setLockSwitch(bool on);
    void setBiometricSwitch(bool on);
    void openPinDialog();

    // What is shown.
    QString businessNameText() const;
    QStringList headerLines() const;  // phone, GSTIN, state and UPI lines as shown
    QString noticeText() const;       // "" when no notice is shown
    bool noticeIsError() const;
    // The full backup is being written (on a worker thread).
    bool isExporting() const { return exporting_; }
    QString lockSubtitle() const;
    QAbstractButton* lockSwitch() const { return lockSwitch_; }
    QAbstractButton* biometricSwitch() const { return bioSwitch_; }
    QAbstractButton* darkSwitch() const { return darkSwitch_; }
    QPushButton* changePinButton() const { return changePin_; }
    QList<QToolButton*> languageChips() const { return chips_; }
    QWidget* biometricRow() const { return bioRow_; }

    // The confirmation dialog's texts.
    static QString deleteTitle() { return QStringLiteral("Delete account & all data?"); }
    static QString deleteBody();
    static QString restoreTitle() { return QStringLiteral("Backup se dukaan wapas laayein?"); }
    static QString restoreBody() {
        return QStringLiteral("Abhi ki dukaan ka poora data is backup se badal jayega. Abhi ki file ki ek copy "
                              "pehle alag rakh di jayegi.");
    }

Q_SIGNALS:
    void backRequested();
    void legalRequested();
    void signedOut();
    void accountDeleted(bool completely);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshBusiness();
    void refreshLock();
    void refreshLanguage();
    void showNotice(const QString& text, bool error);
    void backupWritten(const QString& businessName, const BackupExport::Result& result);
    void askDeleteConfirmation(std::function<void(bool)> answer);
    void askRestoreConfirmation(std::function<void(bool)> answer);
    void applyBackup(const BackupContents& backup);

    AppContext& ctx_;
    Confirm confirm_;
    Confirm confirmRestore_;
    std::function<QString()> pickBackup_;
    ClampedLabel* name_ = nullptr;
    ClampedLabel* phone_ = nullptr;
    ClampedLabel* gstin_ = nullptr;
    ClampedLabel* state_ = nullptr;
    QWidget* upiRow_ = nullptr;
    ClampedLabel* upi_ = nullptr;
    InlineAlert* notice_ = nullptr;
    QTimer* noticeTimer_ = nullptr;
    QList<QToolButton*> chips_;
    QAbstractButton* darkSwitch_ = nullptr;
    QAbstractButton* lockSwitch_ = nullptr;
    ClampedLabel* lockSub_ = nullptr;
    QPushButton* changePin_ = nullptr;
    QWidget* bioRow_ = nullptr;
    QAbstractButton* bioSwitch_ = nullptr;
    bool lockOn_ = false;
    bool bioOn_ = false;
    QAbstractButton* exportRow_ = nullptr;
    QWidget* exportSpinner_ = nullptr;
    bool exporting_ = false;
};

}  // namespace tijorix::ui
