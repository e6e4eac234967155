/*
 * Shows one legal document as selectable text on a painted card, under a bar with back and copy
 * actions. The constructor builds everything once from the section it is given; going back is only
 * forwarded as a signal, so the host decides what happens to the screen. The text colour is kept
 * apart from that and refreshed when the screen is shown or its palette or parent changes.
 */
#include "legal/legal_doc_screen.h"

#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/page_body.h"
#include "platform/clipboard.h"
#include "platform/platform.h"
#include "theme/app_theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// The document on a card.
class DocCard final : public QWidget {
public:
    explicit DocCard(QWidget* content) {
        auto* l = new QVBoxLayout(this);
        const CardDecoration deco = AppTheme::cardDecoration(false);
        l->setContentsMargins(QMargins(22, 20, 22, 22) + deco.shadowMargins);
        l->addWidget(content);
    }

protected:
    // The theme is looked up at each paint, so a repaint is enough to switch the card between
    // light and dark.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        AppTheme::paintCard(p, rect(), AppTheme::cardDecoration(AppTheme::isDark(this)));
    }
};

}  // namespace

// The section is copied, so copyText() does not depend on the caller's object later. copy_ is
// created in the initialiser list because the bar takes it below.
LegalDocScreen::LegalDocScreen(const LegalSection& section, QWidget* parent)
    : QWidget(parent), section_(section), copy_(new QPushButton(QStringLiteral("Copy text"))),
      body_(new QLabel(section.body.trimmed())) {
    setObjectName(QStringLiteral("LegalDocScreen"));
    copy_->setProperty("tjxVariant", QStringLiteral("tonal"));
    copy_->setCursor(Qt::PointingHandCursor);
    bar_ = new FeatureAppBar(section.title,
                             QStringLiteral("v%1 · %2").arg(LegalDocs::version(), LegalDocs::effectiveDate()),
                             {copy_});
    bar_->setCanGoBack(true);
    connect(bar_, &FeatureAppBar::backRequested, this, &LegalDocScreen::backRequested);
    connect(copy_, &QPushButton::clicked, this, &LegalDocScreen::copyText);

    body_->setWordWrap(true);
    // QLabel guesses the format by default; plain text shows markup-like characters in a document
    // as they are.
    body_->setTextFormat(Qt::PlainText);
    body_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    body_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body_->setFont(AppTheme::uiFont(10.5));
    body_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    note_ = new InlineAlert(QString(), PillTone::Success, QStringLiteral("✓"));
    note_->hide();
    noteTimer_ = new QTimer(this);
    noteTimer_->setSingleShot(true);
    noteTimer_->setInterval(4000);
    connect(noteTimer_, &QTimer::timeout, note_, &QWidget::hide);

    auto* column = new QWidget;
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(note_);
    col->addWidget(new DocCard(body_));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    auto* body = new PageBody(column, false);
    // The scroll area fills its canvas by default; let the themed page show through.
    if (QWidget* canvas = body->scrollArea()->widget()) canvas->setAutoFillBackground(false);
    layout->addWidget(body, 1);
}

void LegalDocScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyTextColor();
}

void LegalDocScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) applyTextColor();
}

// The theme is marked on the window; the label takes its text colour from it
// even when it joined the window after the theme was applied.
void LegalDocScreen::applyTextColor() {
    const QString css = QStringLiteral("color: %1;").arg(AppTheme::textPrimary(this).name());
    // Setting a style sheet restyles the label even when the text is the same, so repeated show
    // and palette events skip it.
    if (body_->styleSheet() != css) body_->setStyleSheet(css);
}

// Trims the body as the label does, so the clipboard holds what is shown. lastMessage_ keeps the
// note's text after the note is hidden.
void LegalDocScreen::copyText() {
    Platform::clipboard().setText(section_.body.trimmed());
    lastMessage_ = copiedText();
    note_->setText(lastMessage_);
    note_->show();
    // Starting a running timer restarts it: a second copy after 3 seconds keeps the note up until
    // 7.
    noteTimer_->start();
}

}  // namespace tijorix::ui
