// tijorix-cli: the shop's books from the command line, over the same core as
// the screens.

#include "cli_app.h"

#include "platform/platform.h"
#include "services/app_services.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

// Debug log lines would mix with the command's one-line messages; they are
// shown only when TIJORIX_DEBUG is set.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    // The offscreen GUI platform's note about a missing runtime folder says
    // nothing about the command.
    if (msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    if (type == QtDebugMsg || type == QtInfoMsg) {
        if (qEnvironmentVariableIsEmpty("TIJORIX_DEBUG")) return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(msg));
}

}  // namespace

int main(int argc, char** argv) {
    tijorix::Platform::prepareProcess();
    qInstallMessageHandler(quietHandler);
    // Invoice documents and QR images are drawn with Qt's painting, which
    // needs a GUI application (offscreen: the command line never opens a
    // window). Every other command starts the lighter core application,
    // without a platform plugin or fonts.
    QStringList words;
    for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QCoreApplication> app;
    if (tijorix::cli::drawsPictures(words)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Tijorix"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tijorix"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    QStringList args = QCoreApplication::arguments().mid(1);
    const QString error = tijorix::Platform::configureFromArguments(args);
    if (!error.isEmpty()) {
        err << "tijorix-cli: " << error << "\n\n" << tijorix::cli::usage();
        return 2;
    }
    // The one set of services of this command.
    tijorix::AppServices services;
    const int code = tijorix::cli::run(services, args, out, err);
    out.flush();
    err.flush();
    return code;
}
