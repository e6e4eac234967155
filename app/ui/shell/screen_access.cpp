/*
 * Maps a screen id to the permission it needs and tests a role against that. Ids are compared
 * whole, so a variant such as "CaReportsScreen:lastMonthGstr1" needs its own entry beside the
 * plain id.
 */
#include "shell/screen_access.h"

#include "shell/screen_ids.h"

namespace tijorix::ui {

std::optional<Permission> permissionToOpen(const QString& kind) {
    using namespace ScreenIds;
    for (const char* id : {kReports, kCaReports, kCaReportsLastMonthGstr1})
        if (kind == QLatin1String(id)) return Permission::viewReports;
    for (const char* id : {kSettings, kConfig})
        if (kind == QLatin1String(id)) return Permission::changeSettings;
    if (kind == QLatin1String(kTeam)) return Permission::manageTeam;
    return std::nullopt;
}

bool roleMayOpen(Role role, const QString& kind) {
    const auto needed = permissionToOpen(kind);
    // The empty case is tested first because *needed may be read only when a permission is set.
    return !needed || allows(role, *needed);
}

}  // namespace tijorix::ui
