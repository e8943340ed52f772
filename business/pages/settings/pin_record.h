#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace tavrel {

// PBKDF2 rounds of a PIN record: OWASP's current recommendation for PBKDF2-HMAC-SHA-256.
inline constexpr int pinRecordIterations = 600000;

// The record that stands for `pin` in the settings entry: a fresh 16-byte salt from OpenSSL's
// secure random source, ":", and the 32 bytes that PBKDF2-HMAC-SHA-256 derives from the UTF-8
// of `pin` and the salt, both in lower-case hexadecimal (97 characters). The derivation runs on
// Qt's thread pool, so the event loop goes on meanwhile. Throws std::runtime_error when OpenSSL
// fails; no message holds the PIN.
QCoro::Task<QString> makePinRecord(QString pin);

}  // namespace tavrel
