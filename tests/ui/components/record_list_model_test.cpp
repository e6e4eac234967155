/*
 * Checks which signals a list model sends when its records are replaced, and that its rows then
 * read the new data. Each model gets setRecords twice: the first call loads the starting list, the
 * second is the change under test. Small differences must arrive as row removals, insertions and
 * changes, so attached views can keep their other rows. A new order among kept rows, no kept row
 * at all or another scope must arrive as a reset.
 */
#include "parties/customers_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tijorix::testing {
namespace {

using ui::CustomersModel;

// The name copies the id, so two records with the same id and balance are alike and only the
// balance can make a kept record count as changed.
Customer c(const char* id, double balance = 0) {
    Customer out;
    out.id = QString::fromLatin1(id);
    out.name = out.id;
    out.balance = balance;
    return out;
}

QStringList ids(const QList<Customer>& list) {
    QStringList out;
    for (const Customer& x : list) out << x.id;
    return out;
}

// What the views hear when the list moves from `before` to `after`.
TEST(RecordListModel, UpdatesRowsInPlaceAndResetsOnlyWhenTheOrderOrScopeChanged) {
    // Signals are listed in the order sent, and each row number refers to the list at that moment.
    // Removals come first, from the bottom up, then insertions, then changes. From a b c to a(9) c
    // d: row 1 goes, leaving a c; d enters at row 2; then row 0 is reported as changed.
    const struct {
        const char* what;
        QList<Customer> before, after;
        QString scopeAfter;
        QStringList heard;  // "+first-last", "-first-last", "~first-last", "reset"
    } cases[] = {
        {"the same list", {c("a"), c("b"), c("c")}, {c("a"), c("b"), c("c")}, {}, {}},
        {"one balance changed", {c("a"), c("b", 5), c("c")}, {c("a"), c("b", 7), c("c")}, {}, {"~1-1"}},
        {"two changed apart", {c("a"), c("b"), c("c")}, {c("a", 1), c("b"), c("c", 1)}, {}, {"~0-0", "~2-2"}},
        {"newest on top, oldest out", {c("c"), c("b"), c("a")}, {c("d"), c("c"), c("b")}, {}, {"-2-2", "+0-0"}},
        {"two added in the middle", {c("a"), c("d")}, {c("a"), c("b"), c("c"), c("d")}, {}, {"+1-2"}},
        {"removed in two runs", {c("a"), c("b"), c("c"), c("d"), c("e")}, {c("a"), c("c")}, {}, {"-3-4", "-1-1"}},
        {"added, removed and changed", {c("a"), c("b"), c("c")}, {c("a", 9), c("c"), c("d")}, {}, {"-1-1", "+2-2", "~0-0"}},
        {"moved", {c("a"), c("b"), c("c")}, {c("c"), c("a"), c("b")}, {}, {"reset"}},
        {"nothing kept", {c("a"), c("b")}, {c("x"), c("y")}, {}, {"reset"}},
        {"emptied", {c("a"), c("b")}, {}, {}, {"reset"}},
        {"another business", {c("a"), c("b")}, {c("a"), c("b")}, QStringLiteral("biz2"), {"reset"}},
    };
    for (const auto& t : cases) {
        CustomersModel model;
        // Warning mode logs broken model rules without ending the run, so its messages do not fail
        // the test by themselves.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        // Load before connecting, or the signals of this first fill would land in heard.
        model.setRecords(t.before);
        QStringList heard;
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int f, int l) {
            heard << QStringLiteral("+%1-%2").arg(f).arg(l);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int f, int l) {
            heard << QStringLiteral("-%1-%2").arg(f).arg(l);
        });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
            // A change must span the whole row, because more than one column is derived from the
            // balance.
            EXPECT_EQ(a.column(), 0);
            EXPECT_EQ(b.column(), model.columnCount() - 1);
            heard << QStringLiteral("~%1-%2").arg(a.row()).arg(b.row());
        });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { heard << QStringLiteral("reset"); });
        // The last case passes equal records under another scope and must still get a reset.
        model.setRecords(t.after, t.scopeAfter);
        EXPECT_EQ(heard, t.heard) << t.what;
        EXPECT_EQ(model.records(), t.after) << t.what;
        EXPECT_EQ(ids(model.records()), ids(t.after)) << t.what;
    }
}

// The model follows the application state only through its change notices:
// a row reads the record as it is after the change.
TEST(RecordListModel, RowsReadTheChangedRecord) {
    CustomersModel model;
    model.setRecords({c("a", 100), c("b", -50)});
    // Only the balance of a moves, from 100 to 0, with ids and order unchanged, so row 0 would
    // betray any text kept from the first call.
    model.setRecords({c("a", 0), c("b", -50)});
    const struct {
        int row;
        const char* status;
        const char* balance;
        const char* words;
    } rows[] = {{0, "Nill Clear", "₹0", "Nil"}, {1, "Advance", "₹50", "Jama hai"}};
    // A balance of -50 reads ₹50 without a sign; the status and the words carry the direction.
    // fromUtf8 is needed because the rupee sign lies outside Latin-1.
    for (const auto& r : rows) {
        EXPECT_EQ(model.index(r.row, CustomersModel::StatusColumn).data().toString(), QString::fromUtf8(r.status));
        EXPECT_EQ(model.index(r.row, CustomersModel::BalanceColumn).data().toString(), QString::fromUtf8(r.balance));
        EXPECT_EQ(model.index(r.row, 0).data(CustomersModel::WordsRole).toString(), QString::fromUtf8(r.words));
    }
}

}  // namespace
}  // namespace tijorix::testing
