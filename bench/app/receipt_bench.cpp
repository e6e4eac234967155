// Reading shop bills (run by the main of app_state_bench.cpp):
//   - the parser alone on the text of 1,000 bills (the two sample bills and
//     variations of them: other totals, Indian grouping, a total on the next
//     line, longer item lists);
//   - the offline text recognition (Tesseract) of one A6 bill drawn at
//     300 dpi: straight, turned by two degrees with specks (English), and
//     straight with the Hindi and English data (the second try for a bill
//     English cannot read);
//   - the longest stretch the GUI thread is held during a whole scan of that
//     photo (decoding and recognition run on a worker): reported as the
//     counter max_gui_stall_ms.
//
//   build/tijorix_app_bench --benchmark_filter=Receipt

#include "../../tests/support/receipt_render.h"
#include "receipts/receipt_ocr.h"
#include "receipts/receipt_parser.h"
#include "receipts/receipt_samples.h"
#include "receipts/tesseract_ocr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace tijorix;

namespace {

QList<QStringList> thousandBills() {
    QList<QStringList> bills;
    for (int i = 0; i < 1000; ++i) {
        QStringList b = i % 2 ? receiptsamples::kiranaBill() : receiptsamples::wholesaleBill();
        for (int k = 0; k < i % 12; ++k)
            b.insert(5, QStringLiteral("Item number %1 pack    %2   %3.00  %4.00").arg(k).arg(1 + k % 4).arg(10 + i % 90).arg((1 + k % 4) * (10 + i % 90)));
        if (i % 3 == 0) b << QStringLiteral("Grand Total") << QStringLiteral("1,%1,250.00").arg(10 + i % 89);
        if (i % 5 == 0) b.replace(b.size() - 1, QStringLiteral("Amount Due: Rs. 12,%1,000.50").arg(10 + i % 89));
        bills << b;
    }
    return bills;
}

void BM_ReceiptParseThousandBills(benchmark::State& state) {
    const QList<QStringList> bills = thousandBills();
    for (auto _ : state) {
        double sum = 0;
        for (const QStringList& b : bills) sum += ReceiptParser::parseLines(b).total;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * bills.size());
}
BENCHMARK(BM_ReceiptParseThousandBills)->Unit(benchmark::kMillisecond);

void BM_ReceiptOfflineOcrA6(benchmark::State& state) {
    if (!TesseractOcr::available()) {
        state.SkipWithError("Tesseract or its English data is not installed");
        return;
    }
    const bool turned = state.range(0) == 1;
    const QString langs = state.range(0) == 2 ? TesseractOcr::hindiAndEnglish() : TesseractOcr::english();
    if (state.range(0) == 2 && !TesseractOcr::hindiAvailable()) {
        state.SkipWithError("Tesseract's Hindi data is not installed");
        return;
    }
    const QImage page = testing::renderReceipt(receiptsamples::kiranaBill(),
                                               turned ? testing::ReceiptRenderOptions{2.0, 400, 11}
                                                      : testing::ReceiptRenderOptions{});
    double total = 0;
    for (auto _ : state) {
        const TesseractOcr::Read r = TesseractOcr::readLines(page, langs);
        total = ReceiptParser::parseLines(r.lines).total;
    }
    state.counters["total_read"] = total;
    state.SetLabel((langs + (turned ? QStringLiteral(", turned+specks") : QStringLiteral(", straight"))).toStdString());
}
BENCHMARK(BM_ReceiptOfflineOcrA6)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReceiptScanGuiStall(benchmark::State& state) {
    if (!TesseractOcr::available()) {
        state.SkipWithError("Tesseract or its English data is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bill.png");
    testing::renderReceipt(receiptsamples::kiranaBill()).save(path);
    qint64 worst = 0;
    for (auto _ : state) {
        QObject context;
        QEventLoop loop;
        bool finished = false;
        QElapsedTimer gap;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            worst = std::max(worst, gap.restart());
        });
        gap.start();
        tick.start();
        ReceiptOcr::scanOffline(path, &context, [&](const ReceiptScan&) {
            finished = true;
            loop.quit();
        });
        worst = std::max(worst, gap.restart());  // the call itself
        if (!finished) loop.exec();
        tick.stop();
    }
    state.counters["max_gui_stall_ms"] = static_cast<double>(worst);
}
BENCHMARK(BM_ReceiptScanGuiStall)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
