/*
 * Lays out a back button, two logos, a title over a subtitle, and the caller's actions in one row.
 * Both logos exist from the start, and refresh() chooses between them from canGoBack_, so
 * switching modes rebuilds nothing. A click on the back button is passed on as backRequested();
 * leaving the page is up to whoever listens.
 */
#include "components/feature_app_bar.h"

#include "components/brand_logo.h"
#include "components/clamped_label.h"
#include "theme/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

// Chooses by language alone, so the territory and script of the locale make no difference.
// Languages without a case get the English text.
QString FeatureAppBar::backTooltip(const QLocale& locale) {
    switch (locale.language()) {
        case QLocale::Hindi: return QStringLiteral("वापस जाएं");
        case QLocale::Marathi: return QStringLiteral("मागे जा");
        case QLocale::Gujarati: return QStringLiteral("પાછળ");
        case QLocale::Tamil: return QStringLiteral("பின்செல்");
        case QLocale::Telugu: return QStringLiteral("వెనుకకు");
        case QLocale::Bengali: return QStringLiteral("ফিরে যান");
        case QLocale::Kannada: return QStringLiteral("ಹಿಂದಕ್ಕೆ");
        case QLocale::Malayalam: return QStringLiteral("മടങ്ങുക");
        case QLocale::Odia: return QStringLiteral("ପଛକୁ ଫେରନ୍ତୁ");
        default: return QStringLiteral("Back");
    }
}

FeatureAppBar::FeatureAppBar(const QString& title, const QString& subtitle, const QList<QWidget*>& actions,
                             QWidget* parent)
    : QWidget(parent), back_(new QToolButton(this)), leadingLogo_(new BrandLogo(36, 10, this)),
      titleLogo_(new BrandLogo(22, 6, this)), title_(new ClampedLabel(title, this)),
      subtitle_(new ClampedLabel(subtitle, this)) {
    back_->setText(QStringLiteral("←"));
    QFont bf = AppTheme::uiFont(15);
    bf.setWeight(QFont::Bold);
    back_->setFont(bf);
    back_->setFixedSize(38, 38);
    back_->setAccessibleName(QStringLiteral("Back"));
    connect(back_, &QToolButton::clicked, this, &FeatureAppBar::backRequested);

    QFont tf = AppTheme::uiFont(13);
    tf.setWeight(QFont::Bold);
    title_->setFont(tf);
    title_->setMaxLines(1);
    subtitle_->setFont(AppTheme::uiFont(9.5));
    subtitle_->setColorRole(ClampedLabel::ColorRole::Secondary);
    subtitle_->setMaxLines(1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(back_, 0, Qt::AlignVCenter);
    row->addWidget(leadingLogo_, 0, Qt::AlignVCenter);
    row->addWidget(titleLogo_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    // The stretch gives the texts the spare width, which pushes the actions to the right end.
    row->addLayout(texts, 1);
    for (QWidget* a : actions) {
        // Null entries are skipped and not stored, so actions() returns just the widgets placed in
        // the row.
        if (!a) continue;
        actions_.append(a);
        row->addWidget(a, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Needed before the first show: canGoBack_ starts false, and without this call the back button
    // and both logos would appear together.
    refresh();
}

void FeatureAppBar::setCanGoBack(bool canGoBack) {
    canGoBack_ = canGoBack;
    refresh();
}

QString FeatureAppBar::title() const { return title_->text(); }
QString FeatureAppBar::subtitle() const { return subtitle_->text(); }

void FeatureAppBar::setTitle(const QString& title) { title_->setText(title); }

void FeatureAppBar::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    // An empty subtitle is hidden so that the title alone is centred in the row. refresh() applies
    // the same rule, so a change to one must be made in both.
    subtitle_->setVisible(!subtitle.isEmpty());
}

// Derives visibility from canGoBack_ and the subtitle's text alone, so it can be called again at
// any time with the same result.
void FeatureAppBar::refresh() {
    back_->setVisible(canGoBack_);
    back_->setToolTip(backTooltip(locale()));
    leadingLogo_->setVisible(!canGoBack_);
    titleLogo_->setVisible(canGoBack_);
    subtitle_->setVisible(!subtitle_->text().isEmpty());
}

void FeatureAppBar::changeEvent(QEvent* event) {
    // The tooltip is the one text here that depends on the widget's locale, so nothing else is
    // redone.
    if (event->type() == QEvent::LocaleChange) back_->setToolTip(backTooltip(locale()));
    QWidget::changeEvent(event);
}

void FeatureAppBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ThemeColors& c = AppTheme::colors(this);
    p.fillRect(rect(), c.surface);
    // The border takes the last pixel row inside the widget: at a height of 58 it is drawn at y =
    // 57.
    p.fillRect(QRect(0, height() - 1, width(), 1), c.border);
}

}  // namespace tijorix::ui
