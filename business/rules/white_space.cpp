/*
 * Trims Unicode white space and the byte order mark from both ends of a text view by narrowing the
 * view, without copying the text.
 */
#include "rules/white_space.h"

namespace tavrel {
namespace {

// Unicode White_Space and the byte order mark.
bool isTrimmed(char16_t c) {
    // Every listed character lies below U+10000, so a single UTF-16 unit is enough to test it.
    return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

QStringView trimWhiteSpace(QStringView text) {
    // The front is trimmed first. A text made only of such characters is empty after this loop,
    // and the back loop then does nothing.
    while (!text.isEmpty() && isTrimmed(text.front().unicode())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && isTrimmed(text.back().unicode())) {
        text.chop(1);
    }
    return text;
}

}  // namespace tavrel
