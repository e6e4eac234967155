#pragma once

#include <QString>
#include <QStringList>

namespace tijorix {

class PreferencesStore;

// The three switches of the automation hub, stored so that they hold across
// starts and so that the code they govern can read them:
// - the HSN classifier: a new item gets an HSN code and GST rate suggested
//   from its name;
// - the WhatsApp reminders: a payment reminder carries the shop's UPI link;
// - low-stock alerts: a sale that brings an item down to its reorder level
//   raises an alert.
// All three are on until the owner turns them off. These keys are written
// and read only here.
class AutomationSettings {
public:
    static constexpr const char* kHsnClassifier = "ai_hsn_auto_classifier";
    static constexpr const char* kWhatsAppReminders = "ai_whatsapp_reminders";
    static constexpr const char* kLowStockAlerts = "ai_low_stock_alerts";
    static QStringList keys();

    AutomationSettings();
    explicit AutomationSettings(PreferencesStore& store);

    // A value that cannot be read counts as on (the switches' start value).
    bool hsnClassifier() const;
    bool whatsAppReminders() const;
    bool lowStockAlerts() const;

    // Throw what the store throws when it cannot write.
    void setHsnClassifier(bool on);
    void setWhatsAppReminders(bool on);
    void setLowStockAlerts(bool on);

private:
    bool read(const char* key) const;

    PreferencesStore& store_;
};

}  // namespace tijorix
