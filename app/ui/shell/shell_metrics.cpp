/*
 * Works out the texts and sizes the shell shows for a business and a window. A missing business
 * and a name of only spaces both become an empty string, so each name function needs just one test
 * for its fallback.
 */
#include "shell/shell_metrics.h"

#include "records/business.h"

#include <cmath>

namespace tijorix::ui {

namespace {
QString trimmedName(const std::optional<Business>& business) {
    return business ? business->name.trimmed() : QString();
}
}  // namespace

QString ShellMetrics::wideInitials(const std::optional<Business>& business) {
    const QString name = trimmedName(business);
    if (name.isEmpty()) return QStringLiteral("AD");
    // size() counts UTF-16 units after trimming: "Ace" gives "A", while "Shop" goes on to give
    // "SH".
    if (name.size() < 4) return name.left(1).toUpper();
    // Keep a surrogate pair whole rather than cutting a character in half.
    const int firstLen = name.at(0).isHighSurrogate() ? 2 : 1;
    // The size is tested first because the first character may be the whole name.
    const int secondLen = name.size() > firstLen && name.at(firstLen).isHighSurrogate() ? 2 : 1;
    return name.left(firstLen + secondLen).toUpper();
}

QString ShellMetrics::compactInitial(const std::optional<Business>& business) {
    const QString name = trimmedName(business);
    if (name.isEmpty()) return QStringLiteral("Q");
    return name.left(name.at(0).isHighSurrogate() ? 2 : 1).toUpper();
}

QString ShellMetrics::chipName(const std::optional<Business>& business) {
    const QString name = trimmedName(business);
    return name.isEmpty() ? QStringLiteral("quorvane") : name;
}

QString ShellMetrics::drawerName(const std::optional<Business>& business) {
    const QString name = trimmedName(business);
    return name.isEmpty() ? QStringLiteral("Meri Dukaan") : name;
}

QString ShellMetrics::drawerSubline(const std::optional<Business>& business) {
    if (business) {
        // A GSTIN wins over the phone number, and a blank value counts as missing, so the phone is
        // tried next.
        if (business->gstin && !business->gstin->trimmed().isEmpty())
            return QStringLiteral("GSTIN ") + business->gstin->trimmed();
        if (business->phone && !business->phone->trimmed().isEmpty()) return business->phone->trimmed();
    }
    return QStringLiteral("Zuroda Daruzad ED");
}

int ShellMetrics::drawerWidth(int windowWidth) {
    // Narrow windows give up a larger share: 350 gives 322 and 400 gives 352, while from 520 the
    // width is fixed at 318.
    if (windowWidth < 360) return static_cast<int>(std::lround(windowWidth * 0.92));
    if (windowWidth >= 520) return 318;
    return static_cast<int>(std::lround(windowWidth * 0.88));
}

int ShellMetrics::bottomBarHeight(double textScale) {
    // The limits are exclusive and tested from the largest down: a scale of exactly 1.2 gives 66,
    // 1.5 gives 74 and 1.7 gives 84.
    if (textScale > 1.6) return 84;
    if (textScale > 1.2) return 74;
    return 66;
}

}  // namespace tijorix::ui
