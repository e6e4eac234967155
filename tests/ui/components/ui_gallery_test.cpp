// Renders every shared component in both themes to PNG files under the
// temporary folder (tijorix-ui-gallery/), so the kit can be looked at.

#include "components/adaptive_grid.h"
#include "components/brand_logo.h"
#include "components/drift_orb.h"
#include "components/empty_state.h"
#include "components/feature_app_bar.h"
#include "components/inline_alert.h"
#include "components/key_value_row.h"
#include "components/responsive_row.h"
#include "components/section_card.h"
#include "components/stat_tile.h"
#include "components/status_pill.h"
#include "components/terminal_header.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tijorix::ui;

namespace {

// Builds one long page of component samples as a child of parent. Most widgets start without a
// parent: adding one to a layout that is installed on a widget makes it that widget's child, so it
// is deleted along with the page. The order on screen follows the addWidget calls, not the order
// of construction; the pills, for example, are built well before they are placed.
QWidget* buildGallery(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* col = new QVBoxLayout(page);
    // No side margins here, so the headers run from edge to edge, while the body brings its own 20
    // on each side. The 16 at the bottom stays free of widgets, and the test's corner sample falls
    // inside it.
    col->setContentsMargins(0, 0, 0, 16);
    col->setSpacing(14);

    auto* back = new FeatureAppBar(QStringLiteral("Items & Products"),
                                   QStringLiteral("Price, barcode & low-stock alerts"),
                                   {new QPushButton(QStringLiteral("Export"))});
    back->setCanGoBack(true);
    col->addWidget(back);
    col->addWidget(new FeatureAppBar(QStringLiteral("Tijorix"), QStringLiteral("दुकान का हिसाब")));

    auto* tabs = new QTabBar;
    tabs->addTab(QStringLiteral("Tables"));
    tabs->addTab(QStringLiteral("KOT"));
    tabs->addTab(QStringLiteral("Menu"));
    col->addWidget(new TerminalHeader(QStringLiteral("🍽️"), QStringLiteral("Restaurant Floor & KOT"),
                                      QStringLiteral("Visual table map & order tickets"),
                                      new QPushButton(QStringLiteral("+ New Order")), tabs,
                                      QColor(QStringLiteral("#EA580C"))));

    auto* body = new QWidget;
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(20, 0, 20, 0);
    b->setSpacing(14);

    // The last amount is much longer than the other two, which shows how a tile copes with a value
    // that may not fit.
    QList<QWidget*> tiles{
        new StatTile(QStringLiteral("Today's Sales"), QStringLiteral("₹1,24,560"), QStringLiteral("12% vs kal"),
                     StatTile::DeltaDirection::Up, QStringLiteral("📈")),
        new StatTile(QStringLiteral("Kharcha"), QStringLiteral("₹18,240"), QStringLiteral("3.4%"),
                     StatTile::DeltaDirection::Down, QStringLiteral("💸"), QColor(QStringLiteral("#F59E0B"))),
        new StatTile(QStringLiteral("बकाया उधार"), QStringLiteral("₹12,34,56,789.50"), {},
                     StatTile::DeltaDirection::Up, QStringLiteral("🧾"), QColor(QStringLiteral("#2563EB"))),
    };
    // With a minimum of 200 per tile, a window of 1100 leaves 1060 and reaches the limit of three
    // columns, while 380 leaves 340 and gives one.
    b->addWidget(new AdaptiveGrid(tiles, 200, 12));

    auto* pills = new QWidget;
    auto* pr = new QHBoxLayout(pills);
    pr->setContentsMargins(0, 0, 0, 0);
    pr->addWidget(new StatusPill(QStringLiteral("Neutral"), PillTone::Neutral));
    pr->addWidget(new StatusPill(QStringLiteral("Paid"), PillTone::Success, QStringLiteral("✓")));
    pr->addWidget(new StatusPill(QStringLiteral("Low stock"), PillTone::Warning, QStringLiteral("⚠")));
    pr->addWidget(new StatusPill(QStringLiteral("Overdue"), PillTone::Danger));
    pr->addWidget(new StatusPill(QStringLiteral("Syncing…"), PillTone::Info));
    pr->addWidget(new StatusPill(QStringLiteral("SQLite Core"), PillTone::Primary, QStringLiteral("●")));
    // The stretch swallows the spare width, so the pills stay together at the left instead of
    // spreading out.
    pr->addStretch(1);

    auto* details = new QWidget;
    auto* d = new QVBoxLayout(details);
    d->setContentsMargins(0, 0, 0, 0);
    d->setSpacing(0);
    d->addWidget(new KeyValueRow(QStringLiteral("Taxable value"), QStringLiteral("₹10,000.00"), true));
    d->addWidget(new KeyValueRow(QStringLiteral("CGST + SGST (18%)"), QStringLiteral("₹1,800.00"), true,
                                 QColor(QStringLiteral("#15A34A"))));
    d->addWidget(new KeyValueRow(QStringLiteral("ग्राहक का नाम और पूरा पता जो बहुत लंबा हो सकता है"),
                                 QStringLiteral("रमेश किराना स्टोर")));
    auto* action = new QPushButton(QStringLiteral("View all"));
    // The variant is a dynamic property and is set before the button is first shown. A Qt style
    // sheet that selects on a property does not notice a later change until the widget is polished
    // again.
    action->setProperty("tjxVariant", QStringLiteral("text"));
    auto* card = new SectionCard(QStringLiteral("Bill summary / बिल सारांश"),
                                 QStringLiteral("GST split for sales inside the state; IGST applies to other "
                                                "states. यह उपशीर्षक दो पंक्तियों तक सीमित है।"),
                                 action, details);

    auto* alerts = new QWidget;
    auto* a = new QVBoxLayout(alerts);
    a->setContentsMargins(0, 0, 0, 0);
    a->setSpacing(8);
    a->addWidget(new InlineAlert(QStringLiteral("Offline mode: entries are saved on this device."),
                                 PillTone::Info, QStringLiteral("ℹ")));
    a->addWidget(new InlineAlert(QStringLiteral("3 items stock me kam hain — reorder karein."),
                                 PillTone::Warning, QStringLiteral("⚠")));
    a->addWidget(new InlineAlert(QStringLiteral("GSTIN galat hai"), PillTone::Danger, QStringLiteral("✕")));
    a->addWidget(new InlineAlert(QStringLiteral("Backup ho gaya ✅"), PillTone::Success, QStringLiteral("✓")));
    auto* primary = new QPushButton(QStringLiteral("Save Bill"));
    primary->setProperty("tjxVariant", QStringLiteral("primary"));
    auto* buttons = new QWidget;
    auto* br = new QHBoxLayout(buttons);
    br->setContentsMargins(0, 0, 0, 0);
    br->addWidget(primary);
    br->addWidget(new QPushButton(QStringLiteral("Cancel")));
    auto* tonal = new QPushButton(QStringLiteral("Share"));
    tonal->setProperty("tjxVariant", QStringLiteral("tonal"));
    br->addWidget(tonal);
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(QStringLiteral("Search items…"));
    // Only the line edit has a stretch factor, so it takes the spare width and the buttons keep
    // their natural size.
    br->addWidget(edit, 1);
    a->addWidget(buttons);
    // Uses the shorter constructor, with content but neither subtitle nor action, next to the full
    // form used for the other card.
    auto* right = new SectionCard(QStringLiteral("Alerts"), alerts);

    b->addWidget(pills);
    // The two window widths fall on either side of this breakpoint: 1100 - 40 = 1060 sets the
    // cards side by side, 380 - 40 = 340 stacks them.
    b->addWidget(new ResponsiveRow({card, right}, 700));

    auto* newBill = new QPushButton(QStringLiteral("Naya Bill"));
    newBill->setProperty("tjxVariant", QStringLiteral("primary"));
    // One state has an action button and the other passes nullptr, so both forms are drawn.
    auto* empties = new ResponsiveRow(
        {new EmptyState(QStringLiteral("🧾"), QStringLiteral("Abhi koi bill nahi"),
                        QStringLiteral("Pehla GST bill banao — customer, items aur GST rate chuno."), newBill),
         new EmptyState(QStringLiteral("👥"), QStringLiteral("कोई ग्राहक नहीं"),
                        QStringLiteral("Customer jodne ke liye + dabayein."), nullptr, true)},
        600);
    b->addWidget(empties);

    auto* logos = new QWidget;
    auto* lr = new QHBoxLayout(logos);
    lr->addWidget(new BrandLogo(64, 16));
    lr->addWidget(new BrandLogo(40));
    lr->addWidget(new BrandLogo(22, 6));
    auto* orbs = new QWidget;
    // The orbs are placed with move() and belong to no layout, so they add nothing to a size hint.
    // Without a fixed size the row could squeeze this container to nothing.
    orbs->setFixedSize(220, 90);
    (new DriftOrb(60, QColor(20, 184, 166, 90), QPointF(40, 10), 4000, orbs))->move(10, 10);
    (new DriftOrb(40, QColor(245, 158, 11, 110), QPointF(-30, 20), 5000, orbs))->move(130, 10);
    lr->addWidget(orbs);
    lr->addStretch(1);
    b->addWidget(logos);

    col->addWidget(body);
    // Surplus height collects below the content instead of stretching the sections apart.
    col->addStretch(1);
    return page;
}

// mkpath also succeeds when the folder already exists, so calling this for each image is harmless.
// If the folder cannot be made, the failure surfaces as a failed save in the test.
QString galleryDir() {
    const QString dir = QDir::temp().filePath(QStringLiteral("tijorix-ui-gallery"));
    QDir().mkpath(dir);
    return dir;
}

}  // namespace

// Produces four images, two widths times two themes. The checks cover only a non-null grab, a
// successful save and the brightness of the background, so a badly drawn component passes here and
// has to be spotted by eye.
TEST(UiGallery, RendersEveryComponentInBothThemes) {
    for (const int width : {1100, 380}) {
        for (const bool dark : {false, true}) {
            // A new window for each pass keeps widget state from one theme or width out of the
            // next image; its destructor also deletes the page.
            QWidget window;
            // The theme goes on before the page is measured, since fonts and padding can alter the
            // height computed below.
            AppTheme::applyTo(&window, dark);
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(buildGallery(&window));
            const int height = window.layout()->totalHeightForWidth(width);
            // Wrapped text makes the height depend on the width, hence the height-for-width
            // figure. The larger of the two values is used so that no section ends up below its
            // minimum height.
            window.resize(width, std::max(height, window.layout()->totalMinimumSize().height()));
            window.show();
            // Lets the pending show, resize and layout events run, so the grab sees the settled
            // page.
            QApplication::processEvents();
            const QImage shot = window.grab().toImage();
            ASSERT_FALSE(shot.isNull());
            // Gives names such as gallery-dark-380.png: one file per theme and width, overwritten
            // on the next run.
            const QString file = QStringLiteral("%1/gallery-%2-%3.png")
                                     .arg(galleryDir(), dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                     .arg(width);
            EXPECT_TRUE(shot.save(file)) << file.toStdString();
            // The page behind the cards carries the theme's background.
            const QColor corner = shot.pixelColor(shot.width() - 2, shot.height() - 2);
            // Lightness runs from 0 to 255 and is split at 128: the dark theme must fall below it,
            // the light theme at or above it. This catches a theme that never reached the page
            // background.
            EXPECT_EQ(corner.lightness() < 128, dark) << file.toStdString();
        }
    }
}
