/*
 * Draws the lock screen's keypad and PIN dots and runs its small state machine: unlocking, then
 * optionally entering and confirming a new PIN. Clicked keys and typed digits meet in
 * pressDigit(), which collects them in entry_ and calls submit() by itself at the last digit. The
 * security service answers through callbacks that lead to pinChecked() or pinSaved(), and success
 * ends in finish(). The flags done_, waiting_ and checking_ gate the input, so code that changes
 * one of them also calls updateKeys() to keep the keys in step. setMode() wipes the entry and the
 * message, so a message meant for the new mode has to be set after it.
 */
#include "auth/security_lock_screen.h"

#include "components/brand_logo.h"
#include "components/clamped_label.h"
#include "components/spinner_ring.h"
#include "auth/security_service.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

constexpr int kKeySize = 68;

// A round keypad key showing a digit or a painted symbol.
class PinKey final : public QAbstractButton {
public:
    enum class Symbol { Digit, Fingerprint, Backspace };

    // Keys take no keyboard focus: a click leaves it on the screen, whose keyPressEvent() goes on
    // receiving typed digits. The symbol keys get an empty text, so the constructor's caller gives
    // them their accessible name.
    PinKey(const QString& text, Symbol symbol, QWidget* parent) : QAbstractButton(parent), symbol_(symbol) {
        setText(text);
        setFixedSize(kKeySize, kKeySize);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        if (symbol == Symbol::Digit) setAccessibleName(text);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ThemeColors& c = AppTheme::colors(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) p.setOpacity(0.38);
        // One pixel is taken off each side so the outline of the circle is not cut at the widget
        // edge.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);

        // Later rules win: the pressed colour replaces the resting fill, and hover counts only
        // while the key is not pressed and is enabled. Symbol keys rest without fill or outline.
        QColor fill = symbol_ == Symbol::Digit ? c.surface : Qt::transparent;
        if (isDown()) fill = AppTheme::blend(c.brand, c.surface, c.dark ? 0.35 : 0.22);
        else if (underMouse() && isEnabled()) fill = c.brandSoft;
        p.setBrush(fill);
        p.setPen(symbol_ == Symbol::Digit ? QPen(c.border, 1) : Qt::NoPen);
        p.drawEllipse(r);

        switch (symbol_) {
        case Symbol::Digit: {
            QFont f = AppTheme::uiFont(20);
            f.setWeight(QFont::DemiBold);
            p.setFont(f);
            p.setPen(c.text);
            p.drawText(r, Qt::AlignCenter, text());
            break;
        }
        case Symbol::Fingerprint:
            paintFingerprint(p, r.center(), c.brand);
            break;
        case Symbol::Backspace:
            paintBackspace(p, r.center(), c.textMuted);
            break;
        }
    }

private:
    static void paintFingerprint(QPainter& p, QPointF centre, const QColor& color) {
        QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Nested open ridges, each a little shorter towards the centre.
        const struct { qreal r; int start; int span; } ridges[] = {
            {14, 200, 140}, {10.5, 190, 200}, {7, 180, 250}, {3.5, 160, 220},
        };
        for (const auto& ridge : ridges) {
            const QRectF box(centre.x() - ridge.r, centre.y() - ridge.r + 2, ridge.r * 2, ridge.r * 2);
            // QPainter counts angles in sixteenths of a degree, and a negative span runs
            // clockwise. The outer ridge starts at 200 degrees and sweeps 140 clockwise, ending at
            // 60, which is passed as 3200 and -2240.
            p.drawArc(box, ridge.start * 16, -ridge.span * 16);
        }
        p.drawLine(QPointF(centre.x(), centre.y() + 2), QPointF(centre.x(), centre.y() + 9));
    }

    static void paintBackspace(QPainter& p, QPointF centre, const QColor& color) {
        QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const qreal w = 26, h = 18;
        const qreal left = centre.x() - w / 2, top = centre.y() - h / 2;
        QPainterPath path;
        path.moveTo(left, centre.y());
        path.lineTo(left + 8, top);
        path.lineTo(left + w, top);
        path.lineTo(left + w, top + h);
        path.lineTo(left + 8, top + h);
        path.closeSubpath();
        p.drawPath(path);
        // The cross sits at 16.5 of the 26 wide outline, right of its middle, because the first 8
        // belong to the pointed tip.
        const QPointF x(left + 16.5, centre.y());
        p.drawLine(x + QPointF(-3.5, -3.5), x + QPointF(3.5, 3.5));
        p.drawLine(x + QPointF(-3.5, 3.5), x + QPointF(3.5, -3.5));
    }

    Symbol symbol_;
};

// The four PIN dots; filled for each digit entered.
class PinDots final : public QWidget {
public:
    PinDots(const SecurityLockScreen* screen, QWidget* parent) : QWidget(parent), screen_(screen) {
        // Room for four dots 36 apart: they start at 2, 38, 74 and 110, and the last one ends at
        // 126, which leaves a margin of 2 in the width of 128. Another PIN length needs another
        // width.
        setFixedSize(3 * 36 + 16 + 4, 20);
    }
    bool error = false;

protected:
    void paintEvent(QPaintEvent*) override {
        const ThemeColors& c = AppTheme::colors(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int filled = screen_->enteredCount();
        for (int i = 0; i < SecurityService::kPinLength; ++i) {
            const QRectF dot(2 + i * 36, 2, 16, 16);
            const bool on = i < filled;
            const QColor ring = error ? c.danger : (on ? c.brand : AppTheme::blend(c.textMuted, c.surface, 0.55));
            p.setPen(QPen(ring, 1.6));
            p.setBrush(on ? c.brand : Qt::transparent);
            p.drawEllipse(dot);
        }
    }

private:
    const SecurityLockScreen* screen_;
};

}  // namespace

// Rounds up to whole seconds, so the text does not reach 0:00 while time is left: 1 ms gives 0:01
// and 29001 ms gives 0:30. Seconds are padded to two digits, minutes are not, so 65000 ms reads
// 1:05.
QString SecurityLockScreen::waitText(qint64 remainingMs) {
    const qint64 seconds = (remainingMs + 999) / 1000;
    const QString left = QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("Bahut baar galat PIN. %1 baad dobara koshish karein.").arg(left);
}

// Children made here without a parent are adopted when their layouts take them in. The signals are
// connected along the way, and the closing refresh() needs the dots, the keys, the message and the
// timer to exist already.
SecurityLockScreen::SecurityLockScreen(SecurityService& security, QWidget* parent)
    : QWidget(parent), security_(security), title_(new ClampedLabel(titleText())), subtitle_(new ClampedLabel(promptText())),
      message_(new ClampedLabel), skip_(new QPushButton(QStringLiteral("Abhi nahi, baad mein"))),
      waitTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("SecurityLockScreen"));
    setFocusPolicy(Qt::StrongFocus);

    auto* logo = new BrandLogo(72);

    QFont tf = AppTheme::uiFont(20);
    tf.setWeight(QFont::Bold);
    title_->setFont(tf);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    subtitle_->setFont(AppTheme::uiFont(11));
    subtitle_->setColorRole(ClampedLabel::ColorRole::Secondary);
    subtitle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    subtitle_->setMaxLines(2);

    dots_ = new PinDots(this, nullptr);
    spinner_ = new SpinnerRing(nullptr, 22);
    spinner_->setObjectName(QStringLiteral("pinSpinner"));
    // Keeps its place while hidden, so the keypad does not jump.
    QSizePolicy keep = spinner_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    spinner_->setSizePolicy(keep);
    spinner_->hide();

    message_->setFont(AppTheme::uiFont(10.5));
    message_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    message_->setMaxLines(2);
    // The colour is worked out from tone_ and the current theme on request, not stored, so a tone
    // change needs no second call to set a colour.
    message_->setColorFunction([this] {
        const ThemeColors& c = AppTheme::colors(this);
        switch (tone_) {
        case Tone::Error: return c.danger;
        case Tone::Warning: return AppTheme::toneColors(PillTone::Warning, c.dark).foreground;
        default: return c.textMuted;
        }
    });
    // Reserves two lines even while the message is empty, so the keypad below does not move when a
    // text appears or goes.
    message_->setMinimumHeight(QFontMetrics(message_->font()).lineSpacing() * 2 + 2);

    auto* pad = new QWidget;
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(22);
    grid->setVerticalSpacing(16);
    for (int d = 1; d <= 9; ++d) {
        auto* k = new PinKey(QString::number(d), PinKey::Symbol::Digit, pad);
        k->setObjectName(QStringLiteral("pinKey_%1").arg(d));
        connect(k, &QAbstractButton::clicked, this, [this, d] { pressDigit(d); });
        // Digits 1 to 9 fill three rows of three: 6 gives row 5 / 3 = 1 and column 5 % 3 = 2.
        grid->addWidget(k, (d - 1) / 3, (d - 1) % 3);
        keys_ << k;
    }
    auto* bio = new PinKey(QString(), PinKey::Symbol::Fingerprint, pad);
    bio->setObjectName(QStringLiteral("pinKey_bio"));
    bio->setAccessibleName(QStringLiteral("Fingerprint se unlock"));
    connect(bio, &QAbstractButton::clicked, this, &SecurityLockScreen::startBiometric);
    auto* zero = new PinKey(QStringLiteral("0"), PinKey::Symbol::Digit, pad);
    zero->setObjectName(QStringLiteral("pinKey_0"));
    connect(zero, &QAbstractButton::clicked, this, [this] { pressDigit(0); });
    auto* back = new PinKey(QString(), PinKey::Symbol::Backspace, pad);
    back->setObjectName(QStringLiteral("pinKey_back"));
    back->setAccessibleName(QStringLiteral("Backspace"));
    back->setToolTip(QStringLiteral("Aakhri digit hatayein"));
    connect(back, &QAbstractButton::clicked, this, &SecurityLockScreen::pressBackspace);
    grid->addWidget(bio, 3, 0);
    grid->addWidget(zero, 3, 1);
    grid->addWidget(back, 3, 2);
    keys_ << bio << zero << back;

    skip_->setProperty("tjxVariant", QStringLiteral("text"));
    skip_->setCursor(Qt::PointingHandCursor);
    skip_->hide();
    // Skipping goes straight to finish() and so unlocks without any further check. That is why
    // setMode() shows this button only in the two modes for setting a PIN, which are entered after
    // a biometric success.
    connect(skip_, &QPushButton::clicked, this, &SecurityLockScreen::finish);

    auto* column = new QWidget;
    column->setMaximumWidth(380);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(0);
    col->addWidget(logo, 0, Qt::AlignHCenter);
    col->addSpacing(18);
    col->addWidget(title_);
    col->addSpacing(6);
    col->addWidget(subtitle_);
    col->addSpacing(24);
    col->addWidget(dots_, 0, Qt::AlignHCenter);
    col->addSpacing(6);
    col->addWidget(spinner_, 0, Qt::AlignHCenter);
    col->addSpacing(6);
    col->addWidget(message_);
    col->addSpacing(14);
    col->addWidget(pad, 0, Qt::AlignHCenter);
    col->addSpacing(10);
    col->addWidget(skip_, 0, Qt::AlignHCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    waitTimer_->setInterval(1000);
    connect(waitTimer_, &QTimer::timeout, this, &SecurityLockScreen::refresh);

    refresh();
}

SecurityLockScreen::~SecurityLockScreen() = default;

// Looks the key up by its object name, so the names given in the constructor must keep the
// "pinKey_" prefix. An unknown name gives null.
QAbstractButton* SecurityLockScreen::key(const QString& name) const {
    return findChild<QAbstractButton*>(QStringLiteral("pinKey_") + name);
}

QString SecurityLockScreen::messageText() const { return message_->text(); }
QString SecurityLockScreen::subtitleText() const { return subtitle_->text(); }

void SecurityLockScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus();
    // The automatic prompt is tried once in the life of the screen; hiding and showing it again
    // does not bring it back. After that the fingerprint key starts it.
    if (autoPromptTried_) return;
    autoPromptTried_ = true;
    // Right after the first frame, offer the biometric prompt when it is on.
    QPointer<SecurityLockScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || self->done_) return;
        auto& s = self->security();
        if (s.isBiometricsEnabled() && s.isBiometricsAvailable()) self->startBiometric();
    });
}

void SecurityLockScreen::keyPressEvent(QKeyEvent* event) {
    const int k = event->key();
    // Qt numbers the digit keys consecutively, so the difference is the digit itself: Key_7 minus
    // Key_0 is 7. Other keys go to the base class, which lets a parent handle them.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        pressDigit(k - Qt::Key_0);
    } else if (k == Qt::Key_Backspace || k == Qt::Key_Delete) {
        pressBackspace();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void SecurityLockScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::colors(this).background);
}

// Ignores digits outside 0 to 9 and input that arrives while the screen is finished, waiting or
// checking. The guard is needed besides the disabled keys, because keyboard input does not pass
// through them.
void SecurityLockScreen::pressDigit(int digit) {
    if (done_ || waiting_ || checking_ || digit < 0 || digit > 9) return;
    if (entry_.size() >= SecurityService::kPinLength) return;
    entry_ += QChar(u'0' + digit);
    // The first digit of a new try removes the error text and the red rings of the previous one.
    setMessage({}, Tone::None);
    dots_->update();
    if (entry_.size() == SecurityService::kPinLength) submit();
}

void SecurityLockScreen::pressBackspace() {
    if (done_ || waiting_ || checking_) return;
    if (!entry_.isEmpty()) entry_.chop(1);
    setMessage({}, Tone::None);
    dots_->update();
}

// The PIN's key derivation is slow on purpose; it runs on a worker thread
// while the four dots stay filled, the keypad is off and the spinner turns.
void SecurityLockScreen::submit() {
    // A copy, because entry_ is cleared below while the PIN is still to be compared or passed on.
    // In Unlock mode entry_ is left alone until the answer arrives, which keeps the dots filled.
    const QString pin = entry_;
    QPointer<SecurityLockScreen> self(this);
    switch (mode_) {
    case Mode::Unlock:
        setChecking(true);
        // The answer may come after the screen is gone, so the callback holds a guarded pointer
        // and does nothing once it is null.
        security().checkPinAsync(pin, [self](SecurityService::PinResult r) {
            if (self) self->pinChecked(static_cast<int>(r));
        });
        return;
    case Mode::CreatePin:
        entry_.clear();
        // Kept for the comparison in ConfirmPin, since setMode() clears entry_ but not this field.
        firstPin_ = pin;
        setMode(Mode::ConfirmPin);
        break;
    case Mode::ConfirmPin:
        entry_.clear();
        if (pin != firstPin_) {
            // A mismatch goes back to the first step, so both entries are typed anew: 1234
            // followed by 1243 asks for a new PIN from the start. The message comes after
            // setMode(), which would otherwise erase it.
            setMode(Mode::CreatePin);
            setMessage(mismatchText(), Tone::Error);
            break;
        }
        setChecking(true);
        security().savePinAsync(pin, [self](bool ok) {
            if (self) self->pinSaved(ok);
        });
        return;
    }
    dots_->update();
}

// Takes a plain int because the header only forward-declares the service and cannot name its
// nested result type. The entry is cleared before the keypad is switched on again, so the next
// digit starts a new PIN.
void SecurityLockScreen::pinChecked(int result) {
    entry_.clear();
    setChecking(false);
    switch (static_cast<SecurityService::PinResult>(result)) {
    case SecurityService::PinResult::Unlocked:
        finish();
        return;
    case SecurityService::PinResult::Wrong:
    case SecurityService::PinResult::Invalid:
        setMessage(wrongPinText(), Tone::Error);
        break;
    case SecurityService::PinResult::NoPin:
        setMessage(noPinText(), Tone::Info);
        break;
    // No text is set here: refresh() below reads the remaining time and writes the countdown. It
    // also replaces the wrong-PIN message when that try has started a wait.
    case SecurityService::PinResult::LockedOut:
        break;
    }
    refresh();
}

void SecurityLockScreen::pinSaved(bool ok) {
    entry_.clear();
    setChecking(false);
    if (ok) {
        finish();
        return;
    }
    dots_->update();
}

// Turns the busy state on or off as a whole: the flag that pressDigit() tests, the spinner and the
// keys.
void SecurityLockScreen::setChecking(bool checking) {
    checking_ = checking;
    spinner_->setVisible(checking);
    updateKeys();
    dots_->update();
}

// Works in Unlock mode only, and does not look at waiting_, so biometrics can still open the
// screen while the PIN is held back. A failed or cancelled prompt leaves everything as it was.
void SecurityLockScreen::startBiometric() {
    if (done_ || mode_ != Mode::Unlock) return;
    QPointer<SecurityLockScreen> self(this);
    SecurityService* service = &security();
    service->authenticateBiometric([self, service](bool ok) {
        // The PIN may have opened the lock while the prompt was up; done_ then stops a late answer
        // from reopening the PIN setup. The service is held by plain pointer and has to outlive
        // the prompt.
        if (!self || !ok || self->done_) return;
        // In through biometrics: offer a PIN when none is saved yet, so the
        // keypad can open the lock next time too.
        if (!service->hasPin()) self->setMode(Mode::CreatePin);
        else self->finish();
    });
}

void SecurityLockScreen::refresh() {
    // The wait concerns unlocking only. In the PIN setup modes it counts as zero, so an owner who
    // came in through biometrics can type a new PIN although the lockout is still running.
    const qint64 remaining = mode_ == Mode::Unlock ? security().lockoutRemainingMs() : 0;
    const bool wasWaiting = waiting_;
    waiting_ = remaining > 0;
    if (waiting_) {
        entry_.clear();
        setMessage(waitText(remaining), Tone::Warning);
        // Starting a running timer would restart its interval, so it is started only when idle.
        // Its ticks call this method until no time is left, and then the timer is stopped.
        if (!waitTimer_->isActive()) waitTimer_->start();
    } else {
        waitTimer_->stop();
        // Clears the text only when a wait has just ended. Clearing it on each call would wipe the
        // wrong-PIN message that pinChecked() sets right before calling refresh().
        if (wasWaiting) setMessage({}, Tone::None);
    }
    updateKeys();
    dots_->update();
}

void SecurityLockScreen::setMessage(const QString& text, Tone tone) {
    tone_ = tone;
    message_->setText(text);
    // The cast relies on dots_ being the PinDots made in the constructor; the header knows it only
    // as a QWidget.
    static_cast<PinDots*>(dots_)->error = tone == Tone::Error;
    message_->update();
    dots_->update();
}

void SecurityLockScreen::setMode(Mode mode) {
    // Set first, because refresh() and updateKeys() further down decide by mode_.
    mode_ = mode;
    entry_.clear();
    setMessage({}, Tone::None);
    switch (mode) {
    case Mode::Unlock:
        title_->setText(titleText());
        subtitle_->setText(promptText());
        break;
    case Mode::CreatePin:
        title_->setText(QStringLiteral("Naya PIN banayein"));
        subtitle_->setText(QStringLiteral("Unlock ho gaya. Agli baar ke liye 4-digit PIN set karein."));
        break;
    case Mode::ConfirmPin:
        title_->setText(QStringLiteral("PIN confirm karein"));
        subtitle_->setText(QStringLiteral("Wahi 4-digit PIN dobara daalein"));
        break;
    }
    skip_->setVisible(mode != Mode::Unlock);
    refresh();
}

// Derives each key's state from the flags. The fingerprint key ignores waiting_, and in Unlock
// mode it stays visible even when unusable, so its tooltip can say why; the setup modes hide it.
void SecurityLockScreen::updateKeys() {
    const bool bioUsable = security().isBiometricsAvailable() && mode_ == Mode::Unlock;
    for (QAbstractButton* k : keys_) {
        if (k->objectName() == QLatin1String("pinKey_bio")) {
            k->setEnabled(!done_ && !checking_ && bioUsable);
            k->setToolTip(bioUsable ? QStringLiteral("Fingerprint ya screen lock se unlock karein")
                                    : QStringLiteral("Is device par fingerprint unlock available nahi hai"));
            if (mode_ != Mode::Unlock) k->setVisible(false);
            else k->setVisible(true);
        } else {
            k->setEnabled(!done_ && !waiting_ && !checking_);
        }
    }
}

// The single way out, for a correct PIN, biometrics, a saved PIN and skipping. done_ is never
// reset, so unlocked() is emitted at most once per screen and a new lock needs a new object. The
// signal comes last, when the state is settled and no member is used afterwards.
void SecurityLockScreen::finish() {
    if (done_) return;
    done_ = true;
    entry_.clear();
    waitTimer_->stop();
    updateKeys();
    Q_EMIT unlocked();
}

}  // namespace tijorix::ui
