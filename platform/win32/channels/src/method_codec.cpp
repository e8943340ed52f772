/*
 * Turns method calls and replies into the CBOR bytes that cross the channel, and back again. A
 * call is the map {"method": text, "args": null or a map of texts}. A success reply is {"ok":
 * null}, and an error reply is {"error": {"code", "message", "details": null}}. Decoding throws
 * PlatformError "malformed-message" for any shape it does not expect. decodeReply turns a
 * well-formed error reply into a thrown PlatformError that carries the sender's code and message.
 */
#include "desktop/method_codec.h"

#include "cbor.h"

#include <utility>

namespace desktop::win32 {
namespace {

[[noreturn]] void malformed(const std::string& what) {
    throw PlatformError("malformed-message", what);
}

// A missing key and a null value both count as absent, because the error's code and message must
// be texts.
const std::string& mapEntry(const std::map<std::string, std::optional<std::string>>& map,
                            const std::string& key) {
    const auto entry = map.find(key);
    if (entry == map.end() || !entry->second) {
        malformed("The error reply has no text \"" + key + "\".");
    }
    return *entry->second;
}

}  // namespace

// what() joins both parts, as in "PlatformError(malformed-message, The method call names no
// method.)".
PlatformError::PlatformError(std::string code, std::string message)
    : std::runtime_error("PlatformError(" + code + ", " + message + ")"),
      code_(std::move(code)),
      message_(std::move(message)) {}

std::string encodeMethodCall(const MethodCall& call) {
    cbor::Writer writer;
    // Always declares two pairs, so "args" is written even without arguments, as null.
    writer.map(2).text("method").text(call.method).text("args");
    if (!call.arguments) {
        writer.null();
    } else {
        // The declared size must equal the number of key and value pairs written next, or the
        // reader falls out of step.
        writer.map(call.arguments->size());
        for (const auto& [key, value] : *call.arguments) {
            writer.text(key).text(value);
        }
    }
    return writer.bytes();
}

MethodCall decodeMethodCall(std::string_view bytes) {
    cbor::Reader reader(bytes);
    MethodCall call;
    bool named = false;
    // Entries may come in any order. A repeated "method" replaces the earlier name, and a missing
    // "args" leaves call.arguments as MethodCall sets it.
    for (std::size_t remaining = reader.map(); remaining > 0; --remaining) {
        const std::string key = reader.text();
        if (key == "method") {
            call.method = reader.text();
            named = true;
        } else if (key == "args" && reader.nextIsNull()) {
            reader.null();
        } else if (key == "args") {
            TextMap arguments;
            for (auto& [name, value] : reader.flatMap()) {
                if (!value) {
                    malformed("The argument \"" + name + "\" is no text.");
                }
                arguments.emplace(name, std::move(*value));
            }
            call.arguments = std::move(arguments);
        } else {
            malformed("The method call holds the unknown entry \"" + key + "\".");
        }
    }
    // Trailing bytes are rejected before the missing-name check.
    reader.end();
    if (!named) {
        malformed("The method call names no method.");
    }
    return call;
}

std::string encodeSuccessReply() {
    cbor::Writer writer;
    writer.map(1).text("ok").null();
    return writer.bytes();
}

std::string encodeErrorReply(const PlatformError& error) {
    cbor::Writer writer;
    writer.map(1).text("error").map(3);
    writer.text("code").text(error.code());
    writer.text("message").text(error.message());
    writer.text("details").null();
    return writer.bytes();
}

void decodeReply(std::string_view bytes) {
    cbor::Reader reader(bytes);
    if (reader.map() != 1) {
        malformed("A reply holds one entry.");
    }
    const std::string key = reader.text();
    if (key == "ok") {
        reader.null();
        reader.end();
        return;
    }
    if (key != "error") {
        malformed("The reply holds neither a result nor an error.");
    }
    // flatMap accepts the null "details" entry, and entries other than code and message are
    // ignored.
    const auto body = reader.flatMap();
    reader.end();
    // An error reply always ends in this throw, even though its bytes decoded cleanly.
    throw PlatformError(mapEntry(body, "code"), mapEntry(body, "message"));
}

}  // namespace desktop::win32
