#include "pages/settings/pin_record.h"

#include <QByteArray>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <string>

namespace tavrel {
namespace {

constexpr int saltBytes = 16;
constexpr int keyBytes = 32;

// The reason of OpenSSL's latest error on this thread.
std::string openSslError() {
    char reason[256];
    ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
    return reason;
}

QByteArray randomSalt() {
    QByteArray salt(saltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), saltBytes) != 1) {
        throw std::runtime_error("No secure random bytes for the PIN record: " + openSslError());
    }
    return salt;
}

// The derived key, or the empty key and OpenSSL's reason: OpenSSL keeps its errors per thread,
// so the reason is read on the pool's thread that failed.
struct Derivation {
    QByteArray key;
    std::string error;
};

Derivation derive(const QByteArray& pin, const QByteArray& salt) {
    Derivation derivation;
    derivation.key = QByteArray(keyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(pin.constData(), static_cast<int>(pin.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          static_cast<int>(salt.size()), pinRecordIterations, EVP_sha256(),
                          keyBytes, reinterpret_cast<unsigned char*>(derivation.key.data())) != 1) {
        derivation.key.clear();
        derivation.error = openSslError();
    }
    return derivation;
}

}  // namespace

QCoro::Task<QString> makePinRecord(QString pin) {
    const QByteArray utf8 = pin.toUtf8();
    const QByteArray salt = randomSalt();
    QFuture<Derivation> deriving = QtConcurrent::run(derive, utf8, salt);
    const Derivation derived = co_await deriving;
    if (derived.key.isEmpty()) {
        throw std::runtime_error("PBKDF2-HMAC-SHA-256 failed for the PIN record: " + derived.error);
    }
    co_return QString::fromLatin1(salt.toHex() + ':' + derived.key.toHex());
}

}  // namespace tavrel
