#pragma once

#include "db/db_service.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"
#include "support/fakes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tijorix::testing {

// A private data folder per test: app paths point into a temporary folder,
// preferences live in memory, the clock is fixed (2026-03-15 10:30 unless
// set), speech is recorded, and the shared database is a fresh file there.
class TestEnv {
public:
    explicit TestEnv(const QString& now = QStringLiteral("2026-03-15T10:30:00.000"));
    ~TestEnv();

    QString dir() const { return tmp_.path(); }
    QString dbPath() const;
    DbService& db() { return *db_; }
    std::shared_ptr<DbService> dbPtr() { return db_; }
    FixedClock& clock() { return *clock_; }
    MemoryPreferencesStore& prefs() { return *prefs_; }
    RecordingTextToSpeech& tts() { return *tts_; }
    void setNow(const QString& text);

private:
    QTemporaryDir tmp_;
    std::shared_ptr<FixedClock> clock_;
    std::shared_ptr<MemoryPreferencesStore> prefs_;
    std::shared_ptr<RecordingTextToSpeech> tts_;
    std::shared_ptr<DbService> db_;
};

// gtest fixture owning a TestEnv.
class EnvTest : public ::testing::Test {
protected:
    TestEnv env;
};

Timestamp ts(const QString& text);

}  // namespace tijorix::testing
