#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The bytes of method calls on a channel between the Win32 plug-ins and an application, in the
// layout of the Qt engine's channels, over the part of CBOR that they need (null, texts, maps):
//   call:          {"method": name, "args": null or {text: text, ...}}
//   success reply: {"ok": null}
//   error reply:   {"error": {"code": text, "message": text, "details": null}}
// An empty reply means that no handler took the call.
namespace desktop::win32 {

using TextMap = std::map<std::string, std::string>;

struct MethodCall {
    std::string method;
    // No arguments (null) or a map of texts.
    std::optional<TextMap> arguments;
};

// A plug-in's error answer to a method call; the caller receives it again.
class PlatformError : public std::runtime_error {
  public:
    PlatformError(std::string code, std::string message);

    const std::string& code() const { return code_; }
    const std::string& message() const { return message_; }

  private:
    std::string code_;
    std::string message_;
};

std::string encodeMethodCall(const MethodCall& call);
// Throws PlatformError "malformed-message" when the bytes are no method call.
MethodCall decodeMethodCall(std::string_view bytes);

std::string encodeSuccessReply();
std::string encodeErrorReply(const PlatformError& error);
// Returns for a success reply. Throws the PlatformError of an error reply, or
// "malformed-message" when the bytes are no reply. REQUIRES: bytes is not empty.
void decodeReply(std::string_view bytes);

}  // namespace desktop::win32
