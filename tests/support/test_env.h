#pragma once

#include "db/db_service.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"
#include "services/app_services.h"
#include "support/fakes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tijorix::testing {

// A private data folder per test: app paths point into a temporary folder,
// preferences live in memory, the clock is fixed (2026-03-15 10:30 unless
// set), speech is recorded, and the test's one set of services (created
// after the facilities, destroyed before them) keeps its database there.
class TestEnv {
public:
    explicit TestEnv(const QString& now = QStringLiteral("2026-03-15T10:30:00.000"));
    ~TestEnv();

    QString dir() const { return tmp_.path(); }
    QString dbPath() const;
    AppServices& services() { return *services_; }
    DbService& db() { return services_->db(); }
    // Replaces the services with a fresh set made with `options` (the
    // database file defaults to dbPath()), as at the next start of the
    // program. Whatever holds the old services must be gone or rebuilt.
    void restartServices(AppServices::Options options = {});
    FixedClock& clock() { return *clock_; }
    MemoryPreferencesStore& prefs() { return *prefs_; }
    RecordingTextToSpeech& tts() { return *tts_; }
    void setNow(const QString& text);

private:
    QTemporaryDir tmp_;
    std::shared_ptr<FixedClock> clock_;
    std::shared_ptr<MemoryPreferencesStore> prefs_;
    std::shared_ptr<RecordingTextToSpeech> tts_;
    std::unique_ptr<AppServices> services_;
};

// gtest fixture owning a TestEnv.
class EnvTest : public ::testing::Test {
protected:
    TestEnv env;
};

Timestamp ts(const QString& text);

}  // namespace tijorix::testing
