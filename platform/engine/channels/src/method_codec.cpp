/*
 * Turns method calls and replies into CBOR maps and back. Both decoders parse through decodeMap,
 * which turns bytes that do not parse, or whose top value is no map, into PlatformError
 * "malformed-message". decodeReply returns the "ok" value. Otherwise it rebuilds the error map's
 * code, message and details into a PlatformError and throws it, so an error thrown by a handler
 * reaches the caller again.
 */
#include "desktop/method_codec.h"

#include <QCborMap>
#include <QCborParserError>

namespace desktop {
namespace {

const QString malformedMessage = QStringLiteral("malformed-message");

QCborMap decodeMap(QByteArrayView bytes, const char* what) {
    QCborParserError parseError;
    // The byte view is copied into a QByteArray, which is what the parser takes.
    const QCborValue value = QCborValue::fromCbor(bytes.toByteArray(), &parseError);
    if (parseError.error != QCborError::NoError || !value.isMap()) {
        throw PlatformError(malformedMessage, QStringLiteral("The bytes are no %1.").arg(what));
    }
    return value.toMap();
}

}  // namespace

QByteArray encodeMethodCall(const MethodCall& call) {
    return QCborValue(QCborMap{{QStringLiteral("method"), call.method},
                               {QStringLiteral("args"), call.arguments}})
        .toCbor();
}

MethodCall decodeMethodCall(QByteArrayView bytes) {
    const QCborMap map = decodeMap(bytes, "method call");
    // A missing "method" reads as an undefined value, which is no string. A missing "args" is
    // accepted as undefined.
    const QCborValue method = map.value(QStringLiteral("method"));
    if (!method.isString()) {
        throw PlatformError(malformedMessage, QStringLiteral("The method call names no method."));
    }
    return MethodCall{method.toString(), map.value(QStringLiteral("args"))};
}

QByteArray encodeSuccessReply(const QCborValue& result) {
    return QCborValue(QCborMap{{QStringLiteral("ok"), result}}).toCbor();
}

QByteArray encodeErrorReply(const PlatformError& error) {
    const QCborMap body{{QStringLiteral("code"), error.code()},
                        {QStringLiteral("message"), error.message()},
                        {QStringLiteral("details"), error.details()}};
    return QCborValue(QCborMap{{QStringLiteral("error"), body}}).toCbor();
}

QCborValue decodeReply(QByteArrayView bytes) {
    const QCborMap map = decodeMap(bytes, "method reply");
    // "ok" is checked first, so a map with both keys counts as a success, and "ok": null is still
    // a success.
    if (map.contains(QStringLiteral("ok"))) {
        return map.value(QStringLiteral("ok"));
    }
    const QCborValue error = map.value(QStringLiteral("error"));
    if (!error.isMap()) {
        throw PlatformError(malformedMessage,
                            QStringLiteral("The reply holds neither a result nor an error."));
    }
    const QCborMap body = error.toMap();
    // A missing code or message becomes an empty string. This path always throws.
    throw PlatformError(body.value(QStringLiteral("code")).toString(),
                        body.value(QStringLiteral("message")).toString(),
                        body.value(QStringLiteral("details")));
}

}  // namespace desktop
