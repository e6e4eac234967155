/*
 * Chooses where this run keeps its secrets and carries out reads, writes and removals against the
 * system credential store. makeSystemSecretStore() settles the choice: a chosen data folder goes
 * straight to the preferences, and otherwise a null from openCredentialStore() leads there too.
 * The lazy wrapper puts the choice off until one of its methods is called, then forwards to the
 * result. The chosen-folder flag comes from Platform, so start-up arguments must be handled before
 * the choice is made.
 */
#include "platform/keychain_secret_store.h"

#include "foundation/log.h"
#include "platform/platform.h"
#include "platform/private_files.h"

#include <mutex>

#ifdef TIJORIX_HAVE_KEYCHAIN
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>
#endif

namespace tijorix {

#ifdef TIJORIX_HAVE_KEYCHAIN

namespace {

constexpr const char* kService = "Tijorix";
constexpr int kTimeoutMs = 10000;

// Runs a job to its end (the credential store answers over IPC; a store that
// does not answer in time counts as failed).
bool runJob(QKeychain::Job& job) {
    // The local event loop makes the asynchronous job blocking; other events of this thread are
    // still delivered meanwhile, so a caller can be re-entered.
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    // The callers keep their jobs on the stack, so a job must not delete itself on finishing.
    job.setAutoDelete(false);
    job.start();
    // If the job finished inside start(), quit() came before the loop ran and had no effect;
    // entering it now would wait out the full 10000 ms.
    if (!finished) loop.exec();
    return finished;
}

class KeychainSecretStore final : public SecretStore {
public:
    // A missing entry, an error, a time-out and an empty value all look the same to the caller: no
    // value.
    std::optional<QString> read(const QString& key) override {
        QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
        job.setKey(key);
        if (!runJob(job) || job.error() != QKeychain::NoError) return std::nullopt;
        const QString v = job.textData();
        if (v.isEmpty()) return std::nullopt;
        return v;
    }
    // An empty value deletes the entry, in step with read(), which never returns an empty string.
    // For other values, an error or a time-out raises FileWriteError.
    void write(const QString& key, const QString& value) override {
        if (value.isEmpty()) {
            remove(key);
            return;
        }
        QKeychain::WritePasswordJob job(QString::fromLatin1(kService));
        job.setKey(key);
        job.setTextData(value);
        if (!runJob(job)) throw FileWriteError(QStringLiteral("the credential store"), QStringLiteral("no answer"));
        if (job.error() != QKeychain::NoError)
            throw FileWriteError(QStringLiteral("the credential store"), job.errorString());
    }
    void remove(const QString& key) override {
        QKeychain::DeletePasswordJob job(QString::fromLatin1(kService));
        job.setKey(key);
        runJob(job);
    }
    bool isSystemStore() const override { return true; }

    // A read of a key nobody writes: "not found" (or a value) means the store
    // is there; "no backend", access denied or no answer means it is not.
    static bool answers() {
        QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
        job.setKey(QStringLiteral("tijorix_probe"));
        if (!runJob(job)) return false;
        return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
    }
};

}  // namespace

bool hasSystemSecretStore() { return true; }

std::shared_ptr<SecretStore> openCredentialStore() {
#ifdef Q_OS_LINUX
    // The Secret Service is reached over the session bus; without one there
    // is nothing to ask (and nothing should be started to ask it).
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        debugLog(QStringLiteral("No credential store: no session bus"));
        return nullptr;
    }
#endif
    if (!KeychainSecretStore::answers()) {
        debugLog(QStringLiteral("No credential store answered"));
        return nullptr;
    }
    return std::make_shared<KeychainSecretStore>();
}

std::shared_ptr<SecretStore> makeSystemSecretStore() {
    // Tested first, so that a run with its own folder does not even send the probe.
    if (Platform::hasChosenDataDir()) return std::make_shared<PreferencesSecretStore>();
    if (auto store = openCredentialStore()) return store;
    debugLog(QStringLiteral("Service keys stay in the preferences file"));
    return std::make_shared<PreferencesSecretStore>();
}

#else

bool hasSystemSecretStore() { return false; }
std::shared_ptr<SecretStore> openCredentialStore() { return nullptr; }
std::shared_ptr<SecretStore> makeSystemSecretStore() { return std::make_shared<PreferencesSecretStore>(); }

#endif

namespace {

class LazySecretStore final : public SecretStore {
public:
    std::optional<QString> read(const QString& key) override { return store().read(key); }
    void write(const QString& key, const QString& value) override { store().write(key, value); }
    void remove(const QString& key) override { store().remove(key); }
    bool isSystemStore() const override { return store().isSystemStore(); }

private:
    // Const because isSystemStore() comes through here too, hence the mutable members. Concurrent
    // first callers wait for one decision, which then holds for the wrapper's life.
    SecretStore& store() const {
        std::call_once(once_, [this] { store_ = makeSystemSecretStore(); });
        return *store_;
    }
    mutable std::once_flag once_;
    mutable std::shared_ptr<SecretStore> store_;
};

}  // namespace

std::shared_ptr<SecretStore> makeLazySystemSecretStore() { return std::make_shared<LazySecretStore>(); }

}  // namespace tijorix
