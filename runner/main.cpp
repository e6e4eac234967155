// The `tijorix` program: sets up the machine facilities, opens the main window
// and runs the event loop until it is closed.

#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "platform/qt_text_to_speech.h"
#include "main_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

using namespace tijorix;

namespace {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

struct Options {
    QString screenshot;
    QSize size{1280, 720};
    QString theme;
};

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    Options opt;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size()) opt.screenshot = args[i + 1];
        if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList wh = args[i + 1].split(QLatin1Char('x'));
            if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
                opt.size = QSize(wh[0].toInt(), wh[1].toInt());
        }
        if (args[i] == QLatin1String("--theme") && i + 1 < args.size()) opt.theme = args[i + 1];
    }
    if (!opt.screenshot.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "tijorix: no display found; run it under a desktop session, or headless with "
                     "`xvfb-run build/tijorix` or `build/tijorix --screenshot out.png`.\n");
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tijorix"));
    QApplication::setOrganizationName(QStringLiteral("Tijorix"));
    QApplication::setApplicationVersion(QStringLiteral(TIJORIX_VERSION));

    const QString error = Platform::configureFromArguments(args);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "tijorix: %s\n", qPrintable(error));
        return 2;
    }
    Platform::setTts(std::make_shared<QtTextToSpeech>());

    bool dark = Platform::prefs().boolOr(QStringLiteral("is_dark_mode"), false);
    if (opt.theme == QLatin1String("dark")) dark = true;
    if (opt.theme == QLatin1String("light")) dark = false;

    MainWindow window(dark);
    if (!opt.screenshot.isEmpty()) {
        window.resize(opt.size);
        window.show();
        // Let the first screen settle, then write it out.
        QTimer::singleShot(800, &window, [&] {
            const bool ok = window.grab().save(opt.screenshot);
            if (!ok) std::fprintf(stderr, "tijorix: cannot write %s\n", qPrintable(opt.screenshot));
            QApplication::exit(ok ? 0 : 1);
        });
        return QApplication::exec();
    }
    window.show();
    return QApplication::exec();
}
