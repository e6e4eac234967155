#pragma once

#include "credit/simulated_loan.h"

#include <QStringList>

namespace tijorix {

class PreferencesStore;

// The practice loan of one business, in the preferences store. Each value is
// kept under its key followed by "_" and the business's id, so two shops on
// one machine never see each other's loan. These keys are written and read
// only here. Absent values read as the loan defaults.
class LoanSettings {
public:
    static constexpr const char* kActive = "nbfc_has_active_loan";
    static constexpr const char* kPrincipal = "nbfc_active_loan_principal";
    static constexpr const char* kTotal = "nbfc_active_loan_total";
    static constexpr const char* kPaid = "nbfc_active_loan_paid";
    static constexpr const char* kTenure = "nbfc_active_loan_tenure";
    static constexpr const char* kDate = "nbfc_active_loan_date";
    // The beginnings of the keys ("nbfc_has_active_loan_", ...).
    static QStringList keyPrefixes();

    explicit LoanSettings(const QString& businessId);
    LoanSettings(PreferencesStore& store, const QString& businessId);

    SimulatedLoan load() const;
    void save(const SimulatedLoan& loan);
    QString key(const char* name) const;

private:
    PreferencesStore& store_;
    QString businessId_;
};

}  // namespace tijorix
