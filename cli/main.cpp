// tijorix-cli: the shop's books from the command line, over the same core as
// the screens.

#include "cli_app.h"

#include "platform/platform.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// Debug log lines would mix with the command's one-line messages; they are
// shown only when TIJORIX_DEBUG is set.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtDebugMsg || type == QtInfoMsg) {
        if (qEnvironmentVariableIsEmpty("TIJORIX_DEBUG")) return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(msg));
}

}  // namespace

int main(int argc, char** argv) {
    tijorix::Platform::prepareProcess();
    qInstallMessageHandler(quietHandler);
    QCoreApplication app(argc, argv);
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
    const int code = tijorix::cli::run(args, out, err);
    out.flush();
    err.flush();
    return code;
}
