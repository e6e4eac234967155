// The cost of one GST bill from the counter, end to end, on shops with 1,000
// and 100,000 stored invoices: the next invoice number, saving the invoice
// with its 20 lines and its sale entry (and the refresh of the application
// state that follows), and writing the A4 PDF into the documents folder.
// The parts are measured on their own as well, to show where the time goes.
//
// Registered here and run by the main of app_state_bench.cpp:
//   build/tijorix_app_bench --benchmark_filter=Invoice
// The first run generates the shops under /tmp/tijorix_app_bench (the
// 100,000-invoice shop takes a minute or two); later runs reuse them.

#include "../bench_shop.h"
#include "db/db_service.h"
#include "billing/invoice_document.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "demo/demo_data.h"
#include "billing/invoice_math.h"
#include "state/app_state.h"
#include "foundation/ids.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace tijorix;

namespace {

constexpr int kLines = 20;

const Timestamp& benchNow() {
    static const Timestamp t = *Timestamp::parse(QStringLiteral("2026-03-15T18:00:00"));
    return t;
}

// A shop whose books hold `invoices` invoices (3 lines each) among twice as
// many ledger entries, made once and kept.
QString invoiceShop(qint64 invoices) {
    DemoOptions opt = DemoOptions::bench(invoices * 2);
    opt.invoiceRatio = 0.5;
    opt.now = benchNow();
    return bench::generatedShop(QStringLiteral("/tmp/tijorix_app_bench/invoices_%1").arg(invoices), opt);
}

struct Shop {
    bench::OpenShop open;
    std::unique_ptr<AppState>& state;
    DbService* db;
    Business business;
    QStringList itemNames;

    explicit Shop(qint64 invoices) : open(invoiceShop(invoices)), state(open.state), db(open.db) {
        business = *state->business();
        for (int i = 0; i < kLines; ++i) itemNames << state->items().at((i * 37) % state->items().size()).name;
    }

    // The 20 lines of a bill as the form makes them: names of stored items
    // (so each takes its HSN), mixed rates, intra-state.
    InvoiceLines lines() const {
        static const double rates[] = {0, 5, 12, 18, 28};
        InvoiceLines out;
        for (int i = 0; i < kLines; ++i)
            out << invoicemath::makeLine(itemNames.at(i), 1 + i % 4, 25.5 + i * 10, rates[i % 5], true, state->items());
        return out;
    }
    Invoice invoiceFor(const InvoiceLines& lines) {
        const invoicemath::Totals t = invoicemath::computeTotals(lines, true);
        Invoice inv;
        inv.id = ids::micro(QString::fromLatin1(ids::kInvoice));
        inv.businessId = business.id;
        inv.customerName = QStringLiteral("Ramesh Traders");
        inv.customerPhone = QStringLiteral("9876543210");
        inv.invoiceDate = Platform::clock().now();
        inv.subtotal = t.taxable;
        inv.cgst = t.cgst;
        inv.sgst = t.sgst;
        inv.igst = t.igst;
        inv.total = t.total;
        return inv;
    }
};

std::map<qint64, std::unique_ptr<Shop>>& shops() {
    static std::map<qint64, std::unique_ptr<Shop>> s;
    return s;
}

Shop& shop(qint64 invoices) {
    auto& s = shops()[invoices];
    if (!s) {
        s = std::make_unique<Shop>(invoices);
        // Closed with the application, before statics are torn down.
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            qAddPostRoutine([] { shops().clear(); });
        }
    }
    return *s;
}

void BM_InvoiceEndToEnd(benchmark::State& st) {
    Shop& s = shop(st.range(0));
    for (auto _ : st) {
        const InvoiceLines lines = s.lines();
        Invoice inv = s.invoiceFor(lines);
        inv.invoiceNo = s.state->nextInvoiceNo();
        const Invoice saved = s.state->saveInvoice(inv, lines);
        benchmark::DoNotOptimize(InvoiceDocument(s.business, saved, lines).writeToDocuments());
    }
    st.counters["invoices"] = static_cast<double>(st.range(0));
}

void BM_InvoiceNextNo(benchmark::State& st) {
    Shop& s = shop(st.range(0));
    for (auto _ : st) benchmark::DoNotOptimize(s.state->nextInvoiceNo());
}

void BM_InvoiceSave(benchmark::State& st) {
    Shop& s = shop(st.range(0));
    const InvoiceLines lines = s.lines();
    for (auto _ : st) {
        Invoice inv = s.invoiceFor(lines);
        inv.invoiceNo = QStringLiteral("BENCH/") + inv.id;
        s.state->saveInvoice(inv, lines);
    }
}

// The save alone, as AppState::saveInvoice does it, without the refresh.
void BM_InvoiceStore(benchmark::State& st) {
    Shop& s = shop(st.range(0));
    const InvoiceLines lines = s.lines();
    for (auto _ : st) {
        Invoice inv = s.invoiceFor(lines);
        inv.invoiceNo = QStringLiteral("BENCH/") + inv.id;
        LedgerEntry e;
        e.id = QString::fromLatin1(ids::kEntry) + inv.id;
        e.businessId = inv.businessId;
        e.type = EntryType::sale;
        e.amount = inv.total;
        e.description = QStringLiteral("Invoice #") + inv.invoiceNo;
        e.source = QStringLiteral("invoice");
        e.category = QStringLiteral("sales");
        e.paymentMode = QStringLiteral("CASH");
        e.voucherNo = inv.invoiceNo;
        e.createdAt = inv.invoiceDate;
        s.db->inTransaction([&] {
            s.db->saveInvoice(inv, lines);
            s.db->addEntry(e);
        });
    }
}

void BM_InvoiceRefresh(benchmark::State& st) {
    Shop& s = shop(st.range(0));
    for (auto _ : st) s.state->refresh();
}

void BM_InvoicePdf(benchmark::State& st) {
    Shop& s = shop(st.range(0));
    const InvoiceLines lines = s.lines();
    Invoice inv = s.invoiceFor(lines);
    inv.invoiceNo = QStringLiteral("25-26/9999");
    for (auto _ : st) benchmark::DoNotOptimize(InvoiceDocument(s.business, inv, lines).writeToDocuments());
}

void BM_InvoiceLines(benchmark::State& st) {
    Shop& s = shop(st.range(0));
    for (auto _ : st) benchmark::DoNotOptimize(s.lines());
}

const int registered = [] {
    for (qint64 n : {1000, 100000}) {
        benchmark::RegisterBenchmark("Invoice end to end (20 lines: number, save + refresh, PDF)", BM_InvoiceEndToEnd)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Invoice part: nextInvoiceNo", BM_InvoiceNextNo)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Invoice part: saveInvoice (with entry and refresh)", BM_InvoiceSave)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Invoice part: store only (invoice, lines, entry; one transaction)",
                                     BM_InvoiceStore)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Invoice part: AppState.refresh", BM_InvoiceRefresh)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Invoice part: PDF write", BM_InvoicePdf)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Invoice part: 20 lines with HSN lookup", BM_InvoiceLines)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

}  // namespace
