// The Win32 plug-ins' CBOR codec, built natively, against the Qt engine's codec: the same
// messages must be the same bytes, both ways.

#include "desktop/method_codec.h"
#include "named_case.h"
#include "win32/channels/include/desktop/method_codec.h"

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using TextMap = desktop::win32::TextMap;

// Wraps the Win32 codec's std::string output, so both codecs' bytes can be compared as hex.
QByteArray bytesOf(const std::string& bytes) {
    return QByteArray::fromStdString(bytes);
}

// The Qt codec's value for the Win32 codec's arguments: null, or a map of texts in the same
// order (std::map's key order).
QCborValue qtArguments(const std::optional<TextMap>& arguments) {
    // std::nullopt stands for no arguments and is written as CBOR null, which differs from an
    // empty map.
    if (!arguments) {
        return QCborValue(nullptr);
    }
    QCborMap map;
    // The pairs are inserted in TextMap's sorted key order, which is the order the Win32 encoder
    // writes them in.
    for (const auto& [key, value] : *arguments) {
        map.insert(QString::fromStdString(key), QString::fromStdString(value));
    }
    return map;
}

// Every key ("key100", "key101", ...) is six bytes long, so only the pair count changes between
// cases: 23 pairs fit in the initial byte, 24 need one more byte, and 256 need two.
TextMap manyArguments(int count) {
    TextMap arguments;
    for (int index = 0; index < count; ++index) {
        arguments.emplace("key" + std::to_string(100 + index), "v");
    }
    return arguments;
}

struct CallCase : arvex::testing::NamedCase {
    desktop::win32::MethodCall call;
};

class Win32MethodCallBytesTest : public ::testing::TestWithParam<CallCase> {};

// The values are compared as hex, so a mismatch prints both byte sequences in readable form.
TEST_P(Win32MethodCallBytesTest, MatchTheQtCodec) {
    const desktop::win32::MethodCall& call = GetParam().call;
    const QByteArray qt = desktop::encodeMethodCall(
        {QString::fromStdString(call.method), qtArguments(call.arguments)});

    EXPECT_EQ(bytesOf(desktop::win32::encodeMethodCall(call)).toHex(), qt.toHex());
}

TEST_P(Win32MethodCallBytesTest, DecodeWhatTheQtCodecWrites) {
    const desktop::win32::MethodCall& call = GetParam().call;
    const QByteArray qt = desktop::encodeMethodCall(
        {QString::fromStdString(call.method), qtArguments(call.arguments)});

    // The string_view points into qt, which stays alive for the whole call.
    const desktop::win32::MethodCall decoded =
        desktop::win32::decodeMethodCall({qt.constData(), static_cast<std::size_t>(qt.size())});
    EXPECT_EQ(decoded.method, call.method);
    // std::optional comparison keeps null and an empty map apart, so no_arguments and
    // empty_arguments test different bytes.
    EXPECT_EQ(decoded.arguments, call.arguments);
}

// Texts and maps around each width of a CBOR head: inside the initial byte (up to 23), one,
// two and four bytes after it.
INSTANTIATE_TEST_SUITE_P(
    Messages, Win32MethodCallBytesTest,
    ::testing::Values(
        CallCase{"no_arguments", {"ensureInitialized", std::nullopt}},
        CallCase{"empty_arguments", {"ensureInitialized", TextMap{}}},
        CallCase{"title", {"setTitle", TextMap{{"title", "Tavrel"}}}},
        CallCase{"japanese_and_empty_texts",
                 {"setTitle", TextMap{{"", ""}, {"title", "日本語のタイトル 😀"}}}},
        CallCase{"text_of_23_bytes", {std::string(23, 'a'), std::nullopt}},
        CallCase{"text_of_24_bytes", {std::string(24, 'a'), std::nullopt}},
        CallCase{"text_of_255_bytes", {"m", TextMap{{"t", std::string(255, 'b')}}}},
        CallCase{"text_of_256_bytes", {"m", TextMap{{"t", std::string(256, 'b')}}}},
        CallCase{"text_of_65535_bytes", {"m", TextMap{{"t", std::string(65535, 'c')}}}},
        CallCase{"text_of_65536_bytes", {"m", TextMap{{"t", std::string(65536, 'c')}}}},
        CallCase{"map_of_23_pairs", {"m", manyArguments(23)}},
        CallCase{"map_of_24_pairs", {"m", manyArguments(24)}},
        CallCase{"map_of_256_pairs", {"m", manyArguments(256)}}),
    arvex::testing::caseName);

// The Win32 success reply has no value, so the Qt side encodes null.
TEST(Win32ReplyBytesTest, SuccessMatchesTheQtCodec) {
    EXPECT_EQ(bytesOf(desktop::win32::encodeSuccessReply()).toHex(),
              desktop::encodeSuccessReply(QCborValue(nullptr)).toHex());
}

TEST(Win32ReplyBytesTest, ErrorMatchesTheQtCodec) {
    // Both sides get the same code and message, and the Qt error's details are null, as in the
    // Win32 layout.
    const desktop::win32::PlatformError win32("invalid-arguments", "The title is not valid UTF-8.");
    const desktop::PlatformError qt(QStringLiteral("invalid-arguments"),
                                    QStringLiteral("The title is not valid UTF-8."),
                                    QCborValue(nullptr));

    EXPECT_EQ(bytesOf(desktop::win32::encodeErrorReply(win32)).toHex(),
              desktop::encodeErrorReply(qt).toHex());
}

TEST(Win32ReplyBytesTest, DecodeWhatTheQtCodecWrites) {
    const QByteArray success = desktop::encodeSuccessReply(QCborValue(nullptr));
    // A success reply must decode without throwing.
    EXPECT_NO_THROW(desktop::win32::decodeReply(
        {success.constData(), static_cast<std::size_t>(success.size())}));

    const QByteArray error = desktop::encodeErrorReply(desktop::PlatformError(
        QStringLiteral("no-window"), QStringLiteral("ウィンドウがない"), QCborValue(nullptr)));
    try {
        desktop::win32::decodeReply({error.constData(), static_cast<std::size_t>(error.size())});
        // This line runs only when decodeReply returns for an error reply instead of throwing.
        FAIL() << "An error reply decodes as its error.";
    } catch (const desktop::win32::PlatformError& decoded) {
        EXPECT_EQ(decoded.code(), "no-window");
        EXPECT_EQ(decoded.message(), "ウィンドウがない");
    }
}

}  // namespace
