#pragma once

// Software updates from the command line: the installed version, the release
// manifest's address and a check for a newer release. Nothing is downloaded.

#include "cli_support.h"

namespace tijorix::cli {

// update show | update check [--force] | update set-url URL
CommandResult updateCommand(const QStringList& raw);

}  // namespace tijorix::cli
