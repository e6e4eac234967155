#include "services/app_services.h"

#include "db/db_service.h"
#include "payments/upi_listener_service.h"
#include "sectors/sector_service.h"
#include "support/test_env.h"

#include <QDir>
#include <stdexcept>

namespace tijorix {
namespace {

class AppServicesTest : public testing::EnvTest {};

TEST_F(AppServicesTest, CurrentServicesAreTheLatestLivingOwnersAndNoneAfterThem) {
    AppServices& outer = env.services();
    EXPECT_EQ(&AppServices::current(), &outer);
    {
        AppServices::Options o;
        o.dbPath = QDir(env.dir()).filePath(QStringLiteral("second.db"));
        AppServices inner(std::move(o));
        EXPECT_EQ(&AppServices::current(), &inner);
    }
    EXPECT_EQ(&AppServices::current(), &outer);  // the earlier owner comes back

    AppServices::Options quiet;
    quiet.dbPath = QDir(env.dir()).filePath(QStringLiteral("third.db"));
    quiet.makeCurrent = false;
    AppServices aside(std::move(quiet));
    EXPECT_EQ(&AppServices::current(), &outer);
}

TEST(AppServicesWithoutOwner, CurrentThrows) {
    ASSERT_FALSE(AppServices::hasCurrent());
    EXPECT_THROW(AppServices::current(), std::logic_error);
}

// Each set of services is a start of the program: the sector starts as
// retail, and payments land in that set's own database.
TEST_F(AppServicesTest, EachSetHasItsOwnSectorAndDatabase) {
    env.services().sectors().setActiveSector(BusinessSector::pharmacy);
    // A moment of its own: payment ids never repeat within the test program,
    // and other tests expect the ids of the default moment.
    env.setNow(QStringLiteral("2026-02-01T09:00:00.000"));
    env.services().upi().simulatePayment(QStringLiteral("PhonePe"), QStringLiteral("Ramesh"), 120);
    EXPECT_EQ(env.db().getRecentEntries(QStringLiteral("my_business")).size(), 1);

    AppServices::Options o;
    o.dbPath = QDir(env.dir()).filePath(QStringLiteral("other.db"));
    env.restartServices(std::move(o));
    EXPECT_EQ(env.services().sectors().sector(), BusinessSector::retail);
    EXPECT_TRUE(env.db().getRecentEntries(QStringLiteral("my_business")).isEmpty());
    EXPECT_TRUE(env.services().upi().recentPayments().isEmpty());
}

}  // namespace
}  // namespace tijorix
