/*
 * Turns passwords and PINs into storable text and checks a secret against it. hash() draws a fresh
 * salt, derives a key with pbkdf2Sha256() and writes count, salt and key into one string, so
 * verify() can repeat the derivation from that string alone. verify() picks the form by shape: the
 * PBKDF2 prefix first, then the legacy hex pair, then plain text.
 */
#include "auth/password_credential.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <atomic>

namespace tijorix::credential {

namespace {

// Atomic because hash() may run on a worker thread while another thread sets the count.
std::atomic<int> g_iterations{210000};
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray randomSalt() {
    QByteArray salt(16, Qt::Uninitialized);
    // Four 32-bit words fill exactly the 16 bytes; the buffer starts uninitialised, so its size
    // and this count must change together.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), 4);
    return salt;
}

// Comparison whose time does not depend on where the first difference is.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// An empty text passes, so verify() tests the decoded key for emptiness itself.
bool isHex(const QString& s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))) return false;
    }
    return true;
}

// 32 hex digits hold the 16-byte salt and 64 the digest; with one digit more or less, verify()
// compares the value as plain text.
bool isLegacySha(const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char(':'));
    return parts.size() == 2 && parts[0].size() == 32 && parts[1].size() == 64 && isHex(parts[0]) &&
           isHex(parts[1]);
}

bool isPbkdf2(const QString& stored) { return stored.startsWith(kScheme + QLatin1Char('$')); }

}  // namespace

// Written over Qt Core's HMAC so that the key derivation needs no network
// module: T_i = U_1 ^ ... ^ U_c, U_1 = HMAC(P, S || INT(i)), U_j = HMAC(P, U_j-1).
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length) {
    QByteArray key;
    if (iterations < 1 || length < 1) return key;
    key.reserve(length);
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    // Each block yields 32 bytes: a length of 32 takes one, while 40 takes a second and keeps its
    // first 8 bytes. Block numbers start at 1 and enter the HMAC high byte first; changing either
    // would invalidate stored keys.
    for (quint32 block = 1; key.size() < length; ++block) {
        QByteArray u = salt;
        u.append(static_cast<char>((block >> 24) & 0xff));
        u.append(static_cast<char>((block >> 16) & 0xff));
        u.append(static_cast<char>((block >> 8) & 0xff));
        u.append(static_cast<char>(block & 0xff));
        mac.reset();
        mac.addData(u);
        u = mac.result();
        QByteArray t = u;
        for (int j = 1; j < iterations; ++j) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype k = 0; k < t.size(); ++k) t[k] = static_cast<char>(t[k] ^ u[k]);
        }
        key.append(t.left(length - key.size()));
    }
    return key;
}

int iterations() { return g_iterations.load(); }
// Clamped because pbkdf2Sha256() returns an empty key for a count below 1.
void setIterations(int n) { g_iterations.store(qMax(1, n)); }

QString hash(const QString& secret) {
    // Read once, so the count used and the count written agree even if setIterations() runs in
    // between.
    const int n = iterations();
    const QByteArray salt = randomSalt();
    const QByteArray key = pbkdf2Sha256(secret.toUtf8(), salt, n, 32);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme, QString::number(n), QString::fromLatin1(salt.toHex()),
             QString::fromLatin1(key.toHex()));
}

QString legacySha256(const QString& secret, const QByteArray& salt) {
    const QByteArray digest = QCryptographicHash::hash(QByteArray(salt + secret.toUtf8()), QCryptographicHash::Sha256);
    return QString::fromLatin1(salt.toHex()) + QLatin1Char(':') + QString::fromLatin1(digest.toHex());
}

bool verify(const QString& stored, const QString& secret) {
    if (isPbkdf2(stored)) {
        const QStringList p = stored.split(QLatin1Char('$'));
        if (p.size() != 4) return false;
        bool ok = false;
        const int n = p[1].toInt(&ok);
        // A malformed or out-of-range count is refused before any derivation time is spent on it.
        if (!ok || n < 1 || n > 10'000'000 || !isHex(p[2]) || !isHex(p[3])) return false;
        const QByteArray salt = QByteArray::fromHex(p[2].toLatin1());
        const QByteArray expected = QByteArray::fromHex(p[3].toLatin1());
        if (expected.isEmpty()) return false;
        const QByteArray key = pbkdf2Sha256(secret.toUtf8(), salt, n, static_cast<int>(expected.size()));
        return constantTimeEquals(key, expected);
    }
    if (isLegacySha(stored)) {
        const QStringList p = stored.split(QLatin1Char(':'));
        const QByteArray salt = QByteArray::fromHex(p[0].toLatin1());
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray(salt + secret.toUtf8()), QCryptographicHash::Sha256);
        // toHex() writes lower case, so the stored digest is lowered to let upper-case hex match.
        return constantTimeEquals(digest.toHex(), p[1].toLower().toLatin1());
    }
    // Plain text written by an early version.
    return constantTimeEquals(stored.toUtf8(), secret.toUtf8());
}

bool needsUpgrade(const QString& stored) {
    if (!isPbkdf2(stored)) return true;
    return false;
}

}  // namespace tijorix::credential
