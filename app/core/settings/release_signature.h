#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace tijorix {

// Signed release manifests. A release build may carry the release public key
// (an Ed25519 key, set at configure time with -DTIJORIX_RELEASE_PUBKEY=<hex or
// base64>). With a key built in, a manifest is trusted only when its
// "signature" member (base64 of the 64-byte Ed25519 signature) verifies over
// the canonical form of the manifest's other members; a manifest without a
// signature is refused too. Without a key, the signature is not looked at.
//
// Canonical form: the JSON object without "signature", written compactly
// (no blanks between tokens) in UTF-8, with the keys of every object sorted
// by their Unicode code points, strings escaped only where JSON requires it
// (the quote, the backslash and control characters: \b \f \n \r \t, other
// controls as \u00XX in lower-case hex), integers in decimal, true, false and
// null as written. A manifest holding a number with a fraction or an exponent
// has no canonical form and cannot be verified. This is what Python's
// json.dumps(m, sort_keys=True, separators=(",", ":"), ensure_ascii=False)
// writes for such a manifest.
namespace releasesig {

// The canonical bytes of `manifest` without its "signature" member; none when
// the manifest holds a value that has no canonical form.
std::optional<QByteArray> canonicalForm(const QJsonObject& manifest);

// A 32-byte Ed25519 public key from 64 hexadecimal digits or base64 (standard
// or URL alphabet, padding optional); none for anything else.
std::optional<QByteArray> parsePublicKey(const QString& text);

// The key this build carries; none when it was built without one.
std::optional<QByteArray> builtInKey();

// Checks the manifest against `publicKey` (32 raw bytes). Empty when the
// signature verifies; otherwise why the manifest is refused, in words for the
// owner.
QString verify(const QJsonObject& manifest, const QByteArray& publicKey);

}  // namespace releasesig

}  // namespace tijorix
