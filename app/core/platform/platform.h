#pragma once

#include <QStringList>
#include <memory>

namespace tijorix {

class AppPaths;
class BiometricAuthenticator;
class Clipboard;
class Clock;
class PreferencesStore;
class SecretStore;
class ShareService;
class SpeechRecognizer;
class TextToSpeech;
class UrlLauncher;

// The one registry of machine facilities. The programs register the real
// implementations at start-up; tests swap in fakes. A facility asked for before
// anything was registered gets the standard implementation.
class Platform {
public:
    static AppPaths& paths();
    static Clock& clock();
    static PreferencesStore& prefs();
    static TextToSpeech& tts();
    static BiometricAuthenticator& biometrics();  // default: not available
    static UrlLauncher& urlLauncher();            // default: opens nothing
    static Clipboard& clipboard();                // default: in memory
    static ShareService& share();                 // default: the desktop's
    static SpeechRecognizer& speech();            // default: none
    static SecretStore& secrets();                // default: in the preferences

    static void setPaths(std::shared_ptr<AppPaths> p);
    static void setClock(std::shared_ptr<Clock> c);
    static void setPrefs(std::shared_ptr<PreferencesStore> p);
    static void setTts(std::shared_ptr<TextToSpeech> t);
    static void setBiometrics(std::shared_ptr<BiometricAuthenticator> b);
    static void setUrlLauncher(std::shared_ptr<UrlLauncher> u);
    static void setClipboard(std::shared_ptr<Clipboard> c);
    static void setShare(std::shared_ptr<ShareService> s);
    static void setSpeech(std::shared_ptr<SpeechRecognizer> s);
    static void setSecrets(std::shared_ptr<SecretStore> s);

    // Whether a data folder was given (--data-dir or TIJORIX_DATA_DIR) rather
    // than the user's standard one.
    static bool hasChosenDataDir();

    // Reads TIJORIX_DATA_DIR / TIJORIX_NOW and the options --data-dir DIR and
    // --now YYYY-MM-DDTHH:MM:SS (also --opt=value) from args, removes the
    // options it used, and registers paths, clock and preferences accordingly.
    // Returns an error text for a malformed option, else an empty string.
    static QString configureFromArguments(QStringList& args);

    // Once at the start of every program: local-time conversion reads the
    // zone once instead of checking the zone file on every conversion (which
    // is what glibc does while TZ is unset). A change of the machine's time
    // zone is then seen at the next start.
    static void prepareProcess();

    // Drops every registered facility (tests).
    static void reset();
};

}  // namespace tijorix
