/*
 * Builds and paints the shell's top bar from one Model value. setModel() stores a copy and calls
 * rebuild(), which empties the row and creates its widgets anew for the model's mode, so nothing
 * is patched in place. addAction() and addAvatar() make buttons, tie their clicks to the bar's
 * signals and list them in actions_, which action() searches. The bar carries out none of the
 * features itself; it emits signals for its owner to act on. title_ and avatar_ point into the
 * current row and are null in modes without such a widget.
 */
#include "shell/shell_top_bar.h"

#include "components/eliding_tool_button.h"
#include "components/layout_util.h"
#include "shell/nav_entry_button.h"
#include "shell/shell_metrics.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// The bell with its small red dot, or the avatar with its green dot.
class DotButton : public QToolButton {
public:
    DotButton(QColor dot, bool round, QWidget* parent) : QToolButton(parent), dot_(dot), round_(round) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        // The bell keeps the style's own drawing and only gets the dot on top. The avatar is drawn
        // completely here, so the style's hover and pressed looks do not appear on it.
        if (!round_) {
            QToolButton::paintEvent(e);
        } else {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const ThemeColors& c = AppTheme::colors(this);
            // On the 40-pixel avatar this inset gives a circle 34 pixels across.
            const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
            p.setPen(Qt::NoPen);
            p.setBrush(c.brand);
            p.drawEllipse(r);
            QFont f = AppTheme::uiFont(9.5);
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter, text());
        }
        // Opened only after the drawing above has ended its own painter, because a widget can have
        // just one active painter at a time.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::colors(this).surface, 1.5));
        p.setBrush(dot_);
        // The centre of the dot: (32, 32) on the 40-pixel avatar, so bottom right, and (28, 10) on
        // the 38-pixel bell, so top right.
        const QPointF at = round_ ? QPointF(width() - 8, height() - 8) : QPointF(width() - 10, 10);
        p.drawEllipse(at, 3.5, 3.5);
    }

private:
    QColor dot_;
    bool round_;
};

// A button painted to look like a search field. It takes no typing; a click is all it reports, and
// its text serves as the placeholder.
class SearchLookAlike : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& c = AppTheme::colors(this);
        // The style is not asked to draw anything here, so the disabled look has to come from this
        // lower opacity.
        p.setOpacity(isEnabled() ? 1.0 : 0.6);
        p.setPen(QPen(c.border, 1));
        p.setBrush(c.surfaceAlt);
        // The half-pixel inset centres the one-pixel border on whole pixels; without it the line
        // would blur and be cut at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.setPen(c.textMuted);
        p.setFont(AppTheme::uiFont(10));
        p.drawText(QRectF(12, 0, 20, height()), Qt::AlignCenter, QStringLiteral("🔍"));
        const QFontMetricsF fm(p.font());
        // The text starts at 38, right of the glyph, and ends 10 pixels before the right edge: at
        // a width of 480 it gets 432 pixels. The rectangle and the elision must use the same
        // width, or the text is clipped instead of ending in an ellipsis.
        p.drawText(QRectF(38, 0, width() - 48, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   fm.elidedText(text(), Qt::ElideRight, width() - 48));
    }
};

}  // namespace

ShellTopBar::ShellTopBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shellTopBar"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(12, 8, 12, 8);
    row_->setSpacing(4);
    // The margins take 16 of the 60 pixels and leave 44, enough for the 40-pixel avatar.
    setFixedHeight(60);
}

// Rebuilds even when the model is unchanged. Buttons fetched earlier through action() or actions()
// are then no longer the listed ones, so look them up again after each call.
void ShellTopBar::setModel(const Model& model) {
    model_ = model;
    rebuild();
}

// The accessible name is compared too because a disabled action carries a different tooltip but
// keeps its plain tip as the name. The search field and the business chip are not in actions_ and
// so are not found; null means no match.
QAbstractButton* ShellTopBar::action(const QString& tooltip) const {
    for (QAbstractButton* b : actions_)
        if (b->toolTip() == tooltip || b->accessibleName() == tooltip) return b;
    return nullptr;
}

// Empty in the medium mode, which has a plain profile button in place of the avatar.
QString ShellTopBar::avatarText() const { return avatar_ ? avatar_->text() : QString(); }
// Empty on wide windows. With the brand block this is the brand name, not the model's title.
QString ShellTopBar::titleText() const { return title_ ? title_->text() : QString(); }

// The signal is passed as a member pointer, so one helper serves every plain action. A disabled
// button emits no clicks, hence the signal needs no further check of availability.
QAbstractButton* ShellTopBar::addAction(const QString& glyph, const QString& tip, void (ShellTopBar::*signal)(),
                                        bool enabled) {
    auto* b = new QToolButton(this);
    b->setText(glyph);
    b->setAccessibleName(tip);
    b->setToolTip(enabled ? tip : NavEntryButton::unavailableTooltip(tip));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(38, 38);
    b->setFont(AppTheme::uiFont(12.5));
    b->setEnabled(enabled);
    connect(b, &QToolButton::clicked, this, signal);
    row_->addWidget(b);
    actions_ << b;
    return b;
}

QAbstractButton* ShellTopBar::addAvatar(const QString& text, const QString& tip) {
    auto* b = new DotButton(QColor(0x22, 0xC5, 0x5E), true, this);
    b->setText(text);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(40, 40);
    connect(b, &QToolButton::clicked, this, &ShellTopBar::profileRequested);
    row_->addWidget(b);
    actions_ << b;
    avatar_ = b;
    return b;
}

void ShellTopBar::rebuild() {
    clearLayout(row_);
    actions_.clear();
    // These pointed into the row just cleared, and the branches below set only those their mode
    // has. Left alone, avatarText() and titleText() could read old widgets.
    title_ = nullptr;
    avatar_ = nullptr;
    // The style sheets below bake these colours in as text, so they stay as they are until the
    // next rebuild, while the paint methods read the theme each time.
    const ThemeColors& c = AppTheme::colors(this);
    const Model& m = model_;

    if (m.mode == Mode::Wide) {
        auto* search = new SearchLookAlike(this);
        search->setObjectName(QStringLiteral("shellSearch"));
        search->setText(QStringLiteral("Search customers, invoices, items... (Ctrl + K)"));
        search->setAccessibleName(search->text());
        search->setMaximumWidth(ShellMetrics::kSearchMaxWidth);
        search->setMinimumWidth(160);
        search->setFixedHeight(38);
        search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        search->setCursor(Qt::PointingHandCursor);
        search->setEnabled(m.paletteAvailable);
        if (!m.paletteAvailable) search->setToolTip(NavEntryButton::unavailableTooltip(QStringLiteral("Search")));
        connect(search, &QToolButton::clicked, this, &ShellTopBar::searchRequested);
        // The field shares the spare width with the stretch after the chip, up to its maximum;
        // that stretch keeps the actions at the right edge.
        row_->addWidget(search, 1);
        auto* chip = new QLabel(m.sectorEmoji + QStringLiteral("  ") + m.sectorTitle, this);
        chip->setObjectName(QStringLiteral("sectorChip"));
        chip->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 14px; padding: 5px 12px;"
                                           " font-weight: 600; }")
                                .arg(AppTheme::blend(c.brand, c.surface, 0.12).name(), c.brand.name()));
        row_->addSpacing(8);
        row_->addWidget(chip);
        row_->addStretch(1);
        auto* bell = new DotButton(c.danger, false, this);
        bell->setText(QStringLiteral("🔔"));
        bell->setToolTip(QStringLiteral("Notifications"));
        bell->setAccessibleName(bell->toolTip());
        bell->setAutoRaise(true);
        bell->setFixedSize(38, 38);
        bell->setFont(AppTheme::uiFont(12.5));
        bell->setCursor(Qt::PointingHandCursor);
        connect(bell, &QToolButton::clicked, this, &ShellTopBar::notificationsRequested);
        row_->addWidget(bell);
        // The bell is made by hand to get its dot, so it must be listed here for action() to find
        // it.
        actions_ << bell;
        addAction(QStringLiteral("▦"), QStringLiteral("Dynamic UPI QR (F12)"), &ShellTopBar::upiQrRequested,
                  m.upiQrAvailable);
        addAction(QStringLiteral("अ"), QStringLiteral("Language / भाषा"), &ShellTopBar::languageRequested);
        addAvatar(m.initials, QStringLiteral("My Store Profile"));
        if (m.panelOpen) addAction(QStringLiteral("✕"), closePanelTip(), &ShellTopBar::closePanelRequested);
        // What follows is for the medium and compact modes alone.
        return;
    }

    auto* menu = new QToolButton(this);
    menu->setText(QStringLiteral("☰"));
    menu->setToolTip(QStringLiteral("All features / सभी फीचर"));
    menu->setAccessibleName(menu->toolTip());
    menu->setAutoRaise(true);
    menu->setFixedSize(38, 38);
    menu->setFont(AppTheme::uiFont(13));
    menu->setCursor(Qt::PointingHandCursor);
    connect(menu, &QToolButton::clicked, this, &ShellTopBar::menuRequested);
    row_->addWidget(menu);
    actions_ << menu;

    if (m.brandBlock) {
        auto* brand = new QVBoxLayout;
        brand->setSpacing(0);
        auto* name = new QLabel(QStringLiteral("Tijorix"), this);
        QFont nf = AppTheme::uiFont(12.5);
        nf.setBold(true);
        name->setFont(nf);
        name->setStyleSheet(QStringLiteral("color: %1;").arg(c.brand.name()));
        auto* tag = new QLabel(QStringLiteral("Duviv Uruver"), this);
        tag->setFont(AppTheme::uiFont(7.5));
        tag->setStyleSheet(QStringLiteral("color: %1;").arg(c.textMuted.name()));
        brand->addWidget(name);
        brand->addWidget(tag);
        row_->addLayout(brand);
        title_ = name;
        auto* chip = new ElidingToolButton(this);
        chip->setObjectName(QStringLiteral("businessChip"));
        chip->setFullText(QStringLiteral("🏪 ") + m.businessChip + QStringLiteral(" ▾"));
        chip->setToolTip(QStringLiteral("Profile / दुकान"));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 14px;"
                                           " padding: 4px 10px; color: %3; }")
                                .arg(c.surfaceAlt.name(), c.border.name(), c.text.name()));
        chip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The small minimum lets the chip give way when the buttons need the room.
        chip->setMinimumWidth(40);
        connect(chip, &QToolButton::clicked, this, &ShellTopBar::profileRequested);
        row_->addSpacing(8);
        row_->addWidget(chip, 0);
    } else {
        title_ = new QLabel(m.title, this);
        title_->setObjectName(QStringLiteral("shellTitle"));
        QFont tf = AppTheme::uiFont(12.5);
        tf.setBold(true);
        title_->setFont(tf);
        title_->setMinimumWidth(40);
        // Ignored keeps a long title from asking for its full width and pushing the buttons out;
        // the 40-pixel minimum still holds.
        title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row_->addWidget(title_, 1);
    }
    // Without the brand block the title already takes the free width, so a second stretch would
    // only take space from it.
    row_->addStretch(m.brandBlock ? 1 : 0);

    if (m.mode == Mode::Compact) {
        addAction(QStringLiteral("▦"), QStringLiteral("UPI QR"), &ShellTopBar::upiQrRequested, m.upiQrAvailable);
        auto* bell = addAction(QStringLiteral("🔔"), QStringLiteral("Notifications"), &ShellTopBar::notificationsRequested);
        Q_UNUSED(bell);
        addAvatar(m.initials, QStringLiteral("Profile / दुकान"));
        if (m.panelOpen) addAction(QStringLiteral("✕"), closePanelTip(), &ShellTopBar::closePanelRequested);
    } else {
        addAction(QStringLiteral("🔊"), QStringLiteral("Simulate UPI Payment (Test Soundbox)"),
                  &ShellTopBar::testPaymentRequested, m.testPaymentAvailable);
        addAction(QStringLiteral("▦"), QStringLiteral("Show Dynamic UPI QR (F12)"), &ShellTopBar::upiQrRequested,
                  m.upiQrAvailable);
        addAction(QStringLiteral("⌨"), QStringLiteral("Desktop Shortcuts / शॉर्टकट"), &ShellTopBar::shortcutsRequested,
                  m.shortcutsAvailable);
        // In this mode the close button comes before the language and profile buttons; in the
        // other two it is last.
        if (m.panelOpen) addAction(QStringLiteral("✕"), closePanelTip(), &ShellTopBar::closePanelRequested);
        addAction(QStringLiteral("अ"), QStringLiteral("Language / भाषा"), &ShellTopBar::languageRequested);
        addAction(QStringLiteral("🏪"), QStringLiteral("Profile / दुकान"), &ShellTopBar::profileRequested);
    }
}

void ShellTopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ThemeColors& c = AppTheme::colors(this);
    p.fillRect(rect(), c.surface);
    p.setPen(c.border);
    p.drawLine(rect().bottomLeft(), rect().bottomRight());
}

}  // namespace tijorix::ui
