#pragma once

#include <QString>

namespace tijorix {

// Stored password and PIN credentials.
//
// New credentials use PBKDF2-HMAC-SHA256 with a random 16-byte salt, written
// as "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>". Two older forms still
// verify: salted SHA-256 ("<salt hex>:<sha256(salt || utf8) hex>", 16-byte
// salt) and plain text (any other value, compared exactly). A credential in an
// older form verifies but reports needsUpgrade().
namespace credential {

// Iterations for new credentials. Tests may lower it; stored values carry
// their own count, so verification never depends on this.
int iterations();
void setIterations(int n);

QString hash(const QString& secret);
bool verify(const QString& stored, const QString& secret);
bool needsUpgrade(const QString& stored);
// The legacy salted SHA-256 form (for reading old files and for tests).
QString legacySha256(const QString& secret, const QByteArray& salt);
// PBKDF2 with HMAC-SHA-256 (RFC 8018): `length` bytes of key.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

}  // namespace credential
}  // namespace tijorix
