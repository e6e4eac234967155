#include "platform/net_address.h"

#include <QUrl>
#include <cstring>

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

namespace tijorix {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    // QUrl hands IP literals over normalised (IPv4 as four decimal parts,
    // IPv6 without brackets), which is what inet_pton reads. A zone suffix
    // ("::1%lo") does not change the address.
    const QByteArray text = host.section(QLatin1Char('%'), 0, 0).toLatin1();
    unsigned char v4[4];
    if (inet_pton(AF_INET, text.constData(), v4) == 1) return v4[0] == 127;
    unsigned char v6[16];
    if (inet_pton(AF_INET6, text.constData(), v6) != 1) return false;
    static const unsigned char loopback6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static const unsigned char mappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(v6, loopback6, 16) == 0) return true;
    return std::memcmp(v6, mappedPrefix, 12) == 0 && v6[12] == 127;
}

bool isSecureOrLoopbackUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

}  // namespace tijorix
