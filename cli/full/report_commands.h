#pragma once

// The accountant's commands: statements and returns as JSON, and the files
// an accountant takes away (GSTR-1 register, CA package).

#include "cli_support.h"

namespace tijorix::cli {

// report daybook|pnl|balance-sheet|gstr1|gstr3b [--from D --to D | --period YYYY-MM | --fy YYYY-YY] [--date D]
CommandResult reportCommand(AppServices& services, const QStringList& raw);
// export gstr1 --period YYYY-MM [--format csv] [--out FILE]; export ca-package [--out FILE];
// export ondc [--out FILE]
CommandResult exportCommand(AppServices& services, const QStringList& raw);

}  // namespace tijorix::cli
