/*
 * Builds the small card widgets one by one and checks their texts, geometry and colours, and how
 * they react to width, theme, density and language. Geometry is read after showAt() has put a
 * widget on screen at a chosen size. Colours are compared with the theme's own entries or with hex
 * names; the dark theme tests apply the theme to a window first and then create the widget as its
 * child. Row density is shared by the whole process, so the key-value tests put it back when they
 * end.
 */
#include "components/brand_logo.h"
#include "components/clamped_label.h"
#include "components/drift_orb.h"
#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/icon_badge.h"
#include "components/inline_alert.h"
#include "components/key_value_row.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "components/status_pill.h"
#include "components/terminal_header.h"
#include "components/auto_fit_text.h"
#include "theme/app_theme.h"
#include "theme/layout_density.h"
#include "ui_test_util.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace tijorix::ui;
using tijorix::ui::testing::block;
using tijorix::ui::testing::showAt;

namespace {

// Renders a widget onto a canvas of a colour no component uses.
QImage renderOnMagenta(QWidget& w) {
    QImage img(w.size(), QImage::Format_ARGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    // DrawChildren alone leaves out the window background, so places the widget does not paint
    // keep the magenta fill and can be told from painted ones.
    w.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

TEST(EmptyState, ShowsIconTitleMessageAndButton) {
    auto* button = new QPushButton(QStringLiteral("Naya Bill"));
    EmptyState empty(QStringLiteral("🧾"), QStringLiteral("Abhi koi bill nahi"),
                     QStringLiteral("Pehla GST bill banao"), button);
    showAt(empty, 400, 320);
    EXPECT_EQ(empty.title(), QStringLiteral("Abhi koi bill nahi"));
    EXPECT_EQ(empty.message(), QStringLiteral("Pehla GST bill banao"));
    EXPECT_TRUE(empty.titleLabel()->isVisible());
    EXPECT_TRUE(empty.messageLabel()->isVisible());
    EXPECT_TRUE(button->isVisible());
    // Top to bottom: icon, title, message, button.
    EXPECT_LT(empty.iconBadge()->geometry().bottom(), empty.titleLabel()->geometry().top());
    EXPECT_LT(empty.titleLabel()->geometry().bottom(), empty.messageLabel()->geometry().top());
    EXPECT_LT(empty.messageLabel()->geometry().bottom(), button->geometry().top());
    EXPECT_TRUE(empty.titleLabel()->font().bold());
    EXPECT_EQ(empty.messageLabel()->effectiveColor(), lightColors().textMuted);
}

TEST(EmptyState, CompactIsSmallerAndHasNoCardFrame) {
    EmptyState full(QStringLiteral("👥"), QStringLiteral("कोई ग्राहक नहीं"), QString());
    // The null argument stands in for the button, and the final true selects the compact form.
    EmptyState compact(QStringLiteral("👥"), QStringLiteral("कोई ग्राहक नहीं"), QString(), nullptr, true);
    showAt(full, 300, 240);
    showAt(compact, 300, 240);
    EXPECT_LT(compact.iconBadge()->badgeSize(), full.iconBadge()->badgeSize());
    EXPECT_FALSE(compact.messageLabel()->isVisible());  // no message given
    // The card's border runs along the top edge in the full form only.
    const int top = AppTheme::cardDecoration(false).shadowMargins.top();
    // Sampled at mid width (150 of 300) and at the height of the top shadow margin, which is where
    // the card's frame begins.
    EXPECT_NE(renderOnMagenta(full).pixelColor(150, top), QColor(Qt::magenta));
    EXPECT_EQ(renderOnMagenta(compact).pixelColor(150, top), QColor(Qt::magenta));
}

TEST(SectionCard, TitleSubtitleActionThenContent) {
    auto* action = new QPushButton(QStringLiteral("View all"));
    QWidget* content = block(80);
    SectionCard card(QStringLiteral("Bill summary"),
                     QStringLiteral("GST split for sales inside the state; IGST applies to other states. "
                                    "यह उपशीर्षक दो पंक्तियों तक सीमित है और इससे अधिक नहीं दिखता।"),
                     action, content);
    showAt(card, 320, 400);
    EXPECT_EQ(card.title(), QStringLiteral("Bill summary"));
    EXPECT_TRUE(card.subtitleLabel()->isVisible());
    EXPECT_EQ(card.subtitleLabel()->visibleLineCount(), 2);
    // The text needs more than two lines at this width, so the rest must be replaced by an
    // ellipsis.
    EXPECT_TRUE(card.subtitleLabel()->isElided());
    EXPECT_GT(action->geometry().left(), card.titleLabel()->geometry().left());
    // Stricter than the line before, which an action overlapping the title would also pass.
    EXPECT_GE(action->geometry().left(), card.titleLabel()->geometry().right());
    EXPECT_GT(content->geometry().top(), card.subtitleLabel()->geometry().bottom());
    EXPECT_EQ(card.accent(), lightColors().brand);  // no accent given
}

TEST(SectionCard, WithoutSubtitleOnlyTheTitleShows) {
    SectionCard card(QStringLiteral("Alerts"), block(40));
    showAt(card, 300, 200);
    EXPECT_FALSE(card.subtitleLabel()->isVisible());
    // The constructor without an action leaves this null, so callers have to check it before use.
    EXPECT_EQ(card.action(), nullptr);
}

TEST(StatTile, LabelInCapitalsValueAsFigureAndDirectionalDelta) {
    StatTile up(QStringLiteral("Today's Sales"), QStringLiteral("₹1,24,560"), QStringLiteral("12% vs kal"),
                StatTile::DeltaDirection::Up, QStringLiteral("📈"));
    showAt(up, 260, 160);
    // Only the shown label is raised to capitals; the caller passes it in normal case.
    EXPECT_EQ(up.shownLabel(), QStringLiteral("TODAY'S SALES"));
    EXPECT_EQ(up.value(), QStringLiteral("₹1,24,560"));
    EXPECT_DOUBLE_EQ(up.valueText()->font().pointSizeF(), 20);
    EXPECT_TRUE(up.valueText()->font().bold());
    EXPECT_TRUE(up.deltaLabel()->isVisible());
    // The tile adds the arrow itself from the direction, so callers pass the bare text.
    EXPECT_EQ(up.shownDelta(), QStringLiteral("▲ 12% vs kal"));
    EXPECT_EQ(up.deltaLabel()->effectiveColor().name(), QStringLiteral("#15a34a"));

    // Text and direction are replaced together, and both the arrow and the colour have to follow.
    up.setDelta(QStringLiteral("3.4%"), StatTile::DeltaDirection::Down);
    EXPECT_EQ(up.shownDelta(), QStringLiteral("▼ 3.4%"));
    EXPECT_EQ(up.deltaLabel()->effectiveColor(), lightColors().danger);

    // An empty text hides the delta even though a direction is given.
    up.setDelta(QString(), StatTile::DeltaDirection::Up);
    EXPECT_FALSE(up.deltaLabel()->isVisible());
}

TEST(StatTile, BigValueShrinksInANarrowTileInsteadOfSpilling) {
    StatTile tile(QStringLiteral("बकाया उधार"), QStringLiteral("₹12,34,56,78,901.50"));
    showAt(tile, 170, 160);
    EXPECT_FALSE(tile.iconBadge()->isVisible());  // no icon given
    EXPECT_LE(tile.valueText()->geometry().right(), tile.width());
    // Below 1.0 means the value really was shrunk to fit 170 pixels; the next check makes sure it
    // stops at the lower limit.
    EXPECT_LT(tile.valueText()->scaleFactor(), 1.0);
    EXPECT_GE(tile.valueText()->scaleFactor(), AutoFitText::kMinScale);
}

TEST(StatTile, DeltaColoursFollowTheDarkTheme) {
    QWidget window;
    // The theme is on the window before the tile exists, and the tile finds it through its parent.
    AppTheme::applyTo(&window, true);
    // The two empty braces skip optional arguments to reach the parent.
    auto* tile = new StatTile(QStringLiteral("Kharcha"), QStringLiteral("₹18,240"), QStringLiteral("3%"),
                              StatTile::DeltaDirection::Down, {}, {}, &window);
    EXPECT_EQ(tile->deltaLabel()->effectiveColor(), darkColors().danger);
}

class KeyValueRowTest : public ::testing::Test {
protected:
    // The density is a singleton, so a test that left it dense would tighten the rows of whichever
    // test ran next. gtest calls this even after a fatal failure in the body.
    void TearDown() override { LayoutDensity::instance().setDense(false); }
};

TEST_F(KeyValueRowTest, MoneyValueIsRightAlignedAndNeverCut) {
    KeyValueRow row(QStringLiteral("ग्राहक का नाम और पूरा पता जो बहुत लंबा हो सकता है और आगे भी चलता है"),
                    QStringLiteral("₹12,34,567.00"), true);
    showAt(row, 260, 80);
    EXPECT_DOUBLE_EQ(row.valueText()->font().pointSizeF(), 15);
    EXPECT_TRUE(row.valueText()->font().bold());
    // QRect::right() is left + width - 1, so in a row 260 wide the value has to end at 259 to
    // touch the edge.
    EXPECT_EQ(row.valueText()->geometry().right(), row.width() - 1);
    EXPECT_FALSE(row.valueText()->isElided());
    // At least its natural width, so the value gives up no space to the long label.
    EXPECT_GE(row.valueText()->width(), row.valueText()->naturalWidth());
    // The label gives way: two lines at most, ending in an ellipsis.
    EXPECT_EQ(row.labelText()->visibleLineCount(), 2);
    EXPECT_TRUE(row.labelText()->isElided());
}

TEST_F(KeyValueRowTest, ValueColourAndPlainValues) {
    // A colour given by the caller takes the place of the default value colour.
    KeyValueRow paid(QStringLiteral("CGST"), QStringLiteral("₹900.00"), true, QColor(QStringLiteral("#15A34A")));
    EXPECT_EQ(paid.valueText()->effectiveColor().name(), QStringLiteral("#15a34a"));
    KeyValueRow plain(QStringLiteral("GSTIN"), QStringLiteral("27ABCDE1234F1Z5"));
    EXPECT_FALSE(plain.isMoney());
    // 15 is the size a money value gets, as the test above checks; a plain value must not have it.
    EXPECT_FALSE(plain.valueText()->font().pointSizeF() == 15);
    EXPECT_EQ(plain.label(), QStringLiteral("GSTIN"));
}

TEST_F(KeyValueRowTest, DenseLayoutTightensRowsAlreadyOnScreen) {
    // Set explicitly so that the relaxed numbers below do not depend on the state left behind.
    LayoutDensity::instance().setDense(false);
    KeyValueRow row(QStringLiteral("Taxable value"), QStringLiteral("₹10,000.00"), true);
    showAt(row, 300, 60);
    EXPECT_EQ(row.verticalSpacing(), 7);
    const int relaxed = row.sizeHint().height();
    LayoutDensity::instance().setDense(true);
    EXPECT_EQ(row.verticalSpacing(), 4);
    // The spacing applies above and below the text: 7 to 4 saves 3 on each side, 6 in total.
    EXPECT_EQ(row.sizeHint().height(), relaxed - 6);
    // A row made after the switch must start out dense, without a change to react to.
    KeyValueRow later(QStringLiteral("CGST"), QStringLiteral("₹900.00"), true);
    EXPECT_EQ(later.verticalSpacing(), 4);
}

TEST(StatusPill, DrawsInItsToneAndCutsLongTextOnOneLine) {
    StatusPill pill(QStringLiteral("Syncing…"), PillTone::Info, QStringLiteral("⟳"));
    EXPECT_EQ(pill.colors().foreground.name(), QStringLiteral("#2563eb"));
    EXPECT_EQ(pill.colors().background.name(), QStringLiteral("#edf3fe"));
    // Shown at exactly its size hint, which has to be enough for the whole text.
    showAt(pill, pill.sizeHint().width(), pill.sizeHint().height());
    EXPECT_EQ(pill.displayedText(), QStringLiteral("Syncing…"));

    StatusPill longPill(QStringLiteral("Verified MSME 🇮🇳 सत्यापित व्यापारी"), PillTone::Primary);
    const QSize hint = longPill.sizeHint();
    // Half the hinted width forces the text to be cut, while the height is left as hinted.
    showAt(longPill, hint.width() / 2, hint.height());
    // U+2026 is the single ellipsis character, not three dots.
    EXPECT_TRUE(longPill.displayedText().endsWith(QChar(0x2026)));
    EXPECT_EQ(longPill.height(), hint.height());  // still one line

    // The pill's own fill is the tone's background.
    const QImage img = longPill.grab().toImage();
    // Two pixels below the top at mid width, close to the edge to keep clear of the letters.
    EXPECT_EQ(img.pixelColor(img.width() / 2, 2).name(), QStringLiteral("#e6f4f2"));
}

TEST(InlineAlert, TextAndIconInTheToneColours) {
    InlineAlert alert(QStringLiteral("3 items stock me kam hain — reorder karein."), PillTone::Warning,
                      QStringLiteral("⚠"));
    showAt(alert, 300, 60);
    EXPECT_EQ(alert.text(), QStringLiteral("3 items stock me kam hain — reorder karein."));
    EXPECT_EQ(alert.textLabel()->effectiveColor().name(), QStringLiteral("#d97706"));
    EXPECT_EQ(alert.iconBadge()->effectiveForeground().name(), QStringLiteral("#d97706"));
    EXPECT_EQ(alert.iconBadge()->glyph(), QStringLiteral("⚠"));
    // The tone is changed on an alert already on screen, so the colours must update in place.
    alert.setTone(PillTone::Danger);
    EXPECT_EQ(alert.textLabel()->effectiveColor().name(), QStringLiteral("#dc2626"));
    // A long note wraps rather than being cut.
    alert.setText(QString(20, QChar(u'क')) + QStringLiteral(" ") + QString(200, QChar(u'ख')));
    // Narrower than before but much taller, to give the wrapped lines room.
    showAt(alert, 200, 400);
    // The run of 200 letters has no space in it, so fitting it into 200 pixels means breaking
    // inside a word as well.
    EXPECT_FALSE(alert.textLabel()->isElided());
    EXPECT_GT(alert.textLabel()->visibleLineCount(), 2);
}

TEST(InlineAlert, NeutralToneUsesTheSecondaryTextOfTheTheme) {
    QWidget window;
    AppTheme::applyTo(&window, true);
    auto* alert = new InlineAlert(QStringLiteral("Note"), PillTone::Neutral, QString(), &window);
    EXPECT_EQ(alert->textLabel()->effectiveColor(), darkColors().textMuted);
    // The window is not shown, so isVisible() would be false for any child. isVisibleTo() tells
    // whether the badge itself was hidden, here because no icon was given.
    EXPECT_FALSE(alert->iconBadge()->isVisibleTo(alert));
}

class TerminalHeaderTest : public ::testing::Test {
protected:
    TerminalHeaderTest() {
        auto* tabs = new QTabBar;
        tabs->addTab(QStringLiteral("Tables"));
        tabs->addTab(QStringLiteral("KOT"));
        action = new QPushButton(QStringLiteral("+ New Order"));
        header = new TerminalHeader(QStringLiteral("🍽️"), QStringLiteral("Restaurant Floor & KOT"),
                                    QStringLiteral("Visual table map & order tickets"), action, tabs,
                                    QColor(QStringLiteral("#EA580C")));
        auto* col = new QVBoxLayout(&window);
        // Without margins the header is exactly as wide as the window, so the widths 640 and 639
        // used below reach it unchanged.
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(header);
        // Takes the spare height of the window, so the header keeps its natural height at the top.
        col->addStretch(1);
    }
    QWidget window;
    QPushButton* action;
    TerminalHeader* header;
};

TEST_F(TerminalHeaderTest, ActionBesideTheTitleFrom640UnderItBelow) {
    showAt(window, 640, 300);
    EXPECT_TRUE(header->isActionBeside());
    EXPECT_GT(action->geometry().left(), header->titleLabel()->geometry().right());
    // The action starts above the subtitle's lower edge, so it stands level with the text and not
    // under it.
    EXPECT_LT(action->geometry().top(), header->subtitleLabel()->geometry().bottom());

    // One pixel under the limit moves the action below the subtitle but still above the tabs.
    showAt(window, 639, 300);
    EXPECT_FALSE(header->isActionBeside());
    EXPECT_GT(action->geometry().top(), header->subtitleLabel()->geometry().bottom());
    EXPECT_LT(action->geometry().bottom(), header->tabBar()->geometry().top());
    EXPECT_TRUE(action->isVisible());

    // Widening again must move the action back, so the layout has to work in both directions.
    showAt(window, 900, 300);
    EXPECT_TRUE(header->isActionBeside());
}

TEST_F(TerminalHeaderTest, EmojiTileTitleSubtitleAndA40PixelTabBar) {
    showAt(window, 800, 300);
    EXPECT_EQ(header->emoji(), QStringLiteral("🍽️"));
    EXPECT_EQ(header->tabBar()->height(), 40);
    EXPECT_EQ(header->emojiTile()->tint().name(), QStringLiteral("#ea580c"));
    EXPECT_EQ(header->titleLabel()->maxLines(), 2);
    EXPECT_EQ(header->subtitleLabel()->maxLines(), 2);
    // The tabs start below the emoji tile, so they have a line of their own.
    EXPECT_GT(header->tabBar()->geometry().top(), header->emojiTile()->geometry().bottom());
}

TEST(FeatureAppBar, LogoWithoutAPageToReturnToBackButtonWithOne) {
    auto* share = new QPushButton(QStringLiteral("Share"));
    FeatureAppBar bar(QStringLiteral("Items & Products"), QStringLiteral("Price, barcode & low-stock alerts"),
                      {share});
    // Fixes the language, so the tooltip checked below does not depend on the machine's locale.
    bar.setLocale(QLocale(QLocale::English, QLocale::India));
    showAt(bar, 500, 60);
    EXPECT_FALSE(bar.backButton()->isVisible());
    EXPECT_TRUE(bar.leadingLogo()->isVisible());
    EXPECT_FALSE(bar.titleLogo()->isVisible());
    EXPECT_TRUE(share->isVisible());
    EXPECT_EQ(bar.titleLabel()->maxLines(), 1);
    EXPECT_EQ(bar.subtitleLabel()->maxLines(), 1);

    // The back button takes the place of the leading logo, and a second logo appears beside the
    // title, so the brand stays in view in both states.
    bar.setCanGoBack(true);
    EXPECT_TRUE(bar.backButton()->isVisible());
    EXPECT_FALSE(bar.leadingLogo()->isVisible());
    EXPECT_TRUE(bar.titleLogo()->isVisible());
    EXPECT_LT(bar.titleLogo()->geometry().right(), bar.titleLabel()->geometry().left());
    EXPECT_EQ(bar.backButton()->toolTip(), QStringLiteral("Back"));

    QSignalSpy back(&bar, &FeatureAppBar::backRequested);
    QTest::mouseClick(bar.backButton(), Qt::LeftButton);
    // The bar reports the click and leaves the return to the previous page to whoever is
    // connected.
    EXPECT_EQ(back.count(), 1);
}

TEST(FeatureAppBar, BackTooltipInTheInterfaceLanguageAndEmptySubtitleHidden) {
    FeatureAppBar bar(QStringLiteral("ग्राहक"));
    bar.setLocale(QLocale(QLocale::Hindi, QLocale::India));
    bar.setCanGoBack(true);
    showAt(bar, 400, 60);
    EXPECT_EQ(bar.backButton()->toolTip(), QStringLiteral("वापस जाएं"));
    EXPECT_FALSE(bar.subtitleLabel()->isVisible());
    // A language change on a bar already on screen has to replace the tooltip, not just apply to
    // new bars.
    bar.setLocale(QLocale(QLocale::English, QLocale::India));
    EXPECT_EQ(bar.backButton()->toolTip(), QStringLiteral("Back"));
}

TEST(BrandLogo, SquareMarkWithRoundedCorners) {
    // A side of 64 pixels with corners rounded by 16.
    BrandLogo logo(64, 16);
    EXPECT_TRUE(logo.isLoaded());
    EXPECT_EQ(logo.size(), QSize(64, 64));
    QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
    // Starts fully transparent, so an alpha of 0 afterwards means that nothing was drawn there.
    img.fill(Qt::transparent);
    logo.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);    // the corner is cut away
    EXPECT_EQ(qAlpha(img.pixel(63, 63)), 0);
    EXPECT_EQ(qAlpha(img.pixel(4, 32)), 255);  // the mark reaches the edge midway
    // Comparing green with red tests the hue without tying the check to one exact shade.
    EXPECT_GT(img.pixelColor(6, 32).green(), img.pixelColor(6, 32).red());  // brand teal
}

TEST(DriftOrb, GlidesToTheOffsetAndBackWhileShown) {
    QWidget host;
    auto* orb = new DriftOrb(60, QColor(20, 184, 166, 90), QPointF(-30, 20), 1000, &host);
    // The widget has room for the whole path: 60 + 30 = 90 wide and 60 + 20 = 80 high.
    EXPECT_EQ(orb->sizeHint(), QSize(90, 80));
    // The offset goes 30 to the left, so the orb rests at x 30 and has that space to move into.
    EXPECT_EQ(orb->restingRect(), QRectF(30, 0, 60, 60));
    EXPECT_FALSE(orb->isDrifting());
    // Lets clicks through to whatever lies beneath the decoration.
    EXPECT_TRUE(orb->testAttribute(Qt::WA_TransparentForMouseEvents));

    showAt(host, 200, 200);
    ASSERT_TRUE(orb->isDrifting());
    QVariantAnimation* anim = orb->animation();
    // Moves the animation by hand instead of waiting; no event loop runs between these steps, so
    // real time does not disturb the values.
    anim->setCurrentTime(500);
    EXPECT_NEAR(orb->progress(), 0.5, 0.01);  // ease-in-out: halfway at half time
    anim->setCurrentTime(250);
    // Linear progress would be exactly 0.25 at a quarter of the time.
    EXPECT_LT(orb->progress(), 0.25);         // slow start
    anim->setCurrentTime(1000);               // far end reached: turns round
    EXPECT_NEAR(orb->progress(), 1.0, 1e-9);
    // Resting place plus offset: x 30 - 30 = 0 and y 0 + 20 = 20, with the size unchanged.
    EXPECT_EQ(orb->orbRect(), QRectF(0, 20, 60, 60));
    EXPECT_TRUE(orb->isDrifting());
    // The turn happens by reversing the same running animation, so the way back uses times from
    // 1000 down to 0.
    EXPECT_EQ(anim->direction(), QAbstractAnimation::Backward);
    anim->setCurrentTime(0);                  // home again: out once more
    EXPECT_EQ(orb->orbRect(), orb->restingRect());
    EXPECT_EQ(anim->direction(), QAbstractAnimation::Forward);
    EXPECT_TRUE(orb->isDrifting());

    host.hide();
    // A hidden orb must not keep its animation timer going; showing the host again starts it
    // without a further call.
    EXPECT_FALSE(orb->isDrifting());
    host.show();
    EXPECT_TRUE(orb->isDrifting());
}

}  // namespace
