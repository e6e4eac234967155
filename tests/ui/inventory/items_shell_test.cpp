/*
 * Builds a complete application shell and checks that the items screen can be reached from the
 * sidebar, from a command and from a dashboard button. The fixture makes sure a business exists,
 * creates the shell over the shared context and installs the commands on it. The one test then
 * walks the three ways in turn on the same shell, so the panel opened by the command has to be
 * closed before the dashboard button is looked for.
 */
#include "commands/command_ids.h"
#include "inventory/item_sheet.h"
#include "inventory/items_screen.h"
#include "screen_test.h"
#include "shell/app_shell.h"
#include "shell/nav_catalog.h"
#include "shell/screen_ids.h"
#include "shell/shell_commands.h"

#include <QPushButton>

namespace tijorix::testing {
namespace {

using ui::AppShell;

class ItemsShellTest : public ui::testing::ScreenTest {
protected:
    ItemsShellTest() {
        ensureBusiness();
        shell = std::make_unique<AppShell>(ctx);
        ui::shellcommands::install(*shell);
    }
    ~ItemsShellTest() override { shell.reset(); }
    std::unique_ptr<AppShell> shell;
};

// The sidebar's "Items & Products", the palette's command (F2 on the
// keyboard) and the dashboard's "Add Item" all reach the items screen.
TEST_F(ItemsShellTest, EveryEntryOpensTheItemsScreen) {
    show(*shell, 1280, 760);
    const QString items = QString::fromLatin1(ScreenIds::kItems);
    // Without this flag the test would pass when no sidebar entry matches, because the checks
    // inside the loop would not run at all.
    bool listed = false;
    for (const ui::NavSectionView& s : shell->navSections())
        for (const ui::NavEntryView& e : s.entries)
            if (e.item.screen == items) {
                listed = true;
                EXPECT_TRUE(e.available);
                EXPECT_EQ(e.item.label, QStringLiteral("Items & Products"));
            }
    EXPECT_TRUE(listed);

    ui::shellcommands::run(*shell, QString::fromLatin1(CommandIds::kOpenItems));
    ASSERT_NE(qobject_cast<ui::ItemsScreen*>(shell->detail()), nullptr);
    shell->closeSidePanel();

    QPushButton* addItem = nullptr;
    // The dashboard lays itself out again once the side panel is gone.
    waitFor([&] {
        // The search runs afresh at each poll, so a button created by the new layout is found too.
        for (QPushButton* b : shell->findChildren<QPushButton*>())
            if (b->property("targetScreen").toString() == QLatin1String(ScreenIds::kItemsAdd) && b->isVisible())
                addItem = b;
        return addItem != nullptr;
    });
    ASSERT_NE(addItem, nullptr);
    ASSERT_TRUE(addItem->isEnabled());
    addItem->click();
    ASSERT_TRUE(waitFor([&] { return shell->pageDepth() == 1; }));
    // findChild looks below the page and not at the page itself, so the cast covers the case where
    // the page is the screen.
    auto* page = shell->topPage()->findChild<ui::ItemsScreen*>();
    if (!page) page = qobject_cast<ui::ItemsScreen*>(shell->topPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(waitFor([&] {
        for (auto* sheet : page->findChildren<ui::ItemSheet*>())
            if (sheet->isVisible()) return true;
        return false;
    }));
}

}  // namespace
}  // namespace tijorix::testing
