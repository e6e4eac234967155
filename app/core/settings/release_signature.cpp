/*
 * Checks a release manifest's Ed25519 signature over a byte form that signer and verifier can both
 * rebuild. verify() decodes the signature, has canonicalForm() write the remaining members through
 * the recursive writers, and passes both to OpenSSL. The key comes in as raw bytes, which
 * parsePublicKey() and builtInKey() produce from text. The writers must keep giving exactly the
 * same bytes: one changed escape, separator or key order makes existing signatures fail.
 */
#include "settings/release_signature.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <algorithm>
#include <cmath>
#include <memory>

#include <openssl/evp.h>

namespace tijorix::releasesig {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kSignatureBytes = 64;

// Works on UTF-8 bytes. Parts of a multi-byte character are 0x80 or above, so they match no escape
// case and are copied unchanged.
void writeString(QByteArray& out, const QString& s) {
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (const char ch : utf8) {
        // Where char is signed, a byte such as 0xE0 would be negative and pass the c < 0x20 test
        // below; the cast prevents that.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

bool writeValue(QByteArray& out, const QJsonValue& v);

// dropSignature applies to the outermost object alone; writeValue() passes false, so a nested
// "signature" member stays part of the signed bytes. On false, out holds a partly written text
// that must be discarded.
bool writeObject(QByteArray& out, const QJsonObject& o, bool dropSignature) {
    QStringList keys = o.keys();
    if (dropSignature) keys.removeAll(QStringLiteral("signature"));
    // Code point order (UTF-16 order differs for characters beyond the BMP).
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    out += '{';
    bool first = true;
    for (const QString& k : keys) {
        if (!first) out += ',';
        first = false;
        writeString(out, k);
        out += ':';
        if (!writeValue(out, o.value(k))) return false;
    }
    out += '}';
    return true;
}

bool writeValue(QByteArray& out, const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null: out += "null"; return true;
    case QJsonValue::Bool: out += v.toBool() ? "true" : "false"; return true;
    case QJsonValue::String: writeString(out, v.toString()); return true;
    case QJsonValue::Double: {
        // 42 is written as 42, while 1.5 is refused. The limit is 2^53, above which a double can
        // no longer represent every integer.
        const double d = v.toDouble();
        // Only integers have one agreed spelling.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9007199254740992.0) return false;
        out += QByteArray::number(static_cast<qint64>(d));
        return true;
    }
    case QJsonValue::Array: {
        out += '[';
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (i > 0) out += ',';
            if (!writeValue(out, a.at(i))) return false;
        }
        out += ']';
        return true;
    }
    case QJsonValue::Object: return writeObject(out, v.toObject(), false);
    case QJsonValue::Undefined: return false;
    }
    return false;
}

// True for an empty text as well, so the caller checks the length first.
bool isHex(const QString& t) {
    return std::all_of(t.begin(), t.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
}

}  // namespace

std::optional<QByteArray> canonicalForm(const QJsonObject& manifest) {
    QByteArray out;
    if (!writeObject(out, manifest, true)) return std::nullopt;
    return out;
}

std::optional<QByteArray> parsePublicKey(const QString& text) {
    const QString t = text.trimmed();
    // The two notations cannot be confused: 64 hexadecimal digits read as base64 would give 48
    // bytes, not 32.
    if (t.size() == 2 * kKeyBytes && isHex(t)) return QByteArray::fromHex(t.toLatin1());
    // The abort option makes a foreign character an error instead of skipping it. A key containing
    // "-" or "_" therefore fails here and is read by the URL alphabet pass below.
    const auto decoded = QByteArray::fromBase64Encoding(
        t.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() == kKeyBytes) return decoded.decoded;
    const auto url = QByteArray::fromBase64Encoding(
        t.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (url && url.decoded.size() == kKeyBytes) return url.decoded;
    return std::nullopt;
}

// None has to mean that no key was configured. A configured key that cannot be read comes back as
// a 10-byte text, which verify() refuses because it needs 32 bytes.
std::optional<QByteArray> builtInKey() {
#ifdef TIJORIX_RELEASE_PUBKEY
    const QString configured = QStringLiteral(TIJORIX_RELEASE_PUBKEY);
    if (configured.trimmed().isEmpty()) return std::nullopt;
    // A key that does not read is still a key: every manifest is then
    // refused rather than taken unchecked.
    return parsePublicKey(configured).value_or(QByteArray("unreadable"));
#else
    return std::nullopt;
#endif
}

// An empty result means success, so callers must test for emptiness. The signature is examined
// before the key; if both are malformed, the text returned is about the signature.
QString verify(const QJsonObject& manifest, const QByteArray& publicKey) {
    const QJsonValue member = manifest.value(QStringLiteral("signature"));
    if (!member.isString() || member.toString().trimmed().isEmpty())
        return QStringLiteral("Release manifest par signature nahi hai");
    const auto signature = QByteArray::fromBase64Encoding(member.toString().trimmed().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || signature.decoded.size() != kSignatureBytes)
        return QStringLiteral("Release manifest ka signature padha nahi gaya");
    // The signature cannot cover itself, so canonicalForm() leaves that member out.
    const std::optional<QByteArray> message = canonicalForm(manifest);
    if (!message) return QStringLiteral("Release manifest ka signature check nahi ho paya");
    // Must come before the OpenSSL call, which is told kKeyBytes rather than the real size and
    // would read past the end of a shorter array.
    if (publicKey.size() != kKeyBytes) return QStringLiteral("Release key sahi nahi hai");

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()), kKeyBytes),
        &EVP_PKEY_free);
    if (!key) return QStringLiteral("Release key sahi nahi hai");
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest argument is null because Ed25519 does its own hashing; it also needs the one-shot
    // verify call below, not update and final steps.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return QStringLiteral("Release manifest ka signature check nahi ho paya");
    const int ok = EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.decoded.constData()),
                                    static_cast<size_t>(signature.decoded.size()),
                                    reinterpret_cast<const unsigned char*>(message->constData()),
                                    static_cast<size_t>(message->size()));
    // Compared with 1 because OpenSSL can report an error as a negative number, which a plain
    // truth test would take for success.
    if (ok != 1) return QStringLiteral("Release manifest ka signature mel nahi khata");
    return {};
}

}  // namespace tijorix::releasesig
