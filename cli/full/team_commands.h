#pragma once

// The shop's team logins from the command line: staff and CA logins made on
// this computer, and the list of them.

#include "cli_support.h"

namespace tijorix::cli {

// team add --email E --role staff|ca  (password: one line on standard input)
// team list
CommandResult teamCommand(AppServices& services, const QStringList& raw);

}  // namespace tijorix::cli
