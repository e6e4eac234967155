/*
 * Builds a titled card from two labels, an optional action and an optional content widget, and
 * paints the card and its accent bar behind them. The bar is not a widget: the layout leaves a
 * strip free to the left of the title, and paintEvent() finds its place from the title's geometry.
 */
#include "components/section_card.h"

#include "components/clamped_label.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {
// Both the left margin of the texts and the bar's position are built from these two, 12 pixels
// together, so the bar stays inside the strip kept for it.
constexpr int kBarWidth = 3;
constexpr int kBarGap = 9;
}  // namespace

SectionCard::SectionCard(const QString& title, QWidget* child, QWidget* parent)
    : SectionCard(title, QString(), nullptr, child, std::nullopt, QColor(), parent) {}

SectionCard::SectionCard(const QString& title, const QString& subtitle, QWidget* action, QWidget* child,
                         std::optional<QMargins> insets, const QColor& accent, QWidget* parent)
    : QWidget(parent), title_(new ClampedLabel(title, this)), subtitle_(new ClampedLabel(subtitle, this)),
      action_(action), child_(child), accent_(accent) {
    QFont tf = AppTheme::uiFont(12.5);
    tf.setWeight(QFont::Bold);
    title_->setFont(tf);
    title_->setMaxLines(2);
    subtitle_->setFont(AppTheme::uiFont(9.5));
    subtitle_->setColorRole(ClampedLabel::ColorRole::Secondary);
    subtitle_->setMaxLines(2);
    subtitle_->setVisible(!subtitle.isEmpty());

    auto* col = new QVBoxLayout(this);
    // The card's shadow is drawn within this widget's own rectangle, so its margins are added to
    // the insets to keep the content on the card itself.
    col->setContentsMargins(insets.value_or(QMargins(16, 14, 16, 16)) +
                            AppTheme::cardDecoration(false).shadowMargins);
    col->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->setContentsMargins(kBarWidth + kBarGap, 0, 0, 0);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    header->addLayout(texts, 1);
    if (action_) header->addWidget(action_, 0, Qt::AlignRight | Qt::AlignTop);
    col->addLayout(header);
    if (child_) col->addWidget(child_);
    // Extra height (a taller neighbour in a row) goes below the content.
    col->addStretch(1);

    // The labels can wrap to two lines, so the card's height depends on its width.
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

QString SectionCard::title() const { return title_->text(); }
QString SectionCard::subtitle() const { return subtitle_->text(); }

// Looked up on each call, so without a colour of its own the card follows the theme in force when
// it is painted.
QColor SectionCard::accent() const {
    return accent_.isValid() ? accent_ : AppTheme::colors(this).brand;
}

void SectionCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    AppTheme::paintCard(p, rect(), AppTheme::cardDecoration(AppTheme::isDark(this)));
    // The accent bar stands beside the title's first line.
    const QRect t = title_->geometry();
    // A wrapped title is taller than one line, so the bar is held to the font's height: with a
    // 20-pixel line it is 16 tall and starts 2 below the title's top. It is never shorter than 8.
    const int lineH = std::min(t.height(), title_->fontMetrics().height());
    const QRectF bar(t.left() - kBarGap - kBarWidth, t.top() + 2, kBarWidth, std::max(8, lineH - 4));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(accent());
    p.drawRoundedRect(bar, kBarWidth / 2.0, kBarWidth / 2.0);
}

}  // namespace tijorix::ui
