// The `tijorix` program: sets up the machine facilities, opens the main window
// and runs the event loop until it is closed.

#include "app/auth_or_app.h"
#include "app/root_gate.h"
#include "app/tijorix_app.h"
#include "main_window.h"
#include "cloud/firebase_sync_service.h"
#include "platform/clipboard.h"
#include "platform/platform.h"
#include "platform/keychain_secret_store.h"
#include "platform/preferences_store.h"
#include "platform/qt_text_to_speech.h"
#include "platform/speech_recognizer.h"
#include "platform/url_launcher.h"
#include "services/app_services.h"
#include "settings/theme_provider.h"

#include "tijorix_version.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#include "platform/windows/win32_desktop.h"
#endif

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

int runWindow(AppServices& services, const Options& opt);

// The arguments after the program's name. On Windows they are read from the
// wide command line (the narrow argv is in the ANSI code page and loses what
// it cannot hold); elsewhere they are UTF-8 already.
QStringList programArguments(int argc, char** argv) {
    QStringList args;
#ifdef Q_OS_WIN
    (void)argc;
    (void)argv;
    for (const std::string& a : win32::commandLineArgumentsUtf8()) args << QString::fromUtf8(a);
#else
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
#endif
    return args;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef Q_OS_WIN
    // Started from a console (or under a debugger): messages go there.
    win32::attachDebugConsole();
#endif
    tijorix::Platform::prepareProcess();
    QStringList args = programArguments(argc, argv);
    if (args.contains(QLatin1String("--version"))) {
        std::printf("tijorix %s\n", TIJORIX_DISPLAY_VERSION);
        return 0;
    }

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
    QApplication::setApplicationVersion(QStringLiteral(TIJORIX_DISPLAY_VERSION));
    if (QGuiApplication::primaryScreen() == nullptr) {
        std::fprintf(stderr, "tijorix: cannot create the window: the display has no screen\n");
        return 1;
    }

    const QString error = Platform::configureFromArguments(args);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "tijorix: %s\n", qPrintable(error));
        return 2;
    }
    Platform::setTts(std::make_shared<QtTextToSpeech>());
    Platform::setClipboard(std::make_shared<SystemClipboard>());
    // The offline recogniser when this build has one (it loads its model the
    // first time a screen asks for it).
    Platform::setSpeech(makeOfflineSpeechRecognizer());
    Platform::setUrlLauncher(std::make_shared<DesktopUrlLauncher>());
    // The service keys in the system's credential store when one is reachable.
    Platform::setSecrets(makeLazySystemSecretStore());
    // --theme applies to this run only: the owner's stored choice comes back.
    const QString darkKey = QString::fromLatin1(ThemeProvider::kDarkModeKey);
    const std::optional<bool> storedDark = Platform::prefs().getBool(darkKey);
    const bool themeOverride = opt.theme == QLatin1String("dark") || opt.theme == QLatin1String("light");
    if (themeOverride) Platform::prefs().setBool(darkKey, opt.theme == QLatin1String("dark"));

    int code = 0;
    {
        // The one set of services of this run. They hold Qt objects (speech
        // engine, sector catalogue, database connection) and go before the
        // application object does.
        AppServices::Options options;
        options.makeCloud = &makeFirebaseSync;
        AppServices services(std::move(options));
        ui::TijorixApp::startBackgroundLoads(services);
        code = runWindow(services, opt);
    }
    if (themeOverride) {
        if (storedDark) Platform::prefs().setBool(darkKey, *storedDark);
        else Platform::prefs().remove(darkKey);
    }
    Platform::reset();
    return code;
}

namespace {

int runWindow(AppServices& services, const Options& opt) {
    MainWindow window(services);
    if (!opt.screenshot.isEmpty()) {
        window.resize(opt.size);
        window.show();
        // Wait until the first screen has settled (past the splash and the
        // initial load), then write it out. Give up waiting after 15 s.
        auto* poll = new QTimer(&window);
        int waitedMs = 0;
        int settledMs = 0;
        QObject::connect(poll, &QTimer::timeout, &window, [&] {
            waitedMs += 100;
            ui::RootGate* gate = window.app()->gate();
            const bool loading = gate->screen() == ui::RootGate::Screen::splash ||
                                 (gate->authOrApp() && gate->authOrApp()->screen() == ui::AuthOrApp::Screen::splash);
            settledMs = loading ? 0 : settledMs + 100;
            if (settledMs < 600 && waitedMs < 15000) return;
            poll->stop();
            const bool ok = window.grab().save(opt.screenshot);
            if (!ok) std::fprintf(stderr, "tijorix: cannot write %s\n", qPrintable(opt.screenshot));
            QApplication::exit(ok ? 0 : 1);
        });
        poll->start(100);
        return QApplication::exec();
    }
    window.show();
    if (window.windowHandle() == nullptr || window.windowHandle()->handle() == nullptr) {
        std::fprintf(stderr, "tijorix: cannot create the window\n");
        return 1;
    }
    return QApplication::exec();
}

}  // namespace
