#pragma once

#include "desktop/platform_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCborValue>
#include <QString>

// The bytes of method calls on a channel, in CBOR:
//   call:          {"method": name, "args": value}
//   success reply: {"ok": value}
//   error reply:   {"error": {"code": text, "message": text, "details": value}}
// An empty reply means that no handler took the call.
namespace desktop {

struct MethodCall {
    QString method;
    QCborValue arguments;
};

QByteArray encodeMethodCall(const MethodCall& call);
// Throws PlatformError "malformed-message" when the bytes are no method call.
MethodCall decodeMethodCall(QByteArrayView bytes);

QByteArray encodeSuccessReply(const QCborValue& result);
QByteArray encodeErrorReply(const PlatformError& error);
// The result of a success reply. Throws the PlatformError of an error reply, or
// "malformed-message" when the bytes are no reply. REQUIRES: bytes is not empty.
QCborValue decodeReply(QByteArrayView bytes);

}  // namespace desktop
