/*
 * Supplies the light and dark colour schemes and turns one of them into what Qt needs: a palette,
 * a style sheet and fonts, set on the whole application or on one window. Applying a theme also
 * leaves a dark or light mark on its target as a dynamic property. Painting code goes the other
 * way: it passes its widget, and the nearest mark picks the scheme to draw with. The schemes are
 * constants built on first use; the animation switch at the end is the only variable here that
 * changes.
 */
#include "theme/app_theme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace tijorix::ui {

namespace {

// The text is parsed at run time, so a mistyped value still builds and yields an invalid QColor.
QColor hex(const char* text) { return QColor(QLatin1String(text)); }

// Marks the window (or the application) a theme was applied to. Style sheets
// may hand children a palette of their own, so the mark is what decides.
const char* kDarkProperty = "tjxDarkTheme";

}  // namespace

// The values fill ThemeColors by position, so their order must match the field order in the
// header. Two swapped colours would still compile. The object is built on the first call and lives
// until exit, so callers may keep the reference.
const ThemeColors& lightColors() {
    static const ThemeColors c{
        false,
        hex("#F5F7FA"),  // background
        hex("#FFFFFF"),  // surface
        hex("#F1F4F8"),  // surfaceAlt
        hex("#0F172A"),  // text primary
        hex("#64748B"),  // text secondary
        hex("#0F766E"),  // primary
        hex("#E6F4F2"),  // primary container
        hex("#F59E0B"),  // secondary
        hex("#DC2626"),  // error
        hex("#15A34A"),  // success
        hex("#D97706"),  // warning
        hex("#E5E9EF"),  // lines
        hex("#2563EB"),  // info
    };
    return c;
}

// Filled by position like the light scheme. Success, warning and info are the same in both; brand
// and error are brighter here to stand out on dark surfaces. The background must stay below
// lightness 128, or the palette test in isDark would take this scheme for light.
const ThemeColors& darkColors() {
    static const ThemeColors c{
        true,
        hex("#0B1322"),  // background
        hex("#121C2E"),  // surface
        hex("#1A2740"),  // surfaceAlt
        hex("#E8EDF5"),  // text primary
        hex("#8C9BB5"),  // text secondary
        hex("#14B8A6"),  // primary
        hex("#134E4A"),  // primary container
        hex("#FBBF24"),  // secondary
        hex("#F87171"),  // error
        hex("#15A34A"),  // success
        hex("#D97706"),  // warning
        hex("#23324A"),  // lines
        hex("#2563EB"),  // info
    };
    return c;
}

// The order is the fallback order: for a glyph the first family lacks, Qt looks at the next ones.
// A family for a further script belongs before the emoji and symbol fonts.
QStringList uiFontFamilyList() {
    // Noto Sans first for Latin and digits, then one family per Indian script
    // so labels in every interface language find their glyphs, then colour
    // emoji ahead of the monochrome symbol fonts so pictographs keep colour.
    return {QStringLiteral("Noto Sans"),         QStringLiteral("Noto Sans Devanagari"),
            QStringLiteral("Noto Sans Gujarati"), QStringLiteral("Noto Sans Tamil"),
            QStringLiteral("Noto Sans Telugu"),   QStringLiteral("Noto Sans Bengali"),
            QStringLiteral("Noto Sans Kannada"),  QStringLiteral("Noto Sans Malayalam"),
            QStringLiteral("Noto Sans Oriya"),    QStringLiteral("Noto Sans Gurmukhi"),
            QStringLiteral("Noto Color Emoji"),   QStringLiteral("Noto Sans Symbols"),
            QStringLiteral("Noto Sans Symbols2")};
}

// Each name is quoted because it contains spaces. The closing sans-serif stays unquoted, since
// quotes would turn the generic keyword into the name of a font.
QString uiFontFamilies() {
    QStringList quoted;
    for (const QString& f : uiFontFamilyList()) quoted << QLatin1Char('"') + f + QLatin1Char('"');
    quoted << QStringLiteral("sans-serif");
    return quoted.join(QStringLiteral(", "));
}

// Lightness is the mean of the largest and smallest colour channel. The light background #F5F7FA
// gives about 247 and the dark #0B1322 about 22, so 128 separates them with a wide gap.
bool AppTheme::isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

// The nearest mark wins: the widget itself, then its parents, then the application, and only then
// the palette. The walk uses parentWidget(), so it does not stop at a window's edge, and a dialog
// without its own mark takes the theme of the window it is parented to.
bool AppTheme::isDark(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant mark = w->property(kDarkProperty);
        if (mark.isValid()) return mark.toBool();
    }
    // Reached when no widget on the way up carries a mark, and also at once for a null widget.
    if (const QCoreApplication* app = QCoreApplication::instance()) {
        const QVariant mark = app->property(kDarkProperty);
        if (mark.isValid()) return mark.toBool();
    }
    // With no mark at all, as before a theme is applied, the palette decides. A null widget then
    // counts as light.
    return widget && isDark(widget->palette());
}

// The reference stays valid, but it names one fixed scheme. Code that keeps it across a theme
// change goes on seeing the old colours, so ask again at each paint.
const ThemeColors& AppTheme::colors(const QWidget* widget) { return colorsFor(isDark(widget)); }

// These three repeat the search for the mark on each call. Where several colours are needed at
// once, one call to colors() does the walk a single time.
QColor AppTheme::textPrimary(const QWidget* widget) { return colors(widget).text; }
QColor AppTheme::textSecondary(const QWidget* widget) { return colors(widget).textMuted; }
QColor AppTheme::line(const QWidget* widget) { return colors(widget).border; }

// Mixes each channel in proportion and ignores the alpha of both inputs. At opacity 0.18 a white
// base over black gives channels of about 46; 0 gives `onto` and 1 gives `base`.
QColor AppTheme::blend(const QColor& base, const QColor& onto, qreal opacity) {
    const qreal a = std::clamp(opacity, 0.0, 1.0);
    return QColor::fromRgbF(float(base.redF() * a + onto.redF() * (1 - a)),
                            float(base.greenF() * a + onto.greenF() * (1 - a)),
                            float(base.blueF() * a + onto.blueF() * (1 - a)));
}

// Foregrounds of the success, warning, danger and info tones are the same in both themes; only
// their backgrounds change. In the dark, success green at 18 percent over the surface lifts the
// green channel from 28 to about 52, enough to tint the pill without glare.
ToneColors AppTheme::toneColors(PillTone tone, bool dark) {
    const ThemeColors& c = colorsFor(dark);
    // Dark backgrounds not fixed by the brand are the foreground laid thinly
    // over the dark surface, so the pill reads as the same tone.
    auto darkTint = [&](const QColor& fg) { return blend(fg, c.surface, 0.18); };
    switch (tone) {
        case PillTone::Neutral:
            return {c.textMuted, dark ? hex("#1A2740") : hex("#F1F4F8")};
        case PillTone::Success:
            return {hex("#15A34A"), dark ? darkTint(hex("#15A34A")) : hex("#E9F7EF")};
        case PillTone::Warning:
            return {hex("#D97706"), dark ? darkTint(hex("#D97706")) : hex("#FEF6E7")};
        case PillTone::Danger:
            return {hex("#DC2626"), dark ? darkTint(hex("#DC2626")) : hex("#FDEDED")};
        case PillTone::Info:
            return {hex("#2563EB"), dark ? darkTint(hex("#2563EB")) : hex("#EDF3FE")};
        case PillTone::Primary:
            return {dark ? hex("#14B8A6") : hex("#0F766E"), dark ? hex("#134E4A") : hex("#E6F4F2")};
    }
    // Reached only by a value outside the enumeration, which then looks neutral. The switch has no
    // default, so a compiler can warn when a new tone lacks a case.
    return {c.textMuted, c.surfaceAlt};
}

// Radius, border width and shadow margins keep the defaults of CardDecoration; only the colours
// depend on the theme.
CardDecoration AppTheme::cardDecoration(bool dark) {
    const ThemeColors& c = colorsFor(dark);
    CardDecoration d;
    d.fill = c.surface;
    d.borderColor = c.border;
    // The last number is alpha out of 255. A dark surface hides a faint shadow, so it gets 70
    // there against 11 in the light theme.
    d.shadowColor = dark ? QColor(0, 0, 0, 70) : QColor(15, 23, 42, 11);
    return d;
}

// With the default margins, an `outer` of 200 by 100 at the origin leaves a card of 194 by 93 at
// (3, 2). Lay content out in the returned rectangle, not in `outer`.
QRectF AppTheme::paintCard(QPainter& p, const QRectF& outer, const CardDecoration& card) {
    const QMarginsF m(card.shadowMargins);
    const QRectF body = outer.marginsRemoved(m);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A soft shadow: a few widening rounded outlines, fainter as they spread,
    // shifted down a little as if lit from above.
    const int steps = 4;
    // Goes from the widest shape to the narrowest, growing 3, 2.25, 1.5 and 0.75 pixels at 25, 50,
    // 75 and 100 percent of the shadow's alpha. The shapes are filled, so they add up near the
    // card. With the shift of 1.5 the widest reaches 1.5 above, 4.5 below and 3 to each side,
    // inside the default margins. More growth or shift needs larger margins, or the shadow leaves
    // `outer`.
    for (int i = steps; i >= 1; --i) {
        QColor s = card.shadowColor;
        s.setAlphaF(float(card.shadowColor.alphaF() * (1.0 - (i - 1) / qreal(steps))));
        const qreal grow = i * 0.75;
        p.setBrush(s);
        p.drawRoundedRect(body.adjusted(-grow, -grow + 1.5, grow, grow + 1.5), card.radius + grow,
                          card.radius + grow);
    }
    // A pen straddles its path, so the path moves in by half the border width to keep the stroke
    // inside the card. A border of 1 on radius 16 is drawn at inset 0.5 with radius 15.5, which
    // leaves the outer edge at 16.
    const qreal half = card.borderWidth / 2.0;
    p.setBrush(card.fill);
    // Width 0 needs an explicit NoPen, because Qt draws a pen of width 0 as a one-pixel line.
    p.setPen(card.borderWidth > 0 ? QPen(card.borderColor, card.borderWidth) : QPen(Qt::NoPen));
    p.drawRoundedRect(body.adjusted(half, half, -half, -half), card.radius - half, card.radius - half);
    p.restore();
    return body;
}

QFont AppTheme::uiFont(qreal pointSize) {
    QFont f;
    f.setFamilies(uiFontFamilyList());
    f.setPointSizeF(pointSize);
    // The hint guides Qt's choice of a substitute when the listed families are not installed.
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont AppTheme::money(qreal pointSize, QFont::Weight weight) {
    // Noto Sans draws its lining digits on one common advance, so columns of
    // figures line up; the slight negative spacing keeps large totals compact.
    QFont f = uiFont(pointSize);
    f.setWeight(weight);
    // Percentage spacing scales every advance alike, so 10 pixels become 9.8 for each digit and
    // columns stay aligned.
    f.setLetterSpacing(QFont::PercentageSpacing, 98);
    return f;
}

QFont AppTheme::eyebrow() {
    QFont f = uiFont(10.5);
    f.setWeight(QFont::Bold);
    // Absolute spacing is in pixels and does not grow with the font size.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return f;
}

// Fills all three colour groups, so inactive windows look like active ones and only the text roles
// fade when disabled.
QPalette AppTheme::palette(const ThemeColors& c) {
    QPalette p;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        // Disabled text is 40 percent text over the surface; in the light theme its red channel
        // goes from 15 to 159.
        const QColor text = off ? blend(c.text, c.surface, 0.4) : c.text;
        // isDark reads this role when it finds no mark, so it must hold the page background of the
        // scheme.
        p.setColor(group, QPalette::Window, c.background);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, c.surface);
        p.setColor(group, QPalette::AlternateBase, c.surfaceAlt);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::PlaceholderText, c.textMuted);
        p.setColor(group, QPalette::Button, c.surface);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Highlight, c.brand);
        // The dark theme's brand colour is bright, so text on it is nearly black instead of white.
        p.setColor(group, QPalette::HighlightedText, c.dark ? hex("#04201D") : QColor(Qt::white));
        p.setColor(group, QPalette::ToolTipBase, c.dark ? hex("#E8EDF5") : hex("#0F172A"));
        p.setColor(group, QPalette::ToolTipText, c.dark ? hex("#0F172A") : hex("#F8FAFC"));
        p.setColor(group, QPalette::Link, c.brand);
        p.setColor(group, QPalette::LinkVisited, c.brand.darker(120));
        p.setColor(group, QPalette::Light, c.surface.lighter(110));
        p.setColor(group, QPalette::Midlight, c.surfaceAlt);
        p.setColor(group, QPalette::Mid, c.border);
        p.setColor(group, QPalette::Dark, c.border.darker(130));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0, 90));
    }
    return p;
}

// Derives the state colours, then fills them into a template of %NAME% tokens. Buttons choose
// their look through the tjxVariant property. Qt matches it when a widget is polished, so a later
// change shows only after the widget is polished again.
QString AppTheme::styleSheet(const ThemeColors& c) {
    const QString onPrimary = c.dark ? QStringLiteral("#04201D") : QStringLiteral("#FFFFFF");
    // Hover and press move away from the page: brighter in the dark, darker in the light. The
    // light brand's strongest channel, 118, drops to about 105 on hover and 94 when pressed.
    const QColor primaryHover = c.dark ? c.brand.lighter(112) : c.brand.darker(112);
    const QColor primaryPressed = c.dark ? c.brand.lighter(125) : c.brand.darker(125);
    // These tints are mixed to opaque colours because name() below writes #RRGGBB and would lose
    // any alpha.
    const QColor hover = c.dark ? blend(c.text, c.surface, 0.06) : blend(c.text, c.surface, 0.04);
    const QColor pressed = c.dark ? blend(c.text, c.surface, 0.12) : blend(c.text, c.surface, 0.08);
    const QColor dangerSoft = blend(c.danger, c.surface, c.dark ? 0.18 : 0.08);
    const QColor disabledText = blend(c.text, c.surface, 0.38);
    const QColor disabledFill = blend(c.text, c.surface, 0.08);
    const QColor handle = blend(c.textMuted, c.surface, 0.45);

    // Buttons take their height from font and padding. A min-height here
    // would replace every button's own minimum height when the sheet is
    // applied, squashing buttons that hold a layout (two-line rows).
    QString s = QStringLiteral(R"(
QToolTip { background: %TIPBG%; color: %TIPFG%; border: none; border-radius: 6px; padding: 5px 8px; }

QPushButton {
    background: %SURFACE%; color: %TEXT%; border: 1px solid %LINE%; border-radius: 10px;
    padding: 7px 14px; font-weight: 600;
}
QPushButton:hover { background: %HOVER%; }
QPushButton:pressed { background: %PRESSED%; }
QPushButton:focus { border-color: %PRIMARY%; }
QPushButton:disabled { color: %DISTEXT%; background: %DISFILL%; border-color: %DISFILL%; }
QPushButton:default, QPushButton[tjxVariant="primary"] {
    background: %PRIMARY%; color: %ONPRIMARY%; border: 1px solid %PRIMARY%;
}
QPushButton:default:hover, QPushButton[tjxVariant="primary"]:hover { background: %PRIMARYHOVER%; border-color: %PRIMARYHOVER%; }
QPushButton:default:pressed, QPushButton[tjxVariant="primary"]:pressed { background: %PRIMARYPRESSED%; }
QPushButton[tjxVariant="primary"]:disabled { color: %DISTEXT%; background: %DISFILL%; border-color: %DISFILL%; }
QPushButton[tjxVariant="tonal"] { background: %PRIMARYSOFT%; color: %PRIMARY%; border: 1px solid %PRIMARYSOFT%; }
QPushButton[tjxVariant="danger"] { background: %DANGERSOFT%; color: %DANGER%; border: 1px solid %DANGERSOFT%; }
QPushButton[tjxVariant="text"], QPushButton:flat {
    background: transparent; color: %PRIMARY%; border: 1px solid transparent; padding: 6px 10px;
}
QPushButton[tjxVariant="text"]:hover, QPushButton:flat:hover { background: %HOVER%; }

QToolButton { background: transparent; color: %TEXT%; border: 1px solid transparent; border-radius: 10px; padding: 5px; }
QToolButton:hover { background: %HOVER%; }
QToolButton:pressed { background: %PRESSED%; }
QToolButton:checked { background: %PRIMARYSOFT%; color: %PRIMARY%; }

QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QComboBox {
    background: %SURFACE%; color: %TEXT%; border: 1px solid %LINE%; border-radius: 10px;
    padding: 6px 10px; selection-background-color: %PRIMARY%; selection-color: %ONPRIMARY%;
}
QLineEdit:hover, QPlainTextEdit:hover, QTextEdit:hover, QSpinBox:hover, QDoubleSpinBox:hover,
QDateEdit:hover, QComboBox:hover { border-color: %HANDLE%; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QDateEdit:focus, QComboBox:focus { border: 1px solid %PRIMARY%; }
QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled { color: %DISTEXT%; background: %ALT%; }
QComboBox::drop-down { border: none; width: 24px; }
QComboBox QAbstractItemView {
    background: %SURFACE%; color: %TEXT%; border: 1px solid %LINE%; border-radius: 8px; padding: 4px;
    selection-background-color: %PRIMARYSOFT%; selection-color: %TEXT%; outline: none;
}

QCheckBox, QRadioButton { color: %TEXT%; spacing: 8px; }

QTabBar { qproperty-drawBase: 0; background: transparent; }
QTabBar::tab {
    background: transparent; color: %MUTED%; border: none; border-bottom: 2px solid transparent;
    padding: 8px 14px; margin-right: 4px; font-weight: 600;
}
QTabBar::tab:hover { color: %TEXT%; }
QTabBar::tab:selected { color: %PRIMARY%; border-bottom: 2px solid %PRIMARY%; }
QTabWidget::pane { border: none; }

QMenu { background: %SURFACE%; color: %TEXT%; border: 1px solid %LINE%; border-radius: 10px; padding: 6px; }
QMenu::item { padding: 7px 18px; border-radius: 6px; }
QMenu::item:selected { background: %PRIMARYSOFT%; color: %TEXT%; }
QMenu::separator { height: 1px; background: %LINE%; margin: 4px 8px; }

QTableView, QTreeView, QListView {
    background: %SURFACE%; alternate-background-color: %ALT%; color: %TEXT%; border: 1px solid %LINE%;
    border-radius: 12px; gridline-color: %LINE%; selection-background-color: %PRIMARYSOFT%;
    selection-color: %TEXT%; outline: none;
}
QHeaderView::section {
    background: %ALT%; color: %MUTED%; border: none; border-bottom: 1px solid %LINE%;
    padding: 6px 8px; font-weight: 700;
}

QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: %HANDLE%; border-radius: 3px; min-height: 32px; margin: 0 2px; }
QScrollBar::handle:horizontal { background: %HANDLE%; border-radius: 3px; min-width: 32px; margin: 2px 0; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

QScrollArea { background: transparent; border: none; }
QProgressBar { background: %ALT%; border: none; border-radius: 4px; height: 8px; text-align: center; color: %TEXT%; }
QProgressBar::chunk { background: %PRIMARY%; border-radius: 4px; }
QDialog { background: %SURFACE%; }
)");
    // Each token used in the sheet needs an entry here; an unlisted one would stay in the text as
    // invalid CSS.
    const QList<std::pair<const char*, QString>> vars{
        {"%TIPBG%", c.dark ? QStringLiteral("#E8EDF5") : QStringLiteral("#0F172A")},
        {"%TIPFG%", c.dark ? QStringLiteral("#0F172A") : QStringLiteral("#F8FAFC")},
        {"%SURFACE%", c.surface.name()},
        {"%ALT%", c.surfaceAlt.name()},
        {"%TEXT%", c.text.name()},
        {"%MUTED%", c.textMuted.name()},
        {"%LINE%", c.border.name()},
        {"%HOVER%", hover.name()},
        {"%PRESSED%", pressed.name()},
        {"%PRIMARYHOVER%", primaryHover.name()},
        {"%PRIMARYPRESSED%", primaryPressed.name()},
        {"%PRIMARYSOFT%", c.brandSoft.name()},
        {"%PRIMARY%", c.brand.name()},
        {"%ONPRIMARY%", onPrimary},
        {"%DANGERSOFT%", dangerSoft.name()},
        {"%DANGER%", c.danger.name()},
        {"%DISTEXT%", disabledText.name()},
        {"%DISFILL%", disabledFill.name()},
        {"%HANDLE%", handle.name()},
    };
    // The order of entries does not matter: the closing % keeps %PRIMARY% from matching inside
    // %PRIMARYHOVER%, and no value contains a %.
    for (const auto& [key, value] : vars) s.replace(QLatin1String(key), value);
    return s;
}

// Windows that carry their own mark from applyTo keep their theme, since isDark meets that mark
// first.
void AppTheme::apply(QApplication& app, bool dark) {
    const ThemeColors& c = colorsFor(dark);
    // The mark goes first because the palette and sheet calls send change events, and a widget
    // that asks isDark in response must get the new answer.
    app.setProperty(kDarkProperty, dark);
    QApplication::setFont(uiFont());
    QApplication::setPalette(palette(c));
    app.setStyleSheet(styleSheet(c));
}

// Children need no mark of their own: isDark finds this one on its way up. A null window is
// ignored.
void AppTheme::applyTo(QWidget* window, bool dark) {
    if (!window) return;
    const ThemeColors& c = colorsFor(dark);
    window->setProperty(kDarkProperty, dark);
    window->setFont(uiFont());
    window->setPalette(palette(c));
    // Makes the window paint its own palette background; the sheet has no background rule for a
    // plain QWidget.
    window->setAutoFillBackground(true);
    window->setStyleSheet(styleSheet(c));
}

namespace {
// One switch for the whole process, on at start and not stored between runs.
bool gAnimations = true;
}  // namespace

void AppTheme::setAnimationsEnabled(bool enabled) { gAnimations = enabled; }
bool AppTheme::animationsEnabled() { return gAnimations; }
// The switch is read at the moment of the call, so ask when a transition starts: 200 gives 200, or
// 0 while motion is off.
int AppTheme::animationMs(int ms) { return gAnimations ? ms : 0; }

}  // namespace tijorix::ui
