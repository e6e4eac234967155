/*
 * Checks the fixed table that turns a key combination into a command id, and the help list shown
 * for it. A table of cases looks up single combinations, bound and unbound; two further tests walk
 * the bindings and the help rows themselves.
 */
#include "commands/command_ids.h"
#include "commands/shortcut_map.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

// One lookup and its expected answer. Qt treats a null and an empty QString as equal, so ""
// accepts either form of "no command".
struct KeyCase {
    Qt::KeyboardModifiers mods;
    Qt::Key key;
    const char* command;  // empty: nothing bound
};

class ShortcutLookup : public ::testing::TestWithParam<KeyCase> {};

// On a failure the message prints the modifiers and key packed into one integer, since the
// generated case name holds only an index.
TEST_P(ShortcutLookup, ExactCombinationOnly) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(ShortcutMap::commandFor(c.key, c.mods), QString::fromLatin1(c.command))
        << QKeyCombination(c.mods, c.key).toCombined();
}

using namespace CommandIds;
// Bound combinations come first, then near misses: a modifier too many, one missing, or a key just
// outside a range, such as Ctrl+6 after the digits 1 to 5. Cases are named by position, so a row
// inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortcutLookup,
    ::testing::Values(KeyCase{Qt::NoModifier, Qt::Key_F1, kTabSector},
                      KeyCase{Qt::NoModifier, Qt::Key_F2, kOpenItems},
                      KeyCase{Qt::NoModifier, Qt::Key_F12, kShowUpiQr},
                      KeyCase{Qt::ControlModifier, Qt::Key_B, kToggleSidebar},
                      KeyCase{Qt::ControlModifier, Qt::Key_K, kOpenPalette},
                      KeyCase{Qt::MetaModifier, Qt::Key_K, kOpenPalette},
                      KeyCase{Qt::ControlModifier, Qt::Key_1, kTabDashboard},
                      KeyCase{Qt::ControlModifier, Qt::Key_2, kTabSector},
                      KeyCase{Qt::ControlModifier, Qt::Key_3, kTabVoice},
                      KeyCase{Qt::ControlModifier, Qt::Key_4, kTabCustomers},
                      KeyCase{Qt::ControlModifier, Qt::Key_5, kTabAi},
                      KeyCase{Qt::ControlModifier, Qt::Key_N, kNewInvoice},
                      KeyCase{Qt::ControlModifier, Qt::Key_R, kOpenReceiptScan},
                      KeyCase{Qt::ControlModifier, Qt::Key_Slash, kShowShortcuts},
                      KeyCase{Qt::NoModifier, Qt::Key_Escape, kClosePanel},
                      // a keypad digit is the same key held with Ctrl
                      KeyCase{Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_3, kTabVoice},
                      // extra or missing modifiers never match
                      KeyCase{Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K, ""},
                      KeyCase{Qt::ControlModifier | Qt::MetaModifier, Qt::Key_K, ""},
                      KeyCase{Qt::AltModifier, Qt::Key_F1, ""},
                      KeyCase{Qt::ShiftModifier, Qt::Key_Escape, ""},
                      KeyCase{Qt::NoModifier, Qt::Key_K, ""},
                      KeyCase{Qt::NoModifier, Qt::Key_1, ""},
                      KeyCase{Qt::ControlModifier, Qt::Key_6, ""},
                      KeyCase{Qt::ControlModifier, Qt::Key_F1, ""}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return "case" + std::to_string(info.index); });

TEST(ShortcutMap, EveryBindingIsUniqueAndNamesACommand) {
    // toCombined() packs modifiers and key into one integer, so Ctrl+K and Meta+K count as two
    // combinations though both open the palette. Two commands may not share a combination, but one
    // command may have several.
    QSet<int> combos;
    for (const ShortcutBinding& b : ShortcutMap::bindings()) {
        EXPECT_FALSE(b.commandId.isEmpty());
        EXPECT_FALSE(combos.contains(b.keys.toCombined())) << b.keys.toCombined();
        combos.insert(b.keys.toCombined());
    }
}

TEST(ShortcutMap, HelpRowsInTwoGroupsInOrder) {
    const QList<ShortcutHelpRow>& rows = ShortcutMap::helpRows();
    ASSERT_EQ(rows.size(), 10);
    // A group is noted whenever it differs from the row before. If the rows of a group were split
    // up, its name would appear twice and the comparison would fail.
    QStringList groups;
    for (const ShortcutHelpRow& r : rows)
        if (groups.isEmpty() || groups.last() != r.group) groups << r.group;
    EXPECT_EQ(groups, (QStringList{"Everyday", "Power user mode"}));
    EXPECT_EQ(rows[0].keys, "F1");
    EXPECT_EQ(rows[0].description, "Open POS / Billing Counter");
    // One row stands for five digit bindings, so the help list is not one row per binding and has
    // to be kept in step with the bindings by hand.
    EXPECT_EQ(rows[4].keys, QStringLiteral("Ctrl + 1 … 5"));
    EXPECT_EQ(rows[9].keys, "Esc");
    EXPECT_EQ(rows[9].description, "Close the side panel");
}

}  // namespace
}  // namespace tijorix
