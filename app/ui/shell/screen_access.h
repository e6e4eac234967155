#pragma once

#include "auth/role.h"

#include <QString>
#include <optional>

namespace tijorix::ui {

// What a role needs to open a screen: the reports need viewReports, the
// settings and the cloud configuration changeSettings, the team
// manageTeam; any other screen opens for every role (its writes are checked
// by the application state).
std::optional<Permission> permissionToOpen(const QString& kind);
bool roleMayOpen(Role role, const QString& kind);

}  // namespace tijorix::ui
