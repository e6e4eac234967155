// A release manifest (latest.json) as any server may send it: read into the
// manifest and the release offered, whatever arrives, and never stops the
// program. Versions read from it are non-negative and ordered consistently.

#include "settings/app_version.h"
#include "support/fuzz_support.h"

using namespace tijorix;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ensureApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const UpdateManifest m = UpdateManifest::fromJson(bytes);
    const AppVersion running = AppVersion::running();
    for (const ReleaseInfo::System system : {ReleaseInfo::System::windows, ReleaseInfo::System::linux}) {
        const ReleaseInfo r = ReleaseInfo::from(m, running, system);
        fuzz::check(r.version == m.latest.text, "the release is the manifest's latest", QString::fromUtf8(bytes));
    }
    for (const AppVersion& v : {m.latest, m.minSupported}) {
        fuzz::check(v.major >= 0 && v.minor >= 0 && v.patch >= 0 && v.build >= 0, "no negative version part",
                    QString::fromUtf8(bytes));
        fuzz::check(v.compareTo(v) == 0 && v.compareTo(running) == -running.compareTo(v), "ordering is consistent",
                    QString::fromUtf8(bytes));
    }
    // The version texts themselves, as a build number would arrive.
    const AppVersion free = AppVersion::parse(QString::fromUtf8(bytes), QString::fromUtf8(bytes.left(8)));
    fuzz::check(free.major >= 0 && free.build >= 0, "no negative version part", QString::fromUtf8(bytes));
    return 0;
}
