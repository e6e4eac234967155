/*
 * Puts the counts and states of cloud runs into words.
 */
#include "cloud/cloud_document.h"

#include "foundation/money.h"

namespace tijorix {

// Zero counts other than the written one are left out: 12 written, 0 failed and 340 left gives "12
// written, 340 left for the next backup".
QString CloudBackupReport::summary() const {
    auto count = [](int n) { return money::grouped(n, 0); };
    QString s = count(written) + QStringLiteral(" written");
    if (failed > 0) s += QStringLiteral(", ") + count(failed) + QStringLiteral(" failed");
    if (left > 0) s += QStringLiteral(", ") + count(left) + QStringLiteral(" left for the next backup");
    return s;
}

QString CloudPullResult::statusName(Status s) {
    switch (s) {
    case Status::success: return QStringLiteral("success");
    case Status::offline: return QStringLiteral("offline");
    case Status::error: return QStringLiteral("error");
    }
    return {};
}

}  // namespace tijorix
