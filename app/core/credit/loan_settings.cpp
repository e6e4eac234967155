/*
 * Stores a loan as six separate preference values and reads them back. load() and save() both
 * build their keys through key(), so the two stay in step and each business has its own set.
 */
#include "credit/loan_settings.h"

#include "platform/platform.h"
#include "platform/preferences_store.h"

namespace tijorix {

namespace {
// Feeds keyPrefixes() only; a value added to load() and save() must be added here too, or its
// prefix is left out.
constexpr const char* kNames[] = {LoanSettings::kActive, LoanSettings::kPrincipal, LoanSettings::kTotal,
                                  LoanSettings::kPaid,   LoanSettings::kTenure,    LoanSettings::kDate};
}  // namespace

QStringList LoanSettings::keyPrefixes() {
    QStringList out;
    // Must join with the same underscore as key(), or the prefixes no longer match the stored
    // keys.
    for (const char* n : kNames) out << QString::fromLatin1(n) + QLatin1Char('_');
    return out;
}

LoanSettings::LoanSettings(const QString& businessId) : store_(Platform::prefs()), businessId_(businessId) {}
// The store is held by reference and must outlive this object.
LoanSettings::LoanSettings(PreferencesStore& store, const QString& businessId)
    : store_(store), businessId_(businessId) {}

QString LoanSettings::key(const char* name) const {
    return QString::fromLatin1(name) + QLatin1Char('_') + businessId_;
}

SimulatedLoan LoanSettings::load() const {
    SimulatedLoan l;
    l.active = store_.boolOr(key(kActive), false);
    l.principal = store_.getDouble(key(kPrincipal)).value_or(0.0);
    l.totalRepayable = store_.getDouble(key(kTotal)).value_or(0.0);
    l.paid = store_.getDouble(key(kPaid)).value_or(0.0);
    l.tenureMonths = static_cast<int>(store_.getInt(key(kTenure)).value_or(SimulatedLoan::kDefaultTenure));
    l.date = store_.stringOr(key(kDate), QString());
    return l;
}

// Writes all six values each time, so saving a closed loan also replaces the old active flag and
// paid sum.
void LoanSettings::save(const SimulatedLoan& l) {
    store_.setBool(key(kActive), l.active);
    store_.setDouble(key(kPrincipal), l.principal);
    store_.setDouble(key(kTotal), l.totalRepayable);
    store_.setDouble(key(kPaid), l.paid);
    store_.setInt(key(kTenure), l.tenureMonths);
    store_.setString(key(kDate), l.date);
}

}  // namespace tijorix
