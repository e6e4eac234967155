/*
 * Builds the navigation drawer of narrow windows and runs its opening, closing and placement.
 * setContent() creates the header, the scrolling list of tiles and the footer inside one panel,
 * and clicks there leave the drawer as signals. The drawer itself is as large as its parent and
 * paints the dim backdrop, while the panel is a child at its left edge. open_ holds the logical
 * state, and place() is the one routine that fits both widgets to the host, called after new
 * content, on opening and on a host resize.
 */
#include "shell/nav_drawer.h"

#include "components/layout_util.h"
#include "components/brand_logo.h"
#include "components/status_pill.h"
#include "shell/nav_entry_button.h"
#include "shell/shell_metrics.h"
#include "theme/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

// The opaque sheet that carries the content. It paints its own background, so the backdrop of the
// drawer behind it does not show through.
class DrawerPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const ThemeColors& c = AppTheme::colors(this);
        p.fillRect(rect(), c.surface);
        p.setPen(c.border);
        // The line lies on the last pixel column inside the panel, separating it from the dimmed
        // area.
        p.drawLine(rect().topRight(), rect().bottomRight());
    }
    // A press on an empty spot of the panel ends here; by default a widget ignores it and it would
    // travel on to the drawer's own handler.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

}  // namespace

NavDrawer::NavDrawer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navDrawer"));
    panel_ = new DrawerPanel(this);
    panelLayout_ = new QVBoxLayout(panel_);
    panelLayout_->setContentsMargins(0, 0, 0, 0);
    panelLayout_->setSpacing(0);
    // A child is not resized along with its parent unless a layout does it, so the drawer watches
    // the parent's resize events in eventFilter().
    if (parent) parent->installEventFilter(this);
    hide();
}

int NavDrawer::panelWidth() const {
    return ShellMetrics::drawerWidth(parentWidget() ? parentWidget()->width() : width());
}

QString NavDrawer::syncPillText() const {
    return header_.syncing ? QStringLiteral("Syncing…") : QStringLiteral("Cloud Ready");
}

// Rebuilds the whole panel on each call. Colours are written into the style sheets as fixed
// values, so a theme change reaches them only through another call.
void NavDrawer::setContent(const Header& header, const QList<NavSectionView>& sections) {
    header_ = header;
    clearLayout(panelLayout_);
    // Emptied together with the layout, so entryButtons() returns just the tiles built below and
    // not those of the previous content.
    buttons_.clear();
    const ThemeColors& c = AppTheme::colors(this);

    auto* head = new QWidget(panel_);
    // This sheet has no selector and therefore also applies to the children of the header, which
    // is why the name and subline labels set a transparent background.
    head->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::blend(c.brand, c.surface, 0.10).name()));
    auto* hv = new QVBoxLayout(head);
    hv->setContentsMargins(18, 18, 18, 14);
    hv->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->addWidget(new BrandLogo(40, -1, head));
    top->addStretch(1);
    auto* msme = new QLabel(QStringLiteral("Verified MSME 🇮🇳"), head);
    msme->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 2px 8px; font-size: 8.5pt;"
                                       " font-weight: 600;")
                            .arg(AppTheme::blend(c.success, c.surface, 0.16).name(), c.success.name()));
    top->addWidget(msme, 0, Qt::AlignTop);
    hv->addLayout(top);
    auto* name = new QLabel(header.name, head);
    name->setObjectName(QStringLiteral("drawerBusinessName"));
    QFont nf = AppTheme::uiFont(13);
    nf.setBold(true);
    name->setFont(nf);
    name->setStyleSheet(QStringLiteral("background: transparent;"));
    hv->addWidget(name);
    auto* sub = new QLabel(header.subline, head);
    sub->setObjectName(QStringLiteral("drawerSubline"));
    sub->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(c.textMuted.name()));
    hv->addWidget(sub);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(6);
    pills->addWidget(new StatusPill(QStringLiteral("SQLite Core"), PillTone::Success, QString(), head));
    pills->addWidget(new StatusPill(syncPillText(), header.syncing ? PillTone::Warning : PillTone::Info, QString(), head));
    pills->addStretch(1);
    hv->addLayout(pills);
    panelLayout_->addWidget(head);

    auto* scroll = new QScrollArea(panel_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget() below hands it to the scroll area, which then owns it.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("drawerList"));
    // The selector with the object name limits the background to the list body, so the tiles
    // inside do not inherit it.
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: %1; border: none; } QWidget#drawerList { background: %1; }")
                              .arg(c.surface.name()));
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(8, 12, 8, 12);
    bv->setSpacing(2);
    auto* heading = new QLabel(header.sectorHeading, body);
    QFont hf = AppTheme::uiFont(11);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setContentsMargins(8, 0, 8, 4);
    bv->addWidget(heading);
    for (const NavSectionView& section : sections) {
        auto* label = new QLabel(section.label.toUpper(), body);
        label->setFont(AppTheme::eyebrow());
        label->setStyleSheet(QStringLiteral("color: %1; padding: 10px 8px 2px 8px;").arg(c.textMuted.name()));
        bv->addWidget(label);
        for (const NavEntryView& e : section.entries) {
            auto* b = new NavEntryButton(e.item, NavEntryButton::Style::DrawerTile, e.active, e.available, body);
            // The lambda keeps its own copy of the item, because the sections passed in may be
            // gone by the time the tile is clicked.
            const NavItem item = e.item;
            connect(b, &QAbstractButton::clicked, this, [this, item] { Q_EMIT entryTriggered(item); });
            buttons_ << b;
            bv->addWidget(b);
        }
    }
    bv->addStretch(1);
    scroll->setWidget(body);
    // With stretch 1 the list takes the spare height, so the header stays at the top and the
    // footer at the bottom while the tiles scroll.
    panelLayout_->addWidget(scroll, 1);

    auto* foot = new QWidget(panel_);
    auto* fl = new QHBoxLayout(foot);
    fl->setContentsMargins(12, 8, 12, 12);
    auto* theme = new QToolButton(foot);
    theme->setText(c.dark ? QStringLiteral("☀") : QStringLiteral("☾"));
    theme->setToolTip(QStringLiteral("Theme"));
    theme->setAutoRaise(true);
    theme->setObjectName(QStringLiteral("drawerTheme"));
    auto* lang = new QToolButton(foot);
    lang->setText(QStringLiteral("अ"));
    lang->setToolTip(QStringLiteral("Language / भाषा"));
    lang->setAutoRaise(true);
    lang->setObjectName(QStringLiteral("drawerLanguage"));
    auto* logout = new QPushButton(QStringLiteral("Logout"), foot);
    logout->setFlat(true);
    logout->setObjectName(QStringLiteral("drawerLogout"));
    logout->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: 600; border: none; }").arg(c.danger.name()));
    // The casts give the braced list a single element type; without them the range loop could not
    // deduce one from QToolButton* and QPushButton*.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(theme), static_cast<QAbstractButton*>(lang),
                               static_cast<QAbstractButton*>(logout)})
        b->setCursor(Qt::PointingHandCursor);
    fl->addWidget(theme);
    fl->addWidget(lang);
    fl->addStretch(1);
    fl->addWidget(logout);
    connect(theme, &QToolButton::clicked, this, &NavDrawer::themeRequested);
    connect(lang, &QToolButton::clicked, this, &NavDrawer::languageRequested);
    connect(logout, &QPushButton::clicked, this, &NavDrawer::logoutRequested);
    panelLayout_->addWidget(foot);
    place();
}

// On a drawer that is already open this just refits and raises it. Otherwise the panel slides in,
// with the animation created on first use and kept for later openings.
void NavDrawer::open() {
    const bool wasOpen = open_;
    open_ = true;
    place();
    show();
    raise();
    if (wasOpen) return;
    if (!slide_) {
        slide_ = new QPropertyAnimation(panel_, "pos", this);
        slide_->setDuration(kSlideMs);
        slide_->setEasingCurve(QEasingCurve::OutCubic);
    }
    slide_->stop();
    // Asked for again at each opening, so the current animation setting of the theme applies and
    // not the one from the first use.
    slide_->setDuration(AppTheme::animationMs(kSlideMs));
    // The panel starts exactly its own width to the left: at a width of 300 it moves from x = -300
    // to x = 0.
    slide_->setStartValue(QPoint(-panelWidth(), 0));
    slide_->setEndValue(QPoint(0, 0));
    slide_->start();
}

// Closing has no slide. A running opening animation is stopped first so that it does not go on
// moving a hidden panel.
void NavDrawer::close() {
    if (!open_) return;
    open_ = false;
    if (slide_) slide_->stop();
    hide();
}

void NavDrawer::place() {
    if (QWidget* host = parentWidget()) setGeometry(host->rect());
    // A resize while sliding lands the panel in place at the new size.
    if (slide_ && slide_->state() == QAbstractAnimation::Running) slide_->stop();
    panel_->setGeometry(0, 0, panelWidth(), height());
}

bool NavDrawer::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed; the base class result is returned, so the parent still handles
    // its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void NavDrawer::mousePressEvent(QMouseEvent* event) {
    // The test uses the panel's present geometry, so during the slide the part not yet covered
    // counts as backdrop. Accepting the press in both cases keeps it from reaching the page below.
    if (!panel_->geometry().contains(event->position().toPoint())) close();
    event->accept();
}

void NavDrawer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Black at alpha 110 of 255, about 43 percent, so the page stays visible underneath.
    p.fillRect(rect(), QColor(0, 0, 0, 110));
}

}  // namespace tijorix::ui
