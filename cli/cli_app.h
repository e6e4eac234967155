#pragma once

#include "cli_support.h"

#include <QStringList>
#include <QTextStream>

namespace tijorix {
class AppServices;
}

namespace tijorix::cli {

// A command that needs the whole core (the loaded application state, the
// AI service, drawing): what tijorix-cli-full adds. Given the command and
// the words after it.
using FullCommand = CommandResult (*)(AppServices& services, const QString& command, const QStringList& rest,
                                      QTextStream& err);

// Runs one command line (without the program name and the global options,
// which the caller has applied) against the shop in the configured data
// folder. Writes one JSON document to out; on failure one line to err.
// Returns the exit code: 0 success, 1 failure, 2 usage error. Commands
// that are not plain go to `full`; without it they fail.
int run(AppServices& services, const QStringList& args, QTextStream& out, QTextStream& err,
        FullCommand full = nullptr);

QString usage();

// config set-ai-key KEY | config set-ai-base-url URL (run by the full program).
OrderedJson cmdConfig(AppServices& services, const QStringList& raw);

// Whether the command line (without the program name, global options
// included) asks for a command that draws: an invoice PDF or a UPI QR image.
// Those need a GUI application; the rest run on a core application.
bool drawsPictures(const QStringList& args);

// The command's words: the command line without the global options
// (--data-dir, --now) and their values.
QStringList commandWords(const QStringList& args);

// Whether a command (its words) is plain: it reads or writes the books
// through the database alone, with Qt Core and SQLite (stats, list entries,
// invoice next-no, entry add, check, config, seed-demo, restore). Those run in
// tijorix-cli itself.
bool isPlainCommand(const QStringList& words);

// Whether tijorix-cli hands the command line to tijorix-cli-full: a known
// command that is not plain and does not ask for its help. Usage errors,
// help and unknown commands are answered by tijorix-cli.
bool needsFullProgram(const QStringList& words);

}  // namespace tijorix::cli
