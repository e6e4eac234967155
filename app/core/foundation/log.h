#pragma once

#include <QString>

namespace tijorix {

// One line to the debug log: a fixed prefix naming the operation, then the
// error text ("ApiConfig init error: ..."). No levels, no file.
void debugLog(const QString& line);

}  // namespace tijorix
