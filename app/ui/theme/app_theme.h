#pragma once

#include <QColor>
#include <QString>

namespace tijorix::ui {

// The colour scheme of one theme (light or dark).
struct ThemeColors {
    bool dark = false;
    QColor background;
    QColor surface;
    QColor surfaceAlt;
    QColor text;
    QColor textMuted;
    QColor brand;
    QColor brandSoft;
    QColor accent;
    QColor danger;
    QColor success;
    QColor warning;
    QColor border;
};

const ThemeColors& lightColors();
const ThemeColors& darkColors();
inline const ThemeColors& colorsFor(bool dark) { return dark ? darkColors() : lightColors(); }

// Font families that carry Latin, Devanagari and the other Indian scripts.
QString uiFontFamilies();

}  // namespace tijorix::ui
