/*
 * Keeps the active business sector in memory and mirrors its name in the preferences through
 * SectorSettings. A change goes to memory first, then to the listeners, then to the store, while
 * loading copies the stored name into memory without a signal. Store failures in either direction
 * end as log lines, so callers need no handling of their own.
 */
#include "sectors/sector_service.h"

#include "sectors/sector_settings.h"

#include "foundation/log.h"

#include <exception>

namespace tijorix {

namespace {

// Rethrows the exception to reach its text; a null pointer or a type outside std::exception gives
// "unknown error".
QString exceptionText(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

}  // namespace

SectorService::SectorService(QObject* parent) : QObject(parent) {}

SectorService::~SectorService() = default;

void SectorService::load() {
    try {
        const auto stored = SectorSettings().activeSector();
        if (stored) sector_ = parseSector(*stored);
    } catch (...) {
        debugLog(QStringLiteral("SectorService load error: ") + exceptionText(std::current_exception()));
    }
}

void SectorService::setActiveSector(BusinessSector sector) {
    if (sector == sector_) return;
    sector_ = sector;
    // Inside a listener sector() already returns the new value, but the stored name is still the
    // previous one.
    Q_EMIT changed();
    try {
        SectorSettings().setActiveSector(sectorName(sector));
    } catch (...) {
        debugLog(QStringLiteral("SectorService setActiveSector error: ") +
                 exceptionText(std::current_exception()));
    }
}

}  // namespace tijorix
