#include "cli_main.h"

#include "platform/platform.h"
#include "services/app_services.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <QProcess>
#endif

namespace tijorix::cli {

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

// The same command line, unchanged, run by tijorix-cli-full: it replaces this
// process (what it prints and its exit code are the command's), or on
// systems without exec it runs as a child with this process's standard
// input and output.
int handOver(const std::vector<char*>& argv, QTextStream& err) {
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(fullProgramName());
#ifdef Q_OS_UNIX
    const QByteArray file = QFile::encodeName(path);
    std::vector<char*> args = argv;
    args[0] = const_cast<char*>(file.constData());
    args.push_back(nullptr);
    ::execv(file.constData(), args.data());
#else
    if (QFile::exists(path)) {
        QStringList args;
        for (size_t i = 1; i < argv.size(); ++i) args << QString::fromLocal8Bit(argv[i]);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.setInputChannelMode(QProcess::ForwardedInputChannel);
        child.start(path, args);
        if (child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit) return child.exitCode();
    }
#endif
    err << "tijorix-cli: this command needs " << fullProgramName() << ", which could not be started from "
        << QDir::toNativeSeparators(path) << "\n";
    return 1;
}

}  // namespace

QString fullProgramName() {
#ifdef Q_OS_WIN
    return QStringLiteral("tijorix-cli-full.exe");
#else
    return QStringLiteral("tijorix-cli-full");
#endif
}

int cliMain(int argc, char** argv, const Program& program) {
    Platform::prepareProcess();
    qInstallMessageHandler(quietHandler);
    const std::vector<char*> original(argv, argv + argc);
    QStringList words;
    for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    // The plain commands run start to end without an event loop: the light
    // program makes no application object (its set-up reads the locale and
    // the logging rules, work a one-figure command does not need). The full
    // program's commands may wait for the network or draw.
    std::unique_ptr<QCoreApplication> app;
    if (program.full)
        app = program.makeApp ? program.makeApp(argc, argv, words) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tijorix"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tijorix"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    // The application object may have taken its own options out of argv.
    QStringList args = app ? QCoreApplication::arguments().mid(1) : words;
    const QString error = Platform::configureFromArguments(args);
    if (!error.isEmpty()) {
        err << "tijorix-cli: " << error << "\n\n" << usage();
        return 2;
    }
    if (!program.full && needsFullProgram(args)) {
        // The program's own folder, where the full program stands, is known
        // to an application object.
        app = std::make_unique<QCoreApplication>(argc, argv);
        return handOver(original, err);
    }
    if (program.registerFacilities) program.registerFacilities();
    // The one set of services of this command.
    AppServices::Options options;
    if (program.makeCloud) options.makeCloud = program.makeCloud;
    AppServices services(std::move(options));
    const int code = run(services, args, out, err, program.full);
    out.flush();
    err.flush();
    return code;
}

}  // namespace tijorix::cli
