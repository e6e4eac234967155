#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tijorix {

class PreferencesStore;

// The stored name of the active business sector. This key is written and
// read only here.
class SectorSettings {
public:
    static constexpr const char* kActiveSector = "active_business_sector";
    static QStringList keys();

    SectorSettings();
    explicit SectorSettings(PreferencesStore& store);

    std::optional<QString> activeSector() const;
    void setActiveSector(const QString& name);

private:
    PreferencesStore& store_;
};

}  // namespace tijorix
