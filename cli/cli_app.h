#pragma once

#include <QStringList>
#include <QTextStream>

namespace tijorix {
class AppServices;
}

namespace tijorix::cli {

// Runs one command line (without the program name and the global options,
// which the caller has applied) against the shop in the configured data
// folder. Writes one JSON document to out; on failure one line to err.
// Returns the exit code: 0 success, 1 failure, 2 usage error.
int run(AppServices& services, const QStringList& args, QTextStream& out, QTextStream& err);

QString usage();

// Whether the command line (without the program name, global options
// included) asks for a command that draws: an invoice PDF or a UPI QR image.
// Those need a GUI application; the rest run on a core application.
bool drawsPictures(const QStringList& args);

}  // namespace tijorix::cli
