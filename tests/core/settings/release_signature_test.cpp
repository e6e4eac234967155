// Signed release manifests: the canonical form the signature covers, the
// release key in hex or base64, and the check itself with a key pair made
// for the test — a good signature passes; a changed byte, another key, a
// missing or garbled signature are refused, and a refused manifest offers
// nothing.

#include "settings/release_signature.h"
#include "settings/update_service.h"

#include "support/fake_http_server.h"
#include "support/test_env.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>

namespace tijorix {
namespace {

using testing::EnvTest;
using testing::FakeHttpServer;
using testing::ScriptedReply;
using testing::waitUntil;

// An Ed25519 key pair made at run time, signing as the release tooling does.
class SigningKey {
public:
    // The deleter is a plain function pointer, so it has to be passed here; key_ starts out null.
    SigningKey() : key_(nullptr, &EVP_PKEY_free) {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                        &EVP_PKEY_CTX_free);
        EVP_PKEY* made = nullptr;
        // Ownership of the new key passes to key_ only if each step returned 1. After a failure
        // key_ stays null.
        if (ctx && EVP_PKEY_keygen_init(ctx.get()) == 1 && EVP_PKEY_keygen(ctx.get(), &made) == 1) key_.reset(made);
    }
    QByteArray publicKey() const {
        QByteArray raw(32, '\0');
        // OpenSSL reads this as the buffer's capacity and writes back the length used; a raw
        // Ed25519 public key is exactly 32 bytes.
        size_t size = 32;
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &size);
        return raw;
    }
    QByteArray sign(const QByteArray& message) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        // An Ed25519 signature is 64 bytes whatever the length of the message, so the buffer can
        // be sized in advance.
        QByteArray sig(64, '\0');
        size_t size = 64;
        // The digest argument is null because Ed25519 does its own hashing and OpenSSL accepts no
        // separate digest for it. For the same reason the message is signed in one call, not fed
        // in pieces.
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get());
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
        return sig;
    }
    // The manifest with its "signature" member added.
    QJsonObject signedManifest(QJsonObject manifest) const {
        // The signature covers the canonical form, not the JSON text as sent, so layout and member
        // order may change on the way without breaking it. It is computed before the "signature"
        // member is inserted.
        const QByteArray canonical = releasesig::canonicalForm(manifest).value_or(QByteArray());
        manifest.insert(QStringLiteral("signature"), QString::fromLatin1(sign(canonical).toBase64()));
        return manifest;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

// Text that is not a JSON object yields an empty object, so a typing mistake in a test literal
// shows up only as missing members.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

TEST(ReleaseSignature, CanonicalFormIsSortedCompactUtf8) {
    // Members are out of order at both levels and a "signature" is present. The backslashes sit in
    // raw strings, so they are JSON escapes that the parser decodes, not C++ ones.
    const QJsonObject m = object(
        R"({"notes":"Naya \"GST\"\nरिपोर्ट\t\u0001","latest":"1.2.0","signature":"ignored",)"
        R"("b":{"z":[1,true,null],"a":-7}})");
    // Expected: b, latest, notes at the top and a before z inside b, while the array keeps its
    // order. "signature" is gone, since it cannot cover itself. Quotes and control characters are
    // escaped again, but the Hindi text stays as plain UTF-8 bytes.
    EXPECT_EQ(releasesig::canonicalForm(m).value_or("none"),
              QByteArray(R"({"b":{"a":-7,"z":[1,true,null]},"latest":"1.2.0","notes":"Naya \"GST\"\n)") +
                  QString::fromUtf8("रिपोर्ट").toUtf8() + QByteArray(R"(\t\u0001"})"));
    // A fraction has no single spelling: such a manifest cannot be checked.
    EXPECT_FALSE(releasesig::canonicalForm(object(R"({"latest":"1.0","size":1.5})")).has_value());
}

TEST(ReleaseSignature, ReadsTheKeyInHexOrBase64) {
    const QByteArray raw = QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    EXPECT_EQ(releasesig::parsePublicKey(QString::fromLatin1(raw.toHex())), raw);
    EXPECT_EQ(releasesig::parsePublicKey(QString::fromLatin1(raw.toHex().toUpper())), raw);
    EXPECT_EQ(releasesig::parsePublicKey(QStringLiteral(" ") + QString::fromLatin1(raw.toBase64())), raw);
    // The URL alphabet without padding is accepted too: 32 bytes take 44 base64 characters, or 43
    // once the single trailing "=" is dropped.
    EXPECT_EQ(releasesig::parsePublicKey(
                  QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))),
              raw);
    // None of these gives 32 bytes. "abcd" is 2 bytes as hex or 3 as base64; the long one is not
    // hex because of "zz", and its 64 characters would be 48 bytes as base64.
    for (const char* bad : {"", "abcd", "zz5a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a",
                            "AAAA"})
        EXPECT_FALSE(releasesig::parsePublicKey(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_FALSE(releasesig::builtInKey().has_value());  // this build carries none
}

TEST(ReleaseSignature, VerifiesOnlyTheSignedManifestWithTheRightKey) {
    const SigningKey key;
    const SigningKey other;
    const QJsonObject manifest = object(R"({"latest":"1.1.0","linux_url":"https://x/t.deb","sha256":"ab12"})");
    const QJsonObject good = key.signedManifest(manifest);
    // verify returns the reason for a refusal, so an empty string means the manifest passed.
    EXPECT_EQ(releasesig::verify(good, key.publicKey()), QString());

    QJsonObject tampered = good;
    tampered.insert(QStringLiteral("sha256"), QStringLiteral("ab13"));  // one byte of the installer's hash
    QJsonObject added = good;
    added.insert(QStringLiteral("windows_url"), QStringLiteral("https://evil.example/t.exe"));
    QJsonObject unsigned_ = manifest;
    QJsonObject garbled = good;
    garbled.insert(QStringLiteral("signature"), QStringLiteral("not base64 at all!"));
    QJsonObject flipped = good;
    QByteArray sig = QByteArray::fromBase64(good.value(QStringLiteral("signature")).toString().toLatin1());
    // Flipping one bit keeps the value valid base64 of the right length, so the refusal has to
    // come from the signature check itself and not from decoding.
    sig[10] = char(sig[10] ^ 0x01);
    flipped.insert(QStringLiteral("signature"), QString::fromLatin1(sig.toBase64()));
    const struct {
        const char* what;
        QJsonObject manifest;
        QByteArray key;
    } refused[] = {
        {"a changed member", tampered, key.publicKey()},
        {"an added member", added, key.publicKey()},
        {"another key", good, other.publicKey()},
        {"no signature", unsigned_, key.publicKey()},
        {"a garbled signature", garbled, key.publicKey()},
        {"a flipped bit", flipped, key.publicKey()},
        {"an unreadable key", good, QByteArray("unreadable")},
    };
    for (const auto& c : refused) EXPECT_FALSE(releasesig::verify(c.manifest, c.key).isEmpty()) << c.what;
}

// Runs a real UpdateService against a local server. A request with no queued reply has its
// connection closed, so it ends as a failed check instead of hanging.
class SignedChannel : public EnvTest {
protected:
    SignedChannel() {
        server.setDefaultReply(ScriptedReply::closeWithoutAnswer());
        EXPECT_TRUE(service.setManifestUrl(server.baseUrl() + QStringLiteral("/latest.json")).isEmpty());
    }
    // Turns the callback into a return value by waiting up to 15 seconds. The check is forced, as
    // a manual one would be.
    UpdateCheck check() {
        std::optional<UpdateCheck> result;
        service.check(true, [&](const UpdateCheck& r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 15000));
        return result.value_or(UpdateCheck{});
    }
    // Queues one reply, which one check uses up; call it before each check().
    void serve(const QJsonObject& manifest) {
        server.enqueue(ScriptedReply::json(200, QJsonDocument(manifest).toJson()));
    }

    // Members are destroyed in reverse order, so the service goes away before the server it talks
    // to.
    FakeHttpServer server;
    UpdateService service;
    SigningKey key;
    const QJsonObject manifest = object(R"({"latest":"1.1.0","notes":"Naya","linux_url":"https://x/t.deb",)"
                                        R"("windows_url":"https://x/t.exe","sha256":"ab12"})");
};

TEST_F(SignedChannel, ABuildWithAKeyTakesOnlySignedManifests) {
    // The key must be set by hand, because the build under test has no built-in one.
    service.setReleaseKey(key.publicKey());
    serve(key.signedManifest(manifest));
    const UpdateCheck good = check();
    ASSERT_EQ(good.outcome, UpdateCheck::Outcome::available);
    EXPECT_TRUE(good.signatureVerified);
    EXPECT_EQ(good.release->version, QStringLiteral("1.1.0"));

    // The accepted check recorded its time. Removing it lets the last assertion speak for the
    // refused manifests alone.
    env.prefs().remove(QString::fromLatin1(UpdateService::kLastCheckPref));
    QJsonObject tampered = key.signedManifest(manifest);
    // The signature still belongs to 1.1.0 while the member now says 1.1.1.
    tampered.insert(QStringLiteral("latest"), QStringLiteral("1.1.1"));
    // In turn: altered after signing, never signed, and correctly signed but with a different key.
    for (const QJsonObject& m : {tampered, manifest, SigningKey().signedManifest(manifest)}) {
        serve(m);
        const UpdateCheck r = check();
        EXPECT_EQ(r.outcome, UpdateCheck::Outcome::failed);
        EXPECT_FALSE(r.release.has_value());
        EXPECT_TRUE(r.error.contains(QStringLiteral("signature"))) << r.error.toStdString();
    }
    EXPECT_FALSE(service.lastCheckedAt().has_value());  // a refused manifest is not a check made
}

TEST_F(SignedChannel, WithoutAKeySignaturesAreNotLookedAt) {
    serve(manifest);
    const UpdateCheck r = check();
    EXPECT_EQ(r.outcome, UpdateCheck::Outcome::available);
    // The release is offered, but the result records that no signature was checked.
    EXPECT_FALSE(r.signatureVerified);
}

}  // namespace
}  // namespace tijorix
