#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;
class QPainter;
class QRectF;
class QWidget;

namespace tijorix::ui {

// The colour scheme of one theme (light or dark). The named roles below are
// the brand's fixed colours; everything else on screen is derived from them.
struct ThemeColors {
    bool dark = false;
    QColor background;  // page behind the cards
    QColor surface;     // cards, bars, dialogs
    QColor surfaceAlt;  // quiet fills: inputs, hovered rows, neutral pills
    QColor text;        // text primary
    QColor textMuted;   // text secondary
    QColor brand;       // primary (brand teal)
    QColor brandSoft;   // primary container
    QColor accent;      // secondary (amber)
    QColor danger;      // error
    QColor success;
    QColor warning;
    QColor border;      // lines and outlines
    QColor info;

    // The same colours under their role names.
    const QColor& primary() const { return brand; }
    const QColor& primaryContainer() const { return brandSoft; }
    const QColor& secondary() const { return accent; }
    const QColor& textPrimary() const { return text; }
    const QColor& textSecondary() const { return textMuted; }
    const QColor& line() const { return border; }
    const QColor& error() const { return danger; }
};

const ThemeColors& lightColors();
const ThemeColors& darkColors();
inline const ThemeColors& colorsFor(bool dark) { return dark ? darkColors() : lightColors(); }

// Font families that carry Latin, Devanagari and the other Indian scripts,
// as one comma-separated list (style-sheet form) and as a list.
QString uiFontFamilies();
QStringList uiFontFamilyList();

// Tones shared by status pills and inline alerts, in this order.
enum class PillTone { Neutral, Success, Warning, Danger, Info, Primary };

struct ToneColors {
    QColor foreground;
    QColor background;
};

// The look of a card: rounded 16-pixel corners, a 1-pixel border and a soft
// shadow that falls inside `shadowMargins` around the card.
struct CardDecoration {
    qreal radius = 16;
    qreal borderWidth = 1;
    QColor fill;
    QColor borderColor;
    QColor shadowColor;
    QMargins shadowMargins{3, 2, 3, 5};
};

// Theme functions used by every screen. A widget's theme follows its palette:
// applying a theme (to the application or to one window) sets both palette
// and style sheet, and painted components read their colours at paint time.
class AppTheme {
public:
    static bool isDark(const QPalette& palette);
    static bool isDark(const QWidget* widget);
    static const ThemeColors& colors(const QWidget* widget);

    static QColor textPrimary(const QWidget* widget);
    static QColor textSecondary(const QWidget* widget);
    static QColor line(const QWidget* widget);

    static ToneColors toneColors(PillTone tone, bool dark);

    static CardDecoration cardDecoration(bool dark);
    // Paints a card into `outer` (shadow included; the card itself is inset by
    // the shadow margins). Returns the card's own rectangle.
    static QRectF paintCard(QPainter& painter, const QRectF& outer, const CardDecoration& card);

    // The base font with the Indian-script fallbacks, at the given size.
    static QFont uiFont(qreal pointSize = 10.5);
    // Figures: bold, tabular digits, slightly tight letter spacing.
    static QFont money(qreal pointSize, QFont::Weight weight = QFont::Bold);
    // Small bold secondary caption with wide letter spacing (10.5 points).
    static QFont eyebrow();

    static QPalette palette(const ThemeColors& c);
    static QString styleSheet(const ThemeColors& c);

    // Applies palette, style sheet and font to the whole application.
    static void apply(QApplication& app, bool dark);
    // Applies palette and style sheet to one window (and its children).
    static void applyTo(QWidget* window, bool dark);

    // `base` over `onto` with the given opacity, as an opaque colour.
    static QColor blend(const QColor& base, const QColor& onto, qreal opacity);

    // Motion of the chrome (drawer slide, sidebar width, alert banner, theme
    // cross-fade). Switched off, every transition lands at once: tests and
    // screen grabs see the end state without waiting.
    static void setAnimationsEnabled(bool enabled);
    static bool animationsEnabled();
    // The duration to use for a transition of `ms`: `ms`, or 0 when off.
    static int animationMs(int ms);
};

}  // namespace tijorix::ui
