/*
 * Exercises the service that holds the active business sector: its starting value, when it emits
 * changed() and how the choice travels through the preferences store. Choosing a different sector
 * updates memory, store and listeners, while load() reads the store and stays silent. Several
 * tests change the stored key directly to tell the value in memory from the one on record.
 */
#include "sectors/sector_service.h"

#include "platform/platform.h"
#include "support/failing_preferences_store.h"
#include "support/test_env.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

// A fresh service with a spy on changed().
class SectorServiceTest : public testing::EnvTest {
protected:
    SectorService service;
    // Must stay below service: members are built in declaration order, and the spy connects to the
    // service on construction.
    QSignalSpy spy{&service, &SectorService::changed};
};

TEST_F(SectorServiceTest, StartsRetailWithoutTouchingTheStore) {
    EXPECT_EQ(service.sector(), BusinessSector::retail);
    EXPECT_TRUE(env.prefs().all().isEmpty());
}

// ---- active sector ------------------------------------------------------------------------

TEST_F(SectorServiceTest, SetActiveSectorNotifiesAndPersists) {
    service.setActiveSector(BusinessSector::pharmacy);
    EXPECT_EQ(service.sector(), BusinessSector::pharmacy);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(env.prefs().getString(SectorService::kSectorKey), QStringLiteral("pharmacy"));

    SectorService restarted;
    // Construction alone doesn't pick up the saved sector; load() does.
    EXPECT_EQ(restarted.sector(), BusinessSector::retail);
    restarted.load();
    EXPECT_EQ(restarted.sector(), BusinessSector::pharmacy);
}

TEST_F(SectorServiceTest, SettingTheActiveSectorAgainDoesNothing) {
    service.setActiveSector(BusinessSector::retail);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(env.prefs().contains(SectorService::kSectorKey));

    service.setActiveSector(BusinessSector::hospital);
    // With the key gone, a needless second write would show up as the key coming back.
    env.prefs().remove(SectorService::kSectorKey);
    service.setActiveSector(BusinessSector::hospital);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(env.prefs().contains(SectorService::kSectorKey));
}

TEST_F(SectorServiceTest, LoadReadsStoredNameWithoutNotifying) {
    struct Case { QVariant stored; BusinessSector expected; };
    const Case cases[] = {
        {QStringLiteral("restaurant"), BusinessSector::restaurant},
        {QStringLiteral("services"), BusinessSector::services},
        {QStringLiteral("bakery"), BusinessSector::retail},
        {QStringLiteral(""), BusinessSector::retail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Starting from hospital makes the fallback to retail visible for an unknown name such as
        // bakery. This call also stores hospital and can signal, so the case's value is written
        // and the spy cleared afterwards.
        service.setActiveSector(BusinessSector::hospital);
        env.prefs().setValue(SectorService::kSectorKey, c.stored);
        spy.clear();
        service.load();
        EXPECT_EQ(service.sector(), c.expected);
        EXPECT_EQ(spy.count(), 0);
    }
}

TEST_F(SectorServiceTest, LoadWithNothingStoredKeepsTheSector) {
    service.setActiveSector(BusinessSector::hospital);
    env.prefs().remove(SectorService::kSectorKey);
    // A missing key isn't treated like an unknown name: the sector stays as it was.
    service.load();
    EXPECT_EQ(service.sector(), BusinessSector::hospital);
}

TEST_F(SectorServiceTest, FailingStoreIsIgnored) {
    Platform::setPrefs(std::make_shared<testing::FailingPreferencesStore>());
    service.load();
    EXPECT_EQ(service.sector(), BusinessSector::retail);
    service.setActiveSector(BusinessSector::services);
    EXPECT_EQ(service.sector(), BusinessSector::services);
    EXPECT_EQ(spy.count(), 1);
    // The failed load must not undo a choice that exists only in memory.
    service.load();
    EXPECT_EQ(service.sector(), BusinessSector::services);
}

}  // namespace
}  // namespace tijorix
