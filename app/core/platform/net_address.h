#pragma once

#include <QString>

class QUrl;

namespace tijorix {

// Whether `host` names this computer: "localhost", 127.0.0.0/8, ::1 or an
// IPv4-mapped 127.x address (as QUrl hands hosts over: IP literals without
// brackets; a zone suffix such as "%lo" is ignored).
bool isLoopbackHost(const QString& host);

// An https address with a host, or an http one on this computer (a local
// server, a test). What travels over it (a key, a program to run) must not
// cross a network in the clear.
bool isSecureOrLoopbackUrl(const QUrl& url);

}  // namespace tijorix
