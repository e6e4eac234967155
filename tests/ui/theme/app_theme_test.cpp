/*
 * Pins down what AppTheme hands to the interface: exact colours of both schemes, pill tones, and
 * properties of the fonts. Colour tables are compared as text, while the button test shows a
 * window and reads back a painted pixel. applyTo() themes one window, and lookups that take a
 * widget answer for the window it sits in, so the theme has to be applied before anything is read.
 */
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tijorix::ui;

namespace {

TEST(AppTheme, BrandColoursOfBothSchemes) {
    // The member pointer lets one row check the same field in both schemes. QColor::name() gives
    // lower-case #rrggbb without alpha, so the table must be written that way and transparency is
    // not compared.
    struct Role {
        const char* name;
        QColor ThemeColors::*field;
        const char* light;
        const char* dark;
    };
    const Role roles[] = {
        {"primary", &ThemeColors::brand, "#0f766e", "#14b8a6"},
        {"primary container", &ThemeColors::brandSoft, "#e6f4f2", "#134e4a"},
        {"secondary", &ThemeColors::accent, "#f59e0b", "#fbbf24"},
        {"surface", &ThemeColors::surface, "#ffffff", "#121c2e"},
        {"text primary", &ThemeColors::text, "#0f172a", "#e8edf5"},
        {"text secondary", &ThemeColors::textMuted, "#64748b", "#8c9bb5"},
        {"lines", &ThemeColors::border, "#e5e9ef", "#23324a"},
        {"error", &ThemeColors::danger, "#dc2626", "#f87171"},
    };
    for (const Role& r : roles) {
        EXPECT_EQ((lightColors().*r.field).name(), QLatin1String(r.light)) << r.name;
        EXPECT_EQ((darkColors().*r.field).name(), QLatin1String(r.dark)) << r.name;
    }
    EXPECT_FALSE(lightColors().dark);
    EXPECT_TRUE(darkColors().dark);
    // Compares addresses: colorsFor() must return the shared scheme object, and an equal copy
    // would fail.
    EXPECT_EQ(&colorsFor(true), &darkColors());
}

TEST(AppTheme, ToneColoursInBothThemes) {
    struct ToneCase {
        PillTone tone;
        const char* fgLight;
        const char* bgLight;
        const char* fgDark;  // nullptr: same as light
        const char* bgDark;  // nullptr: derived, must be dark
    };
    // Primary repeats brand and brandSoft of each scheme. Danger keeps #dc2626 on dark although
    // ThemeColors::danger turns to #f87171 there, so a pill tone need not follow the theme field
    // of the same name.
    const ToneCase cases[] = {
        {PillTone::Neutral, "#64748b", "#f1f4f8", "#8c9bb5", "#1a2740"},
        {PillTone::Success, "#15a34a", "#e9f7ef", nullptr, nullptr},
        {PillTone::Warning, "#d97706", "#fef6e7", nullptr, nullptr},
        {PillTone::Danger, "#dc2626", "#fdeded", nullptr, nullptr},
        {PillTone::Info, "#2563eb", "#edf3fe", nullptr, nullptr},
        {PillTone::Primary, "#0f766e", "#e6f4f2", "#14b8a6", "#134e4a"},
    };
    for (const ToneCase& c : cases) {
        const ToneColors light = AppTheme::toneColors(c.tone, false);
        const ToneColors dark = AppTheme::toneColors(c.tone, true);
        const int i = int(c.tone);
        EXPECT_EQ(light.foreground.name(), QLatin1String(c.fgLight)) << i;
        EXPECT_EQ(light.background.name(), QLatin1String(c.bgLight)) << i;
        EXPECT_EQ(dark.foreground.name(), QLatin1String(c.fgDark ? c.fgDark : c.fgLight)) << i;
        // lightness() is the mean of the largest and smallest channel, from 0 to 255: the light
        // #e9f7ef gives 240, the dark #134e4a gives 48, so 80 lies well between them.
        if (c.bgDark) EXPECT_EQ(dark.background.name(), QLatin1String(c.bgDark)) << i;
        else EXPECT_LT(dark.background.lightness(), 80) << i;
    }
}

TEST(AppTheme, WidgetsFollowTheThemeOfTheirWindow) {
    QWidget lightWindow, darkWindow;
    AppTheme::applyTo(&lightWindow, false);
    AppTheme::applyTo(&darkWindow, true);
    // A grandchild with no theme of its own, so the answer has to come through its ancestors. The
    // window owns both widgets and deletes them.
    auto* inner = new QWidget(new QWidget(&darkWindow));
    EXPECT_TRUE(AppTheme::isDark(inner));
    EXPECT_EQ(AppTheme::textPrimary(inner), darkColors().text);
    EXPECT_EQ(AppTheme::line(inner), darkColors().border);
    EXPECT_FALSE(AppTheme::isDark(&lightWindow));
    EXPECT_EQ(AppTheme::textSecondary(&lightWindow), lightColors().textMuted);

    // Switching the window's theme switches what its children read.
    AppTheme::applyTo(&darkWindow, false);
    EXPECT_FALSE(AppTheme::isDark(inner));
}

TEST(AppTheme, PrimaryButtonIsFilledWithTheBrandColourInEachTheme) {
    for (const bool dark : {false, true}) {
        QWidget window;
        AppTheme::applyTo(&window, dark);
        auto* button = new QPushButton(QStringLiteral("Save"), &window);
        // Any property name is accepted here, so a misspelt one would show up only as a wrong
        // colour below.
        button->setProperty("tjxVariant", QStringLiteral("primary"));
        (new QVBoxLayout(&window))->addWidget(button);
        tijorix::ui::testing::showAt(window, 200, 80);
        // Grabs the button and not the window, so the pixel position below counts from the
        // button's own corner.
        const QImage shot = button->grab().toImage();
        // A point inside the padding, left of the text and clear of the corner.
        const QColor fill = shot.pixelColor(8, shot.height() / 2);
        EXPECT_EQ(fill.name(), colorsFor(dark).brand.name()) << (dark ? "dark" : "light");
    }
}

TEST(AppTheme, FontCarriesEveryInterfaceScriptAndTheRupeeSign) {
    const QFontMetrics fm(AppTheme::uiFont());
    const struct {
        const char* script;
        char32_t sample;
    } samples[] = {
        {"Latin", U'A'},       {"Rupee", U'₹'},     {"Devanagari", U'क'}, {"Gujarati", U'ક'},
        {"Tamil", U'க'},       {"Telugu", U'క'},    {"Bengali", U'ক'},    {"Kannada", U'ಕ'},
        {"Malayalam", U'ക'},   {"Odia", U'କ'},      {"Emoji", U'🛒'},
    };
    // The cart lies above U+FFFF and does not fit one QChar, hence char32_t samples and
    // inFontUcs4().
    for (const auto& s : samples) EXPECT_TRUE(fm.inFontUcs4(s.sample)) << s.script;
}

TEST(AppTheme, FigureDigitsShareOneWidthSoColumnsLineUp) {
    // QFontMetricsF keeps fractions of a pixel; QFontMetrics would round and could hide a small
    // difference between digits.
    const QFontMetricsF fm(AppTheme::money(15));
    const qreal one = fm.horizontalAdvance(QLatin1Char('1'));
    for (const QChar d : QStringLiteral("0123456789")) EXPECT_DOUBLE_EQ(fm.horizontalAdvance(d), one) << d.toLatin1();
    EXPECT_TRUE(AppTheme::money(15).bold());
    EXPECT_DOUBLE_EQ(AppTheme::eyebrow().pointSizeF(), 10.5);
    EXPECT_TRUE(AppTheme::eyebrow().bold());
}

}  // namespace
