#include "commands/app_command.h"
#include "commands/command_catalog.h"
#include "commands/command_ids.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

QList<int> positionsFor(const QString& query) {
    const QList<AppCommand> all = CommandCatalog::paletteCommands({});
    QList<int> out;
    for (int i = 0; i < all.size(); ++i)
        if (all[i].matches(query)) out << i + 1;  // 1-based, as the list is numbered
    return out;
}

TEST(CommandCatalog, ListHasFixedOrderTitlesAndDistinctIds) {
    const QList<AppCommand> all = CommandCatalog::paletteCommands({});
    ASSERT_EQ(all.size(), 28);
    EXPECT_EQ(all.first().title, "Dashboard");
    EXPECT_EQ(all[1].title, "POS / Billing Counter");
    EXPECT_EQ(all[25].title, QStringLiteral("Language / भाषा"));
    EXPECT_EQ(all.last().title, "All Keyboard Shortcuts");
    EXPECT_EQ(all.last().subtitle, "Ctrl+/");
    QSet<QString> ids;
    for (const AppCommand& c : all) {
        EXPECT_FALSE(c.icon.isEmpty()) << c.title.toStdString();
        ids.insert(c.id);
    }
    EXPECT_EQ(ids.size(), all.size());
}

TEST(CommandCatalog, EachActionRunsItsOwnIdOnce) {
    QStringList ran;
    const QList<AppCommand> all = CommandCatalog::paletteCommands([&](const QString& id) { ran << id; });
    for (const AppCommand& c : all) c.action();
    ASSERT_EQ(ran.size(), all.size());
    for (int i = 0; i < all.size(); ++i) EXPECT_EQ(ran[i], all[i].id);
    EXPECT_EQ(all[0].id, CommandIds::kTabDashboard);
    EXPECT_EQ(all[5].id, CommandIds::kOpenInvoices);
    EXPECT_EQ(all[23].id, CommandIds::kShowUpiQr);
    EXPECT_EQ(all[27].id, CommandIds::kShowShortcuts);
}

TEST(CommandCatalog, ActionWithoutRunnerDoesNothing) {
    const QList<AppCommand> all = CommandCatalog::paletteCommands({});
    EXPECT_NO_THROW(all.first().action());
}

struct SearchCase {
    const char* query;
    QList<int> expected;  // 1-based positions in the command list
};

class CommandSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(CommandSearch, FindsCommandsInListOrder) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(positionsFor(QString::fromUtf8(c.query)), c.expected) << c.query;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandSearch,
    ::testing::Values(
        // "gst" reaches command 2 only through its subtitle; order is list order, no ranking
        SearchCase{"gst", {2, 6, 11, 13}},
        SearchCase{"GST", {2, 6, 11, 13}},                 // case does not matter
        SearchCase{"ctrl+2", {2}},                         // a keyword naming the shortcut
        SearchCase{"f2", {8}},                             // F2 keyword of Items & Products
        SearchCase{"Ctrl+/", {28}},                        // subtitle of All Keyboard Shortcuts
        SearchCase{"ghar", {1}},                           // Hinglish keyword
        SearchCase{"udhaar", {4}},                         // Hinglish in a title
        SearchCase{"poocho", {5}},                         // Hinglish in a subtitle
        SearchCase{"dukan", {22}},                         // keyword, not the subtitle's "Dukaan"
        SearchCase{"bhasha", {26}},
        SearchCase{"भाषा", {26}},                          // Devanagari in a title
        SearchCase{"soundbox", {17, 25}},
        SearchCase{"credit", {4, 19}},
        SearchCase{"report", {13, 14}},
        SearchCase{"f1", {24}},                            // "F12" contains "f1": substring, not word match
        SearchCase{"ai", {3, 5, 18, 21, 22}},              // plain substrings anywhere ("detail")
        SearchCase{"zzz", {}},
        SearchCase{"invoice banao", {2}}),                 // spaces are part of the substring
    [](const ::testing::TestParamInfo<SearchCase>& info) { return "case" + std::to_string(info.index); });

TEST(CommandSearch, EmptyQueryMatchesEverythingAndResultsKeepOrder) {
    const QList<AppCommand> all = CommandCatalog::paletteCommands({});
    const QList<AppCommand> none = matchingCommands(all, QString());
    ASSERT_EQ(none.size(), all.size());
    for (int i = 0; i < all.size(); ++i) EXPECT_EQ(none[i].id, all[i].id);
    const QList<AppCommand> pos = matchingCommands(all, QStringLiteral("pos"));
    QStringList ids;
    for (const AppCommand& c : pos) ids << c.id;
    EXPECT_EQ(ids, (QStringList{CommandIds::kTabSector, CommandIds::kOpenInvoices}));
}

}  // namespace
}  // namespace tijorix
