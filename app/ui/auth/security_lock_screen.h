#pragma once

#include <QWidget>

class QAbstractButton;
class QPushButton;
class QTimer;

namespace tijorix {
class SecurityService;
}

namespace tijorix::ui {

class ClampedLabel;

// The full-screen keypad shown while the app is locked: brand logo, "Tijorix
// Secure", four PIN dots, the message line and a round keypad with a
// fingerprint key and a backspace key. Digits also come from the keyboard.
//
// A correct PIN or a successful biometric prompt emits unlocked(). After too
// many wrong PINs the keypad is disabled and shows the time left. When the
// owner got in through biometrics but no PIN is saved yet, the screen offers
// to set one (enter, then confirm) or to skip.
class SecurityLockScreen : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Unlock, CreatePin, ConfirmPin };

    explicit SecurityLockScreen(SecurityService& security, QWidget* parent = nullptr);
    ~SecurityLockScreen() override;

    static QString titleText() { return QStringLiteral("Tijorix Secure"); }
    static QString promptText() { return QStringLiteral("Apna 4-digit security PIN daalein"); }
    static QString wrongPinText() { return QStringLiteral("Galat PIN! Dubara koshish karein."); }
    static QString noPinText() {
        return QStringLiteral("Abhi koi PIN set nahi hai. Fingerprint ya screen lock se unlock karein.");
    }
    static QString mismatchText() { return QStringLiteral("Dono PIN alag hain. Naya PIN dobara daalein."); }
    // "Bahut baar galat PIN. 0:30 baad dobara koshish karein."
    static QString waitText(qint64 remainingMs);

    Mode mode() const { return mode_; }
    int enteredCount() const { return static_cast<int>(entry_.size()); }
    QString messageText() const;
    QString subtitleText() const;
    bool isWaiting() const { return waiting_; }
    // A PIN is being checked or saved (the keypad is off, the spinner turns).
    bool isChecking() const { return checking_; }

    // The keys: "0".."9", "bio" and "back".
    QAbstractButton* key(const QString& name) const;
    QPushButton* skipButton() const { return skip_; }

    void pressDigit(int digit);
    void pressBackspace();
    void startBiometric();
    // Re-reads the wrong-PIN wait (also done every second while waiting).
    void refresh();

Q_SIGNALS:
    void unlocked();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Tone { None, Error, Warning, Info };

    void submit();
    void setMessage(const QString& text, Tone tone);
    void setMode(Mode mode);
    void finish();
    void updateKeys();
    void setChecking(bool checking);
    void pinChecked(int result);
    void pinSaved(bool ok);

    SecurityService& security() const { return security_; }

    SecurityService& security_;

    Mode mode_ = Mode::Unlock;
    QString entry_;
    QString firstPin_;
    Tone tone_ = Tone::None;
    bool waiting_ = false;
    bool done_ = false;
    bool checking_ = false;
    bool autoPromptTried_ = false;

    ClampedLabel* title_;
    ClampedLabel* subtitle_;
    QWidget* dots_;
    QWidget* spinner_;
    ClampedLabel* message_;
    QList<QAbstractButton*> keys_;
    QPushButton* skip_;
    QTimer* waitTimer_;
};

}  // namespace tijorix::ui
