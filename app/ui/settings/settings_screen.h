#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace tijorix {
class UpdateService;
}

namespace tijorix::ui {

struct AppContext;
class ClampedLabel;
class EmptyState;
class InlineAlert;
class KeyValueRow;
class SectionCard;
class StatusPill;
class ToggleSwitch;

// "Settings & Security": one scrolling page of cards — the shop profile, the
// app lock, the theme, the language, the desktop power-user preferences, the
// low-stock alerts, the way to the service keys (with where they are kept),
// software updates (installed version, last check, the check itself and the
// release manifest's address), the legal documents and the about card.
// Every switch takes effect and is stored at once.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    SettingsScreen(AppContext& ctx, UpdateService& updates, QWidget* parent = nullptr);
    // With the program's one update service.
    explicit SettingsScreen(AppContext& ctx, QWidget* parent = nullptr);

    static QString title() { return QStringLiteral("Settings & Security"); }
    static QString subtitle() { return QStringLiteral("Dukaan, biometric lock aur backend keys"); }
    // "d/M/yyyy HH:mm", or "Never".
    static QString lastCheckedText(const std::optional<QDateTime>& when);

    QList<SectionCard*> cards() const { return cards_; }
    SectionCard* card(const QString& title) const;

    ToggleSwitch* lockSwitch() const { return lockSwitch_; }
    ToggleSwitch* biometricSwitch() const { return bioSwitch_; }
    QWidget* biometricRow() const { return bioRow_; }
    QPushButton* changePinButton() const { return changePin_; }
    ToggleSwitch* darkSwitch() const { return darkSwitch_; }
    QList<QToolButton*> languageChips() const { return chips_; }
    ToggleSwitch* powerUserSwitch() const { return powerSwitch_; }
    ToggleSwitch* sidePanelSwitch() const { return sideSwitch_; }
    ToggleSwitch* denseSwitch() const { return denseSwitch_; }
    ToggleSwitch* hintsSwitch() const { return hintsSwitch_; }
    QWidget* denseRow() const { return denseRow_; }
    QWidget* hintsRow() const { return hintsRow_; }
    QPushButton* shortcutsButton() const { return shortcuts_; }
    ClampedLabel* lowStockSummary() const { return lowStockSummary_; }
    // One text per low-stock row: the name, a tab, then "stock / threshold".
    QStringList lowStockRows() const;
    EmptyState* lowStockEmpty() const { return lowStockEmpty_; }
    StatusPill* backendBadge() const { return backendBadge_; }
    ClampedLabel* keyStoreLine() const { return keyStore_; }
    KeyValueRow* installedRow() const { return installed_; }
    KeyValueRow* lastCheckedRow() const { return lastChecked_; }
    QPushButton* checkUpdatesButton() const { return checkUpdates_; }
    QPushButton* channelButton() const { return channel_; }
    InlineAlert* notice() const { return notice_; }
    QStringList businessLines() const;

    // The actions, as their buttons run them.
    void editBusiness();
    void openPinDialog();
    void checkForUpdates();
    void openManifestDialog();
    void openShortcuts();
    // Reads the installed version, the time of the last check and the
    // manifest's address again.
    void refreshUpdates();
    // Reads which service keys are set and where they are kept.
    void refreshBackend();

Q_SIGNALS:
    void backRequested();
    void configRequested();
    void legalRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refreshBusiness();
    void refreshLock();
    void refreshLanguage();
    void refreshPrefs();
    void refreshLowStock();
    void setLockSwitch(bool on);
    void showNotice(const QString& text, bool error);

    AppContext& ctx_;
    UpdateService& updates_;
    QList<SectionCard*> cards_;

    ClampedLabel* businessName_ = nullptr;
    QList<ClampedLabel*> businessLines_;
    ToggleSwitch* lockSwitch_ = nullptr;
    ClampedLabel* lockSub_ = nullptr;
    QWidget* changeRow_ = nullptr;
    QPushButton* changePin_ = nullptr;
    ToggleSwitch* bioSwitch_ = nullptr;
    QWidget* bioRow_ = nullptr;
    ToggleSwitch* darkSwitch_ = nullptr;
    QList<QToolButton*> chips_;
    ToggleSwitch* powerSwitch_ = nullptr;
    ToggleSwitch* sideSwitch_ = nullptr;
    ToggleSwitch* denseSwitch_ = nullptr;
    ToggleSwitch* hintsSwitch_ = nullptr;
    QWidget* denseRow_ = nullptr;
    QWidget* hintsRow_ = nullptr;
    QWidget* shortcutsRow_ = nullptr;
    QPushButton* shortcuts_ = nullptr;
    ClampedLabel* lowStockSummary_ = nullptr;
    QWidget* lowStockList_ = nullptr;
    QVBoxLayout* lowStockRows_ = nullptr;
    EmptyState* lowStockEmpty_ = nullptr;
    StatusPill* backendBadge_ = nullptr;
    ClampedLabel* keyStore_ = nullptr;
    KeyValueRow* installed_ = nullptr;
    KeyValueRow* lastChecked_ = nullptr;
    QPushButton* checkUpdates_ = nullptr;
    QPushButton* channel_ = nullptr;
    InlineAlert* notice_ = nullptr;
    QTimer* noticeTimer_ = nullptr;
    bool lockOn_ = false;
    bool bioOn_ = false;
    bool checking_ = false;
};

}  // namespace tijorix::ui
