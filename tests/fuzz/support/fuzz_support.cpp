#include "support/fuzz_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace tijorix::fuzz {

QString text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void ensureApp() {
    if (QCoreApplication::instance()) return;
    // The debug log of every refused input would bury the one report that
    // matters; warnings and worse still show.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtDebugMsg || type == QtInfoMsg) return;
        std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    static int argc = 1;
    static char name[] = "tijorix_fuzz";
    static char* argv[] = {name, nullptr};
    // Kept until the process ends: destroying it among the other statics
    // at exit would race the services the targets keep.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

void check(bool ok, const char* what, const QString& input) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\ninput: %s\n", what, qPrintable(input));
    std::abort();
}

QString scratchDir() {
    static QTemporaryDir dir;
    return dir.path();
}

}  // namespace tijorix::fuzz
