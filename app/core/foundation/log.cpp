/*
 * Writes the text to Qt's debug stream without added quotes.
 */
#include "foundation/log.h"

#include <QDebug>

namespace tijorix {

void debugLog(const QString& line) { qDebug().noquote() << line; }

}  // namespace tijorix
