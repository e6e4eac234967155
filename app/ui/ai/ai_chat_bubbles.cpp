/*
 * Builds the widgets of the chat: the question, the answer and the waiting dots, each painting its
 * own background under its child labels. An answer keeps its Markdown as the source of truth; the
 * label's rich text is derived from it in restyle() and made again when the palette changes. Copy,
 * share and link clicks leave as signals, so the owner of the bubble decides what happens. The
 * waiting dots take their phase from a clock started on show, while a timer merely asks for
 * repaints.
 */
#include "ai/ai_chat_bubbles.h"

#include "ai/ai_markdown.h"
#include "theme/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tijorix::ui {

namespace {

// The button has no parent yet; it gets one when its layout is installed in a bubble. The tip
// doubles as the accessible name, because the glyph alone tells a screen reader nothing.
QToolButton* smallButton(const QString& glyph, const QString& tip, const char* name) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

// ---- question -------------------------------------------------------------------------------

QuestionBubble::QuestionBubble(const QString& text, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("questionBubble"));
    text_ = new QLabel(text);
    text_->setObjectName(QStringLiteral("questionText"));
    // Keeps typed characters literal: "<b>" or "**" shows as written instead of being taken as
    // rich text.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette p = text_->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Text, Qt::white);
    text_->setPalette(p);
    text_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont f = AppTheme::uiFont();
    f.setPixelSize(14);
    text_->setFont(f);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(14, 10, 14, 10);
    l->addWidget(text_);
}

void QuestionBubble::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = AppTheme::colors(this);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, c.brand);
    g.setColorAt(1, c.brand.darker(135));
    QPainterPath path;
    // The half-pixel inset keeps the antialiased edge inside the widget, where it is not clipped.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(r, 16, 16);
    p.fillPath(path, g);
}

// ---- answer ---------------------------------------------------------------------------------

AnswerBubble::AnswerBubble(const QString& markdown, QWidget* parent) : QWidget(parent), markdown_(markdown) {
    setObjectName(QStringLiteral("answerBubble"));
    auto* sparkle = new QLabel(QStringLiteral("✨ Sahayak"));
    sparkle->setObjectName(QStringLiteral("answerLabel"));
    QFont sf = AppTheme::uiFont(9);
    sf.setWeight(QFont::Bold);
    sparkle->setFont(sf);
    sparkle->setForegroundRole(QPalette::Link);

    body_ = new QLabel;
    body_->setObjectName(QStringLiteral("answerText"));
    body_->setTextFormat(Qt::RichText);
    body_->setWordWrap(true);
    // With this off, QLabel emits linkActivated instead of opening the target; the two link flags
    // below are what make links respond to mouse and keyboard.
    body_->setOpenExternalLinks(false);
    body_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                   Qt::LinksAccessibleByKeyboard);
    body_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    connect(body_, &QLabel::linkActivated, this, &AnswerBubble::linkActivated);

    copy_ = smallButton(QStringLiteral("⧉"), QStringLiteral("Copy"), "copyAnswer");
    share_ = smallButton(QStringLiteral("⇪"), QStringLiteral("Share"), "shareAnswer");
    // Sends the Markdown source, not the HTML shown in the label.
    connect(copy_, &QToolButton::clicked, this, [this] { Q_EMIT copyRequested(markdown_); });
    connect(share_, &QToolButton::clicked, this, [this] { Q_EMIT shareRequested(markdown_); });
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    actions->addStretch(1);
    actions->addWidget(copy_);
    actions->addWidget(share_);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(14, 10, 14, 6);
    l->setSpacing(4);
    l->addWidget(sparkle);
    l->addWidget(body_);
    l->addLayout(actions);
    // Needs body_ to exist, so it comes after the label is made.
    restyle();
}

void AnswerBubble::restyle() { body_->setText(aimarkdown::toHtml(markdown_, AppTheme::colors(this))); }

void AnswerBubble::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A theme's colours are baked into the HTML, so a new palette needs new HTML, not just a
    // repaint.
    if (event->type() == QEvent::PaletteChange) restyle();
}

void AnswerBubble::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    AppTheme::paintCard(p, QRectF(rect()), AppTheme::cardDecoration(AppTheme::isDark(this)));
}

// ---- typing ---------------------------------------------------------------------------------

TypingBubble::TypingBubble(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("typingBubble"));
    setAccessibleName(QStringLiteral("Sahayak likh raha hai"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    timer_ = new QTimer(this);
    timer_->setInterval(16);
    connect(timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

bool TypingBubble::isAnimating() const { return timer_->isActive(); }

qreal TypingBubble::dotScale(int dot, qreal cycle) {
    // With 3 * cycle below, t is (elapsed - delay) / 300 ms: each dot pulses for 300 ms and rests
    // at 0.6 for the remainder. The scale climbs from 0.6 to 1.0 at t = 0.5 and falls back. At
    // cycle 0.3, dot 0 has t = 0.9 and scale 0.68, dot 1 about 0.37 and 0.89, and dot 2 is clamped
    // to 0 and 0.6.
    const qreal delayMs = 160.0 * dot;
    const qreal t = std::clamp(3 * cycle - delayMs / 300.0, 0.0, 1.0);
    return t < 0.5 ? 0.6 + 0.8 * t : 1.0 - 0.8 * (t - 0.5);
}

void TypingBubble::showEvent(QShowEvent*) {
    // Restarting the clock makes the pulse begin with the first dot at each showing.
    clock_.start();
    if (AppTheme::animationsEnabled()) timer_->start();
}

void TypingBubble::hideEvent(QHideEvent*) { timer_->stop(); }

void TypingBubble::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = AppTheme::colors(this);
    AppTheme::paintCard(p, QRectF(rect()), AppTheme::cardDecoration(c.dark));
    // Without a running timer the dots are drawn in one fixed pose, that of cycle 0.3.
    const qreal cycle = clock_.isValid() && timer_->isActive() ? (clock_.elapsed() % 900) / 900.0 : 0.3;
    p.setPen(Qt::NoPen);
    p.setBrush(c.brand);
    const qreal cy = height() / 2.0;
    for (int i = 0; i < 3; ++i) {
        const qreal r = 4 * dotScale(i, cycle);
        // The centres 24, 42 and 60 are symmetric in the 84 px width; the radius runs from 2.4 to
        // 4 px.
        p.drawEllipse(QPointF(24 + 18 * i, cy), r, r);
    }
}

}  // namespace tijorix::ui
