#include "receipts/tesseract_ocr.h"

#include "foundation/log.h"

#ifdef TIJORIX_HAVE_TESSERACT
#include <tesseract/baseapi.h>
#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif
#endif

#include <memory>

namespace tijorix {

namespace {

#ifdef TIJORIX_HAVE_TESSERACT
// Debian's Tesseract is built with OpenMP and would spread one page over
// every core, its idle threads spinning: on a two-core counter PC that
// leaves the window no core to draw on while a bill is read. The OCR runs on
// a worker thread of its own, so that thread asks OpenMP for one thread.
// Looked up at run time: the OpenMP runtime is Tesseract's, not ours.
void oneOcrThread() {
#ifdef Q_OS_UNIX
    using SetThreads = void (*)(int);
    static const auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
    if (set) set(1);
#endif
}

// Starts an engine with `langs`; false when their data cannot be loaded.
bool initEngine(tesseract::TessBaseAPI& api, const char* langs) {
    // Only the LSTM engine: the language packages carry its data alone.
    return api.Init(nullptr, langs, tesseract::OEM_LSTM_ONLY) == 0;
}

bool canLoad(const char* langs) {
    tesseract::TessBaseAPI api;
    return initEngine(api, langs);
}
#endif

}  // namespace

bool TesseractOcr::available(QString* why) {
#ifdef TIJORIX_HAVE_TESSERACT
    static const bool english = canLoad("eng");
    if (english) return true;
    if (why) *why = QStringLiteral("Tesseract's English language data (tesseract-ocr-eng) is not installed");
    return false;
#else
    if (why) *why = QStringLiteral("this build has no Tesseract");
    return false;
#endif
}

bool TesseractOcr::hindiAvailable() {
#ifdef TIJORIX_HAVE_TESSERACT
    static const bool hindi = canLoad("hin+eng");
    return hindi;
#else
    return false;
#endif
}

TesseractOcr::Read TesseractOcr::readLines(const QImage& image, const QString& langs) {
    Read out;
#ifdef TIJORIX_HAVE_TESSERACT
    if (!available()) {
        out.error = QStringLiteral("Offline OCR ka language data install nahi hai (tesseract-ocr-eng).");
        return out;
    }
    if (image.isNull()) {
        out.error = QStringLiteral("Photo khaali hai.");
        return out;
    }
    oneOcrThread();
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    tesseract::TessBaseAPI api;
    if (!initEngine(api, langs.toLatin1().constData())) {
        debugLog(QStringLiteral("Offline OCR error: cannot load the language data ") + langs);
        out.error = QStringLiteral("Offline OCR shuru nahi ho paya.");
        return out;
    }
    // Keeps the blanks between a bill's columns, which the item lines and
    // the store name are read by.
    api.SetVariable("preserve_interword_spaces", "1");
    api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, static_cast<int>(grey.bytesPerLine()));
    api.SetSourceResolution(300);
    const std::unique_ptr<char[]> text(api.GetUTF8Text());
    api.End();
    if (!text) {
        out.error = QStringLiteral("Photo me koi text padha nahi ja saka.");
        return out;
    }
    for (const QString& line : QString::fromUtf8(text.get()).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty()) out.lines << t;
    }
    if (out.lines.isEmpty())
        out.error = QStringLiteral("Photo me koi text padha nahi ja saka. Saaf aur seedhi photo lein, ya amount khud daalein.");
#else
    Q_UNUSED(image);
    Q_UNUSED(langs);
    out.error = QStringLiteral("Is build me offline OCR nahi hai.");
#endif
    return out;
}

}  // namespace tijorix
