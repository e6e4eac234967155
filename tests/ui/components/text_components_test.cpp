/*
 * Tests two text widgets that meet a lack of width differently: one shrinks its text before
 * cutting it, the other wraps and cuts only when its lines run out. Many widths are fractions of
 * the natural width the widget itself reports, which keeps those expectations independent of the
 * installed font. The tests with fixed pixel widths do rely on ordinary font sizes.
 */
#include "components/auto_fit_text.h"
#include "components/clamped_label.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QFontMetricsF>
#include <cmath>
#include <gtest/gtest.h>

using namespace tijorix::ui;
using tijorix::ui::testing::showAt;

namespace {

const QString kLongHindi = QStringLiteral(
    "ग्राहक रमेश कुमार का पिछले महीने का बकाया उधार अभी तक बाकी है कृपया भुगतान करें 🙏");

// Natural width W of a text; the widget is then shown at a fraction of W.
struct FitCase {
    const char* name;
    qreal widthFactor;  // widget width / natural width
    qreal scale;        // expected drawing scale
    bool elided;
};

class AutoFitTextTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(AutoFitTextTest, ShrinksToSixtyPercentBeforeCutting) {
    const FitCase c = GetParam();
    for (const QString& text : {QStringLiteral("₹12,34,56,789.50"), kLongHindi}) {
        AutoFitText fit(text, AppTheme::money(20), Qt::AlignLeft | Qt::AlignVCenter);
        const qreal natural = fit.naturalWidth();
        ASSERT_GT(natural, 50);
        // Rounding down puts the real ratio slightly under the factor: a natural width of 210 at
        // 0.61 gives 128, or 0.6095, which the tolerance of 0.01 absorbs.
        const int width = int(std::floor(natural * c.widthFactor));
        showAt(fit, width, fit.sizeHint().height());
        EXPECT_NEAR(fit.scaleFactor(), c.scale, 0.01) << text.toStdString();
        EXPECT_EQ(fit.isElided(), c.elided) << text.toStdString();
        if (c.elided) {
            EXPECT_TRUE(fit.displayedText().endsWith(QChar(0x2026)));
            // What is drawn fits the width at the smallest scale.
            EXPECT_LE(QFontMetricsF(fit.font()).horizontalAdvance(fit.displayedText()) * fit.scaleFactor(),
                      width + 0.5);
        } else {
            EXPECT_EQ(fit.displayedText(), text);
        }
    }
}

// The names become suffixes of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Widths, AutoFitTextTest,
                         ::testing::Values(FitCase{"roomy", 1.5, 1.0, false},
                                           FitCase{"exact", 1.0, 1.0, false},
                                           FitCase{"eighty", 0.8, 0.8, false},
                                           FitCase{"sixtyOne", 0.61, 0.61, false},
                                           FitCase{"forty", 0.4, 0.6, true},
                                           FitCase{"tiny", 0.1, 0.6, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AutoFitText, AsksForItsNaturalSizeAndFollowsNewText) {
    AutoFitText fit(QStringLiteral("₹500"));
    EXPECT_EQ(fit.sizeHint().width(), int(std::ceil(fit.naturalWidth())));
    showAt(fit, 200, 30);
    EXPECT_EQ(fit.scaleFactor(), 1.0);
    // The widget is not shown or resized again after this, so the new text alone must lead to a
    // new scale.
    fit.setText(kLongHindi);
    EXPECT_EQ(fit.text(), kLongHindi);
    // Without this guard, a font narrow enough to fit the text in 200 would make the shrink check
    // below meaningless.
    ASSERT_GT(fit.naturalWidth(), 200);
    EXPECT_LT(fit.scaleFactor(), 1.0);
    EXPECT_GE(fit.scaleFactor(), AutoFitText::kMinScale);
}

TEST(ClampedLabel, LongDevanagariStopsAtItsLineLimitWithAnEllipsis) {
    ClampedLabel label(kLongHindi);
    label.setMaxLines(2);
    const qreal lineH = QFontMetricsF(label.font()).lineSpacing();
    showAt(label, 160, 200);
    EXPECT_EQ(label.visibleLineCount(), 2);
    EXPECT_TRUE(label.isElided());
    // Rounded up so a fractional spacing cannot clip the last line: two lines of 18.3 need 37, not
    // 36.
    EXPECT_EQ(label.heightForWidth(160), int(std::ceil(2 * lineH)));

    // With room enough it is whole.
    showAt(label, 2000, 200);
    EXPECT_EQ(label.visibleLineCount(), 1);
    EXPECT_FALSE(label.isElided());
}

TEST(ClampedLabel, AWordWiderThanTheBoxBreaksInsteadOfOverflowing) {
    // One "word" of 60 Devanagari letters and emoji: no space to break at.
    QString word;
    for (int i = 0; i < 20; ++i) word += QStringLiteral("कखग");
    word += QStringLiteral("🛒🛒🛒");
    ClampedLabel label(word);
    const int natural = label.naturalWidth();
    // A quarter of the natural width holds about a quarter of the text, hence at least four lines.
    // No line limit is set, so nothing may be elided.
    showAt(label, natural / 4, 400);
    EXPECT_GE(label.visibleLineCount(), 4);
    EXPECT_FALSE(label.isElided());
}

TEST(ClampedLabel, OneLineLabelCutsInsteadOfWrapping) {
    ClampedLabel label(QStringLiteral("Physical ginti, hands-free voice count"));
    label.setMaxLines(1);
    showAt(label, 80, 40);
    EXPECT_EQ(label.visibleLineCount(), 1);
    EXPECT_TRUE(label.isElided());
    // Two spare pixels keep whole-pixel rounding from forcing a cut.
    showAt(label, label.naturalWidth() + 2, 40);
    EXPECT_FALSE(label.isElided());
}

}  // namespace
