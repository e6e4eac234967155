/*
 * Builds a thin strip of key hints and two buttons, and can tie its visibility to the user's
 * preferences. The constructor lays everything out once; the hints sit in a scroll area that takes
 * the spare width, and the same table fills hints_ for hintTexts(). The buttons do nothing here
 * but raise the bar's two signals, so the owner decides what opens. Visibility follows the
 * preferences once followPrefs() has been called.
 */
#include "commands/power_user_bar.h"

#include "settings/ui_prefs.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace tijorix::ui {

namespace {

// One hint: a small key chip followed by its label.
QWidget* hint(const QString& key, const QString& label, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* chip = new QLabel(key, box);
    chip->setObjectName(QStringLiteral("tjxHintChip"));
    // Where no family is called monospace, the style hint steers Qt to another fixed-width font.
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setFixedPitch(true);
    mono.setPointSizeF(8);
    mono.setWeight(QFont::DemiBold);
    chip->setFont(mono);
    auto* text = new QLabel(label, box);
    text->setObjectName(QStringLiteral("tjxHintLabel"));
    text->setFont(AppTheme::uiFont(9));
    row->addWidget(chip);
    row->addWidget(text);
    return box;
}

}  // namespace

PowerUserBar::PowerUserBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tjxPowerUserBar"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const ThemeColors& c = AppTheme::colors(parent);
    // Set on the bar, so it also reaches the chips and labels that hint() creates; they are
    // matched by object name.
    setStyleSheet(QStringLiteral(R"(
QLabel#tjxHintChip { background: %1; color: %2; border: 1px solid %3; border-radius: 4px; padding: 0px 5px; }
QLabel#tjxHintLabel { color: %4; }
QLabel#tjxPowerTitle { color: %5; }
QPushButton#tjxAllShortcuts { padding: 0px 8px; min-height: 0px; border-radius: 6px; }
QToolButton#tjxPaletteButton { padding: 0px; border-radius: 6px; }
)")
                      .arg(c.surfaceAlt.name(), c.text.name(), c.border.name(), c.textMuted.name(), c.brand.name()));

    auto* row = new QHBoxLayout(this);
    // The top pixel is left free for the border line that paintEvent() draws there.
    row->setContentsMargins(12, 1, 8, 0);
    row->setSpacing(8);

    auto* bolt = new QLabel(QStringLiteral("⚡"), this);
    bolt->setFont(AppTheme::uiFont(10));
    row->addWidget(bolt);
    auto* title = new QLabel(QStringLiteral("Power mode"), this);
    title->setObjectName(QStringLiteral("tjxPowerTitle"));
    QFont titleFont = AppTheme::uiFont(9);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    row->addWidget(title);
    row->addSpacing(6);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // With the scroll bars hidden, hints that do not fit are clipped without losing height to a
    // bar, and the buttons on the right stay in view.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    // Lets the surface colour painted by the bar show through the viewport and the strip.
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; } "
                                         "QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* strip = new QWidget(scroll);
    auto* hints = new QHBoxLayout(strip);
    hints->setContentsMargins(0, 0, 0, 0);
    hints->setSpacing(14);
    const std::pair<const char*, const char*> items[] = {
        {"Ctrl+K", "Search"}, {"F1", "POS"}, {"F2", "Items"}, {"F3", "Sector"}, {"F12", "UPI QR"}};
    for (const auto& [key, label] : items) {
        hints->addWidget(hint(QString::fromUtf8(key), QString::fromUtf8(label), strip));
        hints_ << QString::fromUtf8(key) + QLatin1Char(' ') + QString::fromUtf8(label);
    }
    // The strip grows to the viewport when there is room; the stretch takes the surplus, so the
    // hints stay packed at the left.
    hints->addStretch(1);
    scroll->setWidget(strip);
    row->addWidget(scroll, 1);

    allShortcuts_ = new QPushButton(QStringLiteral("All shortcuts"), this);
    allShortcuts_->setObjectName(QStringLiteral("tjxAllShortcuts"));
    allShortcuts_->setProperty("tjxVariant", QStringLiteral("text"));
    allShortcuts_->setFont(AppTheme::uiFont(9));
    allShortcuts_->setFixedHeight(24);
    allShortcuts_->setCursor(Qt::PointingHandCursor);
    row->addWidget(allShortcuts_);

    palette_ = new QToolButton(this);
    palette_->setObjectName(QStringLiteral("tjxPaletteButton"));
    palette_->setText(QStringLiteral("🔍"));
    palette_->setToolTip(QStringLiteral("Command palette (Ctrl+K)"));
    palette_->setFixedSize(26, 24);
    palette_->setCursor(Qt::PointingHandCursor);
    row->addWidget(palette_);

    connect(allShortcuts_, &QPushButton::clicked, this, &PowerUserBar::shortcutsRequested);
    connect(palette_, &QToolButton::clicked, this, &PowerUserBar::commandPaletteRequested);
}

bool PowerUserBar::isWanted(const UiPrefs& prefs) { return prefs.powerUser() && prefs.showHints(); }

// Applies the preferences at once, since the connection alone would act only on the next change;
// null leaves the bar as it is. Each call adds a connection, so call it once per bar. Qt drops the
// connection when either object is destroyed, so the captured pointer is not used after that.
void PowerUserBar::followPrefs(const UiPrefs* prefs) {
    if (!prefs) return;
    setVisible(isWanted(*prefs));
    connect(prefs, &UiPrefs::changed, this, [this, prefs] { setVisible(isWanted(*prefs)); });
}

QStringList PowerUserBar::hintTexts() const { return hints_; }

void PowerUserBar::paintEvent(QPaintEvent*) {
    const ThemeColors& c = AppTheme::colors(this);
    QPainter p(this);
    p.fillRect(rect(), c.surface);
    p.fillRect(QRect(0, 0, width(), 1), c.border);
}

}  // namespace tijorix::ui
