/*
 * Renders the command palette, the shortcuts dialog and the hint bar to PNG files, five pictures
 * per theme. Each theme gets a window with a plain label as the page and the hint bar below it.
 * The palette is opened over that window once per query and closed again, then the dialog is
 * opened, and the bar is grabbed last on its own.
 */
#include "grab_dir.h"
#include "commands/command_palette.h"
#include "commands/power_user_bar.h"
#include "commands/shortcuts_dialog.h"
#include "commands/command_catalog.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace tijorix::testing {
namespace {

// Pictures of the palette (over a window, with and without matches), the
// shortcuts dialog and the hint bar in both themes, for a person to look at.
using PaletteGrab = EnvTest;

TEST_F(PaletteGrab, LightAndDark) {
    const QString dir = grab::dir();
    for (bool dark : {false, true}) {
        const QString tag = dark ? QStringLiteral("dark") : QStringLiteral("light");
        ui::AppTheme::apply(*qApp, dark);
        QWidget window;
        ui::AppTheme::applyTo(&window, dark);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = new QLabel(QStringLiteral("Shop counter"), &window);
        page->setAlignment(Qt::AlignCenter);
        // The stretch of 1 gives the spare height to the label, which leaves the bar at the
        // bottom.
        layout->addWidget(page, 1);
        auto* bar = new ui::PowerUserBar(&window);
        layout->addWidget(bar);
        ui::testing::showAt(window, 1280, 760);

        // An empty query, "gst" and "zzz" are typed in turn, each into a new palette. The empty
        // one types nothing, so a Down key is sent to it instead.
        for (const QString& query : {QString(), QStringLiteral("gst"), QStringLiteral("zzz")}) {
            ui::CommandPalette palette(CommandCatalog::paletteCommands({}), &window);
            palette.show();
            QApplication::processEvents();
            QTest::keyClicks(palette.searchField(), query);
            if (query.isEmpty()) QTest::keyClick(palette.searchField(), Qt::Key_Down);
            QApplication::processEvents();
            // Window and palette are grabbed separately and joined by painting the palette over
            // the window from its top left corner. The painter is ended before the image is saved.
            QImage shot = window.grab().toImage();
            QPainter p(&shot);
            p.drawPixmap(0, 0, palette.grab());
            p.end();
            // Stands in for the empty query, so its file is palette_all_light.png and not a name
            // with a gap.
            const QString name = query.isEmpty() ? QStringLiteral("all") : query;
            shot.save(dir + QStringLiteral("/palette_%1_%2.png").arg(name, tag));
            palette.close();
        }

        ui::ShortcutsDialog dialog(&window);
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(dir + QStringLiteral("/shortcuts_%1.png").arg(tag));
        dialog.close();
        bar->grab().save(dir + QStringLiteral("/hintbar_%1.png").arg(tag));
    }
    // The loop ends in the dark theme, which is application-wide, so light is restored for later
    // scenes.
    ui::AppTheme::apply(*qApp, false);
}

}  // namespace
}  // namespace tijorix::testing
