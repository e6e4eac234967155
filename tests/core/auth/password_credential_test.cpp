#include "auth/password_credential.h"

#include <QPasswordDigestor>
#include <gtest/gtest.h>

namespace tijorix {

// The key derivation must give exactly the bytes of Qt's PBKDF2, which made
// every stored credential so far: one block, several blocks, a cut last
// block, one and many iterations, empty password and salt.
TEST(PasswordCredential, Pbkdf2MatchesQtPasswordDigestor) {
    struct Case {
        const char* password;
        const char* salt;
        int iterations;
        int length;
    };
    const Case cases[] = {
        {"passwd", "salt", 1, 64}, {"password", "salt", 2, 32},  {"1234", "0123456789abcdef", 1000, 32},
        {"", "salt", 3, 20},       {"p\xc3\xa4ss", "", 5, 33},   {"password", "NaCl", 80, 100},
    };
    for (const Case& c : cases) {
        const QByteArray expected = QPasswordDigestor::deriveKeyPbkdf2(
            QCryptographicHash::Sha256, QByteArray(c.password), QByteArray(c.salt), c.iterations, c.length);
        EXPECT_EQ(credential::pbkdf2Sha256(QByteArray(c.password), QByteArray(c.salt), c.iterations, c.length).toHex(),
                  expected.toHex())
            << c.password << " / " << c.salt << " x" << c.iterations;
    }
    // RFC 7914's PBKDF2-HMAC-SHA256 vector.
    EXPECT_EQ(credential::pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
}

}  // namespace tijorix
