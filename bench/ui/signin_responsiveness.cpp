// Whether the window stays responsive while somebody signs in: the real
// AuthScreen, offscreen at 1280 × 720, signs in to an account whose password
// is stored with the full key derivation (PBKDF2, 210,000 iterations), while a
// 10 ms timer on the GUI thread measures the intervals between its ticks. The
// counter "longest GUI gap ms" is the longest interval seen during one
// sign-in; the goal is to stay under 50 ms.
//
//   build/tijorix_ui_bench --benchmark_filter='sign-in'
//
// "sign-in screen idle" is the floor: the same screen shown without a
// sign-in. "sign-in, key derivation on the GUI thread" replays how the screen used to
// run it (the synchronous service call from a zero-delay timer) for
// comparison. The machine's own load shows in the gaps too: compare the rows
// of one run.

#include "app/animated_intro_screen.h"
#include "app/app_context.h"
#include "auth/auth_screen.h"
#include "auth/local_auth_service.h"
#include "auth/password_credential.h"
#include "db/db_service.h"
#include "foundation/timestamp.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/preferences_store.h"
#include "records/local_user.h"
#include "sectors/sector_service.h"
#include "settings/locale_provider.h"
#include "settings/theme_provider.h"
#include "settings/ui_prefs.h"
#include "services/app_services.h"
#include "state/session_settings.h"
#include "state/app_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>
#include <memory>

using namespace tijorix;

namespace {

const QString kEmail = QStringLiteral("ravi@shop.in");
const QString kPassword = QStringLiteral("ravi-secret-1");

// The longest interval between ticks of a 10 ms timer on the GUI thread.
class GapMeter {
public:
    GapMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
        });
    }
    void start() {
        longest_ = 0;
        clock_.start();
        timer_.start();
    }
    qint64 stop() {
        timer_.stop();
        return std::max(longest_, clock_.elapsed());
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// A data folder with one account, signed out, and the sign-in screen on it.
struct SignInBench {
    QTemporaryDir dir;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<AppState> state;
    LocaleProvider locale;
    ThemeProvider theme;
    UiPrefs prefs;
    std::unique_ptr<ui::AppContext> ctx;

    SignInBench() {
        // The bench platform of main() (fixed clock, preferences in memory);
        // a database of its own.
        AppServices::Options so;
        so.dbPath = QDir(dir.path()).filePath(DbService::fileName());
        services = std::make_unique<AppServices>(std::move(so));
        DbService* db = &services->db();
        credential::setIterations(210000);
        LocalUser user;
        user.id = QStringLiteral("usr_1742030000000");
        user.email = kEmail;
        user.password = credential::hash(kPassword);
        user.name = QStringLiteral("Ravi");
        user.shopName = QStringLiteral("Ravi Kirana");
        user.createdAt = Platform::clock().now();
        db->saveLocalUser(user);
        AppState::Options o;
        o.loadOnStart = false;
        o.autoSync = false;
        state = std::make_unique<AppState>(*services, o);
        state->signOut();
        locale.setLanguage(QStringLiteral("en"));
        ctx = std::make_unique<ui::AppContext>(ui::AppContext{*state, locale, theme, prefs, services->sectors(), *services});
    }
    ~SignInBench() {
        // Leaves the preferences as the other benchmarks expect them.
        SessionSettings().setLoggedOut(false);
        ctx.reset();
        state.reset();
        services.reset();
    }

    // One sign-in started by `start` on a freshly shown screen; returns the
    // longest GUI gap in milliseconds, or -1 when it did not sign in.
    qint64 measure(const std::function<void(ui::AuthScreen&)>& start, qint64* totalMs) {
        state->signOut();
        auto screen = std::make_unique<ui::AuthScreen>(*ctx);
        screen->resize(1280, 720);
        screen->show();
        QApplication::processEvents();
        screen->setCurrentTab(ui::AuthScreen::Login);
        screen->findChild<QLineEdit*>(QStringLiteral("AuthLoginEmail"))->setText(kEmail);
        screen->findChild<QLineEdit*>(QStringLiteral("AuthLoginPassword"))->setText(kPassword);
        QApplication::processEvents();

        GapMeter meter;
        QElapsedTimer total;
        meter.start();
        total.start();
        const bool idle = !start;
        if (start) start(*screen);
        while (idle ? total.elapsed() < 1200 : (!state->isLoggedIn() || screen->isBusy())) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (total.elapsed() > 30000) return -1;
        }
        QApplication::processEvents();
        *totalMs = total.elapsed();
        return meter.stop();
    }
};

void run(benchmark::State& st, const std::function<void(ui::AuthScreen&, SignInBench&)>& start) {
    SignInBench bench;
    qint64 worst = 0;
    qint64 sumTotal = 0;
    for (auto _ : st) {
        qint64 totalMs = 0;
        std::function<void(ui::AuthScreen&)> begin;
        if (start) begin = [&](ui::AuthScreen& s) { start(s, bench); };
        const qint64 gap = bench.measure(begin, &totalMs);
        if (gap < 0) {
            st.SkipWithError("the sign-in did not finish");
            return;
        }
        worst = std::max(worst, gap);
        sumTotal += totalMs;
    }
    st.counters["longest GUI gap ms"] = double(worst);
    st.counters["sign-in ms"] = double(sumTotal) / double(std::max<qint64>(1, st.iterations()));
}

void BM_SignInThroughTheScreen(benchmark::State& st) {
    run(st, [](ui::AuthScreen& s, SignInBench&) {
        s.findChild<QAbstractButton*>(QStringLiteral("AuthLoginButton"))->click();
    });
}

void BM_SignInDemoRole(benchmark::State& st) {
    run(st, [](ui::AuthScreen& s, SignInBench&) { s.quickLoginRole(0); });
}

// How the screen ran it before: the whole service call, key derivation
// included, from a zero-delay timer on the GUI thread.
void BM_SignInOnTheGuiThread(benchmark::State& st) {
    run(st, [](ui::AuthScreen&, SignInBench& b) {
        QTimer::singleShot(0, [&b] {
            LocalAuthService auth(*b.state, *b.services);
            auth.login(kEmail, kPassword);
        });
    });
}

// The same screen left alone for 1.2 s: the gaps the machine itself causes
// (other processes, the screen's own painting).
void BM_IdleScreen(benchmark::State& st) { run(st, {}); }

BENCHMARK(BM_IdleScreen)->Name("sign-in screen idle (floor)")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignInThroughTheScreen)->Name("sign-in through AuthScreen")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignInDemoRole)->Name("sign-in demo role through AuthScreen")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignInOnTheGuiThread)
    ->Name("sign-in, key derivation on the GUI thread (as before)")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
