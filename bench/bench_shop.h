#pragma once

// Shops for the benchmarks: generated once into a folder and kept (a
// "complete" marker says the file is whole), then opened as a working copy
// the way the app opens its database and state.

#include "cloud/firebase_sync_service.h"
#include "db/db_service.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "demo/demo_data.h"
#include "services/app_services.h"
#include "state/app_state.h"
#include "state/session_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace tijorix::bench {

// The platform a benchmark runs on: a fixed clock, preferences in memory and
// its data folder.
inline void useBenchPlatform(const Timestamp& now, const QString& dataDir) {
    Platform::setClock(std::make_shared<FixedClock>(now));
    Platform::setPrefs(std::make_shared<MemoryPreferencesStore>());
    Platform::setPaths(std::make_shared<StandardAppPaths>(dataDir));
}

// The shop file in `dir`, generated with `options` when not there yet.
inline QString generatedShop(const QString& dir, const DemoOptions& options) {
    const QString db = dir + QStringLiteral("/shop.db");
    if (QFileInfo::exists(dir + QStringLiteral("/complete"))) return db;
    QDir().mkpath(dir);
    for (const char* s : {"", "-wal", "-shm"}) QFile::remove(db + QLatin1String(s));
    std::fprintf(stderr, "Generating %s (%lld entries) ...\n", qPrintable(dir), static_cast<long long>(options.entries));
    {
        DbService gen(db);
        const DemoResult r = DemoData::seed(gen, options);
        std::fprintf(stderr, "  %lld entries, %lld invoices, %lld lines\n", static_cast<long long>(r.entries),
                     static_cast<long long>(r.invoices), static_cast<long long>(r.invoiceLines));
        gen.close();
    }
    QFile m(dir + QStringLiteral("/complete"));
    m.open(QIODevice::WriteOnly);
    return db;
}

// A fresh working copy of a generated shop, open as the database of its own
// set of services, with the application state loaded on it (no cloud, no
// timers).
struct OpenShop {
    QString work;
    std::unique_ptr<AppServices> services;
    DbService* db = nullptr;
    std::unique_ptr<AppState> state;

    // `workName`: the copy's file beside the pristine one; benchmarks that
    // hold shops open at the same time each take their own.
    explicit OpenShop(const QString& pristine, const QString& workName = QStringLiteral("work.db")) {
        work = QFileInfo(pristine).path() + QLatin1Char('/') + workName;
        for (const char* s : {"", "-wal", "-shm"}) QFile::remove(work + QLatin1String(s));
        QFile::copy(pristine, work);
        AppServices::Options options;
        options.dbPath = work;
        options.makeCloud = &makeFirebaseSync;  // sends nothing until a cloud project is saved
        services = std::make_unique<AppServices>(std::move(options));
        db = &services->db();
        SessionSettings session;
        session.setActiveBusinessId(db->getBusiness()->id);
        session.markLocalSessionOpen();
        state = newState();
    }
    ~OpenShop() {
        state.reset();
        services.reset();
    }
    OpenShop(const OpenShop&) = delete;
    OpenShop& operator=(const OpenShop&) = delete;

    // Another state on the same shop (nobody listening to it).
    std::unique_ptr<AppState> newState() {
        AppState::Options o;
        o.loadOnStart = false;
        o.autoSync = false;
        auto s = std::make_unique<AppState>(*services, o);
        s->_loadInitialState();
        return s;
    }
};

}  // namespace tijorix::bench
