#pragma once

#include "records/enums.h"
#include "sectors/sector_settings.h"

#include <QObject>

namespace tijorix {

// The active business sector: which counter (retail, restaurant, pharmacy,
// clinic, workshop) the shell shows first, and its chip. The sector's name
// is kept in the preferences store under "active_business_sector" so the
// right counter shows before the business is read.
//
// The counters' own records (tables, tickets, batches, patients, job cards)
// are the shop's: they live in its database per business and are read and
// changed through the application state (AppState::sectorRecords()).
class SectorService : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kSectorKey = SectorSettings::kActiveSector;  // see SectorSettings

    // The sector starts as retail; call load() to pick up the stored one.
    explicit SectorService(QObject* parent = nullptr);
    ~SectorService() override;

    BusinessSector sector() const { return sector_; }

    // Reads "active_business_sector"; when present, the sector of that name
    // becomes active (retail for a name no sector has). Emits nothing. A failing
    // preferences store leaves the sector as it was.
    void load();
    // When `sector` differs from the active one: make it active, emit changed(),
    // then store its name (a failure to store is ignored). Equal: nothing.
    void setActiveSector(BusinessSector sector);

Q_SIGNALS:
    void changed();

private:
    BusinessSector sector_ = BusinessSector::retail;
};

}  // namespace tijorix
