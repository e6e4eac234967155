/*
 * Runs a swipeable onboarding tour: a static list of slides becomes page widgets laid side by
 * side, and one index decides the current page, accent, dot and button text. Buttons, swipes and
 * setCurrentIndex() lead to goTo(), which changes the index, moves pages and dots, refreshes the
 * controls and emits the change. The scroll position is kept apart from the index, so pages can
 * trail behind it while they glide. The viewport and dot strip are plain widgets served by
 * eventFilter(), which places pages, measures swipes and paints dots. Skip, or the main button on
 * the last slide, ends in completeIntro().
 */
#include "app/animated_intro_screen.h"

#include "settings/start_settings.h"

#include "app/app_context.h"
#include "components/brand_logo.h"
#include "components/clamped_label.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "theme/app_theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace tijorix::ui {

namespace {

constexpr int kBannerHeight = 240;
constexpr int kMaxContentWidth = 560;
constexpr qreal kDotActive = 28;
// Also the height of the dots, so an idle dot is a circle and the active one a 28 by 8 pill.
constexpr qreal kDotIdle = 8;
// Horizontal pixels between press and release; a drag of exactly 50 already counts as a swipe.
constexpr int kSwipeThreshold = 50;

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// The tinted banner at the top of a slide: soft rings, the round icon badge
// and the badge text on a pill at its bottom edge.
class SlideBanner : public QWidget {
public:
    SlideBanner(const AnimatedIntroScreen::Slide& slide, QWidget* parent)
        : QWidget(parent), slide_(slide) {
        setFixedHeight(kBannerHeight);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(slide.badge);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ThemeColors& c = AppTheme::colors(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps antialiased edges crisp. The extra 16 at the bottom leaves
        // room for the lower half of the pill: at height 240 the card ends at 223.5 and the pill
        // reaches 239.5, just inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -16.5);
        QPainterPath shape;
        shape.addRoundedRect(r, 24, 24);
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, AppTheme::blend(slide_.accent, c.surface, c.dark ? 0.30 : 0.16));
        g.setColorAt(1, AppTheme::blend(slide_.accent, c.surface, c.dark ? 0.12 : 0.05));
        p.fillPath(shape, g);
        // The outer ring needs this clip: the centre lies about 103 below the top, so a radius of
        // 128 runs past the card's upper edge.
        p.setClipPath(shape);
        // Quiet decoration: two rings around the badge.
        const QPointF centre(r.center().x(), r.top() + r.height() * 0.46);
        p.setPen(QPen(withAlpha(slide_.accent, c.dark ? 70 : 55), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 92, 92);
        p.setPen(QPen(withAlpha(slide_.accent, c.dark ? 40 : 30), 1.5));
        p.drawEllipse(centre, 128, 128);
        // Clipping has to end before the pill is drawn, because its lower half hangs below the
        // card shape.
        p.setClipping(false);

        const qreal badge = 104;
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(slide_.accent, 40));
        p.drawEllipse(centre, badge / 2 + 10, badge / 2 + 10);
        QLinearGradient bg(centre - QPointF(badge / 2, badge / 2), centre + QPointF(badge / 2, badge / 2));
        bg.setColorAt(0, slide_.accent.lighter(115));
        bg.setColorAt(1, slide_.accent.darker(115));
        p.setBrush(bg);
        p.drawEllipse(centre, badge / 2, badge / 2);
        QFont f = AppTheme::uiFont();
        f.setPixelSize(46);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(centre.x() - badge / 2, centre.y() - badge / 2, badge, badge), Qt::AlignCenter,
                   slide_.icon);

        // The badge text on a pill that sits on the banner's bottom edge.
        QFont pf = AppTheme::uiFont();
        pf.setPixelSize(12);
        pf.setWeight(QFont::Bold);
        pf.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        p.setFont(pf);
        const QFontMetricsF fm(pf);
        // The pill grows with its text but stays 12 clear of the card on either side. The text
        // gets 20 less than the pill's width, so a 150 wide text makes a 186 pill with 166 to fill
        // and is not elided; eliding starts once the card's width sets the limit.
        const qreal w = std::min(r.width() - 24, fm.horizontalAdvance(slide_.badge) + 36);
        const QRectF pill(r.center().x() - w / 2, r.bottom() - 16, w, 32);
        p.setPen(QPen(withAlpha(slide_.accent, 90), 1));
        p.setBrush(c.surface);
        p.drawRoundedRect(pill, 16, 16);
        p.setPen(slide_.accent);
        p.drawText(pill, Qt::AlignCenter, fm.elidedText(slide_.badge, Qt::ElideRight, pill.width() - 20));
    }

private:
    AnimatedIntroScreen::Slide slide_;
};

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Pages, dots and slideCount() are all derived from it, so their numbers agree when a
// slide is added or removed. It must not be empty, since goTo() clamps to slideCount() - 1 and
// updateChrome() indexes it.
const QList<AnimatedIntroScreen::Slide>& AnimatedIntroScreen::slides() {
    static const QList<Slide> list{
        {QStringLiteral("100% Offline SQLite Core"), QStringLiteral("बिना इंटरनेट, बिना रुकावट बिलिंग"),
         QStringLiteral("Zero cloud dependency. Aapka saara ledger, items aur customer khata aapke phone par 100% "
                        "safe aur offline store hota hai."),
         QStringLiteral("ZERO CLOUD DOWNTIME"), QStringLiteral("⚡"), QColor(0x10, 0xB9, 0x81),
         {QStringLiteral("No server downtime"), QStringLiteral("Instant SQLite query speed"),
          QStringLiteral("100% DPDP Act Private")}},
        {QStringLiteral("AI Voice POS & Boliye Entry"), QStringLiteral("बोलिए और मिनटों में बिल बनाइए"),
         QStringLiteral("Hindi, Marathi, English ya apni bhasha mein boliye — ") +
             QStringLiteral("\"Ramesh ne ₹450 ka tel liya\"") +
             QStringLiteral(" — AI apne aap invoice aur khata update karega."),
         QStringLiteral("MULTILINGUAL AI COPILOT"), QStringLiteral("🎙"), QColor(0x8B, 0x5C, 0xF6),
         {QStringLiteral("Vernacular voice recognition"), QStringLiteral("Automatic item & GST tagging"),
          QStringLiteral("Smart Soundbox alerts")}},
        {QStringLiteral("GST Invoices, QR & Instant Capital"), QStringLiteral("GST बिल, साउंडबॉक्स और बिजनेस ग्रोथ"),
         QStringLiteral("Dynamic UPI QR code, thermal printer connectivity, CA audit reports aur digital khata "
                        "score se direct NBFC credit line access karein."),
         QStringLiteral("COMPLETE BUSINESS SUITE"), QStringLiteral("🧾"), QColor(0xF5, 0x9E, 0x0B),
         {QStringLiteral("Dynamic UPI QR with soundbox"), QStringLiteral("GST e-Invoices & thermal print"),
          QStringLiteral("Instant NBFC business credit")}},
    };
    return list;
}

// Builds the widgets first, then the animations, and calls updateChrome() last because that needs
// the buttons and the dot strip to exist. The theme-dependent label colours are left to
// applyTheme(), which runs when the screen is shown.
AnimatedIntroScreen::AnimatedIntroScreen(AppContext& ctx, std::function<void()> done, QWidget* parent)
    : QWidget(parent), ctx_(ctx), done_(std::move(done)) {
    setObjectName(QStringLiteral("AnimatedIntroScreen"));
    setAttribute(Qt::WA_StyledBackground, false);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(20, 18, 20, 24);
    auto* column = new QWidget(this);
    column->setMaximumWidth(kMaxContentWidth);
    // The stretch of 100 gives the column nearly the full width until it reaches its maximum;
    // after that the two side stretches share the rest and centre it. With 960 available, the
    // column takes 560 and 200 stays free on either side.
    outer->addStretch(1);
    outer->addWidget(column, 100);
    outer->addStretch(1);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(16);

    // Top row: logo, name, Skip.
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new BrandLogo(36, -1, column));
    auto* name = new QLabel(QStringLiteral("Tijorix"), column);
    name->setObjectName(QStringLiteral("IntroBrand"));
    QFont nf = AppTheme::uiFont(15);
    nf.setWeight(QFont::Bold);
    name->setFont(nf);
    top->addWidget(name);
    top->addStretch(1);
    skip_ = new QPushButton(QStringLiteral("Skip"), column);
    skip_->setObjectName(QStringLiteral("IntroSkip"));
    skip_->setProperty("tjxVariant", QStringLiteral("text"));
    skip_->setCursor(Qt::PointingHandCursor);
    connect(skip_, &QPushButton::clicked, this, &AnimatedIntroScreen::completeIntro);
    top->addWidget(skip_);
    col->addLayout(top);

    // The slides sit side by side in a clipped viewport and scroll sideways.
    viewport_ = new QWidget(column);
    viewport_->setObjectName(QStringLiteral("IntroSlides"));
    viewport_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The filter goes on before the pages exist. An early resize is harmless, because the placing
    // loop runs over pages_, which is still empty.
    viewport_->installEventFilter(this);
    for (const Slide& s : slides()) {
        auto* page = new QWidget(viewport_);
        // Lets presses on a page and its children fall through to the viewport, where
        // eventFilter() measures the swipe. Without it the labels could take the press first.
        page->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(10);
        v->addWidget(new SlideBanner(s, page));
        v->addSpacing(6);
        auto* title = new ClampedLabel(s.title, page);
        title->setObjectName(QStringLiteral("IntroTitle"));
        QFont tf = AppTheme::uiFont(20);
        tf.setWeight(QFont::Bold);
        title->setFont(tf);
        title->setMaxLines(2);
        v->addWidget(title);
        auto* hindi = new ClampedLabel(s.hindiTitle, page);
        QFont hf = AppTheme::uiFont(14);
        hf.setWeight(QFont::DemiBold);
        hindi->setFont(hf);
        hindi->setColor(s.accent);
        hindi->setMaxLines(2);
        v->addWidget(hindi);
        auto* sub = new ClampedLabel(s.subtitle, page);
        sub->setFont(AppTheme::uiFont(11));
        sub->setColorRole(ClampedLabel::ColorRole::Secondary);
        sub->setMaxLines(5);
        v->addWidget(sub);
        v->addSpacing(4);
        auto* chips = new QVBoxLayout;
        chips->setSpacing(8);
        for (const QString& feature : s.features) {
            auto* chip = new QLabel(QStringLiteral("✓  ") + feature, page);
            // applyTheme() finds the chips by this object name and reads the accent from the
            // property below, so both must stay in step with it.
            chip->setObjectName(QStringLiteral("IntroChip"));
            chip->setProperty("accent", s.accent);
            chips->addWidget(chip, 0, Qt::AlignLeft);
        }
        v->addLayout(chips);
        v->addStretch(1);
        // No layout manages the pages inside the viewport; their geometry comes from
        // eventFilter(), and the order in pages_ must match slides().
        pages_ << page;
    }
    col->addWidget(viewport_, 1);

    dots_ = new QWidget(column);
    dots_->setObjectName(QStringLiteral("IntroDots"));
    dots_->setFixedHeight(12);
    dots_->installEventFilter(this);
    col->addWidget(dots_);

    next_ = new QPushButton(column);
    next_->setObjectName(QStringLiteral("IntroNext"));
    next_->setCursor(Qt::PointingHandCursor);
    next_->setMinimumHeight(48);
    connect(next_, &QPushButton::clicked, this, &AnimatedIntroScreen::nextPage);
    col->addWidget(next_);

    // Gives 28, 8, 8 for three slides. dotFrom_ must keep the same length, since the dot animation
    // reads both lists with one index.
    for (int i = 0; i < slideCount(); ++i) dotWidths_ << (i == 0 ? kDotActive : kDotIdle);
    dotFrom_ = dotWidths_;

    slide_ = new QVariantAnimation(this);
    slide_->setDuration(400);
    slide_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        slideOffset_ = v.toReal();
        viewport_->update();
        // Calls the filter directly with a local event, so the pages move at once through the same
        // code that handles a real resize, without waiting for the event queue.
        QEvent relayout(QEvent::LayoutRequest);
        eventFilter(viewport_, &relayout);
    });

    dotAnim_ = new QVariantAnimation(this);
    dotAnim_->setDuration(250);
    dotAnim_->setStartValue(0.0);
    dotAnim_->setEndValue(1.0);
    connect(dotAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const qreal t = v.toReal();
        for (int i = 0; i < dotWidths_.size(); ++i) {
            // The target is read from index_ on each tick, so goTo() must set index_ before it
            // starts this animation. Going from slide 0 to 1, half way through both dots are 18
            // wide (28 - 10 and 8 + 10), and the row's total width stays constant.
            const qreal target = i == index_ ? kDotActive : kDotIdle;
            dotWidths_[i] = dotFrom_[i] + (target - dotFrom_[i]) * t;
        }
        dots_->update();
    });

    fade_ = new QVariantAnimation(this);
    fade_->setDuration(600);
    fade_->setEasingCurve(QEasingCurve::InOutQuad);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The cast yields null when the viewport has no opacity effect, and the tick is then
        // ignored.
        if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(viewport_->graphicsEffect()))
            e->setOpacity(v.toReal());
    });
    // Once faded in, draw the slides directly again.
    connect(fade_, &QVariantAnimation::finished, this, [this] { viewport_->setGraphicsEffect(nullptr); });

    updateChrome();
}

AnimatedIntroScreen::~AnimatedIntroScreen() = default;

// isHidden() reports the explicit hide made by updateChrome(), so the answer is right even while
// the screen itself is not on display; isVisible() would be false then.
bool AnimatedIntroScreen::isSkipVisible() const { return !skip_->isHidden(); }

QString AnimatedIntroScreen::mainButtonText() const { return next_->text(); }

QList<qreal> AnimatedIntroScreen::dotWidths() const { return dotWidths_; }

void AnimatedIntroScreen::setCurrentIndex(int index) { goTo(index, true); }

void AnimatedIntroScreen::nextPage() {
    if (index_ < slideCount() - 1) goTo(index_ + 1, true);
    else completeIntro();
}

void AnimatedIntroScreen::completeIntro() {
    // Finishing twice (a double click on the last slide) must not run the
    // done action twice.
    if (completed_) return;
    // Set before the done action runs, so a call coming back from inside it returns at once. The
    // flag is stored before the action too, so the action can already rely on it.
    completed_ = true;
    StartSettings().setOnboardingCompleted(true);
    // The done action may delete this screen. The guarded pointer turns null in that case, and the
    // signal is skipped instead of being emitted from a destroyed object.
    QPointer<AnimatedIntroScreen> self(this);
    if (done_) done_();
    if (self) Q_EMIT finished();
}

// The single place where the index changes. A visible screen glides to the new slide, a hidden one
// jumps straight to the final state, as nobody would see the movement.
void AnimatedIntroScreen::goTo(int index, bool animate) {
    // A swipe past either end lands on the current index and stops at the next check, with no
    // signal. So swiping left on the last slide does not complete the intro; that takes the main
    // button.
    index = std::clamp(index, 0, slideCount() - 1);
    if (index == index_) return;
    index_ = index;
    slide_->stop();
    if (animate && isVisible()) {
        // Starts from the present scroll position, not from the old index. If a glide from 0 to 1
        // is interrupted at 0.6 to go back, the pages return from 0.6 without a jump.
        slide_->setStartValue(slideOffset_);
        slide_->setEndValue(qreal(index_));
        slide_->start();
    } else {
        // No animation tick will arrive here, so the pages have to be placed by hand.
        slideOffset_ = index_;
        QEvent relayout(QEvent::LayoutRequest);
        eventFilter(viewport_, &relayout);
    }
    dotAnim_->stop();
    // The widths as they stand now become the new starting point, so an interrupted dot animation
    // carries on smoothly too.
    dotFrom_ = dotWidths_;
    if (isVisible()) {
        dotAnim_->start();
    } else {
        for (int i = 0; i < dotWidths_.size(); ++i) dotWidths_[i] = i == index_ ? kDotActive : kDotIdle;
    }
    updateChrome();
    // Emitted last, when index, button text and Skip already match the new slide. The pages may
    // still be gliding at this point.
    Q_EMIT currentIndexChanged(index_);
}

// Brings everything that depends on the index, apart from page position and dot widths, in line
// with it. It must run after index_ changes, because the background, the main button and the dots
// take their accent from there.
void AnimatedIntroScreen::updateChrome() {
    const bool last = index_ == slideCount() - 1;
    skip_->setVisible(!last);
    // The background's accent wash follows the slide: repaint all of it, or
    // the patch that only "Skip" uncovered shows the new tint in a box.
    update();
    next_->setText(last ? QStringLiteral("Get Started / शुरू करें") : QStringLiteral("Next / आगे बढ़ें  →"));
    const QColor accent = slides()[index_].accent;
    const QColor hover = accent.darker(110);
    QFont bf = AppTheme::uiFont(12);
    bf.setWeight(QFont::Bold);
    next_->setFont(bf);
    next_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1; "
                                        "border-radius: 14px; padding: 10px 18px; }"
                                        "QPushButton:hover { background: %2; border-color: %2; }")
                             .arg(accent.name(), hover.name()));
    dots_->update();
}

// The theme is applied on each show, while the fade belongs to the first one: faded_ stays true,
// so returning to the screen shows the slides at once.
void AnimatedIntroScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyTheme();
    if (!faded_) {
        faded_ = true;
        auto* effect = new QGraphicsOpacityEffect(viewport_);
        effect->setOpacity(0);
        // The viewport takes ownership of the effect, and clearing it when the fade ends deletes
        // it. The opacity is already 0 here, so the slides do not flash up before the first tick.
        viewport_->setGraphicsEffect(effect);
        fade_->start();
    }
}

void AnimatedIntroScreen::paintEvent(QPaintEvent*) {
    const ThemeColors& c = AppTheme::colors(this);
    QPainter p(this);
    p.fillRect(rect(), c.background);
    // A wash of the current slide's accent from the top corner.
    QRadialGradient glow(QPointF(width() * 0.85, 0), std::max(width(), height()) * 0.7);
    glow.setColorAt(0, withAlpha(slides()[index_].accent, c.dark ? 46 : 30));
    // Ends in the same accent at alpha 0, so the wash thins out without shifting hue.
    glow.setColorAt(1, withAlpha(slides()[index_].accent, 0));
    p.fillRect(rect(), glow);
}

void AnimatedIntroScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyTheme();
}

// Rebuilds the colours that mix accent and theme. A style sheet is set only when its text differs,
// since setting one makes Qt polish the label again and this runs on each show and palette change.
void AnimatedIntroScreen::applyTheme() {
    const ThemeColors& c = AppTheme::colors(this);
    // Feature chips follow the slide's accent and the theme.
    for (QLabel* chip : findChildren<QLabel*>(QStringLiteral("IntroChip"))) {
        const QColor a = chip->property("accent").value<QColor>();
        const QString css = QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; "
                                           "border-radius: 12px; padding: 5px 12px; font-weight: 600; }")
                                .arg(c.text.name(), AppTheme::blend(a, c.surface, c.dark ? 0.18 : 0.10).name(),
                                     AppTheme::blend(a, c.surface, c.dark ? 0.40 : 0.30).name());
        if (chip->styleSheet() != css) chip->setStyleSheet(css);
    }
    if (auto* brand = findChild<QLabel*>(QStringLiteral("IntroBrand"))) {
        const QString css = QStringLiteral("color: %1;").arg(c.text.name());
        if (brand->styleSheet() != css) brand->setStyleSheet(css);
    }
}

// Handles events for two child widgets. Returning true consumes the event; page placement falls
// through to the base class instead, so the viewport still receives its own resize.
bool AnimatedIntroScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutRequest: {
            // A page sits at its index minus the scroll position, in viewport widths. With width
            // 400 and offset 0.25, page 0 is at -100, page 1 at 300 and page 2 at 700; the
            // viewport cuts off what lies outside.
            const int w = viewport_->width();
            for (int i = 0; i < pages_.size(); ++i)
                pages_[i]->setGeometry(int(std::lround((i - slideOffset_) * w)), 0, w, viewport_->height());
            break;
        }
        case QEvent::MouseButtonPress:
            pressX_ = static_cast<QMouseEvent*>(event)->position().toPoint().x();
            return true;
        case QEvent::MouseButtonRelease: {
            // -1 means no press is pending, so a release without one is passed on.
            if (pressX_ < 0) break;
            const int dx = static_cast<QMouseEvent*>(event)->position().toPoint().x() - pressX_;
            pressX_ = -1;
            // Dragging left moves forward: a press at 300 and release at 240 gives -60 and opens
            // the next slide. Shorter moves do nothing but are still consumed.
            if (dx <= -kSwipeThreshold) goTo(index_ + 1, true);
            else if (dx >= kSwipeThreshold) goTo(index_ - 1, true);
            return true;
        }
        default: break;
        }
    } else if (watched == dots_ && event->type() == QEvent::Paint) {
        QPainter p(dots_);
        p.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& c = AppTheme::colors(this);
        const qreal gap = 8;
        // The row is centred from its current widths. Three settled dots take 28 + 8 + 8 plus two
        // gaps of 8, so 60 in all, and start at 250 in a strip 560 wide.
        qreal total = gap * (dotWidths_.size() - 1);
        for (qreal w : dotWidths_) total += w;
        qreal x = (dots_->width() - total) / 2;
        const qreal y = (dots_->height() - kDotIdle) / 2;
        for (int i = 0; i < dotWidths_.size(); ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(i == index_ ? slides()[index_].accent : AppTheme::blend(c.textMuted, c.surface, 0.35));
            p.drawRoundedRect(QRectF(x, y, dotWidths_[i], kDotIdle), kDotIdle / 2, kDotIdle / 2);
            x += dotWidths_[i] + gap;
        }
        // Consumed, so the strip's own paint handler does not run after the dots are drawn.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tijorix::ui
