#pragma once

// tijorix-cli check: the data file's own check, on demand.

#include "cli_support.h"

namespace tijorix::cli {

// check: PRAGMA quick_check of the data file, read-only; prints
// {"file", "ok", "problems"} and exits 1 when the file is damaged.
CommandResult checkCommand(AppServices& services, const QStringList& raw, QTextStream& err);

// Whether a command (its words after the program's options) only reads the
// shop: it then opens the file read-only and leaves it exactly as it was.
bool onlyReads(const QStringList& args);

}  // namespace tijorix::cli
