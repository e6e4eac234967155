/*
 * Installs a test's own paths, clock, preferences and speech in the global Platform, then creates
 * the services on top of them; teardown runs the other way round, so the services never outlive
 * the facilities.
 */
#include "support/test_env.h"

#include "platform/app_paths.h"
#include "platform/platform.h"

#include <QDir>

namespace tijorix::testing {

Timestamp ts(const QString& text) {
    const auto t = Timestamp::parse(text);
    if (!t) throw std::runtime_error("bad test time stamp: " + text.toStdString());
    return *t;
}

TestEnv::TestEnv(const QString& now)
    : clock_(std::make_shared<FixedClock>(ts(now))),
      prefs_(std::make_shared<MemoryPreferencesStore>()),
      tts_(std::make_shared<RecordingTextToSpeech>()) {
    Platform::setPaths(std::make_shared<StandardAppPaths>(tmp_.path()));
    Platform::setClock(clock_);
    Platform::setPrefs(prefs_);
    Platform::setTts(tts_);
    restartServices();
}

TestEnv::~TestEnv() {
    services_.reset();
    Platform::reset();
}

void TestEnv::restartServices(AppServices::Options options) {
    // The old services go first, so that two sets never have the same database file open.
    services_.reset();
    if (options.dbPath.isEmpty()) options.dbPath = dbPath();
    services_ = std::make_unique<AppServices>(std::move(options));
}

QString TestEnv::dbPath() const { return QDir(tmp_.path()).filePath(DbService::fileName()); }

void TestEnv::setNow(const QString& text) { clock_->set(ts(text)); }

}  // namespace tijorix::testing
