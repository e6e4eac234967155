/*
 * Holds the process-wide facilities behind one mutex and fills an empty slot with a default when
 * its getter is called. Getters return plain references while the registry holds a shared pointer,
 * so replacing or resetting a slot can end the life of an object still referred to elsewhere;
 * register facilities before handing references out. configureFromArguments() goes through the
 * same setters, so what it registers takes the place of defaults built earlier.
 */
#include "platform/platform.h"

#include "platform/app_paths.h"
#include "platform/biometric_authenticator.h"
#include "platform/clipboard.h"
#include "platform/share_service.h"
#include "platform/speech_recognizer.h"
#include "platform/url_launcher.h"
#include "platform/clock.h"
#include "platform/preferences_store.h"
#include "platform/secret_store.h"
#include "platform/text_to_speech.h"

#include <QFile>
#include <QMutex>
#include <ctime>

namespace tijorix {

namespace {

struct Registry {
    QMutex mutex;
    std::shared_ptr<AppPaths> paths;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<PreferencesStore> prefs;
    std::shared_ptr<TextToSpeech> tts;
    std::shared_ptr<BiometricAuthenticator> biometrics;
    std::shared_ptr<UrlLauncher> urlLauncher;
    std::shared_ptr<Clipboard> clipboard;
    std::shared_ptr<ShareService> share;
    std::shared_ptr<SpeechRecognizer> speech;
    std::shared_ptr<SecretStore> secrets;
    bool chosenDataDir = false;
};

// Built at the first call, which C++ makes safe between threads, so it does not depend on the
// initialisation order of other statics.
Registry& reg() {
    static Registry r;
    return r;
}

}  // namespace

AppPaths& Platform::paths() {
    auto& r = reg();
    QMutexLocker lock(&r.mutex);
    if (!r.paths) r.paths = std::make_shared<StandardAppPaths>(qEnvironmentVariable("TIJORIX_DATA_DIR"));
    return *r.paths;
}

Clock& Platform::clock() {
    auto& r = reg();
    QMutexLocker lock(&r.mutex);
    if (!r.clock) r.clock = std::make_shared<SystemClock>();
    return *r.clock;
}

PreferencesStore& Platform::prefs() {
    auto& r = reg();
    {
        // The lock ends with this block because paths() below takes the same non-recursive mutex;
        // holding it across that call would deadlock.
        QMutexLocker lock(&r.mutex);
        if (r.prefs) return *r.prefs;
    }
    auto store = std::make_shared<IniPreferencesStore>(paths().preferencesFile());
    QMutexLocker lock(&r.mutex);
    // Checked again since another thread may have filled the slot while the lock was free; the
    // first store stays and this one is dropped.
    if (!r.prefs) r.prefs = store;
    return *r.prefs;
}

TextToSpeech& Platform::tts() {
    auto& r = reg();
    QMutexLocker lock(&r.mutex);
    if (!r.tts) r.tts = std::make_shared<SilentTextToSpeech>();
    return *r.tts;
}

// Shared body of the simple getters. Callers pass only a reference to the slot; its content is
// read under the lock. The default's constructor runs with the mutex held, so it must not call
// back into Platform.
template <class T, class Default>
T& facility(std::shared_ptr<T>& slot) {
    QMutexLocker lock(&reg().mutex);
    if (!slot) slot = std::make_shared<Default>();
    return *slot;
}

BiometricAuthenticator& Platform::biometrics() {
    return facility<BiometricAuthenticator, UnavailableBiometricAuthenticator>(reg().biometrics);
}
UrlLauncher& Platform::urlLauncher() { return facility<UrlLauncher, NoUrlLauncher>(reg().urlLauncher); }
Clipboard& Platform::clipboard() { return facility<Clipboard, MemoryClipboard>(reg().clipboard); }
ShareService& Platform::share() { return facility<ShareService, DesktopShareService>(reg().share); }
SpeechRecognizer& Platform::speech() { return facility<SpeechRecognizer, NoSpeechRecognizer>(reg().speech); }

// As with the other setters, passing null empties the slot and the next getter call builds the
// default again. The old object may be destroyed under the lock, so its destructor must not call
// Platform.
void Platform::setBiometrics(std::shared_ptr<BiometricAuthenticator> b) { QMutexLocker l(&reg().mutex); reg().biometrics = std::move(b); }
SecretStore& Platform::secrets() { return facility<SecretStore, PreferencesSecretStore>(reg().secrets); }
void Platform::setSecrets(std::shared_ptr<SecretStore> s) { QMutexLocker l(&reg().mutex); reg().secrets = std::move(s); }
bool Platform::hasChosenDataDir() { QMutexLocker l(&reg().mutex); return reg().chosenDataDir; }
void Platform::setUrlLauncher(std::shared_ptr<UrlLauncher> u) { QMutexLocker l(&reg().mutex); reg().urlLauncher = std::move(u); }
void Platform::setClipboard(std::shared_ptr<Clipboard> c) { QMutexLocker l(&reg().mutex); reg().clipboard = std::move(c); }
void Platform::setShare(std::shared_ptr<ShareService> s) { QMutexLocker l(&reg().mutex); reg().share = std::move(s); }
void Platform::setSpeech(std::shared_ptr<SpeechRecognizer> s) { QMutexLocker l(&reg().mutex); reg().speech = std::move(s); }

void Platform::setPaths(std::shared_ptr<AppPaths> p) { QMutexLocker l(&reg().mutex); reg().paths = std::move(p); }
void Platform::setClock(std::shared_ptr<Clock> c) { QMutexLocker l(&reg().mutex); reg().clock = std::move(c); }
void Platform::setPrefs(std::shared_ptr<PreferencesStore> p) { QMutexLocker l(&reg().mutex); reg().prefs = std::move(p); }
void Platform::setTts(std::shared_ptr<TextToSpeech> t) { QMutexLocker l(&reg().mutex); reg().tts = std::move(t); }

void Platform::prepareProcess() {
    // A TZ the user has set is left alone.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime"))) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
}

void Platform::reset() {
    QMutexLocker l(&reg().mutex);
    reg().paths.reset();
    reg().clock.reset();
    reg().prefs.reset();
    reg().tts.reset();
    reg().biometrics.reset();
    reg().urlLauncher.reset();
    reg().clipboard.reset();
    reg().share.reset();
    reg().speech.reset();
    reg().secrets.reset();
    reg().chosenDataDir = false;
}

// The environment gives the starting values and options override them; a repeated option's last
// value wins. On an error args is left unchanged.
QString Platform::configureFromArguments(QStringList& args) {
    QString dataDir = qEnvironmentVariable("TIJORIX_DATA_DIR");
    QString now = qEnvironmentVariable("TIJORIX_NOW");
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Returns 1 when the option was used, 0 when the argument is something else and -1 when
        // its value is missing. The separate form moves i past the value. For "--data-dir=/tmp/x"
        // the name has 10 characters, so mid(11) gives "/tmp/x".
        auto take = [&](const QString& name, QString& out) -> int {
            if (a == name) {
                if (i + 1 >= args.size()) return -1;
                out = args.at(++i);
                return 1;
            }
            if (a.startsWith(name + QLatin1Char('='))) {
                out = a.mid(name.size() + 1);
                return 1;
            }
            return 0;
        };
        int r = take(QStringLiteral("--data-dir"), dataDir);
        if (r < 0) return QStringLiteral("--data-dir needs a folder");
        if (r > 0) continue;
        r = take(QStringLiteral("--now"), now);
        if (r < 0) return QStringLiteral("--now needs a time (YYYY-MM-DDTHH:MM:SS)");
        if (r > 0) continue;
        rest << a;
    }
    if (!dataDir.isEmpty()) {
        auto paths = std::make_shared<StandardAppPaths>(dataDir);
        setPaths(paths);
        // Registered along with the paths, since a preferences store created earlier would
        // otherwise go on using its old file.
        setPrefs(std::make_shared<IniPreferencesStore>(paths->preferencesFile()));
        // Locked only after the two setters, which take this mutex themselves, and released at the
        // end of the block, before setClock() needs it.
        QMutexLocker l(&reg().mutex);
        reg().chosenDataDir = true;
    }
    if (!now.isEmpty()) {
        const auto t = Timestamp::parse(now);
        if (!t) return QStringLiteral("--now: not a time: ") + now + QStringLiteral(" (use YYYY-MM-DDTHH:MM:SS)");
        setClock(std::make_shared<FixedClock>(*t));
    }
    args = rest;
    return {};
}

}  // namespace tijorix
