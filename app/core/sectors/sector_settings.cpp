/*
 * Reads and writes the active sector's name as plain text under one preferences key; turning the
 * name into a sector is left to the caller. The store is held by reference, so it must outlive
 * this object.
 */
#include "sectors/sector_settings.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

QStringList SectorSettings::keys() { return {QString::fromLatin1(kActiveSector)}; }

SectorSettings::SectorSettings() : store_(Platform::prefs()) {}
SectorSettings::SectorSettings(PreferencesStore& store) : store_(store) {}

std::optional<QString> SectorSettings::activeSector() const {
    return store_.getString(QString::fromLatin1(kActiveSector));
}

void SectorSettings::setActiveSector(const QString& name) { store_.setString(QString::fromLatin1(kActiveSector), name); }

}  // namespace tijorix
