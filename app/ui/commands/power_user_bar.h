#pragma once

#include <QWidget>

class QPushButton;
class QToolButton;

namespace tijorix {
class UiPrefs;
}

namespace tijorix::ui {

// The power-user hint bar for the bottom of wide shell windows: a 30-pixel
// strip with "Power mode", a scrollable row of key hints (Ctrl+K Search, F1
// POS, F2 Items, F3 Sector, F12 UPI QR), an "All shortcuts" button and a
// search button (tooltip "Command palette (Ctrl+K)").
//
// The shell connects the two signals to its shortcuts dialog and command
// palette, and places the bar only on wide windows. followPrefs() keeps the
// bar visible exactly while both the power-user mode and the shortcut-hint
// preference are on.
class PowerUserBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 30;

    explicit PowerUserBar(QWidget* parent = nullptr);

    // True when the preferences ask for the bar (powerUser and showHints).
    static bool isWanted(const UiPrefs& prefs);
    // Shows or hides the bar now and whenever `prefs` changes. `prefs` must
    // outlive the bar or be destroyed with it.
    void followPrefs(const UiPrefs* prefs);

    QPushButton* allShortcutsButton() const { return allShortcuts_; }
    QToolButton* paletteButton() const { return palette_; }
    // The hints as shown, each "key label" (for example "Ctrl+K Search").
    QStringList hintTexts() const;

Q_SIGNALS:
    void shortcutsRequested();
    void commandPaletteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList hints_;
    QPushButton* allShortcuts_ = nullptr;
    QToolButton* palette_ = nullptr;
};

}  // namespace tijorix::ui
