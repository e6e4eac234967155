/*
 * Saves the stock count screen after it has parsed a spoken-style sentence, for two themes, two
 * sizes and two scenes, eight pictures in all. The business and three stock items are stored once,
 * before the loops, and every screen works on that same stock. Each round builds its own window,
 * shows it, sets the transcript, calls the parser and lets events run before the grab.
 */
#include "grab_dir.h"

#include "app/app_context.h"
#include "inventory/stock_count_screen.h"
#include "sectors/sector_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "support/app_state_env.h"
#include "theme/app_theme.h"
#include "ui_test_util.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

// The stock count with a reviewed list (linked items, a new one, half a
// kilo) and with the no-match message, in both themes, wide and narrow.
class StockCountGrab : public AppStateTest {};

TEST_F(StockCountGrab, LightAndDarkWideAndNarrow) {
    const QString dir = grab::dir();
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs uiPrefs;
    ui::AppContext ctx{state(), locale, theme, uiPrefs, env.services().sectors(), env.services()};
    AppState::BusinessDetails d;
    d.name = QStringLiteral("Sharma Kirana & General Store");
    state().ensureBusiness(d);
    // The "list" sentence speaks of atta, chawal and oil, which have a counterpart among these
    // items, and of zeera, which has none. That gives the picture both linked rows and a new one.
    addItem(QStringLiteral("Aashirvaad Atta"), 40, 420, QStringLiteral("bag"));
    addItem(QStringLiteral("Basmati Chawal"), 12, 95, QStringLiteral("kg"));
    addItem(QStringLiteral("Fortune Oil"), 6, 160, QStringLiteral("ltr"));

    for (bool dark : {false, true}) {
        theme.toggleTheme(dark);
        for (const QSize& size : {QSize(1280, 720), QSize(420, 860)}) {
            for (const char* scene : {"list", "nomatch"}) {
                // The first name is "light_1280_list". The height is left out, as the two widths
                // already tell the sizes apart.
                const QString tag =
                    QStringLiteral("%1_%2_%3").arg(dark ? "dark" : "light").arg(size.width()).arg(scene);
                QWidget window;
                auto* host = new QVBoxLayout(&window);
                host->setContentsMargins(0, 0, 0, 0);
                auto* screen = new ui::StockCountScreen(ctx);
                // Adding the screen to the layout makes the window its parent, so it goes away
                // with the window at the end of the round and needs no delete.
                host->addWidget(screen);
                ui::AppTheme::apply(*qApp, dark);
                ui::AppTheme::applyTo(&window, dark);
                ui::testing::showAt(window, size.width(), size.height());
                // The scene is compared as text, not as a pointer; anything other than "list" gets
                // the sentence without a match.
                screen->transcriptField()->setText(
                    QString::fromLatin1(scene) == QLatin1String("list")
                        ? QStringLiteral("arre bhai atta 5 bori, chawal aadha kilo, oil das liter, zeera 2 packet dalo")
                        : QStringLiteral("kuch bhi nahi"));
                screen->parse();
                // The window was shown before the parse, so the new rows or message need a turn of
                // the event loop before they are grabbed.
                QApplication::processEvents();
                window.grab().save(dir + QStringLiteral("/stock_count_") + tag + QStringLiteral(".png"));
            }
        }
    }
}

}  // namespace
}  // namespace tijorix::testing
