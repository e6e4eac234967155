#pragma once

// Software updates from the command line: the installed version, the release
// manifest's address, a check for a newer release and the download of its
// verified installer. Nothing downloaded is ever started.

#include "cli_support.h"

namespace tijorix::cli {

// update show | update check [--force] | update download [--out DIR]
// | update set-manifest-url URL (also set-url)
CommandResult updateCommand(const QStringList& raw);

}  // namespace tijorix::cli
