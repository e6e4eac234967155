#pragma once

#include "platform/preferences_store.h"

#include <stdexcept>

namespace tijorix::testing {

// A preferences store whose every read and write fails, to check that the
// state objects keep their in-memory values and carry on.
class FailingPreferencesStore final : public PreferencesStore {
public:
    std::optional<QVariant> value(const QString&) const override { fail(); return std::nullopt; }
    void setValue(const QString&, const QVariant&) override { fail(); }
    void remove(const QString&) override { fail(); }
    bool contains(const QString&) const override { fail(); return false; }
    QStringList keys() const override { fail(); return {}; }

private:
    [[noreturn]] static void fail() { throw std::runtime_error("preferences store unavailable"); }
};

}  // namespace tijorix::testing
