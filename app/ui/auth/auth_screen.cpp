/*
 * Builds and runs the sign-in page: a card with three tabs (demo roles, login, registration) and,
 * on wide windows, a showcase panel beside it. The widgets are built once; setCurrentTab()
 * switches pages, while updateLayoutMode() and applyTheme() fit them to the window and theme. Each
 * sign-in path checks its input and gives its work to runBusy(), which disables the buttons and
 * queues it. LocalAuthService does the work, and its result ends the busy state and comes out as
 * signedIn or as text in the error line. The introduction and legal documents open as overlays.
 */
#include "auth/auth_screen.h"

#include "settings/start_settings.h"

#include "app/app_context.h"
#include "components/adaptive_grid.h"
#include "components/brand_logo.h"
#include "components/clamped_label.h"
#include "components/drift_orb.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "components/spinner_ring.h"
#include "components/status_pill.h"
#include "records/enums.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "app/animated_intro_screen.h"
#include "legal/legal_screen.h"
#include "auth/local_auth_service.h"
#include "state/app_state.h"
#include "sectors/sector_service.h"
#include "billing/state_picker.h"
#include "theme/app_layout.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace tijorix::ui {

namespace {

constexpr int kCardPadding = 28;
constexpr int kWideCardContent = 460;
constexpr int kNarrowCardWidth = 520;
// The whole entry in milliseconds. Each part moves for 550 of them, so the starts of the parts are
// spread over the remaining 400.
constexpr int kEntryMs = 950;
constexpr int kEntryPartMs = 550;
constexpr qreal kEntrySlide = 18;

// The showcase panel keeps its deep brand colours in both themes.
const QColor kShowTop(0x0F, 0x76, 0x6E);
const QColor kShowBottom(0x0B, 0x2A, 0x3C);

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// Slides a widget up into place while fading it in; progress 0 … 1.
class SlideFadeEffect : public QGraphicsEffect {
public:
    explicit SlideFadeEffect(QObject* parent) : QGraphicsEffect(parent) {}
    void setProgress(qreal t) {
        // Parts that are waiting or already in place get the same value on each tick, and this
        // saves their repaint.
        if (qFuzzyCompare(t, t_)) return;
        t_ = t;
        update();
    }
    // The widget is drawn up to 18 pixels below its place while it slides. Without the extra room
    // at the bottom that strip would be cut off.
    QRectF boundingRectFor(const QRectF& r) const override { return r.adjusted(0, 0, 0, kEntrySlide); }

protected:
    void draw(QPainter* painter) override {
        // At the end the source is drawn directly, without the detour over a pixmap. At 0 nothing
        // is drawn. In between, progress 0.5 gives half opacity and an offset of 9 pixels.
        if (t_ >= 1) {
            drawSource(painter);
            return;
        }
        if (t_ <= 0) return;
        QPoint offset;
        const QPixmap pm = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(t_);
        painter->drawPixmap(QPointF(offset) + QPointF(0, (1 - t_) * kEntrySlide), pm);
        painter->restore();
    }

private:
    // Starts at 0, so a widget given this effect stays invisible until the first progress arrives.
    qreal t_ = 0;
};

// A one-tap demo role: the sector's emoji on a tinted tile, the role's title
// and description, and a chevron.
class RoleTile : public QAbstractButton {
public:
    RoleTile(const DemoRole& role, QWidget* parent) : QAbstractButton(parent), role_(role) {
        setText(role.title);
        setAccessibleName(role.title);
        setAccessibleDescription(role.description);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(72);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // paintEvent() colours the tile by underMouse(), so it needs a repaint when the pointer
        // enters or leaves, which this attribute asks for.
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override { return {360, 72}; }

protected:
    void paintEvent(QPaintEvent*) override {
        const ThemeColors& c = AppTheme::colors(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Tiles are disabled while a sign-in runs, and this dims the whole tile, emoji included.
        if (!isEnabled()) p.setOpacity(0.5);
        // Moved in by half a pixel so the 1 pixel border falls on whole pixels and is not blurred
        // over two.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool hot = isEnabled() && (underMouse() || hasFocus());
        p.setPen(QPen(hot ? c.brand : c.border, 1));
        p.setBrush(hot ? AppTheme::blend(c.brand, c.surface, c.dark ? 0.10 : 0.04) : c.surface);
        p.drawRoundedRect(r, 14, 14);

        const QColor tint = accent();
        const QRectF tile(r.left() + 14, r.center().y() - 22, 44, 44);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::blend(tint, c.surface, c.dark ? 0.26 : 0.14));
        p.drawRoundedRect(tile, 12, 12);
        QFont ef = AppTheme::uiFont();
        ef.setPixelSize(22);
        p.setFont(ef);
        p.setPen(c.text);
        p.drawText(tile, Qt::AlignCenter, sectorEmoji(role_.sector));

        const qreal textLeft = tile.right() + 14;
        // Leaves 36 pixels on the right for the chevron. In a 360 wide tile the emoji square ends
        // at 58.5, the text starts at 72.5 and has 251 pixels before it is shortened with dots.
        const QRectF textBox(textLeft, r.top() + 14, r.right() - 36 - textLeft, r.height() - 28);
        QFont tf = AppTheme::uiFont(11);
        tf.setWeight(QFont::Bold);
        p.setFont(tf);
        p.setPen(c.text);
        const QFontMetricsF tm(tf);
        p.drawText(QRectF(textBox.left(), textBox.top(), textBox.width(), tm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, tm.elidedText(role_.title, Qt::ElideRight, textBox.width()));
        QFont df = AppTheme::uiFont(9.5);
        p.setFont(df);
        p.setPen(c.textMuted);
        const QFontMetricsF dm(df);
        // The title hangs from the top of the text box and the description stands on its bottom,
        // so their distance follows from the tile's height and not from the font sizes.
        p.drawText(QRectF(textBox.left(), textBox.bottom() - dm.height(), textBox.width(), dm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   dm.elidedText(role_.description, Qt::ElideRight, textBox.width()));

        p.setPen(QPen(hot ? c.brand : c.textMuted, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF tip(r.right() - 20, r.center().y());
        p.drawPolyline(QPolygonF{tip + QPointF(-5, -6), tip, tip + QPointF(-5, 6)});
    }

private:
    QColor accent() const {
        // Retail leaves the switch for the shared return below, which also gives a colour to a
        // value outside the list.
        switch (role_.sector) {
        case BusinessSector::restaurant: return QColor(0xF9, 0x73, 0x16);
        case BusinessSector::hospital: return QColor(0x25, 0x63, 0xEB);
        case BusinessSector::pharmacy: return QColor(0x10, 0xB9, 0x81);
        case BusinessSector::services: return QColor(0x8B, 0x5C, 0xF6);
        case BusinessSector::retail: break;
        }
        return QColor(0x0F, 0x76, 0x6E);
    }
    DemoRole role_;
};

// The product showcase on wide windows: a deep brand gradient with drifting
// orbs behind the texts.
class ShowcasePanel : public QWidget {
public:
    explicit ShowcasePanel(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("AuthShowcase")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(QPointF(0, 0), QPointF(width() * 0.6, height()));
        g.setColorAt(0, kShowTop);
        g.setColorAt(1, kShowBottom);
        p.fillRect(rect(), g);
        // A faint grid for texture.
        p.setPen(QPen(QColor(255, 255, 255, 10), 1));
        // The lines start at 0 and repeat each 36 pixels, so a larger panel shows more cells and
        // not bigger ones.
        for (int x = 0; x < width(); x += 36) p.drawLine(x, 0, x, height());
        for (int y = 0; y < height(); y += 36) p.drawLine(0, y, width(), y);
    }
};

QLabel* showcaseLabel(const QString& text, qreal pt, QFont::Weight weight, int alpha, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = AppTheme::uiFont(pt);
    f.setWeight(weight);
    l->setFont(f);
    l->setWordWrap(true);
    // The white is fixed because the panel behind it does not follow the theme; alpha runs from 0
    // to 255 and sets how strongly the text stands out. These labels are therefore not entered in
    // the lists that applyTheme() recolours.
    l->setStyleSheet(QStringLiteral("color: rgba(255,255,255,%1); background: transparent;").arg(alpha));
    return l;
}

// Button text; "&&" shows a single "&" (one "&" marks a keyboard mnemonic).
QString registerText() { return QStringLiteral("Agree && Create Business Account"); }

QWidget* featureBadge(const QString& title, const QString& subtitle, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("ShowcaseFeature"));
    // Asks Qt to draw the style sheet's background and border on a plain widget. The sheet selects
    // by object name, so the labels inside do not get a border of their own.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#ShowcaseFeature { background: rgba(255,255,255,0.08); "
                                      "border: 1px solid rgba(255,255,255,0.14); border-radius: 14px; }"));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(14, 10, 14, 10);
    v->setSpacing(2);
    v->addWidget(showcaseLabel(title, 11, QFont::Bold, 255, box));
    v->addWidget(showcaseLabel(subtitle, 9.5, QFont::Normal, 185, box));
    return box;
}

QIcon glyphIcon(const QString& glyph, const QColor& color) {
    QPixmap pm(QSize(40, 40));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = AppTheme::uiFont();
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, glyph);
    // Painting has to end before the icon takes the pixmap, since a pixmap must not be shared
    // while a painter is still active on it.
    p.end();
    return QIcon(pm);
}

// Keeps a spinner centred over a button while it is shown.
SpinnerRing* addSpinner(QPushButton* button) {
    auto* spinner = new SpinnerRing(button, 20);
    // The layout on the button keeps the ring centred at any button size. The button's own text is
    // not part of that layout and would show behind the ring, which is why setBusy() empties it.
    auto* lay = new QHBoxLayout(button);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(spinner, 0, Qt::AlignCenter);
    spinner->hide();
    return spinner;
}

}  // namespace

AuthScreen::AuthScreen(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), auth_(std::make_unique<LocalAuthService>(ctx.state, ctx.services)) {
    setObjectName(QStringLiteral("AuthScreen"));

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    showcase_ = buildShowcase();
    // Stretch 11 against 9: a 1280 wide window gives the showcase about 704 pixels and the form
    // about 576. When the showcase is hidden the form gets the full width.
    root->addWidget(showcase_, 11);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("AuthScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll_);
    inner->setObjectName(QStringLiteral("AuthScrollInner"));
    inner->setAutoFillBackground(false);
    // The viewport stays unfilled too, or it would cover the background and glow that paintEvent()
    // draws on the screen itself.
    scroll_->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(18);
    column->addStretch(1);
    compactHeader_ = buildCompactHeader();
    column->addWidget(compactHeader_, 0, Qt::AlignHCenter);
    auto* cardRow = new QHBoxLayout;
    cardRow->addStretch(1);
    card_ = buildCard();
    // With 100 against 1 on either side the card takes nearly all the width until it reaches its
    // maximum; from there on the side stretches share the rest and keep it centred.
    cardRow->addWidget(card_, 100);
    cardRow->addStretch(1);
    column->addLayout(cardRow);
    column->addStretch(1);
    scroll_->setWidget(inner);
    // The page's own background shows through (setWidget turns filling on).
    inner->setAutoFillBackground(false);
    root->addWidget(scroll_, 9);

    // Biometric sign-in is offered only where the machine can do it.
    biometricsAvailable_ = LocalAuthService::biometricsAvailable();
    biometricBlock_->setVisible(biometricsAvailable_);

    // Must come after the card is built, because it uses the tab buttons, pages, heading and error
    // line. It also gives the heading its first text.
    setCurrentTab(QuickRoles);
    updateLayoutMode();
}

AuthScreen::~AuthScreen() = default;

// ---- texts --------------------------------------------------------------------------

QString AuthScreen::heading(int tab) {
    // The roles text is the default, so it also answers for a number that is no tab.
    switch (tab) {
    case Login: return QStringLiteral("Welcome Back / लॉगिन करें");
    case Register: return QStringLiteral("Nayi dukaan shuru karein");
    default: return QStringLiteral("Counter par kaun hai?");
    }
}

QString AuthScreen::subheading(int tab) {
    switch (tab) {
    case Login: return QStringLiteral("Credentials se POS terminal me login karein");
    case Register: return QStringLiteral("Sector abhi chunein — account banne ke baad fixed rahega");
    default: return QStringLiteral("Apna role chunein — 1 tap me counter shuru");
    }
}

// ---- building -------------------------------------------------------------------------

QWidget* AuthScreen::buildShowcase() {
    // Children of one parent are stacked in the order they are made. The orbs therefore have to be
    // created before the texts, or they would drift over them.
    auto* panel = new ShowcasePanel(this);
    // Decoration only; the orbs sit behind the texts and take no input.
    auto* orbA = new DriftOrb(260, QColor(255, 255, 255, 16), QPointF(40, 30), 7000, panel);
    // The orbs are placed by hand and are in no layout, so they take no room from the texts; the
    // negative position lets this one hang over the corner.
    orbA->move(-60, -50);
    auto* orbB = new DriftOrb(200, QColor(0x14, 0xB8, 0xA6, 60), QPointF(-30, -40), 9000, panel);
    orbB->setObjectName(QStringLiteral("ShowcaseOrbB"));
    orbB->move(360, 440);
    auto* orbC = new DriftOrb(120, QColor(255, 255, 255, 12), QPointF(24, -20), 6000, panel);
    orbC->setObjectName(QStringLiteral("ShowcaseOrbC"));
    orbC->move(420, 60);

    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(48, 40, 48, 36);
    v->setSpacing(14);

    auto* brandRow = new QHBoxLayout;
    brandRow->setSpacing(12);
    brandRow->addWidget(new BrandLogo(44, -1, panel));
    brandRow->addWidget(showcaseLabel(QStringLiteral("Tijorix"), 20, QFont::Bold, 255, panel));
    brandRow->addStretch(1);
    v->addLayout(brandRow);
    v->addWidget(showcaseLabel(QStringLiteral("Enterprise POS & Multi-Sector OS for Windows"), 11,
                               QFont::Medium, 215, panel));
    auto* pillRow = new QHBoxLayout;
    auto* pill = new StatusPill(QStringLiteral("100% Offline SQLite"), PillTone::Success, QStringLiteral("●"), panel);
    pill->setObjectName(QStringLiteral("ShowcaseBadge"));
    pillRow->addWidget(pill);
    pillRow->addStretch(1);
    v->addLayout(pillRow);
    v->addStretch(1);

    auto* kicker = showcaseLabel(QStringLiteral("★ ONE SOFTWARE FOR RESTAURANT, HOSPITAL, PHARMACY, RETAIL & WORKSHOP"),
                                 9, QFont::Bold, 255, panel);
    kicker->setStyleSheet(QStringLiteral("color: #FCD34D; background: transparent; letter-spacing: 1px;"));
    v->addWidget(kicker);
    v->addWidget(showcaseLabel(QStringLiteral("High-Speed Billing,\nInstant UPI Soundbox & ITR Tax"), 26,
                               QFont::ExtraBold, 255, panel));
    v->addWidget(showcaseLabel(QStringLiteral("Zero cloud failure. All transactions, inventories, and patient health "
                                              "records persist on your local computer disk with zero internet "
                                              "requirement."),
                               11, QFont::Normal, 200, panel));
    v->addSpacing(6);

    const std::pair<const char*, const char*> features[] = {
        {"🍽️ Restaurant", "KOT & Table Floor Plan"}, {"🏥 Hospital", "OPD Queue & Digital Rx"},
        {"💊 Pharmacy", "Expiry Radar & Salts"},    {"🛒 Retail POS", "Barcode & Udhaar Khata"},
        {"✂️ Workshop", "Job Cards & 18% GST"},     {"📊 Tax Center", "ITR 44AD & 44ADA"},
    };
    QList<QWidget*> tiles;
    for (const auto& [title, sub] : features)
        tiles << featureBadge(QString::fromUtf8(title), QString::fromUtf8(sub), panel);
    v->addWidget(new AdaptiveGrid(tiles, 180, 10, 62, panel));
    v->addStretch(1);

    auto* keys = new QWidget(panel);
    keys->setObjectName(QStringLiteral("ShowcaseShortcuts"));
    keys->setAttribute(Qt::WA_StyledBackground);
    keys->setStyleSheet(QStringLiteral("#ShowcaseShortcuts { background: rgba(0,0,0,0.18); border-radius: 12px; }"));
    auto* kv = new QHBoxLayout(keys);
    kv->setContentsMargins(14, 10, 14, 10);
    kv->setSpacing(8);
    kv->addWidget(showcaseLabel(QStringLiteral("⌨️ Desktop Shortcuts:"), 9.5, QFont::Bold, 230, keys));
    for (const char* k : {"F1: New Bill", "F2: Search", "F12: UPI QR", "Ctrl+P: Print"}) {
        auto* chip = showcaseLabel(QString::fromUtf8(k), 9, QFont::DemiBold, 235, keys);
        // showcaseLabel() turns wrapping on, which could break a key name over two lines. The new
        // style sheet replaces the label's first one completely, so it has to state the text
        // colour again.
        chip->setWordWrap(false);
        chip->setStyleSheet(QStringLiteral("color: rgba(255,255,255,235); background: rgba(255,255,255,0.10); "
                                           "border: 1px solid rgba(255,255,255,0.18); border-radius: 7px; "
                                           "padding: 3px 8px;"));
        kv->addWidget(chip);
    }
    kv->addStretch(1);
    v->addWidget(keys);
    return panel;
}

QWidget* AuthScreen::buildCompactHeader() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("AuthCompactHeader"));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(new BrandLogo(52, -1, box), 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Tijorix"), box);
    QFont tf = AppTheme::uiFont(20);
    tf.setWeight(QFont::Bold);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    // applyTheme() colours the labels in strongLabels_ and mutedLabels_. A themed label that is
    // entered in neither list gets no colour from it.
    strongLabels_ << title;
    v->addWidget(title);
    auto* line = new QLabel(QStringLiteral("100% Offline • 10 भाषाओं में हिसाब"), box);
    line->setAlignment(Qt::AlignCenter);
    line->setFont(AppTheme::uiFont(10.5));
    mutedLabels_ << line;
    v->addWidget(line);
    return box;
}

QLabel* AuthScreen::fieldLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = AppTheme::uiFont(9.5);
    f.setWeight(QFont::DemiBold);
    l->setFont(f);
    mutedLabels_ << l;
    return l;
}

QWidget* AuthScreen::buildCard() {
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("AuthCard"));
    // The card is a plain widget; its background is painted in eventFilter().
    card->installEventFilter(this);
    // The shadow is drawn inside the card widget, so its margins are added to the padding to keep
    // the content off it. updateLayoutMode() sets the same sum again with its own padding, and
    // both places have to agree.
    const QMargins shadow = AppTheme::cardDecoration(false).shadowMargins;
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(kCardPadding + shadow.left(), kCardPadding + shadow.top(), kCardPadding + shadow.right(),
                          kCardPadding + shadow.bottom());
    v->setSpacing(16);

    // 1. Heading that follows the tab.
    auto* head = new QWidget(card);
    auto* hv = new QVBoxLayout(head);
    hv->setContentsMargins(0, 0, 0, 0);
    hv->setSpacing(4);
    heading_ = new QLabel(head);
    heading_->setObjectName(QStringLiteral("AuthHeading"));
    QFont hf = AppTheme::uiFont(17);
    hf.setWeight(QFont::Bold);
    heading_->setFont(hf);
    heading_->setWordWrap(true);
    strongLabels_ << heading_;
    hv->addWidget(heading_);
    subheading_ = new ClampedLabel(QString(), head);
    subheading_->setObjectName(QStringLiteral("AuthSubheading"));
    subheading_->setFont(AppTheme::uiFont(10));
    subheading_->setColorRole(ClampedLabel::ColorRole::Secondary);
    subheading_->setMaxLines(2);
    hv->addWidget(subheading_);
    v->addWidget(head);

    // 2. Tabs as a segmented control.
    auto* tabBar = new QWidget(card);
    tabBar->setObjectName(QStringLiteral("AuthTabs"));
    tabBar->setAttribute(Qt::WA_StyledBackground);
    auto* tb = new QHBoxLayout(tabBar);
    tb->setContentsMargins(4, 4, 4, 4);
    tb->setSpacing(4);
    tabs_ = new QButtonGroup(this);
    tabs_->setExclusive(true);
    const QString tabTexts[] = {QStringLiteral("⚡ Quick Roles"), QStringLiteral("🔑 Login"),
                                QStringLiteral("📝 Register")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(tabTexts[i], tabBar);
        b->setObjectName(QStringLiteral("AuthTab%1").arg(i));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The button ids 0 to 2 are also the page indexes, so the texts here and the pages added
        // below must keep the same order.
        tabs_->addButton(b, i);
        tb->addWidget(b);
    }
    // idClicked comes from a click and not from setChecked(), so setCurrentTab() can check a
    // button without being called again.
    connect(tabs_, &QButtonGroup::idClicked, this, &AuthScreen::setCurrentTab);
    v->addWidget(tabBar);

    // 3. The error line.
    errorBox_ = new InlineAlert(QString(), PillTone::Danger, QStringLiteral("⚠"), card);
    errorBox_->setObjectName(QStringLiteral("AuthError"));
    errorBox_->hide();
    v->addWidget(errorBox_);

    // 4. The tab's content.
    pages_ = new QStackedWidget(card);
    pages_->addWidget(buildRolesPage());
    pages_->addWidget(buildLoginPage());
    pages_->addWidget(buildRegisterPage());
    v->addWidget(pages_);

    // 5. Developer entry without any account.
    offlineButton_ = new QPushButton(QStringLiteral("Direct Offline Mode (Desktop Dev Only)"), card);
    offlineButton_->setObjectName(QStringLiteral("AuthOffline"));
    offlineButton_->setCursor(Qt::PointingHandCursor);
    connect(offlineButton_, &QPushButton::clicked, this, &AuthScreen::openOfflineMode);
    offlineButton_->setVisible(isOfflineModeOffered());
    v->addWidget(offlineButton_);

    // 6. The tour.
    auto* tour = new QPushButton(QStringLiteral("Naya hai? App Animated Tour dekhein"), card);
    tour->setObjectName(QStringLiteral("AuthTour"));
    tour->setProperty("tjxVariant", QStringLiteral("text"));
    tour->setCursor(Qt::PointingHandCursor);
    connect(tour, &QPushButton::clicked, this, &AuthScreen::openIntro);
    v->addWidget(tour, 0, Qt::AlignHCenter);

    // The order of this list is the order in which the parts slide in. The error line is not among
    // them.
    entryParts_ = {head, tabBar, pages_, offlineButton_, tour};
    return card;
}

QWidget* AuthScreen::buildRolesPage() {
    // Made without a parent; the stacked widget takes ownership when buildCard() adds the page.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AuthRolesPage"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    const auto& roles = LocalAuthService::demoRoles();
    for (int i = 0; i < roles.size(); ++i) {
        auto* tile = new RoleTile(roles[i], page);
        tile->setObjectName(QStringLiteral("AuthRole%1").arg(i));
        // Captures the index, not the role; quickLoginRole() looks it up in the same list and
        // checks its range.
        connect(tile, &QAbstractButton::clicked, this, [this, i] { quickLoginRole(i); });
        roleButtons_ << tile;
        v->addWidget(tile);
    }
    return page;
}

QWidget* AuthScreen::buildLoginPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AuthLoginPage"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    v->addWidget(fieldLabel(QStringLiteral("Email Address or Counter Username"), page));
    loginEmail_ = new QLineEdit(LocalAuthService::demoRoles().first().email, page);
    loginEmail_->setObjectName(QStringLiteral("AuthLoginEmail"));
    loginEmail_->setMinimumHeight(40);
    v->addWidget(loginEmail_);
    v->addSpacing(8);

    v->addWidget(fieldLabel(QStringLiteral("Password or 4-Digit PIN"), page));
    loginPassword_ = new QLineEdit(LocalAuthService::demoPassword(), page);
    loginPassword_->setObjectName(QStringLiteral("AuthLoginPassword"));
    loginPassword_->setEchoMode(QLineEdit::Password);
    loginPassword_->setMinimumHeight(40);
    auto* eye = loginPassword_->addAction(glyphIcon(QStringLiteral("👁"), QColor(0x64, 0x74, 0x8B)),
                                          QLineEdit::TrailingPosition);
    eye->setObjectName(QStringLiteral("AuthTogglePassword"));
    eye->setCheckable(true);
    eye->setToolTip(QStringLiteral("Show password"));
    // Changes just how the text is displayed; the text itself stays, and the tooltip names what
    // the next click will do.
    connect(eye, &QAction::toggled, this, [this, eye](bool shown) {
        loginPassword_->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        eye->setToolTip(shown ? QStringLiteral("Hide password") : QStringLiteral("Show password"));
    });
    connect(loginPassword_, &QLineEdit::returnPressed, this, &AuthScreen::handleLogin);
    connect(loginEmail_, &QLineEdit::returnPressed, this, &AuthScreen::handleLogin);
    v->addWidget(loginPassword_);
    v->addSpacing(14);

    loginButton_ = new QPushButton(QStringLiteral("Login to POS Terminal"), page);
    loginButton_->setObjectName(QStringLiteral("AuthLoginButton"));
    loginButton_->setProperty("tjxVariant", QStringLiteral("primary"));
    loginButton_->setMinimumHeight(46);
    loginButton_->setCursor(Qt::PointingHandCursor);
    loginSpinner_ = addSpinner(loginButton_);
    connect(loginButton_, &QPushButton::clicked, this, &AuthScreen::handleLogin);
    v->addWidget(loginButton_);

    // Divider and button share one widget, so the constructor can hide both with a single call on
    // a machine without biometrics.
    biometricBlock_ = new QWidget(page);
    auto* bv = new QVBoxLayout(biometricBlock_);
    bv->setContentsMargins(0, 10, 0, 0);
    bv->setSpacing(10);
    auto* divider = new QHBoxLayout;
    // The lines start as children of the page and move under biometricBlock_ when its layout takes
    // in the divider row, so they are hidden along with it.
    auto line = [page] {
        auto* f = new QFrame(page);
        f->setFrameShape(QFrame::HLine);
        f->setObjectName(QStringLiteral("AuthDividerLine"));
        return f;
    };
    divider->addWidget(line(), 1);
    auto* orLabel = new QLabel(QStringLiteral("OR QUICK UNLOCK"), biometricBlock_);
    orLabel->setFont(AppTheme::eyebrow());
    mutedLabels_ << orLabel;
    divider->addWidget(orLabel);
    divider->addWidget(line(), 1);
    bv->addLayout(divider);
    biometricButton_ = new QPushButton(QStringLiteral("Biometric Fingerprint / Face Unlock"), biometricBlock_);
    biometricButton_->setObjectName(QStringLiteral("AuthBiometric"));
    biometricButton_->setProperty("tjxVariant", QStringLiteral("tonal"));
    biometricButton_->setMinimumHeight(44);
    connect(biometricButton_, &QPushButton::clicked, this, &AuthScreen::handleBiometricLogin);
    bv->addWidget(biometricButton_);
    v->addWidget(biometricBlock_);

    auto* toRegister = new QPushButton(QStringLiteral("Account nahi hai? Naya business register karein →"), page);
    toRegister->setObjectName(QStringLiteral("AuthToRegister"));
    toRegister->setProperty("tjxVariant", QStringLiteral("text"));
    toRegister->setCursor(Qt::PointingHandCursor);
    connect(toRegister, &QPushButton::clicked, this, [this] { setCurrentTab(Register); });
    v->addSpacing(4);
    v->addWidget(toRegister, 0, Qt::AlignHCenter);
    return page;
}

QWidget* AuthScreen::buildRegisterPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AuthRegisterPage"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    // Adds a label, its input and a gap to the page in call order and returns the input. The order
    // of the calls below is therefore the order on the screen.
    auto field = [&](const QString& label, const QString& name, QLineEdit::EchoMode echo) {
        v->addWidget(fieldLabel(label, page));
        auto* e = new QLineEdit(page);
        e->setObjectName(name);
        e->setEchoMode(echo);
        e->setMinimumHeight(40);
        v->addWidget(e);
        v->addSpacing(6);
        return e;
    };
    regName_ = field(QStringLiteral("Aapka Naam *"), QStringLiteral("AuthRegName"), QLineEdit::Normal);
    regShop_ = field(QStringLiteral("Dukaan / Business *"), QStringLiteral("AuthRegShop"), QLineEdit::Normal);

    v->addWidget(fieldLabel(QStringLiteral("Select Business Sector *"), page));
    regSector_ = new QComboBox(page);
    regSector_->setObjectName(QStringLiteral("AuthRegSector"));
    regSector_->setMinimumHeight(40);
    // The visible text holds emoji and title, while the item data holds the sector's name.
    // handleSignup() reads the data, so the titles can change without affecting registration.
    for (BusinessSector s : kAllSectors)
        regSector_->addItem(sectorEmoji(s) + QStringLiteral("  ") + sectorTitle(s), sectorName(s));
    // Looked up by data and not by position, so the preselection holds if the order of the sectors
    // changes.
    regSector_->setCurrentIndex(regSector_->findData(sectorName(BusinessSector::restaurant)));
    v->addWidget(regSector_);
    auto* note = new ClampedLabel(
        QStringLiteral("Sector account ke saath permanent judta hai — POS aur menus isi par chalenge."), page);
    note->setFont(AppTheme::uiFont(9));
    note->setColorRole(ClampedLabel::ColorRole::Secondary);
    v->addWidget(note);
    v->addSpacing(6);

    // The shop's state decides CGST/SGST or IGST on every bill, so it is
    // asked here rather than assumed.
    v->addWidget(fieldLabel(stateLabel(), page));
    regState_ = new StatePicker(page);
    regState_->setObjectName(QStringLiteral("AuthRegState"));
    regState_->setMinimumHeight(40);
    v->addWidget(regState_);
    v->addSpacing(6);

    regEmail_ = field(QStringLiteral("Email Address *"), QStringLiteral("AuthRegEmail"), QLineEdit::Normal);
    regPassword_ =
        field(QStringLiteral("Password (min 6 char) *"), QStringLiteral("AuthRegPassword"), QLineEdit::Password);
    connect(regPassword_, &QLineEdit::returnPressed, this, &AuthScreen::handleSignup);

    auto* terms = new QHBoxLayout;
    terms->setSpacing(0);
    // "&" would be read as a keyboard mnemonic in a check box's text.
    regTerms_ = new QCheckBox(QStringLiteral("I accept && agree to "), page);
    regTerms_->setObjectName(QStringLiteral("AuthRegTerms"));
    terms->addWidget(regTerms_, 0, Qt::AlignTop);
    // A link label, so the line can wrap on narrow windows.
    termsLink_ = new QLabel(page);
    // The label is still empty here. applyTheme() writes its text, because the link's colour is
    // part of the HTML.
    termsLink_->setObjectName(QStringLiteral("AuthTermsLink"));
    termsLink_->setWordWrap(true);
    termsLink_->setTextFormat(Qt::RichText);
    termsLink_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    termsLink_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(termsLink_, &QLabel::linkActivated, this, [this] { openTerms(); });
    terms->addWidget(termsLink_, 1);
    v->addLayout(terms);
    v->addSpacing(10);

    registerButton_ = new QPushButton(registerText(), page);
    registerButton_->setObjectName(QStringLiteral("AuthRegisterButton"));
    registerButton_->setProperty("tjxVariant", QStringLiteral("primary"));
    registerButton_->setMinimumHeight(46);
    registerButton_->setCursor(Qt::PointingHandCursor);
    registerSpinner_ = addSpinner(registerButton_);
    connect(registerButton_, &QPushButton::clicked, this, &AuthScreen::handleSignup);
    v->addWidget(registerButton_);
    return page;
}

// ---- state ------------------------------------------------------------------------------

bool AuthScreen::isShowcaseVisible() const { return !showcase_->isHidden(); }

// A development build offers the mode always; other builds ask the start settings on each call.
// The button's visibility is decided once in buildCard(), and openOfflineMode() asks again when it
// is clicked.
bool AuthScreen::isOfflineModeOffered() const {
#ifdef TIJORIX_DEV_BUILD
    return true;
#else
    return StartSettings().devOfflineMode();
#endif
}

void AuthScreen::setCurrentTab(int tab) {
    // A number out of range goes to the nearest tab: -1 becomes 0 and 7 becomes 2.
    tab = std::clamp(tab, 0, 2);
    tab_ = tab;
    // Needed for calls that do not come from a tab button, such as the one from the constructor or
    // the link to registration.
    if (auto* b = tabs_->button(tab)) b->setChecked(true);
    heading_->setText(heading(tab));
    subheading_->setText(subheading(tab));
    // Only the shown page takes room, so the card fits its content.
    for (int i = 0; i < pages_->count(); ++i) {
        // A stacked widget is as large as its largest page, but a page with the Ignored policy
        // counts as zero. Without this the short login page would keep the height of the
        // registration form.
        const auto policy = i == tab ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        pages_->widget(i)->setSizePolicy(policy, policy);
    }
    pages_->setCurrentIndex(tab);
    pages_->updateGeometry();
    // A message belongs to the tab where it arose, so it does not follow to the next one.
    setError(QString());
}

void AuthScreen::setBusy(bool busy) {
    // Repeated calls with the same value stop here, so busyChanged is sent once per change.
    if (busy_ == busy) return;
    busy_ = busy;
    for (QAbstractButton* b : roleButtons_) b->setEnabled(!busy);
    loginButton_->setEnabled(!busy);
    biometricButton_->setEnabled(!busy);
    registerButton_->setEnabled(!busy);
    offlineButton_->setEnabled(!busy);
    loginButton_->setText(busy ? QString() : QStringLiteral("Login to POS Terminal"));
    registerButton_->setText(busy ? QString() : registerText());
    // The ring is chosen by the tab shown at this moment. A sign-in from the roles tab shows
    // neither ring, just dimmed tiles. The tab buttons stay enabled meanwhile.
    loginSpinner_->setVisible(busy && tab_ == Login);
    registerSpinner_->setVisible(busy && tab_ == Register);
    Q_EMIT busyChanged(busy);
}

void AuthScreen::setError(const QString& message) {
    // The same message twice gives one signal. runBusy() clears the line before each attempt, so
    // an error that comes back after a retry is shown and reported again.
    if (message == error_) return;
    error_ = message;
    errorBox_->setText(message);
    errorBox_->setVisible(!message.isEmpty());
    Q_EMIT errorChanged(message);
}

void AuthScreen::runBusy(std::function<void()> work) {
    // Callers test busy_ as well, but this is what keeps two pieces of work from overlapping. The
    // busy state is not ended here: each piece of work has to lead to setBusy(false), or the
    // buttons would stay disabled.
    if (busy_) return;
    setBusy(true);
    setError(QString());
    // Let the busy state paint before the work starts.
    QTimer::singleShot(0, this, [work = std::move(work)] { work(); });
}

std::function<void(LocalAuthService::Result)> AuthScreen::showResult() {
    // The sign-in may close this screen before the result is shown.
    return [self = QPointer<AuthScreen>(this)](const LocalAuthService::Result& r) {
        if (!self) return;
        // The busy state ends before the result goes out. Nothing touches the screen after
        // signedIn, as a receiver may remove it.
        self->setBusy(false);
        if (r.ok) Q_EMIT self->signedIn(r.userId);
        else self->setError(r.error);
    };
}

// ---- sign-in paths --------------------------------------------------------------------
// The password key derivation runs on a worker thread (LocalAuthService): the
// spinner keeps turning and the buttons stay disabled until the result is back.

void AuthScreen::handleLogin() {
    if (busy_) return;
    const QString email = loginEmail_->text();
    const QString password = loginPassword_->text();
    // Trimming serves the test for blank input alone. The texts go on as typed, so spaces around a
    // password are kept.
    if (email.trimmed().isEmpty() || password.trimmed().isEmpty()) {
        setError(LocalAuthService::msgEmptyLogin());
        return;
    }
    // The texts are captured as copies, so edits made before the queued work runs do not change
    // what is sent.
    runBusy([this, email, password] { auth_->login(email, password, showResult()); });
}

QString AuthScreen::stateLabel() { return QStringLiteral("Dukaan ka State (GST) *"); }

QString AuthScreen::msgChooseState() {
    return QStringLiteral("Dukaan ka state chunein — GST (CGST/SGST ya IGST) isi se lagta hai.");
}

void AuthScreen::handleSignup() {
    if (busy_) return;
    LocalAuthService::Registration form;
    form.name = regName_->text();
    form.shopName = regShop_->text();
    form.email = regEmail_->text();
    form.password = regPassword_->text();
    // Turns the stored name back into a sector. With no usable selection it falls back to
    // restaurant, the same one the form preselects.
    form.sector = sectorFromName(regSector_->currentData().toString()).value_or(BusinessSector::restaurant);
    form.termsAccepted = regTerms_->isChecked();
    // An empty text means valid. The checks run before runBusy(), so a rejected form keeps its
    // entries and does not flash the busy state.
    if (const QString invalid = LocalAuthService::validateRegistration(form); !invalid.isEmpty()) {
        setError(invalid);
        return;
    }
    // The state is checked on its own, after the general validation. When several things are
    // missing, the message about the state therefore appears last.
    if (regState_->code().isEmpty()) {
        setError(msgChooseState());
        return;
    }
    form.stateCode = regState_->code();
    runBusy([this, form] { auth_->registerAccount(form, showResult()); });
}

void AuthScreen::quickLoginRole(int index) {
    const auto& roles = LocalAuthService::demoRoles();
    // The index may come from outside the tiles, so a negative or too large one is ignored without
    // a message.
    if (busy_ || index < 0 || index >= roles.size()) return;
    // A copy, since the work runs after this function has returned.
    const DemoRole role = roles[index];
    runBusy([this, role] { auth_->quickLogin(role, showResult()); });
}

void AuthScreen::handleBiometricLogin() {
    if (busy_) return;
    runBusy([this] {
        QPointer<AuthScreen> self(this);
        // The answer can arrive after the screen is gone, so the callback holds a guarded pointer
        // and does nothing in that case.
        auth_->biometricLogin([self](const LocalAuthService::Result& r) {
            if (!self) return;
            self->setBusy(false);
            if (r.ok) Q_EMIT self->signedIn(r.userId);
            else self->setError(r.error);
        });
    });
}

void AuthScreen::openOfflineMode() {
    if (busy_ || !isOfflineModeOffered()) return;
    runBusy([this] {
        QPointer<AuthScreen> self(this);
        // This call returns its result directly instead of through a callback. It may still close
        // the screen while it runs, so the guarded pointer is tested before any member is used.
        // Success is reported without a user id.
        const auto r = auth_->openOffline();
        if (!self) return;
        setBusy(false);
        if (r.ok) Q_EMIT signedIn(QString());
        else setError(r.error);
    });
}

void AuthScreen::openIntro() {
    // One introduction at a time; a second click while it is open does nothing.
    if (intro_) return;
    intro_ = new AnimatedIntroScreen(ctx_, {}, this);
    // The overlay is a child of the screen but in no layout, so it is sized by hand here and again
    // in resizeEvent().
    intro_->setGeometry(rect());
    connect(intro_, &AnimatedIntroScreen::finished, this, [this] {
        if (!intro_) return;
        // Hidden at once and deleted later, because the signal comes from this very widget.
        // Clearing the pointer allows the tour to be opened again.
        intro_->hide();
        intro_->deleteLater();
        intro_ = nullptr;
    });
    intro_->show();
    intro_->raise();
}

void AuthScreen::openTerms() {
    // Sent for each click on the link, even when the documents are already open.
    Q_EMIT termsRequested();
    if (legal_) return;
    // The documents open read-only over the form; going back returns to it
    // with everything typed still in place.
    auto* legal = new LegalScreen(false, {}, this);
    legal->setCanGoBack(true);
    // A child widget is see-through by default, so without filling the form would show behind the
    // documents.
    legal->setAutoFillBackground(true);
    legal->setGeometry(rect());
    connect(legal, &LegalScreen::backRequested, this, [this] {
        if (!legal_) return;
        legal_->hide();
        legal_->deleteLater();
        legal_ = nullptr;
    });
    legal_ = legal;
    legal->show();
    legal->raise();
}

// ---- layout, theme and motion --------------------------------------------------------

void AuthScreen::updateLayoutMode() {
    // Measures the window and not this widget, so the choice follows the window size even when the
    // screen fills just part of it.
    const bool wide = AppLayout::isWide(AppLayout::windowWidth(this));
    showcase_->setVisible(wide);
    compactHeader_->setVisible(!wide);
    // In wide mode the limit is 460 + 2 * 28 + 8 = 524 pixels, in narrow mode 520. These are
    // maximum widths: a smaller window still shrinks the card.
    card_->setMaximumWidth(wide ? kWideCardContent + 2 * kCardPadding + 8 : kNarrowCardWidth);
    // Small windows give the fields more of the width.
    const int pad = AppLayout::isCompact(AppLayout::windowWidth(this)) ? 18 : kCardPadding;
    const QMargins shadow = AppTheme::cardDecoration(false).shadowMargins;
    card_->layout()->setContentsMargins(pad + shadow.left(), pad + shadow.top(), pad + shadow.right(),
                                        pad + shadow.bottom());
}

void AuthScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateLayoutMode();
    // Open overlays are in no layout and would keep their old size.
    if (intro_) intro_->setGeometry(rect());
    if (legal_) legal_->setGeometry(rect());
}

void AuthScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateLayoutMode();
    // The constructor sets no theme colours, so the labels, tabs and link get theirs here, at the
    // first show.
    applyTheme();
    startEntryAnimation();
}

void AuthScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Colours written into style sheets and into the link's HTML do not follow the palette by
    // themselves, so they are set anew.
    if (event->type() == QEvent::PaletteChange) applyTheme();
}

void AuthScreen::paintEvent(QPaintEvent*) {
    const ThemeColors& c = AppTheme::colors(this);
    QPainter p(this);
    // The background is filled first, and the transparent glow is laid over it. The scroll area
    // above is unfilled, so both stay visible around the card.
    p.fillRect(rect(), c.background);
    // A soft brand glow behind the card.
    const QRect area = isShowcaseVisible() ? QRect(showcase_->geometry().right(), 0, width(), height()) : rect();
    QRadialGradient glow(QPointF(area.center().x(), area.top() + area.height() * 0.3),
                         std::max(area.width(), area.height()) * 0.6);
    glow.setColorAt(0, withAlpha(c.brand, c.dark ? 34 : 18));
    glow.setColorAt(1, withAlpha(c.brand, 0));
    p.fillRect(area, glow);
}

bool AuthScreen::eventFilter(QObject* watched, QEvent* event) {
    // Takes over the card's painting, so the card needs no class of its own. Returning true stops
    // the widget's own paint handling; the controls inside still appear, because children receive
    // their own paint events. Other events of the card pass through unchanged.
    if (watched == card_ && event->type() == QEvent::Paint) {
        QPainter p(card_);
        p.setRenderHint(QPainter::Antialiasing);
        CardDecoration deco = AppTheme::cardDecoration(AppTheme::isDark(this));
        // The card gets rounder corners than the theme's standard; the rest of the decoration
        // stays as the theme gives it.
        deco.radius = 22;
        AppTheme::paintCard(p, QRectF(card_->rect()), deco);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AuthScreen::applyTheme() {
    const ThemeColors& c = AppTheme::colors(this);
    for (QLabel* l : strongLabels_) l->setStyleSheet(QStringLiteral("color: %1;").arg(c.text.name()));
    for (QLabel* l : mutedLabels_) l->setStyleSheet(QStringLiteral("color: %1;").arg(c.textMuted.name()));
    const QColor track = c.surfaceAlt;
    const QString segment =
        QStringLiteral("#AuthTabs { background: %1; border-radius: 12px; }"
                       "#AuthTabs QPushButton { background: transparent; color: %2; border: none; "
                       "border-radius: 9px; padding: 8px 6px; font-weight: 600; }"
                       "#AuthTabs QPushButton:hover { color: %3; }"
                       "#AuthTabs QPushButton:checked { background: %4; color: %5; border: 1px solid %6; }")
            .arg(track.name(), c.textMuted.name(), c.text.name(), c.surface.name(), c.brand.name(),
                 c.border.name());
    // The tab bar and the divider lines have no members and are found by object name. Renaming
    // them in the build functions without changing it here would leave them uncoloured.
    if (auto* bar = card_->findChild<QWidget*>(QStringLiteral("AuthTabs"))) bar->setStyleSheet(segment);
    for (auto* f : card_->findChildren<QFrame*>(QStringLiteral("AuthDividerLine")))
        f->setStyleSheet(QStringLiteral("color: %1; background: %1; max-height: 1px; border: none;")
                             .arg(c.border.name()));
    // This label is rich text, so the ampersand is written as an HTML entity and not doubled as in
    // the button texts.
    termsLink_->setText(QStringLiteral("<a href=\"terms\" style=\"color:%1; font-weight:600;\">"
                                       "Terms of Service &amp; Privacy Policy</a>")
                            .arg(c.brand.name()));
    loginSpinner_->setColor(c.dark ? QColor(0x04, 0x20, 0x1D) : QColor(Qt::white));
    registerSpinner_->setColor(c.dark ? QColor(0x04, 0x20, 0x1D) : QColor(Qt::white));
    update();
}

void AuthScreen::startEntryAnimation() {
    // showEvent() also comes when the screen is hidden and shown again; the entry plays the first
    // time only.
    if (entryStarted_) return;
    entryStarted_ = true;
    QList<SlideFadeEffect*> effects;
    for (QWidget* w : entryParts_) {
        // The effect belongs to its widget and hides it until the animation gives it a first
        // progress.
        auto* e = new SlideFadeEffect(w);
        w->setGraphicsEffect(e);
        effects << e;
    }
    auto* anim = new QVariantAnimation(this);
    anim->setDuration(kEntryMs);
    anim->setStartValue(0.0);
    // The end value equals the duration, so the animated value is simply the milliseconds passed.
    anim->setEndValue(qreal(kEntryMs));
    const int n = static_cast<int>(effects.size());
    // With the five parts of the card this is 400 / 4 = 100 ms, so the last one starts at 400 and
    // ends at 950 with the animation. The test for n > 1 avoids a division by zero.
    const qreal stagger = n > 1 ? qreal(kEntryMs - kEntryPartMs) / (n - 1) : 0;
    const QEasingCurve ease(QEasingCurve::OutCubic);
    connect(anim, &QVariantAnimation::valueChanged, this, [effects, stagger, ease](const QVariant& v) {
        const qreal ms = v.toReal();
        for (int i = 0; i < effects.size(); ++i) {
            // Before its turn a part stays at 0 and afterwards at 1. At 475 ms the third part has
            // (475 - 200) / 550 = 0.5, which the easing turns into 0.875, so it is 2.25 pixels
            // below its place.
            const qreal t = std::clamp((ms - i * stagger) / kEntryPartMs, 0.0, 1.0);
            effects[i]->setProgress(ease.valueForProgress(t));
        }
    });
    // Once in place the parts draw directly again.
    connect(anim, &QVariantAnimation::finished, this, [this] {
        // Clearing the effect deletes it, and the value handler above still holds pointers to
        // these effects. That is why it waits for the end of the animation, after which no more
        // values arrive.
        for (QWidget* w : entryParts_) w->setGraphicsEffect(nullptr);
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace tijorix::ui
