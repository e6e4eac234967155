/*
 * Presents the legal documents as a grid of tiles and opens a chosen one in its place, using a
 * stack whose first page is the list. Opening a document adds a second page and going back removes
 * it, so doc_ is set only while a document is open. When acceptance is required, a consent card is
 * added whose button stays disabled until the box is ticked. Copying and failed links report
 * through one shared note at the top of the list, which a timer hides again.
 */
#include "legal/legal_screen.h"

#include "components/adaptive_grid.h"
#include "components/clamped_label.h"
#include "components/feature_app_bar.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "components/page_body.h"
#include "components/responsive_row.h"
#include "components/section_card.h"
#include "platform/clipboard.h"
#include "platform/platform.h"
#include "platform/url_launcher.h"
#include "legal/legal_doc_screen.h"
#include "legal/legal_docs.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// A clickable card for one document: icon, title, two-line summary, chevron.
class SectionTile final : public QAbstractButton {
public:
    // Child widgets draw the content and the button supplies the click handling. The button's own
    // text stays empty, so the title has to be set as the accessible name for screen readers.
    SectionTile(const LegalSection& s, QWidget* parent = nullptr) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("legalSection_") + s.id);
        setAccessibleName(s.title);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the tile when the pointer enters or leaves; paintEvent() needs that for
        // its highlighted border.
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

        auto* icon = new IconBadge(LegalScreen::iconGlyph(s.icon), 42, IconBadge::Shape::RoundedSquare);
        icon->setTone(PillTone::Primary);
        // Lets a click on the icon reach the tile beneath it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* title = new ClampedLabel(s.title);
        QFont tf = AppTheme::uiFont(11.5);
        tf.setWeight(QFont::DemiBold);
        title->setFont(tf);
        title->setMaxLines(1);
        auto* summary = new ClampedLabel(s.summary);
        summary->setFont(AppTheme::uiFont(10));
        summary->setColorRole(ClampedLabel::ColorRole::Secondary);
        summary->setMaxLines(2);
        auto* chevron = new ClampedLabel(QStringLiteral("›"));
        QFont cf = AppTheme::uiFont(16);
        chevron->setFont(cf);
        chevron->setColorRole(ClampedLabel::ColorRole::Secondary);
        chevron->setFixedWidth(14);

        auto* text = new QVBoxLayout;
        text->setSpacing(3);
        text->addWidget(title);
        text->addWidget(summary);
        text->addStretch(1);
        auto* row = new QHBoxLayout(this);
        const auto m = AppTheme::cardDecoration(false).shadowMargins;
        row->setContentsMargins(QMargins(16, 14, 12, 14) + m);
        row->setSpacing(14);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addLayout(text, 1);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    }

    // Both hints come from the layout installed in the constructor, so the tile grows with its
    // title and summary.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    // QAbstractButton leaves painting to its subclasses, so this is required. It draws only the
    // card; the labels and icon paint themselves on top. The border takes on some of the brand
    // colour while the tile is hovered or pressed.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        CardDecoration deco = AppTheme::cardDecoration(dark);
        if (underMouse() || isDown()) {
            const ThemeColors& c = AppTheme::colors(this);
            deco.borderColor = AppTheme::blend(c.brand, c.surface, 0.45);
        }
        AppTheme::paintCard(p, rect(), deco);
    }
};

// The button is returned without a parent; the bar or row it is handed to has to take it in.
QPushButton* button(const QString& text, const char* variant) {
    auto* b = new QPushButton(text);
    b->setProperty("tjxVariant", QString::fromLatin1(variant));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QWidget* textLine(const QString& text, qreal size, bool muted, bool bold = false) {
    auto* l = new ClampedLabel(text);
    QFont f = AppTheme::uiFont(size);
    if (bold) f.setWeight(QFont::DemiBold);
    l->setFont(f);
    l->setMaxLines(3);
    if (muted) l->setColorRole(ClampedLabel::ColorRole::Secondary);
    return l;
}

}  // namespace

QString LegalScreen::linkFailedText(const QString& address) {
    return QStringLiteral("Link khol nahi paye: ") + address + QStringLiteral(" — Settings mein URL update karein.");
}

// The match is exact and case-sensitive: "policy" gives the shield, while "Policy" or an unknown
// or empty keyword falls through to the plain page.
QString LegalScreen::iconGlyph(const QString& keyword) {
    if (keyword == QLatin1String("policy")) return QStringLiteral("🛡️");
    if (keyword == QLatin1String("gavel")) return QStringLiteral("⚖️");
    if (keyword == QLatin1String("refund")) return QStringLiteral("💱");
    if (keyword == QLatin1String("warning")) return QStringLiteral("⚠️");
    if (keyword == QLatin1String("data")) return QStringLiteral("🗄️");
    if (keyword == QLatin1String("support")) return QStringLiteral("🎧");
    if (keyword == QLatin1String("hardware")) return QStringLiteral("📱");
    return QStringLiteral("📄");
}

LegalScreen::LegalScreen(bool requireAcceptance, std::function<void()> onAccepted, QWidget* parent)
    : QWidget(parent), requireAcceptance_(requireAcceptance), onAccepted_(std::move(onAccepted)),
      stack_(new QStackedWidget(this)), noteTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("LegalScreen"));

    copyAll_ = button(QStringLiteral("Copy all documents"), "tonal");
    connect(copyAll_, &QPushButton::clicked, this, &LegalScreen::copyAll);
    bar_ = new FeatureAppBar(QStringLiteral("Legal & Compliance"),
                             QStringLiteral("Privacy, Terms, Refund, Disclaimer, Grievance"), {copyAll_});
    connect(bar_, &FeatureAppBar::backRequested, this, &LegalScreen::backRequested);

    note_ = new InlineAlert(QString(), PillTone::Success, QStringLiteral("✓"));
    note_->hide();
    noteTimer_->setSingleShot(true);
    noteTimer_->setInterval(4000);
    connect(noteTimer_, &QTimer::timeout, note_, &QWidget::hide);

    for (const auto& s : LegalDocs::sections()) {
        auto* tile = new SectionTile(s);
        // The id is copied into the handler because s is only valid during this pass of the loop.
        // The section itself is looked up again at the click.
        const QString id = s.id;
        connect(tile, &QAbstractButton::clicked, this, [this, id] { openSection(id); });
        sectionCards_ << tile;
    }

    auto* column = new QWidget;
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    col->addWidget(note_);
    col->addWidget(buildHeaderCard());
    col->addWidget(new AdaptiveGrid(sectionCards_, 320, 12));
    // Without this call the checkbox, its row and the accept button are never created, so code
    // that uses them must run only when acceptance is required.
    if (requireAcceptance_) col->addWidget(buildAcceptanceCard());
    col->addWidget(new InlineAlert(
        QStringLiteral("Ye documents ek professional draft hain. Release se pehle LegalDocs file me apni registered "
                       "entity, address, support email aur Grievance Officer details bharein, aur ek vakil se review "
                       "karwa lein — sirf tab ye store compliance aur legal protection dete hain."),
        PillTone::Neutral, QStringLiteral("ℹ")));

    auto* listPage = new QWidget;
    auto* page = new QVBoxLayout(listPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(bar_);
    auto* body = new PageBody(column, false);
    // The scroll area fills its canvas by default; let the themed page show through.
    if (QWidget* canvas = body->scrollArea()->widget()) canvas->setAutoFillBackground(false);
    page->addWidget(body, 1);
    // The list has to be the first page added, since closeDocument() returns to index 0.
    stack_->addWidget(listPage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
}

// Builds the card with the entity's details and three actions. The CA / Lawyer button runs the
// same copyAll() as the button in the bar, so both put the same text on the clipboard.
QWidget* LegalScreen::buildHeaderCard() {
    policyUrl_ = button(QStringLiteral("Public Policy URL"), "tonal");
    email_ = button(QStringLiteral("Email us"), "tonal");
    copyForCa_ = button(QStringLiteral("Copy for CA / Lawyer"), "tonal");
    connect(policyUrl_, &QPushButton::clicked, this, [this] { openAddress(LegalDocs::publicPolicyUrl()); });
    // The mail address goes through openAddress() like a web link, so a failure shows the same
    // note, with the mailto: prefix included.
    connect(email_, &QPushButton::clicked, this,
            [this] { openAddress(QStringLiteral("mailto:") + LegalDocs::supportEmail()); });
    connect(copyForCa_, &QPushButton::clicked, this, &LegalScreen::copyAll);

    auto* body = new QWidget;
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    l->addWidget(textLine(LegalDocs::entityName(), 10.5, false, true));
    l->addWidget(textLine(LegalDocs::entityAddress(), 10, true));
    l->addSpacing(10);
    l->addWidget(new ResponsiveRow({policyUrl_, email_, copyForCa_}, 520));
    return new SectionCard(QStringLiteral("Compliance Pack"),
                           QStringLiteral("Version %1 · Effective %2").arg(LegalDocs::version(),
                                                                          LegalDocs::effectiveDate()),
                           nullptr, body);
}

// Builds the consent card from a checkbox without text, a separate label and the accept button.
// Keeping the label apart means the box needs an accessible name of its own, and clicks beside the
// box need the event filter.
QWidget* LegalScreen::buildAcceptanceCard() {
    acceptBox_ = new QCheckBox;
    const QString consent = QStringLiteral(
        "Maine Privacy Policy, Terms of Service aur Refund Policy padh li hai aur accept karta/karti hoon.");
    acceptBox_->setAccessibleName(consent);
    acceptBox_->setChecked(false);
    auto* consentLabel = new ClampedLabel(consent);
    consentLabel->setFont(AppTheme::uiFont(10.5));

    // The long consent text wraps beside the box; a click anywhere on the row ticks it.
    acceptRow_ = new QWidget;
    acceptRow_->setCursor(Qt::PointingHandCursor);
    acceptRow_->installEventFilter(this);
    auto* row = new QHBoxLayout(acceptRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(acceptBox_, 0, Qt::AlignTop);
    row->addWidget(consentLabel, 1);

    accept_ = button(QStringLiteral("Accept & Continue"), "primary");
    // The button must start disabled by hand: toggled fires only on a change, and the box begins
    // unticked. After that the signal carries the box's state straight into setEnabled, so
    // unticking disables the button again.
    accept_->setEnabled(false);
    accept_->setMinimumHeight(40);
    connect(acceptBox_, &QCheckBox::toggled, accept_, &QPushButton::setEnabled);
    connect(accept_, &QPushButton::clicked, this, [this] {
        // Checks the box once more, so acceptance is never reported without a tick. The callback
        // is optional and runs before the signal, so listeners to accepted() can count on it
        // having finished; it must leave this screen alive, as the signal is emitted from it.
        if (!acceptBox_->isChecked()) return;
        if (onAccepted_) onAccepted_();
        Q_EMIT accepted();
    });

    auto* body = new QWidget;
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);
    l->addWidget(acceptRow_);
    l->addWidget(accept_);
    // The accent is taken from the light palette whichever theme is active.
    const QColor amber = lightColors().accent;
    acceptanceCard_ = new SectionCard(
        QStringLiteral("Acceptance required"),
        QStringLiteral("Aage badhne ke liye Privacy Policy aur Terms of Service accept karna zaroori hai (DPDP Act, "
                       "2023 ke anusaar version 1.0.0)."),
        nullptr, body, std::nullopt, amber);
    acceptanceCard_->setObjectName(QStringLiteral("legalAcceptanceCard"));
    return acceptanceCard_;
}

// Turns a left-button release on the consent row into a toggle of the box. Only acceptRow_ is
// filtered here; other events, and releases of other buttons, go on to the base class.
bool LegalScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == acceptRow_ && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The position and the box's geometry are both in the row's coordinates, so they compare
        // directly. The box handles clicks on itself; toggling for those here as well could undo
        // the tick.
        if (me->button() == Qt::LeftButton && !acceptBox_->geometry().contains(me->position().toPoint())) {
            acceptBox_->toggle();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LegalScreen::setCanGoBack(bool canGoBack) { bar_->setCanGoBack(canGoBack); }

void LegalScreen::copyAll() {
    Platform::clipboard().setText(LegalDocs::allDocumentsText());
    showMessage(copiedAllText(), true);
}

// Replaces whatever document is open with the one for this id. An unknown id returns before
// anything changes, leaving the current page in place.
void LegalScreen::openSection(const QString& id) {
    const LegalSection* s = LegalDocs::section(id);
    if (!s) return;
    // Closing first keeps at most one document in the stack; otherwise doc_ would be overwritten
    // and the earlier page left behind.
    closeDocument();
    doc_ = new LegalDocScreen(*s);
    connect(doc_, &LegalDocScreen::backRequested, this, &LegalScreen::closeDocument);
    stack_->addWidget(doc_);
    // Adding a page to a stack that already has one does not switch to it.
    stack_->setCurrentWidget(doc_);
}

// Does nothing when no document is open, which lets openSection() call it every time.
void LegalScreen::closeDocument() {
    if (!doc_) return;
    stack_->setCurrentIndex(0);
    stack_->removeWidget(doc_);
    // removeWidget() only takes the page out of the stack, so it still has to be deleted. This
    // slot can run from the document's own backRequested signal, so deletion waits for the event
    // loop instead of destroying the sender while it is emitting.
    doc_->deleteLater();
    doc_ = nullptr;
}

// Returns true only when the launcher reports success. The checks run left to right, so the
// launcher never sees a malformed address or one without a scheme: a bare host name parses as a
// relative path, has an empty scheme and ends in the failure note.
bool LegalScreen::openAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty() && Platform::urlLauncher().open(url)) return true;
    showMessage(linkFailedText(address), false);
    return false;
}

// The flag changes only the note's tone. Each message replaces the last and restarts the 4 second
// timer, so a new one gets its full time; lastMessage_ stays set after the note is hidden.
void LegalScreen::showMessage(const QString& text, bool ok) {
    lastMessage_ = text;
    note_->setTone(ok ? PillTone::Success : PillTone::Danger);
    note_->setText(text);
    note_->show();
    noteTimer_->start();
}

}  // namespace tijorix::ui
