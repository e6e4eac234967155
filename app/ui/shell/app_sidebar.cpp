/*
 * Builds and paints the wide-window sidebar: a header, a scrolling list of navigation entries and
 * a footer. Each setContent() call stores the collapsed state and has rebuild() make the widgets
 * again from the given sections, then brings the width to targetWidth() if that state changed. The
 * buttons only emit signals; a click on the toggle does not change collapsed_ here, so the owner
 * must answer with another setContent(). Before the first such call the sidebar has no entries,
 * and its button accessors return null.
 */
#include "shell/app_sidebar.h"

#include "components/layout_util.h"
#include "components/brand_logo.h"
#include "components/status_pill.h"
#include "shell/nav_entry_button.h"
#include "shell/shell_metrics.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tijorix::ui {

namespace {

// The glyph alone would tell a screen reader nothing, so the tip also serves as the accessible
// name.
QToolButton* iconButton(const QString& glyph, const QString& tip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(glyph);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(34, 34);
    b->setFont(AppTheme::uiFont(12));
    return b;
}

}  // namespace

AppSidebar::AppSidebar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appSidebar"));
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);
    widthAnim_ = new QVariantAnimation(this);
    widthAnim_->setDuration(ShellMetrics::kSidebarAnimationMs);
    widthAnim_->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step fixes both the minimum and the maximum width, so the surrounding layout
    // follows the slide.
    connect(widthAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setFixedWidth(v.toInt()); });
    setFixedWidth(ShellMetrics::kSidebarWidth);
}

int AppSidebar::targetWidth() const {
    return collapsed_ ? ShellMetrics::kSidebarCollapsedWidth : ShellMetrics::kSidebarWidth;
}

void AppSidebar::setContent(const QList<NavSectionView>& sections, bool collapsed, bool animate) {
    // The first call counts as a change even when the state equals the default, so the width is
    // settled once in any case. Later calls with the same state refresh only the entries and leave
    // a running slide alone.
    const bool changed = collapsed != collapsed_ || !built_;
    collapsed_ = collapsed;
    built_ = true;
    // Runs after collapsed_ is stored, because rebuild() picks margins, labels and button styles
    // from it.
    rebuild(sections);
    if (!changed) return;
    // A slide still running would go on setting its own widths over the one chosen below.
    widthAnim_->stop();
    if (animate && isVisible() && AppTheme::animationsEnabled()) {
        // Starting from the present width lets a reversal in mid-slide carry on without a jump: a
        // sidebar that has shrunk from 252 to 160 pixels grows back from 160.
        widthAnim_->setStartValue(width());
        widthAnim_->setEndValue(targetWidth());
        widthAnim_->start();
    } else {
        setFixedWidth(targetWidth());
    }
}

// Empties the root layout and fills it from top to bottom with header, list and footer. The member
// pointers to the buttons and the scroll area are set again here, so callers should fetch them
// anew after each setContent(). Colours are written into the style sheets at this point, so a
// theme change shows in them only after another rebuild, unlike in paintEvent().
void AppSidebar::rebuild(const QList<NavSectionView>& sections) {
    clearLayout(root_);
    buttons_.clear();
    const ThemeColors& c = AppTheme::colors(this);

    // Header.
    auto* header = new QWidget(this);
    auto* hv = new QVBoxLayout(header);
    hv->setContentsMargins(collapsed_ ? 8 : 14, 14, collapsed_ ? 8 : 10, 10);
    hv->setSpacing(8);
    if (collapsed_) {
        toggle_ = iconButton(QStringLiteral("☰"), QStringLiteral("Expand Sidebar (Ctrl+B)"), header);
        hv->addWidget(toggle_, 0, Qt::AlignHCenter);
    } else {
        auto* top = new QHBoxLayout;
        top->setSpacing(10);
        top->addWidget(new BrandLogo(36, -1, header));
        auto* names = new QVBoxLayout;
        names->setSpacing(0);
        auto* brand = new QLabel(QStringLiteral("Tijorix"), header);
        QFont bf = AppTheme::uiFont(13);
        bf.setBold(true);
        brand->setFont(bf);
        auto* tag = new QLabel(QStringLiteral("Business Ko Mila Duviv Uruver"), header);
        tag->setFont(AppTheme::uiFont(8));
        tag->setWordWrap(true);  // two short lines rather than a cut one
        tag->setStyleSheet(QStringLiteral("color: %1;").arg(c.textMuted.name()));
        names->addWidget(brand);
        names->addWidget(tag);
        top->addLayout(names, 1);
        toggle_ = iconButton(QStringLiteral("«"), QStringLiteral("Collapse Sidebar (Ctrl+B)"), header);
        top->addWidget(toggle_, 0, Qt::AlignTop);
        hv->addLayout(top);
        hv->addWidget(new StatusPill(QStringLiteral("Offline SQLite Active"), PillTone::Success, QStringLiteral("●"), header),
                      0, Qt::AlignLeft);
    }
    // Both branches above have set toggle_, so one connection serves the two header forms.
    connect(toggle_, &QToolButton::clicked, this, &AppSidebar::toggleRequested);
    root_->addWidget(header);

    // Entries.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("sidebarList"));
    // The object name in the selector limits the second background rule to the list itself, so the
    // entries inside do not take it on.
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: %1; border: none; } QWidget#sidebarList { background: %1; }")
                               .arg(c.surface.name()));
    auto* lv = new QVBoxLayout(list);
    lv->setContentsMargins(collapsed_ ? 4 : 8, 4, collapsed_ ? 4 : 8, 8);
    lv->setSpacing(1);
    bool first = true;
    for (const NavSectionView& section : sections) {
        // Collapsed, there is no room for section names, so a gap of 10 pixels parts the sections,
        // with none before the first. Expanded, the heading carries the gap as top padding: 4
        // pixels for the first section, 12 for later ones.
        if (collapsed_) {
            if (!first) lv->addSpacing(10);
        } else {
            auto* label = new QLabel(section.label, list);
            label->setFont(AppTheme::eyebrow());
            label->setStyleSheet(QStringLiteral("color: %1; padding: %2px 8px 4px 8px;")
                                     .arg(c.textMuted.name())
                                     .arg(first ? 4 : 12));
            lv->addWidget(label);
        }
        first = false;
        for (const NavEntryView& e : section.entries) {
            auto* b = new NavEntryButton(e.item, collapsed_ ? NavEntryButton::Style::SidebarCollapsed
                                                            : NavEntryButton::Style::Sidebar,
                                         e.active, e.available, list);
            // The handler runs long after this loop, when the caller's list may be gone, so it
            // captures its own copy of the item.
            const NavItem item = e.item;
            connect(b, &QAbstractButton::clicked, this, [this, item] { Q_EMIT entryTriggered(item); });
            buttons_ << b;
            lv->addWidget(b);
        }
    }
    // Takes up spare height so that a short list stays at the top instead of spreading out.
    lv->addStretch(1);
    scroll_->setWidget(list);
    // Only the scroll area has a stretch factor, so it receives the spare height and the footer
    // stays at the bottom.
    root_->addWidget(scroll_, 1);

    // Footer.
    auto* footer = new QWidget(this);
    // The two branches have different pointer types; casting one to the common base gives the
    // conditional a single type. The buttons stack when collapsed and sit side by side otherwise.
    auto* fl = collapsed_ ? static_cast<QBoxLayout*>(new QVBoxLayout(footer)) : new QHBoxLayout(footer);
    fl->setContentsMargins(10, 8, 10, 12);
    fl->setSpacing(6);
    if (!collapsed_) {
        auto* avatar = new QLabel(QStringLiteral("AD"), footer);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setFixedSize(34, 34);
        // A radius of 17 is half the 34-pixel side, which turns the square label into a circle.
        avatar->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 17px; font-weight: 700;")
                                  .arg(AppTheme::blend(c.brand, c.surface, 0.18).name(), c.brand.name()));
        fl->addWidget(avatar);
        auto* who = new QVBoxLayout;
        who->setSpacing(0);
        auto* op = new QLabel(QStringLiteral("Operator Counter"), footer);
        QFont of = AppTheme::uiFont(9.5);
        of.setBold(true);
        op->setFont(of);
        op->setWordWrap(true);
        auto* role = new QLabel(QStringLiteral("Proprietor / Admin"), footer);
        role->setFont(AppTheme::uiFont(8));
        role->setWordWrap(true);
        role->setStyleSheet(QStringLiteral("color: %1;").arg(c.textMuted.name()));
        who->addWidget(op);
        who->addWidget(role);
        fl->addLayout(who, 1);
    }
    // The glyph shows the theme a click leads to: a sun while dark, a moon while light.
    theme_ = iconButton(c.dark ? QStringLiteral("☀") : QStringLiteral("☾"),
                        collapsed_ ? QStringLiteral("Toggle Theme") : QStringLiteral("Theme"), footer);
    logout_ = iconButton(QStringLiteral("⏻"), QStringLiteral("Logout"), footer);
    logout_->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(c.danger.name()));
    fl->addWidget(theme_, 0, Qt::AlignHCenter);
    fl->addWidget(logout_, 0, Qt::AlignHCenter);
    connect(theme_, &QToolButton::clicked, this, &AppSidebar::themeRequested);
    connect(logout_, &QToolButton::clicked, this, &AppSidebar::logoutRequested);
    root_->addWidget(footer);
}

// Reads the colours on every paint, so a repaint is enough for the background and the edge line to
// follow the theme.
void AppSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ThemeColors& c = AppTheme::colors(this);
    p.fillRect(rect(), c.surface);
    p.setPen(c.border);
    p.drawLine(rect().topRight(), rect().bottomRight());
}

}  // namespace tijorix::ui
